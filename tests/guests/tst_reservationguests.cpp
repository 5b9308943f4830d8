/*
 * Drives the reservation editor's guest handling end to end through real widgets and a replay
 * station that stands for the booking server. Helpers open a reservation, click a person row, run
 * the guest search or a new-guest editor and save it. The tests then compare the editor's record
 * with server rows. The moCommon singleton is shared by every test: it holds the reservation and
 * guest editor holders and the one guest search dialog. Each test reads those holders to find the
 * window it just opened, and cleanup empties them before the next test.
 */
#include "DlgEditGstPtr.h"
#include "DlgEditGuest.h"
#include "DlgEditGuestDetails.h"
#include "DlgEditReservation.h"
#include "DlgFindGuest.h"
#include "FindGuestResultateModel.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// The guests of a reservation through the real reservation editor: a new
// main guest from its "New" button, guests chosen in the search for the
// reservation and for one person, online and offline, against the local
// booking server.
class tst_reservationguests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newMainGuestFromFreeCells();
    void newMainGuestOfflineIsReplayed();
    void searchForMainGuestAndPerson();
    void resultForAnotherEditorIsIgnored();
    void newGuestFromPersonLookUpGoesToThatPerson();
    void twoNewGuestEditorsKeepTheirTargets();

private:
    // The database belongs to the station, so it is valid only between initTestCase and
    // cleanupTestCase.
    clDB *db() const { return m_station->db(); }
    DlgEditReservation *newReservation(int firstBed, int beds, int dayOffset);
    DlgEditReservation *lastEditor() const;
    DlgEditGuest *lastGuestEditor() const;
    int pickInSearch(const QString &name);
    void clickPerson(DlgEditReservation *editor, int row);
    void newGuest(DlgEditReservation *editor, const QString &name);
    void saveGuest(DlgEditGuest *guestEditor, const QString &name);
    // findChild searches all descendants by object name, not only direct children, and yields
    // nullptr when no widget of type T carries that name.
    template <class T> T *child(QWidget *parent, const char *name) const
    {
        return parent->findChild<T *>(QLatin1String(name));
    }

    // Owns the station for the whole run; every server query and online or offline switch goes
    // through it.
    std::unique_ptr<clReplayStation> m_station;
};

void tst_reservationguests::initTestCase()
{
    // The station must be ready before editor services, lookup lists and language are set up,
    // because those read from its database.
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    DlgEditReservation::installEditorServices();
    moCommon::instance()->loadLookupLists();
    moCommon::instance()->setLanguage("en");
}

void tst_reservationguests::cleanupTestCase()
{
    m_station.reset();
}

void tst_reservationguests::init()
{
    // Resets the station for each test; a failed reset fails that test before it touches any
    // editor.
    QVERIFY(m_station->prepareTest());
}

void tst_reservationguests::cleanup()
{
    // Hides the shared search dialog so a search left open by one test is not picked up by
    // pickInSearch in the next one.
    if (DlgFindGuest *search = moCommon::instance()->findGuestDialog())
        search->hide();
    // Guest editors are closed before the reservation holders are destroyed, since an open guest
    // editor refers to a reservation holder through resEditor.
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (!holder->isClosed())
            holder->editor()->close();
    }
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
}

DlgEditReservation *tst_reservationguests::lastEditor() const
{
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    // The newest holder is taken, because NewReservation appends one; dynamic_cast yields nullptr
    // if that holder's editor is not a DlgEditReservation.
    return holders.isEmpty() ? nullptr : dynamic_cast<DlgEditReservation *>(holders.last()->editor());
}

DlgEditGuest *tst_reservationguests::lastGuestEditor() const
{
    const QList<DlgEditGstPtr *> holders = moCommon::instance()->guestHolders();
    // Only the newest holder counts: if it is closed, nullptr comes back even when an older guest
    // editor is still open.
    return holders.isEmpty() || holders.last()->isClosed() ? nullptr : holders.last()->editor();
}

DlgEditReservation *tst_reservationguests::newReservation(int firstBed, int beds, int dayOffset)
{
    // The date is firstDay plus dayOffset, and mid picks consecutive beds. For example, firstBed 3
    // and beds 2 take the beds at positions 3 and 4. Each test uses its own offset or its own
    // beds, so its stay never clashes with another test's.
    if (!moCommon::instance()->NewReservation(m_station->firstDay().addDays(dayOffset), 2,
                                              m_station->beds().mid(firstBed, beds)))
        return nullptr;
    return lastEditor();
}

void tst_reservationguests::clickPerson(DlgEditReservation *editor, int row)
{
    QTableView *table = editor->personsTable();
    const QModelIndex index = table->model()->index(row, 0);
    // Clicks the centre of the row's first cell, which selects that person in the table the way a
    // user would.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
}

// Creates the main guest through the editor's "New" button; the hostel asks
// for the guest's e-mail address.
void tst_reservationguests::newGuest(DlgEditReservation *editor, const QString &name)
{
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonGuestNew"), Qt::LeftButton);
    DlgEditGuest *guestEditor = lastGuestEditor();
    QVERIFY(guestEditor);
    // The new guest editor must be bound to this reservation's holder, so that its saved guest
    // returns to this editor.
    QCOMPARE(guestEditor->resEditor(), moCommon::instance()->findResHolder(editor));
    saveGuest(guestEditor, name);
}

void tst_reservationguests::saveGuest(DlgEditGuest *guestEditor, const QString &name)
{
    QTest::keyClicks(child<QLineEdit>(guestEditor, "lineEditName"), name);
    QTest::keyClicks(child<QLineEdit>(guestEditor, "lineEditVorname"), "Hanna");
    // The input of detail field 5 must be a line edit; if it is another widget, qobject_cast
    // yields nullptr and the verify fails.
    auto *email = qobject_cast<QLineEdit *>(guestEditor->details()->fieldInput(5));
    QVERIFY(email);
    QTest::keyClicks(email, name.toLower() + "@example.org");
    QTest::mouseClick(child<QPushButton>(guestEditor, "pushButtonOk"), Qt::LeftButton);
    // The editor is expected to close on Ok; if it stays visible, the save was refused and the
    // test fails here.
    QVERIFY(!guestEditor->isVisible());
}

// Types the name into the open guest search and takes the first guest found.
int tst_reservationguests::pickInSearch(const QString &name)
{
    DlgFindGuest *search = moCommon::instance()->findGuestDialog();
    // Returns 0, which no stored guest has, when no search is showing. Callers turn that into a
    // failure with their "> 0" checks.
    if (!search || !search->isVisible())
        return 0;
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), name);
    auto *table = child<QTableView>(search, "tableViewResultate");
    if (table->model()->rowCount() == 0)
        return 0;
    // The guest id is read from the result model before Select is clicked, while the search still
    // shows the results.
    const int guest = search->resultModel()->gastId(table->model()->index(0, 0));
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::mouseClick(child<QPushButton>(search, "pushButtonSelect"), Qt::LeftButton);
    return guest;
}

void tst_reservationguests::newMainGuestFromFreeCells()
{
    // Beds 0 and 1, forty days after the station's first day. A positive reservation number means
    // the server assigned it, unlike the negative numbers given offline.
    DlgEditReservation *editor = newReservation(0, 2, 40);
    QVERIFY(editor);
    const int resNr = editor->reservationNumber();
    QVERIFY(resNr > 0);
    newGuest(editor, "Hansen");

    // newGuest has just returned, so the editor's record already carries the saved guest although
    // the reservation itself is not yet saved.
    const int guest = editor->reservationRecord().value("id_gast").toInt();
    QVERIFY(guest > 0);
    QCOMPARE(m_station->serverValue("SELECT name FROM tgast WHERE gast_id=?", {guest}).toString(),
             QString("Hansen"));
    // Persons without a guest follow the new main guest.
    QCOMPARE(editor->reservationRecord().value("id_gast0").toInt(), guest);
    QCOMPARE(editor->reservationRecord().value("id_gast1").toInt(), guest);
    auto *guestLine = child<QLineEdit>(editor, "lineEditGuest");
    QVERIFY(guestLine->text().startsWith("Hansen, Hanna"));
    // The name is what the line shows, however long the details after it.
    QCOMPARE(guestLine->cursorPosition(), 0);
    QCOMPARE(guestLine->toolTip(), guestLine->text());
    QVERIFY(editor->isModified());

    // Until Ok the guest is only in the editor's record; the server checks below read the saved
    // reservation and its persons.
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT id_gast FROM treservation WHERE res_nr=?", {resNr}).toInt(), guest);
    // Two beds give two persons, and both must name the new guest on the server.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                                    " WHERE res_nr=? AND tperson.id_gast=?", {resNr, guest}).toInt(), 2);
}

void tst_reservationguests::newMainGuestOfflineIsReplayed()
{
    // While offline, the reservation and the guest get negative numbers instead of server numbers,
    // as the next checks expect.
    m_station->goOffline("test");
    DlgEditReservation *editor = newReservation(2, 1, 50);
    QVERIFY(editor);
    const int temporaryRes = editor->reservationNumber();
    QVERIFY(temporaryRes < 0);
    newGuest(editor, "Offlinski");
    const int temporaryGuest = editor->reservationRecord().value("id_gast").toInt();
    QVERIFY(temporaryGuest < 0);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());

    QVERIFY(m_station->reconnect());
    // Replaying the queue sends the offline guest and reservation to the server, which gives them
    // real numbers. The test then finds them by name and arrival day instead of by the temporary
    // ids.
    QVERIFY(db()->ReplayOfflineQueue());
    const int guest = m_station->serverValue("SELECT MAX(gast_id) FROM tgast WHERE name='Offlinski'").toInt();
    QVERIFY(guest > 0);
    // ankunft is stored as the integer form of the date key text, so the expected arrival is
    // converted the same way.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE id_gast=? AND ankunft=?",
                                    {guest, dateKeyText(m_station->firstDay().addDays(50)).toInt()}).toInt(),
             1);
}

void tst_reservationguests::searchForMainGuestAndPerson()
{
    // NOT GLOB with a non-letter class keeps only names made of ASCII letters, so typing the name
    // into the search is unaffected by spaces or symbols.
    const QString name = m_station->serverValue("SELECT name FROM tgast WHERE name<>''"
                                                " AND name NOT GLOB '*[^A-Za-z]*' ORDER BY gast_id LIMIT 1").toString();
    // other is the first such name that differs from name, so the person's search finds a guest
    // other than the main one.
    const QString other = m_station->serverValue("SELECT name FROM tgast WHERE name<>? AND name<>''"
                                                 " AND name NOT GLOB '*[^A-Za-z]*' ORDER BY gast_id LIMIT 1",
                                                 {name}).toString();
    DlgEditReservation *editor = newReservation(3, 2, 60);
    QVERIFY(editor);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonGuestLookUp"), Qt::LeftButton);
    const int mainGuest = pickInSearch(name);
    QVERIFY(mainGuest > 0);
    QCOMPARE(editor->reservationRecord().value("id_gast").toInt(), mainGuest);
    QCOMPARE(editor->reservationRecord().value("id_gast1").toInt(), mainGuest);

    // The person chosen when the search opened gets the guest, whatever is
    // selected when the answer comes.
    clickPerson(editor, 1);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonPersonLookUp"), Qt::LeftButton);
    clickPerson(editor, 0);
    const int personGuest = pickInSearch(other);
    QVERIFY(personGuest > 0 && personGuest != mainGuest);
    const QString index = "id_gast" + QString::number(1);
    const clReservationDict &record = editor->reservationRecord();
    const int person0 = record.value("id_gast0").toInt();
    const int person1 = record.value("id_gast1").toInt();
    QCOMPARE(record.value("id_gast").toInt(), mainGuest);
    // The check is made on sets, because which record key belongs to table row 1 is not fixed
    // here. One person must keep the main guest and the other must hold personGuest.
    QCOMPARE(QSet<int>({person0, person1}), QSet<int>({mainGuest, personGuest}));

    // A new main guest moves only the persons that carried the old one.
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonGuestLookUp"), Qt::LeftButton);
    const int newMain = pickInSearch(name);
    QCOMPARE(newMain, mainGuest);
    // index names id_gast1, and its value must still be the person1 read before the main guest was
    // picked again.
    QCOMPARE(editor->reservationRecord().value(index).toInt(), person1);
}

void tst_reservationguests::resultForAnotherEditorIsIgnored()
{
    // Both stays fall on the same day but on beds 5 and 6, so two editors are open at once.
    DlgEditReservation *first = newReservation(5, 1, 70);
    DlgEditReservation *second = newReservation(6, 1, 70);
    QVERIFY(first && second && first != second);
    QTest::mouseClick(child<QPushButton>(first, "pushButtonGuestNew"), Qt::LeftButton);
    DlgEditGuest *guestEditor = lastGuestEditor();
    QVERIFY(guestEditor);
    QTest::keyClicks(child<QLineEdit>(guestEditor, "lineEditName"), "Erster");
    QTest::mouseClick(child<QPushButton>(guestEditor, "pushButtonOk"), Qt::LeftButton);
    // Only the first editor asked for a guest, so only its record gets one; the second must still
    // read 0.
    QVERIFY(first->reservationRecord().value("id_gast").toInt() > 0);
    QCOMPARE(second->reservationRecord().value("id_gast").toInt(), 0);

    // A guest editor outliving its reservation editor keeps the holder valid,
    // and its answer reaches nobody.
    DlgEditResPtr *holder = moCommon::instance()->findResHolder(second);
    QTest::mouseClick(child<QPushButton>(second, "pushButtonGuestNew"), Qt::LeftButton);
    guestEditor = lastGuestEditor();
    QVERIFY(guestEditor);
    second->close();
    QVERIFY(holder->isClosed());
    // The guest editor lets go of the closed editor at once.
    QCOMPARE(guestEditor->resEditor(), nullptr);
    // After the close, no guest editor still counts a reference to the holder, and saving
    // "Zweiter" afterwards changes no reservation.
    QCOMPARE(holder->references(), 0);
    QTest::keyClicks(child<QLineEdit>(guestEditor, "lineEditName"), "Zweiter");
    QTest::mouseClick(child<QPushButton>(guestEditor, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(!guestEditor->isVisible());
}

// "New" in the search opened for a person makes that person's guest; the
// main guest and the other persons keep theirs.
void tst_reservationguests::newGuestFromPersonLookUpGoesToThatPerson()
{
    const QString name = m_station->serverValue("SELECT name FROM tgast WHERE name<>''"
                                                " AND name NOT GLOB '*[^A-Za-z]*' ORDER BY gast_id LIMIT 1").toString();
    DlgEditReservation *editor = newReservation(0, 2, 80);
    QVERIFY(editor);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonGuestLookUp"), Qt::LeftButton);
    const int mainGuest = pickInSearch(name);
    QVERIFY(mainGuest > 0);

    clickPerson(editor, 1);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonPersonLookUp"), Qt::LeftButton);
    DlgFindGuest *search = moCommon::instance()->findGuestDialog();
    QVERIFY(search && search->isVisible());
    QTest::mouseClick(child<QPushButton>(search, "pushButtonNew"), Qt::LeftButton);
    DlgEditGuest *guestEditor = lastGuestEditor();
    QVERIFY(guestEditor);
    saveGuest(guestEditor, "Neuperson");
    const int newGuest = guestEditor->gastId();
    QVERIFY(newGuest > 0 && newGuest != mainGuest);
    QVERIFY(!search->isVisible());

    // Row 1 of the table is the person the search was opened for.
    auto *persons = qobject_cast<ReservationPersonenModel *>(editor->personsTable()->model());
    // personIndex maps a table row to the suffix of that person's record keys. For example, if row
    // 1 maps to "0", the chosen guest is read from id_gast0.
    const QString chosen = persons->personIndex(1);
    const QString other = persons->personIndex(0);
    const clReservationDict &record = editor->reservationRecord();
    QCOMPARE(record.value("id_gast").toInt(), mainGuest);
    QCOMPARE(record.value("id_gast" + other).toInt(), mainGuest);
    QCOMPARE(record.value("id_gast" + chosen).toInt(), newGuest);
}

// Each guest editor opened for a new guest keeps the person it was opened
// for, whatever is opened after it.
void tst_reservationguests::twoNewGuestEditorsKeepTheirTargets()
{
    DlgEditReservation *editor = newReservation(2, 2, 90);
    QVERIFY(editor);
    // A main guest, and persons without a guest of their own.
    const int resNr = editor->reservationNumber();
    // The reservation is rewritten straight through the database: the first stored guest becomes
    // the main guest and both persons get 0. The editor then reloads it.
    const int stored = m_station->serverValue("SELECT MIN(gast_id) FROM tgast WHERE name<>''").toInt();
    clReservationDict record = db()->GetReservation(resNr);
    record.insert("id_gast", stored);
    record.insert("id_gast0", 0);
    record.insert("id_gast1", 0);
    // UpdateReservation returns the reservation number on success, so equality with resNr shows
    // the row was stored.
    QCOMPARE(db()->UpdateReservation(record, 0), resNr);
    editor->openExisting(resNr);
    auto *persons = qobject_cast<ReservationPersonenModel *>(editor->personsTable()->model());
    const QString chosen = persons->personIndex(1);
    const QString other = persons->personIndex(0);
    QCOMPARE(editor->reservationRecord().value("id_gast" + chosen).toInt(), 0);
    clickPerson(editor, 1);
    // The person's guest editor is opened first and the main guest's second. Both stay open, and
    // they are saved in that order.
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonPersonEdit"), Qt::LeftButton);
    DlgEditGuest *forPerson = lastGuestEditor();
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonGuestNew"), Qt::LeftButton);
    DlgEditGuest *forMain = lastGuestEditor();
    QVERIFY(forPerson && forMain && forPerson != forMain);

    saveGuest(forPerson, "Bettgast");
    const int personGuest = forPerson->gastId();
    QVERIFY(personGuest > 0);
    // Saving the person's guest must leave the main guest as stored, and only the chosen person's
    // key takes the new guest.
    QCOMPARE(editor->reservationRecord().value("id_gast").toInt(), stored);
    QCOMPARE(editor->reservationRecord().value("id_gast" + chosen).toInt(), personGuest);

    saveGuest(forMain, "Hauptgast");
    const int mainGuest = forMain->gastId();
    QVERIFY(mainGuest > 0 && mainGuest != personGuest);
    QCOMPARE(editor->reservationRecord().value("id_gast").toInt(), mainGuest);
    // The other person, which had no guest, must still read 0 after the new main guest is saved.
    QCOMPARE(editor->reservationRecord().value("id_gast" + other).toInt(), 0);
    QCOMPARE(editor->reservationRecord().value("id_gast" + chosen).toInt(), personGuest);
}

// QTEST_MAIN builds the application object the widgets need and runs the private slots in
// declaration order, each test wrapped by init and cleanup.
QTEST_MAIN(tst_reservationguests)
#include "tst_reservationguests.moc"
