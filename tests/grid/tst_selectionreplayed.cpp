#include "DlgEditReservation.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "clDB.h"
#include "clGridWindow.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QScopeGuard>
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
    void selectionStaysOverTheReplay_data();
    void selectionStaysOverTheReplay();

private:
    QModelIndex cellOf(int bedId, const QDate &night, bool roomView) const;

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
    moCommon *common = moCommon::instance();
    common->SetNotSelectedResGray(true);
    const auto restore = qScopeGuard([this, common] {
        common->SetNotSelectedResGray(false);
        m_station->reconnect();
    });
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

QTEST_MAIN(tst_selectionreplayed)
#include "tst_selectionreplayed.moc"
