#include "DlgEditReservation.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "clDB.h"
#include "clGridWindow.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QtTest>

// A reservation booked while the station was offline, selected in the grid,
// then replayed: the server gives it, its persons and its row numbers of its
// own, and the station's update pass brings them. The real grid against the
// local booking server.
class tst_selectionreplayed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void selectionStaysOverTheReplay_data();
    void selectionStaysOverTheReplay();
    void laterOfflineBookingNotSelected_data();
    void laterOfflineBookingNotSelected();

private:
    QModelIndex cellOf(int bedId, const QDate &night, bool roomView) const;
    int bookOffline(int headBed, int memberBed, int dayOffset);

    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clGridWindow> m_window;
    ReservationModel *m_model = nullptr;
    ReservationView *m_view = nullptr;
};

void tst_selectionreplayed::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
    DlgEditReservation::installEditorServices();
    m_station->db()->ReadDateRange();
    moCommon::instance()->loadLookupLists();
    m_window = std::make_unique<clGridWindow>(QSize(1400, 1400));
    m_model = m_window->model();
    m_view = m_window->view();
    QVERIFY(m_window->showExposed());
}

void tst_selectionreplayed::cleanupTestCase()
{
    m_window.reset();
    m_station.reset();
}

void tst_selectionreplayed::init()
{
    QVERIFY(m_station->prepareTest());
    moCommon::instance()->SetNotSelectedResGray(true);
}

void tst_selectionreplayed::cleanup()
{
    moCommon::instance()->SetNotSelectedResGray(false);
    m_station->reconnect();
}

// The cell where the bar of the bed (in room view: of its room) starts on
// the night.
QModelIndex tst_selectionreplayed::cellOf(int bedId, const QDate &night, bool roomView) const
{
    const int roomId = m_station->db()->QueryValue(QStringLiteral("SELECT id_zimmer FROM tbett WHERE bett_id=?"),
                                                   {bedId}).toInt();
    const int column = int(m_model->viewInfo().startDate().daysTo(night)) + 1;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (roomView ? m_model->roomIdOfRow(row) == roomId : m_model->bedIdOfRow(row) == bedId)
            return m_model->index(row, column);
    return QModelIndex();
}

void tst_selectionreplayed::selectionStaysOverTheReplay_data()
{
    QTest::addColumn<bool>("roomView");
    // Nights the grid steps forward after the click, past the bar's first.
    QTest::addColumn<int>("stepNights");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("bed view") << false << 0 << 80;
    QTest::newRow("room view") << true << 0 << 72;
    QTest::newRow("bed view, a night step after the click") << false << 2 << 88;
}

// After the replay and the update pass the bars of the clicked reservation,
// under the server's number now, keep their colours and the ball; another
// reservation's bar is grey.
void tst_selectionreplayed::selectionStaysOverTheReplay()
{
    QFETCH(bool, roomView);
    QFETCH(int, stepNights);
    QFETCH(int, dayOffset);
    const QList<int> beds = m_station->beds();
    clDict otherRecord = m_station->newRecord(8, 1, dayOffset, 2);
    const int other = m_station->db()->UpdateReservation(otherRecord, 0);
    QVERIFY(other > 0);
    m_station->goOffline(QStringLiteral("test"));
    clDict record = m_station->newRecord(0, 2, dayOffset, 2);
    const int booked = m_station->db()->UpdateReservation(record, 0);
    QVERIFY(booked < 0);
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    m_window->showDay(arrival, roomView);
    const QModelIndex clicked = cellOf(beds.at(0), arrival, roomView);
    QCOMPARE(clicked.data(ReservationModel::ResNrRole).toInt(), booked);
    m_view->scrollTo(clicked);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->visualRect(clicked).center());
    QVERIFY(!clicked.data(Qt::DecorationRole).isNull());
    if (stepNights != 0)
        m_view->shiftStartDay(stepNights);
    const QDate shown = qMax(arrival, m_model->viewInfo().startDate());

    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();
    m_view->RefreshData(false);
    const QColor grey(160, 160, 164);
    const QModelIndex bar = cellOf(beds.at(0), shown, roomView);
    QVERIFY(bar.data(ReservationModel::ResNrRole).toInt() > 0);
    QVERIFY(m_model->backgroundColor(bar) != grey);
    QVERIFY(!bar.data(Qt::DecorationRole).isNull());
    if (!roomView) {
        QVERIFY(m_model->backgroundColor(cellOf(beds.at(1), shown, false)) != grey);
        QVERIFY(!cellOf(beds.at(1), shown, false).data(Qt::DecorationRole).isNull());
    }
    QCOMPARE(m_model->backgroundColor(m_window->barOf(other)), grey);
}

// Booked offline on the bed's index: a reservation of one person, or of
// two as a group's head and member. Its number here.
int tst_selectionreplayed::bookOffline(int headBed, int memberBed, int dayOffset)
{
    clReservationDict record = m_station->newRecord(headBed, memberBed < 0 ? 2 : 1, dayOffset, 2);
    const int head = m_station->db()->UpdateReservation(record, 0);
    if (head >= 0 || memberBed < 0)
        return head;
    record = m_station->db()->GetReservation(head);
    record.insert(QStringLiteral("id_parent"), record.value(QStringLiteral("reservation_id")));
    if (m_station->db()->UpdateReservation(record, 0) != head)
        return 0;
    clReservationDict member = m_station->newRecord(memberBed, 1, dayOffset, 2);
    member.insert(QStringLiteral("id_parent"), record.value(QStringLiteral("reservation_id")));
    return m_station->db()->UpdateReservation(member, 0) < 0 ? head : 0;
}

void tst_selectionreplayed::laterOfflineBookingNotSelected_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("dayOffset");
    // The later booking's first bed (by index); 0 is the bed the clicked
    // one left, shown free once the replay dropped its copy.
    QTest::addColumn<int>("laterBed");
    QTest::newRow("one reservation") << false << 96 << 8;
    QTest::newRow("a group") << true << 104 << 8;
    QTest::newRow("on the bed the clicked one left") << false << 112 << 0;
}

// The replay stores the clicked booking and the connection drops before the
// update pass brings it back; the next booking made offline gets the numbers
// the first one had here. It is not the selected one: no ball, grey; the
// clicked one has them again once the update pass brings it.
void tst_selectionreplayed::laterOfflineBookingNotSelected()
{
    QFETCH(bool, group);
    QFETCH(int, dayOffset);
    QFETCH(int, laterBed);
    const QList<int> beds = m_station->beds();
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    m_station->goOffline(QStringLiteral("test"));
    const int clicked = bookOffline(0, group ? 2 : -1, dayOffset);
    QVERIFY(clicked < 0);
    m_window->showDay(arrival, false);
    const QModelIndex bar = cellOf(beds.at(0), arrival, false);
    QCOMPARE(bar.data(ReservationModel::ResNrRole).toInt(), clicked);
    m_view->scrollTo(bar);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->visualRect(bar).center());
    QVERIFY(!bar.data(Qt::DecorationRole).isNull());

    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    m_station->goOffline(QStringLiteral("test"));
    m_view->RefreshData(false);
    const int later = bookOffline(laterBed, group ? 6 : -1, dayOffset);
    QVERIFY(later < 0);
    m_view->RefreshData(false);
    const QColor grey(160, 160, 164);
    const QList<int> laterBeds = group ? QList<int>{beds.at(laterBed), beds.at(6)}
                                       : QList<int>{beds.at(laterBed), beds.at(laterBed + 1)};
    for (const int bed : laterBeds) {
        const QModelIndex laterBar = cellOf(bed, arrival, false);
        QVERIFY(laterBar.data(ReservationModel::ResNrRole).toInt() < 0);
        QVERIFY(laterBar.data(Qt::DecorationRole).isNull());
        QCOMPARE(m_model->backgroundColor(laterBar), grey);
    }

    // On the clicked one's bed, the later booking meets it on the server.
    if (laterBed == 0)
        return;
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();
    m_view->RefreshData(false);
    const QModelIndex back = cellOf(beds.at(0), arrival, false);
    QVERIFY(back.data(ReservationModel::ResNrRole).toInt() > 0);
    QVERIFY(!back.data(Qt::DecorationRole).isNull());
    QVERIFY(m_model->backgroundColor(back) != grey);
    for (const int bed : laterBeds) {
        const QModelIndex laterBack = cellOf(bed, arrival, false);
        QVERIFY(laterBack.data(ReservationModel::ResNrRole).toInt() > 0);
        QVERIFY(laterBack.data(Qt::DecorationRole).isNull());
        QCOMPARE(m_model->backgroundColor(laterBack), grey);
    }
}

QTEST_MAIN(tst_selectionreplayed)
#include "tst_selectionreplayed.moc"
