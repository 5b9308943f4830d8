/*
 * Drives the split dialog as a user would, against a replay station and a shown grid window, then
 * checks the result on the server and in the grid. The station and window are built once per run
 * and reset in reverse order, and each test starts from prepareTest. runSplit opens the dialog
 * through DlgSplitReservation::execSplit and hands it to a callback queued on the event loop,
 * because execSplit blocks until the dialog closes. showDay and barOf then find each part's bar,
 * so its span and place can be compared.
 */
#include "DlgSplitReservation.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clGridWindow.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QtTest>

#include <functional>

// Splitting reservations through the split dialog as the user meets it,
// against the local booking server: the parts appear as bars in the grid and
// as reservations on the server.
class tst_groupsplitscenario : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void splitByDateShowsBothParts();
    void refusedDateKeepsTheDialogOpen();

private:
    clDB *db() const { return m_station->db(); }
    void showDay(const QDate &date);
    QModelIndex barOf(int resNr) const;
    // Runs the split dialog; `drive` acts on it once it is shown.
    void runSplit(int resNr, const QDate &arrival, int nights,
                  const std::function<void(QDialog *)> &drive);

    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clGridWindow> m_window;
};

void tst_groupsplitscenario::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
    db()->ReadDateRange();
    moCommon::instance()->loadLookupLists();
    m_window = std::make_unique<clGridWindow>(QSize(1400, 900));
    QVERIFY(m_window->showExposed());
}

void tst_groupsplitscenario::cleanupTestCase()
{
    m_window.reset();
    m_station.reset();
}

void tst_groupsplitscenario::init()
{
    QVERIFY(m_station->prepareTest());
}

void tst_groupsplitscenario::showDay(const QDate &date)
{
    clViewInfo view = m_window->model()->viewInfo();
    // The view starts one day before the date, so that date is not its first day column;
    // updateSpans recomputes the spans from the model, and the columnSpan checks rely on it.
    view.setStartDate(date.addDays(-1));
    m_window->model()->SetViewInfo(view);
    m_window->view()->updateSpans();
}

QModelIndex tst_groupsplitscenario::barOf(int resNr) const
{
    const ReservationModel *model = m_window->model();
    // Column 0 is skipped. Only a cell flagged as a bar's start matches, so a bar covering several
    // days is found once, at its first column. The first match in row order wins, and an invalid
    // index means no bar.
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 1; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (cell.data(ReservationModel::BarStartRole).toBool()
                && cell.data(ReservationModel::ResNrRole).toInt() == resNr)
                return cell;
        }
    return QModelIndex();
}

void tst_groupsplitscenario::runSplit(int resNr, const QDate &arrival, int nights,
                                      const std::function<void(QDialog *)> &drive)
{
    bool driven = false;
    // Queued with zero delay, this runs only once execSplit below has entered its modal loop, so
    // the active modal widget is the split dialog.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // A failed check inside would leave the dialog open.
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        QCOMPARE(dialog->objectName(), QString("DlgSplitReservation"));
        drive(dialog);
        driven = true;
    });
    DlgSplitReservation::execSplit(resNr, arrival, nights);
    QVERIFY(driven);
}

void tst_groupsplitscenario::splitByDateShowsBothParts()
{
    const QDate arrival = m_station->firstDay().addDays(20);
    clDict record = m_station->newRecord(0, 2, 20, 4);
    record = m_station->withPayment(record, "40.00", "deposit");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const QVariant reservationId =
        m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {resNr});

    runSplit(resNr, arrival, 4, [&](QDialog *dialog) {
        auto *date = dialog->findChild<clDateEditWithPopup *>("dateEditAnkunft");
        // Preset to the middle of the stay.
        QCOMPARE(date->date(), arrival.addDays(2));
        // Moving the split day from arrival+2 to arrival+1 divides the 4 nights as 1 and 3: the
        // original keeps the first night, and the new reservation starts a day later with 3.
        date->setDate(arrival.addDays(1));
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
    });

    // The new part is the one other reservation that shares the original's id_parent, and the
    // original's own id_parent must equal its reservation_id.
    const QVariant newNumber = m_station->serverValue(
        "SELECT res_nr FROM treservation WHERE id_parent=? AND res_nr<>?", {reservationId, resNr});
    QVERIFY(newNumber.toInt() > 0);
    QCOMPARE(m_station->serverValue("SELECT id_parent FROM treservation WHERE res_nr=?", {resNr}),
             reservationId);
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {resNr}).toInt(), 1);
    QCOMPARE(m_station->serverValue("SELECT ankunft FROM treservation WHERE res_nr=?", {newNumber})
                 .toString(),
             dateKeyText(arrival.addDays(1)));
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {newNumber}).toInt(), 3);
    // The payment stays with the reservation, once.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation"
                                    " ON id_reservation=reservation_id WHERE id_parent=?",
                                    {reservationId}).toInt(),
             1);
    // No guest of either part may be left flagged with a conflict.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE konflikt<>0"
                                    " AND id_reservation IN (SELECT reservation_id FROM treservation"
                                    " WHERE id_parent=?)", {reservationId}).toInt(),
             0);

    showDay(arrival);
    const QModelIndex first = barOf(resNr);
    const QModelIndex second = barOf(newNumber.toInt());
    QVERIFY(first.isValid());
    QVERIFY(second.isValid());
    // Both parts sit in one row, side by side: the 1-night bar, then the 3-night bar in the next
    // column.
    QCOMPARE(m_window->view()->columnSpan(first.row(), first.column()), 1);
    QCOMPARE(m_window->view()->columnSpan(second.row(), second.column()), 3);
    QCOMPARE(second.column(), first.column() + 1);
    QCOMPARE(second.row(), first.row());
}

void tst_groupsplitscenario::refusedDateKeepsTheDialogOpen()
{
    clDict record = m_station->newRecord(2, 1, 30, 1);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const QDate arrival = m_station->firstDay().addDays(30);

    runSplit(resNr, arrival, 1, [&](QDialog *dialog) {
        // For this one-night reservation, the click is refused with the date message and the
        // dialog stays open.
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_station->answers().shown().size(), 1);
        QCOMPARE(m_station->answers().shown().first().text, DlgSplitReservation::tr("SplitMessageDate"));
        auto *nights = dialog->findChild<QRadioButton *>("radioButtonEveryNight");
        // Clicking near the left edge hits the radio button's indicator; choosing every night must
        // disable the date field.
        QTest::mouseClick(nights, Qt::LeftButton, Qt::NoModifier, QPoint(8, nights->height() / 2));
        QVERIFY(!dialog->findChild<clDateEditWithPopup *>("dateEditAnkunft")->isEnabled());
        // The split is refused again, with a second message shown.
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_station->answers().shown().size(), 2);
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonCancel"), Qt::LeftButton);
    });
    // After Cancel the reservation is still unsplit, so it has no id_parent.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE id_parent<>0"
                                    " AND res_nr=?", {resNr}).toInt(), 0);
}

QTEST_MAIN(tst_groupsplitscenario)
#include "tst_groupsplitscenario.moc"
