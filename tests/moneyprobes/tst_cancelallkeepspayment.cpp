#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgInput.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "modalDialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// A deposit typed into a group member's payments and not yet saved, when the
// desk then cancels the whole group from the group dialog: the money the
// desk took is booked, or the desk is asked about it by its amount. It never
// goes without a word with the editor that held it.
class tst_cancelallkeepspayment : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void typedDepositIsNotDroppedByCancelAll();
};

void tst_cancelallkeepspayment::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

void tst_cancelallkeepspayment::typedDepositIsNotDroppedByCancelAll()
{
    const QList<int> group = makeGroupOfThree(520);
    QCOMPARE(group.size(), 3);
    DlgEditReservation *editor = m_editors->open(group.at(0));
    QVERIFY(editor);
    QPointer<DlgGroupingReservationBase> dialog = editor->groupingDialog();
    QVERIFY(dialog);
    const QString deposit = QStringLiteral("30.00");
    clEditorDriver::typePayment(editor, deposit);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseBezahlt")->text(), deposit);

    const int shownBefore = m_station->answers().shown().size();
    whenShown<DlgInput>([](DlgInput *input) {
        QTest::keyClicks(input->findChild<QTextEdit *>(), "Bus cancelled");
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonStornoWholeGroup"), Qt::LeftButton);
    QCOMPARE(dropUnusedAnswers(), 0);

    const QString booked = serverPaid(group.at(0));
    bool named = false;
    for (const clMessageQuestion &question : m_station->answers().shown().mid(shownBefore))
        named = named || question.text.contains(deposit);
    QVERIFY2(booked == deposit || named,
        qPrintable(QStringLiteral("booked %1, and no question named the deposit").arg(booked)));
}

QTEST_MAIN(tst_cancelallkeepspayment)
#include "tst_cancelallkeepspayment.moc"
