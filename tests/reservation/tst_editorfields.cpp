/*
 * Checks the admin page of the reservation editor. DlgEditReservation::splitRecordFields and
 * columnNames are called directly on small records, and the admin switch, the second tab, its
 * tables and the id captions are checked for chosen users. initTestCase builds one replay station
 * and editor driver for the whole run. It copies the server's login levels and users into the
 * replica and adds two service users with hostel 0, one on the top level and one on the lowest.
 * Each test starts from prepareTest, and cleanup closes the editors, drops the test user and
 * returns to the station user, so a user set by one test does not carry into the next.
 */
#include "DlgEditReservation.h"
#include "ReservationPersonenView.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clReplayStation.h"
#include "clTestUser.h"
#include "moCommon.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

// The admin page of the reservation editor: who gets it, and that it lists
// the record and the stored field rows as they are.
class tst_editorfields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void recordKeysBySection_data();
    void recordKeysBySection();
    void columnsUnionSortedByCharacterCode();
    void adminSwitchByUser_data();
    void adminSwitchByUser();
    void adminPageShowsTheRecordAsItIs();
    void anotherUserLoggedInMeanwhileGetsNoPage();

private:
    // The station's local replica, where the users are seeded and records are read back.
    clDB *db() const { return m_station->db(); }
    int reservationWithFieldRows();
    static QTabWidget *tabs(DlgEditReservation *editor);
    static QStringList column(QTableWidget *table, int column);
    static QStringList headers(QTableWidget *table);

    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clEditorDriver> m_editors;
    std::unique_ptr<clTestUser> m_user;
    // The id of the server user on the level with the highest pos, set in initTestCase.
    int m_managerId = 0;
};

namespace {
const int serviceAdmin = 990;
const int serviceClerk = 991;
// Never inserted into the user table.
const int unknownUser = 999;
} // namespace

void tst_editorfields::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    m_editors.reset(new clEditorDriver(*m_station));

    // The station's user table as the server holds it, with two users of
    // the service itself: its manager's level grants "ShowCC", the front
    // desk's does not.
    db()->ExecSQL("DELETE FROM tdb_loginlevel");
    // Both tables are emptied so the replica holds only the server's rows and the two service
    // users.
    db()->ExecSQL("DELETE FROM tdb_benutzer");
    // Each level arrives as "id:pos" in one comma-separated string.
    const QStringList levels =
        m_station->serverValue("SELECT group_concat(db_loginlevel_id || ':' || pos) FROM tdb_loginlevel")
            .toString()
            .split(',');
    for (const QString &level : levels)
        QVERIFY(db()->ExecSQL("INSERT INTO tdb_loginlevel (db_loginlevel_id, pos) VALUES (?, ?)",
                              {level.section(':', 0, 0), level.section(':', 1, 1)}));
    // Users are ordered by their level's pos descending, so the first is on the top level and the
    // last on the lowest.
    const QStringList users = m_station
                                  ->serverValue("SELECT group_concat(db_benutzer_id || ':' || id_hostel || ':' "
                                                "|| id_db_loginlevel) FROM (SELECT * FROM tdb_benutzer JOIN "
                                                "tdb_loginlevel ON id_db_loginlevel=db_loginlevel_id "
                                                "ORDER BY pos DESC)")
                                  .toString()
                                  .split(',');
    // At least two users, so the first and last normally differ.
    QVERIFY(users.size() >= 2);
    for (const QString &user : users)
        QVERIFY(db()->ExecSQL("INSERT INTO tdb_benutzer (db_benutzer_id, id_hostel, id_db_loginlevel, loginname) "
                              "VALUES (?, ?, ?, ?)",
                              {user.section(':', 0, 0), user.section(':', 1, 1), user.section(':', 2, 2),
                               "user" + user.section(':', 0, 0)}));
    m_managerId = users.first().section(':', 0, 0).toInt();
    // The manager belongs to a hostel, unlike the service users added with hostel 0.
    QVERIFY(users.first().section(':', 1, 1).toInt() > 0);
    const int topLevel = users.first().section(':', 2, 2).toInt();
    const int deskLevel = users.last().section(':', 2, 2).toInt();
    QVERIFY(db()->UserHasRight(m_managerId, "ShowCC"));
    // The service administrator gets the top level and the service clerk the lowest level.
    for (const auto &user : {std::make_pair(serviceAdmin, topLevel), std::make_pair(serviceClerk, deskLevel)})
        QVERIFY(db()->ExecSQL("INSERT INTO tdb_benutzer (db_benutzer_id, id_hostel, id_db_loginlevel, "
                              "loginname) VALUES (?, 0, ?, ?)",
                              {user.first, user.second, QString("service%1").arg(user.first)}));
    // The clerk's level must not grant ShowCC, or the clerk row would not test a missing right.
    QVERIFY(!db()->UserHasRight(serviceClerk, "ShowCC"));
}

void tst_editorfields::cleanupTestCase()
{
    // The driver was built on the station, so it is released first.
    m_editors.reset();
    m_station.reset();
}

void tst_editorfields::init()
{
    QVERIFY(m_station->prepareTest());
}

void tst_editorfields::cleanup()
{
    // Editors close before the user is dropped and the station user returns.
    m_editors->closeAll();
    m_user.reset();
    m_station->useStationUser();
}

// A reservation with rows in the field table, agreed prices for one.
int tst_editorfields::reservationWithFieldRows()
{
    // Picks a demo stay that has at least one row in tresfeldwert.
    return m_editors->demoReservation(
        "AND EXISTS (SELECT 1 FROM tresfeldwert WHERE id_reservation=reservation_id)");
}

QTabWidget *tst_editorfields::tabs(DlgEditReservation *editor)
{
    return editor->findChild<QTabWidget *>("tabWidget");
}

QStringList tst_editorfields::column(QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

QStringList tst_editorfields::headers(QTableWidget *table)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << table->horizontalHeaderItem(column)->text();
    return texts;
}

void tst_editorfields::recordKeysBySection_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("field");

    // A key without trailing digits stays in general under its own name.
    QTest::newRow("head field") << "bemerkung" << "general" << 0 << "bemerkung";
    QTest::newRow("person price") << "preis1" << "persons" << 1 << "preis";
    // p_betrag0 goes to persons under index 0.
    QTest::newRow("payment under its own index") << "p_betrag0" << "persons" << 0 << "p_betrag";
    // All trailing digits form the index: bett-N12 is field bett-N at 12.
    QTest::newRow("all trailing digits") << "bett-N12" << "persons" << 12 << "bett-N";
    // Extra quantities lose their z_ prefix in services.
    QTest::newRow("extra quantity without z_") << "z_anzahl3" << "services" << 3 << "anzahl";
    QTest::newRow("extra id keeps its name") << "zusatzleistung_id3" << "services" << 3 << "zusatzleistung_id";
    // With no digits to split off, the prefix alone stays general.
    QTest::newRow("extra prefix without index") << "zusatzleistung_" << "general" << 0 << "zusatzleistung_";
}

void tst_editorfields::recordKeysBySection()
{
    QFETCH(QString, key);
    QFETCH(QString, section);
    QFETCH(int, index);
    QFETCH(QString, field);

    // res_nr is added so the general section is never empty.
    const clReservationDict record{{key, 42}, {"res_nr", 7}};
    const DlgEditReservation::RecordFields fields = DlgEditReservation::splitRecordFields(record);
    QCOMPARE(fields.general.value("res_nr"), QString("7"));
    // The total counts general keys plus person and service indices, so one key besides res_nr
    // gives 2.
    const int sections = fields.persons.size() + fields.services.size() + fields.general.size();
    if (section == "general") {
        QCOMPARE(fields.general.value(field), QString("42"));
        QCOMPARE(sections, 2);
    } else {
        const DlgEditReservation::FieldRows &rows = section == "persons" ? fields.persons : fields.services;
        QCOMPARE(rows.keys(), QList<int>{index});
        // The row must hold only this field, with the value turned to text.
        QCOMPARE(rows.value(index), (QMap<QString, QString>{{field, "42"}}));
        QCOMPARE(sections, 2);
    }
}

void tst_editorfields::columnsUnionSortedByCharacterCode()
{
    const clReservationDict record{{"preis0", "30"}, {"preis1", "32.5"}, {"p_betrag0", "10"},
                                   {"bett-N1", "A"}, {"Preiskat-Farbe1", "#ff0000"},
                                   {"z_anzahl0", 2}, {"zusatzleistung_id0", 5}, {"bemerkung", "ruhig"}};
    const DlgEditReservation::RecordFields fields = DlgEditReservation::splitRecordFields(record);
    // Only bemerkung is general; every other key carries an index.
    QCOMPARE(fields.general.keys(), QStringList{"bemerkung"});
    // Columns are the union of all rows' fields, sorted by character code: 'P' (0x50) comes before
    // 'b', and "p_betrag" before "preis" because '_' (0x5F) is below 'r'.
    QCOMPARE(DlgEditReservation::columnNames(fields.persons),
             (QStringList{"Preiskat-Farbe", "bett-N", "p_betrag", "preis"}));
    QCOMPARE(DlgEditReservation::columnNames(fields.services), (QStringList{"anzahl", "zusatzleistung_id"}));
    // A row keeps only its own fields; p_betrag belongs to person 0 alone.
    QVERIFY(!fields.persons.value(1).contains("p_betrag"));
}

void tst_editorfields::adminSwitchByUser_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("shown");

    QTest::newRow("service administrator") << serviceAdmin << true;
    // -1 stands for the manager, whose id is only known at run time; the manager is not given the
    // page, although the level grants ShowCC.
    QTest::newRow("hostel manager with the right") << -1 << false;
    QTest::newRow("service user without the right") << serviceClerk << false;
    QTest::newRow("user not in the user table") << unknownUser << false;
}

void tst_editorfields::adminSwitchByUser()
{
    QFETCH(int, user);
    QFETCH(bool, shown);
    // The -1 row is replaced by the manager's id.
    m_user.reset(new clTestUser(user < 0 ? m_managerId : user));

    DlgEditReservation *editor = m_editors->open(reservationWithFieldRows());
    QVERIFY(editor && editor->isVisible());
    auto *adminSwitch = editor->findChild<QPushButton *>("pushButtonAdminView");
    QCOMPARE(adminSwitch->isVisible(), shown);
    QCOMPARE(adminSwitch->isChecked(), shown);
    // The admin page is the second tab; with one tab the bar is hidden.
    QCOMPARE(tabs(editor)->count(), shown ? 2 : 1);
    QCOMPARE(tabs(editor)->tabBar()->isVisible(), shown);
    // Internal ids follow the captions only in the admin view.
    const QString reservationId = editor->reservationRecord().value("reservation_id").toString();
    QCOMPARE(editor->findChild<QLabel *>("label")->text().contains(reservationId), shown);
    const QString guestId = editor->reservationRecord().value("id_gast").toString();
    QCOMPARE(editor->findChild<QGroupBox *>("groupBox")->title().endsWith(" (" + guestId + ")"), shown);
}

void tst_editorfields::adminPageShowsTheRecordAsItIs()
{
    m_user.reset(new clTestUser(serviceAdmin));
    const int resNr = reservationWithFieldRows();
    const QVariant reservationId = db()->QueryValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {resNr});
    // A card number enciphered by the database, stored as a field row so the page must list it.
    const QString enciphered = db()->Encrypt("4111111111111111");
    // The stored form is expected to begin with this prefix.
    QVERIFY(enciphered.startsWith("$@2$"));
    QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert) "
                          "VALUES (?, 3, 0, ?)",
                          {reservationId, enciphered}));
    // Counted after the insert, so it includes the enciphered row.
    const int storedRows =
        db()->QueryValue("SELECT COUNT(*) FROM tresfeldwert WHERE id_reservation=?", {reservationId}).toInt();

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    // An edit not saved yet is part of what the page lists.
    ReservationPersonenView *persons = editor->personsTable();
    // A click on the first person row selects that person for the price field.
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                      persons->visualRect(persons->model()->index(0, 0)).center());
    auto *price = editor->findChild<QLineEdit *>("lineEditPersonPrice");
    // Key input reaches the price field only once the window is active.
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QTest::mouseClick(price, Qt::LeftButton);
    price->selectAll();
    // Typed with a decimal comma; the page must show it as "41.25".
    QTest::keyClicks(price, "41,25");
    QTest::keyClick(price, Qt::Key_Tab);
    QVERIFY(editor->isModified());
    const QString guestOfFirst = QString::number(editor->reservationRecord().value("id_gast0").toInt());
    // The persons box title ends with the first person's guest id in the admin view.
    QVERIFY(editor->findChild<QGroupBox *>("groupBoxPersonen")->title().endsWith(" (" + guestOfFirst + ")"));

    QTabBar *bar = tabs(editor)->tabBar();
    QCOMPARE(bar->tabText(1), DlgEditReservation::tr("Admin"));
    QCOMPARE(bar->tabTextColor(1), QColor(Qt::red));
    // The page is reached by clicking the tab itself, not by setting the index.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(tabs(editor)->currentIndex(), 1);

    auto *general = editor->findChild<QTableWidget *>("tableWidgetSimple");
    QCOMPARE(headers(general), (QStringList{DlgEditReservation::tr("Key"), DlgEditReservation::tr("Value")}));
    // The general table lists the key in column 0 and the value in column 1.
    const int resNrRow = column(general, 0).indexOf("res_nr");
    QVERIFY(resNrRow >= 0);
    QCOMPARE(general->item(resNrRow, 1)->text(), QString::number(resNr));
    // Person keys must not leak into the general table.
    QVERIFY(!column(general, 0).contains("preis0"));

    auto *personTable = editor->findChild<QTableWidget *>("tableWidgetPerson");
    const int priceColumn = headers(personTable).indexOf("preis");
    QVERIFY(priceColumn >= 0);
    QCOMPARE(personTable->item(0, priceColumn)->text(), QString("41.25"));
    QVERIFY(headers(personTable).contains("id_bett"));

    auto *stored = editor->findChild<QTableWidget *>("tableWidgetRFW");
    QCOMPARE(headers(stored), (QStringList{"id_resfeldtyp", "resfeldindex", "wert"}));
    // One table row per stored field row.
    QCOMPARE(stored->rowCount(), storedRows);
    QVERIFY(stored->verticalHeader()->isHidden());
    // The card stays enciphered on the page.
    QVERIFY(column(stored, 2).contains(enciphered));
    for (QTableWidget *table : editor->findChildren<QTableWidget *>(QRegularExpression("^tableWidget(Simple|Person|Zusatz|RFW)$")))
        for (int c = 0; c < table->columnCount(); ++c)
            QVERIFY(!column(table, c).join('|').contains("4111111111111111"));

    // Switched off on its own page, the page goes and the form is as tall as before.
    const int plainHeight = DlgEditReservation::formHeight;
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonAdminView"), Qt::LeftButton);
    QCOMPARE(tabs(editor)->count(), 1);
    QCOMPARE(tabs(editor)->currentIndex(), 0);
    QVERIFY(!bar->isVisible());
    // QTRY waits because the form may resize after later events.
    QTRY_COMPARE(editor->height(), plainHeight);
    // Removes the enciphered row again; this only runs when every check above passed.
    db()->ExecSQL("DELETE FROM tresfeldwert WHERE id_reservation=? AND id_resfeldtyp=3", {reservationId});
}

// The view was granted when the editor opened; the page is filled only for
// the user logged in when it is opened.
void tst_editorfields::anotherUserLoggedInMeanwhileGetsNoPage()
{
    m_user.reset(new clTestUser(serviceAdmin));
    DlgEditReservation *editor = m_editors->open(reservationWithFieldRows());
    // The service administrator gets the admin tab when the editor opens.
    QCOMPARE(tabs(editor)->count(), 2);
    // The old user is released before the new one logs in, so only one test user is active at a
    // time.
    m_user.reset();
    m_user.reset(new clTestUser(serviceClerk));

    QTabBar *bar = tabs(editor)->tabBar();
    // Opening the page under the clerk takes the tab away, hides the switch and leaves the general
    // table empty.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(tabs(editor)->count(), 1);
    QVERIFY(editor->findChild<QPushButton *>("pushButtonAdminView")->isHidden());
    QCOMPARE(editor->findChild<QTableWidget *>("tableWidgetSimple")->rowCount(), 0);
}

QTEST_MAIN(tst_editorfields)
#include "tst_editorfields.moc"
