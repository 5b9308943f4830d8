/*
 * Qt Test cases for ReservationModel, a grid with one row per bed or room and, after the header
 * column 0, one column per night of the view. initTestCase opens one test database and
 * clGridFixture fills it once for every test function. init builds a new model for each test,
 * loads it and gives it the fixture's bed view, with a QAbstractItemModelTester checking every
 * signal the model emits. Tests that write to the database put it back with scope guards,
 * savepoints or the clOpenAmountBookings destructor, so later tests see the fixture as filled.
 * Many tests compare clModelLines::everything of a stepped or refreshed model with that of a
 * freshly loaded one, so an incremental update has to show exactly what a full load shows.
 */
#include "ReservationModel.h"
#include "clBed.h"
#include "clResMarkBase.h"
#include "clDB.h"
#include "clGridFixture.h"
#include "clModelLines.h"
#include "clLocalDB.h"
#include "clLocalReader.h"
#include "clTestDB.h"
#include "moCommon.h"
#include "readableColor.h"
#include "sqlText.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QtTest>

#include <sqlite3.h>

namespace {
// Colours that cell backgrounds are compared against; Grey is what a bar outside the selection
// shows when greying is on.
const QColor Red(255, 0, 0);
const QColor Purple(128, 0, 128);
const QColor Yellow(255, 255, 0);
const QColor Grey(160, 160, 164);
} // namespace

class tst_ReservationModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void shape();
    void cells_data();
    void cells();
    void spans();
    void rowHeaders();
    void markedBedSaysWhatItsColourMeans();
    void dayColumns();
    void colors_data();
    void colors();
    void openAmountAsTheEditorShows_data();
    void openAmountAsTheEditorShows();
    void greyOutsideTheSelection();
    void selectionIcons();
    void selectionIconsCountRoomsAtSelectionAndRefresh();
    void selectionFollowsItsRenumberedReservation();
    void refreshEmitsOneDataChanged();
    void selectionSignals();
    void colorModeSignals();
    void shiftKeepsShapeWithLayoutChanged();
    void stepShowsWhatALoadShows_data();
    void stepShowsWhatALoadShows();
    void stepMovesPersistentIndexesWithTheirNights();
    void shrinkingResetsAndDropsPersistentIndexes();
    void newViewResets();
    void refreshShowsChangedBookings();
    void refreshShowsChangedNamesAndRemarks_data();
    void refreshShowsChangedNamesAndRemarks();
    void refreshShowsWhatALoadShows_data();
    void refreshShowsWhatALoadShows();
    void readBesideTheBarsShowsTheSame();
    void reservationArrivingDuringTheLoadShowsItsDetails();
    void services();

private:
    // Builds the fixture's view: its start date and ViewNights nights, in room view or bed view.
    clViewInfo fixtureView(bool roomView = false) const;

    // Owned by the test object; created in initTestCase and deleted in cleanupTestCase.
    clTestDB *m_test = nullptr;
    std::unique_ptr<ReservationModel> m_model;
    // Watches m_model, so it has to be destroyed before the model it points to.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void tst_ReservationModel::initTestCase()
{
    // QSignalSpy can only record layoutChanged's arguments once these types are registered.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    // One database for the whole test case, opened with the WithReplica option.
    m_test = new clTestDB(clTestDB::WithReplica);
    QVERIFY(m_test->isOpen());
    // The fixture is filled only once, so every test has to leave the data as it found it.
    QVERIFY(clGridFixture::fillAll(*m_test));
}

clViewInfo tst_ReservationModel::fixtureView(bool roomView) const
{
    clViewInfo view;
    view.setStartDate(clGridFixture::viewStart());
    view.setNights(clGridFixture::ViewNights);
    view.roomView = roomView;
    return view;
}

void tst_ReservationModel::init()
{
    // The old tester goes first; it would otherwise outlive the model it watches when m_model is
    // replaced.
    m_tester.reset();
    m_model = std::make_unique<ReservationModel>();
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Each test starts from a full load shown in the fixture's bed view.
    m_model->loadAll();
    m_model->SetViewInfo(fixtureView());
    // The grey-for-unselected setting lives in a shared singleton, so each test starts with it
    // switched off.
    moCommon::instance()->SetNotSelectedResGray(false);
}

void tst_ReservationModel::cleanupTestCase()
{
    // Teardown runs in dependency order: tester, then model, then database.
    m_tester.reset();
    m_model.reset();
    delete m_test;
}

void tst_ReservationModel::shape()
{
    // Four bed rows. The columns are the header plus one per night. A row past the end gives bed
    // id -1.
    QCOMPARE(m_model->rowCount(), 4);
    QCOMPARE(m_model->columnCount(), clGridFixture::ViewNights + 1);
    QCOMPARE(m_model->bedIdOfRow(0), 101);
    QCOMPARE(m_model->bedIdOfRow(3), 202);
    QCOMPARE(m_model->roomIdOfRow(2), 8);
    QCOMPARE(m_model->bedIdOfRow(4), -1);
}

void tst_ReservationModel::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("resNr");
    QTest::addColumn<int>("coveringResNr"); // the bar lying on the night, 0 on a free one
    // The label and span are set only on a bar's first visible night, and ResNrRole is 0 on its
    // other nights. coveringResNr names the bar on every night it lies on.
    QTest::newRow("began before the view") << 0 << 1 << "! &lt;b&gt;Ann Lee 31001" << 2 << 31001 << 31001;
    // This bar starts at night 3 and runs four nights to the view's last column, 6, where it is
    // cut.
    QTest::newRow("cut at the last night") << 3 << 3
                                           << "<img src=\":/images/alarmclock.png\" width=\"12\" "
                                              "height=\"12\"> TWBF Dunn Dee 31004"
                                           << 4 << 31004 << 31004;
    QTest::newRow("cancelled") << 2 << 4 << "x Eck Eva 31005" << 1 << 31005 << 31005;
    // A night inside 31001's bar: no text, span 1, no ResNrRole, yet it is taken.
    QTest::newRow("inside a bar") << 0 << 2 << QString() << 1 << 0 << 31001;
    QTest::newRow("last night of a cut bar") << 3 << 6 << QString() << 1 << 0 << 31004;
    QTest::newRow("after a bar") << 0 << 3 << QString() << 1 << 0 << 0;
    QTest::newRow("free") << 1 << 1 << QString() << 1 << 0 << 0;
}

void tst_ReservationModel::cells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, label);
    QFETCH(int, span);
    QFETCH(int, resNr);
    QFETCH(int, coveringResNr);
    const QModelIndex cell = m_model->index(row, column);
    QCOMPARE(cell.data().toString(), label);
    // BarStartRole is true exactly where a label is shown.
    QCOMPARE(cell.data(ReservationModel::BarStartRole).toBool(), !label.isEmpty());
    QCOMPARE(cell.data(ReservationModel::SpanRole).toInt(), span);
    QCOMPARE(cell.data(ReservationModel::ResNrRole).toInt(), resNr);
    // markAt finds a mark only where a bar starts; barCovering finds it on any night of the bar.
    QCOMPARE(m_model->markAt(cell) != nullptr, !label.isEmpty());
    // A bed is taken on every night of a bar, not only where its text stands.
    QCOMPARE(cell.data(ReservationModel::TakenRole).toBool(), coveringResNr != 0);
    QCOMPARE(m_model->allCellsFree({cell}), coveringResNr == 0);
    const clResMarkBase *covering = m_model->barCovering(cell);
    QCOMPARE(covering ? covering->resNr(0) : 0, coveringResNr);
}

void tst_ReservationModel::spans()
{
    QStringList spans;
    // Each bar start gives a row, a column and the number of visible nights, one-night bars
    // included, in row then column order.
    for (const ReservationModel::Span &span : m_model->buildSpans())
        spans.append(QStringLiteral("%1,%2,%3").arg(span.row).arg(span.column).arg(span.length));
    QCOMPARE(spans, (QStringList{"0,1,2", "1,2,2", "2,2,2", "2,4,1", "3,3,4"}));
}

void tst_ReservationModel::rowHeaders()
{
    // Column 0 shows the bed's name.
    QCOMPARE(m_model->index(0, 0).data().toString(), QStringLiteral("Dorm 7 A"));
    // The category's bright green, darkened until it reads on white.
    const QColor header = m_model->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    // The header keeps the hue of the category colour, reaches 4.5:1 contrast on white, and has a
    // value above 64 so it does not turn into black.
    QCOMPARE(header.hue(), QColor(0, 255, 0).hue());
    QVERIFY2(contrastRatio(header, Qt::white) >= 4.5, qPrintable(header.name()));
    QVERIFY(header.value() > 64);
    // Row 2's header text stays black.
    QCOMPARE(m_model->index(2, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::black));
    QVERIFY(m_model->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    // Rows 0 and 1 are room 7's beds and rows 2 and 3 are room 8's. Only row 1, the last bed
    // before another room starts, is a boundary; the last row is not. The role gives the same
    // answer on the row's night cells.
    QVERIFY(!m_model->isGroupBoundary(0));
    QVERIFY(m_model->isGroupBoundary(1));
    QVERIFY(!m_model->isGroupBoundary(3));
    QVERIFY(m_model->index(1, 3).data(ReservationModel::GroupBoundaryRole).toBool());
}

// A marked bed's free nights are drawn red, which its name explains.
void tst_ReservationModel::markedBedSaysWhatItsColourMeans()
{
    // Marks bed 102. The guard clears the mark and reloads whatever the checks below end in.
    QVERIFY(m_test->db()->ExecSQL(QStringLiteral("UPDATE tbett SET flag=1 WHERE bett_id=102")));
    const auto unmark = qScopeGuard([this] {
        m_test->db()->ExecSQL(QStringLiteral("UPDATE tbett SET flag=0 WHERE bett_id=102"));
        m_model->loadAll();
        m_model->SetViewInfo(fixtureView());
    });
    // The model reloads so that it reads the new flag.
    m_model->loadAll();
    m_model->SetViewInfo(fixtureView());
    QCOMPARE(m_model->bedIdOfRow(1), 102);
    // Looks for the first night of row 1 without a label; the check after the loop makes sure one
    // exists.
    int freeNight = 1;
    while (freeNight < m_model->columnCount() && !m_model->index(1, freeNight).data().toString().isEmpty())
        ++freeNight;
    QVERIFY(freeNight < m_model->columnCount());
    // The free night of the marked bed shows the marked colour, and its header tooltip explains
    // that colour.
    QCOMPARE(m_model->index(1, freeNight).data(Qt::BackgroundRole).value<QBrush>().color(), clBed::markedColor());
    QCOMPARE(m_model->index(1, 0).data(Qt::ToolTipRole).toString(), ReservationModel::tr("MarkedBedTip"));
    // The tooltip comparison only means something if the translation is not empty.
    QVERIFY(!ReservationModel::tr("MarkedBedTip").isEmpty());
    // An unmarked bed's header has no tooltip.
    QCOMPARE(m_model->index(0, 0).data(Qt::ToolTipRole).toString(), QString());
}

void tst_ReservationModel::dayColumns()
{
    const QDate first = clGridFixture::viewStart();
    // Column 0's header is the year of the first night.
    QCOMPARE(m_model->headerText(0), QString::number(first.year()));
    // The program runs in English here: day and month as its dates write them.
    QVERIFY(m_model->headerText(1).startsWith(QStringLiteral("%1/%2 ").arg(first.day()).arg(first.month())));
    // headerData for horizontal headers gives the same text as headerText.
    QCOMPARE(m_model->headerData(2, Qt::Horizontal).toString(), m_model->headerText(2));
    // dayColor and dayToolTip take zero-based night indexes (column minus one, as
    // readBesideTheBarsShowsTheSame uses them); -1 gives no tooltip.
    QCOMPARE(m_model->dayColor(0), QColor(Qt::white));
    QCOMPARE(m_model->dayColor(2), QColor(232, 108, 108));
    QCOMPARE(m_model->dayToolTip(-1), QString());
    QVERIFY(!m_model->dayToolTip(0).isEmpty());
}

void tst_ReservationModel::colors_data()
{
    // Colour modes as the rows use them: 0 gender, 1 arrival, 2 channel, 3 agent, 4 departure;
    // with mode 5 a bar has no background colour.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    // Today is view night 2: 31001 checked in (not paid, overdue by its
    // field value), 31002/31003 arrive tomorrow, 31004 has a due reminder.
    QTest::newRow("gender") << 0 << 0 << 1 << moCommon::genderColor(0) << QColor(Qt::black);
    // In gender mode a reminder bar is drawn reversed: black background with the gender colour as
    // its text.
    QTest::newRow("gender, reminder") << 0 << 3 << 3 << QColor(Qt::black)
                                      << moCommon::genderColor(1);
    QTest::newRow("arrival, checked in, overdue") << 1 << 0 << 1 << Red << QColor(Qt::black);
    QTest::newRow("departure, checked in, leaves tomorrow")
        << 4 << 0 << 1 << QColor(0, 170, 0) << QColor(Qt::black);
    QTest::newRow("arrival, cancelled") << 1 << 2 << 4 << QColor(128, 128, 255)
                                        << QColor(Qt::black);
    QTest::newRow("arrival, reminder text") << 1 << 3 << 3 << QColor(128, 128, 255)
                                            << QColor(Qt::white);
    QTest::newRow("channel 0 is white") << 2 << 1 << 2 << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("agent without contract") << 3 << 1 << 2 << QColor(Qt::white)
                                            << QColor(Qt::black);
    // No background is set, so QBrush's colour is an invalid QColor.
    QTest::newRow("mode 5 has none") << 5 << 1 << 2 << QColor() << QColor(Qt::black);
    QTest::newRow("free cell") << 1 << 1 << 1 << QColor(Qt::white) << QColor(Qt::black);
}

// setColorMode is called before the cell's colours are read.
void tst_ReservationModel::colors()
{
    QFETCH(int, mode);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    m_model->setColorMode(mode);
    const QModelIndex cell = m_model->index(row, column);
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), background);
    QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), text);
}

// A single room 10 (bed 1001) beside the fixture's house, for the time of a
// test: 31020 checked in yesterday for three nights, net 90.00, 70.00 paid,
// three breakfasts, which cost 3.00 on its first night and 6.00 from today
// on; 31021 checked out after one night from view night 4, net 0.30, marked
// paid by two payments of 0.10 and 0.20.
class clOpenAmountBookings
{
public:
    // Each step is chained with &&, so m_ok stays false from the first insert or update that fails
    // and no later step runs. The payment and extra rows point at reservation ids 5120 and 5121,
    // and the destructor deletes by the same fixed ids.
    explicit clOpenAmountBookings(clTestDB &test)
        : m_test(test)
    {
        const QDate v = clGridFixture::viewStart();
        using Booking = clGridFixture::Booking;
        // Each booking: reservation number, arrival, nights, bed, an integer, surname, first name,
        // and extra reservation fields.
        const QList<Booking> bookings = {
            {31020, v, 3, 1001, 0, "Fox", "Flo", {{"status", 3}, {"netto", "90.00"}}},
            {31021, v.addDays(3), 1, 1001, 1, "Gray", "Gil",
             {{"status", 6}, {"netto", "0.30"}, {"bezahlt", 1}}},
        };
        m_ok = test.insert(QStringLiteral("tzimmer"), {{"zimmer_id", 10},
                                                        {"id_zimmer_gr", 1},
                                                        {"id_preiskat", 11},
                                                        {"bezeichnung", "Single 10"},
                                                        {"pos", 3}})
               && test.insert(QStringLiteral("tbett"),
                              {{"bett_id", 1001}, {"id_zimmer", 10}, {"buchstabe", "A"}});
        for (const Booking &booking : bookings)
            m_ok = m_ok && clGridFixture::addBooking(test, booking);
        const QList<QPair<QString, clDict>> rows = {
            {"tzusatz_preis", {{"id_zusatz_gr", 5}, {"id_zusatzleistung", 1}, {"preis", "6.00"}}},
            {"tzusatz_x_reservation", {{"id_reservation", 5120}, {"id_zusatzleistung", 1}, {"anzahl", 3}}},
            {"tzahlung", {{"zahlung_id", 20}, {"id_reservation", 5120}, {"betrag", "70.00"}}},
            {"tzahlung", {{"zahlung_id", 21}, {"id_reservation", 5121}, {"betrag", "0.10"}}},
            {"tzahlung", {{"zahlung_id", 22}, {"id_reservation", 5121}, {"betrag", "0.20"}}},
        };
        for (const auto &row : rows)
            m_ok = m_ok && test.insert(row.first, row.second);
        // From the day after the view's start, every date uses extras price group 5, whose
        // breakfast costs 6.00.
        m_ok = m_ok
               && test.db()->ExecSQL(QStringLiteral("UPDATE tdatum SET id_zusatz_gr=5 WHERE datum>=?"),
                                     {dateKeyText(v.addDays(1)).toInt()});
    }

    // Removes rows in dependency order, children before parents. No step checks for failure, so a
    // delete that finds nothing does no harm.
    ~clOpenAmountBookings()
    {
        clDB *db = m_test.db();
        // Puts every date back into price group 4.
        db->ExecSQL(QStringLiteral("UPDATE tdatum SET id_zusatz_gr=4"));
        for (const char *sql :
             {"DELETE FROM tzahlung WHERE zahlung_id IN (20, 21, 22)",
              "DELETE FROM tzusatz_x_reservation WHERE id_reservation=5120",
              "DELETE FROM tzusatz_preis WHERE id_zusatz_gr=5",
              "DELETE FROM tbelegung WHERE id_person IN (7120, 7121)",
              "DELETE FROM tperson WHERE person_id IN (7120, 7121)",
              "DELETE FROM tgast WHERE gast_id IN (8120, 8121)",
              "DELETE FROM treservation WHERE reservation_id IN (5120, 5121)",
              "DELETE FROM tbett WHERE bett_id=1001", "DELETE FROM tzimmer WHERE zimmer_id=10"})
            db->ExecSQL(QString::fromLatin1(sql));
    }

    // Tests check this first; a false value means the fixture rows may be only partly there.
    bool isOk() const { return m_ok; }

private:
    clTestDB &m_test;
    bool m_ok = false;
};

void tst_ReservationModel::openAmountAsTheEditorShows_data()
{
    QTest::addColumn<bool>("roomView");
    QTest::addColumn<int>("resNr");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QColor>("arrivalColor");
    const QColor checkedOut(127, 127, 127);
    for (bool roomView : {false, true}) {
        // Room 10 comes after the fixture's four beds, so in bed view it is row 4; in room view it
        // follows rooms 7 and 8 as row 2.
        const int row = roomView ? 2 : 4;
        const QByteArray view = roomView ? "room view, " : "bed view, ";
        // The breakfasts at the prices of each night: 90.00 + 15.00 - 70.00,
        // more than the two nights still to come are worth (60.00).
        QTest::newRow((view + "breakfast dearer from the second night").constData())
            << roomView << 31020 << row << 1 << "35.00" << Red;
        // Paid exactly: not overpaid.
        QTest::newRow((view + "checked out, paid 0.10 + 0.20").constData())
            << roomView << 31021 << row << 4 << "0.00" << checkedOut;
    }
}

void tst_ReservationModel::openAmountAsTheEditorShows()
{
    QFETCH(bool, roomView);
    QFETCH(int, resNr);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, open);
    QFETCH(QColor, arrivalColor);
    // The rows exist only for this data row and are deleted when the function returns.
    const clOpenAmountBookings bookings(*m_test);
    QVERIFY(bookings.isOk());
    m_model->SetViewInfo(fixtureView(roomView));
    const QModelIndex cell = m_model->index(row, column);
    const clResMarkBase *mark = m_model->markAt(cell);
    QVERIFY(mark);
    QCOMPARE(mark->resNr(0), resNr);
    // The model's open amount has to match what clDB::OpenAmount works out for the same
    // reservation.
    const QString editorOpen = clDB::OpenAmount(m_test->db()->GetReservation(resNr));
    QCOMPARE(editorOpen, open);
    QCOMPARE(mark->openAmount(), editorOpen);
    m_model->setColorMode(ReservationModel::ArrivalMode);
    // In arrival mode, 31020 shows Red and the checked-out 31021 shows the grey 127, 127, 127.
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), arrivalColor);
}

void tst_ReservationModel::greyOutsideTheSelection()
{
    // With greying on but nothing selected, bars keep their gender colours.
    moCommon::instance()->SetNotSelectedResGray(true);
    QCOMPARE(m_model->backgroundColor(m_model->index(1, 2)), moCommon::genderColor(1));
    m_model->selectReservationAt(m_model->index(1, 2));
    // After selecting 31002, it and its group member 31003 keep their colours, the reminder bar at
    // 3,3 still shows black, and 31001 turns Grey.
    QCOMPARE(m_model->backgroundColor(m_model->index(1, 2)), moCommon::genderColor(1));
    QCOMPARE(m_model->backgroundColor(m_model->index(2, 2)), moCommon::genderColor(0))
        ;
    QCOMPARE(m_model->backgroundColor(m_model->index(3, 3)), QColor(Qt::black));
    QCOMPARE(m_model->backgroundColor(m_model->index(0, 1)), Grey);
    moCommon::instance()->SetNotSelectedResGray(false);
}

void tst_ReservationModel::selectionIcons()
{
    // Unselected bars have no icon. The selected bar has one and any other bar has none.
    QVERIFY(m_model->index(0, 1).data(Qt::DecorationRole).isNull());
    m_model->selectReservationAt(m_model->index(0, 1));
    QVERIFY(!m_model->index(0, 1).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(m_model->index(3, 3).data(Qt::DecorationRole).isNull());
    // A group member selects its whole group: two rooms, orange group balls.
    m_model->selectReservationAt(m_model->index(2, 2));
    QCOMPARE(m_model->selectedResNr(), 31003);
    QVERIFY(!m_model->index(1, 2).data(Qt::DecorationRole).isNull());
    QVERIFY(!m_model->index(2, 2).data(Qt::DecorationRole).isNull());
    QVERIFY(m_model->index(0, 1).data(Qt::DecorationRole).isNull());
}

// The image of a cell's icon, comparable with the one of a resource.
static QImage iconImage(const QVariant &icon)
{
    // Drawn at 12×12 so it compares pixel for pixel with the resource images below.
    return icon.value<QIcon>().pixmap(12, 12).toImage();
}

void tst_ReservationModel::selectionIconsCountRoomsAtSelectionAndRefresh()
{
    const QImage groupInTwoRooms
        = QIcon(QStringLiteral(":/images/bullet_ball_glass_orange_G2.png")).pixmap(12, 12).toImage();
    const QImage groupInOneRoom
        = QIcon(QStringLiteral(":/images/bullet_ball_glass_green_G2.png")).pixmap(12, 12).toImage();
    const QImage oneRoom
        = QIcon(QStringLiteral(":/images/bullet_ball_glass_green.png")).pixmap(12, 12).toImage();
    // 31003's group spans rooms 7 and 8, which gives the orange G2 ball.
    m_model->selectReservationAt(m_model->index(2, 2));
    QCOMPARE(iconImage(m_model->index(2, 2).data(Qt::DecorationRole)), groupInTwoRooms);

    // 31002 sleeps its arrival night in room 8 with 31003: painting reads
    // nothing anew, the next refresh shows the group in one room.
    clDB *db = m_test->db();
    const QString arrivalNight = QString::number(
        clGridFixture::dayId(clGridFixture::viewStart().addDays(1)));
    // Moves 7102's arrival-night stay from bed 102 to bed 202 in room 8.
    QVERIFY(db->ExecSQL(QStringLiteral("UPDATE tbelegung SET id_bett=202 WHERE id_person=7102"
                                       " AND id_datum=")
                        + arrivalNight));
    QCOMPARE(iconImage(m_model->index(2, 2).data(Qt::DecorationRole)), groupInTwoRooms);
    m_model->RefreshData();
    QCOMPARE(iconImage(m_model->index(2, 2).data(Qt::DecorationRole)), groupInOneRoom);
    // Moves the night back to bed 102 so the fixture is as before.
    QVERIFY(db->ExecSQL(QStringLiteral("UPDATE tbelegung SET id_bett=102 WHERE id_person=7102"
                                       " AND id_datum=")
                        + arrivalNight));

    // A reservation without a group in one room gets the plain green ball.
    m_model->selectReservationAt(m_model->index(0, 1));
    QCOMPARE(iconImage(m_model->index(0, 1).data(Qt::DecorationRole)), oneRoom);
}

// A reservation booked offline gets the server's number while it is
// selected: after the refresh its bars are still the selected ones, its
// second person not greyed, the selected bar still marked.
void tst_ReservationModel::selectionFollowsItsRenumberedReservation()
{
    clDB *db = m_test->db();
    // Everything below is rolled back to this savepoint by the guard, which also switches greying
    // off again.
    QVERIFY(db->ExecSQL(QStringLiteral("SAVEPOINT renumbered")));
    const auto restore = qScopeGuard([db] {
        db->ExecSQL(QStringLiteral("ROLLBACK TO renumbered"));
        db->ExecSQL(QStringLiteral("RELEASE renumbered"));
        moCommon::instance()->SetNotSelectedResGray(false);
    });
    // Gives 31004's reservation 5104 a new number and no reminder, and adds a second person, 7107,
    // on bed 101 for every night 7104 holds.
    const QStringList booked = {
        "UPDATE treservation SET res_nr=1000000000, erinnerung=0 WHERE reservation_id=5104",
        "INSERT INTO tperson (person_id, id_reservation, id_gast, geschlecht, preis)"
        " VALUES (7107, 5104, 8103, 0, '50')",
        "INSERT INTO tbelegung (id_datum, id_bett, id_person)"
        " SELECT id_datum, 101, 7107 FROM tbelegung WHERE id_person=7104"};
    for (const QString &statement : booked)
        QVERIFY(db->ExecSQL(statement));
    m_model->RefreshData();
    moCommon::instance()->SetNotSelectedResGray(true);
    // 3,3 is the first person's bar; 0,3 is the second person's bar on bed 101.
    const QModelIndex selected = m_model->index(3, 3);
    const QModelIndex second = m_model->index(0, 3);
    m_model->selectReservationAt(selected);
    QVERIFY(m_model->backgroundColor(second) != Grey);
    QVERIFY(!selected.data(Qt::DecorationRole).isNull());

    // The reservation gets number 31099 while it is selected; after the refresh the selection,
    // icons and colours follow it.
    QVERIFY(db->ExecSQL(
        QStringLiteral("UPDATE treservation SET res_nr=31099 WHERE reservation_id=5104")));
    m_model->RefreshData();
    QCOMPARE(second.data(ReservationModel::ResNrRole).toInt(), 31099);
    QVERIFY(m_model->backgroundColor(second) != Grey);
    QVERIFY(!selected.data(Qt::DecorationRole).isNull());
    QVERIFY(!second.data(Qt::DecorationRole).isNull());
    QCOMPARE(m_model->selectedResNr(), 31099);
}

void tst_ReservationModel::refreshEmitsOneDataChanged()
{
    // One RefreshData emits one dataChanged over every night cell, from 0,1 to 3,6, leaving column
    // 0 out, and no reset or layout change.
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy layout(m_model.get(), &QAbstractItemModel::layoutChanged);
    m_model->RefreshData();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), m_model->index(0, 1));
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), m_model->index(3, 6));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(layout.count(), 0);
}

void tst_ReservationModel::selectionSignals()
{
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy layout(m_model.get(), &QAbstractItemModel::layoutChanged);
    // Selecting a free cell while nothing is selected emits nothing. Selecting a bar emits one
    // change for decoration, background and foreground. Selecting the same bar again emits
    // nothing. Selecting a free cell afterwards clears the selection, emits, and leaves key 0.
    // Clearing when nothing is selected emits nothing.
    m_model->selectReservationAt(m_model->index(1, 1));
    QCOMPARE(changed.count(), 0); // nothing selected, a free cell
    m_model->selectReservationAt(m_model->index(0, 1));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(2).value<QVector<int>>(),
             (QVector<int>{Qt::DecorationRole, Qt::BackgroundRole, Qt::ForegroundRole}));
    m_model->selectReservationAt(m_model->index(0, 1));
    QCOMPARE(changed.count(), 1); // the selected bar again
    m_model->selectReservationAt(m_model->index(1, 1));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_model->selectedKey(), clMarkKey(0));
    m_model->clearSelectedReservation();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(layout.count(), 0);
}

void tst_ReservationModel::colorModeSignals()
{
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    // A colour mode change emits one dataChanged that names only the background and foreground
    // roles.
    m_model->setColorMode(ReservationModel::ArrivalMode);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(2).value<QVector<int>>(),
             (QVector<int>{Qt::BackgroundRole, Qt::ForegroundRole}));
    QCOMPARE(m_model->colorMode(), 1);
}

void tst_ReservationModel::shiftKeepsShapeWithLayoutChanged()
{
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy aboutLayout(m_model.get(), &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy layout(m_model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy days(m_model.get(), &ReservationModel::signalStartDayChanged);
    // A one-day step keeps the shape: a layout change and one signalStartDayChanged carrying the
    // new start, with no reset.
    m_model->shiftStartDay(1);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(aboutLayout.count(), 1);
    QCOMPARE(layout.count(), 1);
    QCOMPARE(days.count(), 1);
    QCOMPARE(days.at(0).at(0).toDate(), clGridFixture::viewStart().addDays(1));
    QCOMPARE(m_model->viewInfo().startDate(), clGridFixture::viewStart().addDays(1));
    // 31001 now began two... three days before: one visible night.
    QCOMPARE(m_model->index(0, 1).data(ReservationModel::SpanRole).toInt(), 1);
    // A step of 0 moves the view to start yesterday.
    m_model->shiftStartDay(0);
    QCOMPARE(m_model->viewInfo().startDate(), QDate::currentDate().addDays(-1));
}

void tst_ReservationModel::stepShowsWhatALoadShows_data()
{
    QTest::addColumn<bool>("roomView");
    QTest::addColumn<int>("shift");
    for (bool roomView : {false, true})
        // The last: the one new night meets the new first night.
        for (int shift : {1, 2, -1, -3, 5, -4, clGridFixture::ViewNights - 1}) {
            const QByteArray name = QByteArray(roomView ? "room view " : "bed view ")
                                    + QByteArray::number(shift);
            QTest::newRow(name.constData()) << roomView << shift;
        }
}

void tst_ReservationModel::stepShowsWhatALoadShows()
{
    QFETCH(bool, roomView);
    QFETCH(int, shift);
    // The view is set before the spy is created, so only a reset caused by the step would be
    // counted.
    m_model->SetViewInfo(fixtureView(roomView));
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    m_model->shiftStartDay(shift);
    QCOMPARE(reset.count(), 0);

    clViewInfo moved = fixtureView(roomView);
    moved.setStartDate(clGridFixture::viewStart().addDays(shift));
    // A separate model loaded straight at the moved start date, as the reference.
    ReservationModel loaded;
    loaded.SetViewInfo(moved);
    QCOMPARE(m_model->viewInfo().startDate(), moved.startDate());
    const QStringList stepped = clModelLines::everything(*m_model);
    const QStringList fresh = clModelLines::everything(loaded);
    // Comparing line by line before the sizes reports the first differing line rather than only a
    // count.
    for (int i = 0; i < qMin(stepped.size(), fresh.size()); ++i)
        QCOMPARE(stepped.at(i), fresh.at(i));
    QCOMPARE(stepped.size(), fresh.size());
}

void tst_ReservationModel::stepMovesPersistentIndexesWithTheirNights()
{
    // Night columns follow their nights: after a two-day step night 3 is at column 1, night 1 has
    // left the view, and its index turns invalid. The header column stays where it was.
    const QPersistentModelIndex header = m_model->index(2, 0);
    const QPersistentModelIndex third = m_model->index(2, 3);
    const QPersistentModelIndex first = m_model->index(1, 1);
    m_model->shiftStartDay(2);
    QCOMPARE(header, m_model->index(2, 0));
    QCOMPARE(third, m_model->index(2, 1));
    QVERIFY(!first.isValid());
    m_model->shiftStartDay(-1);
    QCOMPARE(third, m_model->index(2, 2));
}

void tst_ReservationModel::shrinkingResetsAndDropsPersistentIndexes()
{
    // Fewer nights cannot be done by moving indexes, so the model resets and persistent indexes in
    // dropped columns turn invalid.
    const QPersistentModelIndex last = m_model->index(3, 6);
    QVERIFY(last.isValid());
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy days(m_model.get(), &ReservationModel::signalStartDayChanged);
    int columnsWhenTold = 0;
    // Records the column count at the moment the signal arrives, to show the reset is over before
    // listeners hear of it.
    connect(m_model.get(), &ReservationModel::signalStartDayChanged, this,
            [&] { columnsWhenTold = m_model->columnCount(); });
    clViewInfo view = m_model->viewInfo();
    view.setNights(3);
    m_model->SetViewInfo(view);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m_model->columnCount(), 4);
    QCOMPARE(days.count(), 1);
    QCOMPARE(days.at(0).at(1).toInt(), 3);
    QCOMPARE(columnsWhenTold, 4);
    QVERIFY(!last.isValid());
    // 31004's bar is now cut at the new last night, 3, and shows one night.
    QCOMPARE(m_model->index(3, 3).data(ReservationModel::SpanRole).toInt(), 1);
}

void tst_ReservationModel::newViewResets()
{
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    // Switching to room view resets to one row per room: 2 rows, row 1 being "Twin 8". Here row 0
    // is a boundary.
    m_model->SetViewInfo(fixtureView(true));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(m_model->index(1, 0).data().toString(), QStringLiteral("Twin 8"));
    QVERIFY(m_model->index(1, 3).data().toString().startsWith(QLatin1String("## ")));
    QCOMPARE(m_model->index(1, 5).data(ReservationModel::SpanRole).toInt(), 2);
    QVERIFY(m_model->isGroupBoundary(0));
}

void tst_ReservationModel::refreshShowsChangedBookings()
{
    clDB *db = m_test->db();
    // Status 3 on 31003 puts "! " before its label, and deleting 7105's nights leaves 2,4 empty.
    QVERIFY(db->ExecSQL(QStringLiteral("UPDATE treservation SET status=3 WHERE res_nr=31003")));
    QVERIFY(db->ExecSQL(QStringLiteral("DELETE FROM tbelegung WHERE id_person=7105")));
    m_model->RefreshData();
    QCOMPARE(m_model->index(2, 2).data().toString(), QStringLiteral("! Cruz Cy 31003"));
    QVERIFY(m_model->index(2, 4).data().isNull());
    QVERIFY(db->ExecSQL(QStringLiteral("UPDATE treservation SET status=0 WHERE res_nr=31003")));
    // Gives 7105 back one night on bed 201 from night 4, and the bar shows again.
    QVERIFY(clGridFixture::addNights(*m_test, 7105, 201, clGridFixture::viewStart().addDays(3), 1));
    m_model->RefreshData();
    QCOMPARE(m_model->index(2, 4).data().toString(), QStringLiteral("x Eck Eva 31005"));
}

void tst_ReservationModel::refreshShowsChangedNamesAndRemarks_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("status");
    const QString guest = QStringLiteral("UPDATE tgast SET %1 WHERE gast_id=8105");
    const QString remark = QStringLiteral("UPDATE treservation SET bemerkung='%1' WHERE res_nr=31005");
    // Each row runs the optional before statement, refreshes, runs the change, refreshes again,
    // and checks 31005's label and status text at 2,4. Several changes keep the text's length, so
    // the refresh cannot tell them apart by length alone.
    QTest::newRow("surname, same length") << QString() << guest.arg("name='Ecu'")
                                          << "x Ecu Eva 31005" << "ResNo 31005 (50.00)";
    QTest::newRow("first name, same length") << QString() << guest.arg("vorname='Eve'")
                                             << "x Eck Eve 31005" << "ResNo 31005 (50.00)";
    QTest::newRow("parts split elsewhere") << QString() << guest.arg("name='Eck E', vorname='a'")
                                           << "x Eck E a 31005" << "ResNo 31005 (50.00)";
    QTest::newRow("letter beyond ASCII") << QString() << guest.arg("name='Eßk'")
                                         << "x Eßk Eva 31005" << "ResNo 31005 (50.00)";
    QTest::newRow("remark, same length") << remark.arg("late") << remark.arg("lame")
                                         << "x Eck Eva 31005" << "ResNo 31005 (50.00): lame";
    QTest::newRow("remark emptied") << remark.arg("late") << remark.arg(QString())
                                    << "x Eck Eva 31005" << "ResNo 31005 (50.00)";
    QTest::newRow("remark kept") << remark.arg("late") << QString() << "x Eck Eva 31005"
                                 << "ResNo 31005 (50.00): late";
}

// A refresh takes the texts of the load before over where they are the
// same; a name or remark changed since shows as it now is.
void tst_ReservationModel::refreshShowsChangedNamesAndRemarks()
{
    QFETCH(QString, before);
    QFETCH(QString, change);
    QFETCH(QString, label);
    QFETCH(QString, status);
    clDB *db = m_test->db();
    const auto restore = qScopeGuard([db] {
        db->ExecSQL(QStringLiteral("UPDATE tgast SET name='Eck', vorname='Eva' WHERE gast_id=8105"));
        db->ExecSQL(QStringLiteral("UPDATE treservation SET bemerkung='' WHERE res_nr=31005"));
    });
    // The guard restores 31005's guest name and clears its remark whatever the row changed.
    if (!before.isEmpty())
        QVERIFY(db->ExecSQL(before));
    m_model->RefreshData();
    if (!change.isEmpty())
        QVERIFY(db->ExecSQL(change));
    m_model->RefreshData();
    const QModelIndex bar = m_model->index(2, 4);
    QCOMPARE(bar.data().toString(), label);
    QCOMPARE(m_model->cellStatusText(bar), status);
}

void tst_ReservationModel::refreshShowsWhatALoadShows_data()
{
    // Statements separated by ';': run before the first refresh, and
    // between the two.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("change");
    // %1 is the remark and %2 a comma-separated list of reservation ids.
    const QString remark = QStringLiteral("UPDATE treservation SET bemerkung='%1' WHERE reservation_id IN (%2)");
    QTest::newRow("guests swapped between two persons")
        << QString()
        << "UPDATE tperson SET id_gast=CASE person_id WHEN 7102 THEN 8104 ELSE 8102 END"
           " WHERE person_id IN (7102, 7104)";
    // The day columns count the guests by the genders of the bars just read.
    QTest::newRow("a guest no longer one, one who was none now one")
        << QString() << "UPDATE tperson SET geschlecht=CASE person_id WHEN 7104 THEN 3 ELSE 0 END"
                        " WHERE person_id IN (7104, 7106)";
    QTest::newRow("surname in capitals") << QString() << "UPDATE tgast SET name='ECK' WHERE gast_id=8105";
    // The two names are the same up to the NUL, so any comparison that stops at the NUL would not
    // see the change.
    QTest::newRow("surname other after a NUL")
        << "UPDATE tgast SET name='E'||char(0)||'a' WHERE gast_id=8105"
        << "UPDATE tgast SET name='E'||char(0)||'b' WHERE gast_id=8105";
    QTest::newRow("person moved to another bed")
        << remark.arg("late", "5105") << "UPDATE tbelegung SET id_bett=102 WHERE id_person=7105";
    QTest::newRow("person moved to another reservation")
        << remark.arg("late", "5102") + ';' + remark.arg("lame", "5103")
        << "UPDATE tperson SET id_reservation=5103 WHERE person_id=7102";
    QTest::newRow("reservation renumbered")
        << remark.arg("late", "5105") << "UPDATE treservation SET res_nr=31099 WHERE reservation_id=5105";
    QTest::newRow("reservation deleted")
        << remark.arg("late", "5105")
        << "DELETE FROM tbelegung WHERE id_person=7105; DELETE FROM tperson WHERE person_id=7105;"
           " DELETE FROM treservation WHERE reservation_id=5105";
    QTest::newRow("second person of a reservation, another guest")
        << remark.arg("late", "5104")
        << "INSERT INTO tperson (person_id, id_reservation, id_gast, geschlecht, preis)"
           " VALUES (7107, 5104, 8103, 0, '50');"
           " INSERT INTO tbelegung (id_datum, id_bett, id_person)"
           " SELECT id_datum, 101, 7107 FROM tbelegung WHERE id_person=7104";
    QTest::newRow("group's head renamed") << QString() << "UPDATE tgast SET name='Burg' WHERE gast_id=8102";
    QTest::newRow("group's remark in capitals")
        << remark.arg("late", "5102, 5103") << remark.arg("LATE", "5102, 5103");
    // A bar that stays is filled again: nothing it showed or worked out
    // before may outlive the change.
    QTest::newRow("status, importance and paid mark")
        << QString()
        << "UPDATE treservation SET status=1, wichtig=0, bezahlt=0 WHERE reservation_id=5102";
    QTest::newRow("open amount's field removed")
        << QString() << "DELETE FROM tresfeldwert WHERE id_reservation=5101 AND id_resfeldtyp=10";
    QTest::newRow("payment removed")
        << QString() << "DELETE FROM tzahlung WHERE id_reservation=5104";
    QTest::newRow("online block removed")
        << QString() << "DELETE FROM tresfeldwert WHERE id_reservation=5102 AND id_resfeldtyp=1";
    QTest::newRow("extras removed")
        << QString() << "DELETE FROM tzusatz_x_reservation WHERE id_reservation=5104";
    QTest::newRow("reminder removed")
        << QString() << "UPDATE treservation SET erinnerung=0 WHERE reservation_id=5104";
    QTest::newRow("choice made for a waiting change")
        << "INSERT INTO ltconflict (kind, element) VALUES (0, 31005)"
        << "DELETE FROM ltconflict WHERE element=31005";
    QTest::newRow("group member's second person in another room")
        << QString()
        << "INSERT INTO tperson (person_id, id_reservation, id_gast, geschlecht, preis)"
           " VALUES (7108, 5103, 8103, 0, '50');"
           " INSERT INTO tbelegung (id_datum, id_bett, id_person)"
           " SELECT id_datum, 901, 7108 FROM tbelegung WHERE id_person=7103";
    // A person's number given to another person: the bar of that number is
    // the other person's now, with nothing of the one before.
    const QString renumber = QStringLiteral("UPDATE tperson SET person_id=%2 WHERE person_id=%1;"
                                            " UPDATE tbelegung SET id_person=%2 WHERE id_person=%1");
    QTest::newRow("number of a person gone given to another")
        << remark.arg("late", "5105") + ';' + remark.arg("lame", "5104")
        << "DELETE FROM tbelegung WHERE id_person=7105; DELETE FROM tperson WHERE person_id=7105;"
               + renumber.arg(7104).arg(7105);
    // Swaps 7102 and 7105 by way of the free id -7102, since two persons cannot hold one id at the
    // same time.
    QTest::newRow("two persons' numbers swapped")
        << remark.arg("late", "5105") + ';' + remark.arg("lame", "5102")
        << renumber.arg(7102).arg(-7102) + ';' + renumber.arg(7105).arg(7102) + ';'
               + renumber.arg(-7102).arg(7105) + ';' + remark.arg("lane", "5105");
    QTest::newRow("temporary number replaced by the server's")
        << renumber.arg(7105).arg(-5) + ';' + remark.arg("late", "5105")
        << renumber.arg(-5).arg(1000000000) + ';' + remark.arg("lame", "5105");
    QTest::newRow("replayed number replaced by the server's")
        << renumber.arg(7105).arg(1000000000) + ';' + remark.arg("late", "5105")
        << renumber.arg(1000000000).arg(7107) + ';' + remark.arg("lame", "5105");
}

// A refresh after another desk's change shows what a new load of the same
// nights shows, in every cell, and not what it showed before.
void tst_ReservationModel::refreshShowsWhatALoadShows()
{
    QFETCH(QString, before);
    QFETCH(QString, change);
    clDB *db = m_test->db();
    // The guard rolls back everything the row's statements did.
    QVERIFY(db->ExecSQL(QStringLiteral("SAVEPOINT refreshed")));
    const auto restore = qScopeGuard([db] {
        db->ExecSQL(QStringLiteral("ROLLBACK TO refreshed"));
        db->ExecSQL(QStringLiteral("RELEASE refreshed"));
    });
    // Runs each statement between ';' and stops at the first one that fails. No statement may
    // contain ';' inside a literal.
    const auto run = [db](const QString &statements) {
        for (const QString &statement : statements.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!db->ExecSQL(statement.trimmed()))
                return false;
        return true;
    };
    // As the bed view refreshes: the bars, then the day columns.
    const auto refresh = [this] { m_model->refreshWithDayInfo(); };
    QVERIFY(run(before));
    refresh();
    const QStringList shown = clModelLines::everything(*m_model);
    QVERIFY(run(change));
    refresh();
    ReservationModel loaded;
    loaded.SetViewInfo(fixtureView());
    const QStringList refreshed = clModelLines::everything(*m_model);
    const QStringList fresh = clModelLines::everything(loaded);
    // Makes sure the change shows in a fresh load, so the equality below proves something.
    QVERIFY(fresh != shown);
    for (int i = 0; i < qMin(refreshed.size(), fresh.size()); ++i)
        QCOMPARE(refreshed.at(i), fresh.at(i));
    QCOMPARE(refreshed.size(), fresh.size());
}

// With no transaction open on the station's connection, a bed view reads
// its day columns and the bars' details beside the bars, on the reader's
// connection; every cell and every night's header shows what a load on the
// station's own connection shows (there a transaction is open). Also where
// a bar's person holds none of the shown nights (its bed nights elsewhere):
// the details beside the bars are those of the nights' persons' stays, and
// such a bar's own are read for it.
void tst_ReservationModel::readBesideTheBarsShowsTheSame()
{
    clDB *db = m_test->db();
    // For each night column: the header text and the night's tooltip.
    const auto headers = [](const ReservationModel &model) {
        QStringList texts;
        for (int column = 1; column < model.columnCount(); ++column)
            texts << model.headerText(column) + QLatin1Char('|') + model.dayToolTip(column - 1);
        return texts;
    };
    const auto compare = [&] {
        // Loaded with no transaction open, so its day columns and details are read on the reader's
        // connection, as the check for a connection other than the station's one confirms.
        ReservationModel beside;
        beside.SetViewInfo(fixtureView());
        beside.refreshWithDayInfo();
        const QStringList connections = db->localDB()->openConnections();
        QVERIFY(std::any_of(connections.cbegin(), connections.cend(), [db](const QString &name) {
            return name != db->localDB()->connectionName();
        }));
        // The savepoint opens a transaction on the station's connection, so this second model
        // loads there. The guard ends it when the lambda returns.
        QVERIFY(db->ExecSQL(QStringLiteral("SAVEPOINT inplace")));
        const auto restore = qScopeGuard([db] {
            db->ExecSQL(QStringLiteral("ROLLBACK TO inplace"));
            db->ExecSQL(QStringLiteral("RELEASE inplace"));
        });
        ReservationModel inPlace;
        inPlace.SetViewInfo(fixtureView());
        const QStringList read = clModelLines::everything(beside);
        const QStringList own = clModelLines::everything(inPlace);
        for (int i = 0; i < qMin(read.size(), own.size()); ++i)
            QCOMPARE(read.at(i), own.at(i));
        QCOMPARE(read.size(), own.size());
        QCOMPARE(headers(beside), headers(inPlace));
    };
    compare();
    // A failed QVERIFY inside the lambda returns only from the lambda, so the test stops here
    // instead of going on.
    if (QTest::currentTestFailed())
        return;
    // 31004's guest, whose stay has extras and a payment, moved to nights
    // far from the view on the same bed.
    const QString shift = QStringLiteral("UPDATE tbelegung SET id_datum=id_datum+? WHERE id_person=7104");
    // Adding 100000 to id_datum moves every night of 7104 out of the view; the guard moves them
    // back.
    QVERIFY(db->ExecSQL(shift, {100000}));
    const auto back = qScopeGuard([db, shift] { db->ExecSQL(shift, {-100000}); });
    ReservationModel shifted;
    shifted.SetViewInfo(fixtureView());
    const QStringList cells = clModelLines::everything(shifted);
    // The check expects a model line containing 31004 with the person's nights out of the view, so
    // the second comparison covers such a bar.
    QVERIFY(std::any_of(cells.cbegin(), cells.cend(), [](const QString &line) {
        return line.contains(QLatin1String("|31004|"));
    }));
    compare();
}

// Another station's change that the update pass stores while a bed view
// loads: the details read beside the bars (the rules, on the reader's
// connection) may have been read before it is committed, the bars after.
// Here 31020's stay is moved into the shown nights at exactly that moment,
// by another thread, as the update pass would. Its bar still shows what its
// reservation owes: 90.00 + 15.00 breakfasts - 70.00 paid.
void tst_ReservationModel::reservationArrivingDuringTheLoadShowsItsDetails()
{
    const clOpenAmountBookings bookings(*m_test);
    QVERIFY(bookings.isOk());
    clDB *db = m_test->db();
    // The stay is moved 100 days out of the view and its old dates kept; the race thread writes
    // them back during the load.
    const clDict stay = db->QueryRecord(
        QStringLiteral("SELECT ankunft, abreise FROM treservation WHERE reservation_id=5120"));
    const QString move = QStringLiteral("UPDATE treservation SET ankunft=?, abreise=?"
                                        " WHERE reservation_id=5120");
    const QDate later = clGridFixture::viewStart().addDays(100);
    QVERIFY(db->ExecSQL(move, {dateKeyText(later).toInt(), dateKeyText(later.addDays(3)).toInt()}));
    const QVariantList back = {stay.value(QStringLiteral("ankunft")),
                               stay.value(QStringLiteral("abreise"))};
    const auto restore = qScopeGuard([db, move, back] { db->ExecSQL(move, back); });

    // State shared with the trace callback, which has no captures and reaches it through the
    // context pointer. done makes the race happen only once.
    struct Race
    {
        clDB *db;
        QString move;
        QVariantList back;
        bool done = false;
    } race{db, move, back};
    // Called as the station's connection starts a statement, before it
    // takes any lock: the bars' statement waits until the details beside
    // are read, then the other thread commits.
    const auto atStatement = [](unsigned, void *context, void *, void *sql) -> int {
        auto *race = static_cast<Race *>(context);
        // Only the first statement containing "AS personen" starts the race; sqlite3_trace_v2
        // ignores the 0 returned.
        if (race->done || !QByteArray(static_cast<const char *>(sql)).contains("AS personen"))
            return 0;
        race->done = true;
        // Waits for the reader to finish the details. The other thread then commits the move back
        // and closes its own connection, and is joined before the bars' statement goes on.
        race->db->localDB()->reader()->wait();
        std::unique_ptr<QThread> other(QThread::create([race] {
            race->db->ExecSQL(race->move, race->back);
            race->db->localDB()->closeThreadConnection();
        }));
        other->start();
        other->wait();
        return 0;
    };
    const QVariant driverHandle = db->localDB()->getDatabaseObj().driver()->handle();
    // The handle is cast to sqlite3* only after its type name is checked.
    QCOMPARE(driverHandle.typeName(), "sqlite3*");
    sqlite3 *handle = *static_cast<sqlite3 *const *>(driverHandle.constData());
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, atStatement, &race);
    ReservationModel grid;
    grid.SetViewInfo(fixtureView());
    // The trace is removed before race and the lambda's context go out of scope.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    QVERIFY(race.done);

    // Row 4, night 1 is 31020's bar on bed 1001. Its open amount and extras still come out right,
    // although its details were read before the stay came into view.
    const clResMarkBase *mark = grid.markAt(grid.index(4, 1));
    QVERIFY(mark);
    QCOMPARE(mark->resNr(0), 31020);
    QCOMPARE(mark->openAmount(), QStringLiteral("35.00"));
    QVERIFY(!mark->extrasCodes().isEmpty());
}

void tst_ReservationModel::services()
{
    QDate arrival;
    // arrivalDateAt fills the date and returns true only on a bar: 31004 arrives at night 3. On a
    // free cell it returns false.
    QVERIFY(m_model->arrivalDateAt(m_model->index(3, 3), arrival));
    QCOMPARE(arrival, clGridFixture::viewStart().addDays(2));
    QVERIFY(!m_model->arrivalDateAt(m_model->index(1, 1), arrival));
    // statusAt gives the bar's reservation status, 0 on a free cell.
    QCOMPARE(m_model->statusAt(m_model->index(0, 1)), 3);
    QCOMPARE(m_model->statusAt(m_model->index(1, 1)), 0);
    QCOMPARE(m_model->cellStatusText(m_model->index(0, 1)),
             QStringLiteral("ResNo 31001 [14:30] (50.00)"));
    QList<int> beds;
    // With false, room 7 gives only beds 101 and 102, which have rows; with true it also gives bed
    // 103, which has no row.
    m_model->bedsOfRooms({7}, beds, false);
    QCOMPARE(beds, (QList<int>{101, 102}));
    beds.clear();
    m_model->bedsOfRooms({7}, beds, true);
    QCOMPARE(beds, (QList<int>{101, 102, 103}));
    // An empty list counts as free. 1,2 lies in 31002's bar, so the second list is not all free.
    QVERIFY(m_model->allCellsFree({}));
    QVERIFY(!m_model->allCellsFree({m_model->index(1, 1), m_model->index(1, 2)}));
}

QTEST_MAIN(tst_ReservationModel)
#include "tst_reservationmodel.moc"
