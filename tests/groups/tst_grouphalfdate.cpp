#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "ReservationGroupModel.h"
#include "clDateTyping.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

// Half of a member's arrival typed in its editor while the receptionist
// works in the group's window beside it. The group's list, read again
// there, shows the member as the editor has it: a half date is no arrival
// the editor has, so the member arrives as stored.
class tst_grouphalfdate : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void groupListShowsNoHalfTypedArrival_data();
    void groupListShowsNoHalfTypedArrival();
};

void tst_grouphalfdate::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

void tst_grouphalfdate::groupListShowsNoHalfTypedArrival_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typedFormat"); // the start of a date three days on
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("en: day and month") << "en" << "d/M" << 500;
    QTest::newRow("de: day") << "de" << "d" << 510;
}

// A group of three; the first member's editor with the group's window
// beside it. Half of an arrival three days on typed into the editor; then
// "Show all" ticked in the group's window, which lists the group again. The
// editor's member still arrives on its stored day there.
void tst_grouphalfdate::groupListShowsNoHalfTypedArrival()
{
    QFETCH(QString, language);
    QFETCH(QString, typedFormat);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    DlgEditReservation *editor = m_editors->open(group.at(0));
    QVERIFY(editor);
    DlgGroupingReservationBase *dialog = editor->groupingDialog();
    QVERIFY(dialog && dialog->isVisible());
    ReservationGroupModel *model = dialog->groupModel();
    QVERIFY(model);
    const QDate arrival = model->arrival(model->indexOfResNr(group.at(0)).row());
    QCOMPARE(editor->reservationRecord().value("ankunft").toString(), arrival.toString("yyyyMMdd"));

    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QLineEdit *arrivalText = clDateTyping::textOf(editor->findChild<QWidget *>("dateEditArrival"));
    QVERIFY(clEditorDriver::enterField(arrivalText, false));
    QTest::keyClick(arrivalText, Qt::Key_A, Qt::ControlModifier);
    const QString typed = arrival.addDays(3).toString(typedFormat);
    QTest::keyClicks(arrivalText, typed);

    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCheckBox *showAll = dialog->checkBoxShowAll();
    QTest::mouseClick(showAll, Qt::LeftButton, Qt::NoModifier, QPoint(8, showAll->height() / 2));
    QVERIFY(showAll->isChecked());

    QCOMPARE(arrivalText->text(), typed);
    QCOMPARE(model->arrival(model->indexOfResNr(group.at(0)).row()), arrival);
}

QTEST_MAIN(tst_grouphalfdate)
#include "tst_grouphalfdate.moc"
