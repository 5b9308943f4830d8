/*
 * Tests the local SQLite database behind clDB. It covers the tables and login values a new file
 * gets, what reopening keeps, per-thread connections and the reader thread, how failed statements
 * are logged, and multi-statement scripts given as text or as UTF-8 bytes. It also covers
 * clLocalStatement, a row reader whose every value must match what Qt's SQL driver returns through
 * OpenQuery. Most tests build a clTestDB, run statements through its clDB, then check the results
 * and the log lines clTestDB collects; error reports are counted by their "LogError: threadId="
 * lines.
 */
#include "clDB.h"
#include "clLocalDB.h"
#include "clLocalReader.h"
#include "clLocalStatement.h"
#include "clTestDB.h"
#include "clTestReplica.h"
#include "moCommon.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Each reported SQL error writes one line with this prefix, so the number of such lines is the
// number of reports; zero means nothing was reported.
int reportCount(const QStringList &lines)
{
    return lines.filter(QStringLiteral("LogError: threadId=")).size();
}

// Runs the work in a thread that, like every worker, closes its own
// connection as its last step.
std::unique_ptr<QThread> startWorker(clDB *db, std::function<void()> work)
{
    // db and work are copied into the thread's lambda. The clDB must outlive the thread, so
    // callers wait on the thread before their clTestDB goes out of scope.
    std::unique_ptr<QThread> thread(QThread::create([db, work] {
        work();
        db->CloseThreadConnection();
    }));
    thread->start();
    return thread;
}

} // namespace

class tst_localdb : public QObject
{
    Q_OBJECT

private slots:
    void newFileHasOwnTablesAndLoginValues();
    void supportLoginStationName();
    void reopeningKeepsValues_data();
    void reopeningKeepsValues();
    void previousFolderCopyOnlyOnWindows();
    void freshReopenKeepsLoginAndClearsHashes();
    void testSystemFlagSticks();
    void threadsUseOwnConnections_data();
    void threadsUseOwnConnections();
    void readerReadsOnItsOwnConnection();
    void failedStatementReportedOnce();
    void reportEscapesStatement();
    void errorOfOneThreadIsNotReportedByAnother();
    void noRowsIsNoError();
    void splitScript_data();
    void splitScript();
    void multiQueryRunsEveryStatement();
    void multiQueryReportsFailedLastStatement();
    void beginCommitsOpenTransaction();
    void utf8ScriptRunsAsItsText_data();
    void utf8ScriptRunsAsItsText();
    void readers();
    void ownStatementReadsAsTheDriver_data();
    void ownStatementReadsAsTheDriver();
    void ownStatementSharesRepeatedTexts();
    void ownStatementJoinsTextsAsTheDriver_data();
    void ownStatementJoinsTextsAsTheDriver();
    void ownStatementKeepsEarlierTextOnlyWhereSame_data();
    void ownStatementKeepsEarlierTextOnlyWhereSame();
    void ownStatementComparesAsSQLite_data();
    void ownStatementComparesAsSQLite();
    void ownStatementFindsColumnsAsTheRecord();
    void ownStatementFailsAsTheDriver_data();
    void ownStatementFailsAsTheDriver();
    void rowsReadAheadReadAsTheDriver_data();
    void rowsReadAheadReadAsTheDriver();
    void readAheadFromTheNextRow();
    void statementRunAgainReadsAsANewOne_data();
    void statementRunAgainReadsAsANewOne();
    void boundValuesKeepQuotes();
    void withoutLocalDatabaseNothingRuns();
    void unopenableFileAsksToQuit();
    void textHelpers();
};

// A new file gets the tables the loop checks. Its station name is the host name, a dot and the
// login, followed by a fixed suffix. get_Value returns the password in clear, while the row itself
// holds the "$@2$" form.
void tst_localdb::newFileHasOwnTablesAndLoginValues()
{
    clTestDB test(clTestDB::EmptyDatabase, QStringLiteral("hostel1"), QStringLiteral("pw"));
    QVERIFY(test.isOpen());
    clDB *db = test.db();
    for (const char *table : {"ltlokal", "ltqueue", "tlanguage"})
        QVERIFY2(db->TableExists(QLatin1String(table)), table);
    QVERIFY(!db->TableExists(QStringLiteral("tnothing")));

    const QString station = db->get_Value(QStringLiteral("station_name"));
    QCOMPARE(station, QHostInfo::localHostName() + QLatin1String(".hostel1")
                          + QLatin1String("123456789 123456879 123456789 123"));
    QCOMPARE(db->get_Value(QStringLiteral("login_name")), QStringLiteral("hostel1"));
    QCOMPARE(db->get_Value(QStringLiteral("passwort")), QStringLiteral("pw"));
    const QString stored = db->QueryValue(QStringLiteral("SELECT val FROM ltlokal WHERE name='passwort'")).toString();
    QVERIFY(stored.startsWith(QLatin1String("$@2$")));
}

// With this login, the station name gains a "Support " prefix before the host name.
void tst_localdb::supportLoginStationName()
{
    clTestDB test(clTestDB::EmptyDatabase, QStringLiteral("admin.hostel1"), QStringLiteral("pw"));
    QCOMPARE(test.db()->get_Value(QStringLiteral("station_name")),
             QLatin1String("Support ") + QHostInfo::localHostName() + QLatin1String(".admin.hostel1")
                 + QLatin1String("123456789 123456879 123456789 123"));
}

// A reopen keeps the stored login name whatever login is passed. The password is replaced only
// when the support login brings a non-empty one; a station login, or an empty password, leaves
// "first".
void tst_localdb::reopeningKeepsValues_data()
{
    QTest::addColumn<QString>("loginName");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expectedPassword");

    QTest::newRow("station login") << "hostel2" << "other" << "first";
    QTest::newRow("support login stores password again") << "admin.hostel1" << "second" << "second";
    QTest::newRow("support login without password") << "admin.hostel1" << "" << "first";
}

void tst_localdb::reopeningKeepsValues()
{
    QFETCH(QString, loginName);
    QFETCH(QString, password);
    QFETCH(QString, expectedPassword);

    clTestDB test(clTestDB::EmptyDatabase, QStringLiteral("hostel1"), QStringLiteral("first"));
    clDB *db = test.db();
    // A value set before reopening must survive the reopen.
    db->SetValue(QStringLiteral("lastsync"), QStringLiteral("42"));
    QVERIFY(db->OpenLocalDB(QStringLiteral("velmarquist"), false, loginName, password));

    QCOMPARE(db->get_Value(QStringLiteral("login_name")), QStringLiteral("hostel1"));
    QCOMPARE(db->get_Value(QStringLiteral("lastsync")), QStringLiteral("42"));
    QCOMPARE(db->get_Value(QStringLiteral("passwort")), expectedPassword);
    QVERIFY(db->QueryValue(QStringLiteral("SELECT val FROM ltlokal WHERE name='passwort'"))
                .toString().startsWith(QLatin1String("$@2$")));
}

// OpenLocalDB copies a file of the same name from m_PreviousFolder only when osId() returns 3;
// otherwise a new file is made. Either way the file in the previous folder stays, and the test
// folder ends up with older.db.
void tst_localdb::previousFolderCopyOnlyOnWindows()
{
    clTestDB test;
    clDB *db = test.db();
    QTemporaryDir previous;
    const QString older = previous.filePath(QStringLiteral("older.db"));
    QVERIFY(clTestReplica::create(older));
    QVERIFY(clTestReplica::insert(older, QStringLiteral("ltlokal"),
                                  clDict{{"name", "marker"}, {"val", "from before"}}));
    db->m_PreviousFolder = previous.path();

    QVERIFY(db->OpenLocalDB(QStringLiteral("older"), false, QString(), QString()));
    const bool copied = db->get_Value(QStringLiteral("marker")) == QLatin1String("from before");
    QCOMPARE(copied, osId() == 3);
    QVERIFY(QFile::exists(older));
    QVERIFY(QFile::exists(QDir(test.folder()).filePath(QStringLiteral("older.db"))));
}

// Reopening with the second argument true keeps the station name and password but empties both
// stored hash values.
void tst_localdb::freshReopenKeepsLoginAndClearsHashes()
{
    clTestDB test(clTestDB::EmptyDatabase, QStringLiteral("admin.h1"), QStringLiteral("pw"));
    clDB *db = test.db();
    db->SetValue(QStringLiteral("station_name"), QStringLiteral("desk_0123"));
    db->SetValue(QStringLiteral("HashStructure"), QStringLiteral("abc"));
    db->SetValue(QStringLiteral("HashStructureTable"), QStringLiteral("def"));

    // No password is passed, yet the stored one stays and is still enciphered.
    QVERIFY(db->OpenLocalDB(QStringLiteral("velmarquist"), true, QStringLiteral("admin.h1"), QString()));
    QCOMPARE(db->get_Value(QStringLiteral("station_name")), QStringLiteral("desk_0123"));
    QCOMPARE(db->get_Value(QStringLiteral("passwort")), QStringLiteral("pw"));
    QVERIFY(db->QueryValue(QStringLiteral("SELECT val FROM ltlokal WHERE name='passwort'"))
                .toString().startsWith(QLatin1String("$@2$")));
    QCOMPARE(db->get_Value(QStringLiteral("HashStructure")), QString());
    QCOMPARE(db->get_Value(QStringLiteral("HashStructureTable")), QString());
}

// Once a file holds UseTestDB=1, opening it again turns m_bTestDB back on even after it was
// cleared, so the flag follows the file rather than the run.
void tst_localdb::testSystemFlagSticks()
{
    clTestDB test;
    clDB *db = test.db();
    db->m_bTestDB = true;
    QVERIFY(db->OpenLocalDB(QStringLiteral("velmarquist"), false, QString(), QString()));
    QCOMPARE(db->get_Value(QStringLiteral("UseTestDB")), QStringLiteral("1"));

    db->m_bTestDB = false;
    QVERIFY(db->OpenLocalDB(QStringLiteral("velmarquist"), false, QString(), QString()));
    QVERIFY(db->m_bTestDB);
}

// The same checks run with debug value 0 and with debug value 2.
void tst_localdb::threadsUseOwnConnections_data()
{
    QTest::addColumn<int>("debugValue");

    QTest::newRow("standard connections") << 0;
    QTest::newRow("debug: dead connections made anew") << 2;
}

// Six threads each open a connection by querying, record its name, and wait until all six have
// done so. Only then is the list of open connections read, so all six names must be in it. After
// release, each thread inserts 40 rows and closes its connection on exit. The names must be
// distinct, carry the prefix and be gone from the open list, and the table must hold 6 × 40 = 240
// rows with no error reported.
void tst_localdb::threadsUseOwnConnections()
{
    QFETCH(int, debugValue);
    moCommon::instance()->setDebugValue(debugValue);
    // Puts the debug value back even when a check fails and the test returns early.
    auto restore = qScopeGuard([] { moCommon::instance()->setDebugValue(0); });
    clTestDB test;
    clDB *db = test.db();
    QVERIFY(db->ExecSQL(QStringLiteral("CREATE TABLE tcount(thread INTEGER, n INTEGER)")));

    const int threads = 6;
    const int rows = 40;
    QStringList names;
    QMutex namesMutex;
    QSemaphore allStarted;
    QSemaphore goOn;
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value so each thread inserts its own number; the name list, mutex and
        // semaphores are captured by reference.
        workers.push_back(startWorker(db, [=, &names, &namesMutex, &allStarted, &goOn] {
            db->QueryValue(QStringLiteral("SELECT 1"));
            {
                QMutexLocker locker(&namesMutex);
                names.append(db->localDB()->connectionName());
            }
            allStarted.release();
            goOn.acquire();
            for (int i = 0; i < rows; ++i)
                db->ExecSQL(QStringLiteral("INSERT INTO tcount VALUES(?, ?)"), {t, i});
        }));
    }
    // Waits for six releases, one from each worker after its connection exists.
    allStarted.acquire(threads);
    const QStringList open = db->localDB()->openConnections();
    // Lets every worker go on to its inserts.
    goOn.release(threads);
    for (auto &worker : workers)
        QVERIFY(worker->wait(60000));

    QCOMPARE(names.size(), threads);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), threads);
    for (const QString &name : qAsConst(names)) {
        QVERIFY(name.startsWith(QLatin1String("SelvarinSQLDataBase_")));
        QVERIFY(open.contains(name));
        QVERIFY(!db->localDB()->openConnections().contains(name));
    }
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tcount")).toInt(), threads * rows);
    QCOMPARE(reportCount(test.logLines()), 0);
}

// The reader's jobs run on a connection of their own, which sees what is
// committed and not what the caller's open transaction changed: a caller
// with one open reads on its own connection.
void tst_localdb::readerReadsOnItsOwnConnection()
{
    clTestDB test;
    clDB *db = test.db();
    clLocalDB *local = db->localDB();
    QVERIFY(db->ExecSQL(QStringLiteral("CREATE TABLE tnight(n INTEGER)")));
    QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO tnight VALUES(1)")));
    QVERIFY(!local->hasOpenTransaction());
    // A savepoint with no transaction open starts one on the caller's connection.
    QVERIFY(db->ExecSQL(QStringLiteral("SAVEPOINT open")));
    QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO tnight VALUES(2)")));
    QVERIFY(local->hasOpenTransaction());

    int seen = -1;
    QString connection;
    clLocalReader *reader = local->reader();
    // tryStart must accept the job; wait() makes the job's results visible before they are
    // checked.
    QVERIFY(reader->tryStart([&] {
        seen = db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tnight")).toInt();
        connection = local->connectionName();
    }));
    reader->wait();
    // The reader sees only the committed row, while the caller's own query sees both rows.
    QCOMPARE(seen, 1);
    QVERIFY(connection != local->connectionName());
    // The reader's connection stays open after its job ends.
    QVERIFY(local->openConnections().contains(connection));
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tnight")).toInt(), 2);

    // With the transaction released, the reader sees both rows.
    QVERIFY(db->ExecSQL(QStringLiteral("RELEASE open")));
    QVERIFY(!local->hasOpenTransaction());
    QVERIFY(reader->tryStart([&] {
        seen = db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tnight")).toInt();
    }));
    reader->wait();
    QCOMPARE(seen, 2);
}

// A failed ExecSQL reports once. A later successful query and an explicit ReportSqlError add no
// second report. The report line ends with the statement, the next line carries the driver's
// message, and the statement is also logged through clLocalDB::SQLQuery.
void tst_localdb::failedStatementReportedOnce()
{
    clTestDB test;
    clDB *db = test.db();
    const QString statement = QStringLiteral("INSERT INTO tmissing VALUES(1)");
    QVERIFY(!db->ExecSQL(statement));
    QVERIFY(db->QueryValue(QStringLiteral("SELECT 1")).isValid());
    db->ReportSqlError(QStringLiteral("again"));

    const QStringList lines = test.logLines();
    QCOMPARE(reportCount(lines), 1);
    const QString report = lines.filter(QStringLiteral("LogError: threadId=")).first();
    QVERIFY(report.endsWith(QLatin1String("Query: ") + statement));
    const int at = lines.indexOf(report);
    QVERIFY(lines.value(at + 1).startsWith(QLatin1String("Error: ")));
    QVERIFY(lines.value(at + 1).contains(QLatin1String("no such table: tmissing")));
    QVERIFY(!lines.filter(QStringLiteral("clLocalDB::SQLQuery: ")).filter(statement).isEmpty());
}

// The logged statement is HTML-escaped, with a backslash before single quotes. So '<b>' is logged
// as \'&lt;b&gt;\', the double quotes become &quot; and & becomes &amp;.
void tst_localdb::reportEscapesStatement()
{
    clTestDB test;
    test.db()->QueryValue(QStringLiteral("SELECT '<b>' || \"x\" & 1 FROM tmissing"));
    const QString log = test.logLines().join(QLatin1Char('\n'));
    QVERIFY(log.contains(QLatin1String("Query: SELECT \\'&lt;b&gt;\\' || &quot;x&quot; &amp; 1 FROM tmissing")));
}

// The worker's failure belongs to its own thread, so ReportSqlError on the main thread afterwards
// finds nothing of its own to report.
void tst_localdb::errorOfOneThreadIsNotReportedByAnother()
{
    clTestDB test;
    clDB *db = test.db();
    auto worker = startWorker(db, [db] { db->localDB()->SQLQuery(QStringLiteral("SELECT * FROM tmissing")); });
    QVERIFY(worker->wait(10000));
    db->ReportSqlError(QStringLiteral("GUI thread"));
    QCOMPARE(reportCount(test.logLines()), 0);
}

// A query with no rows gives an invalid QVariant and an empty record, and reports nothing.
void tst_localdb::noRowsIsNoError()
{
    clTestDB test;
    const QVariant value = test.db()->QueryValue(QStringLiteral("SELECT val FROM ltlokal WHERE name='none'"));
    QVERIFY(!value.isValid());
    QVERIFY(test.db()->QueryRecord(QStringLiteral("SELECT * FROM ltlokal WHERE name='none'")).isEmpty());
    QCOMPARE(reportCount(test.logLines()), 0);
}

// splitScript cuts at semicolons outside single or double quotes, backticks, brackets and
// comments. A line comment ends at its line break. Empty parts stay, so "A;B;" gives three parts,
// the last one empty. An unclosed literal keeps everything after its quote in one part.
void tst_localdb::splitScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("plain") << "A;B;" << QStringList{"A", "B", ""};
    QTest::newRow("empty parts kept") << ";;A" << QStringList{"", "", "A"};
    QTest::newRow("no separator") << "SELECT 1" << QStringList{"SELECT 1"};
    QTest::newRow("literal") << "INSERT INTO t VALUES('a;b');X"
                             << QStringList{"INSERT INTO t VALUES('a;b')", "X"};
    // A doubled quote stays inside the literal, so the semicolon after it does not split.
    QTest::newRow("doubled quote") << "V('it''s;ok');Y" << QStringList{"V('it''s;ok')", "Y"};
    QTest::newRow("quoted name") << "SELECT \"a;b\" FROM t;Z" << QStringList{"SELECT \"a;b\" FROM t", "Z"};
    QTest::newRow("backticks and brackets") << "S `a;b`, [c;d];W"
                                            << QStringList{"S `a;b`, [c;d]", "W"};
    QTest::newRow("line comment") << "A -- x;y\n;B" << QStringList{"A -- x;y\n", "B"};
    QTest::newRow("block comment") << "A /* x;y */;B" << QStringList{"A /* x;y */", "B"};
    QTest::newRow("unclosed literal") << "A;'b;c" << QStringList{"A", "'b;c"};
}

void tst_localdb::splitScript()
{
    QFETCH(QString, script);
    QFETCH(QStringList, parts);
    QCOMPARE(clLocalDB::splitScript(script), parts);
}

// Semicolons and doubled quotes inside literals reach the table unchanged, so the script is split
// by splitScript's rules.
void tst_localdb::multiQueryRunsEveryStatement()
{
    clTestDB test;
    clDB *db = test.db();
    QVERIFY(db->LokalSQLMultiQuery(QStringLiteral(
        "CREATE TABLE tnote(id INTEGER, txt TEXT);"
        "INSERT INTO tnote VALUES(1, 'a;b');"
        "INSERT INTO tnote VALUES(2, 'it''s');")));
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT txt FROM tnote WHERE id=1")).toString(), QStringLiteral("a;b"));
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT txt FROM tnote WHERE id=2")).toString(), QStringLiteral("it's"));

    // A failure in the middle is logged; the rest still runs.
    QVERIFY(!db->LokalSQLMultiQuery(QStringLiteral(
        "INSERT INTO tmissing VALUES(1);INSERT INTO tnote VALUES(3, 'c');")));
    // Two rows from before, plus row 3 from the part after the failed one.
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tnote")).toInt(), 3);
    // Only the failed part is logged under clLocalDB::SQLQuery.
    QCOMPARE(test.logLines().filter(QStringLiteral("clLocalDB::SQLQuery: ")).size(), 1);
}

// When the last part fails, the report names the whole script behind a "LokalSQLMultiQuery: "
// prefix, not the failing part.
void tst_localdb::multiQueryReportsFailedLastStatement()
{
    clTestDB test;
    const QString script = QStringLiteral("SELECT 1;INSERT INTO tmissing VALUES(1)");
    QVERIFY(!test.db()->LokalSQLMultiQuery(script));
    const QStringList lines = test.logLines();
    QCOMPARE(reportCount(lines), 1);
    QVERIFY(lines.filter(QStringLiteral("LogError: threadId=")).first().endsWith(
        QLatin1String("Query: LokalSQLMultiQuery: ") + script));
}

// Each row is a byte script for a case where the UTF-8 path could part from the text path. The
// cases are blank or comment-only parts, failures at different points, transactions, placeholders,
// statements that read rows, bytes that are not valid UTF-8, a byte order mark and an embedded
// NUL.
void tst_localdb::utf8ScriptRunsAsItsText_data()
{
    QTest::addColumn<QByteArray>("script");
    const QByteArray table = "CREATE TABLE tcase(a INTEGER PRIMARY KEY, b);";
    QTest::newRow("rows") << table + "INSERT INTO tcase VALUES(1, 'x;y');INSERT INTO tcase VALUES(2, 'it''s')";
    QTest::newRow("beyond ASCII") << table + "INSERT INTO tcase VALUES(1, 'Z\xc3\xbcrich \xe5\x8c\x97 \xf0\x9f\x98\x80')";
    QTest::newRow("empty and blank parts")
        << ";; \n ;" + table + "INSERT INTO tcase VALUES(1, 'a');  \xc2\xa0\xe2\x80\xa8 ;";
    QTest::newRow("comments") << "/* only */;" + table + "INSERT INTO tcase VALUES(1, 'a') -- x;y\n;-- z";
    QTest::newRow("failure in the middle") << table + "INSERT INTO tmissing VALUES(1);INSERT INTO tcase VALUES(2, 'b')";
    QTest::newRow("syntax error last") << table + "INSERT INTO tcase VALUES(1, 'a');INSRT tcase";
    QTest::newRow("failure while running") << table + "INSERT INTO tcase VALUES(1, 'a');INSERT INTO tcase VALUES(1, 'b')";
    QTest::newRow("BEGIN commits the open transaction")
        << table + "BEGIN;INSERT INTO tcase VALUES(1, 'a'); BEGIN\n;INSERT INTO tcase VALUES(2, 'b');ROLLBACK";
    QTest::newRow("a chunk's transaction") << "BEGIN TRANSACTION;\n" + table + "INSERT INTO tcase VALUES(1, 'a');\nCOMMIT;\n";
    QTest::newRow("placeholder") << table + "INSERT INTO tcase VALUES(?, 'a');INSERT INTO tcase VALUES(2, :b)";
    QTest::newRow("rows read") << table + "INSERT INTO tcase VALUES(1, 'a');SELECT * FROM tcase;SELECT 1/0";
    QTest::newRow("two statements in one part") << table + "INSERT INTO tcase VALUES(1, 'a') INSERT INTO tcase VALUES(2, 'b')";
    QTest::newRow("no UTF-8") << table + "INSERT INTO tcase VALUES(1, '\xff\xc3(');INSERT INTO tcase VALUES(2, 'b')";
    QTest::newRow("byte order mark") << table + "INSERT INTO tcase VALUES(1, '\xef\xbb\xbfx')";
    QTest::newRow("NUL") << table + "INSERT INTO tcase VALUES(1, 'a')" + '\0' + ";INSERT INTO tcase VALUES(2, 'b')";

    // A download's rows, as the server writes them: many rows per INSERT.
    const QByteArray rows = "INSERT INTO tcase (a,b) VALUES\n";
    // The rows mix NULL, quotes, semicolons built with char(59), negative zero, leading zeros and
    // the text 'NULL'; the second statement has a single row.
    QTest::newRow("dump rows")
        << table + rows + "(1,'x'),\n(2,NULL),\n(-3,'it''s'),\n(4,'a'||char(59)||'b'),\n(5,''),\n(6,''''),\n"
           "(7,'''a'||char(59)||''||char(59)||'''b'''),\n(8,-0),\n(9,007),\n(10,'NULL');\n" + rows + "(11,12)";
    QTest::newRow("dump rows beyond ASCII") << table + rows + "(1,'Z\xc3\xbcrich'),(2,'\xe5\x8c\x97''\xf0\x9f\x98\x80')";
    // Includes integers at the 64-bit limits and one beyond them.
    QTest::newRow("dump rows with reals and large numbers")
        << table + rows + "(1,2.5),(2,1e+20);" + rows + "(3,123456789012345678),(4,-123456789012345678);" + rows
               + "(5,1234567890123456789),(6,-9223372036854775808),(7,99999999999999999999)";
    // The second statement's second row repeats key 1, so that statement fails after one of its
    // rows has been offered.
    QTest::newRow("dump rows, the second statement failing in its second row")
        << table + rows + "(1,'a');" + rows + "(2,'b'),\n(1,'c'),\n(3,'d');" + rows + "(4,'e')";
    // More rows than go in at one step: the failing row comes after rows
    // already stored, which must go with the statement.
    QByteArray longStatement = rows;
    // Rows 2 to 80 give 79 rows; row 70 carries key 1, which the earlier statement already stored.
    for (int row = 2; row <= 80; ++row)
        longStatement += (row > 2 ? ",\n(" : "(") + QByteArray::number(row == 70 ? 1 : row) + ",'r')";
    QTest::newRow("dump rows, a long statement failing late")
        << table + rows + "(1,'a');" + longStatement + ";" + rows + "(99,'e')";
    QTest::newRow("dump rows, a long statement failing late inside a transaction")
        << "BEGIN;" + table + rows + "(1,'a');" + longStatement + ";" + rows + "(99,'e');COMMIT;";
    QTest::newRow("dump rows failing inside a transaction")
        << "BEGIN;" + table + rows + "(1,'a');" + rows + "(2,'b'),(2,'c');" + rows + "(3,'d');COMMIT;";
    QTest::newRow("dump rows of the wrong width")
        << table + rows + "(1,'a','x');" + rows + "(2);" + rows + "(3,'c'),(4);" + rows + "(5,'e')";
    QTest::newRow("dump rows of a missing table or column")
        << table + "INSERT INTO tmissing (a,b) VALUES\n(1,'a');INSERT INTO tcase (a,c) VALUES\n(2,'b');" + rows + "(3,'c')";
    QTest::newRow("dump rows with expressions")
        << table + rows + "(1,abc);" + rows + "(2,'a'||'b');" + rows + "(3,1+1);" + rows + "(4,'x' );" + rows + "( 5 , 'y' ) , (6,NULLx)";
    QTest::newRow("dump rows, a text unclosed") << table + rows + "(1,'a)";
    // One script per declared column type, so whatever conversion SQLite applies on storing must
    // come out the same on both paths.
    for (const char *type : {"INTEGER", "TEXT", "REAL", "NUMERIC"})
        QTest::newRow(qPrintable(QStringLiteral("dump rows into a column of type %1").arg(QLatin1String(type))))
            << "CREATE TABLE tcase(a INTEGER PRIMARY KEY, b " + QByteArray(type) + ");" + rows
                   + "(1,'12'),(2,'x'),(3,'1.5'),(4,' 7'),(5,'-0'),(6,12),(7,-7),(8,NULL),(9,''),(10,'3.0')";
}

// What the text of a script does, its bytes do: the same rows, the same
// outcome, the same last error and the same log lines.
void tst_localdb::utf8ScriptRunsAsItsText()
{
    QFETCH(QByteArray, script);
    // Everything one run leaves behind, compared between the text path and the byte path.
    struct Run
    {
        bool allDone = false;
        QString lastError;
        QStringList logged;
        QStringList rows;
    };
    // Each run gets its own clTestDB, so both paths start from the same fresh database and share
    // nothing.
    const auto runWith = [](const std::function<bool(clLocalDB *)> &runScript) {
        clTestDB test;
        clLocalDB *local = test.db()->localDB();
        Run run;
        run.allDone = runScript(local);
        run.lastError = local->lastError();
        // Only the clLocalDB::SQLQuery lines are kept; they name each failing statement.
        run.logged = test.logLines().filter(QStringLiteral("clLocalDB::SQLQuery: "));
        // Rows not committed yet are gone after the rollback.
        local->execStatement(QStringLiteral("ROLLBACK"));
        // quote() shows each value with its type, so 1 and '1' compare as different.
        QSqlQuery rows = local->Query(QStringLiteral("SELECT quote(a) || ',' || quote(b) FROM tcase ORDER BY a"));
        while (rows.next())
            run.rows << rows.value(0).toString();
        return run;
    };
    // The same script runs once decoded to a QString and once as raw bytes.
    const Run text = runWith([&script](clLocalDB *local) { return local->SQLMultiQuery(QString::fromUtf8(script)); });
    const Run bytes = runWith([&script](clLocalDB *local) { return local->SQLMultiQueryUtf8(script); });
    QCOMPARE(bytes.allDone, text.allDone);
    QCOMPARE(bytes.lastError, text.lastError);
    QCOMPARE(bytes.logged.size(), text.logged.size());
    // The byte run's line must end with what follows the prefix in the text run's line; what comes
    // before the prefix is not compared.
    for (int i = 0; i < text.logged.size(); ++i)
        QVERIFY2(bytes.logged.at(i).endsWith(text.logged.at(i).section(QStringLiteral("clLocalDB::SQLQuery: "), 1)),
                 qPrintable(bytes.logged.at(i) + QStringLiteral(" / ") + text.logged.at(i)));
    QCOMPARE(bytes.rows, text.rows);
}

// A second BEGIN, even with blanks and a line end around it, commits what the first one began and
// starts a new transaction. A worker on its own connection therefore sees the committed row, and
// the final COMMIT ends the new transaction.
void tst_localdb::beginCommitsOpenTransaction()
{
    clTestDB test;
    clDB *db = test.db();
    QVERIFY(db->ExecSQL(QStringLiteral("CREATE TABLE tstep(n INTEGER)")));
    QVERIFY(db->ExecSQL(QStringLiteral("BEGIN")));
    QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO tstep VALUES(1)")));
    QVERIFY(db->ExecSQL(QStringLiteral("  BEGIN \n")));

    int seen = -1;
    auto worker = startWorker(db, [db, &seen] {
        seen = db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tstep")).toInt();
    });
    QVERIFY(worker->wait(10000));
    QCOMPARE(seen, 1);
    QVERIFY(db->ExecSQL(QStringLiteral("COMMIT")));
}

// The values cover each storage class SQLite returns. They include integers inside and beyond int,
// reals, texts with letters beyond ASCII, an embedded NUL or control characters, invalid UTF-8, a
// byte order mark, NULL, a blob, and bound values of several Qt types.
void tst_localdb::ownStatementReadsAsTheDriver_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("whole number") << "SELECT 42" << QVariantList();
    QTest::newRow("beyond int") << "SELECT 5000000000" << QVariantList();
    QTest::newRow("negative") << "SELECT -7" << QVariantList();
    QTest::newRow("decimal") << "SELECT 2.5" << QVariantList();
    QTest::newRow("whole decimal") << "SELECT 3.0" << QVariantList();
    QTest::newRow("large decimal") << "SELECT 1e15" << QVariantList();
    QTest::newRow("text") << "SELECT 'Zimmer 7'" << QVariantList();
    QTest::newRow("umlauts") << "SELECT 'Größe €'" << QVariantList();
    QTest::newRow("number in text") << "SELECT ' 12 '" << QVariantList();
    QTest::newRow("decimal in text") << "SELECT '12.5'" << QVariantList();
    QTest::newRow("empty text") << "SELECT ''" << QVariantList();
    QTest::newRow("NULL") << "SELECT NULL" << QVariantList();
    QTest::newRow("blob") << "SELECT x'00ff41'" << QVariantList();
    QTest::newRow("text with NUL") << "SELECT 'a' || char(0) || 'b'" << QVariantList();
    QTest::newRow("long text") << "SELECT 'Zimmer 7, Etage 2 (Nord); Blick'" << QVariantList();
    QTest::newRow("umlaut past eight letters") << "SELECT 'Zimmer 7 Größe'" << QVariantList();
    QTest::newRow("NUL past eight letters") << "SELECT 'abcdefghij' || char(0) || 'k'" << QVariantList();
    QTest::newRow("control characters") << "SELECT char(1, 9, 10, 13, 127) || 'x'" << QVariantList();
    QTest::newRow("cut UTF-8") << "SELECT CAST(x'41c328' AS TEXT)" << QVariantList();
    QTest::newRow("byte order mark") << "SELECT CAST(x'efbbbf41' AS TEXT)" << QVariantList();
    QTest::newRow("bound number") << "SELECT ?" << QVariantList{7};
    QTest::newRow("bound large number") << "SELECT ?" << QVariantList{qlonglong(5000000000)};
    QTest::newRow("bound decimal") << "SELECT ?" << QVariantList{1.25};
    QTest::newRow("bound text") << "SELECT ?" << QVariantList{QStringLiteral("Straße")};
    QTest::newRow("bound NULL") << "SELECT ?" << QVariantList{QVariant()};
    QTest::newRow("bound flag") << "SELECT ?" << QVariantList{true};
    QTest::newRow("bound text compared") << "SELECT ? = 'x' AND ? < 10"
                                         << QVariantList{QStringLiteral("x"), 9};
    // A bound whole number compared with an integer column, in the shape dateKeyText gives.
    QTest::newRow("bound date key") << "SELECT datum FROM (SELECT 20261214 AS datum) WHERE datum>=?"
                                    << QVariantList{20261213};
}

// Every value reads as Qt's driver gives it, and its whole number and text
// as the driver's QVariant converts them.
void tst_localdb::ownStatementReadsAsTheDriver()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, values);
    clTestDB test;
    clDB *db = test.db();
    // The driver's value for the first row is the expected value for both passes below.
    QSqlQuery driver = db->OpenQuery(statement, values, true);
    QVERIFY(driver.next());
    const QVariant expected = driver.value(0);
    // Row by row, and read ahead.
    for (int ahead : {0, 4}) {
        // A new statement for each pass, so the value is read once with read-ahead off and once
        // with four rows ahead.
        clLocalStatement own(*db, statement, values);
        own.readAhead(ahead);
        QVERIFY(own.next());
        const QVariant value = own.value(0);
        QCOMPARE(value.userType(), expected.userType());
        QCOMPARE(value.isNull(), expected.isNull());
        QCOMPARE(value, expected);
        QCOMPARE(own.number(0), expected.toInt());
        QCOMPARE(own.text(0), expected.toString());
        // isNull is compared too, because two QStrings compare equal whether one is null and the
        // other empty.
        QCOMPARE(own.text(0).isNull(), expected.toString().isNull());
        QCOMPARE(own.sharedText(0), expected.toString());
        QCOMPARE(own.sharedText(0).isNull(), expected.toString().isNull());
        QCOMPARE(own.isNull(0), expected.isNull());
        // The statement yields one row, so a second next() must end it.
        QVERIFY(!own.next());
    }
    QCOMPARE(reportCount(test.logLines()), 0);
}

// A column of few distinct values (a person's price) gives each value's
// text once and the same text again in the later rows that hold it; every
// row still reads its own value, also past the values kept.
void tst_localdb::ownStatementSharesRepeatedTexts()
{
    clTestDB test;
    clDB *db = test.db();
    QStringList stored;
    for (int i = 0; i < 300; ++i)
        stored << QStringLiteral("('%1.50')").arg(20 + i % 3) << QStringLiteral("('%1.00')").arg(i);
    stored << QStringLiteral("(NULL)") << QStringLiteral("('Größe')") << QStringLiteral("('Größe')")
           << QStringLiteral("(7)") << QStringLiteral("('21.50')");
    // The same statement runs through clLocalStatement and through the driver, and every row is
    // compared.
    clLocalStatement own(*db, QStringLiteral("SELECT column1 FROM (VALUES %1)").arg(stored.join(',')));
    QSqlQuery driver = db->OpenQuery(
        QStringLiteral("SELECT column1 FROM (VALUES %1)").arg(stored.join(',')), {}, true);
    QHash<QString, QString> firstOf;
    int rows = 0;
    while (own.next()) {
        QVERIFY(driver.next());
        const QString text = own.sharedText(0);
        QCOMPARE(text, driver.value(0).toString());
        QCOMPARE(text.isNull(), driver.value(0).toString().isNull());
        // Only the .50 prices are tracked: the first occurrence of each is kept, and every later
        // one must share its data.
        if (text.endsWith(QLatin1String(".50"))) {
            if (firstOf.contains(text))
                QVERIFY(text.isSharedWith(firstOf.value(text)));
            else
                firstOf.insert(text, text);
        }
        ++rows;
    }
    // 600 + 5 = 605 rows.
    QCOMPARE(rows, stored.size());
    // Exactly three prices, since the final 21.50 is a repeat.
    QCOMPARE(firstOf.size(), 3);
    QCOMPARE(reportCount(test.logLines()), 0);
}

void tst_localdb::ownStatementJoinsTextsAsTheDriver_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("two texts") << "SELECT 'Muster', 'Anna'";
    QTest::newRow("empty texts") << "SELECT '', ''";
    QTest::newRow("NULL first") << "SELECT NULL, 'Anna'";
    QTest::newRow("NULL second") << "SELECT 'Muster', NULL";
    QTest::newRow("both NULL") << "SELECT NULL, NULL";
    QTest::newRow("umlaut first") << "SELECT 'Müller', 'Anna'";
    QTest::newRow("umlaut second") << "SELECT 'Muster', 'Jürgen'";
    QTest::newRow("number") << "SELECT 'Zimmer', 42";
    QTest::newRow("decimal") << "SELECT 2.5, 'Anna'";
    QTest::newRow("blob") << "SELECT x'414243', 'Anna'";
    QTest::newRow("NUL in a text") << "SELECT 'Mus' || char(0) || 'ter', 'Anna'";
    QTest::newRow("control characters") << "SELECT char(9, 10) || 'x', char(127)";
}

// A name made of two columns reads as the driver's two texts joined.
void tst_localdb::ownStatementJoinsTextsAsTheDriver()
{
    QFETCH(QString, statement);
    clTestDB test;
    clDB *db = test.db();
    QSqlQuery driver = db->OpenQuery(statement, {}, true);
    QVERIFY(driver.next());
    const QString expected
        = driver.value(0).toString() + QLatin1Char(' ') + driver.value(1).toString();
    clLocalStatement own(*db, statement);
    QVERIFY(own.next());
    QCOMPARE(own.joinedText(0, QLatin1Char(' '), 1), expected);
    // Either column may come first, and the separator is whatever is passed.
    QCOMPARE(own.joinedText(1, QLatin1Char('|'), 0),
             driver.value(1).toString() + QLatin1Char('|') + driver.value(0).toString());
}

// earlier is the text a previous load read for the name, and its first word stands for the earlier
// first column. The rows expect the first text to be kept only when it is equal in every byte and
// case. The join is kept only when the whole earlier text equals it. A letter beyond ASCII keeps
// nothing even when equal, and a NULL or empty first part keeps only the join.
void tst_localdb::ownStatementKeepsEarlierTextOnlyWhereSame_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<bool>("textKept");
    QTest::addColumn<bool>("joinedKept");
    QTest::newRow("same") << "SELECT 'Lee', 'Ann'" << "Lee Ann" << true << true;
    QTest::newRow("other first part") << "SELECT 'Lea', 'Ann'" << "Lee Ann" << false << false;
    QTest::newRow("other second part") << "SELECT 'Lee', 'Amy'" << "Lee Ann" << true << false;
    QTest::newRow("parts split elsewhere") << "SELECT 'Lee A', 'n'" << "Lee Ann" << false << false;
    QTest::newRow("earlier longer") << "SELECT 'Lee', 'Ann'" << "Lee Anna" << true << false;
    QTest::newRow("letter beyond ASCII") << "SELECT 'Lüe', 'Ann'" << "Lüe Ann" << false << false;
    QTest::newRow("other case") << "SELECT 'LEE', 'ANN'" << "Lee Ann" << false << false;
    QTest::newRow("other after a NUL") << "SELECT 'Le'||char(0)||'x', 'Ann'"
                                       << QString::fromLatin1("Le\0y Ann", 8) << false << false;
    QTest::newRow("NULL first part") << "SELECT NULL, 'Ann'" << " Ann" << false << true;
    QTest::newRow("empty first part") << "SELECT '', 'Ann'" << " Ann" << false << true;
    QTest::newRow("number") << "SELECT 42, 'Ann'" << "42 Ann" << false << false;
    QTest::newRow("nothing earlier") << "SELECT 'Lee', 'Ann'" << "" << false << false;
}

// A refresh keeps the text the load before read where the row holds the
// same, and reads every other row as it would without one.
void tst_localdb::ownStatementKeepsEarlierTextOnlyWhereSame()
{
    QFETCH(QString, statement);
    QFETCH(QString, earlier);
    QFETCH(bool, textKept);
    QFETCH(bool, joinedKept);
    clTestDB test;
    clLocalStatement own(*test.db(), statement);
    QVERIFY(own.next());
    // For " Ann" the first word is empty, and for an empty earlier text it is empty as well.
    const QString earlierFirst = earlier.section(QLatin1Char(' '), 0, 0);
    const QString text = own.text(0, earlierFirst);
    // Whether or not the earlier text is kept, the value must equal what the same call without one
    // gives, null and empty alike.
    QCOMPARE(text, own.text(0));
    QCOMPARE(text.isNull(), own.text(0).isNull());
    QCOMPARE(text.isSharedWith(earlierFirst), textKept);
    const QString joined = own.joinedText(0, QLatin1Char(' '), 1, earlier);
    QCOMPARE(joined, own.joinedText(0, QLatin1Char(' '), 1));
    QCOMPARE(joined.isSharedWith(earlier), joinedKept);
}

// The values straddle the bound 3 and include NULL, texts, a blob and the largest 64-bit integer.
void tst_localdb::ownStatementComparesAsSQLite_data()
{
    QTest::addColumn<QString>("value");
    for (const char *value : {"2", "3", "4", "-1", "2.5", "2.999", "3.0", "NULL", "'1'", "'x'", "''",
                              "x'01'", "9223372036854775807"})
        QTest::newRow(value) << QString::fromLatin1(value);
}

// A value is below a bound exactly where SQLite's own "<" says so.
void tst_localdb::ownStatementComparesAsSQLite()
{
    QFETCH(QString, value);
    clTestDB test;
    for (int ahead : {0, 4}) {
        clLocalStatement own(*test.db(), QStringLiteral("SELECT v, IFNULL(v < 3, 0) FROM (SELECT ")
                                             + value + QStringLiteral(" AS v)"));
        own.readAhead(ahead);
        QVERIFY(own.next());
        // Column 1 holds SQLite's own result, with NULL turned into 0 by IFNULL; the reader's
        // check must agree for numbers, texts, blobs and NULL alike.
        QCOMPARE(own.isNumberBelow(0, 3), own.number(1) == 1);
    }
}

// column() must return what QSqlRecord::indexOf returns for each name. The names cover case
// differences, two columns whose names differ only in case, a table-qualified name, an unnamed
// expression and a missing name.
void tst_localdb::ownStatementFindsColumnsAsTheRecord()
{
    clTestDB test;
    const QString statement = QStringLiteral(
        "SELECT 1 AS Name, t.datum, 2 AS \"quoted\", 3 AS name, 4 FROM (SELECT 5 AS datum) t");
    const QSqlRecord record = test.db()->OpenQuery(statement).record();
    clLocalStatement own(*test.db(), statement);
    for (const char *name : {"name", "NAME", "datum", "t.datum", "quoted", "4", "missing"})
        QVERIFY2(own.column(QLatin1String(name)) == record.indexOf(QLatin1String(name)), name);
}

// abs() of the smallest 64-bit integer overflows in SQLite and fails at the row where it is
// evaluated; in the UNION case the row holding 1 comes first.
void tst_localdb::ownStatementFailsAsTheDriver_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("no such table") << "SELECT * FROM tmissing" << QVariantList();
    QTest::newRow("syntax") << "SELEC 1" << QVariantList();
    QTest::newRow("too few values") << "SELECT ?, ?" << QVariantList{1};
    QTest::newRow("too many values") << "SELECT ?" << QVariantList{1, 2};
    QTest::newRow("fails on its first row") << "SELECT abs(-9223372036854775808)" << QVariantList();
    QTest::newRow("fails on a later row")
        << "SELECT abs(x) FROM (SELECT 1 AS x UNION ALL SELECT -9223372036854775808)"
        << QVariantList();
}

// A failure is reported once, in the words the driver's report has; a
// statement that fails gives no rows past the failure.
void tst_localdb::ownStatementFailsAsTheDriver()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, values);
    clTestDB test;
    clDB *db = test.db();
    // Finds the first error report after line from and returns the statement after "Query: "
    // together with the line that follows, or an empty list when there is none.
    const auto report = [&test](int from) {
        const QStringList lines = test.logLines().mid(from);
        const int at = lines.indexOf(QRegularExpression(QStringLiteral(".*LogError: threadId=.*")));
        return at < 0 ? QStringList()
                      : QStringList{lines.at(at).section(QStringLiteral("Query: "), 1),
                                    lines.value(at + 1)};
    };
    // Log length before the driver run, so only its own report is looked at.
    int before = test.logLines().size();
    {
        // In its own block so the query is finished before the log is read.
        QSqlQuery driver = db->OpenQuery(statement, values, true);
        while (driver.next()) {
        }
        // The grid's statement reports a failure past the first row, which
        // OpenQuery leaves unsaid.
        if (driver.lastError().isValid() && reportCount(test.logLines().mid(before)) == 0)
            db->ReportSqlError(statement, driver.lastError().text());
    }
    // The driver's report, made by OpenQuery or by the explicit call above, is what
    // clLocalStatement must repeat word for word.
    const QStringList expected = report(before);
    QVERIFY(!expected.isEmpty());

    // Row by row, and read ahead: the rows before the failure still come.
    for (int ahead : {0, 4}) {
        // Taken anew on each pass, so each pass's report is checked on its own.
        before = test.logLines().size();
        {
            clLocalStatement own(*db, statement, values);
            own.readAhead(ahead);
            int rows = 0;
            while (own.next())
                ++rows;
            QVERIFY(rows <= 1);
            // Only the UNION statement has a row before its failure.
            QCOMPARE(rows, statement.contains(QLatin1String("UNION")) ? 1 : 0);
        }
        // Each pass reports once, with the same statement and message as the driver.
        QCOMPARE(report(before), expected);
        QCOMPARE(reportCount(test.logLines().mid(before)), 1);
    }
}

// 0 reads row by row; 1, 3 and 64 read that many rows ahead, and 64 takes all 17 rows at once.
void tst_localdb::rowsReadAheadReadAsTheDriver_data()
{
    QTest::addColumn<int>("ahead");
    QTest::newRow("row by row") << 0;
    QTest::newRow("one row at a time") << 1;
    QTest::newRow("three at a time") << 3;
    QTest::newRow("all at once") << 64;
}

// Rows read ahead keep each row's own values, whichever turn of reading
// they fall in: texts of every kind beside numbers, NULL and blobs (an empty
// one among them), a shared text and a name joined from two columns.
void tst_localdb::rowsReadAheadReadAsTheDriver()
{
    QFETCH(int, ahead);
    clTestDB test;
    clDB *db = test.db();
    // Row i holds value i as v and value (i + 5) mod 17 as w, so row 0 pairs 'Zimmer 7' with NULL
    // and row 12 pairs 'Lee' with value 0. The first long value is 10000 characters: 5000 zero
    // bytes as hex, each pair replaced by xy. The second is 3000 'ü', 6000 UTF-8 bytes.
    const QStringList values
        = {"'Zimmer 7'", "'Größe €'", "CAST(x'41c328' AS TEXT)", "x'00ff41'", "x''", "NULL", "''",
           "42", "2.5", "'21.50'", "'a' || char(0) || 'b'", "CAST(x'efbbbf41' AS TEXT)",
           "'Lee'", "5000000000", "'21.50'",
           // Texts longer than the rows' bytes are first given room for.
           "replace(hex(zeroblob(5000)), '00', 'xy')", "replace(hex(zeroblob(3000)), '00', 'ü')"};
    QStringList rows;
    for (int i = 0; i < values.size(); ++i)
        rows << QStringLiteral("SELECT %1 AS v, %2 AS w, %3 AS n")
                    .arg(values.at(i), values.at((i + 5) % values.size()))
                    .arg(i);
    // UNION ALL keeps every row, and n numbers them.
    const QString statement = rows.join(QStringLiteral(" UNION ALL "));
    QSqlQuery driver = db->OpenQuery(statement, {}, true);
    clLocalStatement own(*db, statement);
    own.readAhead(ahead);
    int count = 0;
    while (own.next()) {
        QVERIFY(driver.next());
        for (int column = 0; column < 3; ++column) {
            const QVariant expected = driver.value(column);
            const QVariant value = own.value(column);
            QCOMPARE(value.userType(), expected.userType());
            QCOMPARE(value, expected);
            // The driver gives NULL as a null text (and an empty blob as a
            // null array).
            QCOMPARE(own.isNull(column),
                     expected.isNull() && expected.userType() == QMetaType::QString);
            QCOMPARE(own.number(column), expected.toInt());
            QCOMPARE(own.text(column), expected.toString());
            QCOMPARE(own.text(column).isNull(), expected.toString().isNull());
            QCOMPARE(own.sharedText(column), expected.toString());
        }
        QCOMPARE(own.joinedText(0, QLatin1Char(' '), 1),
                 driver.value(0).toString() + QLatin1Char(' ') + driver.value(1).toString());
        // An earlier text of "Lee" must not change what any row reads, whether or not that row
        // holds Lee.
        QCOMPARE(own.text(0, QStringLiteral("Lee")), driver.value(0).toString());
        // A column the statement does not have reads as none, not as a
        // neighbouring row's.
        for (int missing : {3, 4, -1}) {
            QVERIFY(own.isNull(missing));
            QCOMPARE(own.text(missing), QString());
            QCOMPARE(own.number(missing), 0);
            QVERIFY(!own.isNumberBelow(missing, 100));
        }
        ++count;
    }
    // The reader ended exactly where the driver's rows end.
    QVERIFY(!driver.next());
    QCOMPARE(count, values.size());
    QCOMPARE(reportCount(test.logLines()), 0);
}

// Reading ahead asked for while a row stands starts with the next row: the
// standing row still reads as itself, and nothing reads after the last.
void tst_localdb::readAheadFromTheNextRow()
{
    clTestDB test;
    clLocalStatement own(*test.db(), QStringLiteral("SELECT 'Ada' UNION ALL SELECT 'Bo' "
                                                    "UNION ALL SELECT 'Cy'"));
    QVERIFY(own.next());
    own.readAhead(2);
    QCOMPARE(own.text(0), QStringLiteral("Ada"));
    for (const char *name : {"Bo", "Cy"}) {
        QVERIFY(own.next());
        QCOMPARE(own.text(0), QLatin1String(name));
    }
    QVERIFY(!own.next());
    // After the last row, every column reads as null and empty.
    QVERIFY(own.isNull(0));
    QCOMPARE(own.text(0), QString());
}

namespace {
// Key 1 selects three rows (Ada with 7, Bo with NULL, Cy with ''), keys 2 and 3 select one row
// each, and key 4 selects none. The second column mixes integers, NULL, a real, a large integer
// and an empty text.
const QString keyedRows = QStringLiteral(
    "SELECT column2, column3 FROM (VALUES (1, 'Ada', 7), (1, 'Bo', NULL), (2, 'Größe', 2.5),"
    " (3, NULL, 5000000000), (1, 'Cy', '')) WHERE column1=?");

// Every row's values as the statement reads them, as texts with their types.
QStringList rowsOf(clLocalStatement &statement)
{
    // Type names are recorded with the texts, so values with equal text but different types still
    // differ.
    QStringList rows;
    while (statement.next())
        rows << QStringLiteral("%1:%2|%3:%4")
                    .arg(statement.value(0).typeName(), statement.text(0),
                         statement.value(1).typeName(), statement.text(1));
    return rows;
}
} // namespace

void tst_localdb::statementRunAgainReadsAsANewOne_data()
{
    QTest::addColumn<int>("ahead");
    QTest::newRow("row by row") << 0;
    QTest::newRow("one row ahead") << 1;
    QTest::newRow("two rows ahead") << 2;
    QTest::newRow("64 rows ahead") << 64;
}

// A statement run again with other values gives the rows a new statement of
// the same text gives, whether it was read to its end or not.
void tst_localdb::statementRunAgainReadsAsANewOne()
{
    QFETCH(int, ahead);
    clTestDB test;
    clDB *db = test.db();
    // Read to its end first, giving three rows for key 1.
    clLocalStatement own(*db, keyedRows, {1});
    own.readAhead(ahead);
    QCOMPARE(rowsOf(own).size(), 3);
    // Keys 2, 4, 3, 1 and 2 give 1, 0, 1, 3 and 1 rows, and each rerun is compared with a new
    // statement for the same key.
    for (int key : {2, 4, 3, 1, 2}) {
        // Read ahead as before, without being asked again.
        QVERIFY(own.runAgain({key}));
        clLocalStatement fresh(*db, keyedRows, {key});
        QCOMPARE(rowsOf(own), rowsOf(fresh));
    }
    // Run again after reading only the first of three rows.
    QVERIFY(own.runAgain({1}));
    QVERIFY(own.next());
    QCOMPARE(own.text(0), QStringLiteral("Ada"));
    QVERIFY(own.runAgain({3}));
    // Key 3 yields NULL, read as a QString with empty text, and 5000000000 as a qlonglong.
    QCOMPARE(rowsOf(own), QStringList{QStringLiteral("QString:|qlonglong:5000000000")});
    QCOMPARE(reportCount(test.logLines()), 0);
    // Values that do not fit the statement are reported once; nothing is
    // read then, nor after a later run.
    QVERIFY(!own.runAgain({1, 2}));
    QVERIFY(!own.next());
    QVERIFY(!own.runAgain({1}));
    QVERIFY(!own.next());
    QCOMPARE(reportCount(test.logLines()), 1);
}

// QueryKeyValueMap adds to the dict it is given and keeps its other keys; a key seen twice keeps
// the later row's value, so a maps to 3. QueryRowsMap names each value by its column name plus the
// row number from 0. sqlValue gives an invalid QVariant before the first next() and for a column
// the query lacks.
void tst_localdb::readers()
{
    clTestDB test;
    clDB *db = test.db();
    QVERIFY(db->ExecSQL(QStringLiteral("CREATE TABLE tpair(k TEXT, v INTEGER)")));
    for (const auto &row : {qMakePair(QStringLiteral("a"), 1), qMakePair(QStringLiteral("b"), 2),
                            qMakePair(QStringLiteral("a"), 3)})
        QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO tpair VALUES(?, ?)"), {row.first, row.second}));

    clDict pairs{{QStringLiteral("kept"), 9}};
    db->QueryKeyValueMap(QStringLiteral("SELECT k, v FROM tpair ORDER BY rowid"), pairs);
    QCOMPARE(pairs, (clDict{{"a", 3}, {"b", 2}, {"kept", 9}}));

    clDict rows;
    db->QueryRowsMap(QStringLiteral("SELECT k, v FROM tpair ORDER BY rowid"), rows);
    QCOMPARE(rows, (clDict{{"k0", "a"}, {"v0", 1}, {"k1", "b"}, {"v1", 2}, {"k2", "a"}, {"v2", 3}}));

    QCOMPARE(db->QueryRecord(QStringLiteral("SELECT k, v FROM tpair WHERE v=?"), {2}),
             (clDict{{"k", "b"}, {"v", 2}}));

    QSqlQuery query = db->OpenQuery(QStringLiteral("SELECT k, v FROM tpair ORDER BY v"));
    QVERIFY(!sqlValue(query, QStringLiteral("k")).isValid());
    QVERIFY(query.next());
    QCOMPARE(sqlValue(query, QStringLiteral("v")).toInt(), 1);
    QVERIFY(!sqlValue(query, QStringLiteral("missing")).isValid());
}

// The text is bound, so its quote, semicolons and comment marker are stored as data and the table
// survives.
void tst_localdb::boundValuesKeepQuotes()
{
    clTestDB test;
    clDB *db = test.db();
    const QString text = QStringLiteral("O'Brien; DROP TABLE ltlokal; --");
    QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO ltlokal VALUES(?, ?)"), {QStringLiteral("q"), text}));
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT val FROM ltlokal WHERE name=?"), {QStringLiteral("q")}).toString(), text);
    QVERIFY(db->TableExists(QStringLiteral("ltlokal")));
}

// A clDB whose local database was never opened. Each query gives an empty result, ExecSQL and
// TableExists give false, get_Value gives an empty text, get_LokalValue_Int gives 0 and Encrypt
// gives an empty text. SetValue and CloseThreadConnection must return without a database.
void tst_localdb::withoutLocalDatabaseNothingRuns()
{
    // An argv holding one program name and the null pointer, so argc is 1.
    int argc = 1;
    char program[] = "x";
    char *argv[] = {program, nullptr};
    clDB db(argc, argv);
    QVERIFY(!db.isLocalDBOpen());
    QVERIFY(!db.QueryValue(QStringLiteral("SELECT 1")).isValid());
    QVERIFY(db.QueryRecord(QStringLiteral("SELECT 1 AS a")).isEmpty());
    QVERIFY(!db.ExecSQL(QStringLiteral("SELECT 1")));
    QVERIFY(!db.OpenQuery(QStringLiteral("SELECT 1")).next());
    QVERIFY(!db.TableExists(QStringLiteral("ltlokal")));
    QCOMPARE(db.get_Value(QStringLiteral("login_name")), QString());
    QCOMPARE(db.get_LokalValue_Int(QStringLiteral("lastsync")), 0);
    QCOMPARE(db.Encrypt(QStringLiteral("x")), QString());
    db.SetValue(QStringLiteral("a"), QStringLiteral("b"));
    db.CloseThreadConnection();
}

// A local folder that does not exist makes OpenLocalDB fail and set the shared quitting flag. The
// flag is cleared before and after, since moCommon outlives the test.
void tst_localdb::unopenableFileAsksToQuit()
{
    clTestDB test;
    clDB *db = test.db();
    db->m_LocalFolder = QDir(test.folder()).filePath(QStringLiteral("missing/folder"));
    moCommon::instance()->setQuitting(false);
    QVERIFY(!db->OpenLocalDB(QStringLiteral("velmarquist"), false, QString(), QString()));
    QVERIFY(moCommon::instance()->quitting());
    QVERIFY(!db->isLocalDBOpen());
    QVERIFY(!db->QueryValue(QStringLiteral("SELECT 1")).isValid());
    moCommon::instance()->setQuitting(false);
}

// sqlQuote doubles every single quote, so each quote in "it's ''x''" becomes two.
// languageColumnSuffix gives de and en back unchanged and gives en for the other value shown.
// jsonIdArray and jsonNumberArray write plain JSON arrays: an empty list gives [], and the int and
// 64-bit limits are written in full.
void tst_localdb::textHelpers()
{
    QCOMPARE(intToText(-12), QStringLiteral("-12"));
    QCOMPARE(nextIndexText(9), QStringLiteral("10"));
    QCOMPARE(dateKeyText(QDate(2025, 1, 7)), QStringLiteral("20250107"));
    QCOMPARE(sqlQuote(QStringLiteral("it's ''x''")), QStringLiteral("it''s ''''x''''"));
    QCOMPARE(languageColumnSuffix(QStringLiteral("de")), QStringLiteral("de"));
    QCOMPARE(languageColumnSuffix(QStringLiteral("en")), QStringLiteral("en"));
    QCOMPARE(languageColumnSuffix(QStringLiteral("fr'; --")), QStringLiteral("en"));
    QCOMPARE(jsonIdArray({}), QStringLiteral("[]"));
    QCOMPARE(jsonIdArray({7}), QStringLiteral("[7]"));
    QCOMPARE(jsonIdArray({3021136, -12, 0, 2147483647, -2147483647 - 1}),
             QStringLiteral("[3021136,-12,0,2147483647,-2147483648]"));
    QCOMPARE(jsonNumberArray({}), QStringLiteral("[]"));
    QCOMPARE(jsonNumberArray({Q_INT64_C(9223372036854775807), -Q_INT64_C(9223372036854775807) - 1, 0}),
             QStringLiteral("[9223372036854775807,-9223372036854775808,0]"));

    clKeyIndex index;
    QStringList keys;
    for (int i = 0; i < 11; ++i) {
        // Postfix ++ returns the index as it was before the step, so the keys run from preis0 to
        // preis10 and the index ends at 11.
        const clKeyIndex before = index++;
        QCOMPARE(before.number(), i);
        keys.append(QLatin1String("preis") + before.text());
    }
    QCOMPARE(keys.first(), QStringLiteral("preis0"));
    QCOMPARE(keys.last(), QStringLiteral("preis10"));
    QCOMPARE(index.text(), QStringLiteral("11"));
}

QTEST_MAIN(tst_localdb)
#include "tst_localdb.moc"
