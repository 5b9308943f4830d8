/*
 * Tests the sync server's parts with SQLite files, each under its own named connection: how the
 * update feed rewrites statements, splits value lists and answers a station above its lastsync;
 * version comparison; card masking; PDF output; and the replica dump's schema chunk and row
 * ranges. The range-queue tests make ranges on a worker from a file on disk. Several of them hold
 * a lock on the hostel file so that later ranges stay queued, then release it with ROLLBACK and
 * check which futures came back empty. Each connection's handles are let go in an inner block
 * before removeDatabase drops the connection name.
 */
#include "CardEndpoints.h"
#include "DocumentEndpoints.h"
#include "DumpDownloads.h"
#include "DumpRangeQueue.h"
#include "ReplicaDump.h"
#include "PrintedPdf.h"
#include "ReplicaChange.h"
#include "ServerCommandQueue.h"
#include "ServerDatabase.h"
#include "SessionStore.h"
#include "SqlHelper.h"
#include "UpdateFeed.h"
#include "clPdfReader.h"
#include "lockedHostelFile.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <QtTest>

// The server's pieces of the replica download and the update feed.
class tst_SyncServer : public QObject
{
    Q_OBJECT

private slots:
    // Each slot ending in _data adds rows for the slot of the same name without it, and QtTest
    // runs that slot once per row, reading the row with QFETCH and QTEST.
    void feedStatementsForStations_data();
    void feedStatementsForStations();
    void valueListIsQuoteAware();
    void versionsCompareByNumber_data();
    void versionsCompareByNumber();
    void cardTextsAreMasked();
    void pdfIsWellFormed();
    void schemaChunkStartsOver();
    void dumpRowsAreWrittenAsTheFeedWritesThem();
    void dumpRangesAreMadeInTheOrderAsked();
    void rangesOfADroppedDownloadAreSkipped();
    void rangesOfAnEndedSessionAreSkipped_data();
    void rangesOfAnEndedSessionAreSkipped();
    void aDownloadStillAskedForIsKept_data();
    void aDownloadStillAskedForIsKept();
    void aRangeThatCannotBeReadFails_data();
    void aRangeThatCannotBeReadFails();
    void feedSendsTheChangesAboveLastsync();
    void commandsGoOutOnceToTheirStation();

private:
    QSqlDatabase openHostelFile(const QString &connection);
};

namespace {
// The one row of the small hostel file, and its statements as a range makes
// them.
const server::ReplicaDump::Range smallRange{QStringLiteral("tsmall"), 1, 1};
// The exact bytes rangeStatements is expected to give for smallRange: one INSERT header line
// naming the columns, the single row, then ";\n".
const QByteArray smallStatements("INSERT INTO tsmall (id,name) VALUES\n(1,'one');\n");
} // namespace

// Adds an in-memory SQLite connection under the given name and gives it an schange table. The
// caller must drop the returned handle, by ending its block, before calling removeDatabase with
// the same name.
QSqlDatabase tst_SyncServer::openHostelFile(const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    // change_id numbers each change in insertion order, so the three changes of
    // feedSendsTheChangesAboveLastsync get ids 1, 2 and 3, which the lastsync values there are
    // compared against.
    server::SqlHelper::run(db, QStringLiteral("CREATE TABLE schange (change_id INTEGER PRIMARY KEY "
                                              "AUTOINCREMENT, changed TEXT, statements TEXT)"));
    return db;
}

// For tbett, tdatum and talterskat, an INSERT OR REPLACE whose first column is the key becomes a
// DELETE by that key plus a plain INSERT. For example, bett_id 12 gives "DELETE FROM tbett WHERE
// bett_id=12;". treservation rows, rows whose key is not the first column, and DELETEs pass
// through unchanged.
void tst_SyncServer::feedStatementsForStations_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("forStation");
    QTest::newRow("bed row becomes delete and insert")
        << "INSERT OR REPLACE INTO tbett (bett_id,id_zimmer,buchstabe) VALUES (12,3,'A')"
        << "DELETE FROM tbett WHERE bett_id=12;\nINSERT INTO tbett (bett_id,id_zimmer,buchstabe) VALUES (12,3,'A')";
    QTest::newRow("day row")
        << "INSERT OR REPLACE INTO tdatum (datum_id,datum) VALUES (7,20260101)"
        << "DELETE FROM tdatum WHERE datum_id=7;\nINSERT INTO tdatum (datum_id,datum) VALUES (7,20260101)";
    QTest::newRow("age category")
        << "INSERT OR REPLACE INTO talterskat (alterskat_id,abk) VALUES (2,'K')"
        << "DELETE FROM talterskat WHERE alterskat_id=2;\nINSERT INTO talterskat (alterskat_id,abk) VALUES (2,'K')";
    QTest::newRow("reservation stays as it is")
        << "INSERT OR REPLACE INTO treservation (reservation_id,res_nr) VALUES (1,2)"
        << "INSERT OR REPLACE INTO treservation (reservation_id,res_nr) VALUES (1,2)";
    QTest::newRow("bed row without its key first stays")
        << "INSERT OR REPLACE INTO tbett (id_zimmer,bett_id) VALUES (3,12)"
        << "INSERT OR REPLACE INTO tbett (id_zimmer,bett_id) VALUES (3,12)";
    QTest::newRow("delete stays") << "DELETE FROM tbett WHERE bett_id=4" << "DELETE FROM tbett WHERE bett_id=4";
}

void tst_SyncServer::feedStatementsForStations()
{
    QFETCH(QString, statement);
    QTEST(server::UpdateFeed::forStation(statement), "forStation");
}

void tst_SyncServer::valueListIsQuoteAware()
{
    // Splits only on commas outside quotes and trims the spaces after them. 'a,b' stays one value,
    // a doubled quote stays inside its literal, and a concatenation with char(59) stays one item.
    QCOMPARE(server::UpdateFeed::valueList(QStringLiteral("1, 'a,b', 'it''s'||char(59)||'x',NULL")),
             (QStringList{"1", "'a,b'", "'it''s'||char(59)||'x'", "NULL"}));
}

// Compares the dotted parts as numbers. 7.26.1000.1 is newer than 7.26.200.11187 because 1000 >
// 200, though as text "1000" sorts before "200". An empty installed version loses to any offered
// one.
void tst_SyncServer::versionsCompareByNumber_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("newer");
    QTest::newRow("build number") << "7.26.200.11188" << "7.26.200.11187" << true;
    QTest::newRow("numbers, not texts") << "7.26.1000.1" << "7.26.200.11187" << true;
    QTest::newRow("same") << "7.26.200.11187" << "7.26.200.11187" << false;
    QTest::newRow("older") << "7.25.900.99999" << "7.26.200.11187" << false;
    QTest::newRow("no installed version") << "1.0" << "" << true;
}

void tst_SyncServer::versionsCompareByNumber()
{
    QFETCH(QString, offered);
    QFETCH(QString, installed);
    QTEST(server::DocumentEndpoints::isNewer(offered, installed), "newer");
}

void tst_SyncServer::cardTextsAreMasked()
{
    // The expected text is Type, then "xxxx", then the last four digits of maskedCC, then
    // ExpireDate. A value that is not such a JSON object gives an empty string.
    QCOMPARE(server::CardEndpoints::maskedCardText(QStringLiteral(
                 "{\"Cardholder\":\"A, B\",\"ExpireDate\":\"12/28\",\"Type\":\"Visa\",\"maskedCC\":\"4111111111111111\"}")),
             QStringLiteral("Visa xxxx 1111 12/28"));
    QCOMPARE(server::CardEndpoints::maskedCardText(QStringLiteral("tok_4f2a91")), QString());
}

// A PDF reader finds the letter's texts as written, brackets and backslashes
// included.
void tst_SyncServer::pdfIsWellFormed()
{
    // The title is passed apart from the lines, yet the reader gets it back as the first text line
    // of page 0, followed by the given line, with umlauts kept.
    const QByteArray pdf = server::PrintedPdf::fromLines(QStringLiteral("Bestätigung (1)"),
                                                         {QStringLiteral("Gast: Müller \\ 2")})
                               .data;
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(clPdfReader(pdf).textLines(0),
             (QStringList{QStringLiteral("Bestätigung (1)"), QStringLiteral("Gast: Müller \\ 2")}));
}

void tst_SyncServer::schemaChunkStartsOver()
{
    // The argument comes back as the lastsync value '42', and HashStructure is emptied.
    const QString chunk = server::ReplicaDump::schemaChunk(42);
    QVERIFY(chunk.startsWith(QStringLiteral("BEGIN TRANSACTION;")));
    QVERIFY(chunk.endsWith(QStringLiteral("COMMIT;\n")));
    QVERIFY(chunk.contains(QStringLiteral("INSERT OR REPLACE INTO ltlokal VALUES('HashStructure','');")));
    QVERIFY(chunk.contains(QStringLiteral("INSERT OR REPLACE INTO ltlokal VALUES('lastsync','42');")));
    // ltlokal is not among the dumped tables, so the loop below neither expects it to be dropped
    // nor recreated, although the chunk still writes two of its rows.
    const QStringList tables = server::ReplicaDump::tableNames();
    QVERIFY(tables.contains(QStringLiteral("terror")));
    QVERIFY(!tables.contains(QStringLiteral("ltlokal")));
    for (const QString &table : tables) {
        QVERIFY(chunk.contains(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(table)));
        QVERIFY(chunk.contains(QStringLiteral("CREATE TABLE %1 ").arg(table)));
    }
    // The chunk must hold no "--" anywhere, so no SQL line comment can appear in it.
    QVERIFY(!chunk.contains(QStringLiteral("--")));
}

// The dump writes its rows from SQLite's own values; the update feed writes
// the same rows from the values Qt reads. A station must get the same
// statements from both, byte for byte, for every kind of value.
void tst_SyncServer::dumpRowsAreWrittenAsTheFeedWritesThem()
{
    {
        QSqlDatabase db = openHostelFile(QStringLiteral("dumprows"));
        // Column v has no declared type, so SQLite stores each value with its own storage class:
        // null, integer, real, text or blob.
        server::SqlHelper::run(db, QStringLiteral("CREATE TABLE tvalues (value_id INTEGER PRIMARY KEY, v, note TEXT)"));
        const QStringList values{
            QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("-1"),
            QStringLiteral("9223372036854775807"), QStringLiteral("-9223372036854775808"),
            QStringLiteral("0.1"), QStringLiteral("-2.5"), QStringLiteral("3.0"), QStringLiteral("1e300"),
            QStringLiteral("1.0/3"), QStringLiteral("''"), QStringLiteral("'plain'"),
            QStringLiteral("'O''Brien; and a semicolon;'"), QStringLiteral("';'"),
            QStringLiteral("'Zürich ''Bahnhof''; 北京 😀'"), QStringLiteral("'a' || char(0) || 'b'"),
            QStringLiteral("'x' || char(2) || char(3) || 'y'"), QStringLiteral("CAST(X'FF41' AS TEXT)"),
            QStringLiteral("CAST(X'C0AF' AS TEXT)"), QStringLiteral("CAST(X'EDA080' AS TEXT)"),
            QStringLiteral("CAST(X'EFBFBE' AS TEXT)"), QStringLiteral("X'41'"), QStringLiteral("X''"),
            QStringLiteral("X'803B27'"), QStringLiteral("X'4100'")};
        // A row before the range and one after it, which it leaves out.
        server::SqlHelper::run(db, QStringLiteral("INSERT INTO tvalues (v) VALUES ('before')"));
        // Each value is pasted into the SQL as literal text, so SQLite evaluates it. 1.0/3 is
        // stored as a real, the char() concatenations as texts with control characters, and the
        // CASTs and X'' forms as text and blobs from raw bytes. These rows get rowids 2 to 26 and
        // note 'n'.
        for (const QString &value : values)
            server::SqlHelper::run(db, QStringLiteral("INSERT INTO tvalues (v, note) VALUES (%1, 'n')").arg(value));
        // More rows than one statement takes.
        for (int i = 0; i < server::ReplicaDump::rowsPerInsert; ++i)
            server::SqlHelper::run(db, QStringLiteral("INSERT INTO tvalues (v) VALUES (?)"), {i});
        // last is read before the 'after' row goes in, so the range ends just short of that row.
        const qint64 last = server::SqlHelper::value(db, QStringLiteral("SELECT MAX(rowid) FROM tvalues")).toLongLong();
        server::SqlHelper::run(db, QStringLiteral("INSERT INTO tvalues (v) VALUES ('after')"));

        QStringList rows;
        QSqlQuery query(db);
        // SELECT * returns value_id, v and note in that order, which is why the loop reads columns
        // 0 to 2.
        query.exec(QStringLiteral("SELECT * FROM tvalues WHERE rowid BETWEEN 2 AND %1 ORDER BY rowid").arg(last));
        while (query.next()) {
            QStringList literals;
            for (int i = 0; i < 3; ++i)
                literals << server::ReplicaChange::literal(query.value(i));
            rows << QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        // Confirms that the 'before' and 'after' rows were left out and every row between them was
        // read: 25 values plus rowsPerInsert rows.
        QCOMPARE(rows.size(), values.size() + server::ReplicaDump::rowsPerInsert);
        QByteArray expected;
        // Groups the rows in runs of rowsPerInsert per INSERT, each ending ";\n", with the last
        // statement taking whatever is left.
        for (int first = 0; first < rows.size(); first += server::ReplicaDump::rowsPerInsert) {
            expected += (QStringLiteral("INSERT INTO tvalues (value_id,v,note) VALUES\n")
                         + rows.mid(first, server::ReplicaDump::rowsPerInsert).join(QStringLiteral(",\n"))
                         + QStringLiteral(";\n"))
                            .toUtf8();
        }
        const server::ReplicaDump::Range range{QStringLiteral("tvalues"), 2, last};
        QCOMPARE(server::ReplicaDump::rangeStatements(db, range), expected);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dumprows"));
}

// A download's first chunk must not wait while its later, larger ranges are
// made beside it: with one thread, a range is ready only after every range
// asked for before it, whatever their sizes.
void tst_SyncServer::dumpRangesAreMadeInTheOrderAsked()
{
    // The file lives on disk in a temporary folder because the queue is given only its path and
    // opens it itself.
    QTemporaryDir folder;
    const QString hostelFile = folder.filePath(QStringLiteral("hostel.db"));
    const int largeRows = 20000;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ranges"));
        db.setDatabaseName(hostelFile);
        QVERIFY(db.open());
        server::SqlHelper::run(db, QStringLiteral("CREATE TABLE tlarge (id INTEGER PRIMARY KEY, name TEXT)"));
        // A recursive CTE counts i from 1 to 20000 and inserts one row 'guest i' per number.
        server::SqlHelper::run(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                  "WHERE i < %1) INSERT INTO tlarge SELECT i, 'guest ' || i FROM n")
                                       .arg(largeRows));
        server::SqlHelper::run(db, QStringLiteral("CREATE TABLE tsmall (id INTEGER PRIMARY KEY, name TEXT)"));
        server::SqlHelper::run(db, QStringLiteral("INSERT INTO tsmall VALUES (1, 'one'), (2, 'two')"));
        // The test's connection is closed and its name removed before the queue opens the file.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ranges"));
    const QVector<server::ReplicaDump::Range> ranges{{QStringLiteral("tlarge"), 1, largeRows},
                                                     {QStringLiteral("tsmall"), 1, 1},
                                                     {QStringLiteral("tsmall"), 2, 2}};
    QVector<std::shared_future<QByteArray>> made;
    {
        server::DumpRangeQueue queue(1);
        // The queue is handed this shared_ptr as the download's token.
        // rangesOfADroppedDownloadAreSkipped shows that releasing the last owner marks a download
        // as dropped, so keeping it here keeps all three ranges wanted.
        const auto download = std::make_shared<bool>();
        for (const server::ReplicaDump::Range &range : ranges)
            made << queue.make(hostelFile, range, download);
        // Only the last future is waited on. wait_for with zero seconds then checks without
        // blocking that every earlier one is already ready.
        made.last().wait();
        for (const std::shared_future<QByteArray> &statements : made)
            QCOMPARE(int(statements.wait_for(std::chrono::seconds(0))), int(std::future_status::ready));
    }
    QVERIFY(made.first().get().startsWith("INSERT INTO tlarge (id,name) VALUES\n(1,'guest 1'),"));
    QCOMPARE(made.at(1).get(), QByteArray("INSERT INTO tsmall (id,name) VALUES\n(1,'one');\n"));
    QCOMPARE(made.at(2).get(), QByteArray("INSERT INTO tsmall (id,name) VALUES\n(2,'two');\n"));
}

// A station that broke its download off and began again must not wait while
// the old download's ranges are made: those not begun are skipped. The
// first range waits for a lock the test holds, so that the others are
// still queued when their download goes.
void tst_SyncServer::rangesOfADroppedDownloadAreSkipped()
{
    QTemporaryDir folder;
    const QString hostelFile = folder.filePath(QStringLiteral("hostel.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dropped"));
        // The helper's connection holds a lock on a small hostel file until the ROLLBACK below.
        // Until then the one worker is stuck on the first range and the next two stay queued. The
        // expected smallStatements show the file's tsmall has row 1 'one'.
        QVERIFY(lockSmallHostelFile(db, hostelFile));
        server::DumpRangeQueue queue(1);
        const auto kept = std::make_shared<bool>();
        // Not const, because reset() below must release it.
        auto dropped = std::make_shared<bool>();
        const std::shared_future<QByteArray> waiting = queue.make(hostelFile, smallRange, kept);
        const std::shared_future<QByteArray> skipped = queue.make(hostelFile, smallRange, dropped);
        const std::shared_future<QByteArray> next = queue.make(hostelFile, smallRange, kept);
        // This releases the only owner of the dropped token while its range is still queued. The
        // queue then gives that range an empty QByteArray, but still makes the kept download's
        // range after it.
        dropped.reset();
        // Ends the transaction that holds the lock, so the worker can go on.
        server::SqlHelper::run(db, QStringLiteral("ROLLBACK"));
        QCOMPARE(waiting.get(), smallStatements);
        QCOMPARE(skipped.get(), QByteArray());
        QCOMPARE(next.get(), smallStatements);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dropped"));
}

// A station that logs in again ends its last session, which can fetch no
// further chunk: the new session's download (or another station's) must
// not wait while that session's ranges are made. A station's download is
// kept while another station logs in. The first range waits for a lock
// the test holds, so that the others are still queued when the next
// download starts.
void tst_SyncServer::rangesOfAnEndedSessionAreSkipped_data()
{
    // logsOut ends the first session before the second login. nextStation names the second login's
    // station, and the same station ends the first session. nextDownloads chooses between starting
    // a second download and calling only dropEnded. skipped expects the first download's queued
    // ranges to come back empty.
    QTest::addColumn<bool>("logsOut");
    QTest::addColumn<QString>("nextStation");
    QTest::addColumn<bool>("nextDownloads");
    QTest::addColumn<bool>("skipped");
    QTest::newRow("the station logs in again") << false << "Front desk" << true << true;
    QTest::newRow("the station logs in again, downloads nothing") << false << "Front desk" << false << true;
    QTest::newRow("logged out, another station downloads") << true << "Back office" << true << true;
    QTest::newRow("another station downloads") << false << "Back office" << true << false;
}

void tst_SyncServer::rangesOfAnEndedSessionAreSkipped()
{
    QFETCH(bool, logsOut);
    QFETCH(QString, nextStation);
    QFETCH(bool, nextDownloads);
    QFETCH(bool, skipped);
    QTemporaryDir folder;
    // initialise must succeed before SessionStore uses the database in the temporary folder.
    server::ServerDatabase database(folder.path());
    QVERIFY(database.initialise());
    const server::SessionStore sessions(database);
    const QString hostelFile = folder.filePath(QStringLiteral("hostel.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ended"));
        QVERIFY(lockSmallHostelFile(db, hostelFile));
        // Two chunks, each holding smallRange. parts[i][j] is the future for range j of chunk i.
        const QVector<server::ReplicaDump::Chunk> plan{{smallRange}, {smallRange}};
        server::DumpDownloads downloads(sessions, 1);
        // The session id from open identifies the download to start, end and find.
        const QString first = sessions.open(1, false, QStringLiteral("desk"), QStringLiteral("Front desk"),
                                            QStringLiteral("7")).sessionId;
        const QVector<QVector<std::shared_future<QByteArray>>> firstParts =
            downloads.start(first, hostelFile, plan).parts;
        if (logsOut)
            sessions.end(first);
        const QString next =
            sessions.open(1, false, QStringLiteral("desk"), nextStation, QStringLiteral("7")).sessionId;
        // A download's start drops them; without one, the login (or
        // logout) does, as here.
        QVector<QVector<std::shared_future<QByteArray>>> nextParts;
        if (nextDownloads)
            nextParts = downloads.start(next, hostelFile, plan).parts;
        else
            downloads.dropEnded();
        server::SqlHelper::run(db, QStringLiteral("ROLLBACK"));
        // A dropped download's first range may not have begun yet when the
        // next download starts: then it is skipped too.
        if (skipped)
            firstParts.at(0).at(0).wait();
        else
            QCOMPARE(firstParts.at(0).at(0).get(), smallStatements);
        // The second chunk's range was surely still queued behind the lock, so its result alone
        // shows whether the download was dropped.
        QCOMPARE(firstParts.at(1).at(0).get(), skipped ? QByteArray() : smallStatements);
        // The new download's ranges are always made, whichever case ran.
        for (const QVector<std::shared_future<QByteArray>> &chunk : qAsConst(nextParts))
            QCOMPARE(chunk.at(0).get(), smallStatements);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ended"));
}

// A station on a slow line may take more than a quarter of an hour over a
// large hostel's download; while it still asks for chunks, another
// station's download must not drop it, or it fails half-way. Only a
// download nobody asked for in that time is abandoned. Minutes since the
// first station's download started, by the server's clock.
void tst_SyncServer::aDownloadStillAskedForIsKept_data()
{
    // askedAt is the minute of the slow station's last chunk request, or -1 if it made none.
    // nextStartsAt is the minute the other station's download starts. For example, 10 then 26
    // leaves 16 minutes of silence, so the download is dropped, while 59 then 60 leaves one
    // minute, so it is kept an hour after its start.
    QTest::addColumn<int>("askedAt");
    QTest::addColumn<int>("nextStartsAt");
    QTest::addColumn<bool>("kept");
    QTest::newRow("asked for a chunk a minute before") << 14 << 16 << true;
    QTest::newRow("asked for a chunk, an hour after its start") << 59 << 60 << true;
    QTest::newRow("nothing asked for since its start") << -1 << 16 << false;
    QTest::newRow("nothing asked for since a chunk long ago") << 10 << 26 << false;
    QTest::newRow("started ten minutes before") << -1 << 10 << true;
}

void tst_SyncServer::aDownloadStillAskedForIsKept()
{
    QFETCH(int, askedAt);
    QFETCH(int, nextStartsAt);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    server::ServerDatabase database(folder.path());
    QVERIFY(database.initialise());
    const server::SessionStore sessions(database);
    const QString hostelFile = folder.filePath(QStringLiteral("hostel.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("slow"));
        QVERIFY(lockSmallHostelFile(db, hostelFile));
        const QVector<server::ReplicaDump::Chunk> plan{{smallRange}, {smallRange}};
        const qint64 startedMs = QDateTime::currentMSecsSinceEpoch();
        qint64 nowMs = startedMs;
        const qint64 minuteMs = 60 * 1000;
        // The injected clock returns nowMs through a reference, so setting nowMs moves the
        // server's time at once without waiting.
        server::DumpDownloads downloads(sessions, 1, [&nowMs] { return nowMs; });
        const QString slow = sessions.open(1, false, QStringLiteral("desk"), QStringLiteral("Front desk"),
                                           QStringLiteral("7")).sessionId;
        const QString other = sessions.open(1, false, QStringLiteral("desk"), QStringLiteral("Back office"),
                                            QStringLiteral("7")).sessionId;
        const QVector<QVector<std::shared_future<QByteArray>>> slowParts =
            downloads.start(slow, hostelFile, plan).parts;
        if (askedAt >= 0) {
            nowMs = startedMs + askedAt * minuteMs;
            // find counts as asking for a chunk at the current nowMs, and checks the plan is still
            // whole.
            QCOMPARE(downloads.find(slow).plan.size(), plan.size());
        }
        nowMs = startedMs + nextStartsAt * minuteMs;
        const QVector<QVector<std::shared_future<QByteArray>>> otherParts =
            downloads.start(other, hostelFile, plan).parts;
        server::SqlHelper::run(db, QStringLiteral("ROLLBACK"));
        // A dropped download is no longer found with its plan, so find gives an empty plan.
        QCOMPARE(downloads.find(slow).plan.size(), kept ? plan.size() : 0);
        // The slow download's second range was queued behind the lock, so it comes back empty
        // exactly when the download was dropped.
        QCOMPARE(slowParts.at(1).at(0).get(), kept ? smallStatements : QByteArray());
        QCOMPARE(otherParts.at(1).at(0).get(), smallStatements);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("slow"));
}

// A range the server cannot read must fail the download: as an empty range
// it would go out as a chunk without its rows, and the station would keep a
// replica that lacks them without a word.
void tst_SyncServer::aRangeThatCannotBeReadFails_data()
{
    // Two ways to fail: a valid file without the asked table, and 4096 bytes that are no SQLite
    // database.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::newRow("table gone") << "tgone" << QByteArray();
    QTest::newRow("file is no database") << "tsmall" << QByteArray(4096, 'x');
}

void tst_SyncServer::aRangeThatCannotBeReadFails()
{
    QFETCH(QString, table);
    QFETCH(QByteArray, fileBytes);
    QTemporaryDir folder;
    const QString hostelFile = folder.filePath(QStringLiteral("hostel.db"));
    // An empty fileBytes builds a real file holding only tsmall, so the range on tgone names a
    // table that is absent.
    if (fileBytes.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("unreadable"));
        db.setDatabaseName(hostelFile);
        QVERIFY(db.open());
        server::SqlHelper::run(db, QStringLiteral("CREATE TABLE tsmall (id INTEGER PRIMARY KEY, name TEXT)"));
        server::SqlHelper::run(db, QStringLiteral("INSERT INTO tsmall VALUES (1, 'one')"));
        db.close();
        // The handle is emptied before removeDatabase, so no live handle still uses the connection
        // name.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("unreadable"));
    } else {
        QFile file(hostelFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile is closed when it goes out of scope at the end of this block, before the queue
        // reads the file.
        file.write(fileBytes);
    }
    server::DumpRangeQueue queue(1);
    const auto download = std::make_shared<bool>();
    const std::shared_future<QByteArray> made = queue.make(hostelFile, {table, 1, 1}, download);
    bool failed = false;
    try {
        // get() rethrows the exception stored in the future, and any std::exception counts as a
        // failure.
        made.get();
    } catch (const std::exception &) {
        failed = true;
    }
    QVERIFY(failed);
}

void tst_SyncServer::feedSendsTheChangesAboveLastsync()
{
    {
        QSqlDatabase db = openHostelFile(QStringLiteral("feed"));
        // Change 1 deletes reservation 4. Change 2 replaces reservation 5 and a bed row. Change 3
        // replaces reservation 6 with a comma inside a text.
        const QStringList changes{
            QStringLiteral("DELETE FROM treservation WHERE reservation_id=4;\n"),
            QStringLiteral("INSERT OR REPLACE INTO treservation (reservation_id,res_nr,status) "
                           "VALUES (5,50,5);\nINSERT OR REPLACE INTO tbett (bett_id,buchstabe) "
                           "VALUES (9,'A');\n"),
            QStringLiteral("INSERT OR REPLACE INTO treservation (reservation_id,status,bemerkung) "
                           "VALUES (6,1,'a,b');\n"),
        };
        for (const QString &statements : changes)
            server::SqlHelper::run(db, QStringLiteral("INSERT INTO schange (statements) VALUES (?)"),
                                   {statements});

        // A lastsync of 0 takes every change above it: all three.
        const server::UpdateFeed all(db, 0);
        // One entry per reservation, in change order.
        QCOMPARE(all.resIds(), QStringLiteral("4,5,6"));
        QCOMPARE(all.resActions(), QStringLiteral("D,S,E"));
        QCOMPARE(all.resPortale(), QStringLiteral("0,0,0"));
        // Three empty entries joined by commas leave two commas.
        QCOMPARE(all.resAlteAnkunft(), QStringLiteral(",,"));
        // The bed row is rewritten as in feedStatementsForStations, while the reservation
        // statements are not.
        QVERIFY(all.script().contains(QStringLiteral("DELETE FROM tbett WHERE bett_id=9;\nINSERT INTO tbett")));
        // The script ends by setting lastsync to the highest change_id it included, here 3.
        QVERIFY(all.script().endsWith(QStringLiteral("INSERT OR REPLACE INTO ltlokal VALUES('lastsync','3');\n")));

        // Only change 3 is above 2, so reservations 4 and 5 and the bed row are left out.
        const server::UpdateFeed later(db, 2);
        QCOMPARE(later.resIds(), QStringLiteral("6"));
        QVERIFY(!later.script().contains(QStringLiteral("tbett")));

        const server::UpdateFeed nothing(db, 3);
        QVERIFY(!nothing.reservationsChanged());
        // With nothing above 3, the script only restates lastsync as 3.
        QCOMPARE(nothing.script(), QStringLiteral("INSERT OR REPLACE INTO ltlokal VALUES('lastsync','3');\n"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("feed"));
}

void tst_SyncServer::commandsGoOutOnceToTheirStation()
{
    {
        QSqlDatabase db = openHostelFile(QStringLiteral("commands"));
        // Each command is given as station, command, data and number, as the fields of take's
        // result show.
        QVERIFY(server::ServerCommandQueue::queue(db, {QStringLiteral("Desk_1"), QStringLiteral("command_message"),
                                                       QStringLiteral("Hello"), QStringLiteral("0")}));
        QVERIFY(server::ServerCommandQueue::queue(db, {QStringLiteral("Desk_1"), QStringLiteral("command_restartSelvarin"),
                                                       QStringLiteral("30"), QStringLiteral("1")}));
        QVERIFY(server::ServerCommandQueue::queue(db, {QStringLiteral("Desk_2"), QStringLiteral("command_db"),
                                                       QStringLiteral("2"), QStringLiteral("0")}));
        // take joins a station's commands in queue order: cmd, data and num with commas, and datum
        // with one '|' between its two entries.
        const auto first = server::ServerCommandQueue::take(db, QStringLiteral("Desk_1"));
        QCOMPARE(first.cmd, QStringLiteral("command_message,command_restartSelvarin"));
        QCOMPARE(first.data, QStringLiteral("Hello,30"));
        QCOMPARE(first.num, QStringLiteral("0,1"));
        QCOMPARE(first.datum.count(QLatin1Char('|')), 1);
        // A second take for the same station is empty, so take removes what it returns.
        QVERIFY(server::ServerCommandQueue::take(db, QStringLiteral("Desk_1")).isEmpty());
        // Desk_1's takes leave Desk_2's command in place.
        QCOMPARE(server::ServerCommandQueue::take(db, QStringLiteral("Desk_2")).cmd, QStringLiteral("command_db"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("commands"));
}

// Runs the tests under a QCoreApplication with no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_SyncServer)
#include "tst_syncserver.moc"
