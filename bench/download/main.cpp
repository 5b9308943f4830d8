// Download benchmark: a large hostel on the local booking server, downloaded
// through the station's own code (clDB::Get_Dump) into a fresh replica, set
// beside the time the sqlite3 shell needs for the same SQL script in one
// transaction. The server program serves the download from a process of its
// own, as from a server machine. Run by hand, see README.md.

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
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {
const double goalRatio = 1.5;
// Each side is measured this often and its best time counts, so that other
// work on the machine blurs the comparison less.
const int rounds = 3;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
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
QString wholeScript(const QString &hostelFile)
{
    server::DbConnection connection(hostelFile);
    const QVector<server::ReplicaDump::Chunk> plan = server::ReplicaDump::plan(connection.db());
    QString script = server::ReplicaDump::schemaChunk(0);
    for (int i = 0; i < plan.size(); ++i)
        script += server::ReplicaDump::dataChunk(connection.db(), plan.at(i), i == plan.size() - 1);
    script.remove(QStringLiteral("BEGIN TRANSACTION;\n"));
    script.remove(QStringLiteral("COMMIT;\n"));
    return QStringLiteral("BEGIN TRANSACTION;\n") + script + QStringLiteral("COMMIT;\n");
}

// Seconds the sqlite3 shell takes for the script on a fresh file with the
// station's own tables; negative when it cannot run.
double sqliteSeconds(const QString &folder, const QString &script)
{
    const QString scriptFile = folder + QStringLiteral("/dump.sql");
    const QString dbFile = folder + QStringLiteral("/shell.db");
    QFile file(scriptFile);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    file.write(script.toUtf8());
    file.close();
    if (!clTestReplica::create(dbFile, true))
        return -1;
    QProcess shell;
    QElapsedTimer clock;
    clock.start();
    shell.start(QStringLiteral("sqlite3"), {dbFile, QStringLiteral(".read ") + scriptFile});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        return -1;
    const double seconds = clock.nsecsElapsed() / 1e9;
    QFile::remove(dbFile);
    return seconds;
}

double bestSqliteSeconds(const QString &folder, const QString &script)
{
    double best = -1;
    for (int i = 0; i < rounds; ++i) {
        const double seconds = sqliteSeconds(folder, script);
        if (seconds < 0)
            return -1;
        best = best < 0 ? seconds : qMin(best, seconds);
    }
    return best;
}
}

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
    double downloadSeconds = -1;
    for (int i = 0; i < rounds; ++i) {
        clearReplica(link.db());
        QElapsedTimer clock;
        clock.start();
        link.db()->Get_Dump(false);
        const double seconds = clock.nsecsElapsed() / 1e9;
        downloadSeconds = downloadSeconds < 0 ? seconds : qMin(downloadSeconds, seconds);
    }
    const qint64 rows = replicaRows(link.db());
    const bool complete = link.db()->get_Value(QStringLiteral("HashStructure"))
                          == server::ReplicaDump::structureHash();

    QTemporaryDir shellFolder;
    const double shellSeconds =
        bestSqliteSeconds(shellFolder.path(), wholeScript(server.context().database().hostelPath(LargeHostelServer::hostelId)));

    out() << QStringLiteral("rows: %1 (download %2)\n").arg(rows).arg(complete ? "complete" : "INCOMPLETE");
    out() << QStringLiteral("best of %1 rounds each\n").arg(rounds);
    out() << QStringLiteral("client download: %1 s, %2 rows/s\n")
                 .arg(downloadSeconds, 0, 'f', 2)
                 .arg(rows / downloadSeconds, 0, 'f', 0);
    if (shellSeconds < 0) {
        out() << "sqlite3 shell: not available" << Qt::endl;
        return complete ? 0 : 1;
    }
    const double ratio = downloadSeconds / shellSeconds;
    out() << QStringLiteral("sqlite3 shell, one transaction: %1 s, %2 rows/s\n")
                 .arg(shellSeconds, 0, 'f', 2)
                 .arg(rows / shellSeconds, 0, 'f', 0);
    out() << QStringLiteral("ratio %1 (goal <= %2): %3")
                 .arg(ratio, 0, 'f', 2)
                 .arg(goalRatio, 0, 'f', 1)
                 .arg(ratio <= goalRatio ? "met" : "missed")
          << Qt::endl;
    return complete ? 0 : 1;
}
