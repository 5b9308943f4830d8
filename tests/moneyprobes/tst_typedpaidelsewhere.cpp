#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgSplitReservation.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clGroupMenu.h"
#include "clReplayStation.h"
#include "modalDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Two desks show one reservation's due. This desk opens its payments
// dialog, which offers the due; while it is open the other desk books that
// due. This desk then types the amount it was offered and saves. The dues
// dropped since the amount was shown, so the payment may be the same money:
// it is not booked again unasked, and the question's default, Escape,
// "Back" and the other version book nothing more; only keeping this
// version books it, also when the desk looked at its payments again before
// saving. The same holds for a refund typed while the other desk refunded
// the same credit. A payment typed or confirmed against dues that already
// show the other desk's payment is booked whatever the answer.
class tst_typedpaidelsewhere : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void typedPaymentOverAnotherDesksIsNotBookedAgain_data();
    void typedPaymentOverAnotherDesksIsNotBookedAgain();
    void paymentAgainstTheDuesShownIsBooked_data();
    void paymentAgainstTheDuesShownIsBooked();
    void paymentOverAPaymentReadSinceIsAsked_data();
    void paymentOverAPaymentReadSinceIsAsked();
    void refundOverAnotherDesksRefundIsNotBookedAgain_data();
    void refundOverAnotherDesksRefundIsNotBookedAgain();
    void refundTypedBeforeThisDesksSplitIsBooked_data();
    void refundTypedBeforeThisDesksSplitIsBooked();
    void typedAroundThisDesksSplitOverAnotherDesksIsNotBookedAgain_data();
    void typedAroundThisDesksSplitOverAnotherDesksIsNotBookedAgain();
    void refundTypedBeforeTheGroupsSplitIsBookedOnce_data();
    void refundTypedBeforeTheGroupsSplitIsBookedOnce();
    void paidAfterTheGroupsSplitBooksWhatIsOpen();
    void paymentTypedBeforeASplitCombinedBackIsBooked_data();
    void paymentTypedBeforeASplitCombinedBackIsBooked();

private:
    // The question about the other desk's change answered with key pressed
    // into the real box, or else with answer.
    void answerChangedElsewhere(int key, int answer);
    // The one question about the other desk's change asked since the
    // answers were cleared; empty when there was none or more.
    QString changedElsewhereQuestion() const;
    // One person for two nights at 20.00 a night, due 40.00, with the
    // deposit given, opened in an editor while the other desk holds its
    // lock; none when that failed or it does not show open as due.
    DlgEditReservation *openDue(int dayOffset, int &resNr, const QString &deposit = QString(),
                                const QString &open = QStringLiteral("40.00"));
    // That many persons for two nights at 20.00 a night each, with the
    // deposit given; its number, or 0 when it could not be stored.
    int makeStayOf(int persons, int dayOffset, const QString &deposit);
    // The stay split by persons from the group dialog beside its editor;
    // false when the dialog could not be shown.
    bool splitInGroupDialog(DlgEditReservation *editor, int resNr);
};

bool tst_typedpaidelsewhere::splitInGroupDialog(DlgEditReservation *editor, int resNr)
{
    if (!editor->groupingDialog() || !editor->groupingDialog()->isVisible())
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonToggleGrouping"), Qt::LeftButton);
    DlgGroupingReservationBase *dialog = editor->groupingDialog();
    if (!dialog)
        return false;
    whenShown<DlgSplitReservation>([](DlgSplitReservation *split) {
        split->findChild<QRadioButton *>("radioButtonPersonen")->setChecked(true);
        QTest::mouseClick(split->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
    });
    clGroupMenu::choose(dialog, resNr, DlgGroupingReservationBase::tr("Split"));
    return true;
}

int tst_typedpaidelsewhere::makeStayOf(int persons, int dayOffset, const QString &deposit)
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict record =
        m_station->withPayment(m_station->newRecord(0, persons, dayOffset, 2, guest), deposit, "deposit");
    return db()->UpdateReservation(record, 0);
}

DlgEditReservation *tst_typedpaidelsewhere::openDue(int dayOffset, int &resNr, const QString &deposit,
                                                    const QString &open)
{
    resNr = makeStay(0, dayOffset, deposit);
    if (resNr <= 0 || !m_station->lockElsewhere(resNr))
        return nullptr;
    m_station->answers().answers.insert("desk2", QMessageBox::Ok);
    DlgEditReservation *editor = m_editors->open(resNr);
    return editor && editor->openAmount() == open ? editor : nullptr;
}

void tst_typedpaidelsewhere::answerChangedElsewhere(int key, int answer)
{
    m_station->answers().questions.clear();
    if (key != 0)
        m_station->answers().keys.insert("ReservationChangedElsewhere", key);
    else
        m_station->answers().answers.insert("ReservationChangedElsewhere", answer);
}

QString tst_typedpaidelsewhere::changedElsewhereQuestion() const
{
    QStringList asked;
    for (const clMessageQuestion &question : m_station->answers().shown()) {
        if (question.text.contains(DlgEditReservation::tr("ReservationChangedElsewhere")))
            asked << question.text;
    }
    return asked.size() == 1 ? asked.first() : QString();
}

void tst_typedpaidelsewhere::typedPaymentOverAnotherDesksIsNotBookedAgain_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("looksAgain");
    QTest::newRow("Enter") << 70 << int(Qt::Key_Return) << 0 << "40.00" << false;
    QTest::newRow("Escape") << 80 << int(Qt::Key_Escape) << 0 << "40.00" << false;
    QTest::newRow("Back") << 90 << 0 << int(QMessageBox::Cancel) << "40.00" << false;
    QTest::newRow("other version") << 100 << 0 << int(QMessageBox::Discard) << "40.00" << false;
    QTest::newRow("keep mine") << 110 << 0 << int(QMessageBox::Save) << "80.00" << false;
    QTest::newRow("looked again, Enter") << 230 << int(Qt::Key_Return) << 0 << "40.00" << true;
    QTest::newRow("looked again, Back") << 240 << 0 << int(QMessageBox::Cancel) << "40.00" << true;
    QTest::newRow("looked again, keep mine") << 250 << 0 << int(QMessageBox::Save) << "80.00" << true;
}

// One person for two nights at 20.00 a night: due 40.00. Looking again, the
// desk opens the payments dialog once more after the other desk's payment
// reached it and leaves it with Ok, typing nothing: its payment was still
// typed against the dues before.
void tst_typedpaidelsewhere::typedPaymentOverAnotherDesksIsNotBookedAgain()
{
    QFETCH(int, dayOffset);
    QFETCH(int, key);
    QFETCH(int, answer);
    QFETCH(QString, paid);
    QFETCH(bool, looksAgain);
    int resNr = 0;
    DlgEditReservation *editor = openDue(dayOffset, resNr);
    QVERIFY(editor);
    const QString due = QStringLiteral("40.00");

    QString offered;
    bool paidThere = false;
    clEditorDriver::typePayment(editor, due, [&](QWidget *dialog) {
        offered = dialog->findChild<QLineEdit *>("lineEditRestbetrag")->text();
        // The other desk books the due while this desk's dialog shows it.
        const clDict other = m_station->withPayment(db()->GetReservation(resNr), due, "desk2");
        paidThere = clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", other));
    });
    QVERIFY(paidThere);
    QCOMPARE(offered, due);
    if (looksAgain) {
        clEditorDriver::typePayment(editor, QString(), [&](QWidget *dialog) {
            offered = dialog->findChild<QLineEdit *>("lineEditRestbetrag")->text();
        });
        QCOMPARE(offered, QStringLiteral("-40.00"));
    }

    answerChangedElsewhere(key, answer);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QVERIFY(changedElsewhereQuestion().contains(clCrossChange::tr("NewPaymentsMayBePaidThere %1").arg(due)));
    QCOMPARE(serverPaid(resNr), paid);
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

void tst_typedpaidelsewhere::paymentAgainstTheDuesShownIsBooked_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("byPaid");
    QTest::addColumn<int>("key");
    QTest::newRow("payments dialog, Enter") << 130 << false << int(Qt::Key_Return);
    QTest::newRow("payments dialog, Escape") << 140 << false << int(Qt::Key_Escape);
    QTest::newRow("Paid, Enter") << 150 << true << int(Qt::Key_Return);
    QTest::newRow("Paid, Escape") << 160 << true << int(Qt::Key_Escape);
}

// Due 40.00; the other desk books 15.00, which reaches this desk's replica
// before its payment: the payments dialog offers 25.00, or "Paid" asks
// whether to book 25.00 and is told yes. That payment was meant for the
// dues as they stand, so whatever the question about the other desk's
// change is answered, it is booked, once: 40.00 paid in all.
void tst_typedpaidelsewhere::paymentAgainstTheDuesShownIsBooked()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, byPaid);
    QFETCH(int, key);
    int resNr = 0;
    DlgEditReservation *editor = openDue(dayOffset, resNr);
    QVERIFY(editor);
    const QString rest = QStringLiteral("25.00");
    const clDict other = m_station->withPayment(db()->GetReservation(resNr), "15.00", "desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", other)));

    if (byPaid) {
        m_station->answers().answers.insert("the due is now", QMessageBox::Yes);
        editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    } else {
        QString offered;
        clEditorDriver::typePayment(editor, rest, [&](QWidget *dialog) {
            offered = dialog->findChild<QLineEdit *>("lineEditRestbetrag")->text();
        });
        QCOMPARE(offered, rest);
    }
    QCOMPARE(editor->openAmount(), QStringLiteral("15.00"));

    answerChangedElsewhere(key, 0);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QVERIFY(changedElsewhereQuestion().contains(clCrossChange::tr("NewPaymentsBookedAnyway %1").arg(rest)));
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

void tst_typedpaidelsewhere::paymentOverAPaymentReadSinceIsAsked_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("paid");
    QTest::newRow("Enter") << 170 << int(Qt::Key_Return) << 0 << "40.00";
    QTest::newRow("Escape") << 180 << int(Qt::Key_Escape) << 0 << "40.00";
    QTest::newRow("No") << 190 << 0 << int(QMessageBox::No) << "40.00";
    QTest::newRow("Yes") << 200 << 0 << int(QMessageBox::Yes) << "80.00";
}

// Due 40.00; this desk types 40.00 in the payments dialog, then the other
// desk books 40.00. This desk moves the person to another bed, which is
// stored at once over the other desk's change and brings its payment into
// the editor's version. The typed payment was meant for the dues before:
// the save asks before booking it, and only "Yes" books it.
void tst_typedpaidelsewhere::paymentOverAPaymentReadSinceIsAsked()
{
    QFETCH(int, dayOffset);
    QFETCH(int, key);
    QFETCH(int, answer);
    QFETCH(QString, paid);
    const QList<int> beds = m_station->beds();
    int resNr = 0;
    DlgEditReservation *editor = openDue(dayOffset, resNr);
    QVERIFY(editor);
    const QString due = QStringLiteral("40.00");
    clEditorDriver::typePayment(editor, due);
    const clDict other = m_station->withPayment(db()->GetReservation(resNr), due, "desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", other)));

    const QString target = clEditorDriver::bedLabel(beds.at(5));
    clEditorDriver::whenModal(editor, "DlgInput", [target](QWidget *dialog) {
        auto *choice = dialog->findChild<QComboBox *>();
        choice->setCurrentIndex(choice->findText(target));
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    m_station->answers().answers.insert(DlgEditReservation::tr("MoveWarnPreisKat"), QMessageBox::Ok);
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(0)),
                                   ReservationPersonenView::MoveBed);
    QCOMPARE(serverPaid(resNr), due);
    QCOMPARE(clEditorDriver::rowOfBed(editor, beds.at(5)), 0);

    m_station->answers().questions.clear();
    const QString asked = DlgEditReservation::tr("NewPaymentsOverPaidSince %1 %2 %3").arg(due, "0.00", due);
    if (key != 0)
        m_station->answers().keys.insert(asked.left(20), key);
    else
        m_station->answers().answers.insert(asked.left(20), answer);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QStringList questions;
    for (const clMessageQuestion &question : m_station->answers().shown())
        questions << question.text;
    QCOMPARE(questions, QStringList(asked));
    QCOMPARE(serverPaid(resNr), paid);
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

void tst_typedpaidelsewhere::refundOverAnotherDesksRefundIsNotBookedAgain_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("paid");
    QTest::newRow("Enter") << 260 << int(Qt::Key_Return) << 0 << "40.00";
    QTest::newRow("Back") << 270 << 0 << int(QMessageBox::Cancel) << "40.00";
    QTest::newRow("keep mine") << 280 << 0 << int(QMessageBox::Save) << "20.00";
}

// Due 40.00 with a deposit of 60.00: 20.00 is to be given back. This desk
// types the refund while the other desk books it; the money left the till
// once, so the refund typed here is booked only when the user keeps it.
void tst_typedpaidelsewhere::refundOverAnotherDesksRefundIsNotBookedAgain()
{
    QFETCH(int, dayOffset);
    QFETCH(int, key);
    QFETCH(int, answer);
    QFETCH(QString, paid);
    const QString refund = QStringLiteral("-20.00");
    int resNr = 0;
    DlgEditReservation *editor = openDue(dayOffset, resNr, QStringLiteral("60.00"), refund);
    QVERIFY(editor);

    bool refundedThere = false;
    clEditorDriver::typePayment(editor, refund, [&](QWidget *) {
        const clDict other = m_station->withPayment(db()->GetReservation(resNr), refund, "desk2");
        refundedThere = clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", other));
    });
    QVERIFY(refundedThere);
    QCOMPARE(editor->openAmount(), QStringLiteral("0.00"));

    answerChangedElsewhere(key, answer);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QVERIFY(changedElsewhereQuestion().contains(clCrossChange::tr("NewPaymentsMayBePaidThere %1").arg(refund)));
    QCOMPARE(serverPaid(resNr), paid);
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

void tst_typedpaidelsewhere::refundTypedBeforeThisDesksSplitIsBooked_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("persons");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("refund");
    QTest::newRow("one split") << 290 << 2 << "100.00" << "-20.00";
    QTest::newRow("two splits") << 350 << 3 << "150.00" << "-30.00";
}

// Two persons for two nights at 20.00 a night, due 80.00, with a deposit of
// 100.00: 20.00 is to be given back. This desk types the refund, then splits
// one person off, which moves 40.00 of the deposit to her new reservation
// as credit and tells so. Nobody else booked anything: the refund is still
// this reservation's 20.00 to give back, and Ok books it without a question.
// With three persons (due 120.00, deposit 150.00, 30.00 back) each of two
// splits moves 40.00 out, and the kept person's part is left 40.00 paid.
void tst_typedpaidelsewhere::refundTypedBeforeThisDesksSplitIsBooked()
{
    QFETCH(int, dayOffset);
    QFETCH(int, persons);
    QFETCH(QString, deposit);
    QFETCH(QString, refund);
    const int resNr = makeStayOf(persons, dayOffset, deposit);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(editor->openAmount(), refund);
    clEditorDriver::typePayment(editor, refund);
    QCOMPARE(editor->openAmount(), QStringLiteral("0.00"));

    QCOMPARE(editor->personsTable()->model()->rowCount(), persons);
    QList<int> parts;
    for (int left = persons - 1; left >= 1; --left) {
        clEditorDriver::chooseFromMenu(editor, left, ReservationPersonenView::SplitBed);
        QTRY_COMPARE(editor->personsTable()->model()->rowCount(), left);
        const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
        QVERIFY(part != resNr);
        QCOMPARE(serverPaid(part), QStringLiteral("40.00"));
        parts << part;
    }

    m_station->answers().questions.clear();
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    const QString overPaidSince = DlgEditReservation::tr("NewPaymentsOverPaidSince %1 %2 %3").left(20);
    for (const clMessageQuestion &question : m_station->answers().shown())
        QVERIFY2(!question.text.startsWith(overPaidSince), qPrintable(question.text));
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    for (int part : parts)
        QCOMPARE(serverPaid(part), QStringLiteral("40.00"));
}

void tst_typedpaidelsewhere::typedAroundThisDesksSplitOverAnotherDesksIsNotBookedAgain_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("beforeSplit");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keptPaid");
    QTest::addColumn<QString>("partPaid");
    QTest::newRow("refund after the split, Enter") << 300 << false << int(Qt::Key_Return) << "100.00" << "-20.00"
                                                   << "40.00" << "40.00";
    QTest::newRow("refund after the split, Escape") << 310 << false << int(Qt::Key_Escape) << "100.00" << "-20.00"
                                                    << "40.00" << "40.00";
    QTest::newRow("refund before the split, Enter") << 320 << true << int(Qt::Key_Return) << "100.00" << "-20.00"
                                                    << "40.00" << "40.00";
    QTest::newRow("payment after the split, Enter") << 330 << false << int(Qt::Key_Return) << "60.00" << "20.00"
                                                    << "60.00" << "20.00";
    QTest::newRow("payment before the split, Enter") << 340 << true << int(Qt::Key_Return) << "60.00" << "20.00"
                                                     << "40.00" << "40.00";
}

// Two persons for two nights at 20.00 a night, due 80.00 (40.00 each). With
// a deposit of 100.00, 20.00 is to be given back; with 60.00, 20.00 is open.
// This desk types that amount and splits one person off, which moves the
// credit beyond the kept person's 40.00 to her part; the other desk books
// the same amount on the kept reservation before or after the split. The
// money passed the till once: at Ok's default nothing more is booked.
void tst_typedpaidelsewhere::typedAroundThisDesksSplitOverAnotherDesksIsNotBookedAgain()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, beforeSplit);
    QFETCH(int, key);
    QFETCH(QString, deposit);
    QFETCH(QString, typed);
    QFETCH(QString, keptPaid);
    QFETCH(QString, partPaid);
    const int resNr = makeStayOf(2, dayOffset, deposit);
    QVERIFY(resNr > 0);
    QVERIFY(m_station->lockElsewhere(resNr));
    m_station->answers().answers.insert("desk2", QMessageBox::Ok);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(editor->openAmount(), typed);
    clEditorDriver::typePayment(editor, typed);
    const auto bookedThere = [&]() {
        const clDict other = m_station->withPayment(db()->GetReservation(resNr), typed, "desk2");
        return clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", other));
    };
    if (beforeSplit)
        QVERIFY(bookedThere());
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    clEditorDriver::chooseFromMenu(editor, 1, ReservationPersonenView::SplitBed);
    QTRY_COMPARE(editor->personsTable()->model()->rowCount(), 1);
    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(part != resNr);
    QCOMPARE(serverPaid(part), partPaid);
    if (!beforeSplit)
        QVERIFY(bookedThere());
    QCOMPARE(serverPaid(resNr), keptPaid);

    m_station->answers().questions.clear();
    m_station->answers().answers.clear();
    m_station->answers().keys.insert("ReservationChangedElsewhere", key);
    m_station->answers().keys.insert(DlgEditReservation::tr("NewPaymentsOverPaidSince %1 %2 %3").left(20), key);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QVERIFY(!m_station->answers().shown().isEmpty());
    QCOMPARE(serverPaid(resNr), keptPaid);
    QCOMPARE(serverPaid(part), partPaid);
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

void tst_typedpaidelsewhere::refundTypedBeforeTheGroupsSplitIsBookedOnce_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("refundedThere");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("keptPaid");
    QTest::newRow("nobody else, Enter") << 400 << false << int(Qt::Key_Return) << "40.00";
    QTest::newRow("nobody else, Escape") << 410 << false << int(Qt::Key_Escape) << "40.00";
    QTest::newRow("refunded there, Enter") << 420 << true << int(Qt::Key_Return) << "40.00";
    QTest::newRow("refunded there, Escape") << 430 << true << int(Qt::Key_Escape) << "40.00";
}

// Two persons for two nights at 20.00 a night, due 80.00, with a deposit of
// 100.00: 20.00 is to be given back. This desk types the refund in the
// editor, then splits the stay by persons from the group dialog beside it,
// which moves 40.00 of the deposit to the new part as credit. When nobody
// else refunded, Ok books the typed refund whatever the key: the kept part
// is left 40.00 paid, what its person costs. When the other desk gave the
// 20.00 back after the split, the refund may be that money: it is asked,
// and the question's default books nothing more.
void tst_typedpaidelsewhere::refundTypedBeforeTheGroupsSplitIsBookedOnce()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, refundedThere);
    QFETCH(int, key);
    QFETCH(QString, keptPaid);
    const QString refund = QStringLiteral("-20.00");
    const int resNr = makeStayOf(2, dayOffset, QStringLiteral("100.00"));
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(editor->openAmount(), refund);
    clEditorDriver::typePayment(editor, refund);
    QVERIFY(splitInGroupDialog(editor, resNr));
    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(part != resNr);
    QCOMPARE(serverPaid(part), QStringLiteral("40.00"));
    QCOMPARE(serverPaid(resNr), QStringLiteral("60.00"));
    if (refundedThere) {
        const clDict other = m_station->withPayment(db()->GetReservation(resNr), refund, "desk2");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", other)));
    }

    m_station->answers().questions.clear();
    m_station->answers().answers.clear();
    m_station->answers().keys.insert("ReservationChangedElsewhere", key);
    const QString overPaidSince = DlgEditReservation::tr("NewPaymentsOverPaidSince %1 %2 %3").left(20);
    m_station->answers().keys.insert(overPaidSince, key);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    bool asked = false;
    for (const clMessageQuestion &question : m_station->answers().shown())
        asked = asked || question.text.startsWith(overPaidSince)
                || question.text.contains(clCrossChange::tr("NewPaymentsMayBePaidThere %1").arg(refund));
    QCOMPARE(asked, refundedThere);
    QCOMPARE(serverPaid(resNr), keptPaid);
    QCOMPARE(serverPaid(part), QStringLiteral("40.00"));
    m_station->answers().keys.clear();
}

// Two persons for two nights at 20.00 a night, due 80.00, with a deposit of
// 60.00: 20.00 is open. The group dialog beside the editor splits the stay
// by persons, which moves the 20.00 the kept part holds beyond its 40.00 to
// the new part. Nobody else booked anything: "Paid" in the editor then asks
// nothing about another station and books nothing on the kept part, which
// owes nothing any more.
void tst_typedpaidelsewhere::paidAfterTheGroupsSplitBooksWhatIsOpen()
{
    const int resNr = makeStayOf(2, 440, QStringLiteral("60.00"));
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(editor->openAmount(), QStringLiteral("20.00"));
    QVERIFY(splitInGroupDialog(editor, resNr));
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));

    m_station->answers().questions.clear();
    editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    const QString otherStation = DlgEditReservation::tr(
        "Another station has booked a payment for this reservation meanwhile: the due is now %1, %2 was shown."
        "\n\nBook %1?").left(40);
    for (const clMessageQuestion &question : m_station->answers().shown())
        QVERIFY2(!question.text.startsWith(otherStation), qPrintable(question.text));
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
}

void tst_typedpaidelsewhere::paymentTypedBeforeASplitCombinedBackIsBooked_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << 450 << int(Qt::Key_Return);
    QTest::newRow("Escape") << 460 << int(Qt::Key_Escape);
}

// Two persons for two nights at 20.00 a night, due 80.00, with a deposit of
// 60.00: the guest pays the 20.00 open, typed in the editor. The group
// dialog beside it splits the stay by persons, which moves the 20.00 the
// kept part holds beyond its 40.00 to the new part, and combines the two
// back. Nobody else booked anything: the typed payment is booked at the
// save, once, whatever key answers a question, and it is not asked about as
// money booked meanwhile. The stay is paid 80.00.
void tst_typedpaidelsewhere::paymentTypedBeforeASplitCombinedBackIsBooked()
{
    QFETCH(int, dayOffset);
    QFETCH(int, key);
    const int resNr = makeStayOf(2, dayOffset, QStringLiteral("60.00"));
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(editor->openAmount(), QStringLiteral("20.00"));
    clEditorDriver::typePayment(editor, QStringLiteral("20.00"));
    QVERIFY(splitInGroupDialog(editor, resNr));
    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(part != resNr);
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    QCOMPARE(serverPaid(part), QStringLiteral("20.00"));

    m_station->answers().questions.clear();
    m_station->answers().answers.clear();
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    m_station->answers().keys.insert("ReservationChangedElsewhere", key);
    const QString overPaidSince = DlgEditReservation::tr("NewPaymentsOverPaidSince %1 %2 %3").left(20);
    m_station->answers().keys.insert(overPaidSince, key);
    DlgGroupingReservationBase *dialog = editor->groupingDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->groupModel()->rowCount(), 2);
    dialog->tableViewReservationGroup()->selectAll();
    clGroupMenu::choose(dialog, resNr, DlgGroupingReservationBase::tr("Combine"));
    const int kept = serverColumn(resNr, "status").toInt() == 5 ? part : resNr;
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QCOMPARE(serverPaid(kept), QStringLiteral("80.00"));
    const QString paidHere = clCrossChange::tr("NewPaymentsMayBePaidHere %1").arg(QStringLiteral("20.00"));
    for (const clMessageQuestion &question : m_station->answers().shown())
        QVERIFY2(!question.text.startsWith(overPaidSince) && !question.text.contains(paidHere),
                 qPrintable(question.text));
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

QTEST_MAIN(tst_typedpaidelsewhere)
#include "tst_typedpaidelsewhere.moc"
