// Grid benchmark: the large hostel of the download benchmark on the local
// booking server, downloaded into a station's replica, shown as a 60-night
// grid in bed view and in room view. For each view, side by side: the grid's
// statement bare (forward-only, every row stepped, nothing built), the
// model's full load, a refresh after 100 reservations changed, and the
// first paint of the whole grid beside a plain table view with the same
// cells, spans and texts. Run by hand, see README.md.

#include "BookingServer.h"
#include "LargeHostel.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "clDB.h"
#include "clDay.h"
#include "clLocalDB.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clResMarkBase.h"
#include "moCommon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTextStream>

#include <functional>

namespace {
const int demoHostelId = 44;
const int nights = 60;
const int changedReservations = 100;
const double loadGoal = 2.0;
const double paintGoal = 2.0;
const int rounds = 3;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Best of the rounds, in milliseconds; prepare runs untimed before each.
double bestMs(const std::function<void()> &work,
              const std::function<void()> &prepare = std::function<void()>())
{
    double best = -1;
    for (int i = 0; i < rounds; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer clock;
        clock.start();
        work();
        const double ms = clock.nsecsElapsed() / 1e6;
        best = best < 0 ? ms : qMin(best, ms);
    }
    return best;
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

// Changes 100 reservations of the view the way an update pass writes them.
void changeReservations(clDB *db, const QDate &first, int round)
{
    db->ExecSQL(QStringLiteral("UPDATE treservation SET bezahlt=?, wichtig=? WHERE reservation_id IN"
                               " (SELECT reservation_id FROM treservation WHERE ankunft>=?"
                               " ORDER BY ankunft LIMIT ?)"),
                {round % 2, round % 3, first.toString(QStringLiteral("yyyyMMdd")).toInt(),
                 changedReservations});
}

// A table view over plain texts with the grid's rows, columns and spans.
double bareViewPaintMs(const ReservationModel &grid, const QSize &size)
{
    QStandardItemModel plain(grid.rowCount(), grid.columnCount());
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            plain.setData(plain.index(row, column),
                          QTextDocumentFragment::fromHtml(grid.index(row, column).data().toString())
                              .toPlainText());
    return bestMs([&] {
        QTableView view;
        view.setModel(&plain);
        for (const ReservationModel::Span &span : grid.buildSpans())
            if (span.length > 1)
                view.setSpan(span.row, span.column, 1, span.length);
        view.verticalHeader()->hide();
        view.resize(size);
        QImage image(size, QImage::Format_ARGB32);
        view.render(&image);
    });
}

double gridPaintMs(ReservationModel &grid, const QSize &size)
{
    return bestMs([&] {
        ReservationView view;
        view.setModel(&grid);
        view.updateSpans();
        view.resize(size);
        QImage image(size, QImage::Format_ARGB32);
        view.render(&image);
    });
}

QString verdict(double ratio, double goal)
{
    return QStringLiteral("%1 (goal <= %2: %3)")
        .arg(ratio, 0, 'f', 2)
        .arg(goal, 0, 'f', 1)
        .arg(ratio <= goal ? QStringLiteral("met") : QStringLiteral("missed"));
}

void measure(clDB *db, bool roomView)
{
    clViewInfo view;
    view.setNights(nights);
    view.roomView = roomView;
    ReservationModel grid;
    grid.SetViewInfo(view);

    int rows = 0;
    const double bare = bestMs([&] { rows = bareStatement(db, grid.viewInfo()); });
    const double load = bestMs([&] { grid.loadAll(); });
    int round = 0;
    const double refresh = bestMs([&] { grid.RefreshData(); },
                                  [&] { changeReservations(db, view.startDate(), ++round); });
    const QSize size(grid.columnCount() * 70, (grid.rowCount() + 1) * 20);
    const double paint = gridPaintMs(grid, size);
    const double plainPaint = bareViewPaintMs(grid, size);

    out() << (roomView ? "room view" : "bed view") << QStringLiteral(": %1 rows, %2 statement rows, %3 bars\n")
                 .arg(grid.rowCount()).arg(rows).arg(grid.buildSpans().size());
    out() << QStringLiteral("  (a) statement bare   %1 ms\n").arg(bare, 0, 'f', 1);
    out() << QStringLiteral("  (b) loadAll          %1 ms, ratio %2\n")
                 .arg(load, 0, 'f', 1).arg(verdict(load / bare, loadGoal));
    out() << QStringLiteral("  (c) refresh          %1 ms, ratio %2\n")
                 .arg(refresh, 0, 'f', 1).arg(verdict(refresh / bare, loadGoal));
    out() << QStringLiteral("  (d) first paint      %1 ms, plain table %2 ms, ratio %3")
                 .arg(paint, 0, 'f', 1).arg(plainPaint, 0, 'f', 1)
                 .arg(verdict(paint / plainPaint, paintGoal))
          << Qt::endl;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir serverFolder;
    server::ServerConfig config;
    config.dataDir = serverFolder.path();
    config.port = 0;
    config.logRequests = false;
    server::BookingServer server(config);
    if (!server.start()) {
        out() << "server: " << server.errorString() << Qt::endl;
        return 1;
    }
    out() << "generating and downloading the large hostel..." << Qt::endl;
    if (!LargeHostel::install(server.context(), demoHostelId, QDate::currentDate())) {
        out() << "cannot generate the large hostel" << Qt::endl;
        return 1;
    }
    const QString hostPort = server.address() + QLatin1Char(':') + QString::number(server.port());
    clNetLink link(hostPort, server.caFile(), QStringLiteral("demo"), QStringLiteral("QZRV"));
    link.remote()->SetOnline();
    if (!link.remote()->IsOnline(0) || !link.db()->UpSync()) {
        out() << "station login or download failed" << Qt::endl;
        return 1;
    }
    server.stop();
    link.db()->ReadDateRange();
    moCommon::instance()->loadLookupLists();
    out() << QStringLiteral("best of %1 rounds each, %2 nights\n").arg(rounds).arg(nights);
    measure(link.db(), false);
    measure(link.db(), true);
    return 0;
}
