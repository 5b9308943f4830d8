/*
 * Drives the real guest search and guest editor dialogs through the moCommon singleton, offscreen,
 * against a replay station that holds a local booking server and this station's replica database.
 * Each test types into named child widgets, clicks buttons or calls dialog commands, and answers
 * the message boxes through the station's answer script, either with a scripted button or with a
 * real key. It then checks rows on the server with serverValue and rows in the replica with db().
 * clGuestResults collects what moCommon and one editor report. initTestCase builds the station and
 * copies extra tables once, init prepares each test, and cleanup closes every guest dialog and
 * removes the guests a test stored.
 */
#include "DemoAccounts.h"
#include "DlgEditGstPtr.h"
#include "DlgEditGuest.h"
#include "DlgEditGuestDetails.h"
#include "DlgFindGuest.h"
#include "FaultInjector.h"
#include "FindGuestResultateModel.h"
#include "clAnswerScript.h"
#include "clDateEditWithPopup.h"
#include "clDateLineEdit.h"
#include "clDateTyping.h"
#include "clDB.h"
#include "clGuestRights.h"
#include "clOfflineBase.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "modalDialogs.h"

#include "BookingServer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

namespace {

// What the guest dialogs reported through the service object; the signals
// carry editor holders, which a signal spy cannot record.
struct clGuestResults : public QObject
{
    // Connects to all four guest signals of moCommon for as long as the object lives, so a test
    // creates it just before the click whose report it wants and reads the lists afterwards.
    clGuestResults()
    {
        moCommon *common = moCommon::instance();
        // A new guest saved from an editor reports the guest number and the search it came from.
        // newGuestFromTheSearch expects the open search here, and the offline test expects the
        // negative temporary number.
        connect(common, &moCommon::signalNewGuestFinished, this,
                [this](DlgEditReservationPtr, DlgFindGuest *search, int guest) {
                    newGuests << guest;
                    searches << search;
                });
        // Plain edits report no guest number here, so only the search and a running count are
        // kept; findDemoGuestEditAndSave expects exactly one such report per Ok.
        connect(common, &moCommon::signalEditGuestFinished, this,
                [this](DlgEditReservationPtr, DlgFindGuest *search) { searches << search; ++edited; });
        // A select-mode search hands its guest over as main guest here or as a person's guest
        // below; selectModeHandsTheGuestOver opens its search with target 1 and expects the person
        // list.
        connect(common, &moCommon::signalFindGuestFinished, this,
                [this](DlgEditReservationPtr, int guest) { mainGuests << guest; });
        connect(common, &moCommon::signalFindPersonGuestFinished, this,
                [this](DlgEditReservationPtr, int guest) { personGuests << guest; });
    }
    // The closing report of one editor: guest, saved, new guest.
    void watch(DlgEditGuest *editor)
    {
        // The closing signal is per editor, so each editor to be observed must be passed in here
        // after it exists. Every close appends one entry of guest number, saved flag and new flag.
        connect(editor, &DlgEditGuest::signalEditGuestDialogClosed, this,
                [this](DlgEditReservationPtr, DlgFindGuest *, int guest, bool saved, bool isNew) {
                    closed << QVariantList{guest, saved, isNew};
                });
    }

    // Guest numbers from signalNewGuestFinished, in order of the reports.
    QList<int> newGuests;
    // Search dialogs named by new-guest and edit reports, compared against the search the test
    // opened.
    QList<DlgFindGuest *> searches;
    // How many signalEditGuestFinished reports arrived.
    int edited = 0;
    // Guests handed over as main guest by a select-mode search.
    QList<int> mainGuests;
    // Guests handed over as a person's guest by a select-mode search.
    QList<int> personGuests;
    // One QVariantList per closed watched editor: guest number, saved, new guest; compared as a
    // whole list, so order and count both matter.
    QList<QVariantList> closed;
};

} // namespace

// The guest register as the front desk meets it: the real guest search and
// guest editor of a station of the demo hostel, typed into offscreen, against
// the real local booking server.
class tst_guesteditor : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase and cleanupTestCase run once around the whole run; init and cleanup run around
    // every test function and every data row of it.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test runs these slots in declaration order, and a slot with a _data partner runs once per
    // row that partner adds.
    void findDemoGuestEditAndSave();
    void newGuestFromTheSearch();
    void tickedBirthDateWaitsForItsDate();
    void newGuestOfflineIsNumberedByTheReplay();
    void typedBirthDateIsStored_data();
    void typedBirthDateIsStored();
    void categoriesAreTheWholeList();
    void requiredNameBlocksTheSave();
    void cardGroupStaysClosedWithoutTheRight();
    void deleteAsksFirst();
    void cancelWhileTheDeleteWaits();
    void enterNeverDeletes();
    void deleteQuestionsKeepOnKeys_data();
    void deleteQuestionsKeepOnKeys();
    void searchKeepsItsGuestThroughASave();
    void guestOfAReservationIsKept_data();
    void guestOfAReservationIsKept();
    void saveMeetsAnotherStationsDeletion_data();
    void saveMeetsAnotherStationsDeletion();
    void saveOfAnUnknownNumberIsRefused_data();
    void saveOfAnUnknownNumberIsRefused();
    void typedInputIsNotDroppedSilently_data();
    void typedInputIsNotDroppedSilently();
    void birthDateIsADateOfThePast_data();
    void birthDateIsADateOfThePast();
    void escapeOverATextThatIsNoDateAsks_data();
    void escapeOverATextThatIsNoDateAsks();
    void scanWithoutABirthDateTicksNothing();
    void searchFilters_data();
    void searchFilters();
    void selectModeHandsTheGuestOver();
    void contextCommands();
    void searchDeletionMeetsChange_data();
    void searchDeletionMeetsChange();
    void selectGuestGoneFromList_data();
    void selectGuestGoneFromList();
    void editorOfGoneGuestIsNotOpened();
    void editorOfGuestDeletedElsewhereNamesWhoAndWhen();
    void detailWindowFollowsTheEditor();
    void guestWindowsOpenBelowTheMenu();
    void tabWalksThroughTheDetailFields();
    void escapeInTheDetailsClosesTheEditor();
    void saveMeetsAnotherStationsChange_data();
    void saveMeetsAnotherStationsChange();
    // Last: closing all editors puts the registry into shutdown for the run.
    void closingAllEndsGuestDialogs();

private:
    // Every replica read and write in the tests goes through the station's own database, so a test
    // sees what the dialogs wrote locally.
    clDB *db() const { return m_station->db(); }
    // selectMode and target are passed unchanged to moCommon::ShowFindGuest; the default opens the
    // search for editing.
    DlgFindGuest *openSearch(bool selectMode = false, int target = 0);
    DlgEditGuest *lastEditor() const;
    QModelIndex rowOf(DlgFindGuest *search, int guestId) const;
    // Looks a widget up by object name anywhere below parent. A missing name is logged, so a later
    // failure shows which lookup returned null.
    template <class T> T *child(QWidget *parent, const char *name) const
    {
        T *widget = parent->findChild<T *>(QLatin1String(name));
        if (!widget)
            qWarning("no widget %s", name);
        return widget;
    }
    // Counts the server's slock rows for one tgast record; tests expect 1 while an editor holds
    // the guest and 0 once it is closed, deleted or never opened.
    int lockCount(int guestId);
    // A guest on the server and in the replica alike, removed from both
    // again when the test ends.
    void storeGuest(int guestId, const QString &name, const QString &firstName, int birth = 0);
    void dropGuest(int guestId);
    // Filled by storeGuest, emptied by cleanup after each guest is dropped again.
    QList<int> m_storedGuests;
    QWidget *tickBirthDate(DlgEditGuest *editor);

    // Owned here from initTestCase until cleanupTestCase resets it; every helper and test reaches
    // the server, replica and answer script through it.
    std::unique_ptr<clReplayStation> m_station;
};

// Builds the replay station once and sets the program language to "en". Under this setting the
// dialogs show their text keys as they stand, which is why the tests match questions by keys such
// as "ConfirmGastDelete" and expect the button text "pbSelect".
void tst_guesteditor::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    moCommon::instance()->setLanguage("en");
    // Tables the guest dialogs read beyond what the station fixture copies.
    QVERIFY(db()->ExecSQL("ATTACH DATABASE ? AS srv",
                          {m_station->server().context().database().hostelPath(
                              server::DemoAccounts::demoHostelId())}));
    // For each of the three tables, the replica copy is emptied and refilled with every row of the
    // server's demo hostel file attached as srv. The DELETE result is not checked, because an
    // empty table is acceptable; a failed INSERT names the table in the failure.
    for (const char *table : {"tkat_gast", "ttexte", "tlandpos"}) {
        db()->ExecSQL(QString("DELETE FROM main.%1").arg(table));
        QVERIFY2(db()->ExecSQL(QString("INSERT INTO main.%1 SELECT * FROM srv.%1").arg(table)), table);
    }
    // Detaching right away keeps later SQL from reaching the server file by the srv name.
    QVERIFY(db()->ExecSQL("DETACH DATABASE srv"));
}

void tst_guesteditor::cleanupTestCase()
{
    // The search dialog is kept by moCommon across tests, so it is only hidden here, before the
    // station it works against goes away.
    if (DlgFindGuest *search = moCommon::instance()->findGuestDialog())
        search->hide();
    // Destroys the station and with it the server and replica every test used.
    m_station.reset();
}

void tst_guesteditor::init()
{
    // Every test starts from the station's prepared state; a failure here fails the test before
    // its body runs.
    QVERIFY(m_station->prepareTest());
    // Cleared so checks on the journal only see what the current test caused.
    m_station->journal().clear();
}

void tst_guesteditor::cleanup()
{
    // Hidden rather than closed: the same search object is reused by the next test's openSearch.
    if (DlgFindGuest *search = moCommon::instance()->findGuestDialog())
        search->hide();
    // Closes every editor still open, including those left by a failed test. Holders already
    // closed are skipped because their editor is not used again.
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (!holder->isClosed())
            holder->editor()->close();
    }
    // requiredNameBlocksTheSave adds this replica setting; removing it here keeps the name from
    // being required in later tests even when that test fails early.
    db()->ExecSQL("DELETE FROM thostelsetting WHERE key='ForceName'");
    // Guests stored with storeGuest are removed from server and replica; guests the dialogs
    // created are not listed here and stay.
    for (int guestId : qAsConst(m_storedGuests))
        dropGuest(guestId);
    m_storedGuests.clear();
}

void tst_guesteditor::storeGuest(int guestId, const QString &name, const QString &firstName, int birth)
{
    // The same statement and values go to the server and to the replica, so the guest exists on
    // both without waiting for an update pass. The birth date is an integer such as 19900115, and
    // 0 leaves it unset.
    const QString insert = "INSERT INTO tgast (gast_id, id_hostel, name, vorname, geburtsdatum) VALUES (?, ?, ?, ?, ?)";
    const QVariantList values = {guestId, moCommon::instance()->hostelId(), name, firstName, birth};
    // QVERIFY in a helper only returns from the helper; a failed insert still marks the test
    // failed but skips the bookkeeping below.
    QVERIFY(m_station->serverExec(insert, values));
    QVERIFY(db()->ExecSQL(insert, values));
    // Recorded only after both inserts succeeded, for cleanup to drop.
    m_storedGuests << guestId;
}

// Results are not checked, so a guest the test already deleted or dropped passes without
// complaint.
void tst_guesteditor::dropGuest(int guestId)
{
    m_station->serverExec("DELETE FROM tgast WHERE gast_id=?", {guestId});
    db()->ExecSQL("DELETE FROM tgast WHERE gast_id=?", {guestId});
}

DlgFindGuest *tst_guesteditor::openSearch(bool selectMode, int target)
{
    // moCommon creates or reuses the single search dialog and moCommon::findGuestDialog hands it
    // back.
    moCommon::instance()->ShowFindGuest(selectMode, target, nullptr);
    DlgFindGuest *search = moCommon::instance()->findGuestDialog();
    // Keyboard and mouse events need an exposed window. A window that never shows is only logged,
    // so the test's own checks decide.
    if (search && !QTest::qWaitForWindowExposed(search))
        qWarning("search window not shown");
    return search;
}

// Editors are reached through moCommon's holders, newest last.
DlgEditGuest *tst_guesteditor::lastEditor() const
{
    const QList<DlgEditGstPtr *> holders = moCommon::instance()->guestHolders();
    // Null when there are no holders or the newest one is closed, so tests can use !lastEditor()
    // to wait until an editor has gone.
    return holders.isEmpty() || holders.last()->isClosed() ? nullptr : holders.last()->editor();
}

// Finds the row of one guest in the search's current result, so tests do not depend on the order
// of the results.
QModelIndex tst_guesteditor::rowOf(DlgFindGuest *search, int guestId) const
{
    FindGuestResultateModel *model = search->resultModel();
    // A linear scan over column 0. An invalid index means the guest is not listed, and tests use
    // isValid() both for "listed" and for "gone".
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->gastId(model->index(row, 0)) == guestId)
            return model->index(row, 0);
    }
    return QModelIndex();
}

// Ticks the birth date with the keyboard; its date field, null when the
// box stays unticked.
QWidget *tst_guesteditor::tickBirthDate(DlgEditGuest *editor)
{
    // Key events on an unexposed editor would be lost, so the helper returns null at once, which
    // the callers' QVERIFY(field) reports.
    if (!QTest::qWaitForWindowExposed(editor))
        return nullptr;
    auto *birthday = child<QCheckBox>(editor, "checkBoxGeburtstag");
    // The tab focus reason gives the checkbox focus as a user tabbing in would; Space then toggles
    // it the way the keyboard does.
    birthday->setFocus(Qt::TabFocusReason);
    QTest::keyClick(birthday, Qt::Key_Space);
    // A box that did not get ticked returns null instead of the date field, so a keyboard path
    // that fails to tick shows up as a failed check in the caller.
    return birthday->isChecked() ? child<QWidget>(editor, "dateEditGeburtstag") : nullptr;
}

int tst_guesteditor::lockCount(int guestId)
{
    // Counts on the server, not in the replica, because the lock is the server's record of who
    // holds the guest.
    return m_station->serverValue("SELECT COUNT(*) FROM slock WHERE table_name='tgast' AND record_id=?",
                                  {guestId})
        .toInt();
}

// Full edit round trip of an existing demo guest: found by name in the search, opened with Select,
// locked, changed in first name, remark, one category and e-mail, saved with Ok, and read back
// from the server and the replica.
void tst_guesteditor::findDemoGuestEditAndSave()
{
    // The lowest guest whose name is non-empty and consists of ASCII letters only, so keyClicks
    // types it exactly and the search finds it by that text.
    const int guestId = m_station->serverValue("SELECT MIN(gast_id) FROM tgast WHERE name<>'' AND name NOT GLOB '*[^A-Za-z]*'").toInt();
    const QString name = m_station->serverValue("SELECT name FROM tgast WHERE gast_id=?", {guestId}).toString();
    QVERIFY(guestId > 0);

    DlgFindGuest *search = openSearch();
    QVERIFY(search);
    // Before anything is typed the search lists nothing; the results come from typing the name.
    QCOMPARE(search->resultModel()->rowCount(), 0);
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), name);
    const QModelIndex row = rowOf(search, guestId);
    QVERIFY(row.isValid());
    auto *table = child<QTableView>(search, "tableViewResultate");
    // Selecting via setCurrentIndex instead of a click, so Select acts on this exact row whatever
    // the sort order.
    table->setCurrentIndex(row);
    QTest::mouseClick(child<QPushButton>(search, "pushButtonSelect"), Qt::LeftButton);

    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    QCOMPARE(editor->gastId(), guestId);
    QCOMPARE(child<QLineEdit>(editor, "lineEditName")->text(), name);
    // One lock on the server while the editor is open; the second EditGuest call below must leave
    // this at one as well.
    QCOMPARE(lockCount(guestId), 1);
    // A second opening raises the same editor and takes no second lock.
    const int editors = moCommon::instance()->guestHolders().size();
    moCommon::instance()->EditGuest(nullptr, nullptr, guestId, QString(), QString(), 0);
    QCOMPARE(moCommon::instance()->guestHolders().size(), editors);

    auto *firstName = child<QLineEdit>(editor, "lineEditVorname");
    // The field is cleared first so the stored first name is exactly "Zoë" and not appended to the
    // old one.
    firstName->clear();
    QTest::keyClicks(firstName, "Zo");
    // The non-ASCII letter is inserted directly; the server and replica checks then compare it
    // through a QString::fromUtf8 literal.
    firstName->insert(QString::fromUtf8("ë"));
    QTest::keyClicks(child<QTextEdit>(editor, "textEditBemerkung"), " it's noted");
    auto *categories = child<QTableView>(editor, "tableViewKategorien");
    QVERIFY(categories->isEnabled());
    QVERIFY(categories->model()->rowCount() > 0);
    const QModelIndex firstCategory = categories->model()->index(0, 0);
    // The first category is flipped whatever its state, and the expected count of tgast_x_kat rows
    // is derived from wasTicked: ticked before gives 0 rows after the save, unticked gives 1.
    const bool wasTicked = firstCategory.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    categories->model()->setData(firstCategory, wasTicked ? Qt::Unchecked : Qt::Checked,
                                 Qt::CheckStateRole);
    // The detail window's input 5 is the one whose text the test later reads from feld6 of the
    // guest's tgastdetail row with id_detailtyp 1.
    auto *email = qobject_cast<QLineEdit *>(editor->details()->fieldInput(5));
    QVERIFY(email);
    email->setText("zoe@example.org");

    // Created just before Ok so it only sees this save; watch is needed for the closed report,
    // which comes from the editor itself.
    clGuestResults results;
    results.watch(editor);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    // Exactly one close: guest number unchanged, saved true, new false.
    QCOMPARE(results.closed, (QList<QVariantList>{{guestId, true, false}}));
    QCOMPARE(results.edited, 1);

    QCOMPARE(m_station->serverValue("SELECT vorname FROM tgast WHERE gast_id=?", {guestId}).toString(),
             QString("Zoë"));
    QVERIFY(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId})
                .toString().contains(" it's noted"));
    QCOMPARE(m_station->serverValue("SELECT feld6 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=1",
                                    {guestId}).toString(),
             QString("zoe@example.org"));
    // The first category by pos in the replica is taken as the category of row 0 in the editor's
    // category table.
    const int categoryId = db()->QueryValue("SELECT kat_gast_id FROM tkat_gast ORDER BY pos LIMIT 1").toInt();
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast_x_kat WHERE id_gast=? AND id_kategorie=?",
                                    {guestId, categoryId}).toInt(),
             wasTicked ? 0 : 1);
    // Saving and closing released the lock taken when the editor opened.
    QCOMPARE(lockCount(guestId), 0);
    // The update pass brought the saved guest back into the replica.
    QCOMPARE(db()->QueryValue("SELECT vorname FROM tgast WHERE gast_id=?", {guestId}).toString(),
             QString::fromUtf8("Zoë"));
}

void tst_guesteditor::saveMeetsAnotherStationsChange_data()
{
    // The button scripted as the answer to the "ChangedAtStation" question.
    QTest::addColumn<int>("answer");
    QTest::newRow("store mine") << int(QMessageBox::Save);
    QTest::newRow("take theirs") << int(QMessageBox::Discard);
}

// Another station ("Desk B") changed the guest's remark after this station
// read the guest; this station types a first name and saves. Nothing is
// stored before the user is asked, with the other station and the time of
// its change. Storing keeps the other station's remark beside the first
// name; taking the other version stores nothing and shows it.
void tst_guesteditor::saveMeetsAnotherStationsChange()
{
    // Each row picks its own guest: with MAX(gast_id) 120 on the server, "store mine" uses 119 and
    // "take theirs" uses 118, so the second row does not meet the first row's change.
    QFETCH(int, answer);
    const bool mine = answer == QMessageBox::Save;
    const int guestId = m_station->serverValue("SELECT MAX(gast_id) FROM tgast").toInt() - (mine ? 1 : 2);
    const QString firstName = m_station->serverValue("SELECT vorname FROM tgast WHERE gast_id=?", {guestId}).toString();
    const QString categories = "SELECT group_concat(id_kategorie) FROM tgast_x_kat WHERE id_gast=?";
    const QVariant categoriesBefore = m_station->serverValue(categories, {guestId});
    // The other station sends the guest as the replica has it, with categories and enciphered
    // fields, changing only bemerkungen. That keeps the category check below meaningful.
    clGuestDict theirs = db()->withEncipheredFields(clOfflineBase::guestWithCategories(*db(), guestId));
    const QString remark = "changed at desk B";
    theirs.insert("bemerkungen", remark);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "updategast.php", theirs)));
    // The server's change time of the other station's update, which the question must quote
    // together with the station name.
    const QString stamp = m_station->serverValue("SELECT last_change FROM tgast WHERE gast_id=?", {guestId}).toString();
    // The answer is scripted before the editor opens and is used when Ok meets the newer version
    // on the server.
    m_station->answers().answers.insert("ChangedAtStation", answer);

    moCommon::instance()->EditGuest(nullptr, nullptr, guestId, QString(), QString(), 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    // The editor reads the replica, which has not seen the other station's remark, so it shows the
    // older version.
    QVERIFY(child<QTextEdit>(editor, "textEditBemerkung")->toPlainText() != remark);
    auto *firstNameField = child<QLineEdit>(editor, "lineEditVorname");
    firstNameField->selectAll();
    QTest::keyClicks(firstNameField, "Ansgar");
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);

    // Exactly one question names Desk B and that time. Storing keeps the other station's remark
    // and both rows leave the categories as they were.
    QCOMPARE(m_station->questionsAboutChangeAt("Desk B", stamp).size(), 1);
    QCOMPARE(m_station->serverValue("SELECT vorname FROM tgast WHERE gast_id=?", {guestId}).toString(),
             mine ? QString("Ansgar") : firstName);
    QCOMPARE(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId}).toString(), remark);
    // Neither answer may change tgast_x_kat, although the editor sends categories with a save.
    QCOMPARE(m_station->serverValue(categories, {guestId}), categoriesBefore);
    // Taken, the other version is what the still open editor shows.
    QCOMPARE(editor->isVisible(), !mine);
    if (!mine) {
        QCOMPARE(child<QTextEdit>(editor, "textEditBemerkung")->toPlainText(), remark);
        QCOMPARE(firstNameField->text(), firstName);
    }
}

void tst_guesteditor::newGuestFromTheSearch()
{
    // New guest from the search: the typed name and first name are carried into the new editor,
    // and saving reports the guest back to the same search.
    DlgFindGuest *search = openSearch();
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), "Neumann");
    QTest::keyClicks(child<QLineEdit>(search, "lineEditVorname"), "Nora");
    // No existing guest matches the typed name, so New starts from an empty result.
    QCOMPARE(search->resultModel()->rowCount(), 0);
    QTest::mouseClick(child<QPushButton>(search, "pushButtonNew"), Qt::LeftButton);

    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    // Number 0 marks an unsaved guest; Delete is disabled until it has a number.
    QCOMPARE(editor->gastId(), 0);
    QCOMPARE(child<QLineEdit>(editor, "lineEditName")->text(), QString("Neumann"));
    QCOMPARE(child<QLineEdit>(editor, "lineEditVorname")->text(), QString("Nora"));
    QVERIFY(!child<QPushButton>(editor, "pushButtonDelete")->isEnabled());
    // Nothing is locked under 0, so opening a new guest takes no lock.
    QCOMPARE(lockCount(0), 0);

    // Country of residence chosen; leaving it fills the nationality too.
    auto *country = child<QComboBox>(editor, "comboBoxLand");
    // Position 2 is chosen only to have a real country; its id is read back from the item data,
    // not assumed.
    country->setCurrentIndex(2);
    const int countryId = country->currentData().toInt();
    auto *nationality = child<QComboBox>(editor, "comboBoxNationalitaet");
    // The nationality is reset first, so the copy made on focus out is visible in the check below.
    nationality->setCurrentIndex(0);
    country->setFocus();
    // The focus-out signal is emitted directly, so the test does not depend on window focus moving
    // offscreen.
    QMetaObject::invokeMethod(country, "signalComboBoxFocusOut");
    QCOMPARE(nationality->currentData().toInt(), countryId);
    child<QCheckBox>(editor, "checkBoxGeburtstag")->setChecked(true);
    // Set through the widget API, so this row checks the stored format: 9 July 1985 is stored as
    // 19850709.
    child<clDateEditWithPopup>(editor, "dateEditGeburtstag")->setDate(QDate(1985, 7, 9));

    clGuestResults results;
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(results.newGuests.size(), 1);
    const int number = results.newGuests.first();
    QVERIFY(number > 0);
    // The new-guest report names the search the editor came from, which lets the search refresh
    // itself.
    QCOMPARE(results.searches.first(), search);
    // One concatenated value checks name, first name, country and nationality at once; with
    // countryId 17 it reads "Neumann,Nora,17,17".
    QCOMPARE(m_station->serverValue("SELECT name || ',' || vorname || ',' || id_land || ',' || id_passland"
                                    " FROM tgast WHERE gast_id=?", {number}).toString(),
             QString("Neumann,Nora,%1,%1").arg(countryId));
    QCOMPARE(m_station->serverValue("SELECT geburtsdatum FROM tgast WHERE gast_id=?", {number}).toString(),
             QString("19850709"));
    QCOMPARE(lockCount(number), 0);
    // The open search (edit mode) searches again and lists the new guest.
    QVERIFY(rowOf(search, number).isValid());
}

void tst_guesteditor::typedBirthDateIsStored_data()
{
    // Program language of the date locale while typing.
    QTest::addColumn<QString>("language");
    // How the date field is entered before typing: everything selected, or a click on the day
    // part.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("typed");
    // Every row types 1 February 1990 in its language's form and must store 19900201; "1/2/90"
    // also checks that a two-digit year reads as 1990.
    QTest::newRow("en: all selected, slashes") << "en" << int(clDateTyping::SelectAll) << "01/02/1990";
    QTest::newRow("en: all selected, two-digit year") << "en" << int(clDateTyping::SelectAll) << "1/2/90";
    QTest::newRow("de: all selected, dots") << "de" << int(clDateTyping::SelectAll) << "01.02.1990";
    QTest::newRow("de: digits only") << "de" << int(clDateTyping::SelectAll) << "01021990";
    QTest::newRow("de: click the day, then each part") << "de" << int(clDateTyping::ClickDay) << "01.02.1990";
    QTest::newRow("en: click the day, digits") << "en" << int(clDateTyping::ClickDay) << "01021990";
}

// The birth date ticked with the keyboard and typed in either language is
// the one the server stores.
void tst_guesteditor::typedBirthDateIsStored()
{
    QFETCH(QString, language);
    QFETCH(int, entry);
    QFETCH(QString, typed);
    // The locale holder sets the date format for this scope, so typed text is parsed the way a
    // station of that language parses it.
    const clDateTyping::LanguageLocale locale(language);
    DlgFindGuest *search = openSearch();
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), "Geboren");
    // The language in the first name keeps each row's new guest apart on the server.
    QTest::keyClicks(child<QLineEdit>(search, "lineEditVorname"), language);
    QTest::mouseClick(child<QPushButton>(search, "pushButtonNew"), Qt::LeftButton);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    QWidget *field = tickBirthDate(editor);
    QVERIFY(field);
    // clDateTyping types the text as a user would in the chosen entry mode.
    clDateTyping::type(field, clDateTyping::Entry(entry), typed, true);

    clGuestResults results;
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(results.newGuests.size(), 1);
    // The stored form is yyyymmdd whichever language and entry mode were used.
    QCOMPARE(m_station->serverValue("SELECT geburtsdatum FROM tgast WHERE gast_id=?", {results.newGuests.first()})
                 .toString(),
             QString("19900201"));
}

// Ticking the birth date offers an empty field, not today: nobody at the
// desk is born today by default. Ok with it empty stores nothing and says the
// date is missing; leaving the empty field says nothing.
void tst_guesteditor::tickedBirthDateWaitsForItsDate()
{
    // The German locale makes the later "14.03.1988" a valid typed date.
    const clDateTyping::LanguageLocale locale("de");
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, "Heute", "Hanna", 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    QWidget *field = tickBirthDate(editor);
    QVERIFY(field);
    // The date widget's line edit; empty right after ticking, not pre-filled with a date.
    QLineEdit *text = clDateTyping::textOf(field);
    QCOMPARE(text->text(), QString());
    text->setFocus(Qt::TabFocusReason);
    // Tabbing out of the empty field must ask nothing; the check below expects no shown question.
    QTest::keyClick(text, Qt::Key_Tab);
    QVERIFY(m_station->answers().shown().isEmpty());
    clGuestResults results;
    // Ok with the ticked but empty date is refused: the editor stays, no guest is reported, one
    // message with the DateFieldEmpty text is shown, and nothing named Heute reaches the server.
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(editor->isVisible());
    QVERIFY(results.newGuests.isEmpty());
    QCOMPARE(m_station->answers().shown().size(), 1);
    QCOMPARE(m_station->answers().shown().first().text, clDateEditWithPopup::tr("DateFieldEmpty"));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name='Heute'").toInt(), 0);

    // Once a date is typed the same editor saves, and 14.03.1988 is stored as 19880314.
    clDateTyping::type(field, clDateTyping::SelectAll, "14.03.1988", true);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(results.newGuests.size(), 1);
    // Listed for cleanup, since this guest was made by the dialog and not by storeGuest.
    m_storedGuests << results.newGuests.first();
    QCOMPARE(m_station->serverValue("SELECT geburtsdatum FROM tgast WHERE gast_id=?", {results.newGuests.first()})
                 .toString(),
             QString("19880314"));
}

void tst_guesteditor::newGuestOfflineIsNumberedByTheReplay()
{
    // The station works offline, so the save goes to the replica and the offline queue instead of
    // the server.
    m_station->goOffline("test");
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, "Offline", "Olga", 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    clGuestResults results;
    results.watch(editor);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(results.closed.size(), 1);
    // Offline the closing report carries a temporary negative number, and the new-guest report
    // gives the same number.
    const int temporary = results.closed.first().at(0).toInt();
    QVERIFY(temporary < 0);
    QCOMPARE(results.closed.first().at(1).toBool(), true);
    QCOMPARE(results.newGuests, QList<int>{temporary});
    // The replica already holds the guest under the temporary number.
    QCOMPARE(db()->QueryValue("SELECT name FROM tgast WHERE gast_id=?", {temporary}).toString(),
             QString("Offline"));
    // A queue row is keyed by "GU" and the temporary number; -5 gives "GU-5".
    QVERIFY(m_station->queueRows().contains("GU" + QString::number(temporary)));

    // Back online, replaying the queue makes the server give the guest a real positive number,
    // found here as the highest number named Offline.
    QVERIFY(m_station->reconnect());
    QVERIFY(db()->ReplayOfflineQueue());
    const int number = m_station->serverValue("SELECT MAX(gast_id) FROM tgast WHERE name='Offline'").toInt();
    QVERIFY(number > 0);
    QCOMPARE(m_station->serverValue("SELECT vorname FROM tgast WHERE gast_id=?", {number}).toString(),
             QString("Olga"));
}

// No category ticked clears them on the server; an offline change replayed
// later keeps the ones the guest has.
void tst_guesteditor::categoriesAreTheWholeList()
{
    // The lowest guest with at least one category and no tgastdetail row of type 2, so the offline
    // edit touches only the remark.
    const QString withCategories = "SELECT MIN(id_gast) FROM tgast_x_kat WHERE id_gast>0"
                                   " AND id_gast NOT IN (SELECT id_gast FROM tgastdetail WHERE id_detailtyp=2)";
    const int offlineGuest = m_station->serverValue(withCategories).toInt();
    QVERIFY(offlineGuest > 0);
    const int categories = m_station->serverValue("SELECT COUNT(*) FROM tgast_x_kat WHERE id_gast=?",
                                                  {offlineGuest}).toInt();
    // Offline the category table is disabled, so the replayed update must not clear the categories
    // it cannot show.
    m_station->goOffline("test");
    moCommon::instance()->EditGuest(nullptr, nullptr, offlineGuest, QString(), QString(), 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    QVERIFY(!child<QTableView>(editor, "tableViewKategorien")->isEnabled());
    QTest::keyClicks(child<QTextEdit>(editor, "textEditBemerkung"), " offline");
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(m_station->reconnect());
    QVERIFY(db()->ReplayOfflineQueue());
    QVERIFY(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {offlineGuest})
                .toString().contains(" offline"));
    // After replay the remark arrived and the category count is the same as before the offline
    // edit.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast_x_kat WHERE id_gast=?", {offlineGuest}).toInt(),
             categories);

    // Brings the replayed state into the replica before the guest is opened again online.
    m_station->applyServerChanges();
    moCommon::instance()->EditGuest(nullptr, nullptr, offlineGuest, QString(), QString(), 0);
    editor = lastEditor();
    QAbstractItemModel *model = child<QTableView>(editor, "tableViewKategorien")->model();
    // Online every category is unticked through the model; the save then sends an empty list,
    // which clears all of the guest's categories on the server.
    for (int row = 0; row < model->rowCount(); ++row)
        model->setData(model->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast_x_kat WHERE id_gast=?", {offlineGuest}).toInt(), 0);
}

void tst_guesteditor::requiredNameBlocksTheSave()
{
    // With this replica setting the name is required; cleanup removes it again.
    QVERIFY(db()->ExecSQL("INSERT INTO thostelsetting (key, value) VALUES ('ForceName', '1')"));
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, QString(), "Ida", 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    auto *ok = child<QPushButton>(editor, "pushButtonOk");
    // The new editor has a first name but no name, so Ok starts disabled and the name field is
    // coloured (255, 255, 128).
    QVERIFY(!ok->isEnabled());
    QCOMPARE(child<QLineEdit>(editor, "lineEditName")->palette().color(QPalette::Base), QColor(255, 255, 128));
    // Spaces enable Ok, but the save still refuses a blank name with the required message and
    // sends no updategast.php.
    QTest::keyClicks(child<QLineEdit>(editor, "lineEditName"), "   ");
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(m_station->answers().shown().size(), 1);
    QVERIFY(m_station->answers().shown().first().text.startsWith("TestRequiredMsg\n\nName"));
    QVERIFY(!m_station->sent().contains("updategast.php"));
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isEnabled());
}

void tst_guesteditor::cardGroupStaysClosedWithoutTheRight()
{
    // The lowest guest with a tgastdetail row of type 2 whose feld3 is not empty, so the card
    // group has content to hide.
    const int guestId = m_station->serverValue("SELECT MIN(id_gast) FROM tgastdetail"
                                               " WHERE id_detailtyp=2 AND feld3<>''").toInt();
    QVERIFY(guestId > 0);
    // While this object lives the user has only the two listed rights; the asked list records
    // which rights were queried.
    clGuestRights frontDesk({"ShowResGuest", "SaveResGuest"});
    moCommon::instance()->EditGuest(nullptr, nullptr, guestId, QString(), QString(), 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    DlgEditGuestDetails *details = editor->details();
    QVERIFY(details->isVisible());
    const int card = details->cardGroup();
    QVERIFY(card >= 0);
    QVERIFY(details->groupBox(card)->isHidden());
    // Clicking the group's button queries ShowCC and, without that right, the group stays hidden.
    details->groupButton(card)->click();
    QVERIFY(details->groupBox(card)->isHidden());
    QVERIFY(frontDesk.asked.contains("ShowCC"));
    editor->close();
    // Restores the station's own user after the editor is closed.
    m_station->useStationUser();
}

void tst_guesteditor::deleteAsksFirst()
{
    // A guest made by the test itself, so deletion never touches demo data.
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, "Weg", "Willi", 0);
    DlgEditGuest *editor = lastEditor();
    clGuestResults results;
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(results.newGuests.size(), 1);
    const int number = results.newGuests.first();
    QVERIFY(number > 0);

    moCommon::instance()->EditGuest(nullptr, nullptr, number, QString(), QString(), 0);
    editor = lastEditor();
    // Cancel on the delete question keeps the editor open and the guest on the server.
    m_station->answers().answers.insert("ConfirmGastDelete", QMessageBox::Cancel);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonDelete"), Qt::LeftButton);
    QVERIFY(editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {number}).toInt(), 1);

    // Ok deletes on the server, closes the editor and leaves no lock behind.
    m_station->answers().answers.insert("ConfirmGastDelete", QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonDelete"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {number}).toInt(), 0);
    QCOMPARE(lockCount(number), 0);
}

// The server takes longer than the holder's deletion delay to delete the
// guest; Cancel clicked meanwhile is dropped, so the editor is neither
// closed nor freed under its own Delete, which closes it once done.
void tst_guesteditor::cancelWhileTheDeleteWaits()
{
    // A fresh guest for this test, saved at once from a new editor.
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, "Lang", "Samuel", 0);
    clGuestResults results;
    QTest::mouseClick(child<QPushButton>(lastEditor(), "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(results.newGuests.size(), 1);
    const int number = results.newGuests.first();

    moCommon::instance()->EditGuest(nullptr, nullptr, number, QString(), QString(), 0);
    // A QPointer turns null when the editor object is destroyed, which the last check waits for.
    QPointer<DlgEditGuest> editor = lastEditor();
    QVERIFY(editor);
    m_station->answers().answers.insert("ConfirmGastDelete", QMessageBox::Ok);
    // The server's answer to deletegast.php is held back 500 ms longer than the holder's deletion
    // delay.
    m_station->faults().delayAnswer(DlgEditGstPtr::deletionDelayMs + 500, 1, "deletegast.php");
    // Starts true so the test also fails if the timer never got to click Cancel.
    bool closedMeanwhile = true;
    QTimer duringDelete;
    // Polls every 10 ms until the delayed request is waiting, then stops itself and clicks Cancel
    // once, noting whether the editor closed right then.
    connect(&duringDelete, &QTimer::timeout, [&] {
        if (m_station->faults().delayedRequests() == 0)
            return;
        duringDelete.stop();
        QTest::mouseClick(child<QPushButton>(editor, "pushButtonCancel"), Qt::LeftButton);
        closedMeanwhile = !editor->isVisible();
    });
    duringDelete.start(10);
    // The checks after this click expect the timer to have fired and stopped already, so its
    // handler runs while this click is still being processed.
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonDelete"), Qt::LeftButton);

    // Cancel was clicked during the wait, but the editor was still visible then. Delete finished:
    // the guest is gone, its lock released and the editor hidden.
    QVERIFY(!duringDelete.isActive());
    QVERIFY(!closedMeanwhile);
    QVERIFY(editor);
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {number}).toInt(), 0);
    QCOMPARE(lockCount(number), 0);
    // The editor is freed later, within two deletion delays of the end of the deletion.
    QTRY_VERIFY_WITH_TIMEOUT(!editor, 2 * DlgEditGstPtr::deletionDelayMs);
}

// The guest editor opened from the search for a guest staying in the house:
// the focus stands in the first name, Delete is nobody's default, and Enter
// pressed twice (as into a question that would say OK) deletes nothing.
void tst_guesteditor::enterNeverDeletes()
{
    // The lowest guest named by a reservation whose name consists of ASCII letters only, so it can
    // be found by typing that name.
    const int guestId = m_station->serverValue("SELECT MIN(id_gast) FROM treservation JOIN tgast ON id_gast=gast_id"
                                               " WHERE name<>'' AND name NOT GLOB '*[^A-Za-z]*'").toInt();
    const QString name = m_station->serverValue("SELECT name FROM tgast WHERE gast_id=?", {guestId}).toString();
    QVERIFY(guestId > 0);
    DlgFindGuest *search = openSearch();
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), name);
    const QModelIndex row = rowOf(search, guestId);
    QVERIFY(row.isValid());
    child<QTableView>(search, "tableViewResultate")->setCurrentIndex(row);
    QTest::mouseClick(child<QPushButton>(search, "pushButtonSelect"), Qt::LeftButton);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    QCOMPARE(editor->gastId(), guestId);
    // Focus and default-button checks only hold once the editor is the active window.
    editor->activateWindow();
    QTRY_VERIFY(editor->isActiveWindow());

    auto *remove = child<QPushButton>(editor, "pushButtonDelete");
    // Focus starts in the first name, and the Delete button is neither default nor autoDefault, so
    // Return cannot press it.
    QCOMPARE(editor->focusWidget(), child<QLineEdit>(editor, "lineEditVorname"));
    QVERIFY(!remove->isDefault());
    QVERIFY(!remove->autoDefault());
    // Should a delete question still appear, it is scripted to OK, so any deletion would really
    // happen and be caught by the name check.
    m_station->answers().answers.insert("ConfirmGastDelete", QMessageBox::Ok);
    // The first Return may close the editor as Ok; a second Return is sent only if it is still
    // open, as a user pressing twice would.
    QTest::keyClick(editor->focusWidget(), Qt::Key_Return);
    if (editor->isVisible())
        QTest::keyClick(editor->focusWidget(), Qt::Key_Return);
    // The guest still has her name, and no question containing ConfirmGastDelete was shown.
    QCOMPARE(m_station->serverValue("SELECT name FROM tgast WHERE gast_id=?", {guestId}).toString(), name);
    for (const clMessageQuestion &question : m_station->answers().shown())
        QVERIFY2(!question.text.contains("ConfirmGastDelete"), qPrintable(question.text));
}

void tst_guesteditor::deleteQuestionsKeepOnKeys_data()
{
    // Supplies the language and key columns fetched by the test.
    addLanguageKeyRows();
}

// Real keys on the real questions, from the editor's Delete and from the
// search's, and on the save question of Escape after a wiped first name,
// in each of the program's languages: the key a busy desk presses by habit
// keeps the guest as stored.
void tst_guesteditor::deleteQuestionsKeepOnKeys()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    // Loads the program's translations for this language for the scope of the test; the check
    // below ensures the question texts really are translated and not their keys.
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const QString deleteQuestion = DlgEditGuest::tr("ConfirmGastDelete");
    const QString saveQuestion = DlgEditGuest::tr("GuestCheckSave");
    QVERIFY(deleteQuestion != "ConfirmGastDelete" && saveQuestion != "GuestCheckSave");
    // Stored on server and replica with a fixed number, and dropped again by cleanup.
    storeGuest(8102, "Tasten", "Tom");
    // The given key is pressed on the real delete question, and the guest must stay.
    m_station->answers().keys.insert(deleteQuestion, key);

    moCommon::instance()->EditGuest(nullptr, nullptr, 8102, QString(), QString(), 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    auto *remove = child<QPushButton>(editor, "pushButtonDelete");
    // Delete is pressed with Space from the keyboard, not clicked.
    remove->setFocus();
    QTest::keyClick(remove, Qt::Key_Space);
    QVERIFY(m_station->answers().shown().last().text.contains(deleteQuestion));
    QVERIFY(editor->isVisible());
    // The first name wiped and Escape: the save question keeps the editor
    // open with what was typed, and writes no blank name.
    m_station->answers().keys.insert(saveQuestion, key);
    auto *firstName = child<QLineEdit>(editor, "lineEditVorname");
    firstName->setFocus();
    firstName->selectAll();
    // Space over the selected first name replaces it with a single space, which makes the editor
    // changed before Escape.
    QTest::keyClick(firstName, Qt::Key_Space);
    QTest::keyClick(firstName, Qt::Key_Escape);
    QVERIFY(m_station->answers().shown().last().text.contains(saveQuestion));
    QVERIFY(editor->isVisible());
    // The answer by key keeps the editor open with the typed space, not with the stored "Tom".
    QCOMPARE(firstName->text(), QString(" "));
    // Before closing, the key script is cleared and the save question is answered No, so closing
    // writes nothing; the search's own delete question then gets the key.
    m_station->answers().keys.clear();
    m_station->answers().answers.insert(saveQuestion, QMessageBox::No);
    m_station->answers().keys.insert(DlgFindGuest::tr("ConfirmGastDelete"), key);
    editor->close();

    DlgFindGuest *search = openSearch();
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), "Tasten");
    QVERIFY(rowOf(search, 8102).isValid());
    // The search's delete command with the same key keeps the row listed.
    search->runContextCommand(DlgFindGuest::CommandDelete, rowOf(search, 8102));
    QVERIFY(rowOf(search, 8102).isValid());
    search->close();

    // The server still has "Tom" and the replica still has the guest.
    QCOMPARE(m_station->serverValue("SELECT vorname FROM tgast WHERE gast_id=8102").toString(), QString("Tom"));
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id=8102").toInt(), 1);
    m_station->answers().keys.clear();
}

// The search's chosen guest is opened with Enter and closed with Ok, which
// sends nothing as nothing changed; the search still has that guest chosen,
// so the next Enter opens her again, not the first row. A guest that is gone
// leaves no row chosen, and Enter then opens nobody.
void tst_guesteditor::searchKeepsItsGuestThroughASave()
{
    // Two guests share a name so the search lists two rows and the first row is not the chosen
    // one.
    storeGuest(8111, "Mulltest", "Anna");
    storeGuest(8112, "Mulltest", "Zoë");
    DlgFindGuest *search = openSearch();
    auto *name = child<QLineEdit>(search, "lineEditName");
    QTest::keyClicks(name, "Mulltest");
    auto *table = child<QTableView>(search, "tableViewResultate");
    // A real mouse click at the row's centre chooses 8112, as a user would.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(rowOf(search, 8112)).center());
    auto *select = child<QPushButton>(search, "pushButtonSelect");
    // Later checks look only at requests sent after this point.
    const int sentBefore = m_station->sent().size();
    // Two rounds: the second proves the choice survived the first open and close.
    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(table, Qt::Key_Return);
        DlgEditGuest *editor = lastEditor();
        QVERIFY(editor);
        QCOMPARE(editor->gastId(), 8112);
        // Return in the unchanged first name acts as Ok; nothing changed, so no updategast request
        // may be sent.
        QTest::keyClick(child<QLineEdit>(editor, "lineEditVorname"), Qt::Key_Return);
        QTRY_VERIFY(!lastEditor());
        QCOMPARE(m_station->sent().mid(sentBefore).filter("updategast").size(), 0);
        // After the editor closes the search's current row and single selected row are still 8112.
        QCOMPARE(search->resultModel()->gastId(table->currentIndex()), 8112);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    }

    // Gone: nothing is chosen in its place.
    dropGuest(8112);
    // Removing and retyping the last letter makes the search run again; only 8111 remains, with
    // nothing selected.
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, "t");
    QCOMPARE(search->resultModel()->rowCount(), 1);
    QVERIFY(table->selectionModel()->selectedRows().isEmpty());
    table->setFocus();
    // Neither Return in the table nor Select opens an editor when no row is chosen.
    QTest::keyClick(table, Qt::Key_Return);
    QTest::mouseClick(select, Qt::LeftButton);
    QVERIFY(!lastEditor());
    search->close();
}

void tst_guesteditor::guestOfAReservationIsKept_data()
{
    // True binds the guest to a person of the reservation, false to the reservation itself.
    QTest::addColumn<bool>("asPerson"); // else the main guest
    QTest::newRow("main guest") << false;
    QTest::newRow("guest of a person") << true;
}

// A guest a reservation names is deleted neither by the editor (which says
// which reservations name the guest) nor by a request straight to the
// server, which answers with the reason and keeps the guest.
void tst_guesteditor::guestOfAReservationIsKept()
{
    QFETCH(bool, asPerson);
    // A guest made for this test, so binding her to a reservation alters no demo guest.
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, "Bleibt", "Berta", 0);
    clGuestResults results;
    QTest::mouseClick(child<QPushButton>(lastEditor(), "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(results.newGuests.size(), 1);
    const int guestId = results.newGuests.first();
    // The lowest reservation number that has at least one tperson row, so the person row case has
    // a row to change.
    const int resNr = m_station->serverValue("SELECT MIN(res_nr) FROM treservation r WHERE EXISTS"
                                             " (SELECT 1 FROM tperson WHERE id_reservation=r.reservation_id)")
                          .toInt();
    QVERIFY(resNr > 0);
    QVERIFY(asPerson ? m_station->serverExec("UPDATE tperson SET id_gast=? WHERE person_id=(SELECT MIN(person_id)"
                                             " FROM tperson JOIN treservation ON id_reservation=reservation_id"
                                             " WHERE res_nr=?)",
                                             {guestId, resNr})
                     : m_station->serverExec("UPDATE treservation SET id_gast=? WHERE res_nr=?", {guestId, resNr}));
    m_station->applyServerChanges();
    // A second reservation naming the guest, numbered one above the highest, whose number is kept
    // as cancelled; the refusal text must quote both numbers.
    QVERIFY(m_station->serverExec("INSERT INTO treservation (res_nr, id_gast, status, id_hostel)"
                                  " SELECT MAX(res_nr) + 1, ?, 5, id_hostel FROM treservation",
                                  {guestId}));
    const int cancelled = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    m_station->applyServerChanges();

    moCommon::instance()->EditGuest(nullptr, nullptr, guestId, QString(), QString(), 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    m_station->answers().answers.insert("ConfirmGastDelete", QMessageBox::Ok);
    // Cleared so the checks see only what the delete attempt did.
    m_station->journal().clear();
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonDelete"), Qt::LeftButton);
    // The editor stays open, the guest stays on the server, the station stays online and nothing
    // is queued for later.
    QVERIFY(editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {guestId}).toInt(), 1);
    const QString said = m_station->answers().shown().last().text;
    QVERIFY2(said.contains(QString::number(resNr)) && said.contains(QString::number(cancelled)), qPrintable(said));
    QVERIFY(db()->m_pRemoteDB->IsOnline(0));
    QVERIFY(m_station->queueRows().isEmpty());

    // Another station's request straight to the server is refused with a reason quoting the
    // reservation number.
    const clDict reply = m_station->sendAsOtherStation("Desk B", "deletegast.php", {{"gast_id", guestId}});
    QVERIFY(clDB::refusedForReason(reply));
    QVERIFY2(reply.value("error").toString().contains(QString::number(resNr)), qPrintable(reply.value("error").toString()));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {guestId}).toInt(), 1);
}

void tst_guesteditor::saveMeetsAnotherStationsDeletion_data()
{
    QTest::addColumn<QString>("name");
    // Scripted button, used when no key is given.
    QTest::addColumn<int>("answer");
    // A key, when given, is pressed on the real question; it must answer No.
    QTest::addColumn<int>("key");
    // Only Yes stores the input as a new guest; every key row expects No.
    QTest::newRow("stored as a new guest") << "Geloescht" << int(QMessageBox::Yes) << 0;
    QTest::newRow("back to the editor") << "Verworfen" << int(QMessageBox::No) << 0;
    QTest::newRow("Enter goes back to the editor") << "Eingetippt" << int(QMessageBox::No) << int(Qt::Key_Return);
    QTest::newRow("Space goes back to the editor") << "Leertaste" << int(QMessageBox::No) << int(Qt::Key_Space);
    QTest::newRow("Escape goes back to the editor") << "Entfliehen" << int(QMessageBox::No) << int(Qt::Key_Escape);
}

// This station opens a guest, another station deletes it, and this station
// types a first name and a document number and saves. The server stores
// nothing under the deleted number and makes no guest unasked; the user is
// asked, with the guest's number and name. Yes stores what was typed as a
// new guest, once; No leaves the editor open with the input. The station
// stays online either way, without an offline reason.
void tst_guesteditor::saveMeetsAnotherStationsDeletion()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(int, key);
    // Each row uses its own name, so the name count below only sees that row's guest.
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, name, "Gerda", 0);
    clGuestResults results;
    QTest::mouseClick(child<QPushButton>(lastEditor(), "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(results.newGuests.size(), 1);
    const int guestId = results.newGuests.first();
    m_station->applyServerChanges();
    // The guest count after the guest exists on the server, before the other station deletes her.
    const int guests = m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt();
    // Counts server guests with this row's name; 0 after a refusal, 1 after a store as new guest.
    const auto named = [&] {
        return m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name=?", {name}).toInt();
    };

    moCommon::instance()->EditGuest(nullptr, nullptr, guestId, QString(), QString(), 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    // Watched before the save, so the closed report of a stored new guest is caught.
    results.watch(editor);
    // Desk B deletes the guest after this station opened her, so the editor still shows her.
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "deletegast.php", {{"gast_id", guestId}})));
    auto *firstName = child<QLineEdit>(editor, "lineEditVorname");
    firstName->selectAll();
    QTest::keyClicks(firstName, "Greta");
    auto *number = child<QLineEdit>(editor, "lineEditAusweisnummer");
    number->selectAll();
    QTest::keyClicks(number, "X1234");
    // A key is pressed on the real question; otherwise the scripted answer is used.
    if (key)
        m_station->answers().keys.insert("GuestDeletedElsewhere", key);
    else
        m_station->answers().answers.insert("GuestDeletedElsewhere", answer);
    // Cleared so journal checks see only the save attempt.
    m_station->journal().clear();
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);

    // Exactly one question mentions GuestDeletedElsewhere, quoting the guest's number and name.
    QStringList asked;
    for (const clMessageQuestion &question : m_station->answers().shown()) {
        if (question.text.contains("GuestDeletedElsewhere"))
            asked << question.text;
    }
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(QString::number(guestId)) && asked.first().contains(name),
             qPrintable(asked.first()));
    QVERIFY(db()->m_pRemoteDB->IsOnline(0));
    QVERIFY(m_station->queueRows().isEmpty());
    // Nothing is stored under the deleted number in any row.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {guestId}).toInt(), 0);
    const bool stored = answer == QMessageBox::Yes;
    // The requests show the path: one update under the old number, then, on Yes, one with gast_id
    // 0 making the new guest.
    QCOMPARE(m_station->sent("gast_id").filter("updategast.php"),
             stored ? QStringList({"updategast.php gast_id=" + QString::number(guestId), "updategast.php gast_id=0"})
                    : QStringList({"updategast.php gast_id=" + QString::number(guestId)}));
    // With 40 guests before Desk B's deletion, the server holds 39 after No and 40 after Yes.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests - 1 + (stored ? 1 : 0));
    QCOMPARE(named(), stored ? 1 : 0);
    QCOMPARE(editor->isVisible(), !stored);
    // After No the typed input is still in the fields; closing then with No on the save question
    // leaves no guest of that name.
    if (!stored) {
        QCOMPARE(firstName->text(), QString("Greta"));
        QCOMPARE(number->text(), QString("X1234"));
        m_station->answers().answers.insert("GuestCheckSave", QMessageBox::No);
        editor->close();
        QCOMPARE(named(), 0);
        return;
    }
    // The new guest's number is higher than the deleted one, and the closing report carries it as
    // saved and not new.
    const int newId = m_station->serverValue("SELECT gast_id FROM tgast WHERE name=?", {name}).toInt();
    QVERIFY(newId > guestId);
    QCOMPARE(results.closed, (QList<QVariantList>{{newId, true, false}}));
    QCOMPARE(lockCount(guestId), 0);
    QCOMPARE(lockCount(newId), 0);
    QCOMPARE(m_station->serverValue("SELECT vorname FROM tgast WHERE gast_id=?", {newId}).toString(), QString("Greta"));
    QCOMPARE(m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {newId}).toString(),
             QString("X1234"));
    // The replica has the new guest too, with the typed first name.
    QCOMPARE(db()->QueryValue("SELECT vorname FROM tgast WHERE gast_id=?", {newId}).toString(), QString("Greta"));
}

void tst_guesteditor::saveOfAnUnknownNumberIsRefused_data()
{
    // Which gast_id the other station sends: a deleted number, a number never handed out, 0 or a
    // temporary negative.
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("refused");
    QTest::newRow("deleted guest") << "deleted" << true;
    QTest::newRow("number never given") << "never given" << true;
    QTest::newRow("new guest") << "0" << false;
    QTest::newRow("guest made offline") << "-3" << false;
}

// A request straight to the server: a save of a guest number it does not
// have stores nothing and says so, naming the station that deleted the
// guest; a new guest (no number, or a station's temporary one) is made, and
// never under the number of a deleted guest.
void tst_guesteditor::saveOfAnUnknownNumberIsRefused()
{
    QFETCH(QString, number);
    QFETCH(bool, refused);
    // Desk B first makes a guest and deletes it, so a deleted number above all others exists.
    const clDict made = m_station->sendAsOtherStation("Desk B", "updategast.php",
                                                      {{"gast_id", 0}, {"name", "Weg"}, {"vorname", "Walter"}});
    const int deletedId = made.value("gast_id").toInt();
    QVERIFY(deletedId > 0);
    QCOMPARE(m_station->serverValue("SELECT MAX(gast_id) FROM tgast").toInt(), deletedId);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "deletegast.php", {{"gast_id", deletedId}})));
    const int guests = m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt();

    // With deletedId 500: "deleted" sends 500, "never given" sends 1500, "0" sends 0 and "-3"
    // sends -3.
    const int sentNumber = number == "deleted" ? deletedId : number == "never given" ? deletedId + 1000 : number.toInt();
    const clDict reply = m_station->sendAsOtherStation(
        "Desk C", "updategast.php", {{"gast_id", sentNumber}, {"name", "Direkt"}, {"vorname", "Dora"}});
    // A refused save is not ok and is marked as an unknown guest; either way the guest count grows
    // only when the save is accepted.
    QCOMPARE(clDB::ReplyOk(reply), !refused);
    QCOMPARE(clDB::guestUnknown(reply), refused);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests + (refused ? 0 : 1));
    if (refused) {
        // The refusal names the number and, only for the deleted number, Desk B as the deleting
        // station; nothing appears under that number.
        QCOMPARE(reply.value("unknown_guest").toInt(), sentNumber);
        QCOMPARE(clDB::stationBaseName(reply.value("deleted_by").toString()), number == "deleted" ? QString("Desk B") : QString());
        QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {sentNumber}).toInt(), 0);
        return;
    }
    // An accepted new guest gets a number above the deleted one.
    QVERIFY(reply.value("gast_id").toInt() > deletedId);
}

void tst_guesteditor::typedInputIsNotDroppedSilently_data()
{
    // How the editor is left: Escape, Cancel, or closing the window.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    // Whether the typed passport number reaches the server.
    QTest::addColumn<bool>("stored");
    // Whether the editor is still visible after the answer.
    QTest::addColumn<bool>("open");
    QTest::newRow("Escape, save") << "escape" << int(QMessageBox::Yes) << true << false;
    QTest::newRow("Escape, discard") << "escape" << int(QMessageBox::No) << false << false;
    QTest::newRow("Escape, back") << "escape" << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("Cancel, save") << "cancel" << int(QMessageBox::Yes) << true << false;
    QTest::newRow("Cancel, back") << "cancel" << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("window closed, discard") << "close" << int(QMessageBox::No) << false << false;
}

// A phone number typed and then Escape or Cancel: the editor asks, as the
// reservation editor's close does; without typed input it closes at once.
void tst_guesteditor::typedInputIsNotDroppedSilently()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, stored);
    QFETCH(bool, open);
    // The lowest guest with a name; her stored pass_nummer is the starting value.
    const int guestId = m_station->serverValue("SELECT MIN(gast_id) FROM tgast WHERE name<>''").toInt();
    const QString before = m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestId}).toString();

    moCommon::instance()->EditGuest(nullptr, nullptr, guestId, QString(), QString(), 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    QVERIFY(!editor->hasUnsavedChanges());
    auto *number = child<QLineEdit>(editor, "lineEditAusweisnummer");
    // Appending "7" guarantees a change: "AB12" becomes "AB127", and an empty value becomes "7".
    const QString typed = before + "7";
    number->selectAll();
    QTest::keyClicks(number, typed);
    QVERIFY(editor->hasUnsavedChanges());
    m_station->answers().answers.insert("GuestCheckSave", answer);
    // Each way of leaving is done the way a user would, with the scripted answer to GuestCheckSave
    // waiting.
    if (how == "escape")
        QTest::keyClick(number, Qt::Key_Escape);
    else if (how == "cancel")
        QTest::mouseClick(child<QPushButton>(editor, "pushButtonCancel"), Qt::LeftButton);
    else
        editor->close();

    // The save question is asked exactly once, whichever way was used.
    int asked = 0;
    for (const clMessageQuestion &question : m_station->answers().shown())
        asked += question.text.contains("GuestCheckSave") ? 1 : 0;
    QCOMPARE(asked, 1);
    QCOMPARE(editor->isVisible(), open);
    QCOMPARE(m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestId}).toString(),
             stored ? typed : before);
    // Only rows that return to the editor check that the input is still there; the editor is then
    // closed with No.
    if (!open)
        return;
    QCOMPARE(number->text(), typed);
    m_station->answers().answers.insert("GuestCheckSave", QMessageBox::No);
    editor->close();
    QVERIFY(!editor->isVisible());
}

void tst_guesteditor::birthDateIsADateOfThePast_data()
{
    // Program language of the date locale.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    // A refused date stores nothing; a stored date is in yyyymmdd.
    QTest::addColumn<QString>("stored"); // empty: refused, nothing stored
    for (const char *language : {"de", "en"}) {
        // German dates use dots, English ones slashes.
        const QString sep = QString(language) == "de" ? "." : "/";
        const auto date = [&sep](const char *d, const char *m, const char *y) {
            return QString(d) + sep + m + sep + y;
        };
        // Impossible days, a date in the future and dates without a year are refused; 45 reads as
        // 1945 and 29 February is accepted in the leap year 2024.
        QTest::addRow("%s: 31 June", language) << language << date("31", "06", "1990") << "";
        QTest::addRow("%s: 31 February", language) << language << date("31", "02", "1990") << "";
        QTest::addRow("%s: 29 February 2023", language) << language << date("29", "02", "2023") << "";
        QTest::addRow("%s: in the future", language) << language << date("01", "02", "2090") << "";
        QTest::addRow("%s: two-digit year", language) << language << date("01", "02", "45") << "19450201";
        QTest::addRow("%s: 29 February 2024", language) << language << date("29", "02", "2024") << "20240229";
        QTest::addRow("%s: day and month without year", language) << language << "1005" << "";
        QTest::addRow("%s: day and month with a separator", language) << language << QString("10") + sep + "05" << "";
    }
}

// A birth date that is no date is refused with a message and stays as typed,
// on leaving the field and on Ok; a two-digit year reads into the past.
// Nothing else replaces what was typed.
void tst_guesteditor::birthDateIsADateOfThePast()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const clDateTyping::LanguageLocale locale(language);
    // The row tag is the first name, so each row's guest can be counted on its own.
    const QString firstName = QString::fromLatin1(QTest::currentDataTag());
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, "Datum", firstName, 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    QWidget *field = tickBirthDate(editor);
    QVERIFY(field);
    // The last argument of clDateTyping::type is true here as in every row, so the field is typed
    // in the same way throughout.
    clDateTyping::type(field, clDateTyping::SelectAll, typed, true);
    clGuestResults results;
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    // A refused date keeps the text as typed, leaves the editor open, reports no guest and stores
    // nothing.
    if (stored.isEmpty()) {
        QCOMPARE(clDateTyping::textOf(field)->text(), typed);
        QVERIFY(editor->isVisible());
        QVERIFY(results.newGuests.isEmpty());
        QCOMPARE(m_station->answers().shown().size(), 2); // on leaving the field and on Ok
        QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name='Datum' AND vorname=?", {firstName})
                     .toInt(),
                 0);
        return;
    }
    // An accepted date says nothing and stores exactly the expected yyyymmdd value.
    QVERIFY(m_station->answers().shown().isEmpty());
    QCOMPARE(results.newGuests.size(), 1);
    QCOMPARE(m_station->serverValue("SELECT geburtsdatum FROM tgast WHERE gast_id=?", {results.newGuests.first()})
                 .toString(),
             stored);
}

void tst_guesteditor::escapeOverATextThatIsNoDateAsks_data()
{
    // Supplies the language and key columns fetched by the test.
    addLanguageKeyRows();
}

// A text in the birth date that is no date is a change like any other: Escape
// asks before the editor closes, and the key a busy desk presses by habit on
// the real question, in either language, keeps it open with the text, and
// no refusal of the text stacks over the question; once closed without
// saving nothing more is said about the text.
void tst_guesteditor::escapeOverATextThatIsNoDateAsks()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    // The translated save question, used as the key under which the answer script presses the
    // given key.
    const QString question = DlgEditGuest::tr("GuestCheckSave");
    // The display form of the date field in the loaded language, used to build the expected texts.
    const QString form = language == "de" ? "dd.MM.yyyy" : "dd/MM/yyyy";
    // Stored with birth date 19900115, so the field opens showing 15 January 1990.
    storeGuest(8131, "Escape", "Ella", 19900115);
    moCommon::instance()->EditGuest(nullptr, nullptr, 8131, QString(), QString(), 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor && QTest::qWaitForWindowExposed(editor));
    QLineEdit *text = clDateTyping::textOf(child<QWidget>(editor, "dateEditGeburtstag"));
    QCOMPARE(text->text(), QDate(1990, 1, 15).toString(form));
    // Replacing the parts of the form gives "31.06.1990" in German and "31/06/1990" in English, a
    // date that does not exist.
    const QString noDate = QString(form).replace("dd", "31").replace("MM", "06").replace("yyyy", "1990");
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, noDate);

    // The key is pressed on the real save question Escape raises.
    m_station->answers().keys.insert(question, key);
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(editor->isVisible());
    QCOMPARE(text->text(), noDate);
    QStringList shown;
    for (const clMessageQuestion &asked : m_station->answers().shown())
        shown << asked.text;
    // Nothing else pops up over the question; back in the field, the text
    // is refused once the user leaves it.
    QVERIFY2(shown.size() == 1 && shown.first().startsWith(question), qPrintable(shown.join(" | ")));
    // Back in the editor, focus returns to the date text, and Tab then refuses it with
    // DateNotADate naming the text, keeping the focus there.
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QCOMPARE(QApplication::focusWidget(), text);
    QTest::keyClick(text, Qt::Key_Tab);
    QCOMPARE(m_station->answers().shown().size(), 2);
    QCOMPARE(m_station->answers().shown().last().text, clDateLineEdit::tr("DateNotADate %1").arg(noDate));
    QCOMPARE(QApplication::focusWidget(), text);

    m_station->answers().keys.clear();
    // With No scripted, Escape asks once more and closes; three questions in all, and the stored
    // birth date is still 19900115.
    m_station->answers().answers.insert(question, QMessageBox::No);
    QTest::keyClick(text, Qt::Key_Escape);
    QTRY_VERIFY(!lastEditor());
    QCOMPARE(m_station->answers().shown().size(), 3);
    QCOMPARE(m_station->serverValue("SELECT geburtsdatum FROM tgast WHERE gast_id=8131").toString(), QString("19900115"));
}

// A document whose birth field is no date (unknown day and month, or two
// swapped digits) taken without it leaves the birth date unticked: the
// guest is not born today.
void tst_guesteditor::scanWithoutABirthDateTicksNothing()
{
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, QString(), QString(), 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    // Birth fields "850000" and "851304" are not valid dates and "" is empty; none may tick the
    // birth date, and the collected record holds 0.
    for (const char *birth : {"850000", "851304", ""}) {
        editor->fillFromPassData({{"name", "Zone"}, {"vornamen", "Zora"}, {"geburtsdatum", birth},
                                  {"passnummer", "D:X1"}});
        QVERIFY2(!child<QCheckBox>(editor, "checkBoxGeburtstag")->isChecked(), birth);
        QCOMPARE(editor->collectRecord().value("geburtsdatum"), QVariant(0));
    }
    // A valid "850412" is read into the past as 19850412.
    editor->fillFromPassData({{"name", "Zone"}, {"geburtsdatum", "850412"}});
    QCOMPARE(editor->collectRecord().value("geburtsdatum").toString(), QString("19850412"));
}

void tst_guesteditor::searchFilters_data()
{
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("firstName");
    // Combo position, 0 meaning no country filter.
    QTest::addColumn<int>("country");  // combo position
    // Combo position, 0 meaning no category filter.
    QTest::addColumn<int>("category"); // combo position
    QTest::addColumn<QString>("field"); // free field entry text
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<QList<int>>("guests");

    // The seeded guests are 8001 Quaxa, 8002 Quaxb and 8003 O'Quax. "uaxb" inside a name finds
    // only 8002, a passport prefix QZ7 finds QZ71 and QZ72, and "Z7", only inside, finds nothing.
    QTest::newRow("last name anywhere") << "uaxb" << "" << 0 << 0 << "" << "" << QList<int>{8002};
    QTest::newRow("apostrophe") << "O'Qu" << "" << 0 << 0 << "" << "" << QList<int>{8003};
    QTest::newRow("first name anywhere") << "Qu" << "eli" << 0 << 0 << "" << "" << QList<int>{8001, 8003};
    QTest::newRow("first country") << "Qu" << "" << 1 << 0 << "" << "" << QList<int>{8001};
    QTest::newRow("category") << "Qu" << "" << 0 << 1 << "" << "" << QList<int>{8002};
    QTest::newRow("passport prefix") << "" << "" << 0 << 0 << "passnummer" << "QZ7" << QList<int>{8001, 8002};
    QTest::newRow("passport not inside") << "" << "" << 0 << 0 << "passnummer" << "Z7" << QList<int>{};
    QTest::newRow("e-mail field") << "" << "" << 0 << 0 << "E-mail" << "quax@" << QList<int>{8003};
    QTest::newRow("field without text") << "Qu" << "" << 0 << 0 << "passnummer" << "" << QList<int>{8001, 8002, 8003};
}

void tst_guesteditor::searchFilters()
{
    QFETCH(QString, lastName);
    QFETCH(QString, firstName);
    QFETCH(int, country);
    QFETCH(int, category);
    QFETCH(QString, field);
    QFETCH(QString, fieldText);
    QFETCH(QList<int>, guests);

    // SQLite's pos/pos is 1 for a non-zero pos and NULL when no tlandpos row matches, and NULL
    // sorts last with DESC, so a country with a position comes first; the search's combo position
    // 1 must hold it.
    const int firstCountry = db()->QueryValue("SELECT land_id FROM tland LEFT JOIN tlandpos ON id_land=land_id"
                                              " ORDER BY pos/pos DESC, id_hostel, pos, name_en LIMIT 1").toInt();
    // The first category by pos, expected at combo position 1 of the search.
    const int category1 = db()->QueryValue("SELECT kat_gast_id FROM tkat_gast ORDER BY pos LIMIT 1").toInt();
    // Removes leftovers in the 8000 to 8999 range from a previous row before seeding again.
    db()->ExecSQL("DELETE FROM tgast WHERE gast_id BETWEEN 8000 AND 8999");
    db()->ExecSQL("DELETE FROM tgastdetail WHERE id_gast BETWEEN 8000 AND 8999");
    db()->ExecSQL("DELETE FROM tgast_x_kat WHERE id_gast BETWEEN 8000 AND 8999");
    // Seeded in the replica only, where the search reads; 8001 has the first country, the others
    // share another country id.
    QVERIFY(db()->ExecSQL("INSERT INTO tgast (gast_id, id_hostel, name, vorname, id_land, pass_nummer)"
                          " VALUES (8001, ?, 'Quaxa', 'Nelia', ?, 'QZ71'),"
                          " (8002, ?, 'Quaxb', 'Ben', 9999, 'QZ72'),"
                          " (8003, ?, 'O''Quax', 'Elise', 9999, '')",
                          {moCommon::instance()->hostelId(), firstCountry, moCommon::instance()->hostelId(),
                           moCommon::instance()->hostelId()}));
    QVERIFY(db()->ExecSQL("INSERT INTO tgast_x_kat (id_gast, id_kategorie) VALUES (8002, ?)", {category1}));
    QVERIFY(db()->ExecSQL("INSERT INTO tgastdetail (id_gast, id_detailtyp, feld6) VALUES (8003, 1, 'quax@example.org')"));

    DlgFindGuest *search = openSearch();
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), lastName);
    QTest::keyClicks(child<QLineEdit>(search, "lineEditVorname"), firstName);
    auto *countries = child<QComboBox>(search, "comboBoxLand");
    QCOMPARE(countries->itemData(1).toInt(), firstCountry);
    countries->setCurrentIndex(country);
    child<QComboBox>(search, "comboBoxKategorie")->setCurrentIndex(category);
    auto *fields = child<QComboBox>(search, "comboBoxFeld1");
    // Card data is never offered as a search field.
    for (int i = 0; i < fields->count(); ++i)
        QVERIFY(fields->itemData(i).toInt() / 10 != 2);
    // A named free field must exist after position 0, which stays the entry for no field.
    if (!field.isEmpty()) {
        const int entry = fields->findText(field);
        QVERIFY(entry > 0);
        fields->setCurrentIndex(entry);
    }
    QTest::keyClicks(child<QLineEdit>(search, "lineEditFeld1"), fieldText);

    // Only the seeded range is counted, so demo guests matching the filters do not disturb the
    // list; sorted so the order of results does not matter.
    QList<int> found;
    for (int row = 0; row < search->resultModel()->rowCount(); ++row) {
        const int id = search->resultModel()->gastId(search->resultModel()->index(row, 0));
        if (id >= 8000 && id < 9000)
            found << id;
    }
    std::sort(found.begin(), found.end());
    QCOMPARE(found, guests);

    // Reset empties the result, as on opening.
    QTest::mouseClick(child<QPushButton>(search, "pushButtonReset"), Qt::LeftButton);
    QCOMPARE(search->resultModel()->rowCount(), 0);
}

void tst_guesteditor::selectModeHandsTheGuestOver()
{
    const int guestId = m_station->serverValue("SELECT MIN(gast_id) FROM tgast WHERE name<>'' AND name NOT GLOB '*[^A-Za-z]*'").toInt();
    const QString name = m_station->serverValue("SELECT name FROM tgast WHERE gast_id=?", {guestId}).toString();
    // A select-mode search with target 1; its Select button shows the pbSelect text.
    DlgFindGuest *search = openSearch(true, 1);
    QCOMPARE(child<QPushButton>(search, "pushButtonSelect")->text(), QString("pbSelect"));
    clGuestResults results;
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), name);
    const QModelIndex row = rowOf(search, guestId);
    QVERIFY(row.isValid());
    auto *table = child<QTableView>(search, "tableViewResultate");
    table->scrollTo(row);
    const QPoint cell = table->visualRect(row).center();
    // A click and then a double click on the same cell choose and hand over the guest.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    // The search hides, the guest goes to the person list, not the main guest list, and no editor
    // is opened for her.
    QVERIFY(!search->isVisible());
    QCOMPARE(results.personGuests, QList<int>{guestId});
    QVERIFY(results.mainGuests.isEmpty());
    QVERIFY(moCommon::instance()->guestHolders().isEmpty() || lastEditor() == nullptr
            || lastEditor()->gastId() != guestId);
}

// Edit selects the guest without closing a select-mode search; Delete asks
// first and searches again.
void tst_guesteditor::contextCommands()
{
    // Inserted in the replica only, and removed again by the deletion below rather than by
    // cleanup.
    QVERIFY(db()->ExecSQL("INSERT INTO tgast (gast_id, id_hostel, name, vorname) VALUES (8101, ?, 'Kontext', 'Kai')",
                          {moCommon::instance()->hostelId()}));
    DlgFindGuest *search = openSearch(true, 0);
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), "Kontext");
    const QModelIndex row = rowOf(search, 8101);
    QVERIFY(row.isValid());

    // Edit opens an editor for 8101 tied to this search and selects the guest without hiding the
    // select-mode search.
    search->runContextCommand(DlgFindGuest::CommandEdit, row);
    QVERIFY(search->isVisible());
    QCOMPARE(search->selectedGuest(), 8101);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor && editor->gastId() == 8101);
    QCOMPARE(editor->findGuest(), search);
    editor->close();

    // Cancel on the delete question keeps the row; Ok deletes the guest and the search no longer
    // lists her.
    m_station->answers().answers.insert("ConfirmGastDelete", QMessageBox::Cancel);
    search->runContextCommand(DlgFindGuest::CommandDelete, row);
    QVERIFY(rowOf(search, 8101).isValid());
    m_station->answers().answers.insert("ConfirmGastDelete", QMessageBox::Ok);
    search->runContextCommand(DlgFindGuest::CommandDelete, rowOf(search, 8101));
    QVERIFY(!rowOf(search, 8101).isValid());
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id=8101").toInt(), 0);
    // Nothing happens for a row that is not there.
    search->runContextCommand(DlgFindGuest::CommandEdit, QModelIndex());
    // An invalid index leaves the search open and does nothing.
    QVERIFY(search->isVisible());
}

void tst_guesteditor::searchDeletionMeetsChange_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
}

// The search lists a guest; another station changes her remark, which the
// update pass brings; the user deletes her from the list. The deletion is
// measured against the row the list showed: online the server keeps the
// guest and the user is told, offline the deletion is listed when the
// station is back, and the other station's change stays either way.
void tst_guesteditor::searchDeletionMeetsChange()
{
    QFETCH(bool, offline);
    // The counter lasts across rows, so each row's guest has its own name; guests made with
    // UpdateGast are not removed by cleanup.
    static int round = 0;
    const QString name = QString("Listengast%1").arg(++round);
    clGuestDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Lia"}, {"bemerkungen", "listed"}};
    // UpdateGast with gast_id 0 makes a new guest and returns its number.
    const int guestId = db()->UpdateGast(guest);
    QVERIFY(guestId > 0);
    m_station->applyServerChanges();
    DlgFindGuest *search = openSearch();
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), name);
    const QModelIndex row = rowOf(search, guestId);
    QVERIFY(row.isValid());

    // Desk C sends the guest as the replica holds her with only the remark changed, and the update
    // pass brings that into the replica after the list was filled.
    clGuestDict theirs = db()->withEncipheredFields(clOfflineBase::guestWithCategories(*db(), guestId));
    theirs.insert("bemerkungen", "changed at desk C");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk C", "updategast.php", theirs)));
    m_station->applyServerChanges();
    if (offline)
        m_station->goOffline("internet down");
    m_station->answers().answers.insert("ConfirmGastDelete", QMessageBox::Ok);
    // Deletes from the row the list still shows, holding the old version.
    search->runContextCommand(DlgFindGuest::CommandDelete, row);
    // Reconnecting replays the offline deletion, which meets Desk C's change.
    if (offline)
        QVERIFY(m_station->reconnect());

    // Desk C's remark stays either way. Offline leaves one conflict and an empty queue; online
    // leaves no conflict.
    QCOMPARE(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId}).toString(),
             QString("changed at desk C"));
    QCOMPARE(clOfflineConflict::all(*db()).size(), offline ? 1 : 0);
    QCOMPARE(m_station->queueRows(), QStringList());
    // Conflicts are removed here because cleanup does not touch them.
    db()->ExecSQL("DELETE FROM ltconflict");
}

void tst_guesteditor::selectGuestGoneFromList_data()
{
    QTest::addColumn<bool>("selectMode");
    QTest::newRow("select for a reservation") << true;
    QTest::newRow("edit") << false;
}

// The search lists a guest; another station deletes her and the update pass
// takes her out of the replica. Select (or Edit) says so, naming her, and
// searches again; it hands no guest over and opens no empty editor.
void tst_guesteditor::selectGuestGoneFromList()
{
    QFETCH(bool, selectMode);
    // Unique name per row, as the guests made here stay on the server.
    static int round = 0;
    const QString name = QString("Fortgast%1").arg(++round);
    clGuestDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Ida"}};
    const int guestId = db()->UpdateGast(guest);
    QVERIFY(guestId > 0);
    m_station->applyServerChanges();
    DlgFindGuest *search = openSearch(selectMode, 0);
    QTest::keyClicks(child<QLineEdit>(search, "lineEditName"), name);
    const QModelIndex row = rowOf(search, guestId);
    QVERIFY(row.isValid());
    // The row is chosen before the deletion, so Select acts on a guest the list still names.
    child<QTableView>(search, "tableViewResultate")->setCurrentIndex(row);

    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "deletegast.php",
                                                        {{"gast_id", guestId}, {"id_db_benutzer", 1}})));
    m_station->applyServerChanges();
    // Counts taken just before Select, so exactly one new message and no new editor can be
    // checked.
    const int editors = moCommon::instance()->guestHolders().size();
    const int shown = m_station->answers().shown().size();
    QTest::mouseClick(child<QPushButton>(search, "pushButtonSelect"), Qt::LeftButton);

    QCOMPARE(m_station->answers().shown().size(), shown + 1);
    const QString told = m_station->answers().shown().last().text;
    // The message names the guest as "name, Ida" and her number.
    QVERIFY2(told.contains(name + ", Ida") && told.contains(QString::number(guestId)), qPrintable(told));
    // Who deleted her and when.
    const QString deletedAt =
        m_station->serverValue("SELECT deleted_at FROM sgastdeleted WHERE gast_id=?", {guestId}).toString();
    QVERIFY(!deletedAt.isEmpty());
    // The full text names the guest, her number, Desk B and the time from sgastdeleted, formatted
    // by clOfflineConflict::timeText.
    QCOMPARE(told, DlgFindGuest::tr("GuestGoneFromList %1 %2 %3 %4")
                       .arg(name + ", Ida", QString::number(guestId), "Desk B", clOfflineConflict::timeText(deletedAt)));
    // The search stays open, hands no guest over, opens no editor, and has searched again without
    // her.
    QVERIFY(search->isVisible());
    QCOMPARE(search->selectedGuest(), 0);
    QCOMPARE(moCommon::instance()->guestHolders().size(), editors);
    QVERIFY(!rowOf(search, guestId).isValid());
}

// A guest no longer stored (another station deleted her) gets no empty
// editor: the user is told, naming her number.
void tst_guesteditor::editorOfGoneGuestIsNotOpened()
{
    // 1000 above the highest number, so no guest has it.
    const int gone = m_station->serverValue("SELECT MAX(gast_id) FROM tgast").toInt() + 1000;
    const int editors = moCommon::instance()->guestHolders().size();
    const int shown = m_station->answers().shown().size();
    // No holder is added, one message naming the number is shown and no lock is taken.
    moCommon::instance()->EditGuest(nullptr, nullptr, gone, QString(), QString(), 0);
    QCOMPARE(moCommon::instance()->guestHolders().size(), editors);
    QCOMPARE(m_station->answers().shown().size(), shown + 1);
    QVERIFY(m_station->answers().shown().last().text.contains(QString::number(gone)));
    QCOMPARE(lockCount(gone), 0);
}

// Another station deleted the guest and the update pass took her out of the
// replica: the editor is not opened, and the user is told who deleted her
// and when.
void tst_guesteditor::editorOfGuestDeletedElsewhereNamesWhoAndWhen()
{
    // A new guest deleted by Desk B and taken out of the replica by the update pass.
    clGuestDict guest = {{"gast_id", 0}, {"name", "Wegegast"}, {"vorname", "Ida"}};
    const int guestId = db()->UpdateGast(guest);
    QVERIFY(guestId > 0);
    m_station->applyServerChanges();
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "deletegast.php",
                                                        {{"gast_id", guestId}, {"id_db_benutzer", 1}})));
    m_station->applyServerChanges();
    const QString deletedAt =
        m_station->serverValue("SELECT deleted_at FROM sgastdeleted WHERE gast_id=?", {guestId}).toString();
    QVERIFY(!deletedAt.isEmpty());
    const int editors = moCommon::instance()->guestHolders().size();
    const int shown = m_station->answers().shown().size();
    moCommon::instance()->EditGuest(nullptr, nullptr, guestId, QString(), QString(), 0);
    QCOMPARE(moCommon::instance()->guestHolders().size(), editors);
    QCOMPARE(m_station->answers().shown().size(), shown + 1);
    // The message quotes the number, Desk B and the deletion time from sgastdeleted.
    QCOMPARE(m_station->answers().shown().last().text,
             DlgEditGuest::tr("GuestGoneNotOpened %1 %2 %3")
                 .arg(QString::number(guestId), "Desk B", clOfflineConflict::timeText(deletedAt)));
    QCOMPARE(lockCount(guestId), 0);
}

// Tab leaves the remarks without typing a tab into them and goes on into
// the hostel's fields in the window below, where a required field stands
// open; past the last of them it comes back to the editor, and Shift+Tab
// walks the same way back.
void tst_guesteditor::tabWalksThroughTheDetailFields()
{
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, "Tabulator", "Tanja", 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    DlgEditGuestDetails *details = editor->details();
    editor->activateWindow();
    // Tab moves between windows only once the editor is the active window.
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto *remarks = child<QTextEdit>(editor, "textEditBemerkung");
    remarks->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(remarks, "ruhig");
    // Tab leaves the remarks with the text unchanged and activates the detail window.
    QTest::keyClick(remarks, Qt::Key_Tab);
    QCOMPARE(remarks->toPlainText(), QString("ruhig"));
    QTRY_VERIFY(details->isActiveWindow());
    // The demo hostel requires the main guest's e-mail: its field is open.
    QWidget *email = details->fieldInput(5);
    QVERIFY(email && email->isVisible());

    QList<QWidget *> walked;
    // Tabs through the detail window while the focus stays there, recording each field; 60 steps
    // bound the walk.
    for (int step = 0; step < 60 && QApplication::focusWidget() && QApplication::focusWidget()->window() == details;
         ++step) {
        walked << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(walked.contains(email));
    // Past the last detail field the focus returns to the category table of the editor.
    QTRY_VERIFY(editor->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(editor, "tableViewKategorien"));

    // Backtab goes back to the last detail field visited, then the same number of steps back leads
    // to the remarks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTRY_VERIFY(details->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), walked.last());
    for (int step = 0; step < walked.size(); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTRY_VERIFY(editor->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), remarks);
    QCOMPARE(remarks->toPlainText(), QString("ruhig"));
}

// Escape in the detail window closes the guest editor as Escape in the
// editor does (the window is not left hidden behind); opening the guest
// again shows both.
void tst_guesteditor::escapeInTheDetailsClosesTheEditor()
{
    const int guestId = m_station->serverValue("SELECT MIN(gast_id) FROM tgast WHERE name<>''").toInt();
    moCommon::instance()->EditGuest(nullptr, nullptr, guestId, QString(), QString(), 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    // A QPointer, as closing the editor may destroy the detail window.
    QPointer<DlgEditGuestDetails> details = editor->details();
    QVERIFY(details->isVisible());
    QCOMPARE(lockCount(guestId), 1);
    details->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(details));
    QWidget *email = details->fieldInput(5);
    email->setFocus();
    // Escape in the detail window closes the editor, hides the detail window and releases the
    // lock.
    QTest::keyClick(email, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(details.isNull() || !details->isVisible());
    QCOMPARE(lockCount(guestId), 0);

    // Reopening shows both windows, the detail window directly below the editor's frame.
    moCommon::instance()->EditGuest(nullptr, nullptr, guestId, QString(), QString(), 0);
    DlgEditGuest *again = lastEditor();
    QVERIFY(again);
    QCOMPARE(again->gastId(), guestId);
    QVERIFY(again->isVisible());
    QVERIFY(again->details()->isVisible());
    QCOMPARE(again->details()->pos(), QPoint(again->x(), again->y() + again->frameGeometry().height()));
}

void tst_guesteditor::detailWindowFollowsTheEditor()
{
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, "Klebe", "Karl", 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    DlgEditGuestDetails *details = editor->details();
    QVERIFY(details->isVisible());
    // The new editor opens at y 100 here, with the detail window glued below its frame.
    QCOMPARE(editor->y(), 100);
    QCOMPARE(details->pos(), QPoint(editor->x(), editor->y() + editor->frameGeometry().height()));
    details->move(details->x() + 300, details->y() + 50);
    // After the detail window is moved by (300, 50), GlueDialogParts puts it back below the
    // editor.
    moCommon::instance()->GlueDialogParts();
    QCOMPARE(details->pos(), QPoint(editor->x(), editor->y() + editor->frameGeometry().height()));
    // The window cannot be closed on its own.
    QVERIFY(!details->close());
    // Closing the editor hides its detail window.
    editor->close();
    QVERIFY(!details->isVisible());
}

// Wherever the main window stands, the guest editor and the guest search
// open below its menu, which stays reachable.
void tst_guesteditor::guestWindowsOpenBelowTheMenu()
{
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("File"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window starts 110 below the top of the available screen, so its menu ends lower
    // than y 100.
    main.setGeometry(screen.adjusted(0, 110, 0, 0));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The global y of the menu bar's bottom; every guest window must start at or below it.
    const int belowMenu = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
    QVERIFY(belowMenu > 100);

    DlgFindGuest *search = openSearch();
    QVERIFY(search);
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, "Oben", "Olga", 0);
    DlgEditGuest *editor = lastEditor();
    QVERIFY(editor);
    for (QWidget *window : {static_cast<QWidget *>(editor), static_cast<QWidget *>(search)})
        QVERIFY2(window->frameGeometry().top() >= belowMenu,
                 qPrintable(QString("%1 at y %2, the menu ends at %3")
                                .arg(window->metaObject()->className())
                                .arg(window->frameGeometry().top())
                                .arg(belowMenu)));
    // Closed here; the search is hidden by cleanup.
    editor->close();
}

void tst_guesteditor::closingAllEndsGuestDialogs()
{
    // Opens the search and an unsaved new editor so CloseAllEditDialogs has both kinds of dialog
    // to end.
    openSearch();
    moCommon::instance()->EditGuest(nullptr, nullptr, 0, "Ende", "Eva", 0);
    QVERIFY(lastEditor());
    QVERIFY(moCommon::instance()->hasOpenEditDialogs());
    // Created before closing to prove no guest is handed over and no editor reports a close.
    clGuestResults results;
    // Removes every holder, leaves no open edit dialog and hides the search.
    moCommon::instance()->CloseAllEditDialogs();
    QVERIFY(moCommon::instance()->guestHolders().isEmpty());
    QVERIFY(!moCommon::instance()->hasOpenEditDialogs());
    QVERIFY(!moCommon::instance()->findGuestDialog()->isVisible());
    QVERIFY(results.mainGuests.isEmpty());
    QVERIFY(results.closed.isEmpty());
}

// Creates the application object and runs the test slots in declaration order.
QTEST_MAIN(tst_guesteditor)
#include "tst_guesteditor.moc"
