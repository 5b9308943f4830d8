#include "DlgEditReservation.h"
#include "FaultInjector.h"
#include "ReservationPersonenView.h"
#include "clConflictListEntry.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"
#include "clRecordNames.h"
#include "clReservationSplitter.h"
#include "clTestProbes.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QDate>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// A payment typed into the editor while the station is offline, and the
// same money booked by the other desk during the break. Whatever becomes of
// the rest of this station's change when the line is back (the server
// refuses it, it is cancelled here alone or with its group, the other desk
// cancelled the stay), the payment is not booked a second time unasked: it
// waits in the conflict list, whose table names it; keeping this station's
// version books it once, the other version books nothing, and "Back" leaves
// it listed. When the other desk took no money, the payment goes as before.
class tst_replaypaidelsewhere : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void paymentTakenThereIsNotBookedAgainUnasked_data();
    void paymentTakenThereIsNotBookedAgainUnasked();
    void paymentTakenThereIsToldInTheChoice_data();
    void paymentTakenThereIsToldInTheChoice();
    void ownPaymentWhoseAnswerWasLostIsNotListed();
    void refundTakenThereIsNotBookedAgainUnasked_data();
    void refundTakenThereIsNotBookedAgainUnasked();
    void otherVersionOfPaymentsLeavesTheStayCancelledHere();
    void paymentKeptOverACancellationSinceIsBookedOnce_data();
    void paymentKeptOverACancellationSinceIsBookedOnce();
    void paymentsAloneMetByMoneyThereSince_data();
    void paymentsAloneMetByMoneyThereSince();
    void creditOnAStayCancelledThereIsTold_data();
    void creditOnAStayCancelledThereIsTold();
    void creditIsToldOnce();
    void typedBeforeASplitOfflineIsBookedOnce_data();
    void typedBeforeASplitOfflineIsBookedOnce();
    void typedBeforeAGroupSplitOfflineIsBookedOnce_data();
    void typedBeforeAGroupSplitOfflineIsBookedOnce();

private:
    // The amount typed into the editor's payments dialog offline (with a
    // remark typed, when one is given) and saved with Ok; false when the
    // editor stayed open.
    bool payOffline(int resNr, const QString &amount, const QString &remark = QString());
    // What the desk does offline beside the payment, and the other desk's
    // cancellation; false when a step failed.
    bool changeOffline(const QString &path, int resNr);
    // The entries listed for the reservation that hold its payment for the
    // user's word.
    QList<clOfflineConflict> paymentEntries(int resNr) const;
    // The entry opened in the conflict list and answered with the window's
    // button; the lines of its table, as "field, item: before | theirs | mine".
    QStringList answerInWindow(const clOfflineConflict &entry, int answer);
    // The same, with what the desk is told on the way (messages with Ok alone).
    QStringList toldInWindow(const clOfflineConflict &entry, int answer);
    // The entry opened in the conflict list and left with "Back": the
    // window's text, whether it reads whole, and its bold lines as
    // answerInWindow gives them.
    // The entry opened in the conflict list with its choice window shown,
    // what else it asks answered (messages noted in m_told).
    void openShowingChoice(const clOfflineConflict &entry);
    QString explainedInWindow(const clOfflineConflict &entry, bool &whole, QStringList &bold);

    QStringList m_told;
};

void tst_replaypaidelsewhere::paymentTakenThereIsNotBookedAgainUnasked_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("paidThere");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("leftListed");

    const int save = QMessageBox::Save;
    const int other = QMessageBox::Discard;
    const int back = QMessageBox::Cancel;
    QTest::newRow("refused, keep mine") << 300 << "refused" << true << save << "80.00" << false;
    QTest::newRow("refused, other version") << 306 << "refused" << true << other << "40.00" << false;
    QTest::newRow("refused, Back") << 312 << "refused" << true << back << "40.00" << true;
    QTest::newRow("refused, not paid there") << 318 << "refused" << false << 0 << "40.00" << false;
    QTest::newRow("cancelled, keep mine") << 324 << "cancelled" << true << save << "80.00" << false;
    QTest::newRow("cancelled, other version") << 330 << "cancelled" << true << other << "40.00" << false;
    QTest::newRow("cancelled, not paid there") << 336 << "cancelled" << false << 0 << "40.00" << false;
    QTest::newRow("group cancelled, keep mine") << 342 << "group cancelled" << true << save << "80.00" << false;
    QTest::newRow("group cancelled, other version")
        << 348 << "group cancelled" << true << other << "40.00" << false;
    QTest::newRow("group cancelled, not paid there") << 354 << "group cancelled" << false << 0 << "40.00" << false;
    QTest::newRow("cancelled there, keep mine") << 360 << "cancelled there" << true << save << "80.00" << false;
    QTest::newRow("cancelled there, other version")
        << 366 << "cancelled there" << true << other << "40.00" << false;
    QTest::newRow("cancelled there, not paid there") << 372 << "cancelled there" << false << 0 << "40.00" << false;
}

bool tst_replaypaidelsewhere::payOffline(int resNr, const QString &amount, const QString &remark)
{
    DlgEditReservation *editor = m_editors->open(resNr);
    if (!editor)
        return false;
    m_station->goOffline("test");
    if (!remark.isEmpty())
        clEditorDriver::typeRemark(editor, remark);
    clEditorDriver::typePayment(editor, amount);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    return !editor->isVisible();
}

bool tst_replaypaidelsewhere::changeOffline(const QString &path, int resNr)
{
    if (path == QLatin1String("refused")) {
        // One night more, which the server's calendar no longer holds.
        clDict mine = db()->GetReservation(resNr);
        const QDate arrival = QDate::fromString(mine.value("ankunft").toString(), "yyyyMMdd");
        mine.insert("dauer", 3);
        mine.insert("abreise", arrival.addDays(3).toString("yyyyMMdd"));
        clDB::MarkPaid(mine);
        return db()->UpdateReservation(mine, 0) == resNr && m_station->dropCalendarNight(arrival.addDays(2));
    }
    if (path == QLatin1String("cancelled"))
        return db()->StornoReservation(resNr, "guest called",
                                       db()->GetReservation(resNr).value("last_update").toString());
    if (path == QLatin1String("group cancelled"))
        return db()->StornoGroupReservation(resNr, "group gone");
    return clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php", {{"res_nr", resNr}, {"comment", "cancelled at desk2"}}));
}

QList<clOfflineConflict> tst_replaypaidelsewhere::paymentEntries(int resNr) const
{
    QList<clOfflineConflict> entries;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.number == resNr
            && (entry.kind == clOfflineConflict::Change || entry.kind == clOfflineConflict::CancelledThere))
            entries << entry;
    }
    return entries;
}

QStringList tst_replaypaidelsewhere::answerInWindow(const clOfflineConflict &entry, int answer)
{
    const QMap<int, const char *> buttons = {{int(QMessageBox::Save), "pushButtonOverwrite"},
                                             {int(QMessageBox::Discard), "pushButtonTakeTheirs"},
                                             {int(QMessageBox::Cancel), "pushButtonBack"}};
    QStringList lines;
    QObject owner;
    clEditorDriver::whenModal(&owner, "DlgRecordChanges", [&](QWidget *window) {
        auto *table = window->findChild<QTableWidget *>("tableWidgetChanges");
        for (int row = 0; row < table->rowCount(); ++row)
            lines << table->item(row, 0)->text() + ", " + table->item(row, 1)->text() + ": "
                    + table->item(row, 2)->text() + " | " + table->item(row, 3)->text() + " | "
                    + table->item(row, 4)->text();
        QTest::mouseClick(window->findChild<QPushButton *>(buttons.value(answer)), Qt::LeftButton);
    });
    openShowingChoice(entry);
    return lines;
}

void tst_replaypaidelsewhere::openShowingChoice(const clOfflineConflict &entry)
{
    // Keeping this version of a stay cancelled there opens it again, asked so.
    const clMessageAnswerProvider given = messageAnswerProvider();
    setMessageAnswerProvider([this](const clMessageQuestion &question) {
        if (question.buttons == QMessageBox::Ok)
            m_told << question.text;
        return question.buttons & QMessageBox::Save ? kShowTheRealBox
            : question.buttons & QMessageBox::Yes   ? int(QMessageBox::Yes)
                                                    : int(QMessageBox::No);
    });
    clConflictListEntry::open(entry.title());
    setMessageAnswerProvider(given);
}

QStringList tst_replaypaidelsewhere::toldInWindow(const clOfflineConflict &entry, int answer)
{
    m_told.clear();
    answerInWindow(entry, answer);
    return m_told;
}

QString tst_replaypaidelsewhere::explainedInWindow(const clOfflineConflict &entry, bool &whole, QStringList &bold)
{
    QString text;
    QObject owner;
    clEditorDriver::whenModal(&owner, "DlgRecordChanges", [&](QWidget *window) {
        auto *label = window->findChild<QLabel *>("labelExplanation");
        text = label->text();
        whole = label->height() >= label->heightForWidth(label->width()) && window->height() >= window->minimumSizeHint().height();
        auto *table = window->findChild<QTableWidget *>("tableWidgetChanges");
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->font().bold())
                bold << table->item(row, 0)->text() + ", " + table->item(row, 1)->text() + ": "
                        + table->item(row, 2)->text() + " | " + table->item(row, 3)->text() + " | "
                        + table->item(row, 4)->text();
        }
        QTest::keyClick(window, Qt::Key_Return);
    });
    openShowingChoice(entry);
    return text;
}

// One person for two nights (a member of a group of three for the group's
// cancellation). Both desks read the stay; offline this desk takes 40.00 in
// its editor's payments dialog and saves; the other desk books 40.00 on the
// version it read.
void tst_replaypaidelsewhere::paymentTakenThereIsNotBookedAgainUnasked()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, path);
    QFETCH(bool, paidThere);
    QFETCH(int, answer);
    QFETCH(QString, paid);
    QFETCH(bool, leftListed);
    db()->ExecSQL("DELETE FROM ltconflict");
    const int resNr = path == QLatin1String("group cancelled") ? makeGroupOfThree(dayOffset).value(0)
                                                               : makeStay(0, dayOffset);
    QVERIFY(resNr > 0);
    const clDict theirs = m_station->withPayment(db()->GetReservation(resNr), "40.00", "desk2");

    QVERIFY(payOffline(resNr, "40.00"));
    QVERIFY(!m_station->queueRows().isEmpty());

    if (paidThere)
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    QVERIFY(changeOffline(path, resNr));
    m_editors->closeAll();
    const bool online = m_station->reconnect();
    QVERIFY(m_station->restoreCalendarNight());
    QVERIFY(online);
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    if (!paidThere)
        return;

    const QList<clOfflineConflict> entries = paymentEntries(resNr);
    QCOMPARE(entries.size(), 1);
    const QStringList lines = answerInWindow(entries.first(), answer);
    QVERIFY2(lines.filter("40.00").size() >= 2, qPrintable(lines.join('\n')));
    QCOMPARE(serverPaid(resNr), paid);
    QCOMPARE(paymentEntries(resNr).size(), leftListed ? 1 : 0);
}

void tst_replaypaidelsewhere::paymentTakenThereIsToldInTheChoice_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("credit");

    // One person for two nights at 20.00 a night: 40.00, paid at both
    // desks. The cancellation made here waits in the list beside the money
    // (the other desk changed the stay): the stay is open while chosen.
    QTest::newRow("remark changed") << 264 << "remark" << "40.00";
    QTest::newRow("cancelled here") << 270 << "cancelled" << "40.00";
}

// Offline this desk takes 40.00 (and changes the remark, or cancels the
// stay); the other desk books 40.00 on the version it read. The list names
// the entry as paid there, and its window says what the other desk booked,
// what "Save my version" books and the credit that leaves, with both
// stations; the other desk's payment is its change in bold. "Back" (the
// default) books nothing.
void tst_replaypaidelsewhere::paymentTakenThereIsToldInTheChoice()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, path);
    QFETCH(QString, credit);
    db()->ExecSQL("DELETE FROM ltconflict");
    const int resNr = makeStay(0, dayOffset);
    QVERIFY(resNr > 0);
    const clDict theirs = m_station->withPayment(db()->GetReservation(resNr), "40.00", "desk2");
    QVERIFY(payOffline(resNr, "40.00", path == QLatin1String("remark") ? QStringLiteral("late arrival") : QString()));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    if (path == QLatin1String("cancelled"))
        QVERIFY(changeOffline(path, resNr));
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    const QList<clOfflineConflict> entries = paymentEntries(resNr);
    QCOMPARE(entries.size(), 1);
    const clOfflineConflict &entry = entries.first();
    const QString named = clRecordNames::reservation(*db(), resNr, entry.mine);
    QCOMPARE(entry.title(), clOfflineConflict::tr("OfflineConflictChangePaidThere %1").arg(named));

    const QString cash = m_station
                             ->serverValue("SELECT bezeichnung FROM tzahlungsart WHERE zahlungsart_id="
                                           "(SELECT MIN(zahlungsart_id) FROM tzahlungsart)")
                             .toString()
                             .trimmed();
    bool whole = false;
    QStringList bold;
    const QString text = explainedInWindow(entry, whole, bold);
    QVERIFY2(whole, qPrintable(text));
    const QString told = clOfflineConflict::tr("OfflineConflictPaidThereText %1 %2 %3 %4 %5")
                             .arg(clOfflineConflict::side("desk2", entry.theirTime), cash + " 40.00 (desk2)",
                                  clOfflineConflict::side(entry.myStation, entry.myTime), cash + " 40.00",
                                  clOfflineConflict::tr("OfflineConflictThenCredit %1").arg(credit));
    QCOMPARE(text, entry.title() + "\n\n" + told);
    QCOMPARE(bold.filter("40.00 (desk2)").size(), 1);
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    QCOMPARE(paymentEntries(resNr).size(), 1);
}

// The payment sent ahead of the cancellation reaches the server, but its
// answer is lost. The money that came since is this station's own: the
// next replay neither asks about it nor books it again, and the
// cancellation goes.
void tst_replaypaidelsewhere::ownPaymentWhoseAnswerWasLostIsNotListed()
{
    db()->ExecSQL("DELETE FROM ltconflict");
    const int resNr = makeStay(0, 378);
    QVERIFY(resNr > 0);
    QVERIFY(payOffline(resNr, "40.00"));
    QVERIFY(changeOffline("cancelled", resNr));
    m_editors->closeAll();

    m_station->loseAnswer("updatereservation.php");
    QVERIFY(!m_station->reconnect());
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    QCOMPARE(paymentEntries(resNr).size(), 0);
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
}

void tst_replaypaidelsewhere::refundTakenThereIsNotBookedAgainUnasked_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("theirAmount");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<int>("listed");

    QTest::newRow("saved") << 384 << "saved" << "-20.00" << "40.00" << 1;
    QTest::newRow("cancelled") << 390 << "cancelled" << "-20.00" << "40.00" << 1;
    QTest::newRow("saved, another refund there") << 396 << "saved" << "-5.00" << "55.00" << 1;
    QTest::newRow("saved, paid there") << 402 << "saved" << "40.00" << "80.00" << 0;
}

// A stay paid 60.00 at this desk. Offline the desk gives 20.00 back in its
// editor's payments dialog, and the other desk books the same refund: the
// money left the till once, so the refund typed here waits in the list
// (as it does when the other desk gave back a different amount: which is
// the same money only the desk can tell). Money the other desk took is
// other money: the refund goes.
void tst_replaypaidelsewhere::refundTakenThereIsNotBookedAgainUnasked()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, path);
    QFETCH(QString, theirAmount);
    QFETCH(QString, paid);
    QFETCH(int, listed);
    db()->ExecSQL("DELETE FROM ltconflict");
    const int resNr = makeStay(0, dayOffset, "60.00");
    QVERIFY(resNr > 0);
    QCOMPARE(serverPaid(resNr), QStringLiteral("60.00"));
    const clDict theirs = m_station->withPayment(db()->GetReservation(resNr), theirAmount, "desk2");

    QVERIFY(payOffline(resNr, "-20.00"));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    if (path == QLatin1String("cancelled"))
        QVERIFY(changeOffline(path, resNr));
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());
    QCOMPARE(serverPaid(resNr), paid);
    QCOMPARE(paymentEntries(resNr).size(), listed);
}

// The payment typed offline waits listed beside the 40.00 the other desk
// took; before the desk answers, it cancels the stay here. Taking the other
// version of the payments books nothing and puts nothing back: the stay
// stays cancelled, and nothing is listed again that could open it.
void tst_replaypaidelsewhere::otherVersionOfPaymentsLeavesTheStayCancelledHere()
{
    db()->ExecSQL("DELETE FROM ltconflict");
    const int resNr = makeStay(0, 408);
    QVERIFY(resNr > 0);
    const clDict theirs = m_station->withPayment(db()->GetReservation(resNr), "40.00", "desk2");
    QVERIFY(payOffline(resNr, "40.00"));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());
    const QList<clOfflineConflict> entries = paymentEntries(resNr);
    QCOMPARE(entries.size(), 1);
    QVERIFY(db()->StornoReservation(resNr, "guest called",
                                    db()->GetReservation(resNr).value("last_update").toString()));
    m_station->applyServerChanges();

    answerInWindow(entries.first(), QMessageBox::Discard);
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    QCOMPARE(paymentEntries(resNr).size(), 0);
}

void tst_replaypaidelsewhere::paymentKeptOverACancellationSinceIsBookedOnce_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<bool>("keptReplyLost");
    QTest::addColumn<int>("second");

    const int reopen = QMessageBox::Save;
    const int keepCancelled = QMessageBox::Discard;
    QTest::newRow("reopen") << 414 << "late arrival" << false << reopen;
    QTest::newRow("keep cancelled") << 420 << "late arrival" << false << keepCancelled;
    QTest::newRow("kept reply lost, reopen") << 426 << "late arrival" << true << reopen;
    QTest::newRow("kept reply lost, keep cancelled") << 432 << "late arrival" << true << keepCancelled;
    QTest::newRow("payment alone") << 438 << "" << false << 0;
    QTest::newRow("payment alone, kept reply lost") << 444 << "" << true << 0;
}

// Offline, this desk writes a remark and takes 40.00; the other desk writes
// its own remark and takes 40.00 too, so the replay lists both. Before this
// desk answers, the other desk cancels the stay. "Save my version" books
// this desk's 40.00 and, the remark meeting a version changed since, lists
// the choice again as a change met by a cancellation (its reply lost once
// in some rows, and the choice made again). However that entry is answered
// (opened again, or left cancelled), the 40.00 stays booked once: the
// server holds what each desk took, 80.00. Listed for the payment alone (no
// remark typed here), keeping it books it onto the cancelled stay and asks
// nothing about opening it again.
void tst_replaypaidelsewhere::paymentKeptOverACancellationSinceIsBookedOnce()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, remark);
    QFETCH(bool, keptReplyLost);
    QFETCH(int, second);
    db()->ExecSQL("DELETE FROM ltconflict");
    const int resNr = makeStay(0, dayOffset);
    QVERIFY(resNr > 0);
    clDict theirs = m_station->withPayment(db()->GetReservation(resNr), "40.00", "desk2");
    theirs.insert("bemerkung", "pays at desk2");

    QVERIFY(payOffline(resNr, "40.00", remark));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    QList<clOfflineConflict> entries = paymentEntries(resNr);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(int(entries.first().kind), int(clOfflineConflict::Change));

    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php", {{"res_nr", resNr}, {"comment", "cancelled at desk2"}})));
    m_station->applyServerChanges();
    if (keptReplyLost) {
        m_station->loseAnswer("updatereservation.php", 2);
        answerInWindow(entries.first(), QMessageBox::Save);
        m_station->faults().clear();
        QCOMPARE(serverPaid(resNr), QStringLiteral("80.00"));
        QVERIFY(m_station->reconnect());
        entries = paymentEntries(resNr);
        QCOMPARE(entries.size(), 1);
    }
    answerInWindow(entries.first(), QMessageBox::Save);
    QCOMPARE(serverPaid(resNr), QStringLiteral("80.00"));
    entries = paymentEntries(resNr);
    if (remark.isEmpty()) {
        QCOMPARE(entries.size(), 0);
        QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
        return;
    }
    QCOMPARE(entries.size(), 1);
    QCOMPARE(int(entries.first().kind), int(clOfflineConflict::CancelledThere));

    answerInWindow(entries.first(), second);
    QCOMPARE(serverPaid(resNr), QStringLiteral("80.00"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt() == 5,
             second == QMessageBox::Discard);
    QCOMPARE(paymentEntries(resNr).size(), 0);
}

void tst_replaypaidelsewhere::paymentsAloneMetByMoneyThereSince_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("since");
    QTest::addColumn<bool>("cancelledSince");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<int>("listed");

    QTest::newRow("paid again there") << 450 << "40.00" << "40.00" << false << "80.00" << 1;
    QTest::newRow("refunded again there") << 456 << "-20.00" << "-20.00" << false << "40.00" << 1;
    QTest::newRow("cancelled and refunded there") << 462 << "40.00" << "-40.00" << true << "40.00" << 0;
}

// Offline this desk books an amount in the editor's payments dialog; the
// other desk books the same amount on the version it read, so the replay
// lists this desk's payment alone for the desk's word. Before the desk
// answers, the other desk books money once more (the dues drop again, or a
// refund is given again), or refunds its own and cancels the stay. "Save my
// version" was given for the dues the window showed: money booked there since
// is not met by booking this desk's amount unasked (the entry stays listed,
// nothing is booked, and kept once more it is booked once); a stay cancelled
// and refunded there takes this desk's money as the fact it is, and nothing
// is asked.
void tst_replaypaidelsewhere::paymentsAloneMetByMoneyThereSince()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, typed);
    QFETCH(QString, since);
    QFETCH(bool, cancelledSince);
    QFETCH(QString, paid);
    QFETCH(int, listed);
    db()->ExecSQL("DELETE FROM ltconflict");
    // A refund gives back part of what was paid before both desks read it.
    const int resNr = makeStay(0, dayOffset, typed.startsWith('-') ? QStringLiteral("80.00") : QString());
    QVERIFY(resNr > 0);
    const clDict theirs = m_station->withPayment(db()->GetReservation(resNr), typed, "desk2");
    QVERIFY(payOffline(resNr, typed));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());
    const QString paidWhenListed = serverPaid(resNr);
    QList<clOfflineConflict> entries = paymentEntries(resNr);
    QCOMPARE(entries.size(), 1);

    m_station->applyServerChanges();
    const clDict again = m_station->withPayment(db()->GetReservation(resNr), since, "desk2 again");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", again)));
    if (cancelledSince)
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
            "desk2", "stornoreservation.php", {{"res_nr", resNr}, {"comment", "cancelled at desk2"}})));
    m_station->applyServerChanges();
    QCOMPARE(serverPaid(resNr), clDecimalString::add(paidWhenListed, since));

    answerInWindow(entries.first(), QMessageBox::Save);
    QCOMPARE(serverPaid(resNr), paid);
    entries = paymentEntries(resNr);
    QCOMPARE(entries.size(), listed);
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt() == 5,
             cancelledSince);
    if (!listed)
        return;
    // Listed again over the money booked since, kept again: booked once.
    answerInWindow(entries.first(), QMessageBox::Save);
    QCOMPARE(serverPaid(resNr), clDecimalString::add(paid, typed));
    QCOMPARE(paymentEntries(resNr).size(), 0);
}

void tst_replaypaidelsewhere::creditOnAStayCancelledThereIsTold_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<bool>("paidThere");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("typed");

    const int reopen = QMessageBox::Save;
    const int keepCancelled = QMessageBox::Discard;
    QTest::newRow("payment alone kept") << 468 << "" << true << 0 << "40.00" << "" << "40.00";
    QTest::newRow("change kept, then left cancelled")
        << 474 << "late arrival" << true << keepCancelled << "40.00" << "" << "40.00";
    QTest::newRow("change kept, then opened again")
        << 480 << "late arrival" << true << reopen << "" << "" << "40.00";
    QTest::newRow("booked by the replay, left cancelled")
        << 486 << "late arrival" << false << keepCancelled << "40.00" << "" << "40.00";
    // The deposit given back offline: nothing stands as a credit.
    QTest::newRow("refund booked by the replay, left cancelled")
        << 492 << "late arrival" << false << keepCancelled << "" << "40.00" << "-40.00";
}

// Offline this desk takes 40.00 (and writes a remark in some rows); the
// other desk takes 40.00 too, so the replay lists this desk's payment, and
// then cancels the stay; or, without taking money, cancels it during the
// break, so the replay books the 40.00 on the cancelled stay and lists the
// change. Whatever answers leave the 40.00 on the cancelled stay, the desk
// is told at once that it stands there as a credit to be refunded, the list
// names it, and the editor shows it as the amount due back; opened again,
// the stay owes its nights and nothing is told.
void tst_replaypaidelsewhere::creditOnAStayCancelledThereIsTold()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, remark);
    QFETCH(bool, paidThere);
    QFETCH(int, second);
    QFETCH(QString, credit);
    QFETCH(QString, deposit);
    QFETCH(QString, typed);
    db()->ExecSQL("DELETE FROM ltconflict");
    const int resNr = makeStay(0, dayOffset, deposit);
    QVERIFY(resNr > 0);
    clDict theirs = m_station->withPayment(db()->GetReservation(resNr), "40.00", "desk2");
    if (!remark.isEmpty())
        theirs.insert("bemerkung", "pays at desk2");
    QVERIFY(payOffline(resNr, typed, remark));
    m_editors->closeAll();
    const clDict cancel = {{"res_nr", resNr}, {"comment", "cancelled at desk2"}};
    if (paidThere)
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    else
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "stornoreservation.php", cancel)));
    QVERIFY(m_station->reconnect());
    if (paidThere) {
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "stornoreservation.php", cancel)));
        m_station->applyServerChanges();
    }
    const QString paid = clDecimalString::roundDefault(clDecimalString::add(
        clDecimalString::add(deposit.isEmpty() ? "0" : deposit, typed), paidThere ? "40.00" : "0"));
    QList<clOfflineConflict> entries = paymentEntries(resNr);
    QCOMPARE(entries.size(), 1);
    QStringList told = toldInWindow(entries.first(), paidThere ? QMessageBox::Save : second);
    if (paidThere && !remark.isEmpty()) {
        entries = paymentEntries(resNr);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(int(entries.first().kind), int(clOfflineConflict::CancelledThere));
        QVERIFY2(told.filter("40.00").isEmpty(), qPrintable(told.join('\n')));
        told = toldInWindow(entries.first(), second);
    }
    QCOMPARE(serverPaid(resNr), paid);
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt() == 5,
             second != int(QMessageBox::Save));
    QCOMPARE(paymentEntries(resNr).size(), 0);
    m_station->applyServerChanges();
    QStringList listed;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.number == resNr)
            listed << entry.title();
    }
    if (credit.isEmpty()) {
        QVERIFY2(listed.isEmpty(), qPrintable(listed.join('\n')));
        QVERIFY2(told.filter("40.00").isEmpty(), qPrintable(told.join('\n')));
        return;
    }
    // Told once, naming the reservation and this desk's amount; listed so.
    const QStringList credits = told.filter(credit).filter(QString::number(resNr));
    QVERIFY2(credits.size() == 1, qPrintable(told.join("\n--\n")));
    QVERIFY2(listed.size() == 1 && listed.first().contains(credit) && listed.first().contains(QString::number(resNr)),
             qPrintable(listed.join('\n')));
    // Cancelled without a charge, the stay owes nothing: all paid is due back.
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseOffen")->text(), "-" + paid);
}

// The replay lists this desk's remark beside the other desk's; the other
// desk then cancels the stay, and this desk, in its editor, takes 30.00 on
// the stay as it read it and keeps the other version: the 30.00 stands as
// a credit on the cancelled stay, told at once. Told, it is not told again:
// neither when the desk opens the listed remark and goes back, nor when the
// station is online again.
void tst_replaypaidelsewhere::creditIsToldOnce()
{
    db()->ExecSQL("DELETE FROM ltconflict");
    const int resNr = makeStay(0, 498);
    QVERIFY(resNr > 0);
    clDict theirs = db()->GetReservation(resNr);
    theirs.insert("bemerkung", "remark at desk2");
    m_station->goOffline("test");
    clDict mine = db()->GetReservation(resNr);
    mine.insert("bemerkung", "remark here");
    QCOMPARE(db()->UpdateReservation(mine, 0), resNr);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    // The main window told the list's entries after the replay.
    clOfflineConflict::markTold(*db());

    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php", {{"res_nr", resNr}, {"comment", "cancelled at desk2"}})));
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clEditorDriver::typePayment(editor, "30.00");
    m_station->answers().questions.clear();
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Discard);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    m_station->answers().answers.clear();
    QCOMPARE(serverPaid(resNr), QStringLiteral("30.00"));
    QStringList told;
    for (const clMessageQuestion &question : m_station->answers().shown())
        told << question.text;
    const auto credit = [resNr](const QStringList &texts) {
        return texts.filter("30.00").filter(QString::number(resNr));
    };
    QVERIFY2(credit(told).size() == 1, qPrintable(told.join("\n--\n")));

    told = toldInWindow(listed.first(), QMessageBox::Cancel);
    QVERIFY2(credit(told).isEmpty(), qPrintable(told.join("\n--\n")));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 2);
    QStringList untold;
    for (const clOfflineConflict &entry : clOfflineConflict::untold(*db()))
        untold << entry.title();
    QVERIFY2(credit(untold).isEmpty(), qPrintable(untold.join('\n')));

    // Listed anew for the same cancellation, capped at the 30.00 the stay
    // holds, it is no news; another cancellation's is.
    m_station->applyServerChanges();
    clOfflineConflict told30;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.kind == clOfflineConflict::CreditOnCancelled)
            told30 = entry;
    }
    QVERIFY(told30.creditTold());
    const clOfflineConflict same = clOfflineConflict::listCredit(
        *db(), resNr, {{"status", 5}, {"last_update", told30.theirTime}}, told30.theirStation, "10.00");
    QCOMPARE(same.theirs, told30.theirs);
    QVERIFY(same.creditTold());
    const clOfflineConflict another = clOfflineConflict::listCredit(
        *db(), resNr, {{"status", 5}, {"last_update", "2030-01-01 10:00:00"}}, told30.theirStation, "10.00");
    QVERIFY(another.id != 0 && !another.creditTold());
    QCOMPARE(clOfflineConflict::untold(*db()).size(), 1);
}

void tst_replaypaidelsewhere::typedBeforeASplitOfflineIsBookedOnce_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("bookedThere");
    QTest::addColumn<QString>("keptPaid");
    QTest::addColumn<QString>("partPaid");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("changedThere");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("answeredPaid");
    QTest::addColumn<int>("lostAnswer");
    QTest::newRow("refund, nobody else") << 510 << "100.00" << "-20.00" << false << "40.00" << "40.00" << 0 << ""
                                         << 0 << "" << 0;
    QTest::newRow("refund, refunded there") << 516 << "100.00" << "-20.00" << true << "40.00" << "40.00" << 1 << ""
                                            << 0 << "" << 0;
    QTest::newRow("payment, nobody else") << 522 << "70.00" << "10.00" << false << "50.00" << "30.00" << 0 << ""
                                          << 0 << "" << 0;
    QTest::newRow("payment, paid there") << 528 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << ""
                                         << 0 << "" << 0;
    if (clTestProbes::on("MOVED_CREDIT_HELD")) {
        const int save = QMessageBox::Save;
        const int other = QMessageBox::Discard;
        QTest::newRow("refund, refunded and cancelled there")
            << 204 << "100.00" << "-20.00" << true << "40.00" << "40.00" << 1 << "cancelled there" << 0 << "" << 0;
        QTest::newRow("payment, paid and cancelled there")
            << 210 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "cancelled there" << 0 << "" << 0;
        QTest::newRow("refund, refunded there, refused")
            << 216 << "100.00" << "-20.00" << true << "40.00" << "40.00" << 1 << "refused" << 0 << "" << 0;
        QTest::newRow("payment, paid there, refused")
            << 222 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "refused" << 0 << "" << 0;
        QTest::newRow("payment, paid there, cancelled here")
            << 228 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "cancelled" << 0 << "" << 0;
        QTest::newRow("payment, paid there, kept")
            << 234 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "" << save << "60.00" << 0;
        QTest::newRow("payment, paid there, other version")
            << 240 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "" << other << "50.00" << 0;
        QTest::newRow("payment, paid and cancelled there, kept")
            << 246 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "cancelled there" << save << "60.00" << 0;
        QTest::newRow("payment, paid and cancelled there, other version")
            << 252 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "cancelled there" << other << "50.00" << 0;
        QTest::newRow("payment, paid there, cancelled here, kept")
            << 258 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "cancelled" << save << "60.00" << 0;
        QTest::newRow("payment, paid there, cancelled here, other version")
            << 6 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "cancelled" << other << "50.00" << 0;
        QTest::newRow("payment, paid there, refused, kept")
            << 12 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "refused" << save << "60.00" << 0;
        QTest::newRow("payment, paid there, refused, other version")
            << 18 << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "refused" << other << "50.00" << 0;
        // An answer of the replay's sends lost after the server stored it.
        for (int lost = 1; lost <= 3; ++lost) {
            const QByteArray n = QByteArray::number(lost);
            QTest::newRow(("payment, paid there, answer lost " + n).constData())
                << 24 + 6 * lost << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "" << 0 << "" << lost;
            QTest::newRow(("payment, paid and cancelled there, answer lost " + n).constData())
                << 54 + 6 * lost << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "cancelled there" << 0
                << "" << lost;
            QTest::newRow(("payment, paid there, cancelled here, answer lost " + n).constData())
                << 84 + 6 * lost << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "cancelled" << 0 << ""
                << lost;
            QTest::newRow(("payment, paid there, refused, answer lost " + n).constData())
                << 114 + 6 * lost << "70.00" << "10.00" << true << "50.00" << "30.00" << 1 << "refused" << 0 << ""
                << lost;
        }
    }
}

// Two persons for two nights at 20.00 a night, due 80.00. With a deposit of
// 100.00, 20.00 is to be given back; with 70.00, 10.00 is open. Offline this
// desk types that amount in its editor, splits one person off, which moves
// the stored credit beyond the kept person's 40.00 to her new part (40.00
// of the 100.00 as far as her due, 30.00 of the 70.00), and saves. When
// nobody else booked anything, the replay books the typed amount and
// nothing waits in the list. When the other desk booked the same amount
// during the break, the one typed here may be that money: it waits in the
// list, and the parts hold together what the till holds (80.00), the
// credit moved to the part included; so also when the other desk cancelled
// the stay after its booking, this desk cancelled it after the split, or the
// server refuses the rest of this desk's change (a night more it no longer
// sells), and when an answer of the replay's sends is lost after the server
// stored it (the replay read again does not take the credit it sent itself
// for money booked there). The desk's word on the listed money books it once
// or not at all; the moved credit stays where the split put it.
void tst_replaypaidelsewhere::typedBeforeASplitOfflineIsBookedOnce()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, deposit);
    QFETCH(QString, typed);
    QFETCH(bool, bookedThere);
    QFETCH(QString, keptPaid);
    QFETCH(QString, partPaid);
    QFETCH(int, listed);
    QFETCH(QString, changedThere);
    QFETCH(int, answer);
    QFETCH(QString, answeredPaid);
    QFETCH(int, lostAnswer);
    db()->ExecSQL("DELETE FROM ltconflict");
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict record = m_station->withPayment(m_station->newRecord(0, 2, dayOffset, 2, guest), deposit, "deposit");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const clDict theirs = m_station->withPayment(db()->GetReservation(resNr), typed, "desk2");
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    m_station->goOffline("test");
    clEditorDriver::typePayment(editor, typed);
    clEditorDriver::chooseFromMenu(editor, 1, ReservationPersonenView::SplitBed);
    QTRY_COMPARE(editor->personsTable()->model()->rowCount(), 1);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    if (bookedThere)
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    if (!changedThere.isEmpty())
        QVERIFY(changeOffline(changedThere, resNr));
    m_editors->closeAll();
    if (lostAnswer > 0) {
        m_station->loseAnswer("updatereservation.php", lostAnswer);
        m_station->reconnect();
        m_station->faults().clear();
    }
    QVERIFY(m_station->reconnect());
    QVERIFY(m_station->restoreCalendarNight());

    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(part != resNr);
    QCOMPARE(serverPaid(resNr), keptPaid);
    QCOMPARE(serverPaid(part), partPaid);
    const QList<clOfflineConflict> entries = paymentEntries(resNr);
    QCOMPARE(entries.size(), listed);
    if (answer == 0) {
        // Cancelled there, the stay stays cancelled.
        QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt() == 5,
                 changedThere == QLatin1String("cancelled there"));
        return;
    }
    answerInWindow(entries.first(), answer);
    QCOMPARE(serverPaid(resNr), answeredPaid);
    QCOMPARE(serverPaid(part), partPaid);
    if (changedThere != QLatin1String("cancelled"))
        return;
    // This desk's cancellation, met by the other desk's payment, waits too:
    // cancelled anyway, the stay is cancelled and its money stays as it is.
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.number == resNr && entry.kind == clOfflineConflict::Cancellation)
            answerInWindow(entry, QMessageBox::Save);
    }
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    QCOMPARE(serverPaid(resNr), answeredPaid);
    QCOMPARE(serverPaid(part), partPaid);
}

void tst_replaypaidelsewhere::typedBeforeAGroupSplitOfflineIsBookedOnce_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("changedThere");
    QTest::newRow("by persons") << 134 << int(clSplitParts::ByPersons) << "";
    QTest::newRow("by nights") << 140 << int(clSplitParts::ByNights) << "";
    QTest::newRow("by date") << 146 << int(clSplitParts::ByArrival) << "";
    QTest::newRow("by persons, cancelled there") << 152 << int(clSplitParts::ByPersons) << "cancelled there";
    QTest::newRow("by nights, cancelled there") << 158 << int(clSplitParts::ByNights) << "cancelled there";
    QTest::newRow("by persons, refused") << 164 << int(clSplitParts::ByPersons) << "refused";
}

// Two persons for two nights at 20.00 a night, due 80.00, paid 70.00. Offline
// this desk takes the open 10.00 in its editor and saves, then splits the
// stay as the group dialog does (by persons, by nights, by date after the
// first night); the other desk takes the same 10.00 during the break. The
// typed money waits in the list, and the stay and its parts hold together
// what the till holds for certain, 80.00: the credit a split moved is
// neither lost nor held twice.
void tst_replaypaidelsewhere::typedBeforeAGroupSplitOfflineIsBookedOnce()
{
    QFETCH(int, dayOffset);
    QFETCH(int, mode);
    QFETCH(QString, changedThere);
    db()->ExecSQL("DELETE FROM ltconflict");
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict record =
        m_station->withPayment(m_station->newRecord(0, 2, dayOffset, 2, guest), "70.00", "deposit");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const int before = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    const clDict theirs = m_station->withPayment(db()->GetReservation(resNr), "10.00", "desk2");
    QVERIFY(payOffline(resNr, "10.00"));
    m_editors->closeAll();
    clReservationSplitter splitter(*db());
    const QDate arrival = QDate::fromString(db()->GetReservation(resNr).value("ankunft").toString(), "yyyyMMdd");
    QCOMPARE(splitter.split(resNr, clSplitParts::Mode(mode), arrival.addDays(1)), clReservationSplitter::Done);
    QVERIFY(!splitter.newNumbers().isEmpty());
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    if (!changedThere.isEmpty())
        QVERIFY(changeOffline(changedThere, resNr));
    QVERIFY(m_station->reconnect());
    QVERIFY(m_station->restoreCalendarNight());

    const QString all = m_station
                            ->serverValue("SELECT printf('%.2f', IFNULL(SUM(betrag), 0)) FROM tzahlung JOIN"
                                          " treservation ON id_reservation=reservation_id"
                                          " WHERE res_nr=? OR res_nr>?",
                                          {resNr, before})
                            .toString();
    QCOMPARE(all, QStringLiteral("80.00"));
    QCOMPARE(paymentEntries(resNr).size(), 1);
}

QTEST_MAIN(tst_replaypaidelsewhere)
#include "tst_replaypaidelsewhere.moc"
