// Grid benchmark: the large hostel of the download benchmark on the local
// booking server, downloaded into a station's replica, shown as a 60-night
// grid in bed view and in room view. For each view, side by side: the grid's
// statement bare (forward-only, every row stepped, nothing built; through
// SQLite's own interface, as the grid runs it, the measure of the load's and
// the refresh's goals, and through Qt's driver, that of the step's), the
// model's full load (of an empty grid, as the window opens), a refresh after 100 reservations changed, the first
// paint of the whole grid beside a plain table view with the same cells,
// spans and texts, and a step of one night. Run by hand, see README.md.
//
//   bench_grid                 timings of five rounds: best, median, spread
//   bench_grid --cells FILE    writes every role of every cell of both views
//                              (and of a stepped view) to FILE, so that two
//                              builds can be compared with diff
//
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no) each phase
// runs once and its instructions are dumped under the phase's name.

#include "BenchRounds.h"
#include "BookingServer.h"
#include "LargeHostelServer.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "clDB.h"
#include "clDay.h"
#include "clLocalDB.h"
#include "clLocalStatement.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clResMarkBase.h"
#include "moCommon.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <QThread>

#include <functional>
#include <memory>

#include <sys/resource.h>
#include <time.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {
const int nights = 60;
const int changedReservations = 100;
// The load and the refresh are judged against the statement through
// SQLite's own interface, as the grid runs it.
const double loadGoal = 1.5;
const double refreshGoal = 1.35;
const double paintGoal = 1.25;
const double stepGoal = 0.25;

int rounds()
{
    return RUNNING_ON_VALGRIND ? 1 : 5;
}

// Pages the process touched for the first time: on a virtual machine each
// costs more than the work on it, and a step that allocates anew in every
// round shows here, whatever the machine's load.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Read calls the process made: the replica's pages that SQLite's page
// cache does not hold are read from the file again, a cost outside the
// step's instructions that depends on the machine's file cache.
long readCalls()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("syscr:"))
            return line.mid(6).trimmed().toLong();
    return 0;
}

// The read calls of readCalls() itself.
long readingCalls()
{
    static const long calls = [] {
        const long first = readCalls();
        return readCalls() - first;
    }();
    return calls;
}

// The processor time of the process in milliseconds, all its threads: on
// a machine shared with other work the wall clock also counts the time a
// thread waited for its core, this only the time they ran (memory stalls
// included). A bed view reads its day columns and details on the local
// file's reader thread, beside the bars.
double processMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The rounds of one step: time in milliseconds, the process's processor time
// in milliseconds, page faults and reads.
struct Phase
{
    BenchRounds ms;
    BenchRounds cpu;
    BenchRounds faults;
    BenchRounds reads;
};

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Every round timed, in milliseconds; prepare runs untimed before each.
// Under callgrind the one round's instructions are dumped as the phase.
Phase measured(const QString &phase, const std::function<void()> &work,
               const std::function<void()> &prepare = std::function<void()>())
{
    Phase result;
    const long ownReads = readingCalls();
    for (int i = 0; i < rounds(); ++i) {
        if (prepare)
            prepare();
        QElapsedTimer clock;
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        const long faults = minorFaults();
        const long reads = readCalls();
        const double cpu = processMs();
        clock.start();
        work();
        const double ms = clock.nsecsElapsed() / 1e6;
        result.cpu.add(processMs() - cpu);
        result.faults.add(minorFaults() - faults);
        const long readsAfter = readCalls();
        result.reads.add(readsAfter - reads - ownReads);
        CALLGRIND_DUMP_STATS_AT(phase.toLatin1().constData());
        CALLGRIND_STOP_INSTRUMENTATION;
        result.ms.add(ms);
    }
    return result;
}

// The grid's statement for the view, stepped through and nothing built.
int bareStatement(clDB *db, const clViewInfo &view)
{
    const clDay first(view.startDate());
    QSqlQuery query(db->localDB()->getDatabaseObj());
    query.setForwardOnly(true);
    query.prepare(clResMarkBase::buildQuery(view.roomView, view.showKat, view.zimmerlist,
                                            view.showMatratzen, false));
    for (const QVariant &value : clResMarkBase::queryValues(view.roomView, first, view.nights()))
        query.addBindValue(value);
    query.exec();
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

// The same statement through SQLite's own interface, as the grid runs it:
// Qt's driver converts every column of every row, read or not, and this
// converts none.
int bareOwnStatement(clDB *db, const clViewInfo &view)
{
    const clDay first(view.startDate());
    clLocalStatement query(*db,
                           clResMarkBase::buildQuery(view.roomView, view.showKat, view.zimmerlist,
                                                     view.showMatratzen, false),
                           clResMarkBase::queryValues(view.roomView, first, view.nights()));
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

// Changes 100 reservations of the view the way an update pass writes them:
// on a thread's connection of its own, whose commit leaves the GUI thread's
// connection to read the changed file anew.
void changeReservations(clDB *db, const QDate &first, int round)
{
    std::unique_ptr<QThread> pass(QThread::create([db, first, round] {
        db->ExecSQL(
            QStringLiteral("UPDATE treservation SET bezahlt=?, wichtig=? WHERE reservation_id IN"
                           " (SELECT reservation_id FROM treservation WHERE ankunft>=?"
                           " ORDER BY ankunft LIMIT ?)"),
            {round % 2, round % 3, first.toString(QStringLiteral("yyyyMMdd")).toInt(),
             changedReservations});
        db->localDB()->closeThreadConnection();
    }));
    pass->start();
    pass->wait();
}

// What the large hostel lacks for every detail rule of a bar to have work:
// groups, agents, channels, reminders, field values, online blocks, extras.
void addDetails(clDB *db)
{
    const QStringList statements = {
        QStringLiteral("UPDATE treservation SET id_parent = reservation_id - reservation_id % 40"
                       " WHERE reservation_id % 40 < 3"),
        QStringLiteral("UPDATE treservation SET id_agent = (SELECT agent_id FROM tagent"
                       " ORDER BY agent_id LIMIT 1 OFFSET reservation_id % 2)"
                       " WHERE reservation_id % 6 = 0"),
        QStringLiteral("UPDATE treservation SET id_buchungskanal = reservation_id % 7,"
                       " ankunftszeit = '14:30:00' WHERE reservation_id % 5 = 1"),
        QStringLiteral("UPDATE treservation SET erinnerung = ankunft WHERE reservation_id % 23 = 0"),
        QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                       " resfeldindex, wert) SELECT reservation_id, 10, 0, '12.50'"
                       " FROM treservation WHERE reservation_id % 13 = 0"),
        QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                       " resfeldindex, wert) SELECT reservation_id, 1, 0,"
                       " (SELECT online_block_id FROM tonline_block ORDER BY pos LIMIT 1)"
                       " FROM treservation WHERE reservation_id % 17 = 0"),
        QStringLiteral("INSERT OR REPLACE INTO tzusatz_x_reservation (id_reservation,"
                       " id_zusatzleistung, anzahl) SELECT reservation_id, zusatzleistung_id, 2"
                       " FROM treservation, tzusatzleistung WHERE reservation_id % 9 = 0"
                       " AND zusatzleistung_id % 2 = 0"),
    };
    for (const QString &sql : statements)
        db->ExecSQL(sql, {});
}

// The grid as the user first sees it, laid out in the given size.
void setUpGrid(ReservationView &view, ReservationModel &grid, const QSize &size)
{
    view.setModel(&grid);
    view.updateSpans();
    view.resize(size);
}

// A table view over plain texts with the grid's rows, columns, spans, row
// heights, column widths and font, so that both paint the same cells.
Phase bareViewPaint(const QString &phase, ReservationModel &grid, const QSize &size)
{
    QStandardItemModel plain(grid.rowCount(), grid.columnCount());
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            plain.setData(plain.index(row, column),
                          QTextDocumentFragment::fromHtml(grid.index(row, column).data().toString())
                              .toPlainText());
    ReservationView shape;
    setUpGrid(shape, grid, size);
    QImage laidOut(1, 1, QImage::Format_ARGB32);
    shape.render(&laidOut);
    return measured(phase, [&] {
        QTableView view;
        view.setFont(shape.font());
        view.setModel(&plain);
        for (const ReservationModel::Span &span : grid.buildSpans())
            if (span.length > 1)
                view.setSpan(span.row, span.column, 1, span.length);
        view.verticalHeader()->hide();
        view.verticalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->setDefaultSectionSize(shape.verticalHeader()->defaultSectionSize());
        for (int column = 0; column < grid.columnCount(); ++column)
            view.setColumnWidth(column, shape.columnWidth(column));
        view.resize(size);
        QImage image(size, QImage::Format_ARGB32);
        view.render(&image);
    });
}

Phase gridPaint(const QString &phase, ReservationModel &grid, const QSize &size)
{
    return measured(phase, [&] {
        ReservationView view;
        setUpGrid(view, grid, size);
        QImage image(size, QImage::Format_ARGB32);
        view.render(&image);
    });
}

// The goal is judged on the medians; the ratio of the best rounds stands
// beside it.
QString verdict(const BenchRounds &step, const BenchRounds &base, double goal)
{
    const double ratio = step.median() / base.median();
    return QStringLiteral("ratio %1 (best %2; goal <= %3: %4)")
        .arg(ratio, 0, 'f', 2)
        .arg(step.best() / base.best(), 0, 'f', 2)
        .arg(goal, 0, 'f', 2)
        .arg(ratio <= goal ? QStringLiteral("met") : QStringLiteral("missed"));
}

// The ratio to the statement through Qt's driver, beside the goal's ratio.
QString driverRatio(const BenchRounds &step, const BenchRounds &bare)
{
    return QStringLiteral("to the statement through Qt's driver: ratio %1 (best %2)")
        .arg(step.median() / bare.median(), 0, 'f', 2)
        .arg(step.best() / bare.best(), 0, 'f', 2);
}

// The processor time's ratio, beside the wall clock's: the same judged
// without the time the thread waited for its core.
QString processorRatio(const BenchRounds &step, const BenchRounds &base)
{
    return QStringLiteral("processor time: ratio %1 (best %2)")
        .arg(step.median() / base.median(), 0, 'f', 2)
        .arg(step.best() / base.best(), 0, 'f', 2);
}

QString figures(const Phase &phase)
{
    return phase.ms.text(QStringLiteral("ms"))
           + QStringLiteral(", processor time median %1 ms").arg(phase.cpu.median(), 0, 'f', 1)
           + QStringLiteral(", %1 page faults, %2 reads")
                 .arg(phase.faults.median(), 0, 'f', 0)
                 .arg(phase.reads.median(), 0, 'f', 0);
}

clViewInfo gridView(bool roomView)
{
    clViewInfo view;
    view.setNights(nights);
    view.roomView = roomView;
    return view;
}

void measure(clDB *db, bool roomView)
{
    const clViewInfo view = gridView(roomView);
    const QString name = roomView ? QStringLiteral("room") : QStringLiteral("bed");
    ReservationModel grid;
    grid.SetViewInfo(view);

    int rows = 0;
    const Phase bare = measured(name + QStringLiteral("-a-statement"),
                                [&] { rows = bareStatement(db, grid.viewInfo()); });
    const Phase own = measured(name + QStringLiteral("-a-statement-sqlite"),
                               [&] { bareOwnStatement(db, grid.viewInfo()); });
    // The window loads its grid once, empty, when it opens: its new model
    // is given the view (SetViewInfo, itself a full load); a later load is
    // the refresh's. So each round gives a new, empty model the view inside
    // the clock, the last round's model freed before the clock starts.
    // SetViewInfo in the preparation would load a whole grid there, which
    // the load timed after it then frees inside the clock.
    std::unique_ptr<ReservationModel> opened;
    const Phase load = measured(
        name + QStringLiteral("-b-loadAll"),
        [&] { opened->SetViewInfo(view); },
        [&] { opened = std::make_unique<ReservationModel>(); });
    opened.reset();
    // A refresh follows an update pass's commit on another connection,
    // which leaves the GUI thread's connection to read the changed file
    // anew; its floor is the statement read after the same commit.
    int round = 0;
    const Phase afterPass = measured(
        name + QStringLiteral("-a-statement-after-pass"),
        [&] { bareOwnStatement(db, grid.viewInfo()); },
        [&] { changeReservations(db, view.startDate(), ++round); });
    grid.loadAll();
    // The window's refresh (ReservationView::RefreshData, after an update
    // pass and at the user's refresh) reads the day columns again beside
    // the bars; only the header's repaint is left to the paint phase.
    const Phase refresh = measured(
        name + QStringLiteral("-c-refresh"),
        [&] { grid.refreshWithDayInfo(); },
        [&] { changeReservations(db, view.startDate(), ++round); });
    const QSize size(grid.columnCount() * 70, (grid.rowCount() + 1) * 20);
    const Phase paint = gridPaint(name + QStringLiteral("-d-paint"), grid, size);
    const Phase plainPaint = bareViewPaint(name + QStringLiteral("-d-plain"), grid, size);
    // A step forward, measured from the same first day each round.
    const QDate start = grid.viewInfo().startDate();
    const Phase step = measured(name + QStringLiteral("-e-step"), [&] { grid.shiftStartDay(1); },
                                [&] { grid.setStartDate(start); });

    out() << (roomView ? "room view" : "bed view") << QStringLiteral(": %1 rows, %2 statement rows, %3 bars\n")
                 .arg(grid.rowCount()).arg(rows).arg(grid.buildSpans().size());
    out() << QStringLiteral("  (a) statement bare   %1\n").arg(figures(bare));
    out() << QStringLiteral("      through SQLite's own interface %1\n").arg(figures(own));
    out() << QStringLiteral("      the same after an update pass's commit %1\n").arg(figures(afterPass));
    out() << QStringLiteral("  (b) loadAll          %1\n      to the statement through SQLite's own interface: %2\n      %3\n      %4\n")
                 .arg(figures(load), verdict(load.ms, own.ms, loadGoal),
                      processorRatio(load.cpu, own.cpu), driverRatio(load.ms, bare.ms));
    out() << QStringLiteral("  (c) refresh          %1\n      to the statement through SQLite's own interface after the pass's commit: %2\n      %3\n      %4\n")
                 .arg(figures(refresh), verdict(refresh.ms, afterPass.ms, refreshGoal),
                      processorRatio(refresh.cpu, afterPass.cpu), driverRatio(refresh.ms, bare.ms));
    out() << QStringLiteral("  (d) first paint      %1\n      plain table %2\n      %3\n")
                 .arg(figures(paint), figures(plainPaint), verdict(paint.ms, plainPaint.ms, paintGoal));
    out() << QStringLiteral("  (e) step of a night  %1\n      %2")
                 .arg(figures(step), verdict(step.ms, bare.ms, stepGoal))
          << Qt::endl;
}

// ------------------------------------------------------------ cell dump

QString iconText(const QVariant &value)
{
    const QIcon icon = value.value<QIcon>();
    if (icon.isNull())
        return QString();
    const QImage image = icon.pixmap(12, 12).toImage();
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(image.constBits()),
                                            int(image.sizeInBytes())),
                                 QCryptographicHash::Md5)
            .toHex());
}

QString valueText(const QVariant &value)
{
    if (value.canConvert<QBrush>() && value.userType() == QMetaType::QBrush)
        return value.value<QBrush>().color().name(QColor::HexArgb);
    if (value.userType() == QMetaType::QFont)
        return value.value<QFont>().toString();
    if (value.userType() == QMetaType::QIcon)
        return iconText(value);
    return value.toString();
}

QString markText(const clResMarkBase *mark)
{
    if (!mark)
        return QString();
    return QStringList{QString::number(mark->key()), QString::number(mark->personId()),
                       mark->arrival().toString(Qt::ISODate), QString::number(mark->nights()),
                       QString::number(mark->status()), mark->openAmount(),
                       QString::number(mark->paymentOverdue()), mark->blockTitle(),
                       QString::number(mark->roomCount()), QString::number(mark->groupRoomCount()),
                       mark->extrasCodes(), mark->guestName(), mark->price(),
                       QString::number(mark->parentId()), QString::number(mark->agentId()),
                       QString::number(mark->reservationCount()),
                       QString::number(mark->canCheckIn()), QString::number(mark->canCheckOut()),
                       mark->description(), mark->labelHtml(true)}
        .join(QLatin1Char('|'));
}

// Every role of every cell, the header and the bars, in every colour mode.
void dumpModel(QTextStream &file, const QString &title, ReservationModel &grid)
{
    const QVector<int> roles
        = {Qt::DisplayRole, Qt::ToolTipRole, Qt::FontRole, Qt::ForegroundRole,
           Qt::BackgroundRole, Qt::DecorationRole, Qt::TextAlignmentRole,
           ReservationModel::MarkKeyRole, ReservationModel::ResNrRole,
           ReservationModel::BarStartRole, ReservationModel::SpanRole,
           ReservationModel::GroupBoundaryRole, ReservationModel::MattressRowRole};
    file << "== " << title << " rows " << grid.rowCount() << " columns " << grid.columnCount()
         << '\n';
    for (int column = 0; column < grid.columnCount(); ++column)
        file << "header " << column << ' ' << grid.headerText(column) << '|'
             << grid.dayColor(column).name() << '|' << grid.dayToolTip(column - 1) << '\n';
    for (const ReservationModel::Span &span : grid.buildSpans())
        file << "span " << span.row << ' ' << span.column << ' ' << span.length << '\n';
    for (int mode = 0; mode <= ReservationModel::DepartureMode; ++mode) {
        grid.setColorMode(mode);
        for (int row = 0; row < grid.rowCount(); ++row)
            for (int column = 0; column < grid.columnCount(); ++column) {
                const QModelIndex index = grid.index(row, column);
                file << mode << ' ' << row << ' ' << column;
                for (int role : roles)
                    if (mode == 0 || role == Qt::BackgroundRole || role == Qt::ForegroundRole)
                        file << '|' << valueText(index.data(role));
                if (mode == 0)
                    file << '|' << grid.cellStatusText(index) << '|' << markText(grid.markAt(index));
                file << '\n';
            }
    }
    grid.setColorMode(0);
}

// A reservation of the view is selected, so that icons and greying show.
void selectSomeReservation(ReservationModel &grid)
{
    for (int row = grid.rowCount() / 2; row < grid.rowCount(); ++row)
        for (int column = 1; column < grid.columnCount(); ++column) {
            const clResMarkBase *mark = grid.markAt(grid.index(row, column));
            if (mark && mark->parentId() > 0) {
                grid.selectReservationAt(grid.index(row, column));
                return;
            }
        }
}

bool dumpCells(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream stream(&file);
    for (bool roomView : {false, true}) {
        const QString name = roomView ? QStringLiteral("room view") : QStringLiteral("bed view");
        ReservationModel grid;
        grid.SetViewInfo(gridView(roomView));
        grid.loadAll();
        selectSomeReservation(grid);
        dumpModel(stream, name, grid);
        // Steps forward and back: a build that reloads the whole view on a
        // step gives what a fresh load shows, so the dumps of two builds
        // compare a step with a fresh load.
        for (int days : {1, 3, -2, 59, -70}) {
            grid.shiftStartDay(days);
            dumpModel(stream, name + QStringLiteral(" step %1").arg(days), grid);
        }
        // Refreshes after reservations of the view changed, as the
        // refresh phase times them: a build that reads only the changed
        // bars gives what reading them all gives.
        grid.refreshWithDayInfo();
        for (int round : {1, 2}) {
            changeReservations(clDB::instance(), grid.viewInfo().startDate(), round);
            grid.refreshWithDayInfo();
            dumpModel(stream, name + QStringLiteral(" refresh %1").arg(round), grid);
        }
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int cellsAt = arguments.indexOf(QStringLiteral("--cells"));
    const QString cellsFile = cellsAt > 0 ? arguments.value(cellsAt + 1) : QString();

    LargeHostelServer hostel;
    if (!hostel.start())
        return 1;
    server::BookingServer &server = hostel.server();
    clNetLink &link = hostel.station();
    link.remote()->SetOnline();
    if (!link.remote()->IsOnline(0) || !link.db()->UpSync()) {
        out() << "station login or download failed" << Qt::endl;
        return 1;
    }
    server.stop();
    addDetails(link.db());
    link.db()->ReadDateRange();
    moCommon::instance()->loadLookupLists();
    if (!cellsFile.isEmpty()) {
        const bool written = dumpCells(cellsFile);
        out() << (written ? "cells written to " : "cannot write ") << cellsFile << Qt::endl;
        return written ? 0 : 1;
    }
    out() << QStringLiteral("%1 rounds each, %2 nights\n").arg(rounds()).arg(nights);
    measure(link.db(), false);
    measure(link.db(), true);
    return 0;
}
