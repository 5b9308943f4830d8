// Responsiveness benchmark: the large hostel of the download benchmark on the
// local booking server, downloaded by a station and shown in the real main
// window. For each step a front desk takes it prints the GUI thread's longest
// stall and the number of stalls over 50 ms, as the program's own stall watch
// measures them (a timer that should tick every 10 ms). Run by hand, see
// README.md.
//
//   bench_responsiveness          five rounds, each in a fresh process (the
//                                 first download and the window's set-up
//                                 happen once in a process): best, median
//                                 and spread of each step
//   bench_responsiveness --round  one round, one line per step
//   bench_responsiveness --load N  as above, with N threads spinning
//                                 beside the program in every round, as
//                                 other programs load a shared machine

#include "BenchRounds.h"
#include "BookingServer.h"
#include "CheckedSql.h"
#include "DlgEditReservation.h"
#include "DbConnection.h"
#include "LargeHostelServer.h"
#include "ReplicaChange.h"
#include "ReservationView.h"
#include "SelvarinMainWindow.h"
#include "SqlHelper.h"
#include "clDB.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clStallWatch.h"
#include "clTestUser.h"
#include "moCommon.h"
#include "thUpdate.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {
const int countFromMs = 50;
const int goalMs = 250;
// The window's set-up is the one step a user waits for at every start.
const int setUpGoalMs = 100;
const QString setUpStep = QStringLiteral("main window set-up");
const int changedReservations = 100;
// Long enough for what a step leaves queued (a refresh after the pass, the
// editor's first paint) to run inside its measurement.
const int settleMs = 500;
const int rounds = 5;
// A round's line for one step: the marker, the step, the longest stall, the
// stalls over countFromMs and their sum, separated by tabs.
const QString stepMarker = QStringLiteral("step");

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

void settle()
{
    QEventLoop loop;
    QTimer::singleShot(settleMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void measure(clStallWatch &watch, const QString &step, const std::function<void()> &work)
{
    watch.reset(countFromMs);
    work();
    settle();
    watch.check();
    out() << QStringList{stepMarker, step, QString::number(watch.longestMs()),
                         QString::number(watch.count()), QString::number(watch.countedMs())}
                 .join(QLatin1Char('\t'))
          << '\n' << Qt::flush;
}

// The rounds of one step: longest stall, stalls over countFromMs, their sum.
struct StepRounds
{
    BenchRounds longest;
    BenchRounds count;
    BenchRounds inAll;
};

// The threads that load the machine while a round runs: each spins until
// the round ends.
class SpinningLoad
{
public:
    explicit SpinningLoad(int threads)
    {
        for (int t = 0; t < threads; ++t)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~SpinningLoad()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
    }
    SpinningLoad(const SpinningLoad &) = delete;
    SpinningLoad &operator=(const SpinningLoad &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// The number after --load, 0 without it.
int loadThreads(const QStringList &arguments)
{
    const int at = arguments.indexOf(QStringLiteral("--load"));
    return at >= 0 ? arguments.value(at + 1).toInt() : 0;
}

// Runs the rounds in fresh processes and prints each step's figures; the
// goal is judged on the median of the longest stall (the set-up's own goal,
// the others' one).
int runRounds(const QString &program, int load)
{
    QStringList order;
    QHash<QString, StepRounds> steps;
    for (int round = 1; round <= rounds; ++round) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, {QStringLiteral("--round"), QStringLiteral("--load"), QString::number(load)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            out() << "round " << round << " failed\n";
            return 1;
        }
        const QString lines = QString::fromUtf8(child.readAllStandardOutput());
        for (const QString &line : lines.split(QLatin1Char('\n'))) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() != 5 || fields.at(0) != stepMarker) {
                if (!line.isEmpty())
                    out() << "  round " << round << ": " << line << '\n';
                continue;
            }
            if (!steps.contains(fields.at(1)))
                order << fields.at(1);
            StepRounds &figures = steps[fields.at(1)];
            figures.longest.add(fields.at(2).toDouble());
            figures.count.add(fields.at(3).toDouble());
            figures.inAll.add(fields.at(4).toDouble());
        }
    }
    out() << "GUI thread stalls, " << rounds << " rounds, each step followed by " << settleMs
          << " ms of events, " << load << " threads spinning beside the program:\n";
    for (const QString &step : qAsConst(order)) {
        const StepRounds &figures = steps.value(step);
        const int goal = step == setUpStep ? setUpGoalMs : goalMs;
        out() << QStringLiteral("  %1 longest stall %2 (goal <= %3: %4)\n"
                                "  %5 stalls over %6 ms: median %7; time stood still in all: %8\n")
                     .arg(step, -28)
                     .arg(figures.longest.text(QStringLiteral("ms"), 0))
                     .arg(goal)
                     .arg(figures.longest.median() <= goal ? QStringLiteral("met")
                                                             : QStringLiteral("missed"))
                     .arg(QString(), -28)
                     .arg(countFromMs)
                     .arg(figures.count.median(), 0, 'f', 0)
                     .arg(figures.inAll.text(QStringLiteral("ms"), 0));
    }
    out() << Qt::flush;
    return 0;
}

// 100 reservations of the coming weeks change on the server, as another
// station's saves change them.
bool changeOnServer(server::BookingServer &server, int round)
{
    server::DbConnection connection(server.context().database().hostelPath(LargeHostelServer::hostelId));
    const QString chosen = QStringLiteral(
        "reservation_id IN (SELECT reservation_id FROM treservation WHERE ankunft>=?"
        " ORDER BY ankunft LIMIT ?)");
    const QVariantList values{QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt(),
                              changedReservations};
    return server::SqlHelper::inTransaction(connection.db(), [&] {
        server::CheckedSql sql(connection.db());
        server::ReplicaChange change(sql);
        sql.exec(QStringLiteral("UPDATE treservation SET wichtig=? WHERE ") + chosen,
                 QVariantList{round % 3} + values);
        change.copyRows(QStringLiteral("treservation"), chosen, values);
        return !sql.failed() && change.append();
    });
}

int someReservation(clDB *db)
{
    return db->QueryValue(QStringLiteral("SELECT res_nr FROM treservation WHERE ankunft>=?"
                                         " ORDER BY ankunft LIMIT 1"),
                          {QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt()})
        .toInt();
}
bool editorShown()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->inherits("DlgEditReservation"))
            return true;
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int load = loadThreads(app.arguments());
    if (!app.arguments().contains(QStringLiteral("--round")))
        return runRounds(app.applicationFilePath(), load);
    const SpinningLoad spinning(load);

    LargeHostelServer hostel;
    if (!hostel.start())
        return 1;
    server::BookingServer &server = hostel.server();
    clNetLink &link = hostel.station();
    const clTestUser user(1, QStringLiteral("admin"));
    clDB *db = link.db();
    clStallWatch watch(0);

    measure(watch, QStringLiteral("first download"), [&] {
        link.remote()->SetOnline();
        if (!link.remote()->IsOnline(0) || !db->UpSync())
            out() << "station login or download failed\n";
    });

    db->ReadDateRange();
    moCommon::instance()->loadLookupLists();
    db->StartUpdateThread();
    db->m_pUpdateThread->start();
    db->m_pUpdateThread->UpdateAndWait();
    SelvarinMainWindow window;
    measure(watch, setUpStep, [&] {
        window.InitLanguage(true);
        window.InitSelvarin();
        window.show();
    });

    measure(watch, QStringLiteral("update pass, 100 changes"), [&] {
        if (!changeOnServer(server, 1))
            out() << "cannot change the server's reservations\n";
        QEventLoop loop;
        QObject::connect(db->m_pUpdateThread, &thUpdate::signalPassFinished, &loop,
                         &QEventLoop::quit, Qt::QueuedConnection);
        db->m_pUpdateThread->StartUpdate();
        loop.exec();
    });

    measure(watch, QStringLiteral("night step"), [&] { window.gridView()->shiftStartDay(1); });

    // The refresh an update pass with changes ends in, alone: the grid and
    // the side lists read again.
    measure(watch, QStringLiteral("grid refresh"), [&] { window.RefreshData(); });

    DlgEditReservation::installEditorServices();
    measure(watch, QStringLiteral("opening an editor"),
            [&] { moCommon::instance()->EditReservation(someReservation(db)); });
    if (!editorShown())
        out() << "  (no editor was shown)\n";

    db->StopUpdateThread();
    return 0;
}
