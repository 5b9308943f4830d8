#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// A group of three members of one person for two nights at 20.00 a night:
// 40.00 each. The editor shows the first member with a cash payment of its
// 40.00 typed and not saved yet, so the group dialog shows that member
// owing nothing and the group 80.00. The desk charges the guests' card with
// the 80.00 shown, then saves the editor at its questions' defaults. Each
// member is paid once, by what paid it: the cash on the first, the card on
// the two others; nothing is due and no member holds a credit.
class tst_groupchargetypedpayment : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void cardChargeLeavesTheEditorsTypedPaymentItsMember();

private:
    // What the server holds paid on the reservation with the text given.
    QString serverPaidWithText(int resNr, const QString &text) const;
};

QString tst_groupchargetypedpayment::serverPaidWithText(int resNr, const QString &text) const
{
    return m_station
        ->serverValue("SELECT printf('%.2f', IFNULL(SUM(betrag), 0)) FROM tzahlung JOIN treservation"
                      " ON id_reservation=reservation_id WHERE res_nr=? AND text=?",
                      {resNr, text})
        .toString();
}

void tst_groupchargetypedpayment::cardChargeLeavesTheEditorsTypedPaymentItsMember()
{
    const QList<int> group = makeGroupOfThree(120);
    QCOMPARE(group.size(), 3);
    const QByteArray stored = storeCard(group.at(2));
    QVERIFY2(stored.contains("added"), stored.constData());
    DlgEditReservation *editor = m_editors->open(group.at(0));
    QVERIFY(editor);
    DlgGroupingReservationBase *dialog = editor->groupingDialog();
    QVERIFY(dialog);

    clEditorDriver::typePayment(editor, "40.00");
    QCOMPARE(editor->openAmount(), QStringLiteral("0.00"));
    QTRY_COMPARE(dialog->lineEditOffenGesamt()->text(), QStringLiteral("80.00"));

    // The editor's questions: its save is wanted, every other is left
    // with Enter on its default.
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    for (const char *question : {"ReservationChangedElsewhere", "NewPaymentsOverPaidSince"})
        m_station->answers().keys.insert(DlgEditReservation::tr(question).left(20), Qt::Key_Return);
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgChargeCard", [](QWidget *card) {
        card->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        auto *amount = card->findChild<QLineEdit *>("lineEditBetrag");
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, "80.00");
        QTest::keyClicks(card->findChild<QLineEdit *>("lineEditBemerkung"), "Karte Gruppe");
        QTest::mouseClick(card->findChild<QPushButton *>("pushButtonChargeCard"), Qt::LeftButton);
        if (card->isVisible())
            card->close();
    });
    QTest::mouseClick(dialog->pushButtonChargeCardGroup(), Qt::LeftButton);
    m_station->useStationUser();
    if (editor->isModified())
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QCOMPARE(serverPaidWithText(group.at(0), "Karte Gruppe"), QStringLiteral("0.00"));
    QCOMPARE(serverPaidWithText(group.at(1), "Karte Gruppe"), QStringLiteral("40.00"));
    QCOMPARE(serverPaidWithText(group.at(2), "Karte Gruppe"), QStringLiteral("40.00"));
    for (int member : group)
        QCOMPARE(serverPaid(member), QStringLiteral("40.00"));
    m_station->answers().keys.clear();
    m_station->answers().answers.clear();
}

QTEST_MAIN(tst_groupchargetypedpayment)
#include "tst_groupchargetypedpayment.moc"
