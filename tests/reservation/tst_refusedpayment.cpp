#include "DlgEditReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "sqlText.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// A payment typed into the editor whose save the server refuses (it stores
// nothing and says why) is money the server has not booked: closing the
// editor names it, and Enter or Escape keeps it, as before any save.
class tst_refusedpayment : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void paymentOfARefusedSaveIsNamedOnClose_data();
    void paymentOfARefusedSaveIsNamedOnClose();

private:
    QStringList shownTexts() const;
};

QStringList tst_refusedpayment::shownTexts() const
{
    QStringList texts;
    for (const clMessageQuestion &question : m_station->answers().shown())
        texts << question.text;
    return texts;
}

void tst_refusedpayment::paymentOfARefusedSaveIsNamedOnClose_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("night");
    QTest::addColumn<int>("key");
    QTest::newRow("first night outside the server's calendar, Enter") << 20 << 0 << int(Qt::Key_Return);
    QTest::newRow("last night outside the server's calendar, Escape") << 30 << 1 << int(Qt::Key_Escape);
}

// One person for two nights; 30.00 cash typed into the payments dialog and
// Ok pressed. The server refuses the save: a night of the stay is no longer
// in its calendar (the replica still has it). The editor still
// shows 30.00 paid, and closing must name those 30.00 before anything drops
// them.
void tst_refusedpayment::paymentOfARefusedSaveIsNamedOnClose()
{
    QFETCH(int, dayOffset);
    QFETCH(int, night);
    QFETCH(int, key);
    const int resNr = makeStay(0, dayOffset);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);

    // A night of the stay leaves the server's calendar for the test, and
    // comes back.
    const int left = dateKeyText(QDate::fromString(serverColumn(resNr, "ankunft").toString(), "yyyyMMdd").addDays(night))
                         .toInt();
    const auto restore = qScopeGuard(
        [&] { m_station->serverExec("UPDATE tdatum SET datum=-datum WHERE datum=?", {-left}); });
    QVERIFY(m_station->serverExec("UPDATE tdatum SET datum=-datum WHERE datum=?", {left}));

    clEditorDriver::typePayment(editor, "30.00");
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseBezahlt")->text(), QString("30.00"));
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QVERIFY(editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                                    " WHERE res_nr=?",
                                    {resNr})
                 .toInt(),
             0);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseBezahlt")->text(), QString("30.00"));

    const QString question = DlgEditReservation::tr("MessageCheckSave");
    m_station->answers().keys.insert(question, key);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    const QString cash = m_station->serverValue("SELECT bezeichnung FROM tzahlungsart ORDER BY pos LIMIT 1").toString();
    const QString asked = shownTexts().value(shownTexts().size() - 1);
    QVERIFY2(asked.startsWith(question) && asked.contains("30.00 " + cash), qPrintable(shownTexts().join(" / ")));
    QVERIFY(editor->isVisible());
    m_station->answers().keys.clear();
}

QTEST_MAIN(tst_refusedpayment)
#include "tst_refusedpayment.moc"
