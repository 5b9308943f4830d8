/*
 * Qt Test cases for clDB's local key/value table ltlokal, for the hostel settings in
 * thostelsetting and for the objects built from those settings. storedValue reads the raw column,
 * so a test can compare the stored form with what get_Value returns after deciphering. reportCount
 * counts the error reports in the test log, which lets each test show that a failure was reported
 * exactly once or not at all. Tests that need thostelsetting open clTestDB with WithReplica and
 * fill the table through insert(); a plain clTestDB has no such table.
 */
#include "clDB.h"
#include "clLocalDB.h"
#include "clTestDB.h"
#include "clViewInfo.h"

#include <QtTest>

namespace {

// Bypasses get_Value, so an enciphered value comes back exactly as stored, marker and cipher text
// included.
QString storedValue(clDB *db, const QString &name)
{
    return db->QueryValue(QStringLiteral("SELECT val FROM ltlokal WHERE name=?"), {name}).toString();
}

// Every reported error writes one line containing this text, so the number of matching lines is
// the number of reports.
int reportCount(const QStringList &lines)
{
    return lines.filter(QStringLiteral("LogError: threadId=")).size();
}

} // namespace

class tst_localvalues : public QObject
{
    Q_OBJECT

private slots:
    void missingValueIsEmptyWithoutReport();
    void plainAndEnciphered_data();
    void plainAndEnciphered();
    void storedMarkerIsDeciphered_data();
    void storedMarkerIsDeciphered();
    void integerValues_data();
    void integerValues();
    void apostropheIsStored();
    void encipheredValueStaysOutOfReports();
    void hostelSettings();
    void hostelSettingWithoutTableIsReported();
    void guestFieldStatements();
    void viewRecall();
};

void tst_localvalues::missingValueIsEmptyWithoutReport()
{
    clTestDB test;
    // A missing key gives an empty string from both text getters and 0 from the integer getter,
    // and none of these is logged as an error.
    QCOMPARE(test.db()->get_Value(QStringLiteral("nothing")), QString());
    QCOMPARE(test.db()->GetValue(QStringLiteral("nothing")), QString());
    QCOMPARE(test.db()->get_LokalValue_Int(QStringLiteral("nothing")), 0);
    QCOMPARE(reportCount(test.logLines()), 0);
}

void tst_localvalues::plainAndEnciphered_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("encrypt");

    QTest::newRow("plain") << "updatechannel" << "standard" << false;
    QTest::newRow("plain json") << "fmMain.SidebarKonfig" << "{\"a\":[1,2]}" << false;
    QTest::newRow("password") << "passwort" << QString::fromUtf8("Gehéim;'1") << true;
    QTest::newRow("long enciphered") << "passwort" << QString(100, QLatin1Char('p')) << true;
    // An empty value is stored empty even when enciphering is requested, which is why the marker
    // check below skips it.
    QTest::newRow("empty enciphered stays empty") << "passwort" << "" << true;
}

void tst_localvalues::plainAndEnciphered()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, encrypt);

    clTestDB test;
    clDB *db = test.db();
    db->set_Value(name, value, encrypt);
    QCOMPARE(db->get_Value(name), value);
    const QString stored = storedValue(db, name);
    // Enciphered values carry the $@2$ marker and must not contain the plain text anywhere.
    if (encrypt && !value.isEmpty()) {
        QVERIFY(stored.startsWith(QLatin1String("$@2$")));
        QVERIFY(!stored.contains(value));
    } else {
        QCOMPARE(stored, value);
    }
    // SetValue writes plain text over an enciphered entry; the count of one shows that the key is
    // updated in place rather than added a second time.
    db->SetValue(name, QStringLiteral("replaced"));
    QCOMPARE(storedValue(db, name), QStringLiteral("replaced"));
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM ltlokal WHERE name=?"), {name}).toInt(), 1);
}

void tst_localvalues::storedMarkerIsDeciphered_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");

    // Text after a $@2$ or $@$ marker that cannot be deciphered is returned as it stands, without
    // the marker; "$@ plain" has no full marker and comes back whole.
    QTest::newRow("damaged current form") << "$@2$abc" << "abc";
    QTest::newRow("damaged older form") << "$@$aGVsbG8=" << "aGVsbG8=";
    QTest::newRow("no marker") << "$@ plain" << "$@ plain";
}

void tst_localvalues::storedMarkerIsDeciphered()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);

    clTestDB test;
    test.db()->SetValue(QStringLiteral("GastDetail"), stored);
    QCOMPARE(test.db()->get_Value(QStringLiteral("GastDetail")), read);
}

void tst_localvalues::integerValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<int>("number");

    QTest::newRow("number") << "1712345678" << false << 1712345678;
    QTest::newRow("negative") << "-1" << false << -1;
    QTest::newRow("text") << "abc" << false << 0;
    // The integer getter reads the stored text, which for an enciphered value starts with the
    // marker, so it yields 0 just as "abc" does.
    QTest::newRow("enciphered number") << "12" << true << 0;
}

void tst_localvalues::integerValues()
{
    QFETCH(QString, value);
    QFETCH(bool, encrypt);
    QFETCH(int, number);

    clTestDB test;
    test.db()->set_Value(QStringLiteral("lastsync"), value, encrypt);
    QCOMPARE(test.db()->get_LokalValue_Int(QStringLiteral("lastsync")), number);
}

// A search text with an apostrophe inside a word is stored like any other.
void tst_localvalues::apostropheIsStored()
{
    clTestDB test;
    test.db()->SetValue(QStringLiteral("searchhistory"), QStringLiteral("O'Neill"));
    QCOMPARE(test.db()->get_Value(QStringLiteral("searchhistory")), QStringLiteral("O'Neill"));
    // No report means the apostrophe reached the table as data and did not break the statement.
    QCOMPARE(reportCount(test.logLines()), 0);
}

void tst_localvalues::encipheredValueStaysOutOfReports()
{
    clTestDB test;
    clDB *db = test.db();
    const QString secret = QStringLiteral("TopSecret77");
    // The value is enciphered before the table is dropped, so the test knows the exact cipher text
    // to look for in the log.
    const QString enciphered = db->Encrypt(secret);
    // Without ltlokal the write must fail and be reported.
    QVERIFY(db->ExecSQL(QStringLiteral("DROP TABLE ltlokal")));
    db->set_Value(QStringLiteral("passwort"), secret, true);

    const QStringList lines = test.logLines();
    QCOMPARE(reportCount(lines), 1);
    // The report names the key but ends right after the last colon, so the value is left out.
    QVERIFY(lines.filter(QStringLiteral("LogError: threadId=")).first().endsWith(
        QLatin1String("Query: set_Value: passwort : ")));
    const QString log = lines.join(QLatin1Char('\n'));
    QVERIFY(!log.contains(secret));
    // The cipher text is searched in trimmed form, so surrounding whitespace from Encrypt cannot
    // hide a match.
    QVERIFY(!log.contains(enciphered.trimmed()));
}

void tst_localvalues::hostelSettings()
{
    clTestDB test(clTestDB::WithReplica);
    QVERIFY(test.isOpen());
    QVERIFY(test.insert(QStringLiteral("thostelsetting"), {{"key", "LockResGuests"}, {"value", "1"}}));
    QVERIFY(test.insert(QStringLiteral("thostelsetting"), {{"key", "ForceEmail"}, {"value", "it's"}}));

    QCOMPARE(test.db()->get_GlobalValue(QStringLiteral("LockResGuests")), QStringLiteral("1"));
    QCOMPARE(test.db()->get_GlobalValue(QStringLiteral("ForceEmail")), QStringLiteral("it's"));
    // Keys are matched case-sensitively, so the lowercase spelling finds nothing.
    QCOMPARE(test.db()->get_GlobalValue(QStringLiteral("lockresguests")), QString());
    // A key holding quotes and an OR clause matches no row and logs no error.
    QCOMPARE(test.db()->get_GlobalValue(QStringLiteral("x' OR '1'='1")), QString());
    QCOMPARE(reportCount(test.logLines()), 0);
}

void tst_localvalues::hostelSettingWithoutTableIsReported()
{
    clTestDB test;
    // Without thostelsetting the lookup returns empty, and exactly one report names the key.
    QCOMPARE(test.db()->get_GlobalValue(QStringLiteral("TestPaid")), QString());
    const QStringList reports = test.logLines().filter(QStringLiteral("LogError: threadId="));
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first().endsWith(QLatin1String("Query: get_GlobalValue: TestPaid")));
}

void tst_localvalues::guestFieldStatements()
{
    clTestDB test(clTestDB::WithReplica);
    const QList<QPair<const char *, const char *>> settings = {
        {"SearchableGuestField", "23"},       {"ForceMainGuestField1", "0"},
        {"ForceMainGuestField2", "141"},      {"ForceMainGuestFieldCheckin1", "23"},
        {"ForceMainGuestFieldCheckin2", "x"},
    };
    for (const auto &setting : settings)
        QVERIFY(test.insert(QStringLiteral("thostelsetting"),
                            {{"key", setting.first}, {"value", setting.second}}));
    // The local database is opened after the settings exist, because guestFieldSQL is built from
    // them.
    QVERIFY(test.db()->OpenLocalDB(QStringLiteral("velmarquist"), false, QString(), QString()));

    // Of the values 23, 0, 141, 23 and x, only 23 and 141 give a statement, each once: 23 gives
    // feld3 with id_detailtyp=2, 141 gives feld1 with id_detailtyp=14, and %1 is left for the
    // guest id.
    QCOMPARE(test.db()->localDB()->guestFieldSQL(),
             (QStringList{"SELECT feld3 FROM tgastdetail WHERE id_detailtyp=2   AND id_gast=%1",
                          "SELECT feld1 FROM tgastdetail WHERE id_detailtyp=14   AND id_gast=%1"}));
}

void tst_localvalues::viewRecall()
{
    clTestDB test(clTestDB::WithReplica);
    clViewInfo stored;
    stored.viewName = QStringLiteral("Dorms");
    stored.showKat = QStringLiteral("3,7");
    stored.roomView = true;
    stored.setNights(14);
    // The view is stored as its toMap() form under "view" followed by its number.
    QVERIFY(test.insert(QStringLiteral("thostelsetting"), {{"key", "view3"}, {"value", stored.toMap()}}));
    QVERIFY(test.insert(QStringLiteral("thostelsetting"), {{"key", "view4"}, {"value", ""}}));

    const clViewInfo recalled = test.db()->GetViewInfo(3);
    // GetViewInfo puts the requested number on the view it finds.
    QCOMPARE(recalled.viewNumber, 3);
    QCOMPARE(recalled.viewName, QStringLiteral("Dorms"));
    QCOMPARE(recalled.showKat, QStringLiteral("3,7"));
    QVERIFY(recalled.roomView);
    QCOMPARE(recalled.nights(), 14);

    const clViewInfo standard;
    // An empty stored value (view4) and a missing key (view5) both give a default view whose
    // number is 0.
    for (int number : {4, 5}) {
        const clViewInfo missing = test.db()->GetViewInfo(number);
        QCOMPARE(missing.viewNumber, 0);
        QCOMPARE(missing.viewName, standard.viewName);
        QCOMPARE(missing.nights(), standard.nights());
    }
}

QTEST_MAIN(tst_localvalues)
#include "tst_localvalues.moc"
