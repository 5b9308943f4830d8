#include "DlgEditReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QtTest>

// Two desks show one reservation's due; the other desk books it first. What
// this desk's "Paid" then books over it is asked, and the question's
// default, Escape and "Back" book nothing more.
class tst_paidelsewhere : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void openAmountAnotherDeskPaidIsNotBookedAgain_data();
    void openAmountAnotherDeskPaidIsNotBookedAgain();
};

void tst_paidelsewhere::openAmountAnotherDeskPaidIsNotBookedAgain_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter") << 40 << int(Qt::Key_Return) << 0;
    QTest::newRow("Escape") << 50 << int(Qt::Key_Escape) << 0;
    QTest::newRow("Back") << 60 << 0 << int(QMessageBox::Cancel);
}

// One person for two nights agreed at 20.00 a night, due 40.00. Both
// desks show it; the other desk books it, and then this desk presses "Paid"
// ("Bezahlt") and Ok. The dues dropped to nothing since this desk's amount
// was shown: the question's default, Escape and "Back" book nothing more,
// and the reservation is paid once.
void tst_paidelsewhere::openAmountAnotherDeskPaidIsNotBookedAgain()
{
    QFETCH(int, dayOffset);
    QFETCH(int, key);
    QFETCH(int, answer);
    const int resNr = makeStay(0, dayOffset);
    QVERIFY(resNr > 0);
    const QString due = QStringLiteral("40.00");
    QVERIFY(m_station->lockElsewhere(resNr));
    m_station->answers().answers.insert("desk2", QMessageBox::Ok);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(editor->openAmount(), due);

    clDict paidThere = m_station->withPayment(db()->GetReservation(resNr), due, "desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", paidThere)));
    editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    if (key != 0)
        m_station->answers().keys.insert("ReservationChangedElsewhere", key);
    else
        m_station->answers().answers.insert("ReservationChangedElsewhere", answer);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) || '|' || printf('%.2f', SUM(betrag)) FROM tzahlung JOIN treservation"
                               " ON id_reservation=reservation_id WHERE res_nr=?",
                               {resNr})
                 .toString(),
             "1|" + due);
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

QTEST_MAIN(tst_paidelsewhere)
#include "tst_paidelsewhere.moc"
