// Download benchmark: a large hostel on the local booking server, downloaded
// through the station's own code (clDB::Get_Dump) into a fresh replica, set
// beside the time the sqlite3 shell needs for the same SQL script in one
// transaction. The server program serves the download from a process of its
// own, as from a server machine; the processor time of each side (the
// station, the server making its chunks, the shell) stands beside the wall
// clock, which the machine's load blurs more. Run by hand, see README.md.

#include "BenchRounds.h"
#include "BookingServer.h"
#include "DbConnection.h"
#include "LargeHostelServer.h"
#include "ReplicaDump.h"
#include "ServerProcess.h"
#include "SqlHelper.h"
#include "clDB.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clTestReplica.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {
const double goalRatio = 1.25;
// The station's rounds of one run lie within this share of their median.
const double goalSpreadPercent = 20;
// Each side is measured this often; the goal is judged on the medians.
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no) the
// station's one download is counted, all its threads, and dumped as
// "download"; the shell is counted apart on the script that --script FILE
// keeps.
int rounds()
{
    return RUNNING_ON_VALGRIND ? 1 : 5;
}

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

rusage usageOfThisProcess()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// Processor time in seconds, all threads.
double cpuSeconds(const rusage &usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The rounds of one side: wall clock and processor time in seconds, and
// each round's figures as a line.
struct Side
{
    BenchRounds seconds;
    BenchRounds cpu;
    QStringList lines;
    double lastSeconds = 0;
    double lastCpu = 0;
};

// With the minor page faults: pages touched for the first time, memory a
// round takes fresh from the system rather than reusing, a cost that
// decided whether a round was fast.
QString roundLine(const Side &side, double wallSeconds, double cpu, long faults)
{
    return QStringLiteral("  round %1: %2 s, processor %3 s, %4 page faults")
        .arg(side.lines.size() + 1)
        .arg(wallSeconds, 0, 'f', 2)
        .arg(cpu, 0, 'f', 2)
        .arg(faults);
}

qint64 replicaRows(clDB *db)
{
    qint64 rows = 0;
    for (const QString &table : server::ReplicaDump::tableNames())
        rows += db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    return rows;
}

// The replica as before the station's first download: its own tables only,
// without the space the dropped tables leave in the file.
void clearReplica(clDB *db)
{
    for (const QString &table : server::ReplicaDump::tableNames())
        db->ExecSQL(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    db->ExecSQL(QStringLiteral("VACUUM"));
}

// The chunks of one download joined into a single transaction.
QByteArray wholeScript(const QString &hostelFile)
{
    server::DbConnection connection(hostelFile);
    const QVector<server::ReplicaDump::Chunk> plan = server::ReplicaDump::plan(connection.db());
    QByteArray script = server::ReplicaDump::schemaChunk(0).toUtf8();
    for (int i = 0; i < plan.size(); ++i)
        script += server::ReplicaDump::dataChunk(connection.db(), plan.at(i), i == plan.size() - 1);
    script.replace("BEGIN TRANSACTION;\n", "");
    script.replace("COMMIT;\n", "");
    return "BEGIN TRANSACTION;\n" + script + "COMMIT;\n";
}

// One run of the sqlite3 shell over the script on a fresh file with the
// station's own tables; false when it cannot run.
bool runShell(const QString &folder, const QString &scriptFile, Side &side)
{
    const QString dbFile = folder + QStringLiteral("/shell.db");
    if (!clTestReplica::create(dbFile, true))
        return false;
    QByteArray database = QFile::encodeName(dbFile);
    QByteArray read = ".read " + QFile::encodeName(scriptFile);
    char program[] = "sqlite3";
    char *const arguments[] = {program, database.data(), read.data(), nullptr};
    QElapsedTimer clock;
    clock.start();
    // Not forked: a fork marks every page of this process copy-on-write,
    // and the station's next round would fault again on each page it
    // writes (14 000 faults a round).
    pid_t shell = 0;
    if (posix_spawnp(&shell, program, nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(shell, &status, 0, &usage) != shell || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    const double seconds = clock.nsecsElapsed() / 1e9;
    side.seconds.add(seconds);
    side.cpu.add(cpuSeconds(usage));
    side.lastSeconds = seconds;
    side.lastCpu = cpuSeconds(usage);
    side.lines << roundLine(side, seconds, cpuSeconds(usage), usage.ru_minflt);
    QFile::remove(dbFile);
    return true;
}

bool writeScript(const QString &scriptFile, const QByteArray &script)
{
    QFile file(scriptFile);
    return file.open(QIODevice::WriteOnly) && file.write(script) == script.size();
}

QString ratioText(double ratio)
{
    return QStringLiteral("%1 (goal <= %2: %3)")
        .arg(ratio, 0, 'f', 2)
        .arg(goalRatio, 0, 'f', 2)
        .arg(ratio <= goalRatio ? "met" : "missed");
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LargeHostelServer hostel;
    if (!hostel.start())
        return 1;
    server::BookingServer &server = hostel.server();
    // The program takes over the folder and the port the station knows.
    server.stop();
    ServerProcess program;
    if (!program.start(server.context().config().dataDir, server.port()))
        return 1;
    clNetLink &link = hostel.station();
    link.remote()->SetOnline();
    if (!link.remote()->IsOnline(0)) {
        out() << "station login failed" << Qt::endl;
        return 1;
    }
    QTemporaryDir shellFolder;
    const int scriptAt = app.arguments().indexOf(QStringLiteral("--script"));
    const QString scriptFile = scriptAt > 0 ? app.arguments().value(scriptAt + 1)
                                            : shellFolder.path() + QStringLiteral("/dump.sql");
    bool shellRuns = writeScript(
        scriptFile, wholeScript(server.context().database().hostelPath(LargeHostelServer::hostelId)));

    // Each station round is followed by a shell round: this machine's
    // speed moves by up to half between minutes (the shell's own processor
    // time for the same script went from 1.07 to 1.65 s within one run), and
    // rounds taken side by side meet the same machine.
    Side client;
    Side shell;
    BenchRounds serverCpu;
    // Beside the judged medians: the two rounds of a pair met the machine
    // at one speed.
    BenchRounds wallRatios;
    BenchRounds cpuRatios;
    for (int i = 0; i < rounds(); ++i) {
        clearReplica(link.db());
        const rusage before = usageOfThisProcess();
        const double serverBefore = program.cpuSeconds();
        const long serverFaultsBefore = program.minorFaults();
        QElapsedTimer clock;
        clock.start();
        CALLGRIND_START_INSTRUMENTATION;
        link.db()->Get_Dump(false);
        CALLGRIND_DUMP_STATS_AT("download");
        CALLGRIND_STOP_INSTRUMENTATION;
        const double seconds = clock.nsecsElapsed() / 1e9;
        const rusage after = usageOfThisProcess();
        const double stationCpu = cpuSeconds(after) - cpuSeconds(before);
        const double serverSeconds = program.cpuSeconds() - serverBefore;
        client.seconds.add(seconds);
        client.cpu.add(stationCpu);
        serverCpu.add(serverSeconds);
        client.lines << roundLine(client, seconds, stationCpu, after.ru_minflt - before.ru_minflt)
                            + QStringLiteral(", server's processor %1 s, %2 page faults")
                                  .arg(serverSeconds, 0, 'f', 2)
                                  .arg(program.minorFaults() - serverFaultsBefore);
        shellRuns = shellRuns && runShell(shellFolder.path(), scriptFile, shell);
        if (shellRuns) {
            wallRatios.add(seconds / shell.lastSeconds);
            cpuRatios.add(stationCpu / shell.lastCpu);
        }
    }
    const qint64 rows = replicaRows(link.db());
    const bool complete = link.db()->get_Value(QStringLiteral("HashStructure"))
                          == server::ReplicaDump::structureHash();

    out() << QStringLiteral("rows: %1 (download %2)\n").arg(rows).arg(complete ? "complete" : "INCOMPLETE");
    out() << QStringLiteral("%1 rounds each\n").arg(rounds());
    out() << QStringLiteral("client download, wall clock: %1, %2 rows/s (median)\n")
                 .arg(client.seconds.text(QStringLiteral("s"), 2))
                 .arg(rows / client.seconds.median(), 0, 'f', 0);
    out() << QStringLiteral("  spread of the wall clock: %1 % (goal < %2 %: %3)\n")
                 .arg(client.seconds.spreadPercent(), 0, 'f', 0)
                 .arg(goalSpreadPercent, 0, 'f', 0)
                 .arg(client.seconds.spreadPercent() < goalSpreadPercent ? "met" : "missed");
    out() << QStringLiteral("  the station's processor time: %1\n").arg(client.cpu.text(QStringLiteral("s"), 2));
    out() << client.lines.join(QLatin1Char('\n')) << '\n';
    out() << QStringLiteral("  the server making its chunks, processor time: %1\n")
                 .arg(serverCpu.text(QStringLiteral("s"), 2));
    if (!shellRuns) {
        out() << "sqlite3 shell: not available" << Qt::endl;
        return complete ? 0 : 1;
    }
    out() << QStringLiteral("sqlite3 shell, one transaction, wall clock: %1, %2 rows/s (median)\n")
                 .arg(shell.seconds.text(QStringLiteral("s"), 2))
                 .arg(rows / shell.seconds.median(), 0, 'f', 0);
    out() << QStringLiteral("  processor time: %1\n").arg(shell.cpu.text(QStringLiteral("s"), 2));
    out() << shell.lines.join(QLatin1Char('\n')) << '\n';
    out() << QStringLiteral("ratio of the medians, wall clock: %1 (best %2)\n")
                 .arg(ratioText(client.seconds.median() / shell.seconds.median()))
                 .arg(client.seconds.best() / shell.seconds.best(), 0, 'f', 2);
    out() << QStringLiteral("ratio of the medians, the station's processor time to the shell's: %1\n")
                 .arg(ratioText(client.cpu.median() / shell.cpu.median()));
    out() << QStringLiteral("each round to the shell round after it, wall clock: %1; processor time: %2")
                 .arg(wallRatios.text(QStringLiteral("x"), 2), cpuRatios.text(QStringLiteral("x"), 2))
          << Qt::endl;
    return complete ? 0 : 1;
}
