#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgInput.h"
#include "DlgSplitReservation.h"
#include "ReservationGroupModel.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clDateEditWithPopup.h"
#include "clGridWindow.h"
#include "clRecordNames.h"
#include "clProgramLanguage.h"
#include "clQuantity.h"
#include "clReplayStation.h"
#include "clTestUser.h"
#include "modalDialogs.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTextEdit>
#include <QTableView>
#include <QtTest>

// The group's membership changes as a user meets them: a reservation opened
// in the real editor against the local booking server, its group dialog
// beside it, numbers typed, rows clicked and context-menu entries chosen;
// the server's rows, the edit locks and the grid's bars show the outcome.
class tst_groupactions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void addedReservationIsLockedWhileShown();
    void separatingTheHeadHandsTheGroupOver();
    void combiningMovesPersonsAndPayments();
    void failedCombinationNamesTheStep();
    void combiningOtherStays_data();
    void combiningOtherStays();
    void splitByDateShowsBothParts();
    void splitAndCombineFollowTheMoney_data();
    void splitAndCombineFollowTheMoney();
    void splitMovesTheCreditAsStored();
    void refusedSplitDateKeepsTheSplitDialogOpen();
    void keysInTheSplitDialogKeep_data();
    void keysInTheSplitDialogKeep();
    void recalculatingPricesSavesEveryMember();
    void recalculatingAnInterfaceBookingCountsPersons_data();
    void recalculatingAnInterfaceBookingCountsPersons();
    void recalculatingKeepsAJoinedPersonOnTheTables();
    void writesMeetAnotherStationsChange_data();
    void writesMeetAnotherStationsChange();
    void keptOverAChangeExtrasAreTheServers_data();
    void keptOverAChangeExtrasAreTheServers();
    void splitKeepsThePersonAddedElsewhere_data();
    void splitKeepsThePersonAddedElsewhere();
    void splitSharesTheCreditWithThePersonAddedElsewhere_data();
    void splitSharesTheCreditWithThePersonAddedElsewhere();
    void splitOverAnotherDesksPersonsPricesEachPartForItsOwn_data();
    void splitOverAnotherDesksPersonsPricesEachPartForItsOwn();
    void memberSplitByRoomsPricesEachPartForItsNights_data();
    void memberSplitByRoomsPricesEachPartForItsNights();

private:
    clDB *db() const { return m_station->db(); }
    int book(int bed, int persons, int dayOffset, int nights, const QString &payment = QString());
    // As book, with late check-outs booked.
    int bookWithLateCheckOuts(int bed, int persons, int dayOffset, const QString &quantity,
                              const QString &payment = QString());
    QVariant lateCheckOutId();
    int bookWithBreakfasts(int bed, int dayOffset);
    QVariant breakfastId();
    QString serverLateCheckOuts(int resNr);
    // One person on a free bed tonight, paid, with a main guest who may check in.
    int bookTonight(int status);
    // What this station's path did, as the server holds it.
    bool pathStored(const QString &path, int resNr, int other, int movedTo);
    // A reservation as the server or the replica holds it: state, stay,
    // persons on beds and waiting in conflict, payments and their sum.
    QString shape(int resNr, bool onServer);
    int reservationId(int resNr);
    int serverParent(int resNr);
    // Puts the reservations into the group of the head, one save each.
    void joinGroup(const QList<int> &members, int head);
    bool locked(int resNr);
    DlgGroupingReservationBase *openGroupDialog(int resNr);
    QStringList runMenu(DlgGroupingReservationBase *dialog, int resNr, const QString &choose);
    void clickRow(DlgGroupingReservationBase *dialog, int resNr,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool splitOverDeskB(const clReservationDict &changed, const QString &mode);
    QList<int> listed(DlgGroupingReservationBase *dialog) const;
    // The group's active reservations but the head, as the server holds
    // them: each one's beds with the prices by night stored for them, and
    // its net.
    QStringList serverParts(int head);

    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clGridWindow> m_grid;
    DlgEditReservation *m_editor = nullptr;
    int m_crossRound = 0;
};

void tst_groupactions::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
    DlgEditReservation::installEditorServices();
    db()->ReadDateRange();
    moCommon::instance()->loadLookupLists();
    // The demo hostel asks before a save that leaves extras off their
    // default: the station's answers give "Speichern" as offered.
    m_grid = std::make_unique<clGridWindow>(QSize(1400, 900));
    QVERIFY(m_grid->showExposed());
}

void tst_groupactions::cleanupTestCase()
{
    m_grid.reset();
    m_station.reset();
}

void tst_groupactions::init()
{
    QVERIFY(m_station->prepareTest());
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

void tst_groupactions::cleanup()
{
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
    m_editor = nullptr;
    QCOMPARE(dropUnusedAnswers(), 0);
}

int tst_groupactions::book(int bed, int persons, int dayOffset, int nights, const QString &payment)
{
    clDict record = m_station->newRecord(bed, persons, dayOffset, nights);
    if (!payment.isEmpty())
        record = m_station->withPayment(record, payment, "paid " + payment);
    return db()->UpdateReservation(record, 0);
}

int tst_groupactions::bookWithLateCheckOuts(int bed, int persons, int dayOffset, const QString &quantity,
                                            const QString &payment)
{
    clDict record = m_station->newRecord(bed, persons, dayOffset, 4);
    if (!payment.isEmpty())
        record = m_station->withPayment(record, payment, "paid " + payment);
    record.insert("zusatzleistung_id0", lateCheckOutId());
    record.insert("z_anzahl0", quantity);
    return db()->UpdateReservation(record, 0);
}

// Two persons for 4 nights with a breakfast each night each.
int tst_groupactions::bookWithBreakfasts(int bed, int dayOffset)
{
    clDict record = m_station->newRecord(bed, 2, dayOffset, 4);
    record.insert("zusatzleistung_id0", breakfastId());
    record.insert("z_anzahl0", "8");
    return db()->UpdateReservation(record, 0);
}

QVariant tst_groupactions::breakfastId()
{
    return m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'");
}

QVariant tst_groupactions::lateCheckOutId()
{
    return m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='LC'");
}

QString tst_groupactions::serverLateCheckOuts(int resNr)
{
    return clQuantity::of(m_station->serverValue(
        "SELECT anzahl FROM tzusatz_x_reservation JOIN treservation ON id_reservation=reservation_id"
        " JOIN tzusatzleistung ON id_zusatzleistung=zusatzleistung_id WHERE res_nr=? AND kuerzel='LC'",
        {resNr}));
}

int tst_groupactions::reservationId(int resNr)
{
    return m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {resNr})
        .toInt();
}

int tst_groupactions::serverParent(int resNr)
{
    return m_station->serverValue("SELECT id_parent FROM treservation WHERE res_nr=?", {resNr}).toInt();
}

void tst_groupactions::joinGroup(const QList<int> &members, int head)
{
    for (int member : members) {
        clDict record = db()->GetReservation(member);
        record.insert("id_parent", reservationId(head));
        QVERIFY(db()->UpdateReservation(record, 0) > 0);
    }
}

bool tst_groupactions::locked(int resNr)
{
    return !m_station->lockHolder("treservation", resNr).isEmpty();
}

DlgGroupingReservationBase *tst_groupactions::openGroupDialog(int resNr)
{
    moCommon::instance()->EditReservation(resNr);
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    m_editor = holders.isEmpty() ? nullptr : dynamic_cast<DlgEditReservation *>(holders.last()->editor());
    if (!m_editor)
        return nullptr;
    if (!m_editor->groupingDialog() || !m_editor->groupingDialog()->isVisible())
        QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonToggleGrouping"),
                          Qt::LeftButton);
    return m_editor->groupingDialog();
}

QStringList tst_groupactions::runMenu(DlgGroupingReservationBase *dialog, int resNr,
                                      const QString &choose)
{
    QStringList entries;
    QTimer::singleShot(0, dialog, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            entries << action->text() + (action->isEnabled() ? "" : " (off)");
            if (action->text() == choose && action->isEnabled())
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    QTableView *table = dialog->tableViewReservationGroup();
    const QPoint position = table->visualRect(dialog->groupModel()->indexOfResNr(resNr)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, position,
                            table->viewport()->mapToGlobal(position));
    QApplication::sendEvent(table->viewport(), &click);
    return entries;
}

void tst_groupactions::clickRow(DlgGroupingReservationBase *dialog, int resNr,
                                Qt::KeyboardModifiers modifiers)
{
    QTableView *table = dialog->tableViewReservationGroup();
    const QModelIndex cell = dialog->groupModel()->indexOfResNr(resNr);
    QVERIFY(cell.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, table->visualRect(cell).center());
}

// Desk B stores its change of the reservation; this station then splits the
// reservation from the group dialog in the mode (the radio button's name)
// and keeps its split over that change.
bool tst_groupactions::splitOverDeskB(const clReservationDict &changed, const QString &mode)
{
    if (!clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "updatereservation.php", changed)))
        return false;
    m_station->answers().answers.insert("ChangedAtStation", QMessageBox::Save);
    const int resNr = changed.value("res_nr").toInt();
    DlgGroupingReservationBase *dialog = openGroupDialog(resNr);
    if (!dialog)
        return false;
    whenShown<DlgSplitReservation>([mode](DlgSplitReservation *split) {
        split->findChild<QRadioButton *>(mode)->setChecked(true);
        QTest::mouseClick(split->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
    });
    runMenu(dialog, resNr, DlgGroupingReservationBase::tr("Split"));
    return true;
}

QList<int> tst_groupactions::listed(DlgGroupingReservationBase *dialog) const
{
    QList<int> numbers;
    for (int row = 0; row < dialog->groupModel()->rowCount(); ++row)
        numbers << dialog->groupModel()->resNr(row);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The added reservation is the group's to edit while the dialog lists it:
// separating it gives its lock back, and so does closing the editor.
void tst_groupactions::addedReservationIsLockedWhileShown()
{
    const int own = book(0, 1, 200, 2);
    const int added = book(1, 1, 200, 2);
    DlgGroupingReservationBase *dialog = openGroupDialog(own);
    QVERIFY(dialog);
    QCOMPARE(listed(dialog), QList<int>{own});

    QTest::keyClicks(dialog->lineEditSearchReservation(), QString::number(added));
    QTest::mouseClick(dialog->pushButtonAddReservation(), Qt::LeftButton);
    QCOMPARE(listed(dialog), (QList<int>{own, added}));
    QCOMPARE(dialog->lineEditSearchReservation()->text(), QString());
    QCOMPARE(serverParent(own), reservationId(own));
    QCOMPARE(serverParent(added), reservationId(own));
    QVERIFY(locked(added));

    QVERIFY(runMenu(dialog, added, DlgGroupingReservationBase::tr("Separate"))
                .contains(DlgGroupingReservationBase::tr("Separate")));
    QCOMPARE(listed(dialog), QList<int>{own});
    QCOMPARE(serverParent(own), 0);
    QCOMPARE(serverParent(added), 0);
    QVERIFY(!locked(added));
    // The editor's own lock is the editor's.
    QVERIFY(locked(own));

    QTest::keyClicks(dialog->lineEditSearchReservation(), QString::number(added));
    QTest::mouseClick(dialog->pushButtonAddReservation(), Qt::LeftButton);
    QVERIFY(locked(added));
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    m_editor->close();
    // The dialog goes with the editor, once the closing is over.
    QTRY_VERIFY(!locked(added));
    QVERIFY(!locked(own));
}

void tst_groupactions::separatingTheHeadHandsTheGroupOver()
{
    QList<int> group = {book(0, 1, 210, 2), book(1, 1, 211, 2), book(2, 1, 212, 2)};
    joinGroup(group, group[0]);
    DlgGroupingReservationBase *dialog = openGroupDialog(group[1]);
    QVERIFY(dialog);
    QCOMPARE(listed(dialog), group);

    runMenu(dialog, group[0], DlgGroupingReservationBase::tr("Separate"));
    QCOMPARE(serverParent(group[0]), 0);
    QCOMPARE(serverParent(group[1]), reservationId(group[1]));
    QCOMPARE(serverParent(group[2]), reservationId(group[1]));
    QCOMPARE(listed(dialog), (QList<int>{group[1], group[2]}));
    QCOMPARE(m_editor->reservationNumber(), group[1]);
    // The new head's lock is its editor's; handing the group over leaves it.
    QVERIFY(locked(group[1]));
}

// The other's deposit, taken by card yesterday, moves with the combination
// as it was taken: each day's payments list shows the money that changed
// hands that day, and the combination moved none.
void tst_groupactions::combiningMovesPersonsAndPayments()
{
    const int first = book(0, 1, 220, 2);
    const QDate today = QDate::currentDate();
    const QVariant card =
        m_station->serverValue("SELECT zahlungsart_id FROM tzahlungsart WHERE bezeichnung='Card'");
    clDict deposit = m_station->withPayment(m_station->newRecord(1, 2, 220, 2), "50.00", "deposit by card");
    deposit.insert("p_art0", card);
    deposit.insert("p_datum0", QDateTime(today.addDays(-1), QTime(12, 0)).toSecsSinceEpoch());
    const int second = db()->UpdateReservation(deposit, 0);
    QVERIFY(second > 0);
    const QVariant payment =
        m_station->serverValue("SELECT zahlung_id FROM tzahlung WHERE id_reservation=?", {reservationId(second)});
    const QVector<QStringList> takenToday = m_station->serverPaymentsList(today);
    DlgGroupingReservationBase *dialog = openGroupDialog(first);
    QVERIFY(dialog);
    QTest::keyClicks(dialog->lineEditSearchReservation(), QString::number(second));
    QTest::mouseClick(dialog->pushButtonAddReservation(), Qt::LeftButton);
    QCOMPARE(listed(dialog), (QList<int>{first, second}));
    QVERIFY(locked(second));
    QCOMPARE(runMenu(dialog, first, QString()).filter(DlgGroupingReservationBase::tr("Combine")),
             QStringList{DlgGroupingReservationBase::tr("Combine") + " (off)"});
    clickRow(dialog, first);
    clickRow(dialog, second, Qt::ControlModifier);
    QCOMPARE(dialog->tableViewReservationGroup()->selectionModel()->selectedRows().size(), 2);

    runMenu(dialog, second, DlgGroupingReservationBase::tr("Combine"));
    QCOMPARE(m_station->answers().shown().size(), 0);
    QCOMPARE(listed(dialog), QList<int>{first});
    QCOMPARE(m_editor->reservationNumber(), first);
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {second}).toInt(), 5);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=?"
                                    " AND konflikt=0", {reservationId(first)}).toInt(), 3);
    // The one payment there was, as it was taken, now on the combined stay.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung WHERE id_reservation IN (?, ?)",
                                    {reservationId(first), reservationId(second)}).toInt(), 1);
    QCOMPARE(m_station->serverValue("SELECT id_reservation || ' ' || id_zahlungsart || ' ' || datum"
                                    " || ' ' || printf('%.2f', betrag) FROM tzahlung WHERE zahlung_id=?",
                                    {payment}).toString(),
             QStringList({QString::number(reservationId(first)), card.toString(),
                          deposit.value("p_datum0").toString(), "50.00"}).join(' '));
    QCOMPARE(m_station->serverPaymentsList(today), takenToday);
    QVector<QStringList> yesterday;
    for (const QStringList &row : m_station->serverPaymentsList(today.addDays(-1)))
        if (row.value(5) == "deposit by card")
            yesterday << row.mid(1, 4);
    QCOMPARE(yesterday.size(), 1);
    QCOMPARE(yesterday.first().first(), QString::number(first));
    QCOMPARE(yesterday.first().last(), QString("50.00"));
    // The replica holds what the server holds.
    QCOMPARE(db()->QueryValue("SELECT id_reservation FROM tzahlung WHERE zahlung_id=?", {payment}).toInt(),
             reservationId(first));
    // A group of one is no group, and the cancelled one is no longer the group's.
    QCOMPARE(serverParent(first), 0);
    QVERIFY(!locked(second));
}

// The cancellation of the second is refused: the user learns which step
// failed and what the two reservations hold now.
void tst_groupactions::failedCombinationNamesTheStep()
{
    const int first = book(0, 1, 225, 2);
    const int second = book(1, 1, 225, 2, "10.00");
    joinGroup({first, second}, first);
    DlgGroupingReservationBase *dialog = openGroupDialog(first);
    QVERIFY(dialog);
    dialog->tableViewReservationGroup()->selectAll();
    // Saves: the second as it stands, the combined one with the second's
    // payments, its cancellation.
    clTestUser user(1, "admin");
    user.refusedChecks = {3};
    runMenu(dialog, first, DlgGroupingReservationBase::tr("Combine"));

    const QList<clMessageQuestion> shown = m_station->answers().shown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.startsWith(
        DlgGroupingReservationBase::tr("The selected reservations could not be combined.")));
    QVERIFY2(shown.first().text.contains(QString::number(second)), qPrintable(shown.first().text));
    QCOMPARE(user.rightsAsked.size(), 3);
    QVERIFY2(shown.first().text.contains(
                 DlgGroupingReservationBase::tr("Step 2 of 3 failed: reservation %2 could not be cancelled. "
                                                "Reservation %1 holds the combined stay and the payments of %2.")
                     .arg(first)
                     .arg(second)),
             qPrintable(shown.first().text));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {second}).toInt(), 0);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=?",
                                    {reservationId(first)}).toInt(), 2);
    QCOMPARE(listed(dialog), (QList<int>{first, second}));
}

void tst_groupactions::combiningOtherStays_data()
{
    QTest::addColumn<bool>("otherAgeCategory");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("combined");
    // A key, when given, is pressed on the real question instead of the answer.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("day");

    // Stays with a gap between them and the same person are refused outright.
    QTest::newRow("same persons") << false << int(QMessageBox::Yes) << false << 0 << 250;
    QTest::newRow("other age category, no") << true << int(QMessageBox::No) << false << 0 << 260;
    QTest::newRow("other age category, yes") << true << int(QMessageBox::Yes) << true << 0 << 270;
    QTest::newRow("other age category, Enter") << true << 0 << false << int(Qt::Key_Return) << 280;
    QTest::newRow("other age category, Space") << true << 0 << false << int(Qt::Key_Space) << 290;
    QTest::newRow("other age category, Escape") << true << 0 << false << int(Qt::Key_Escape) << 300;
}

void tst_groupactions::combiningOtherStays()
{
    QFETCH(bool, otherAgeCategory);
    QFETCH(int, answer);
    QFETCH(bool, combined);
    QFETCH(int, key);
    QFETCH(int, day);

    const int first = book(0, 1, day, 2);
    clDict record = m_station->newRecord(0, 1, day + 4, 2);
    if (otherAgeCategory)
        record.insert("id_alterskat0",
                      m_station->serverValue("SELECT MAX(alterskat_id) FROM talterskat"));
    const int second = db()->UpdateReservation(record, 0);
    QVERIFY(second > 0);
    joinGroup({first, second}, first);
    DlgGroupingReservationBase *dialog = openGroupDialog(first);
    QVERIFY(dialog);
    dialog->tableViewReservationGroup()->selectAll();
    const QString question = DlgGroupingReservationBase::tr("Do you want to inherit the values from the first "
                                                            "reservation (by date) and continue?");
    if (key)
        m_station->answers().keys.insert(question, key);
    else
        m_station->answers().answers.insert(question, answer);
    runMenu(dialog, first, DlgGroupingReservationBase::tr("Combine"));

    const QList<clMessageQuestion> shown = m_station->answers().shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text.startsWith(DlgGroupingReservationBase::tr(
                 "There is a problem combining the two reservations:")),
             otherAgeCategory);
    QVERIFY(shown.first().text.contains(DlgGroupingReservationBase::tr(
        "start and end dates are not joining")));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {second})
                 .toInt() == 5,
             combined);
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {first}).toInt(),
             combined ? 6 : 2);
}

void tst_groupactions::splitByDateShowsBothParts()
{
    const QDate arrival = m_station->firstDay().addDays(230);
    const int resNr = book(0, 2, 230, 4, "40.00");
    const int id = reservationId(resNr);
    DlgGroupingReservationBase *dialog = openGroupDialog(resNr);
    QVERIFY(dialog);

    bool split = false;
    whenShown<DlgSplitReservation>([&](DlgSplitReservation *splitDialog) {
        auto *date = splitDialog->findChild<clDateEditWithPopup *>("dateEditAnkunft");
        // Preset to the middle of the stay.
        if (date->date() == arrival.addDays(2)) {
            date->setDate(arrival.addDays(1));
            split = true;
        }
        QTest::mouseClick(splitDialog->findChild<QPushButton *>(split ? "pushButtonSplit"
                                                                      : "pushButtonCancel"),
                          Qt::LeftButton);
    });
    runMenu(dialog, resNr, DlgGroupingReservationBase::tr("Split"));
    QVERIFY(split);

    const int newNumber = m_station->serverValue("SELECT res_nr FROM treservation"
                                                 " WHERE id_parent=? AND res_nr<>?",
                                                 {id, resNr})
                              .toInt();
    QVERIFY(newNumber > 0);
    QCOMPARE(listed(dialog), (QList<int>{resNr, newNumber}));
    QVERIFY(!locked(newNumber));
    QCOMPARE(serverParent(resNr), id);
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {resNr}).toInt(), 1);
    QCOMPARE(m_station->serverValue("SELECT ankunft FROM treservation WHERE res_nr=?", {newNumber})
                 .toString(),
             dateKeyText(arrival.addDays(1)));
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {newNumber}).toInt(), 3);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation"
                                    " ON id_reservation=reservation_id WHERE id_parent=?", {id})
                 .toInt(),
             1);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation"
                                    " ON id_reservation=reservation_id"
                                    " WHERE id_parent=? AND konflikt<>0", {id})
                 .toInt(),
             0);

    m_grid->showDay(arrival);
    const QModelIndex firstBar = m_grid->barOf(resNr);
    const QModelIndex secondBar = m_grid->barOf(newNumber);
    QVERIFY(firstBar.isValid());
    QVERIFY(secondBar.isValid());
    QCOMPARE(m_grid->view()->columnSpan(firstBar.row(), firstBar.column()), 1);
    QCOMPARE(m_grid->view()->columnSpan(secondBar.row(), secondBar.column()), 3);
    QCOMPARE(secondBar.column(), firstBar.column() + 1);
    QCOMPARE(secondBar.row(), firstBar.row());
}

void tst_groupactions::splitAndCombineFollowTheMoney_data()
{
    QTest::addColumn<bool>("combine");
    // What was paid of the stay's 80.00, and what the reservation left with
    // money open owes then.
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("owed");
    // The part kept is paid; the new part takes the 30.00 beyond it.
    QTest::newRow("split of a stay paid in part") << false << "50.00" << "30.00";
    QTest::newRow("paid and unpaid combined") << true << "80.00" << "80.00";
}

// A reservation paid in part is split (its parts at the price agreed for
// their nights), or one paid in full is combined with an unpaid one: the
// reservation left with money open is marked unpaid on the server, and
// once checked in the grid does not let its guest check out.
void tst_groupactions::splitAndCombineFollowTheMoney()
{
    QFETCH(bool, combine);
    QFETCH(QString, paid);
    QFETCH(QString, owed);
    const int day = combine ? 110 : 100;
    const QDate arrival = m_station->firstDay().addDays(day);
    const int first = book(0, 1, day, 4);
    QVERIFY(first > 0);
    const QString price = clDecimalString::roundDefault(clDB::OpenAmount(db()->GetReservation(first)));
    QCOMPARE(price, QString("80.00"));
    clReservationDict withPayment = m_station->withPayment(db()->GetReservation(first), paid, "paid " + paid);
    QCOMPARE(db()->UpdateReservation(withPayment, 0), first);
    QCOMPARE(m_station->serverValue("SELECT bezahlt FROM treservation WHERE res_nr=?", {first}).toInt(),
             paid == price ? 1 : 0);
    const int id = reservationId(first);
    int open = 0;
    if (combine) {
        open = book(1, 1, day, 4);
        joinGroup({first, open}, first);
        DlgGroupingReservationBase *dialog = openGroupDialog(first);
        QVERIFY(dialog);
        dialog->tableViewReservationGroup()->selectAll();
        // The unpaid one has no payment to move: no payment type is asked.
        runMenu(dialog, first, DlgGroupingReservationBase::tr("Combine"));
        QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {open}).toInt(), 5);
        open = first;
    } else {
        DlgGroupingReservationBase *dialog = openGroupDialog(first);
        QVERIFY(dialog);
        whenShown<DlgSplitReservation>([](DlgSplitReservation *split) {
            QTest::mouseClick(split->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
        });
        runMenu(dialog, first, DlgGroupingReservationBase::tr("Split"));
        open = m_station->serverValue("SELECT res_nr FROM treservation WHERE id_parent=? AND res_nr<>?", {id, first})
                   .toInt();
        QVERIFY(open > 0);
        QCOMPARE(m_station->serverValue("SELECT bezahlt FROM treservation WHERE res_nr=?", {first}).toInt(), 1);
    }
    const QString openAmount = clDecimalString::roundDefault(clDB::OpenAmount(db()->GetReservation(open)));
    QCOMPARE(openAmount, owed);
    QCOMPARE(m_station->serverValue("SELECT bezahlt FROM treservation WHERE res_nr=?", {open}).toInt(), 0);
    QCOMPARE(db()->QueryValue("SELECT bezahlt FROM treservation WHERE res_nr=?", {open}).toInt(), 0);

    // Checked in at the desk meanwhile, as the replica tells the grid.
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
    QVERIFY(db()->ExecSQL("UPDATE treservation SET status=3 WHERE res_nr=?", {open}));
    m_grid->showDay(arrival);
    const QModelIndex bar = m_grid->barOf(open);
    QVERIFY(bar.isValid());
    QVERIFY(!m_grid->model()->checkOutAt(bar, false, 0));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {open}).toInt(), 0);
}

// Of a stay of four nights, 50.00 is paid here; while the group dialog
// shows it, another desk takes 20.00 more. This desk splits the stay and
// keeps its split over that payment. The part kept is paid by what the
// server holds, and the new part takes all the credit beyond it: it owes
// only what nobody paid of the whole, at the price agreed for its nights.
void tst_groupactions::splitMovesTheCreditAsStored()
{
    const int first = book(5, 1, 120, 4, "50.00");
    QVERIFY(first > 0);
    const QString whole = m_station->serverValue("SELECT netto FROM treservation WHERE res_nr=?", {first}).toString();
    QCOMPARE(clDecimalString::roundDefault(whole), QString("80.00"));
    const int id = reservationId(first);
    DlgGroupingReservationBase *dialog = openGroupDialog(first);
    QVERIFY(dialog);
    clReservationDict elsewhere = db()->GetReservation(first);
    elsewhere = m_station->withPayment(elsewhere, "20.00", "paid at desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", elsewhere)));
    m_station->answers().answers.insert("ChangedAtStation", QMessageBox::Save);
    whenShown<DlgSplitReservation>([](DlgSplitReservation *split) {
        QTest::mouseClick(split->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
    });
    runMenu(dialog, first, DlgGroupingReservationBase::tr("Split"));
    m_station->answers().answers.clear();
    const int part =
        m_station->serverValue("SELECT res_nr FROM treservation WHERE id_parent=? AND res_nr<>?", {id, first}).toInt();
    QVERIFY(part > 0);

    const auto open = [this](int resNr) {
        return m_station
            ->serverValue("SELECT printf('%.2f', netto - (SELECT IFNULL(SUM(betrag), 0) FROM tzahlung"
                          " WHERE id_reservation=reservation_id)) FROM treservation WHERE res_nr=?",
                          {resNr})
            .toString();
    };
    QCOMPARE(open(first), QString("0.00"));
    QCOMPARE(open(part), clDecimalString::roundDefault(clDecimalString::subtract(whole, "70.00")));
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', SUM(betrag)) FROM tzahlung JOIN treservation"
                                    " ON id_reservation=reservation_id WHERE res_nr IN (?, ?)",
                                    {first, part})
                 .toString(),
             QString("70.00"));
}

void tst_groupactions::refusedSplitDateKeepsTheSplitDialogOpen()
{
    const QDate arrival = m_station->firstDay().addDays(240);
    const int resNr = book(3, 1, 240, 1);
    bool driven = false;
    whenShown<DlgSplitReservation>([&](DlgSplitReservation *dialog) {
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_station->answers().shown().size(), 1);
        QCOMPARE(m_station->answers().shown().first().text,
                 DlgSplitReservation::tr("SplitMessageDate"));
        auto *nights = dialog->findChild<QRadioButton *>("radioButtonEveryNight");
        QTest::mouseClick(nights, Qt::LeftButton, Qt::NoModifier, QPoint(8, nights->height() / 2));
        QVERIFY(!dialog->findChild<clDateEditWithPopup *>("dateEditAnkunft")->isEnabled());
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_station->answers().shown().size(), 2);
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonCancel"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        driven = true;
    });
    DlgSplitReservation::execSplit(resNr, arrival, 1);
    QVERIFY(driven);
    QCOMPARE(serverParent(resNr), 0);
}

void tst_groupactions::keysInTheSplitDialogKeep_data()
{
    addLanguageKeyRows(244, 5);
}

// The split dialog opens on its first choice, "Arrival date", with Cancel as
// its default: the key pressed there by habit, in either language, splits
// nothing.
void tst_groupactions::keysInTheSplitDialogKeep()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    const int resNr = book(3, 1, dayOffset, 4);
    QVERIFY(resNr > 0);
    const QVariant count = m_station->serverValue("SELECT COUNT(*) FROM treservation");
    QString focused;
    bool closed = false;
    whenShown<DlgSplitReservation>([&](DlgSplitReservation *dialog) {
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        QTest::keyClick(dialog->focusWidget(), static_cast<Qt::Key>(key));
        closed = !dialog->isVisible();
        if (!closed)
            dialog->reject();
    });
    DlgSplitReservation::execSplit(resNr, arrival, 4);
    QCOMPARE(focused, QString("radioButtonAnkunft"));
    // Space chooses the radio button it stands on and closes nothing.
    QCOMPARE(closed, key != Qt::Key_Space);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation"), count);
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {resNr}).toInt(), 4);
}

// The members carry prices agreed by hand (20.00 a night); the recalculation
// asks once, then each member is priced from the tables and saved with its
// paid mark, while a no-show keeps what it was charged.
void tst_groupactions::recalculatingPricesSavesEveryMember()
{
    // Inside the hostel's calendar, where the tables price the nights, on
    // beds the other cases leave free.
    const int offset = int(m_station->firstDay().daysTo(db()->lastDay())) - 10;
    const int head = book(4, 2, offset, 3);
    const int paid = book(6, 1, offset, 3, "60.00");
    const int noShow = book(7, 1, offset, 3);
    QVERIFY(head > 0 && paid > 0 && noShow > 0);
    joinGroup({head, paid, noShow}, head);
    clDict absent = db()->GetReservation(noShow);
    absent.insert("status", 4);
    QVERIFY(db()->UpdateReservation(absent, 0) > 0);
    QMap<int, QString> listPrice;
    for (int member : {head, paid}) {
        clReservationDict record = db()->GetReservation(member);
        listPrice.insert(member, db()->CalcGrossPrice(record));
    }
    QVERIFY(!clDecimalString::isZero(listPrice.value(paid)) && listPrice.value(paid) != "60.00");
    // The net the server stores: the persons' prices are each the rounded
    // mean of their nights, so their sum times the nights is off by cents
    // whenever the nights cost differently.
    const auto serverNet = [this](int member) {
        return m_station->serverValue("SELECT netto FROM treservation WHERE res_nr=?", {member}).toString();
    };
    const QString noShowNet = serverNet(noShow);

    DlgGroupingReservationBase *dialog = openGroupDialog(head);
    QVERIFY(dialog);
    const QString entry = DlgGroupingReservationBase::tr("Recalculate all prices");
    m_station->answers().answers.insert("RepriceGroupQuestion", QMessageBox::No);
    runMenu(dialog, paid, entry);
    QCOMPARE(m_station->answers().shown().size(), 1);
    QCOMPARE(clDecimalString::roundDefault(serverNet(head)), QString("120.00"));
    // The keys a busy desk presses by habit, on the real question, say No.
    const QList<int> keys = {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape};
    const QString paidNet = serverNet(paid);
    for (int key : keys) {
        m_station->answers().keys.insert("RepriceGroupQuestion", key);
        runMenu(dialog, paid, entry);
        QCOMPARE(clDecimalString::roundDefault(serverNet(head)), QString("120.00"));
        QCOMPARE(serverNet(paid), paidNet);
    }
    QCOMPARE(m_station->answers().shown().size(), 1 + keys.size());
    m_station->answers().keys.clear();

    m_station->answers().answers.insert("RepriceGroupQuestion", QMessageBox::Yes);
    runMenu(dialog, paid, entry);
    QCOMPARE(m_station->answers().shown().size(), 2 + keys.size());
    QVERIFY2(m_station->answers().shown().last().text.contains("RepriceGroupQuestion 2"),
             qPrintable(m_station->answers().shown().last().text));
    for (int member : {head, paid})
        QCOMPARE(clDecimalString::roundDefault(serverNet(member)), listPrice.value(member));
    QCOMPARE(serverNet(noShow), noShowNet);
    const bool coversListPrice = clDecimalString::subtract("60.00", listPrice.value(paid)).startsWith('-');
    QCOMPARE(m_station->serverValue("SELECT bezahlt FROM treservation WHERE res_nr=?", {paid}).toInt(),
             coversListPrice ? 0 : 1);
    // The editor shows its member as saved: the price it charges is the list price.
    QCOMPARE(m_editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), listPrice.value(head));
    QCOMPARE(m_editor->findChild<QLineEdit *>("lineEditPreiseBrutto")->text(), listPrice.value(head));
    QCOMPARE(m_editor->findChild<QLineEdit *>("lineEditPreiseProzent")->text(), QString("100%"));
}

void tst_groupactions::recalculatingAnInterfaceBookingCountsPersons_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("paid");
    QTest::newRow("shares in whole cents") << 20 << "240.00";
    QTest::newRow("a total the persons do not divide") << 26 << "240.10";
}

// An interface paid for three nights of an adult, a guest who changes beds
// for the last night (two rows, one person) and an infant the tables price
// at 0.00: "Recalculate all prices" shares what was paid between the two
// paying persons in whole cents, night by night, and leaves the infant at
// 0.00, so that the stored net is exactly what the interface paid.
void tst_groupactions::recalculatingAnInterfaceBookingCountsPersons()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, paid);
    const int offset = int(m_station->firstDay().daysTo(db()->lastDay())) - dayOffset;
    const QDate arrival = m_station->firstDay().addDays(offset);
    const auto execBoth = [this](const QString &sql, const QVariantList &values) {
        return m_station->serverExec(sql, values) && db()->ExecSQL(sql, values);
    };
    const QVariant standardGroup = m_station->serverValue("SELECT MIN(id_preis_gr) FROM tpreis");
    QVERIFY(execBoth("UPDATE tdatum SET id_preis_gr=? WHERE datum>=? AND datum<?",
                     {standardGroup, dateKeyText(arrival).toInt(), dateKeyText(arrival.addDays(3)).toInt()}));
    clDict record = m_station->newRecord(8, 3, offset, 3);
    const QVariant adult = m_station->serverValue("SELECT alterskat_id FROM talterskat WHERE abk='ADU'");
    const QVariant infant = m_station->serverValue("SELECT alterskat_id FROM talterskat WHERE abk='INF'");
    record.insert("id_alterskat0", adult);
    record.insert("id_alterskat1", adult);
    record.insert("id_alterskat2", infant);
    const int interfaceBooking = db()->UpdateReservation(record, 0);
    const int other = book(12, 1, offset, 3);
    QVERIFY(interfaceBooking > 0 && other > 0);
    const int id = reservationId(interfaceBooking);
    const QString payment = QString("{\"zahlungsart\":1,\"dauer\":3,\"netto\":\"%1\",\"kommProzent\":15,"
                                    "\"kommBetrag\":\"36.00\"}")
                                .arg(paid);
    QVERIFY(execBoth("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                     " VALUES (?, 4, 0, ?)",
                     {id, payment}));
    const QVariant changer = m_station->serverValue(
        "SELECT id_person FROM tbelegung JOIN tperson ON id_person=person_id WHERE id_reservation=? AND id_bett=?",
        {id, m_station->beds().at(9)});
    QVERIFY(execBoth("UPDATE tbelegung SET id_bett=? WHERE id_person=? AND id_datum="
                     "(SELECT datum_id FROM tdatum WHERE datum=?)",
                     {m_station->beds().at(11), changer, dateKeyText(arrival.addDays(2)).toInt()}));
    QCOMPARE(db()->GetReservation(interfaceBooking).value("person_id3"), changer);
    joinGroup({other}, interfaceBooking);

    DlgGroupingReservationBase *dialog = openGroupDialog(interfaceBooking);
    QVERIFY(dialog);
    m_station->answers().answers.insert("RepriceGroupQuestion", QMessageBox::Yes);
    runMenu(dialog, other, DlgGroupingReservationBase::tr("Recalculate all prices"));
    const auto price = [&](const QVariant &ageGroup) {
        return m_station->serverValue("SELECT group_concat(preis, ' ') FROM tperson WHERE id_reservation=?"
                                      " AND id_alterskat=?",
                                      {id, ageGroup}).toString();
    };
    // Two paying persons over three nights: each the half of the cents, one
    // the odd cent; each night the third of its share, the first nights the
    // cents left over.
    const qint64 cents = clDecimalString::roundTo(paid, 2).remove('.').toLongLong();
    const auto text = [](qint64 value) { return clDecimalString::fromScaledInt(value, 2); };
    QCOMPARE(m_station->serverValue("SELECT netto FROM treservation WHERE res_nr=?", {interfaceBooking}).toString(),
             text(cents));
    QList<qint64> shares;
    QStringList adultPrices;
    for (int bed : {8, 9}) {
        QStringList list = clDB::ParsePriceList(
            m_station
                ->serverValue("SELECT wert FROM tresfeldwert WHERE id_reservation=? AND id_resfeldtyp=11"
                              " AND resfeldindex=?",
                              {id, m_station->beds().at(bed)})
                .toString());
        qint64 share = 0;
        for (const QString &night : list)
            share += clDecimalString::roundTo(night, 2).remove('.').toLongLong();
        QStringList nights;
        for (int night = 0; night < 3; ++night)
            nights << text(share / 3 + (night < share % 3 ? 1 : 0));
        QCOMPARE(list.size(), 3);
        for (QString &night : list)
            night = clDecimalString::roundDefault(night);
        QCOMPARE(list, nights);
        shares << share;
        adultPrices << text((share * 2 + 3) / 6);
    }
    std::sort(shares.begin(), shares.end());
    QCOMPARE(shares, (QList<qint64>{cents / 2, cents - cents / 2}));
    std::sort(adultPrices.begin(), adultPrices.end());
    QCOMPARE(price(adult).split(' '), adultPrices);
    QCOMPARE(price(infant), QString("0.00"));
}

// An interface paid 85.20 for two persons' two nights (21.30 a person and
// night, stored so); a third person joined the stay later at the tables'
// prices. "Recalculate all prices" keeps the interface's 85.20 on its own
// two persons, and the third still pays the tables' prices of her nights.
void tst_groupactions::recalculatingKeepsAJoinedPersonOnTheTables()
{
    const int offset = int(m_station->firstDay().daysTo(db()->lastDay())) - 32;
    const QDate arrival = m_station->firstDay().addDays(offset);
    clDict record = m_station->newRecord(4, 3, offset, 2);
    db()->CalcReservationPrices(record, 0);
    for (const QString n : {"0", "1"}) {
        record.insert("preis" + n, "21.30");
        record.insert("pricePerNight" + n, "[21.30,21.30]");
    }
    const int interfaceBooking = db()->UpdateReservation(record, 0);
    const int other = book(7, 1, offset, 2);
    QVERIFY(interfaceBooking > 0 && other > 0);
    const QVariantList payment = {reservationId(interfaceBooking),
                                  "{\"zahlungsart\":1,\"dauer\":2,\"netto\":\"85.20\",\"kommProzent\":15,"
                                  "\"kommBetrag\":\"12.78\"}"};
    const QString insert = "INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                           " VALUES (?, 4, 0, ?)";
    QVERIFY(m_station->serverExec(insert, payment) && db()->ExecSQL(insert, payment));
    QString expected = "85.20";
    for (int night = 0; night < 2; ++night)
        expected = clDecimalString::add(expected, m_station->serverTablePrice(m_station->beds().at(6),
                                                                              arrival.addDays(night)));
    joinGroup({other}, interfaceBooking);

    DlgGroupingReservationBase *dialog = openGroupDialog(interfaceBooking);
    QVERIFY(dialog);
    m_station->answers().answers.insert("RepriceGroupQuestion", QMessageBox::Yes);
    runMenu(dialog, other, DlgGroupingReservationBase::tr("Recalculate all prices"));
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?",
                                    {interfaceBooking})
                 .toString(),
             clDecimalString::roundDefault(expected));
}

int tst_groupactions::bookTonight(int status)
{
    const QDate today = moCommon::instance()->businessDate();
    int bed = 0;
    QSqlQuery free = db()->OpenQuery("SELECT bett_id FROM tbett WHERE matratze=0 ORDER BY bett_id DESC");
    while (bed == 0 && free.next())
        if (db()->IsBedFree(free.value(0).toInt(), today, today.addDays(1)))
            bed = free.value(0).toInt();
    const int guest =
        m_station->serverValue("SELECT MIN(id_gast) FROM tgastdetail WHERE id_detailtyp=1 AND feld6 LIKE '%@%'")
            .toInt();
    if (bed == 0 || guest == 0)
        return 0;
    clDict record = m_station->newRecord(0, 1, 0, 1, guest);
    db()->SetPersonBed(record, 0, bed, guest, -1, 1, 0);
    record.insert("ankunft", dateKeyText(today));
    record.insert("abreise", dateKeyText(today.addDays(1)));
    record.insert("status", status);
    record = m_station->withPayment(record, "20.00", "paid on arrival");
    return db()->UpdateReservation(record, 0);
}

bool tst_groupactions::pathStored(const QString &path, int resNr, int other, int movedTo)
{
    const auto column = [this](const QString &name, int number) {
        return m_station->serverValue("SELECT " + name + " FROM treservation WHERE res_nr=?", {number});
    };
    if (path == "grid move")
        return m_station
                   ->serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                                 " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=? AND id_bett=?",
                                 {resNr, movedTo})
                   .toInt()
               > 0;
    if (path == "grid check-in")
        return column("status", resNr).toInt() == 3;
    if (path == "grid check-out")
        return column("status", resNr).toInt() == 6;
    if (path == "group separation")
        return column("id_parent", other).toInt() == 0;
    if (path == "group cancellation")
        return column("status", other).toInt() == 5;
    if (path == "split")
        return column("dauer", resNr).toInt() < 4;
    if (path.startsWith("combine") || path == "cancellation")
        return column("status", path.startsWith("combine") ? other : resNr).toInt() == 5;
    return false;
}

QString tst_groupactions::shape(int resNr, bool onServer)
{
    const QString sql =
        "SELECT status || ' ' || ankunft || ' ' || dauer"
        " || ' persons ' || (SELECT COUNT(*) FROM tperson WHERE id_reservation=reservation_id AND konflikt=0)"
        " || ' waiting ' || (SELECT COUNT(*) FROM tperson WHERE id_reservation=reservation_id AND konflikt<>0)"
        " || ' payments ' || (SELECT COUNT(*) || ' ' || printf('%.2f', IFNULL(SUM(betrag), 0)) FROM tzahlung"
        "                     WHERE id_reservation=reservation_id)"
        " FROM treservation WHERE res_nr=?";
    return onServer ? m_station->serverValue(sql, {resNr}).toString() : db()->QueryValue(sql, {resNr}).toString();
}

void tst_groupactions::writesMeetAnotherStationsChange_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    // "combine other": the other station changed the reservation the combination cancels.
    for (const char *path : {"grid move", "grid check-in", "grid check-out", "group separation",
                             "group cancellation", "split", "combine", "combine other", "cancellation"}) {
        QTest::newRow(qPrintable(QString(path) + ", store mine")) << QString(path) << int(QMessageBox::Save);
        QTest::newRow(qPrintable(QString(path) + ", take theirs")) << QString(path) << int(QMessageBox::Discard);
    }
}

// Another station ("Desk B") changed the remark and took a payment; this
// station, still showing the reservation as it was, moves, checks in or
// out, separates, splits, combines or cancels it, or cancels its group. Nothing is stored before
// the user is asked, with the other station and the time of its change;
// storing this station's change keeps the other's remark and payment, and
// taking the other version stores nothing of the change: the reservations
// of a split or a combination stay as the other station left them, and no
// new reservation is left behind, cancelled or not. The money is on the
// server once either way.
void tst_groupactions::writesMeetAnotherStationsChange()
{
    QFETCH(QString, path);
    QFETCH(int, answer);
    // Beds and days the other cases leave free.
    const int day = 10 + 5 * m_crossRound++;
    const QDate arrival = m_station->firstDay().addDays(day);
    const bool tonight = path.startsWith("grid check");
    const int resNr = tonight ? bookTonight(path == "grid check-in" ? 0 : 3) : book(8, 2, day, 4);
    QVERIFY(resNr > 0);
    int other = 0;
    if (path.startsWith("group") || path.startsWith("combine")) {
        // The combination moves the other's payment onto the one it keeps.
        other = book(10, 1, day, 4, path.startsWith("combine") ? "10.00" : QString());
        QVERIFY(other > 0);
        joinGroup({resNr, other}, resNr);
    }
    const int changed = path.startsWith("group") || path == "combine other" ? other : resNr;
    const QString remark = "changed at desk B";
    clDict theirs = m_station->withPayment(db()->GetReservation(changed), "15.00", "paid at desk B");
    theirs.insert("bemerkung", remark);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "updatereservation.php", theirs)));
    const QString stamp = m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {changed})
                              .toString();
    QVERIFY(db()->GetReservation(changed).value("bemerkung").toString() != remark);
    m_station->answers().answers.insert("ChangedAtStation", answer);
    const bool mine = answer == QMessageBox::Save;
    const QString reservations = "SELECT COUNT(*) FROM treservation";
    const int serverReservations = m_station->serverValue(reservations).toInt();
    const int replicaReservations = db()->QueryValue(reservations).toInt();
    const QString changedBefore = shape(changed, true);
    const QString partnerBefore = other == 0 ? QString() : shape(changed == resNr ? other : resNr, true);
    const QString money = "SELECT printf('%.2f', SUM(betrag)) FROM tzahlung JOIN treservation"
                          " ON id_reservation=reservation_id WHERE res_nr IN (?, ?) OR id_parent=?";
    const QVariantList involved = {resNr, other, reservationId(resNr)};
    const QString moneyBefore = m_station->serverValue(money, involved).toString();

    const int movedTo = m_station->beds().at(13);
    if (path == "grid move") {
        m_grid->showDay(arrival);
        m_grid->view()->MoveReservation(db()->GetReservation(resNr).value("person_id0").toInt(), movedTo);
    } else if (tonight) {
        m_grid->showDay(moCommon::instance()->businessDate());
        const QModelIndex bar = m_grid->barOf(resNr);
        QVERIFY(bar.isValid());
        if (path == "grid check-in")
            m_grid->model()->checkInAt(bar);
        else
            m_grid->model()->checkOutAt(bar, false, 0);
    } else {
        DlgGroupingReservationBase *dialog = openGroupDialog(resNr);
        QVERIFY(dialog);
        if (path == "group separation") {
            runMenu(dialog, other, DlgGroupingReservationBase::tr("Separate"));
        } else if (path == "split") {
            whenShown<DlgSplitReservation>([](DlgSplitReservation *split) {
                QTest::mouseClick(split->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
            });
            runMenu(dialog, resNr, DlgGroupingReservationBase::tr("Split"));
        } else if (path.startsWith("combine")) {
            dialog->tableViewReservationGroup()->selectAll();
            runMenu(dialog, resNr, DlgGroupingReservationBase::tr("Combine"));
        } else {
            whenShown<DlgInput>([](DlgInput *input) {
                QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
            });
            QPushButton *cancel = path == "cancellation"
                                      ? m_editor->findChild<QPushButton *>("pushButtonStorno")
                                      : dialog->findChild<QPushButton *>("pushButtonStornoWholeGroup");
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    }

    const QStringList asked = m_station->questionsAboutChangeAt("Desk B", stamp);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(clReplayStation::changeNamed("Desk B", stamp)), qPrintable(asked.first()));
    QCOMPARE(pathStored(path, resNr, other, movedTo), mine);
    if (!mine) {
        QCOMPARE(m_station->serverValue(reservations).toInt(), serverReservations);
        QCOMPARE(db()->QueryValue(reservations).toInt(), replicaReservations);
        QCOMPARE(shape(changed, true), changedBefore);
        if (path == "split" || path.startsWith("combine"))
            QCOMPARE(shape(changed == resNr ? other : resNr, true), partnerBefore);
    }
    // A split or combination not done says why, naming the reservation.
    if (!mine && (path == "split" || path.startsWith("combine"))) {
        const QString told = path == "split"
                                 ? DlgSplitReservation::tr("SplitMessageChangedElsewhere %1")
                                       .arg(clRecordNames::reservation(*db(), changed))
                                 : DlgGroupingReservationBase::tr("CombineNotDoneChangedElsewhere %1")
                                       .arg(clRecordNames::reservation(*db(), changed));
        QCOMPARE(m_station->answers().shown().last().text, told);
    }
    QVERIFY(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {changed})
                .toString()
                .contains(remark));
    // The payment once, every night once, no person without nights.
    const QString group = " FROM tperson JOIN treservation ON id_reservation=reservation_id"
                          " WHERE (res_nr IN (?, ?) OR id_parent=?) AND status<>5";
    const QVariantList numbers = {resNr, other, reservationId(resNr)};
    // Combined over the other station's version, its payment moved onto
    // the combined reservation.
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                               " WHERE (res_nr IN (?, ?) OR id_parent=?) AND text='paid at desk B'",
                               numbers)
                 .toInt(),
             1);
    QCOMPARE(m_station->serverValue(money, involved).toString(), moneyBefore);
    const int nights = path.endsWith("cancellation") ? (mine ? 0 : other == 0 ? 8 : 4)
                       : tonight                     ? 1
                       : other == 0                  ? 8
                                                     : 12;
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tbelegung JOIN (SELECT person_id" + group
                                        + ") ON id_person=person_id",
                                    numbers)
                 .toInt(),
             nights);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*)" + group
                                        + " AND NOT EXISTS (SELECT 1 FROM tbelegung WHERE id_person=person_id)",
                                    numbers)
                 .toInt(),
             0);
    // The replica shows what the server holds.
    QCOMPARE(db()->GetReservation(changed).value("bemerkung").toString().contains(remark), true);
    for (int number : {resNr, other})
        if (number != 0)
            QCOMPARE(shape(number, false), shape(number, true));
    if (path == "cancellation" && !mine)
        QCOMPARE(m_editor->remarkField()->toPlainText(), remark);
}

void tst_groupactions::keptOverAChangeExtrasAreTheServers_data()
{
    QTest::addColumn<QString>("path");
    // Days before the calendar's end, where the tables price the extras.
    QTest::addColumn<int>("daysBeforeEnd");
    // The late check-outs booked, what the other station stores, and what
    // this station's reservations hold then.
    QTest::addColumn<QString>("booked");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QStringList>("quantities");
    QTest::newRow("split by date") << "split by date" << 60 << "2" << "4" << QStringList{"2", "2"};
    QTest::newRow("split into single nights")
        << "split into nights" << 55 << "2" << "4" << QStringList{"1", "1", "1", "1"};
    QTest::newRow("split by persons") << "split by persons" << 50 << "2" << "4" << QStringList{"2", "2"};
    QTest::newRow("split by date, removed there")
        << "split by date" << 40 << "2" << "0" << QStringList{"0", "0"};
    // The new part refused: the reservation takes back the whole of what
    // the server held, though its share read before was that much.
    QTest::newRow("split by date, part refused")
        << "split by date, part refused" << 30 << "4" << "2" << QStringList{"2"};
    // What is held there and the other's 1.
    QTest::newRow("combined") << "combine" << 45 << "2" << "4" << QStringList{"5"};
    QTest::newRow("combined, removed there") << "combine" << 35 << "2" << "0" << QStringList{"1"};
}

// Another station ("Desk B") books a payment and changes or removes the late
// check-outs (2 to 4) while this station's replica still holds the booked
// quantity; this station splits or combines the reservation and keeps its
// change over the other's: the stored reservations hold what the server held
// (shared out by the split's nights or persons, or added to the other's),
// never a share of what this station read.
void tst_groupactions::keptOverAChangeExtrasAreTheServers()
{
    QFETCH(QString, path);
    QFETCH(int, daysBeforeEnd);
    QFETCH(QString, booked);
    QFETCH(QString, theirs);
    QFETCH(QStringList, quantities);
    const int dayOffset = int(m_station->firstDay().daysTo(db()->lastDay())) - daysBeforeEnd;
    const bool combine = path == "combine";
    const int resNr = bookWithLateCheckOuts(14, 2, dayOffset, booked);
    QVERIFY(resNr > 0);
    if (combine) {
        const int other = bookWithLateCheckOuts(13, 1, dayOffset, "1", "10.00");
        QVERIFY(other > 0);
        joinGroup({resNr, other}, resNr);
    }
    // The replica as the update pass brings it, before the other station's change.
    m_station->applyServerChanges();
    const QVariant lateCheckOut = lateCheckOutId();
    clDict changed = m_station->withPayment(db()->GetReservation(resNr), "15.00", "paid at desk B");
    for (clKeyIndex j; changed.contains("zusatzleistung_id" + j.text()); j++)
        if (changed.value("zusatzleistung_id" + j.text()) == lateCheckOut)
            changed.insert("z_anzahl" + j.text(), theirs);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "updatereservation.php", changed)));
    QCOMPARE(serverLateCheckOuts(resNr), theirs);
    QCOMPARE(db()->QueryValue("SELECT anzahl FROM tzusatz_x_reservation"
                              " WHERE id_reservation=? AND id_zusatzleistung=?",
                              {reservationId(resNr), lateCheckOut})
                 .toDouble(),
             booked.toDouble());
    const QString stamp = m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {resNr})
                              .toString();
    m_station->answers().answers.insert("ChangedAtStation", QMessageBox::Save);

    DlgGroupingReservationBase *dialog = openGroupDialog(resNr);
    QVERIFY(dialog);
    if (combine) {
        dialog->tableViewReservationGroup()->selectAll();
        runMenu(dialog, resNr, DlgGroupingReservationBase::tr("Combine"));
    } else {
        const QString mode = path == "split into nights" ? "radioButtonEveryNight"
                             : path == "split by persons" ? "radioButtonPersonen"
                                                          : "radioButtonAnkunft";
        whenShown<DlgSplitReservation>([mode](DlgSplitReservation *split) {
            split->findChild<QRadioButton *>(mode)->setChecked(true);
            QTest::mouseClick(split->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
        });
        // Its saves: the reservation shortened, again over the other's
        // change, then the new part, which loses the right.
        clTestUser user(1, "admin");
        if (path.endsWith("part refused"))
            user.refusedChecks = {3};
        runMenu(dialog, resNr, DlgGroupingReservationBase::tr("Split"));
    }

    QCOMPARE(m_station->questionsAboutChangeAt("Desk B", stamp).size(), 1);
    QStringList held;
    for (const QString &number :
         m_station
             ->serverValue("SELECT group_concat(res_nr) FROM (SELECT res_nr FROM treservation"
                           " WHERE (res_nr=? OR id_parent=?) AND status<>5 ORDER BY ankunft, res_nr)",
                           {resNr, reservationId(resNr)})
             .toString()
             .split(','))
        held << serverLateCheckOuts(number.toInt());
    QCOMPARE(held, quantities);
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=? AND text='paid at desk B'",
                               {resNr})
                 .toInt(),
             1);
}

void tst_groupactions::splitKeepsThePersonAddedElsewhere_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("daysBeforeEnd");
    // The price agreed for the added person, and its prices by night, or
    // none: then the price holds for every night.
    QTest::addColumn<QString>("stayPrice");
    QTest::addColumn<QStringList>("agreed");
    QTest::addColumn<QList<int>>("partNights");
    const QStringList agreed = {"30.00", "31.00", "70.00", "32.00"};
    QTest::newRow("split by date") << "radioButtonAnkunft" << 70 << "40.75" << agreed << QList<int>{2, 2};
    QTest::newRow("split into single nights") << "radioButtonEveryNight" << 76 << "40.75" << agreed
                                              << QList<int>{1, 1, 1, 1};
    QTest::newRow("split by date, a price for the whole stay") << "radioButtonAnkunft" << 82 << "33.00"
                                                               << QStringList() << QList<int>{2, 2};
}

// Another station ("Desk B") adds a third person for the whole stay while
// this station's replica still holds two; this station splits the stay and
// keeps its split over the other's change. The person then sleeps every
// night of the stay: in each part, on the bed Desk B gave it, at the prices
// of that part's nights, and each part's net is what its nights cost at the
// prices agreed for them (the booked persons' price holds for every night).
void tst_groupactions::splitKeepsThePersonAddedElsewhere()
{
    QFETCH(QString, mode);
    QFETCH(int, daysBeforeEnd);
    QFETCH(QString, stayPrice);
    QFETCH(QStringList, agreed);
    QFETCH(QList<int>, partNights);
    const int dayOffset = int(m_station->firstDay().daysTo(db()->lastDay())) - daysBeforeEnd;
    const int resNr = book(14, 2, dayOffset, 4);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    const int bed = m_station->beds().at(13);
    clReservationDict changed = db()->GetReservation(resNr);
    db()->SetPersonBed(changed, 2, bed, changed.value("id_gast").toInt(), -1, 1, 0);
    changed.insert("preis2", stayPrice);
    if (!agreed.isEmpty())
        changed.insert("pricePerNight2", "[" + agreed.join(',') + "]");
    QStringList booked;
    for (int i : {0, 1})
        booked << m_station->serverValue("SELECT preis FROM tperson WHERE person_id=?",
                                         {changed.value("person_id" + QString::number(i))})
                      .toString();
    QVERIFY(splitOverDeskB(changed, mode));

    // Each part in the order of its nights: its nights, the added person's
    // prices by night, the part's net.
    QStringList expected;
    int night = 0;
    for (int nights : partNights) {
        QStringList prices;
        QString net = "0.00";
        for (int k = night; k < night + nights; ++k) {
            prices << (agreed.isEmpty() ? stayPrice : agreed.at(k));
            for (const QString &bookedPrice : booked)
                net = clDecimalString::add(net, bookedPrice);
            net = clDecimalString::add(net, prices.last());
        }
        for (QString &price : prices)
            price = clDecimalString::roundDefault(price);
        expected << QString("%1 %2 %3").arg(nights).arg(prices.join(',')).arg(clDecimalString::roundDefault(net));
        night += nights;
    }
    QStringList stored;
    for (const QString &part :
         m_station
             ->serverValue("SELECT GROUP_CONCAT(part, '|') FROM (SELECT r.dauer || ';' || IFNULL((SELECT wert"
                           " FROM tresfeldwert WHERE id_reservation=r.reservation_id AND id_resfeldtyp=11"
                           " AND resfeldindex=?), '') || ';' || r.netto AS part"
                           " FROM tperson p JOIN treservation r ON r.reservation_id=p.id_reservation"
                           " WHERE (r.res_nr=? OR r.id_parent=?) AND r.status<>5 AND EXISTS (SELECT 1 FROM"
                           " tbelegung WHERE id_person=p.person_id AND id_bett=?) ORDER BY r.ankunft)",
                           {bed, resNr, reservationId(resNr), bed})
             .toString()
             .split('|')) {
        const QStringList fields = part.split(';');
        QStringList prices = clDB::ParsePriceList(fields.value(1));
        for (QString &price : prices)
            price = clDecimalString::roundDefault(price);
        stored << QString("%1 %2 %3").arg(fields.value(0), prices.join(','),
                                          clDecimalString::roundDefault(fields.value(2)));
    }
    QCOMPARE(stored, expected);
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                               " JOIN treservation ON id_reservation=reservation_id"
                               " WHERE (res_nr=? OR id_parent=?) AND status<>5 AND id_bett=?",
                               {resNr, reservationId(resNr), bed})
                 .toInt(),
             4);
}

void tst_groupactions::splitSharesTheCreditWithThePersonAddedElsewhere_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("daysBeforeEnd");
    // The beds of the two persons booked here and of the one added there
    // (indexes into the station's beds: 0-7 one room, 8-13 the next).
    QTest::addColumn<int>("firstBed");
    QTest::addColumn<int>("addedBed");
    // The parts the added person sleeps in, and for a split by rooms the bed
    // of the booked person who shares her part (-1: none asked).
    QTest::addColumn<int>("herParts");
    QTest::addColumn<int>("roomMate");
    QTest::newRow("split by date") << "radioButtonAnkunft" << 94 << 14 << 13 << 2 << -1;
    QTest::newRow("split into single nights") << "radioButtonEveryNight" << 100 << 14 << 13 << 4 << -1;
    QTest::newRow("split by rooms, she in the second room") << "radioButtonZimmer" << 106 << 7 << 9 << 1 << 8;
    QTest::newRow("split by rooms, she in the first room") << "radioButtonZimmer" << 112 << 7 << 5 << 1 << 7;
    QTest::newRow("split by persons, she in a part of her own") << "radioButtonPersonen" << 160 << 14 << 13 << 1 << -1;
}

// Two persons with a breakfast each night each. Desk B adds a third person
// at prices agreed by night, with her breakfasts, and takes the money for
// the whole stay, hers included, while this station's replica still holds
// two persons; this station splits and keeps its split. The person sleeps in
// the parts of her nights (of her room), once a night, and the money taken
// is shared out so that no part owes anything, extras included, nor holds
// more than it costs: the parts' payments add up to what was paid, booked
// once.
void tst_groupactions::splitSharesTheCreditWithThePersonAddedElsewhere()
{
    QFETCH(QString, mode);
    QFETCH(int, daysBeforeEnd);
    QFETCH(int, firstBed);
    QFETCH(int, addedBed);
    QFETCH(int, herParts);
    QFETCH(int, roomMate);
    const int dayOffset = int(m_station->firstDay().daysTo(db()->lastDay())) - daysBeforeEnd;
    const QVariant breakfast = breakfastId();
    const int resNr = bookWithBreakfasts(firstBed, dayOffset);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    const int bed = m_station->beds().at(addedBed);
    const QStringList agreed = {"30.00", "31.00", "70.00", "32.00"};
    clReservationDict changed = db()->GetReservation(resNr);
    db()->SetPersonBed(changed, 2, bed, changed.value("id_gast").toInt(), -1, 1, 0);
    changed.insert("preis2", "40.75");
    changed.insert("pricePerNight2", "[" + agreed.join(',') + "]");
    changed.insert("z_anzahl" + clExtraQuantities::entryOf(changed, breakfast), "12");
    // Three breakfasts a night, each night at the price its extras group
    // sets for it.
    QString paid = clDecimalString::multiply(
        m_station
            ->serverValue("SELECT printf('%.2f', SUM(zp.preis)) FROM tdatum d JOIN tzusatz_preis zp"
                          " ON zp.id_zusatz_gr=d.id_zusatz_gr AND zp.id_zusatzleistung=? WHERE d.datum>=?"
                          " AND d.datum<?",
                          {breakfast, changed.value("ankunft"), changed.value("abreise")})
            .toString(),
        "3");
    for (int i : {0, 1}) {
        const QString booked = m_station
                                   ->serverValue("SELECT preis FROM tperson WHERE person_id=?",
                                                 {changed.value("person_id" + QString::number(i))})
                                   .toString();
        paid = clDecimalString::add(paid, clDecimalString::multiply(booked, "4"));
    }
    for (const QString &price : agreed)
        paid = clDecimalString::add(paid, price);
    paid = clDecimalString::roundDefault(paid);
    changed = m_station->withPayment(changed, paid, "paid at desk B");
    QVERIFY(splitOverDeskB(changed, mode));
    m_station->answers().answers.clear();

    const QVariantList group = {resNr, reservationId(resNr)};
    const QString active = " JOIN treservation r ON r.reservation_id=p.id_reservation"
                           " WHERE (r.res_nr=? OR r.id_parent=?) AND r.status<>5";
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson p ON id_person=person_id" + active
                                        + " AND id_bett=?",
                                    group + QVariantList{bed})
                 .toInt(),
             4);
    QCOMPARE(m_station->serverValue("SELECT COUNT(DISTINCT r.reservation_id) FROM tbelegung JOIN tperson p"
                                    " ON id_person=person_id" + active + " AND id_bett=?",
                                    group + QVariantList{bed})
                 .toInt(),
             herParts);
    if (roomMate >= 0) {
        QCOMPARE(m_station->serverValue("SELECT COUNT(DISTINCT p.id_reservation) FROM tbelegung"
                                        " JOIN tperson p ON id_person=person_id" + active
                                            + " AND id_bett IN (?, ?)",
                                        group + QVariantList{bed, m_station->beds().at(roomMate)})
                     .toInt(),
                 1);
    }
    // What a part owes: its beds, its extras (each at the mean of the prices
    // of the part's own nights) and less what is paid on it.
    const QString extras = "IFNULL((SELECT SUM(x.anzahl * (SELECT AVG(zp.preis) FROM tdatum d JOIN tzusatz_preis zp"
                           " ON zp.id_zusatz_gr=d.id_zusatz_gr AND zp.id_zusatzleistung=x.id_zusatzleistung"
                           " WHERE d.datum>=r.ankunft AND d.datum<r.abreise)) FROM tzusatz_x_reservation x"
                           " WHERE x.id_reservation=r.reservation_id), 0)";
    const QString owing =
        m_station
            ->serverValue("SELECT IFNULL(GROUP_CONCAT(owes, ', '), '') FROM (SELECT res_nr || ' owes '"
                          " || printf('%.2f', due) AS owes, due FROM (SELECT r.res_nr, r.netto + " + extras
                              + " - (SELECT IFNULL(SUM(betrag), 0) FROM tzahlung WHERE id_reservation=r.reservation_id)"
                                " AS due FROM treservation r WHERE (r.res_nr=? OR r.id_parent=?) AND r.status<>5))"
                                " WHERE ABS(due) >= 0.005",
                          group)
            .toString();
    QCOMPARE(owing, QString());
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', SUM(betrag)) FROM tzahlung JOIN treservation r"
                                    " ON id_reservation=reservation_id WHERE (r.res_nr=? OR r.id_parent=?)"
                                    " AND r.status<>5",
                                    group)
                 .toString(),
             paid);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation r"
                                    " ON id_reservation=reservation_id WHERE (r.res_nr=? OR r.id_parent=?)"
                                    " AND text='paid at desk B'",
                                    group)
                 .toInt(),
             1);
}

void tst_groupactions::splitOverAnotherDesksPersonsPricesEachPartForItsOwn_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("daysBeforeEnd");
    // The beds of the two persons booked here; what Desk B does: adds a
    // person on the bed, removes the second person, moves him (or the first,
    // perhaps onto the bed of the second removed) to the bed, or swaps the
    // two persons' beds;
    // and the persons of each part a desk expects.
    QTest::addColumn<int>("firstBed");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("bed");
    QTest::addColumn<QList<int>>("partPersons");
    QTest::newRow("split by rooms, she in the second room")
        << "radioButtonZimmer" << 118 << 7 << "adds" << 9 << QList<int>{1, 2};
    QTest::newRow("split by rooms, she in the first room")
        << "radioButtonZimmer" << 124 << 7 << "adds" << 5 << QList<int>{1, 2};
    QTest::newRow("split by rooms, she in a room of her own")
        << "radioButtonZimmer" << 148 << 7 << "adds" << 14 << QList<int>{1, 1, 1};
    QTest::newRow("split by persons") << "radioButtonPersonen" << 130 << 14 << "adds" << 13 << QList<int>{1, 1, 1};
    QTest::newRow("split by date, removed there")
        << "radioButtonAnkunft" << 136 << 14 << "removes" << -1 << QList<int>{1, 1};
    QTest::newRow("split into single nights, removed there")
        << "radioButtonEveryNight" << 142 << 14 << "removes" << -1 << QList<int>{1, 1, 1, 1};
    QTest::newRow("split by date, moved there")
        << "radioButtonAnkunft" << 154 << 14 << "moves" << 13 << QList<int>{2, 2};
    QTest::newRow("split by rooms, moved there into the other's room")
        << "radioButtonZimmer" << 166 << 7 << "moves" << 5 << QList<int>{2};
    QTest::newRow("split by rooms, moved there into a room no part holds")
        << "radioButtonZimmer" << 172 << 7 << "moves" << 14 << QList<int>{1, 1};
    QTest::newRow("split by rooms, the kept room's only person moved there into the other's room")
        << "radioButtonZimmer" << 178 << 7 << "moves the first" << 9 << QList<int>{2};
    QTest::newRow("split by rooms, swapped there")
        << "radioButtonZimmer" << 184 << 7 << "swaps" << 8 << QList<int>{1, 1};
    QTest::newRow("split by date, swapped there")
        << "radioButtonAnkunft" << 190 << 14 << "swaps" << 15 << QList<int>{2, 2};
    QTest::newRow("split by date, removed there, the first moved onto his bed")
        << "radioButtonAnkunft" << 196 << 14 << "removes, moves the first" << 15 << QList<int>{1, 1};
    QTest::newRow("split by rooms, removed there, the first moved onto his bed")
        << "radioButtonZimmer" << 202 << 7 << "removes, moves the first" << 8 << QList<int>{1};
}

// Two persons booked here for 4 nights with a breakfast each night each;
// Desk B adds a third person with her breakfasts (or removes the second
// person and his, or moves him to another bed), while this station's replica still
// holds the two; this station splits and keeps its split. Each part holds
// its own persons and a breakfast for each of them each of its nights, and
// the parts' beds together cost what Desk B's stay's beds cost.
void tst_groupactions::splitOverAnotherDesksPersonsPricesEachPartForItsOwn()
{
    QFETCH(QString, mode);
    QFETCH(int, daysBeforeEnd);
    QFETCH(int, firstBed);
    QFETCH(QString, change);
    QFETCH(int, bed);
    QFETCH(QList<int>, partPersons);
    const int dayOffset = int(m_station->firstDay().daysTo(db()->lastDay())) - daysBeforeEnd;
    const QVariant breakfast = breakfastId();
    const int resNr = bookWithBreakfasts(firstBed, dayOffset);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    clReservationDict changed = db()->GetReservation(resNr);
    if (change == "adds") {
        db()->SetPersonBed(changed, 2, m_station->beds().at(bed), changed.value("id_gast").toInt(), -1, 1, 0);
        changed.insert("preis2", "25.00");
    } else if (change == "moves" || change.endsWith("moves the first")) {
        if (change.startsWith("removes"))
            clDB::RemovePerson(changed, 1);
        const int who = change == "moves" ? 1 : 0;
        db()->SetPersonBed(changed, who, m_station->beds().at(bed), changed.value("id_gast").toInt(), -1, 1, 0);
        changed.insert("preis" + QString::number(who), "20.00");
    } else if (change == "swaps") {
        // Each of the two takes the other's bed.
        for (int who : {0, 1}) {
            db()->SetPersonBed(changed, who, m_station->beds().at(firstBed + 1 - who), changed.value("id_gast").toInt(),
                               -1, 1, 0);
            changed.insert("preis" + QString::number(who), "20.00");
        }
    } else {
        clDB::RemovePerson(changed, 1);
    }
    const int persons = change == "adds" ? 3 : change.startsWith("removes") ? 1 : 2;
    changed.insert("z_anzahl" + clExtraQuantities::entryOf(changed, breakfast), QString::number(persons * 4));
    QVERIFY(splitOverDeskB(changed, mode));
    m_station->answers().answers.clear();

    const int nights = mode == "radioButtonAnkunft" ? 2 : mode == "radioButtonEveryNight" ? 1 : 4;
    QStringList expected;
    for (int count : partPersons)
        expected << QString("%1 persons, %2 breakfasts").arg(count).arg(count * nights);
    QStringList stored = m_station
                             ->serverValue(
                                 "SELECT GROUP_CONCAT(part, '|') FROM (SELECT (SELECT COUNT(DISTINCT person_id)"
                                 " FROM tperson JOIN tbelegung ON id_person=person_id WHERE"
                                 " id_reservation=r.reservation_id) || ' persons, ' || (SELECT IFNULL(SUM(anzahl),"
                                 " 0) FROM tzusatz_x_reservation WHERE id_reservation=r.reservation_id AND"
                                 " id_zusatzleistung=?) || ' breakfasts' AS part FROM treservation r WHERE (r.res_nr=?"
                                 " OR r.id_parent=?) AND r.status<>5)",
                                 {breakfast, resNr, reservationId(resNr)})
                             .toString()
                             .split('|');
    for (QString &part : stored) {
        QStringList fields = part.split(", ");
        fields[1] = clQuantity::of(fields[1].section(' ', 0, 0)) + " breakfasts";
        part = fields.join(", ");
    }
    std::sort(expected.begin(), expected.end());
    std::sort(stored.begin(), stored.end());
    QCOMPARE(stored, expected);
    // The beds of the whole stay: 20.00 a night for each person booked
    // here, 25.00 for hers.
    const QString whole = change == "adds" ? "260.00" : change.startsWith("removes") ? "80.00" : "160.00";
    QCOMPARE(m_station
                 ->serverValue("SELECT printf('%.2f', SUM(netto)) FROM treservation"
                               " WHERE (res_nr=? OR id_parent=?) AND status<>5",
                               {resNr, reservationId(resNr)})
                 .toString(),
             whole);
    // And each part's beds cost its own persons' nights: 25.00 on the bed
    // Desk B gave her, 20.00 on every other.
    const int herBed = change == "adds" ? m_station->beds().at(bed) : -1;
    QCOMPARE(m_station
                 ->serverValue("SELECT IFNULL(GROUP_CONCAT(res_nr || ': ' || printf('%.2f', netto) || ' for '"
                               " || printf('%.2f', beds), ', '), '') FROM (SELECT r.res_nr, r.netto, (SELECT"
                               " IFNULL(SUM(CASE WHEN b.id_bett=? THEN 25 ELSE 20 END), 0) FROM tbelegung b JOIN"
                               " tperson p ON b.id_person=p.person_id WHERE p.id_reservation=r.reservation_id) AS beds"
                               " FROM treservation r WHERE (r.res_nr=? OR r.id_parent=?) AND r.status<>5)"
                               " WHERE ABS(netto - beds) >= 0.005",
                               {herBed, resNr, reservationId(resNr)})
                 .toString(),
             QString());
    // The bed Desk B gave is taken every night of the stay.
    if (bed >= 0) {
        QCOMPARE(m_station
                     ->serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson p ON id_person=person_id"
                                   " JOIN treservation r ON r.reservation_id=p.id_reservation"
                                   " WHERE (r.res_nr=? OR r.id_parent=?) AND r.status<>5 AND id_bett=?",
                                   {resNr, reservationId(resNr), m_station->beds().at(bed)})
                     .toInt(),
                 4);
    }
}

QStringList tst_groupactions::serverParts(int head)
{
    const QString rows =
        m_station
            ->serverValue("SELECT GROUP_CONCAT(part, '|') FROM (SELECT (SELECT GROUP_CONCAT(bed, ';') FROM"
                          " (SELECT DISTINCT b.id_bett || '=' || IFNULL(f.wert, '') AS bed FROM tperson p"
                          " JOIN tbelegung b ON b.id_person=p.person_id LEFT JOIN tresfeldwert f"
                          " ON f.id_reservation=p.id_reservation AND f.id_resfeldtyp=11 AND f.resfeldindex=b.id_bett"
                          " WHERE p.id_reservation=r.reservation_id ORDER BY b.id_bett)) || '#'"
                          " || printf('%.2f', r.netto) AS part FROM treservation r WHERE r.id_parent=?"
                          " AND r.res_nr<>? AND r.status<>5)",
                          {reservationId(head), head})
            .toString();
    QStringList parts;
    for (const QString &row : rows.split('|', Qt::SkipEmptyParts)) {
        QStringList beds;
        for (const QString &bed : row.section('#', 0, 0).split(';')) {
            QStringList nights = clDB::ParsePriceList(bed.section('=', 1));
            for (QString &night : nights)
                night = clDecimalString::roundDefault(night);
            beds << QString("%1 [%2]").arg(bed.section('=', 0, 0), nights.join(','));
        }
        parts << beds.join(", ") + " net " + row.section('#', 1);
    }
    std::sort(parts.begin(), parts.end());
    return parts;
}

void tst_groupactions::memberSplitByRoomsPricesEachPartForItsNights_data()
{
    QTest::addColumn<int>("daysBeforeEnd");
    // The bed (an index into the station's beds) Desk B moved the third
    // person to before the split; -1: none.
    QTest::addColumn<int>("movedTo");
    // Moved there without a bed, asking for that one (in conflict).
    QTest::addColumn<bool>("inConflict");
    QTest::newRow("split by rooms") << 208 << -1 << false;
    QTest::newRow("one moved there into the other room") << 214 << 6 << false;
    QTest::newRow("one put there in conflict for the other room") << 220 << 6 << true;
}

// A group: the head shown in the editor, a cancelled member, and a member
// of three persons for 4 nights, one in the first room and two in the next,
// each at prices agreed night by night. The member is split by rooms from
// the group's dialog (after Desk B moved the third person into the first
// room, or left her without a bed asking for one there, kept over that
// change). Each room's persons are a reservation of
// the group of their own, the member stays in it, each person keeps the
// prices of its nights on the bed it sleeps in, each part costs its
// persons' nights, and the dialog's total and due are those of the members
// that are not cancelled.
void tst_groupactions::memberSplitByRoomsPricesEachPartForItsNights()
{
    QFETCH(int, daysBeforeEnd);
    QFETCH(int, movedTo);
    QFETCH(bool, inConflict);
    const int dayOffset = int(m_station->firstDay().daysTo(db()->lastDay())) - daysBeforeEnd;
    const int head = book(2, 1, dayOffset, 4);
    const int cancelled = book(3, 1, dayOffset, 4);
    clReservationDict member = m_station->newRecord(7, 3, dayOffset, 4);
    const QList<QStringList> agreed = {{"30.00", "31.00", "70.00", "32.00"},
                                       {"22.00", "23.50", "24.00", "25.00"},
                                       {"26.00", "27.00", "28.00", "29.25"}};
    QMap<int, QString> pricesOfBed;
    for (int p = 0; p < 3; ++p) {
        QString sum = "0";
        for (const QString &price : agreed.at(p))
            sum = clDecimalString::add(sum, price);
        member.insert("preis" + QString::number(p), clDB::NightlyMean(sum, 4));
        member.insert("pricePerNight" + QString::number(p), "[" + agreed.at(p).join(',') + "]");
        pricesOfBed.insert(member.value("id_bett" + QString::number(p)).toInt(), agreed.at(p).join(','));
    }
    const int resNr = db()->UpdateReservation(member, 0);
    QVERIFY(head > 0 && cancelled > 0 && resNr > 0);
    joinGroup({head, cancelled, resNr}, head);
    QVERIFY(db()->StornoReservation(cancelled, "gone", db()->GetReservation(cancelled).value("last_update").toString()));
    m_station->applyServerChanges();
    if (movedTo >= 0) {
        clReservationDict changed = db()->GetReservation(resNr);
        const int from = changed.value("id_bett2").toInt();
        QCOMPARE(changed.value("pricePerNight2").toString(), "[" + pricesOfBed.value(from) + "]");
        const QString price = changed.value("preis2").toString();
        if (inConflict)
            db()->SetPersonBed(changed, 2, -1, changed.value("id_gast").toInt(),
                               changed.value("geschlecht2").toInt(), 1, m_station->beds().at(movedTo));
        else
            db()->SetPersonBed(changed, 2, m_station->beds().at(movedTo), changed.value("id_gast").toInt(), -1, 1, 0);
        changed.insert("preis2", price);
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "updatereservation.php", changed)));
        pricesOfBed.insert(m_station->beds().at(movedTo), pricesOfBed.take(from));
        m_station->answers().answers.insert("ChangedAtStation", QMessageBox::Save);
    }

    // Each room's beds, with their prices and the net they add up to.
    QMap<int, QStringList> bedsOfRoom;
    QMap<int, QString> netOfRoom;
    for (auto it = pricesOfBed.cbegin(); it != pricesOfBed.cend(); ++it) {
        const int room = m_station->serverValue("SELECT id_zimmer FROM tbett WHERE bett_id=?", {it.key()}).toInt();
        bedsOfRoom[room] << QString("%1 [%2]").arg(it.key()).arg(it.value());
        QString net = netOfRoom.value(room, "0");
        for (const QString &price : it.value().split(','))
            net = clDecimalString::add(net, price);
        netOfRoom.insert(room, net);
    }
    QStringList expected;
    for (auto it = bedsOfRoom.cbegin(); it != bedsOfRoom.cend(); ++it)
        expected << it.value().join(", ") + " net " + clDecimalString::roundDefault(netOfRoom.value(it.key()));
    std::sort(expected.begin(), expected.end());
    QCOMPARE(expected.size(), 2);

    DlgGroupingReservationBase *dialog = openGroupDialog(head);
    QVERIFY(dialog);
    whenShown<DlgSplitReservation>([](DlgSplitReservation *split) {
        auto *rooms = split->findChild<QRadioButton *>("radioButtonZimmer");
        QTest::mouseClick(rooms, Qt::LeftButton, {}, QPoint(6, rooms->height() / 2));
        QTest::mouseClick(split->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
    });
    QCOMPARE(listed(dialog), (QList<int>{head, resNr}));
    runMenu(dialog, resNr, DlgGroupingReservationBase::tr("Split"));
    m_station->answers().answers.clear();

    if (inConflict) {
        // She holds no bed to list: she is with the person of the room she
        // asks for.
        const QString partOf = "SELECT p.id_reservation FROM tperson p JOIN treservation r"
                               " ON r.reservation_id=p.id_reservation WHERE r.status<>5"
                               " AND (r.id_parent=? OR r.res_nr=?) AND r.res_nr<>? AND ";
        const QVariant hers = m_station->serverValue(partOf + "p.konflikt=?",
                                                     {reservationId(head), resNr, head, m_station->beds().at(movedTo)});
        const QVariant roomMate = m_station->serverValue(
            partOf + "EXISTS (SELECT 1 FROM tbelegung b JOIN tbett t ON t.bett_id=b.id_bett"
                     " WHERE b.id_person=p.person_id AND t.id_zimmer=(SELECT id_zimmer FROM tbett WHERE bett_id=?))",
            {reservationId(head), resNr, head, m_station->beds().at(movedTo)});
        QVERIFY(hers.isValid() && !hers.isNull());
        QCOMPARE(hers, roomMate);
    } else {
        QCOMPARE(serverParts(head), expected);
    }
    QCOMPARE(serverParent(resNr), reservationId(head));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);
    const QString active = m_station
                               ->serverValue("SELECT printf('%.2f', SUM(netto)) FROM treservation"
                                             " WHERE (res_nr=? OR id_parent=?) AND status<>5",
                                             {head, reservationId(head)})
                               .toString();
    QCOMPARE(listed(dialog).size(), 3);
    QCOMPARE(dialog->findChild<QLineEdit *>("lineEditPreisGesamt")->text(), active);
    QCOMPARE(dialog->findChild<QLineEdit *>("lineEditOffenGesamt")->text(), active);
}

QTEST_MAIN(tst_groupactions)
#include "tst_groupactions.moc"
