#include "DlgEditReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Two desks show one reservation's due. This desk opens its payments
// dialog, which offers the due; while it is open the other desk books that
// due. This desk then types the amount it was offered and saves. The dues
// dropped since the amount was shown, so the payment may be the same money:
// it is not booked again unasked, and the question's default, Escape and
// "Back" book nothing more.
class tst_typedpaidelsewhere : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void typedPaymentOverAnotherDesksIsNotBookedAgain_data();
    void typedPaymentOverAnotherDesksIsNotBookedAgain();
};

void tst_typedpaidelsewhere::typedPaymentOverAnotherDesksIsNotBookedAgain_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter") << 70 << int(Qt::Key_Return) << 0;
    QTest::newRow("Escape") << 80 << int(Qt::Key_Escape) << 0;
    QTest::newRow("Back") << 90 << 0 << int(QMessageBox::Cancel);
}

// One person for two nights at 20.00 a night: due 40.00.
void tst_typedpaidelsewhere::typedPaymentOverAnotherDesksIsNotBookedAgain()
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

    if (key != 0)
        m_station->answers().keys.insert("ReservationChangedElsewhere", key);
    else
        m_station->answers().answers.insert("ReservationChangedElsewhere", answer);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QCOMPARE(serverPaid(resNr), due);
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

QTEST_MAIN(tst_typedpaidelsewhere)
#include "tst_typedpaidelsewhere.moc"
