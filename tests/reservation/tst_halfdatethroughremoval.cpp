#include "DlgEditReservation.h"
#include "FaultInjector.h"
#include "ReservationPersonenView.h"
#include "clDB.h"
#include "clDateTyping.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QLineEdit>
#include <QtTest>

// A person's removal is stored in the background; it may end while the
// receptionist is in the middle of typing the arrival. The half-typed date
// is no date the user gave: the editor's reservation keeps its stay.
class tst_halfdatethroughremoval : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void removalEndingMidDateKeepsTheStay_data();
    void removalEndingMidDateKeepsTheStay();
};

void tst_halfdatethroughremoval::removalEndingMidDateKeepsTheStay_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed"); // the start of a date, not yet finished
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de: day") << "de" << "2" << 372;
    QTest::newRow("en: day and month") << "en" << "13/1" << 378;
}

// Two persons; "-" on the second while the server answers slowly, then the
// arrival selected and the start of a date typed. The removal ends with the
// date unfinished: the reservation the editor holds still arrives as
// stored, and the field still shows what was typed.
void tst_halfdatethroughremoval::removalEndingMidDateKeepsTheStay()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int mainGuest = m_station
                              ->serverValue("SELECT MIN(id_gast) FROM tgastdetail WHERE id_detailtyp=1 AND "
                                            "feld6 LIKE '%@%'")
                              .toInt();
    clDict record = m_station->newRecord(12, 2, dayOffset, 2, mainGuest);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const QString arrival = dateKeyText(m_station->firstDay().addDays(dayOffset));
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QCOMPARE(editor->reservationRecord().value("ankunft").toString(), arrival);

    ReservationPersonenView *table = editor->personsTable();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(1, 0)).center());
    m_station->faults().delayAnswer(1500, 1, "updatereservation.php");
    QTest::keyClicks(table, "-");
    QLineEdit *arrivalText = clDateTyping::textOf(editor->findChild<QWidget *>("dateEditArrival"));
    QVERIFY(clEditorDriver::enterField(arrivalText, false));
    QTest::keyClick(arrivalText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(arrivalText, typed);
    QVERIFY2(table->model()->rowCount() == 2, "the removal ended before the typing: the test saw nothing");
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 1, 10000);

    QCOMPARE(arrivalText->text(), typed);
    QCOMPARE(editor->reservationRecord().value("ankunft").toString(), arrival);
    QCOMPARE(editor->reservationRecord().value("abreise").toString(),
             dateKeyText(m_station->firstDay().addDays(dayOffset + 2)));
}

QTEST_MAIN(tst_halfdatethroughremoval)
#include "tst_halfdatethroughremoval.moc"
