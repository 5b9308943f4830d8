/*
 * Tests how clDB takes its settings from the command line and from an INI file in its local folder
 * named after the standard database name, how it writes settings back, and which database names it
 * refuses to open. Each test builds a clDB on an ArgumentVector. Where files are involved it
 * points m_LocalFolder at the fresh temporary folder from init(). It then calls ParseCommandLine,
 * ReadSettings or OpenLocalDB and checks fields of the clDB and of the shared moCommon instance.
 * moCommon and clFieldCipher's key material outlive a single test, so init() and cleanup() put
 * them back around each one.
 */
#include "clDB.h"
#include "clFieldCipher.h"
#include "clMessageQuestion.h"
#include "moCommon.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Keeps an argument vector alive as long as the clDB made on it.
class ArgumentVector
{
public:
    // Builds argv as a C program sees it: a fixed program path in slot 0, each argument as UTF-8,
    // then a null pointer after the last. All byte arrays are pushed before any pointer is taken,
    // because a later push_back could move the arrays and leave earlier data() pointers dangling.
    // For {"-d", "x"}, m_storage holds 3 arrays, m_pointers holds 4 entries and the count is 3.
    explicit ArgumentVector(const QStringList &arguments)
    {
        m_storage.push_back(QByteArrayLiteral("/opt/selvarin/Selvarin6"));
        for (const QString &argument : arguments)
            m_storage.push_back(argument.toUtf8());
        for (QByteArray &bytes : m_storage)
            m_pointers.push_back(bytes.data());
        m_pointers.push_back(nullptr);
        // The count leaves out the terminating null pointer, as argc does.
        m_count = static_cast<int>(m_storage.size());
    }

    // Both accessors point into this object's own storage and copy nothing out, so the clDB given
    // them depends on this object staying alive.
    int &count() { return m_count; }
    char **vector() { return m_pointers.data(); }

private:
    // Owns the argument bytes; every entry of m_pointers but the last points into one of these
    // arrays.
    std::vector<QByteArray> m_storage;
    // One pointer per stored array plus a trailing nullptr.
    std::vector<char *> m_pointers;
    int m_count = 0;
};

} // namespace

class tst_dbsettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandLine_data();
    void commandLine();
    void hostelAsLastArgumentClearsAdmLogin();
    void versionAsksToQuitAndParsingGoesOn();
    void noSettingsFileGivesDefaults();
    void settingsFileIsRead();
    void localDirectoryMovesDatabaseNotSettings();
    void writtenSettingsReadBack();
    void readOnlySettingsKeepChoiceForTheRun();
    void plainDatabaseName_data();
    void plainDatabaseName();
    void unsafeDatabaseNameIsNotOpened();

private:
    // Recreated in init(), so each test starts with an empty folder; resetting the unique_ptr
    // deletes the previous folder.
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Resets state held outside the test object. The moCommon singleton keeps its log folder and
// quitting flag, and clFieldCipher keeps its key material statically. Without this, a test that
// changes them, such as settingsFileIsRead loading key material from the INI file, would leak into
// the next test.
void tst_dbsettings::init()
{
    m_folder.reset(new QTemporaryDir);
    moCommon::instance()->setLogDirectory(m_folder->path());
    moCommon::instance()->setQuitting(false);
    clFieldCipher::setKeyMaterial(clFieldCipher::defaultKeyMaterial());
}

// ParseCommandLine sets debug mode and the quitting flag as side effects, so both are cleared here
// even when a test fails midway.
void tst_dbsettings::cleanup()
{
    moCommon::instance()->SetDebug(false);
    moCommon::instance()->setQuitting(false);
}

// Each row gives the arguments and the expected name, name-given flag, debug flag, admin login,
// test flag and SSL-error flag. The rows pin the parser's rules. -reset restores the defaults for
// everything before it but not after. The word after -d or -hostel is taken as the value even when
// it looks like an option. A -d as the last argument changes nothing. Options are case sensitive,
// -noDBLock is accepted without effect, and a later -d overrides an earlier one.
void tst_dbsettings::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("dbName");
    QTest::addColumn<bool>("dbNameGiven");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("admLogin");
    QTest::addColumn<bool>("testDB");
    QTest::addColumn<bool>("ignoreSsl");

    // The name clDB keeps when no usable -d is given.
    const QString standard = QStringLiteral("velmarquist");
    QTest::newRow("nothing") << QStringList() << standard << false << false << "" << false << false;
    QTest::newRow("name and debug") << QStringList{"-d", "hostel7", "-debug"} << "hostel7" << true
                                    << true << "" << false << false;
    QTest::newRow("debug then reset") << QStringList{"-debug", "-reset"} << standard << false
                                      << false << "" << false << false;
    QTest::newRow("reset then debug") << QStringList{"-reset", "-debug"} << standard << false
                                      << true << "" << false << false;
    // Reset also clears the debug, test and SSL flags and the admin login that were set before it.
    QTest::newRow("reset undoes what came before")
        << QStringList{"-d", "x", "-hostel", "adm", "-testDB", "-ignoreSslError", "-reset"}
        << standard << false << false << "" << false << false;
    QTest::newRow("what follows reset applies")
        << QStringList{"-reset", "-d", "y", "-testDB"} << "y" << true << false << "" << true << false;
    QTest::newRow("d as last argument") << QStringList{"-debug", "-d"} << standard << false << true
                                        << "" << false << false;
    // "-debug" becomes the database name here, so debug stays off.
    QTest::newRow("value is never an option") << QStringList{"-d", "-debug"} << "-debug" << true
                                              << false << "" << false << false;
    QTest::newRow("hostel value") << QStringList{"-hostel", "admin.hostel", "-testDB"} << standard
                                  << false << false << "admin.hostel" << true << false;
    QTest::newRow("hostel value is no option") << QStringList{"-hostel", "-reset"} << standard
                                               << false << false << "-reset" << false << false;
    QTest::newRow("ignore ssl") << QStringList{"-ignoreSslError"} << standard << false << false
                                << "" << false << true;
    QTest::newRow("no db lock has no effect") << QStringList{"-noDBLock"} << standard << false
                                              << false << "" << false << false;
    QTest::newRow("case sensitive") << QStringList{"-Debug", "-TESTDB", "-D", "z"} << standard
                                    << false << false << "" << false << false;
    QTest::newRow("utf-8 name") << QStringList{"-d", QString::fromUtf8("Zürich")}
                                << QString::fromUtf8("Zürich") << true << false << "" << false << false;
    QTest::newRow("last d wins") << QStringList{"-d", "a", "-d", "b"} << "b" << true << false << ""
                                 << false << false;
}

// Besides clDB's own fields, the debug flag must also reach the shared moCommon instance, and no
// accepted argument may ask the program to quit.
void tst_dbsettings::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, dbName);
    QFETCH(bool, dbNameGiven);
    QFETCH(bool, debug);
    QFETCH(QString, admLogin);
    QFETCH(bool, testDB);
    QFETCH(bool, ignoreSsl);

    ArgumentVector argv(arguments);
    clDB db(argv.count(), argv.vector());
    db.ParseCommandLine();

    QCOMPARE(db.m_DBName, dbName);
    QCOMPARE(db.m_bDBNameGiven, dbNameGiven);
    QCOMPARE(db.m_bDebug, debug);
    QCOMPARE(moCommon::instance()->isDebug(), debug);
    QCOMPARE(db.GetAdmLogin(), admLogin);
    QCOMPARE(db.m_bTestDB, testDB);
    QCOMPARE(db.GetIgnoreSslErrors(), ignoreSsl);
    QVERIFY(!moCommon::instance()->quitting());
}

// A trailing -d with no value keeps the name already there. A trailing -hostel with no value is
// different: it leaves the admin login empty even when one was set before parsing.
void tst_dbsettings::hostelAsLastArgumentClearsAdmLogin()
{
    ArgumentVector argv({"-hostel"});
    clDB db(argv.count(), argv.vector());
    db.m_AdmLogin = QStringLiteral("from.settings");
    db.ParseCommandLine();
    QCOMPARE(db.GetAdmLogin(), QString());
}

// --version sets the shared quitting flag but does not stop the loop, so the -testDB after it
// still sets m_bTestDB.
void tst_dbsettings::versionAsksToQuitAndParsingGoesOn()
{
    ArgumentVector argv({"--version", "-testDB"});
    clDB db(argv.count(), argv.vector());
    db.ParseCommandLine();
    QVERIFY(moCommon::instance()->quitting());
    QVERIFY(db.m_bTestDB);
}

// Without an INI file, ReadSettings does not keep values set beforehand. The name set to "other"
// returns to the standard one. The language set to de becomes the system language and counts as
// not chosen. The select timeout is 8, and the key material stays the default.
void tst_dbsettings::noSettingsFileGivesDefaults()
{
    ArgumentVector argv({});
    clDB db(argv.count(), argv.vector());
    db.m_LocalFolder = m_folder->path();
    moCommon::instance()->setLanguage(QStringLiteral("de"));
    db.m_DBName = QStringLiteral("other");
    db.ReadSettings();

    QCOMPARE(db.m_DBName, QStringLiteral("velmarquist"));
    QCOMPARE(moCommon::instance()->language(), moCommon::systemLanguage());
    QVERIFY(!moCommon::instance()->languageChosen());
    QCOMPARE(db.m_LocalDBSelectTimeout, 8);
    QCOMPARE(db.GetProxyServer(), QString());
    QCOMPARE(db.GetProxyPort(), QString());
    QVERIFY(!db.GetIgnoreSslErrors());
    QVERIFY(!db.m_bDebug);
    QVERIFY(!db.m_bLocalDBRemember);
    // The local folder stays as given; only a LocalDirectory entry changes it, as the next test
    // but one shows.
    QCOMPARE(db.m_LocalFolder, m_folder->path());
    QCOMPARE(clFieldCipher::keyMaterial(), clFieldCipher::defaultKeyMaterial());
}

// Every key in the Parameter and Network groups is written, then read by a new clDB. The QSettings
// object sits in its own block so that it is destroyed, and its values written to disk, before
// ReadSettings opens the same file.
void tst_dbsettings::settingsFileIsRead()
{
    const QString material = QStringLiteral("11112222Abcdefghijklmnop33334444Qrstuvwxyzabcd");
    {
        QSettings file(m_folder->filePath(QStringLiteral("velmarquist.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("Parameter/admLogin"), QStringLiteral("support.h1"));
        file.setValue(QStringLiteral("Parameter/Language"), QStringLiteral("de"));
        file.setValue(QStringLiteral("Parameter/LocalDB"), QStringLiteral("hostel_b"));
        file.setValue(QStringLiteral("Parameter/LocalDBRemember"), true);
        file.setValue(QStringLiteral("Parameter/LocalDBSelectTimeout"), 3);
        file.setValue(QStringLiteral("Parameter/FieldCipherKey"), material);
        file.setValue(QStringLiteral("Network/ProxyServer"), QStringLiteral("proxy.local"));
        file.setValue(QStringLiteral("Network/ProxyPort"), QStringLiteral("3128"));
        file.setValue(QStringLiteral("Network/ignoreSslErrors"), true);
        // The second host has blanks around it; reading trims them, giving "b.example".
        file.setValue(QStringLiteral("Network/ServerHosts"),
                      QStringList{QStringLiteral("a.example:8443"), QStringLiteral(" b.example ")});
        file.setValue(QStringLiteral("Network/TestServerHosts"), QStringLiteral("test.example"));
    }
    ArgumentVector argv({});
    clDB db(argv.count(), argv.vector());
    db.m_LocalFolder = m_folder->path();
    // Set to true before reading; after ReadSettings it is expected to be false.
    db.m_bTestDB = true;
    db.ReadSettings();

    QCOMPARE(db.GetAdmLogin(), QStringLiteral("support.h1"));
    QCOMPARE(moCommon::instance()->language(), QStringLiteral("de"));
    QCOMPARE(db.m_LocalDB, QStringLiteral("hostel_b"));
    QVERIFY(db.m_bLocalDBRemember);
    QCOMPARE(db.m_LocalDBSelectTimeout, 3);
    QCOMPARE(db.GetProxyServer(), QStringLiteral("proxy.local"));
    QCOMPARE(db.GetProxyPort(), QStringLiteral("3128"));
    QVERIFY(db.GetIgnoreSslErrors());
    QVERIFY(!db.m_bTestDB);
    QCOMPARE(clFieldCipher::keyMaterial(), material);
    QCOMPARE(moCommon::instance()->productionHosts(),
             (QStringList{"a.example:8443", "b.example"}));
    QCOMPARE(moCommon::instance()->testHost(), QStringLiteral("test.example"));
}

// A LocalDirectory entry moves m_LocalFolder to another folder, but the settings object keeps the
// INI file in the original folder. A database opened afterwards is created as its name plus ".db"
// in the new folder, here house.db in other, and nothing appears in the first folder.
void tst_dbsettings::localDirectoryMovesDatabaseNotSettings()
{
    QTemporaryDir other;
    {
        QSettings file(m_folder->filePath(QStringLiteral("velmarquist.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("Parameter/LocalDirectory"), other.path());
    }
    ArgumentVector argv({});
    clDB db(argv.count(), argv.vector());
    db.m_LocalFolder = m_folder->path();
    db.ReadSettings();
    QCOMPARE(db.m_LocalFolder, other.path());
    QCOMPARE(db.settings()->fileName(), m_folder->filePath(QStringLiteral("velmarquist.ini")));

    QVERIFY(db.OpenLocalDB(QStringLiteral("house"), false, QString(), QString()));
    QVERIFY(QFile::exists(other.filePath(QStringLiteral("house.db"))));
    QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("house.db"))));
}

void tst_dbsettings::writtenSettingsReadBack()
{
    // The first clDB lives in a block so that its destruction finishes writing before the file is
    // read directly and then by a second clDB.
    ArgumentVector argv({});
    {
        clDB db(argv.count(), argv.vector());
        db.m_LocalFolder = m_folder->path();
        db.ReadSettings();
        // The system's language is not stored as if the user had chosen it.
        db.SetProxy(QStringLiteral("10.0.0.2"), QStringLiteral("8081"), true);
        // The first SetProxy has written the file, yet Language is absent because the language was
        // not chosen.
        QVERIFY(!QSettings(m_folder->filePath(QStringLiteral("velmarquist.ini")), QSettings::IniFormat)
                     .contains(QStringLiteral("Parameter/Language")));
        moCommon::instance()->setLanguage(QStringLiteral("de"));
        // Only after setLanguageChosen(true) does the next write store Language.
        moCommon::instance()->setLanguageChosen(true);
        db.SetProxy(QStringLiteral("10.0.0.1"), QStringLiteral("8080"), true);
        db.SetLocalDB(QStringLiteral("hostel_c"), true);
    }
    QSettings file(m_folder->filePath(QStringLiteral("velmarquist.ini")), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Parameter/Language")).toString(), QStringLiteral("de"));
    QCOMPARE(file.value(QStringLiteral("Network/ProxyServer")).toString(), QStringLiteral("10.0.0.1"));
    QCOMPARE(file.value(QStringLiteral("Network/ProxyPort")).toString(), QStringLiteral("8080"));
    QCOMPARE(file.value(QStringLiteral("Parameter/LocalDB")).toString(), QStringLiteral("hostel_c"));
    QCOMPARE(file.value(QStringLiteral("Parameter/LocalDBRemember")).toBool(), true);
    // No debug key is written, since debug mode comes from the command line.
    QVERIFY(!file.contains(QStringLiteral("Parameter/debug")));

    // A second clDB on the same arguments reads back what the first one wrote.
    clDB again(argv.count(), argv.vector());
    again.m_LocalFolder = m_folder->path();
    again.ReadSettings();
    QCOMPARE(again.GetProxyServer(), QStringLiteral("10.0.0.1"));
    QCOMPARE(again.m_LocalDB, QStringLiteral("hostel_c"));
    QVERIFY(again.m_bLocalDBRemember);
}

// The INI file is made read-only for its owner. SetLocalDB must still change the choice held in
// the clDB for this run, while the file keeps the old value.
void tst_dbsettings::readOnlySettingsKeepChoiceForTheRun()
{
    const QString path = m_folder->filePath(QStringLiteral("velmarquist.ini"));
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("Parameter/LocalDB"), QStringLiteral("before"));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    ArgumentVector argv({});
    clDB db(argv.count(), argv.vector());
    db.m_LocalFolder = m_folder->path();
    db.ReadSettings();
    // For a user who may write read-only files the check would prove nothing, so the test is
    // skipped rather than failed.
    if (db.settings()->isWritable())
        QSKIP("this user may write read-only files");

    db.SetLocalDB(QStringLiteral("after"), true);
    QCOMPARE(db.m_LocalDB, QStringLiteral("after"));
    QVERIFY(db.m_bLocalDBRemember);
    QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Parameter/LocalDB")).toString(), QStringLiteral("before"));
}

// The rows show what counts as plain. A plain name is non-empty, not blank, and holds no slash,
// backslash, parent reference ".." or colon as in C:x. Dots inside a name and letters beyond ASCII
// are allowed.
void tst_dbsettings::plainDatabaseName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");

    QTest::newRow("simple") << "velmarquist" << true;
    QTest::newRow("demo") << "velmarquist_DEMO" << true;
    QTest::newRow("with dot") << "hostel.test" << true;
    QTest::newRow("umlaut") << QString::fromUtf8("Zürich") << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "  " << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("climbing") << "../etc/x" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("absolute") << "/tmp/x" << false;
    QTest::newRow("drive") << "C:x" << false;
}

void tst_dbsettings::plainDatabaseName()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(clDB::isPlainDatabaseName(name), plain);
}

// With "../outside" given by -d and the local folder set to inner, opening would place the file at
// outside.db in the temporary folder. The message provider is replaced to record the question and
// answer Ok, then reset to the default so later code shows no captured dialogs. OpenLocalDB must
// fail after exactly one message naming the database, create no file, and leave queries returning
// an invalid QVariant.
void tst_dbsettings::unsafeDatabaseNameIsNotOpened()
{
    QDir(m_folder->path()).mkdir(QStringLiteral("inner"));
    ArgumentVector argv({"-d", "../outside"});
    clDB db(argv.count(), argv.vector());
    db.m_LocalFolder = m_folder->filePath(QStringLiteral("inner"));
    db.ParseCommandLine();
    QStringList shown;
    setMessageAnswerProvider([&shown](const clMessageQuestion &question) {
        shown.append(question.text);
        return int(QMessageBox::Ok);
    });
    const bool opened = db.OpenLocalDB(db.m_DBName, false, QString(), QString());
    setMessageAnswerProvider(clMessageAnswerProvider());

    QVERIFY(!opened);
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().contains(QLatin1String("../outside")));
    QVERIFY(!db.isLocalDBOpen());
    QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("outside.db"))));
    QCOMPARE(db.QueryValue(QStringLiteral("SELECT 1")), QVariant());
}

QTEST_MAIN(tst_dbsettings)
#include "tst_dbsettings.moc"
