#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgRecordChanges.h"
#include "DlgResolveConflicts.h"
#include "clConflictListEntry.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clGridWindow.h"
#include "clMoneyOracle.h"
#include "clMovedCredit.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"
#include "clReservationCombine.h"
#include "clReservationMerge.h"
#include "clResMarkBase.h"
#include "clShownChoice.h"
#include "clTestTranslator.h"
#include "moCommon.h"
#include "ReservationModel.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QtTest>

// Money that a combination or a group payment moved, as the choices about
// it show it: the conflict list names the stay the money will be booked on,
// and a choice shows each moved credit with the members it moves between.
class tst_movedmoneychoice : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void waitingMoneyNamesTheCombinedStay_data();
    void waitingMoneyNamesTheCombinedStay();
    void groupPaymentShowsTheMovedCredit_data();
    void groupPaymentShowsTheMovedCredit();
    void movedCreditNamesEachSide_data();
    void movedCreditNamesEachSide();

private:
    int guest(int index);
    QString guestName(int gastId);
    static QStringList cutLabels(const QWidget *window);
    void combineAtAnotherDesk(int kept, int other);
    // Whether the grid marks the bar of the reservation as waiting for a
    // choice in the conflict list ("waiting", "not waiting"; "no bar").
    QString awaitingChoice(int resNr);
};

void tst_movedmoneychoice::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

int tst_movedmoneychoice::guest(int index)
{
    return m_station->serverValue("SELECT gast_id FROM tgast ORDER BY gast_id LIMIT 1 OFFSET ?", {index}).toInt();
}

QString tst_movedmoneychoice::guestName(int gastId)
{
    return m_station->serverValue("SELECT name FROM tgast WHERE gast_id=?", {gastId}).toString();
}

// The labels of the window whose text does not fit the room they have.
QStringList tst_movedmoneychoice::cutLabels(const QWidget *window)
{
    QStringList cut;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        const bool fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                            : label->width() >= label->sizeHint().width();
        if (label->isVisible() && !fits)
            cut << label->text();
    }
    return cut;
}

// desk2 combines other into kept as its combination sends it: other's
// payments move to kept, other is cancelled with the note naming kept.
void tst_movedmoneychoice::combineAtAnotherDesk(int kept, int other)
{
    const clDict combined = clReservationMerge::withPayments(
        db()->GetReservation(kept), clReservationMerge::paymentsOf(db()->GetReservation(other)));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", combined)));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php",
        {{"res_nr", other}, {"comment", QStringLiteral("combined with res_no : %1").arg(kept)}})));
    m_station->applyServerChanges();
}

QString tst_movedmoneychoice::awaitingChoice(int resNr)
{
    // As the start does: the grid spans the days the replica holds.
    db()->ReadDateRange();
    clGridWindow grid(QSize(1200, 800));
    if (!grid.showExposed())
        return QStringLiteral("no grid");
    grid.showDay(QDate::fromString(db()->GetReservation(resNr).value("ankunft").toString(), "yyyyMMdd"));
    const QModelIndex bar = grid.barOf(resNr);
    if (!bar.isValid())
        return QStringLiteral("no bar");
    return grid.model()->cellStatusText(bar).contains(clResMarkBase::tr("AwaitingChoice")) ? QStringLiteral("waiting")
                                                                                             : QStringLiteral("not waiting");
}

void tst_movedmoneychoice::waitingMoneyNamesTheCombinedStay_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("combinedAgain");
    QTest::addColumn<bool>("againElsewhere");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("combinedThere");
    QTest::newRow("combined once") << 300 << false << false << "en" << false;
    QTest::newRow("combined once, in German") << 305 << false << false << "de" << false;
    QTest::newRow("the combined stay combined into a third") << 310 << true << false << "en" << false;
    QTest::newRow("the combined stay combined into a third at another desk") << 315 << true << true << "en" << false;
    QTest::newRow("combined at another desk") << 320 << false << false << "en" << true;
    QTest::newRow("combined at another desk, in German") << 325 << false << false << "de" << true;
}

// Taken here during the break on one stay while another desk took the same
// there, the money waits listed; back online the desk combines that stay
// into another (and that one into a third). Kept, the money is booked on
// the stay the guest is in now: the entry and its choice name that stay
// and its guest, not the stay cancelled by the combination. Combined at
// another desk, this station learns it from the cancelled stay's note
// alone, and names that stay as soon as the replica holds the note.
void tst_movedmoneychoice::waitingMoneyNamesTheCombinedStay()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, combinedAgain);
    QFETCH(bool, againElsewhere);
    QFETCH(QString, language);
    QFETCH(bool, combinedThere);
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    const int keptGuest = guest(0);
    const int otherGuest = guest(1);
    QVERIFY(keptGuest > 0 && otherGuest > 0 && guestName(keptGuest) != guestName(otherGuest));
    const QString text = QStringLiteral("deposit %1").arg(dayOffset);
    clDict keptRecord = m_station->newRecord(0, 1, dayOffset, 2, keptGuest);
    const int kept = db()->UpdateReservation(keptRecord, 0);
    clDict otherRecord = m_station->newRecord(1, 1, dayOffset, 2, otherGuest);
    const int other = db()->UpdateReservation(otherRecord, 0);
    QVERIFY(kept > 0 && other > 0);
    const clDict theirs = m_station->withPayment(db()->GetReservation(other), "15.00", "desk2");
    m_station->goOffline("test");
    clDict paid = m_station->withPayment(db()->GetReservation(other), "15.00", text);
    QCOMPARE(db()->UpdateReservation(paid, 0), other);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();

    clReservationCombine combine(*db());
    if (combinedThere)
        combineAtAnotherDesk(kept, other);
    else
        QCOMPARE(int(combine.combine(db()->GetReservation(kept), db()->GetReservation(other))),
                 int(clReservationCombine::Combined));
    int stay = kept;
    if (combinedAgain) {
        clDict thirdRecord = m_station->newRecord(2, 1, dayOffset, 2, keptGuest);
        stay = db()->UpdateReservation(thirdRecord, 0);
        QVERIFY(stay > 0);
        m_station->applyServerChanges();
        if (againElsewhere)
            combineAtAnotherDesk(stay, kept);
        else
            QCOMPARE(int(combine.combine(db()->GetReservation(stay), db()->GetReservation(kept))),
                     int(clReservationCombine::Combined));
    }

    QString entry;
    {
        DlgResolveConflicts list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QStringList entries = list.entries();
        for (const QString &listed : entries) {
            if (listed.contains(QString::number(other)) || listed.contains(QString::number(stay)))
                entry = listed;
        }
        // Shown whole: the entry's lines fit the list's width.
        const auto *view = list.findChild<QListView *>("listViewConflicts");
        const QRect shownAt = view->visualRect(view->model()->index(entries.indexOf(entry), 0));
        QVERIFY(shownAt.width() <= view->viewport()->width());
        QVERIFY(shownAt.height() >= view->sizeHintForIndex(view->model()->index(entries.indexOf(entry), 0)).height());
    }
    // The stay the money goes to, by its guest; the stay it was typed on by
    // its number alone, as combined into it.
    QVERIFY2(entry.contains(QString::number(stay)), qPrintable(entry));
    QVERIFY2(entry.contains(guestName(keptGuest)), qPrintable(entry));
    QVERIFY2(entry.contains(QString::number(other)), qPrintable(entry));
    QVERIFY2(!entry.contains(guestName(otherGuest)), qPrintable(entry));
    // The grid marks the bar of that stay as waiting for the choice.
    QCOMPARE(awaitingChoice(stay), QStringLiteral("waiting"));

    QStringList cut;
    const clShownChoice shown = clShownChoice::whileRunning([&] { clConflictListEntry::open(entry); },
                                                            "combined-money-choice-" + language, Qt::Key_Escape,
                                                            [&](QWidget *asked) { cut = cutLabels(asked); });
    QVERIFY(shown.wasShown());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    const QString explanation = shown.labels.join('\n');
    QVERIFY2(explanation.contains(QString::number(stay)), qPrintable(explanation));
    QVERIFY2(explanation.contains(QString::number(other)), qPrintable(explanation));
    QVERIFY2(!explanation.contains(guestName(otherGuest)), qPrintable(explanation));
    // Escape went back: the money still waits, on neither stay.
    QCOMPARE(clMoneyOracle(*m_station).paidWithText(stay, text), qint64(0));
    QCOMPARE(clMoneyOracle(*m_station).paidWithText(other, text), qint64(0));
}

void tst_movedmoneychoice::groupPaymentShowsTheMovedCredit_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("paidThere");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("language");
    // The credit's way as the language says it, with the giver and the taker.
    QTest::addColumn<QString>("way");
    // Whether taking the other version stores the credit too.
    QTest::addColumn<bool>("theirsStoreIt");
    // What the question says is booked whatever the desk chooses.
    QTest::addColumn<QString>("note");
    const QString english = "20.00 moved from reservation %1 to reservation %2";
    QTest::newRow("remark changed there") << 400 << false << false << "en" << english << true
                                          << "Your new payments of 20.00 are booked whatever you choose.";
    QTest::newRow("paid there") << 410 << true << false << "en" << english << false << "";
    QTest::newRow("paid there, in German")
        << 415 << true << false << "de" << "20.00 umgebucht von Reservierung %1 auf Reservierung %2" << false << "";
    QTest::newRow("paid there during the break") << 420 << true << true << "en" << english << true << "";
}

// The first member paid 20.00 over. This desk presses "Paid" with the
// group's due filled in (40.00 a member), which books 20.00 on the second
// member and moves the first one's credit of 20.00 to it; the other desk
// changes the second member's remark, or pays its due, meanwhile (during
// a break: the replay lists the money). The choice about the second member
// shows the credit moved from the first to the second, with its amount, in
// the column of each button that stores it; the money booked whatever is
// chosen is the money alone.
void tst_movedmoneychoice::groupPaymentShowsTheMovedCredit()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, paidThere);
    QFETCH(bool, offline);
    QFETCH(QString, language);
    QFETCH(QString, way);
    QFETCH(bool, theirsStoreIt);
    QFETCH(QString, note);
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    const QString over = clMoneyOracle::text(clMoneyOracle(*m_station).of(group.at(0)).open() + 2000);
    clReservationDict overpaid = m_station->withPayment(db()->GetReservation(group.at(0)), over, "Anzahlung");
    QCOMPARE(db()->UpdateReservation(overpaid, 0), group.at(0));
    const qint64 secondDue = clMoneyOracle(*m_station).of(group.at(1)).open();

    DlgGroupingReservationBase *dialog = m_editors->open(group.at(0))->groupingDialog();
    QVERIFY(dialog);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    clReservationDict changed = db()->GetReservation(group.at(1));
    if (paidThere)
        changed = m_station->withPayment(changed, clMoneyOracle::text(secondDue), "desk2");
    else
        changed.insert("bemerkung", "late arrival");
    QStringList cut;
    const auto keepMine = [&cut](QWidget *asked) {
        cut = cutLabels(asked);
        asked->findChild<QPushButton *>("pushButtonOverwrite")->click();
    };
    clShownChoice shown;
    if (offline) {
        m_station->goOffline("test");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
        m_station->sendAsOtherStation("desk2", "updatereservation.php", changed);
        m_editors->closeAll();
        QVERIFY(m_station->reconnect());
        m_station->applyServerChanges();
        QString entry;
        {
            DlgResolveConflicts list;
            for (const QString &listed : list.entries()) {
                if (listed.contains(QString::number(group.at(1))))
                    entry = listed;
            }
        }
        shown = clShownChoice::whileRunning([&] { clConflictListEntry::open(entry); },
                                            "group-moved-credit-listed-" + language, Qt::Key_Escape, keepMine);
    } else {
        m_station->afterNextPass(
            [&] { m_station->sendAsOtherStation("desk2", "updatereservation.php", changed); });
        shown = clShownChoice::whileRunning(
            [&] { QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton); },
            "group-moved-credit-" + language, Qt::Key_Escape, keepMine);
    }
    QVERIFY(shown.wasShown());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    const QString moved = way.arg(group.at(0)).arg(group.at(1));
    QStringList credit;
    for (const QStringList &row : shown.rows) {
        if (row.value(4).startsWith(moved))
            credit = row;
    }
    QVERIFY2(!credit.isEmpty(), qPrintable(moved));
    QCOMPARE(credit.value(2), QString());
    QCOMPARE(credit.value(3), theirsStoreIt ? credit.value(4) : QString());
    if (!note.isEmpty())
        QVERIFY2(shown.labels.join('\n').contains(note), qPrintable(shown.labels.join('\n')));
}

void tst_movedmoneychoice::movedCreditNamesEachSide_data()
{
    QTest::addColumn<QString>("language");
    // The reservations on the other side of the line's reservation 9.
    QTest::addColumn<QList<int>>("others");
    // Whether reservation 9 received the credit or gave it.
    QTest::addColumn<bool>("received");
    QTest::addColumn<QString>("line");
    QTest::newRow("from one") << "en" << QList<int>{5} << true << "20.00 moved from reservation 5 to reservation 9";
    QTest::newRow("from two") << "en" << QList<int>{5, 6} << true
                              << "20.00 moved from reservations 5 and 6 to reservation 9";
    QTest::newRow("from three") << "en" << QList<int>{5, 6, 7} << true
                                << "20.00 moved from reservations 5, 6 and 7 to reservation 9";
    QTest::newRow("to one") << "en" << QList<int>{5} << false << "20.00 moved from reservation 9 to reservation 5";
    QTest::newRow("to two") << "en" << QList<int>{5, 6} << false
                            << "20.00 moved from reservation 9 to reservations 5 and 6";
    QTest::newRow("to three") << "en" << QList<int>{5, 6, 7} << false
                              << "20.00 moved from reservation 9 to reservations 5, 6 and 7";
    QTest::newRow("from one, in German")
        << "de" << QList<int>{5} << true << "20.00 umgebucht von Reservierung 5 auf Reservierung 9";
    QTest::newRow("from two, in German")
        << "de" << QList<int>{5, 6} << true << "20.00 umgebucht von den Reservierungen 5 und 6 auf Reservierung 9";
    QTest::newRow("from three, in German")
        << "de" << QList<int>{5, 6, 7} << true
        << "20.00 umgebucht von den Reservierungen 5, 6 und 7 auf Reservierung 9";
    QTest::newRow("to one, in German")
        << "de" << QList<int>{5} << false << "20.00 umgebucht von Reservierung 9 auf Reservierung 5";
    QTest::newRow("to two, in German")
        << "de" << QList<int>{5, 6} << false << "20.00 umgebucht von Reservierung 9 auf die Reservierungen 5 und 6";
    QTest::newRow("to three, in German")
        << "de" << QList<int>{5, 6, 7} << false
        << "20.00 umgebucht von Reservierung 9 auf die Reservierungen 5, 6 und 7";
}

// A group payment moves one member's credit to several members, or several
// members' credits to one: the line of a moved credit names each side in
// words that fit the number of reservations on it.
void tst_movedmoneychoice::movedCreditNamesEachSide()
{
    QFETCH(QString, language);
    QFETCH(QList<int>, others);
    QFETCH(bool, received);
    QFETCH(QString, line);
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    const QString stamp = QStringLiteral("1700000000");
    const QString text = QStringLiteral("group payment");
    const QString share = received ? QStringLiteral("-20.00") : QStringLiteral("20.00");
    QMap<int, QString> moved{{9, received ? QStringLiteral("20.00") : QStringLiteral("-20.00")}};
    for (int other : others)
        moved.insert(other, share);
    const clMovedCredit::Underway underway(stamp, text, moved);
    QCOMPARE(clMovedCredit::way(*db(), 9, moved.value(9), stamp, text), line);
}

QTEST_MAIN(tst_movedmoneychoice)
#include "tst_movedmoneychoice.moc"
