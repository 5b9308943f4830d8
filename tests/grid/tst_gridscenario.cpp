/*
 * Runs the grid against a local booking server: initTestCase starts clTestServer, connects a
 * clNetLink with demo credentials, fills the local replica with UpSync and opens a clGridWindow
 * whose model and view each slot checks. The slots share that one window, replica and server and
 * run in declaration order, so one slot's MoveToRes, view changes and direct writes carry into the
 * next. The update tests log a second station in through ServerTestClient, book, cancel or rename
 * on the server, then passUpdate runs the update thread and QTRY_ checks wait for the grid's
 * refresh.
 */
#include "ReservationModel.h"
#include "ReservationView.h"
#include "ServerTestClient.h"
#include "clDB.h"
#include "clGridWindow.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clTestServer.h"
#include "moCommon.h"
#include "sqlText.h"
#include "thUpdate.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

namespace {
// A reservation of the demo hostel as the replica holds it: one person's
// bar with its bed, dates, label texts and colour.
struct KnownBar
{
    // 0 when knownBar found no row; callers check it before using the rest.
    int resNr = 0;
    int bedId = 0;
    QDate arrival;
    int nights = 0;
    // Chooses the bar's colour through moCommon::genderColor.
    int gender = 0;
    // Status 2 paints the gender colour darkened by 150.
    int status = 0;
    // Surname and first name joined by a space, as the label shows them.
    QString name;
};
} // namespace

// The grid over the demo hostel, loaded from the local booking server
// through the real client objects, followed through an update pass after a
// second station booked and cancelled.
class tst_GridScenario : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsTheDemoHostelsBars();
    void roomViewShowsTheRooms();
    void freeCellsStatusTextIsPlain();
    void updatePassBringsAnotherStationsBookingAndCancellation();
    void updatePassBringsAnotherStationsRenamedGuest();
    void dayHeadersCountEveryNight();

private:
    KnownBar knownBar(const QString &condition) const;
    QModelIndex barCell(const KnownBar &bar) const;
    // The update pass reads the server, and the window refreshes the grid
    // when it says so.
    void passUpdate();
    QColor paintedColor(const QModelIndex &cell);

    // Created in initTestCase and reset in cleanupTestCase window first, server last, the reverse
    // of creation.
    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<clNetLink> m_link;
    std::unique_ptr<clGridWindow> m_window;
    ReservationModel *m_model = nullptr;
    ReservationView *m_view = nullptr;
};

void tst_GridScenario::initTestCase()
{
    m_server = std::make_unique<clTestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    m_link = std::make_unique<clNetLink>(m_server->hostPort(), m_server->caFile(),
                                         QStringLiteral("demo"), QStringLiteral("QZRV"));
    m_link->remote()->SetOnline();
    QVERIFY(m_link->remote()->IsOnline(0));
    clDB *db = m_link->db();
    // UpSync must fill the replica; the date range and lookup lists are read before the window is
    // created.
    QVERIFY(db->UpSync());
    db->ReadDateRange();
    moCommon::instance()->loadLookupLists();

    m_window = std::make_unique<clGridWindow>(QSize(1200, 800));
    m_model = m_window->model();
    m_view = m_window->view();
    // The window must be shown and exposed before slots scroll and render its view.
    QVERIFY(m_window->showExposed());
}

void tst_GridScenario::cleanupTestCase()
{
    m_window.reset();
    m_link.reset();
    m_server.reset();
}

KnownBar tst_GridScenario::knownBar(const QString &condition) const
{
    // Reservations with one person, sleeping in one regular bed throughout.
    const clDict row = m_link->db()->QueryRecord(
        QStringLiteral("SELECT res_nr, MIN(id_bett) as bed, ankunft, dauer, tperson.geschlecht"
                       " as gender, status, name || ' ' || vorname as guest"
                       " FROM treservation JOIN tperson ON id_reservation=reservation_id"
                       " JOIN tbelegung ON id_person=person_id"
                       " JOIN tbett ON id_bett=bett_id"
                       " LEFT JOIN tgast ON tperson.id_gast=gast_id"
                       " WHERE matratze=0 AND ")
        + condition
        + QStringLiteral(" GROUP BY reservation_id"
                         " HAVING COUNT(DISTINCT person_id)=1 AND COUNT(DISTINCT id_bett)=1"
                         " ORDER BY res_nr LIMIT 1"));
    KnownBar bar;
    bar.resNr = row.value(QStringLiteral("res_nr")).toInt();
    bar.bedId = row.value(QStringLiteral("bed")).toInt();
    // ankunft is read as yyyyMMdd text.
    bar.arrival = QDate::fromString(row.value(QStringLiteral("ankunft")).toString(),
                                    QStringLiteral("yyyyMMdd"));
    bar.nights = row.value(QStringLiteral("dauer")).toInt();
    bar.gender = row.value(QStringLiteral("gender")).toInt();
    bar.status = row.value(QStringLiteral("status")).toInt();
    bar.name = row.value(QStringLiteral("guest")).toString();
    return bar;
}

QModelIndex tst_GridScenario::barCell(const KnownBar &bar) const
{
    // Column 0 holds no night, so a day's column is its distance from the start plus 1: start 1
    // March, arrival 3 March gives column 3.
    const int column = int(m_model->viewInfo().startDate().daysTo(bar.arrival)) + 1;
    // The first row showing the bed, or an invalid index when the model has no such row.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->bedIdOfRow(row) == bar.bedId)
            return m_model->index(row, column);
    return QModelIndex();
}

void tst_GridScenario::passUpdate()
{
    clDB *db = m_link->db();
    db->StartUpdateThread();
    thUpdate *thread = db->m_pUpdateThread;
    // With m_view as context the lambda runs in m_view's thread; a signal from the update thread
    // arrives queued, so the grid refreshes only as the event loop runs, which the later QTRY_
    // checks allow for. Each call connects again.
    connect(thread, &thUpdate::signalRefreshData, m_view, [this] { m_view->RefreshData(false); });
    thread->start();
    thread->UpdateAndWait();
}

QColor tst_GridScenario::paintedColor(const QModelIndex &cell)
{
    // Brings the cell into the viewport so its visualRect lies inside the rendered image.
    m_view->scrollTo(cell);
    QImage image(m_view->viewport()->size(), QImage::Format_ARGB32);
    m_view->viewport()->render(&image);
    const QRect rect = m_view->visualRect(cell);
    // Samples 3 px left of the cell's right edge and 2 px below its top, inside the cell.
    return image.pixelColor(rect.right() - 3, rect.top() + 2);
}

void tst_GridScenario::showsTheDemoHostelsBars()
{
    const QString today = dateKeyText(QDate::currentDate());
    // Status 0 or 2, two nights or more, arrival after today and geschlecht below 3.
    const KnownBar bar = knownBar(QStringLiteral("status IN (0, 2) AND dauer>=2 AND ankunft>")
                                  + today + QStringLiteral(" AND tperson.geschlecht<3"));
    QVERIFY2(bar.resNr > 0, "the demo hostel holds a one-person booking ahead");

    // MoveToRes puts the view's start one day before arrival, so the bar begins in column 2.
    m_view->MoveToRes(bar.resNr);
    QCOMPARE(m_model->viewInfo().startDate(), bar.arrival.addDays(-1));
    const QModelIndex cell = barCell(bar);
    QVERIFY(cell.isValid());
    const QString label = cell.data().toString();
    // The label ends with the HTML-escaped guest name, a space and the number.
    QVERIFY2(label.endsWith(bar.name.toHtmlEscaped() + QLatin1Char(' ') + QString::number(bar.resNr)),
             qPrintable(label));
    const int nights = m_model->columnCount() - 1;
    // The span is the nights cut at the view's end: with 14 day columns a 3-night bar at column 2
    // spans 3, a 20-night one 14-2+1 = 13.
    QCOMPARE(m_view->columnSpan(cell.row(), cell.column()),
             qMin(bar.nights, nights - cell.column() + 1));
    QColor expected = moCommon::genderColor(bar.gender);
    if (bar.status == 2)
        expected = expected.darker(150);
    QCOMPARE(paintedColor(cell), expected);
    // "ResNo " is 6 characters, so left() keeps just the prefix and the number's digits.
    QCOMPARE(m_model->cellStatusText(cell).left(6 + QString::number(bar.resNr).size()),
             QStringLiteral("ResNo ") + QString::number(bar.resNr));
}

void tst_GridScenario::freeCellsStatusTextIsPlain()
{
    m_model->setShowPrices(true);
    QModelIndex free;
    for (int row = 0; row < m_model->rowCount() && !free.isValid(); ++row) {
        for (int column = 1; column < m_model->columnCount() && !free.isValid(); ++column) {
            const QModelIndex cell = m_model->index(row, column);
            // A free cell is one with an empty label but a tool tip, which prices give it.
            if (cell.data().toString().isEmpty() && !cell.data(Qt::ToolTipRole).toString().isEmpty())
                free = cell;
        }
    }
    QVERIFY2(free.isValid(), "the demo hostel has a free bed with prices");
    // The tool tip is a table; the status bar gets its text on one line.
    QVERIFY(free.data(Qt::ToolTipRole).toString().contains(QLatin1String("<br>")));
    const QString status = m_model->cellStatusText(free);
    // Prices go off before any check can end the slot, so later slots see the grid without them.
    m_model->setShowPrices(false);
    QVERIFY(!status.isEmpty());
    // Besides '<' and newlines, QChar 0x2028, the Unicode line separator, is ruled out.
    QVERIFY2(!status.contains(QLatin1Char('<')) && !status.contains(QLatin1Char('\n'))
                 && !status.contains(QChar(0x2028)),
             qPrintable(status));
    QVERIFY2(status.contains(QLatin1String("; ")), qPrintable(status));
}

void tst_GridScenario::roomViewShowsTheRooms()
{
    const clViewInfo bedView = m_model->viewInfo();
    clViewInfo roomView = bedView;
    // Only roomView differs; the bed view is restored at the end, and updateSpans follows each
    // SetViewInfo so the view's spans match the model.
    roomView.roomView = true;
    m_model->SetViewInfo(roomView);
    m_view->updateSpans();
    // Expected rows: distinct rooms with beds whose room group has a tdatum row for the view's
    // first day.
    const int rooms = m_link->db()->QueryValue(
        QStringLiteral("SELECT COUNT(DISTINCT id_zimmer) FROM tbett JOIN tzimmer ON id_zimmer=zimmer_id"
                       " JOIN tdatum ON tzimmer.id_zimmer_gr=tdatum.id_zimmer_gr WHERE datum=?"),
        {dateKeyText(roomView.startDate()).toInt()}).toInt();
    QCOMPARE(m_model->rowCount(), rooms);
    int bars = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        for (int column = 1; column < m_model->columnCount(); ++column)
            bars += m_model->index(row, column).data(ReservationModel::BarStartRole).toBool();
    QVERIFY(bars > 0);
    m_model->SetViewInfo(bedView);
    m_view->updateSpans();
}

void tst_GridScenario::updatePassBringsAnotherStationsBookingAndCancellation()
{
    clDB *db = m_link->db();
    const QString today = dateKeyText(QDate::currentDate());
    // A future one-person booking with status 0, which the other station will cancel.
    const KnownBar cancelled = knownBar(QStringLiteral("status=0 AND ankunft>") + today);
    QVERIFY(cancelled.resNr > 0);
    m_view->MoveToRes(cancelled.resNr);
    const QModelIndex cancelledCell = barCell(cancelled);
    // Before the update, the bar's label ends with its number.
    QVERIFY(cancelledCell.data().toString().endsWith(QString::number(cancelled.resNr)));

    // A regular bed free over the whole view.
    const QDate first = m_model->viewInfo().startDate();
    // end lies as many days past first as there are day columns; IsBedFree checks the bed over
    // first to end.
    const QDate end = first.addDays(m_model->columnCount() - 1);
    int freeRow = -1;
    for (int row = 0; row < m_model->rowCount() && freeRow < 0; ++row)
        if (!m_model->isMattressRow(row) && db->IsBedFree(m_model->bedIdOfRow(row), first, end))
            freeRow = row;
    QVERIFY(freeRow >= 0);

    // A second client, logged in as another station, so the changes reach this replica only
    // through the server.
    ServerTestClient other(m_server->server().baseUrl(), m_server->caFile());
    const QString session = other.loginDemo(QStringLiteral("desk2_0123456789abcdef0123456789abcdef"));
    QVERIFY(!session.isEmpty());
    // Books the free bed for 3 nights from the view's second day, column 2; the answer's records
    // carry the new number.
    const auto booked = other.post(
        QStringLiteral("updatereservation.php"),
        {{QStringLiteral("ankunft"), dateKeyText(first.addDays(1))},
         {QStringLiteral("dauer"), QStringLiteral("3")},
         {QStringLiteral("id_bett0"), QString::number(m_model->bedIdOfRow(freeRow))},
         {QStringLiteral("konflikt0"), QStringLiteral("0")},
         {QStringLiteral("preis0"), QStringLiteral("20.00")},
         {QStringLiteral("res_nr"), QStringLiteral("0")},
         {QStringLiteral("session"), session}});
    const int newNumber = booked.records.value(QStringLiteral("res_nr")).toInt();
    QVERIFY(newNumber > 0);
    const auto storno = other.post(QStringLiteral("stornoreservation.php"),
                                   {{QStringLiteral("comment"), QStringLiteral("ill")},
                                    {QStringLiteral("last_update"), QString()},
                                    {QStringLiteral("res_nr"), QString::number(cancelled.resNr)},
                                    {QStringLiteral("session"), session}});
    // The server answers res=ok to the cancellation.
    QCOMPARE(storno.records.value(QStringLiteral("res")), QStringLiteral("ok"));

    passUpdate();

    const QModelIndex newCell = m_model->index(freeRow, 2);
    // QTRY_ waits for the queued refresh; the new bar then spans its 3 nights.
    QTRY_VERIFY(newCell.data().toString().endsWith(QString::number(newNumber)));
    QCOMPARE(m_view->columnSpan(freeRow, 2), 3);
    const QString afterCancel = cancelledCell.data().toString();
    // The cancelled bar is gone or shown with an "x " prefix.
    QVERIFY2(afterCancel.isEmpty() || afterCancel.startsWith(QLatin1String("x ")),
             qPrintable(afterCancel));
    // Stops the thread passUpdate started, so the next pass starts its own.
    db->StopUpdateThread();
}

// Another station writes a guest's name in capitals, the same letters and
// length as the bar shows: after the update pass the bar shows it so.
void tst_GridScenario::updatePassBringsAnotherStationsRenamedGuest()
{
    // Status above 0, a surname not already in capitals, arriving after today.
    const KnownBar bar = knownBar(QStringLiteral("status>0 AND name<>UPPER(name) AND ankunft>")
                                  + dateKeyText(QDate::currentDate()));
    QVERIFY(bar.resNr > 0);
    m_view->MoveToRes(bar.resNr);
    const QModelIndex cell = barCell(bar);
    clDB *db = m_link->db();
    QVERIFY2(cell.data().toString().contains(bar.name), qPrintable(cell.data().toString()));
    const clDict guest = db->QueryRecord(
        QStringLiteral("SELECT gast_id, name, vorname FROM tgast JOIN tperson ON tperson.id_gast=gast_id"
                       " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?"),
        {bar.resNr});
    const QString capitals = guest.value(QStringLiteral("name")).toString().toUpper();
    const QString renamed = capitals + QLatin1Char(' ') + guest.value(QStringLiteral("vorname")).toString();
    // QString::toUpper can change length, e.g. "ß" becomes "SS"; equal sizes keep the capitalised
    // text comparable with the bar's.
    QCOMPARE(renamed.size(), bar.name.size());

    ServerTestClient other(m_server->server().baseUrl(), m_server->caFile());
    const QString session = other.loginDemo(QStringLiteral("desk3_0123456789abcdef0123456789abcdef"));
    QVERIFY(!session.isEmpty());
    // Writes the capitalised surname on the server, first name unchanged.
    const auto saved = other.post(QStringLiteral("updategast.php"),
                                  {{QStringLiteral("gast_id"), guest.value(QStringLiteral("gast_id")).toString()},
                                   {QStringLiteral("name"), capitals},
                                   {QStringLiteral("vorname"), guest.value(QStringLiteral("vorname")).toString()},
                                   {QStringLiteral("session"), session}});
    QCOMPARE(saved.records.value(QStringLiteral("res")), QStringLiteral("ok"));

    passUpdate();
    QTRY_VERIFY2(cell.data().toString().contains(renamed), qPrintable(cell.data().toString()));
    db->StopUpdateThread();
}

// Each day column's header counts the guests staying that night and the
// regular beds left free, also for beds and nights as an update pass leaves
// them: a bed added with the lowest id, where one who counts as no guest
// slept the night before a guest moved into it from her own bed.
void tst_GridScenario::dayHeadersCountEveryNight()
{
    clDB *db = m_link->db();
    const QDate first = m_model->viewInfo().startDate();
    const int nights = m_model->columnCount() - 1;
    // The view's first day and its second-to-last, so the found night and the one after it both
    // lie in the view.
    const QVariantList shown = {dateKeyText(first).toInt(),
                                dateKeyText(first.addDays(nights - 2)).toInt()};
    // The earliest shown night of a guest with geschlecht below 3 in a regular bed who also has
    // the next night; night is that next night's id, room the first night's room.
    const clDict moving = db->QueryRecord(
        QStringLiteral("SELECT b2.id_datum as night, b2.id_person as person, t.id_zimmer as room,"
                       " tperson.id_reservation as reservation"
                       " FROM tbelegung b1 JOIN tdatum d ON b1.id_datum=d.datum_id"
                       " JOIN tbelegung b2 ON b2.id_person=b1.id_person AND b2.id_datum=b1.id_datum+1"
                       " JOIN tperson ON person_id=b1.id_person JOIN tbett t ON t.bett_id=b1.id_bett"
                       " WHERE d.datum>=? AND d.datum<=? AND geschlecht<3 AND t.matratze=0"
                       " ORDER BY d.datum LIMIT 1"),
        shown);
    QVERIFY2(!moving.isEmpty(), "a guest stays two shown nights");
    const int lowest = db->QueryValue(QStringLiteral("SELECT MIN(bett_id) FROM tbett")).toInt();
    // One below the lowest bed id, or 0 when that is 1 or less.
    const int added = lowest > 1 ? lowest - 1 : 0;
    QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO tbett (bett_id, id_zimmer, buchstabe, matratze)"
                                       " VALUES (?, ?, 'N', 0)"),
                        {added, moving.value(QStringLiteral("room"))}));
    // Moves the guest's second night into the added bed, in the same room.
    QVERIFY(db->ExecSQL(QStringLiteral("UPDATE tbelegung SET id_bett=? WHERE id_datum=? AND id_person=?"),
                        {added, moving.value(QStringLiteral("night")),
                         moving.value(QStringLiteral("person"))}));
    const int other = db->QueryValue(QStringLiteral("SELECT MAX(person_id)+1 FROM tperson")).toInt();
    // A new person of the same reservation with geschlecht 3, left out of the guest count, sleeps
    // in the added bed the night before.
    QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO tperson (person_id, id_reservation, geschlecht)"
                                       " VALUES (?, ?, 3)"),
                        {other, moving.value(QStringLiteral("reservation"))}));
    QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO tbelegung (id_datum, id_bett, id_person)"
                                       " VALUES (?, ?, ?)"),
                        {moving.value(QStringLiteral("night")).toInt() - 1, added, other}));
    // Per day column: guests are bed nights that date of persons with geschlecht below 3, free are
    // regular beds with no bed night that date; the header must end " guests/free", e.g. " 12/5".
    const auto compareHeaders = [&]() {
        for (int column = 1; column < m_model->columnCount(); ++column) {
            const int date = dateKeyText(m_model->viewInfo().startDate().addDays(column - 1)).toInt();
            const int guests = db->QueryValue(
                QStringLiteral("SELECT COUNT(*) FROM tbelegung JOIN tdatum ON id_datum=datum_id"
                               " JOIN tperson ON id_person=person_id WHERE datum=? AND geschlecht<3"),
                {date}).toInt();
            const int free = db->QueryValue(
                QStringLiteral("SELECT COUNT(*) FROM tbett WHERE matratze=0 AND bett_id NOT IN"
                               " (SELECT id_bett FROM tbelegung JOIN tdatum ON id_datum=datum_id"
                               " WHERE datum=? AND id_bett IS NOT NULL)"),
                {date}).toInt();
            const QString header = m_model->headerText(column);
            QVERIFY2(header.endsWith(QStringLiteral(" %1/%2").arg(guests).arg(free)),
                     qPrintable(QStringLiteral("%1: %2").arg(date).arg(header)));
        }
    };
    // Opened again, a night on, and back.
    for (int step : {0, 1, -1}) {
        if (step == 0)
            m_view->reloadAtStart();
        else
            m_view->shiftStartDay(step);
        compareHeaders();
        // QVERIFY2 only leaves the lambda, so the failure is checked here before the view moves
        // on.
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(tst_GridScenario)
#include "tst_gridscenario.moc"
