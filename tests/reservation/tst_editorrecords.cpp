/*
 * Qt Test case that drives the reservation editor through its own widgets and checks what ends up
 * on the server and in the local database. Widgets are found by object name, and the test clicks
 * Ok to save. Then it reads the server's column through serverColumn and the local record through
 * db(). Offline cases call goOffline, save, then reconnect, and read the replayed
 * "updatereservation.php" request from the station's journal. Message boxes are answered ahead of
 * time through the station's answer script, keyed by their translated text, and the same script
 * lists which questions were actually shown.
 */
#include "DlgDebug.h"
#include "DlgEditReservation.h"
#include "DlgFindReservation.h"
#include "DlgGroupingReservationBase.h"
#include "ReservationGroupModel.h"
#include "ReservationPersonenView.h"
#include "RequestJournal.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

// What the user enters in the reservation editor is what the server keeps:
// the importance mark, the arrival time and the booking date, online and
// after an offline save and its replay.
class tst_editorrecords : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void importantOnOffAndOnAgain();
    void importanceSavedAsTextByOlderStationsIsRead();
    void offlineTimeChangeSurvivesTheReplay();
    void offlineNewReservationIsReplayedAsTheOnlineOne();
    void closingAnExtensionCancelsOnlyTheNewReservation();
    void checkInQuestionAsksAboutTheScreen_data();
    void checkInQuestionAsksAboutTheScreen();
    // Last: closing all editors ends the registry's relaying for the run.
    void closeAllWithAFailedSaveLetsTheLockGo();

private:
    // Looks up a child widget of the given type by object name. If no such child exists, the
    // result is null.
    template <class Widget>
    static Widget *field(DlgEditReservation *editor, const char *name);
    static void clickOk(DlgEditReservation *editor);
    static void typeTime(DlgEditReservation *editor, const QString &time);
    // A new reservation made from one free bed of the grid, with a main guest.
    DlgEditReservation *newReservationWithGuest(int bedIndex, int dayOffset);
    // The new reservation's head as the editor's Ok sends it; the fields of
    // the last "updatereservation.php" the server received.
    QMap<QString, QString> enterHeadAndSave(DlgEditReservation *editor);
    QMap<QString, QString> lastSentReservation() const;
};

template <class Widget>
Widget *tst_editorrecords::field(DlgEditReservation *editor, const char *name)
{
    return editor->findChild<Widget *>(QLatin1String(name));
}

void tst_editorrecords::clickOk(DlgEditReservation *editor)
{
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
}

// Types a time into the arrival field the way a user would. QVERIFY inside this void helper only
// returns from the helper, so the calling test goes on after a failed wait.
void tst_editorrecords::typeTime(DlgEditReservation *editor, const QString &time)
{
    auto *edit = field<QTimeEdit>(editor, "timeEditArrival");
    // Key clicks reach only the focused widget of the active window, so the editor is activated
    // before typing.
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    edit->setFocus();
    // Selecting the hour section makes the typed "HH:MM" fill the field from the hours onward
    // instead of appending to a section.
    edit->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(edit, time);
    // The field takes the time when the user leaves it.
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Returns nullptr if the new reservation can't be made or if saving the guest returns a different
// number. Otherwise it returns the editor that shows the saved record.
DlgEditReservation *tst_editorrecords::newReservationWithGuest(int bedIndex, int dayOffset)
{
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    if (!moCommon::instance()->NewReservation(arrival, 2, {m_station->beds().at(bedIndex)}))
        return nullptr;
    // NewReservation opens a new editor, and the helper takes it as the newest entry of the editor
    // list.
    DlgEditReservation *editor = m_editors->last();
    const int resNr = editor->reservationNumber();
    clReservationDict withGuest = db()->GetReservation(resNr);
    // The server's lowest guest id supplies a main guest, because the record is saved outside the
    // editor.
    withGuest.insert("id_gast", m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt());
    if (db()->UpdateReservation(withGuest, 0) != resNr)
        return nullptr;
    // The editor reloads the record so that it shows the guest written behind its back.
    editor->openExisting(resNr);
    return editor;
}

QMap<QString, QString> tst_editorrecords::enterHeadAndSave(DlgEditReservation *editor)
{
    // The same three entries, time 18:45, a click on the importance box and a remark, are typed
    // into both new reservations, so their requests can be compared field by field.
    typeTime(editor, "18:45");
    QTest::mouseClick(field<QCheckBox>(editor, "checkBoxImportant"), Qt::LeftButton);
    m_editors->typeRemark(editor, "spaete Ankunft");
    clickOk(editor);
    return lastSentReservation();
}

QMap<QString, QString> tst_editorrecords::lastSentReservation() const
{
    // If the server received no such request, the result is an empty map, so later comparisons
    // fail on empty values instead of crashing.
    const auto sends = m_station->journal().entries("updatereservation.php");
    return sends.isEmpty() ? QMap<QString, QString>() : sends.last().fields;
}

void tst_editorrecords::importantOnOffAndOnAgain()
{
    // Both the server and the local copy start unmarked, so the first opening must show an
    // unchecked box.
    const int resNr = m_editors->demoReservation();
    QVERIFY(m_station->serverExec("UPDATE treservation SET wichtig=0 WHERE res_nr=?", {resNr}));
    QVERIFY(db()->ExecSQL("UPDATE treservation SET wichtig=0 WHERE res_nr=?", {resNr}));
    // Each pass reopens the editor and expects the previous pass's result, shown as !on, then
    // clicks to flip it. The sequence unchecked→on, on→off, off→on covers setting, clearing and
    // setting the mark again.
    for (const bool on : {true, false, true}) {
        DlgEditReservation *editor = m_editors->open(resNr);
        QVERIFY(editor);
        auto *important = field<QCheckBox>(editor, "checkBoxImportant");
        QCOMPARE(important->isChecked(), !on);
        QTest::mouseClick(important, Qt::LeftButton);
        QCOMPARE(important->isChecked(), on);
        clickOk(editor);
        QVERIFY(!editor->isVisible());
        // SQLite's typeof checks that the value is stored as an integer, so a text "1" would fail
        // here even if the value comparison passed.
        QCOMPARE(serverColumn(resNr, "typeof(wichtig)").toString(), QString("integer"));
        QCOMPARE(serverColumn(resNr, "wichtig").toInt(), on ? 1 : 0);
        QCOMPARE(db()->GetReservation(resNr).value("wichtig").toInt(), on ? 1 : 0);
    }
}

// Rows an older station saved hold "true" or "false": they show and keep
// their mark.
void tst_editorrecords::importanceSavedAsTextByOlderStationsIsRead()
{
    const int resNr = m_editors->demoReservation();
    // The text 'true' goes into both stores, the way an older station would leave it.
    QVERIFY(m_station->serverExec("UPDATE treservation SET wichtig='true' WHERE res_nr=?", {resNr}));
    QVERIFY(db()->ExecSQL("UPDATE treservation SET wichtig='true' WHERE res_nr=?", {resNr}));
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(field<QCheckBox>(editor, "checkBoxImportant")->isChecked());
    // The remark gives the editor a change to save on Ok.
    m_editors->typeRemark(editor, " alt");
    clickOk(editor);
    QVERIFY(!editor->isVisible());
    // After the editor's save, the server holds the number 1 in place of the text.
    QCOMPARE(serverColumn(resNr, "wichtig").toString(), QString("1"));

    // An older station's save sends the text.
    clReservationDict record = db()->GetReservation(resNr);
    // An older station's text "false", saved straight through UpdateReservation, must also end up
    // as 0 on the server.
    record.insert("wichtig", "false");
    QCOMPARE(db()->UpdateReservation(record, 0), resNr);
    QCOMPARE(serverColumn(resNr, "wichtig").toString(), QString("0"));
}

void tst_editorrecords::offlineTimeChangeSurvivesTheReplay()
{
    const int resNr = m_editors->demoReservation();
    // Both stores start at 14:00, so the later 21:15 can only come from the offline edit.
    QVERIFY(m_station->serverExec("UPDATE treservation SET ankunftszeit='14:00:00' WHERE res_nr=?", {resNr}));
    QVERIFY(db()->ExecSQL("UPDATE treservation SET ankunftszeit='14:00:00' WHERE res_nr=?", {resNr}));
    DlgEditReservation *editor = m_editors->open(resNr);
    // The editor is opened while online; only the typing and the save happen offline.
    m_station->goOffline(QStringLiteral("test"));
    typeTime(editor, "21:15");
    QCOMPARE(field<QTimeEdit>(editor, "timeEditArrival")->time(), QTime(21, 15));
    clickOk(editor);
    QVERIFY(!editor->isVisible());
    QCOMPARE(db()->GetReservation(resNr).value("ankunftszeit").toString(), QString("21:15:00"));

    // reconnect replays the queued save, after which the server must show the offline time.
    QVERIFY(m_station->reconnect());
    QCOMPARE(serverColumn(resNr, "ankunftszeit").toString(), QString("21:15:00"));
}

// The same entries typed into a new reservation online and offline reach
// the server alike; the offline one keeps the time it was booked.
void tst_editorrecords::offlineNewReservationIsReplayedAsTheOnlineOne()
{
    // Bed 0 at day 140 and bed 1 at day 150 keep the two new reservations on different beds and
    // days.
    DlgEditReservation *online = newReservationWithGuest(0, 140);
    QVERIFY(online);
    const int onlineNr = online->reservationNumber();
    const QMap<QString, QString> onlineSent = enterHeadAndSave(online);
    QVERIFY(!online->isVisible());
    QCOMPARE(onlineSent.value("res_nr").toInt(), onlineNr);

    m_station->goOffline(QStringLiteral("test"));
    const qint64 bookedFrom = QDateTime::currentSecsSinceEpoch();
    DlgEditReservation *offline = newReservationWithGuest(1, 150);
    QVERIFY(offline);
    const int localNr = offline->reservationNumber();
    // An offline reservation gets a local negative number, here required to be -2 or lower, until
    // it is replayed.
    QVERIFY(localNr <= -2);
    // The booking time as a person reads it, never the start of the epoch.
    const QString bookedAt = field<QLineEdit>(offline, "lineEditReservationDate")->text();
    // Only the first ten characters, the date part in shownDate's format, are compared with
    // today's date.
    QCOMPARE(bookedAt.left(10), shownDate(QDate::currentDate()));
    enterHeadAndSave(offline);
    QVERIFY(!offline->isVisible());
    const clReservationDict local = db()->GetReservation(localNr);
    QCOMPARE(local.value("ankunftszeit").toString(), QString("18:45:00"));
    // resdatum is compared as seconds since the epoch. It must not be earlier than the moment
    // taken just before the reservation was made.
    QVERIFY(local.value("resdatum").toLongLong() >= bookedFrom);

    // Clearing the journal makes lastSentReservation return the replay's request instead of the
    // online save.
    m_station->journal().clear();
    QVERIFY(m_station->reconnect());
    const QMap<QString, QString> replayed = lastSentReservation();
    // The replay sends the reservation as a new one, with res_nr 0 in place of the local negative
    // number.
    QCOMPARE(replayed.value("res_nr").toInt(), 0);
    for (const char *key : {"ankunftszeit", "dauer", "status", "wichtig", "id_agent",
                            "id_land", "erinnerung", "bemerkung", "rate_id"})
        QCOMPARE(QString(key) + "=" + replayed.value(key), QString(key) + "=" + onlineSent.value(key));
    // bezahlt is compared as QVariant booleans, so for example "1" and "true" count as equal.
    QCOMPARE(QVariant(replayed.value("bezahlt")).toBool(), QVariant(onlineSent.value("bezahlt")).toBool());

    // The newest server row is taken as the replayed reservation and must lie above the online
    // one.
    const int serverNr = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(serverNr > onlineNr);
    for (const char *column : {"ankunftszeit", "wichtig", "bemerkung", "dauer", "status"})
        QCOMPARE(serverColumn(serverNr, column), serverColumn(onlineNr, column));
    // The server keeps the offline booking time, not the time of the replay.
    QCOMPARE(serverColumn(serverNr, "resdatum").toLongLong(), local.value("resdatum").toLongLong());
}

// The extension is a new member of the original's group; the editor shows
// the original when it closes, and cancels only what it made.
void tst_editorrecords::closingAnExtensionCancelsOnlyTheNewReservation()
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    // The original is saved directly through the database, so only the extension is made in the
    // editor.
    clReservationDict original = m_station->newRecord(2, 1, 160, 2, guest);
    const int originalNr = db()->UpdateReservation(original, 0);
    QVERIFY(originalNr > 0);
    moCommon *common = moCommon::instance();
    common->ChooseReservationToExtend(m_station->firstDay().addDays(162), 2, {m_station->beds().at(2)}, nullptr);
    // The find dialog opened to choose a reservation is hidden before the extension is made from
    // it.
    common->findReservationDialog()->hide();
    common->ExtendReservation(originalNr);
    DlgEditReservation *editor = m_editors->last();
    QVERIFY(editor && editor->isVisible());
    const int extensionNr = editor->reservationNumber();
    // The extension gets its own positive number, distinct from the original's.
    QVERIFY(extensionNr > 0 && extensionNr != originalNr);

    DlgGroupingReservationBase *group = editor->groupingDialog();
    QVERIFY(group && group->isVisible());
    QTableView *table = group->tableViewReservationGroup();
    auto *members = qobject_cast<ReservationGroupModel *>(table->model());
    QVERIFY(members);
    const QModelIndex originalRow = members->indexOfResNr(originalNr);
    QVERIFY(originalRow.isValid());
    // Answering No to the save question lets the editor switch rows without saving the new
    // reservation.
    m_station->answers().answers.insert(DlgEditReservation::tr("Save changes?"), QMessageBox::No);
    // The click goes to the centre of the original's row, in viewport coordinates, which is what
    // visualRect returns.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(originalRow).center());
    QCOMPARE(editor->reservationNumber(), originalNr);

    QTest::mouseClick(field<QPushButton>(editor, "pushButtonClose"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    // After closing, the original keeps status 0 and only the extension's row changes, to status
    // 5.
    QCOMPARE(serverColumn(originalNr, "status").toInt(), 0);
    QCOMPARE(serverColumn(extensionNr, "status").toInt(), 5);
}

// The save asked for at close fails: the user is told, and neither the
// record lock nor any window stays behind.
void tst_editorrecords::closeAllWithAFailedSaveLetsTheLockGo()
{
    const int resNr = m_editors->demoReservation();
    // The agent is read first, so that it can be written back after the test.
    const QVariant agent = db()->QueryValue("SELECT id_agent FROM treservation WHERE res_nr=?", {resNr});
    // An agent id of 999 with ForceAgent on leaves the agent box empty, as the check on index -1
    // shows. This is the state in which the save requested at close fails.
    QVERIFY(db()->ExecSQL("UPDATE treservation SET id_agent=999 WHERE res_nr=?", {resNr}));
    QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('ForceAgent', '1')"));
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(field<QComboBox>(editor, "comboBoxAgent")->currentIndex(), -1);
    m_editors->typeRemark(editor, " nie gespeichert");
    // The open editor holds a server lock on the record, and the test later requires that lock to
    // be released.
    QVERIFY(!m_station->lockHolder("treservation", resNr).isEmpty());
    moCommon *common = moCommon::instance();
    // Debug mode is on, so the test can check afterwards that no DlgDebug window is left visible.
    common->SetDebug(true);
    common->showFindReservation(nullptr, QString());
    QVERIFY(common->findReservationDialog()->isVisible());
    // Yes makes CloseAllEditDialogs try to save the changes.
    m_station->answers().answers.insert(DlgEditReservation::tr("Save changes?"), QMessageBox::Yes);

    common->CloseAllEditDialogs();
    // The settings are restored before any further check, so a failing check can't skip the
    // cleanup.
    db()->ExecSQL("DELETE FROM thostelsetting WHERE key='ForceAgent'");
    db()->ExecSQL("UPDATE treservation SET id_agent=? WHERE res_nr=?", {agent, resNr});
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<DlgDebug *>(window) || !window->isVisible());

    QVERIFY(common->resHolders().isEmpty());
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
    // Collects the texts of every question shown, for the membership check and for the failure
    // message.
    const QStringList shown = [this] {
        QStringList texts;
        for (const clMessageQuestion &question : m_station->answers().shown())
            texts << question.text;
        return texts;
    }();
    // The user is told with "ChangesNotStored" and the reservation number. On failure, every shown
    // text is printed, separated by "|".
    QVERIFY2(shown.contains(DlgEditReservation::tr("ChangesNotStored %1").arg(resNr)), qPrintable(shown.join('|')));
    // Closing all editors also closes the find dialog opened above.
    QVERIFY(!common->findReservationDialog()->isVisible());
}

// Row one is paid, with a price raised above the payment, so money is open and the question must
// come. Row two is unpaid, and clicking Bezahlt leaves nothing open, so no question comes.
void tst_editorrecords::checkInQuestionAsksAboutTheScreen_data()
{
    QTest::addColumn<bool>("paidBefore");
    QTest::addColumn<bool>("asked");
    QTest::newRow("price raised over the payment") << true << true;
    QTest::newRow("Bezahlt clicked over what was open") << false << false;
}

// One person for two nights at 20.00, paid or not. The user changes the
// money on screen and sets the state to check-in: the question about an
// unpaid stay asks about the money as it stands then.
void tst_editorrecords::checkInQuestionAsksAboutTheScreen()
{
    QFETCH(bool, paidBefore);
    QFETCH(bool, asked);
    // The TestPaid setting is present for this test and is deleted at its end.
    db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('TestPaid', '1')");
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict record = m_station->newRecord(paidBefore ? 4 : 5, 1, paidBefore ? 150 : 156, 2, guest);
    record.insert("preis0", "20.00");
    record.insert("bezahlt", paidBefore ? 1 : 0);
    if (paidBefore)
        record = m_station->withPayment(record, "40.00", "Anzahlung");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    QCOMPARE(serverColumn(resNr, "bezahlt").toInt(), paidBefore ? 1 : 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    if (paidBefore) {
        ReservationPersonenView *persons = editor->personsTable();
        // Clicking the first person selects it, so the price field edits that person.
        QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                          persons->visualRect(persons->model()->index(0, 0)).center());
        auto *price = field<QLineEdit>(editor, "lineEditPersonPrice");
        price->setFocus();
        price->selectAll();
        QTest::keyClicks(price, "25.00");
        QTest::keyClick(price, Qt::Key_Return);
        // 2 nights × 25.00 = 50.00, minus the 40.00 paid, leaves 10.00 open.
        QCOMPARE(editor->openAmount(), QString("10.00"));
    } else {
        // A payment type is chosen before Bezahlt is clicked.
        field<QComboBox>(editor, "comboBoxPreiseZahlungsart")->setCurrentIndex(0);
        QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseBezahlt"), Qt::LeftButton);
        QCOMPARE(editor->openAmount(), QString("0.00"));
    }
    auto *state = field<QComboBox>(editor, "comboBoxState");
    // Selects the item whose data is 3, the status the server must hold after the save.
    state->setCurrentIndex(state->findData(3));
    // The preset Ok lets a shown question end without blocking the test.
    m_station->answers().answers.insert(clDB::tr("TestCheckInPaid."), QMessageBox::Ok);
    clickOk(editor);

    bool paidAsked = false;
    for (const clMessageQuestion &shown : m_station->answers().shown())
        paidAsked |= shown.text == clDB::tr("TestCheckInPaid.");
    QCOMPARE(paidAsked, asked);
    QVERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "status").toInt(), 3);
    // The paid mark flips in both rows: the raised price clears it, and the Bezahlt click sets it.
    QCOMPARE(serverColumn(resNr, "bezahlt").toInt(), paidBefore ? 0 : 1);
    db()->ExecSQL("DELETE FROM thostelsetting WHERE key='TestPaid'");
}

QTEST_MAIN(tst_editorrecords)
#include "tst_editorrecords.moc"
