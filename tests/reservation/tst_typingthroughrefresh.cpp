#include "DlgEditGstPtr.h"
#include "DlgEditGuest.h"
#include "DlgEditReservation.h"
#include "FaultInjector.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateTyping.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// A date being typed into the reservation editor while the editor shows its
// reservation again for another reason: a removal of another person stored
// in the background ends (also one kept over another desk's change), or the
// main guest is saved in her own window. None is a reason to put back the
// date the field showed before: the text being typed stays as typed, the
// rest of it follows, and the save stores what was typed.
class tst_typingthroughrefresh : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void birthDateTypedWhileARemovalEndsIsKept_data();
    void birthDateTypedWhileARemovalEndsIsKept();
    void birthDateHalfTypedWhileTheMainGuestIsSavedIsKept_data();
    void birthDateHalfTypedWhileTheMainGuestIsSavedIsKept();
    void arrivalHalfTypedWhileAKeptRemovalEndsIsKept_data();
    void arrivalHalfTypedWhileAKeptRemovalEndsIsKept();

private:
    int storeGuest(const QString &name, int birthDate);
    QString serverGuest(int guest, const QString &column) const;
    static void clickRow(ReservationPersonenView *view, int row);
    // A reservation of two nights on beds of its own, its persons' guests as
    // given, and the demo hostel's main guest with all it asks of one.
    int ownReservation(int bedIndex, int dayOffset, const QList<int> &guests);
};

int tst_typingthroughrefresh::storeGuest(const QString &name, int birthDate)
{
    const int guest = m_station->serverValue("SELECT MAX(gast_id) + 1 FROM tgast").toInt();
    const QVariantList row = {guest, moCommon::instance()->hostelId(), name, "Jan", birthDate};
    const QString insert = "INSERT INTO tgast (gast_id, id_hostel, name, vorname, geburtsdatum, id_land, id_passland)"
                           " VALUES (?, ?, ?, ?, ?, 1, 1)";
    return m_station->serverExec(insert, row) && db()->ExecSQL(insert, row) ? guest : 0;
}

QString tst_typingthroughrefresh::serverGuest(int guest, const QString &column) const
{
    return m_station->serverValue("SELECT IFNULL(" + column + ", '') FROM tgast WHERE gast_id=?", {guest}).toString();
}

void tst_typingthroughrefresh::clickRow(ReservationPersonenView *view, int row)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(row, 0)).center());
}

int tst_typingthroughrefresh::ownReservation(int bedIndex, int dayOffset, const QList<int> &guests)
{
    const int mainGuest = m_station
                              ->serverValue("SELECT MIN(id_gast) FROM tgastdetail WHERE id_detailtyp=1 AND "
                                            "feld6 LIKE '%@%'")
                              .toInt();
    clDict record = m_station->newRecord(bedIndex, guests.size(), dayOffset, 2, mainGuest);
    for (int i = 0; i < guests.size(); ++i)
        record.insert(QStringLiteral("id_gast%1").arg(i), guests.at(i));
    return db()->UpdateReservation(record, 0);
}

void tst_typingthroughrefresh::birthDateTypedWhileARemovalEndsIsKept_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("before"); // typed before the removal ends
    QTest::addColumn<QString>("after");  // typed after it, then Tab
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de: whole date, Tab after") << "de" << "03.04.1985" << "" << 372;
    QTest::newRow("en: whole date, Tab after") << "en" << "03/04/1985" << "" << 376;
    QTest::newRow("de: day and month, year after") << "de" << "03.04." << "1985" << 380;
    QTest::newRow("en: day, month and year after") << "en" << "03/" << "04/1985" << 384;
}

// Two persons, each with a guest of her own; the first born 1.3.1960. "-" on
// the second while the server answers slowly, then the first selected and
// her birth date typed as 3.4.1985 over the one shown. The removal ends in
// the middle: the field still holds what was typed, and OK stores 3.4.1985.
void tst_typingthroughrefresh::birthDateTypedWhileARemovalEndsIsKept()
{
    QFETCH(QString, language);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int kept = storeGuest("Bleibt" + language, 19600301);
    const int leaving = storeGuest("Geht" + language, 19700301);
    QVERIFY(kept > 0 && leaving > 0);
    const int resNr = ownReservation(12, dayOffset, {kept, leaving});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    ReservationPersonenView *table = editor->personsTable();
    QCOMPARE(table->model()->rowCount(), 2);
    auto *name = editor->findChild<QLineEdit *>("lineEditPersonName");
    int keptRow = -1;
    for (int row = 0; row < 2 && keptRow < 0; ++row) {
        clickRow(table, row);
        if (name->text() == "Bleibt" + language)
            keptRow = row;
    }
    QVERIFY(keptRow >= 0);

    clickRow(table, 1 - keptRow);
    QCOMPARE(name->text(), "Geht" + language);
    m_station->faults().delayAnswer(1500, 1, "updatereservation.php");
    QTest::keyClicks(table, "-");
    clickRow(table, keptRow);
    QCOMPARE(name->text(), "Bleibt" + language);
    QWidget *birth = editor->findChild<QWidget *>("dateEditPersonGeburtstag");
    QVERIFY(birth && birth->isVisible());
    QLineEdit *birthText = clDateTyping::textOf(birth);
    QVERIFY(clEditorDriver::enterField(birthText, false));
    QTest::keyClick(birthText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(birthText, before);
    QVERIFY2(table->model()->rowCount() == 2, "the removal ended before the typing: the test saw nothing");
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 1, 10000);
    const QString afterRemoval = birthText->text();
    // The rest of a half date goes on behind what stands in the field.
    if (!after.isEmpty())
        QCOMPARE(afterRemoval, before);

    QTest::keyClicks(birthText, after);
    QTest::keyClick(birthText, Qt::Key_Tab);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverGuest(kept, "geburtsdatum"), QString("19850403"));
    QCOMPARE(afterRemoval, before);
}

void tst_typingthroughrefresh::birthDateHalfTypedWhileTheMainGuestIsSavedIsKept_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("before"); // typed before the other window comes up
    QTest::addColumn<QString>("after");  // typed back in the field, then Tab
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de: day and month") << "de" << "03.04." << "1985" << 390;
    QTest::newRow("en: day") << "en" << "03/" << "04/1985" << 394;
}

// The main guest's window is open beside the reservation. Half of a person's
// birth date typed into the panel, then the receptionist goes over to the
// main guest's window, adds a remark and saves it. Back in the panel the
// half date is still there, the rest of it follows, and OK stores 3.4.1985.
void tst_typingthroughrefresh::birthDateHalfTypedWhileTheMainGuestIsSavedIsKept()
{
    QFETCH(QString, language);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int guest = storeGuest("Halb" + language, 19600301);
    QVERIFY(guest > 0);
    const int resNr = ownReservation(14, dayOffset, {guest});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonGuestEdit"), Qt::LeftButton);
    const QList<DlgEditGstPtr *> holders = moCommon::instance()->guestHolders();
    QVERIFY(!holders.isEmpty() && holders.last()->editor());
    QPointer<DlgEditGuest> mainGuestWindow = holders.last()->editor();
    QVERIFY(mainGuestWindow->isVisible());

    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    clickRow(editor->personsTable(), 0);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPersonName")->text(), "Halb" + language);
    QWidget *birth = editor->findChild<QWidget *>("dateEditPersonGeburtstag");
    QVERIFY(birth && birth->isVisible());
    QLineEdit *birthText = clDateTyping::textOf(birth);
    QVERIFY(clEditorDriver::enterField(birthText, false));
    QTest::keyClick(birthText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(birthText, before);

    mainGuestWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainGuestWindow));
    auto *remark = mainGuestWindow->findChild<QTextEdit *>("textEditBemerkung");
    QVERIFY(remark);
    QTest::mouseClick(remark->viewport(), Qt::LeftButton);
    QTest::keyClicks(remark->viewport(), "x");
    QTest::mouseClick(mainGuestWindow->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!mainGuestWindow || !mainGuestWindow->isVisible());

    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QVERIFY(birthText->hasFocus());
    const QString back = birthText->text();
    QCOMPARE(back, before);
    QTest::keyClicks(birthText, after);
    QTest::keyClick(birthText, Qt::Key_Tab);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverGuest(guest, "geburtsdatum"), QString("19850403"));
}

void tst_typingthroughrefresh::arrivalHalfTypedWhileAKeptRemovalEndsIsKept_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typedFormat"); // the start of a date three days on
    QTest::addColumn<QString>("restFormat");  // the rest of it, then Tab
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de: day") << "de" << "d" << ".M.yyyy" << 400;
    QTest::newRow("en: day and month") << "en" << "d/M" << "/yyyy" << 406;
}

// Two persons; desk2 changes the remark. "-" on the second while the server
// answers slowly, then the start of an arrival three days on typed. The
// removal meets desk2's change and is kept over it ("Save") while the date is
// half typed: the field still holds the half date, the rest follows, and OK
// books the stay on the typed arrival.
void tst_typingthroughrefresh::arrivalHalfTypedWhileAKeptRemovalEndsIsKept()
{
    QFETCH(QString, language);
    QFETCH(QString, typedFormat);
    QFETCH(QString, restFormat);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int guest = storeGuest("Gehalten" + language, 19600301);
    QVERIFY(guest > 0);
    const int resNr = ownReservation(10, dayOffset, {guest, guest});
    QVERIFY(resNr > 0);
    const QDate moved = m_station->firstDay().addDays(dayOffset + 3);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    clDict changed = db()->GetReservation(resNr);
    changed.insert("bemerkung", "Late arrival, says desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", changed)));
    // Keep this desk's removal, and its save, over desk2's change: the
    // questions name the station, or say the reservation changed meanwhile.
    m_station->answers().answers.insert("desk2", QMessageBox::Save);
    m_station->answers().answers.insert(DlgEditReservation::tr("ReservationChangedElsewhere"), QMessageBox::Save);

    ReservationPersonenView *table = editor->personsTable();
    clickRow(table, 1);
    m_station->faults().delayAnswer(1500, 1, "updatereservation.php");
    QTest::keyClicks(table, "-");
    QLineEdit *arrivalText = clDateTyping::textOf(editor->findChild<QWidget *>("dateEditArrival"));
    QVERIFY(clEditorDriver::enterField(arrivalText, false));
    QTest::keyClick(arrivalText, Qt::Key_A, Qt::ControlModifier);
    const QString typed = moved.toString(typedFormat);
    QTest::keyClicks(arrivalText, typed);
    QVERIFY2(table->model()->rowCount() == 2, "the removal ended before the typing: the test saw nothing");
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 1, 10000);
    bool askedAboutDesk2 = false;
    for (const clMessageQuestion &question : m_station->answers().shown())
        askedAboutDesk2 |= question.text.contains("desk2");
    QVERIFY2(askedAboutDesk2, "the removal met no change of desk2: the test saw nothing");

    QCOMPARE(arrivalText->text(), typed);
    QTest::keyClicks(arrivalText, moved.toString(restFormat));
    QTest::keyClick(arrivalText, Qt::Key_Tab);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "ankunft").toString(), moved.toString("yyyyMMdd"));
}

QTEST_MAIN(tst_typingthroughrefresh)
#include "tst_typingthroughrefresh.moc"
