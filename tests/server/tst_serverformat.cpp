/*
 * Exercises the server's wire-format pieces without starting a server: form-body decoding, the
 * trailing MD5 checksum check, the reply records built from 0x0002/0x0003 separators, the
 * fault-spec grammar, the bounded request journal and the command queue kept in SQLite. Each _data
 * function builds rows of input and expected result, and its matching slot fetches them, so a new
 * case needs only a new row. The queue tests open their own named SQLite connections on a file in
 * a temporary folder. They remove those connections after the handles leave scope, so no state is
 * shared between tests.
 */
#include "FaultInjector.h"
#include "FormBody.h"
#include "RecordReply.h"
#include "RequestJournal.h"
#include "ServerCommandQueue.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using server::FaultInjector;
using server::FormBody;
using server::RecordReply;
using server::RequestJournal;
using server::ServerCommandQueue;

namespace {

// Appends a checksum field whose value is the lower-case hex MD5 of exactly the bytes given,
// before any decoding. For example, "a=1" becomes "a=1&checksum=" followed by the 32 hex digits of
// MD5("a=1").
QByteArray withChecksum(const QByteArray &text)
{
    return text + "&checksum=" + QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

// Builds one expected reply record: 0x0002 before the key and 0x0003 between key and value, with
// no terminator. Concatenating calls such as record("res","ok")+record("a","3") therefore gives
// the exact reply text.
QString record(const QString &key, const QString &value)
{
    return QChar(0x0002) + key + QChar(0x0003) + value;
}

} // namespace

class TestServerFormat : public QObject
{
    Q_OBJECT

private slots:
    void decodesLikePhp_data();
    void decodesLikePhp();
    void checksum_data();
    void checksum();
    void replyRecords_data();
    void replyRecords();
    void faultSpecs_data();
    void faultSpecs();
    void journalKeepsTheLatestRequests();
    void commandNotMarkedSentIsNotHandedOut();
    void commandWithTheListSeparatorIsRefused_data();
    void commandWithTheListSeparatorIsRefused();
};

void TestServerFormat::decodesLikePhp_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // '+' in a value becomes a blank, percent escapes are decoded as UTF-8, and raw UTF-8 bytes
    // pass through unchanged.
    QTest::newRow("plus is a blank") << QByteArray("a=x+y") << "a" << "x y";
    QTest::newRow("escaped plus") << QByteArray("a=1%2B2") << "a" << "1+2";
    QTest::newRow("utf-8 escapes") << QByteArray("name=M%C3%BCller") << "name" << QString::fromUtf8("Müller");
    QTest::newRow("raw utf-8") << QByteArray("name=M\xc3\xbcller") << "name" << QString::fromUtf8("Müller");
    QTest::newRow("escaped ampersand and equals") << QByteArray("t=a%26b%3Dc") << "t" << "a&b=c";
    // A pair with no '=' still creates the name with an empty value, and a later duplicate name
    // overrides the earlier one.
    QTest::newRow("pair without equals") << QByteArray("flag&b=1") << "flag" << "";
    QTest::newRow("empty value") << QByteArray("a=&b=1") << "a" << "";
    QTest::newRow("last of equal names wins") << QByteArray("a=1&a=2") << "a" << "2";
    // Names are normalised: a dot, a blank or an unmatched '[' becomes '_', and leading blanks are
    // dropped, so "++x" is read as "x".
    QTest::newRow("dot in name") << QByteArray("x.y=5") << "x_y" << "5";
    QTest::newRow("blank in name") << QByteArray("x+y=5") << "x_y" << "5";
    QTest::newRow("leading blanks dropped") << QByteArray("++x=5") << "x" << "5";
    QTest::newRow("unmatched bracket") << QByteArray("a[b=5") << "a_b" << "5";
    // A '%' not followed by two hex digits is kept literally rather than refused. Only the first
    // '=' splits name from value.
    QTest::newRow("malformed escape kept") << QByteArray("a=100%") << "a" << "100%";
    QTest::newRow("equals inside value") << QByteArray("a=b=c") << "a" << "b=c";
}

void TestServerFormat::decodesLikePhp()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(QString, value);
    const FormBody form = FormBody::parse(body);
    // On failure the message lists every parsed name, so a mangled key shows what was produced
    // instead.
    QVERIFY2(form.contains(name), qPrintable(QStringList(form.fields().keys()).join(QLatin1Char(','))));
    QCOMPARE(form.value(name), value);
}

void TestServerFormat::checksum_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("valid");

    // The hash covers the raw text up to, but not including, "&checksum=", so the empty session
    // value at the end is part of what is hashed.
    const QByteArray text = "db_station_name=desk_1&db_version=7.26.02&id_db_benutzer=-1&index=3&session=";
    QTest::newRow("station body") << withChecksum(text) << true;
    QTest::newRow("escaped plus covered as sent") << withChecksum("a=1%2B2&b=x") << true;
    // Hex digits of the checksum are compared without regard to case.
    QTest::newRow("upper-case digits") << QByteArray(text + "&checksum="
                                                    + QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper())
                                       << true;
    // mid(1) drops the leading '&', leaving only "checksum=" and the MD5 of empty text. A body
    // holding nothing but the checksum field is valid.
    QTest::newRow("only the checksum") << withChecksum("").mid(1) << true;
    // Changing one byte after hashing ("index=3" to "index=4") must invalidate the body.
    QTest::newRow("body changed after hashing") << QByteArray(withChecksum(text).replace("index=3", "index=4")) << false;
    // The hash must be over the bytes as sent. Hashing the decoded "a=1+2" for a body that carries
    // "a=1%2B2" is refused.
    QTest::newRow("hash over decoded text does not count") << QByteArray("a=1%2B2&checksum=" + QCryptographicHash::hash("a=1+2", QCryptographicHash::Md5).toHex()) << false;
    // The checksum counts only as the last field. Placed first, it does not vouch for what
    // follows.
    QTest::newRow("checksum not last") << QByteArray("checksum=" + QCryptographicHash::hash("a=1", QCryptographicHash::Md5).toHex() + "&a=1") << false;
    QTest::newRow("no checksum") << text << false;
    QTest::newRow("empty body") << QByteArray() << false;
    QTest::newRow("wrong digits") << QByteArray(text + "&checksum=00000000000000000000000000000000") << false;
}

void TestServerFormat::checksum()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, valid);
    QCOMPARE(FormBody::parse(body).hasValidChecksum(), valid);
}

void TestServerFormat::replyRecords_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("expected");

    // ok() starts each reply with res=ok, and set() appends records after it in call order.
    QTest::newRow("ok") << RecordReply::ok().toUtf8() << record("res", "ok");
    QTest::newRow("records keep their order")
        << RecordReply::ok().set("session_id", "abc").set("hostel_id", "44").toUtf8()
        << record("res", "ok") + record("session_id", "abc") + record("hostel_id", "44");
    // Setting a key again replaces its value but keeps its first position, so a=1, b=2, a=3 is
    // written as res, a=3, b=2.
    QTest::newRow("a key set twice keeps its place")
        << RecordReply::ok().set("a", "1").set("b", "2").set("a", "3").toUtf8()
        << record("res", "ok") + record("a", "3") + record("b", "2");
    // failure(reason) gives res=error followed by an error record holding the reason.
    // verdict(text) puts the text itself into res.
    QTest::newRow("failure carries the reason")
        << RecordReply::failure("no such hostel").toUtf8() << record("res", "error") + record("error", "no such hostel");
    QTest::newRow("verdict") << RecordReply::verdict("invalid session").toUtf8() << record("res", "invalid session");
    // Both separator characters are stripped from keys and values, so no value can open a new
    // record: "k\x03" becomes "k" and "v\x02w" becomes "vw".
    QTest::newRow("separators removed from values")
        << RecordReply::ok().set(QString("k") + QChar(0x0003), QString("v") + QChar(0x0002) + "w").toUtf8()
        << record("res", "ok") + record("k", "vw");
    QTest::newRow("empty value") << RecordReply::ok().set("error", "").toUtf8() << record("res", "ok") + record("error", "");
    QTest::newRow("utf-8") << RecordReply::ok().set("name", QString::fromUtf8("Zürich")).toUtf8()
                           << record("res", "ok") + record("name", QString::fromUtf8("Zürich"));
}

void TestServerFormat::replyRecords()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, expected);
    // The reply bytes are decoded as UTF-8 before comparing, so the "utf-8" row checks that
    // non-ASCII values are encoded as UTF-8.
    QCOMPARE(QString::fromUtf8(reply), expected);
}

void TestServerFormat::faultSpecs_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("endpoint");

    // The number after ':' depends on the kind: a count for close, milliseconds for delay, the
    // HTTP code for status. "xN" sets the count and "@" names the endpoint. Without a count, times
    // is 1; without '@', the endpoint is empty.
    const int close = int(FaultInjector::Kind::CloseConnection);
    QTest::newRow("close three times") << "close:3@getupdate.php" << true << close << 3 << 0 << 0 << "getupdate.php";
    QTest::newRow("close once") << "close" << true << close << 1 << 0 << 0 << "";
    QTest::newRow("delay") << "delay:25000" << true << int(FaultInjector::Kind::Delay) << 1 << 25000 << 0 << "";
    QTest::newRow("status twice") << "status:500x2@login.php" << true << int(FaultInjector::Kind::HttpStatus) << 2 << 0 << 500 << "login.php";
    QTest::newRow("invalid session") << "invalid-session@logerror.php" << true << int(FaultInjector::Kind::InvalidSession) << 1 << 0 << 0 << "logerror.php";
    // The number after commit-close does not change times here, which stays 1.
    QTest::newRow("lost confirmation") << "commit-close:4@updatereservation.php" << true << int(FaultInjector::Kind::CommitThenClose) << 1 << 0 << 0 << "updatereservation.php";
    QTest::newRow("no answer") << "no-answerx5@getupdate.php" << true << int(FaultInjector::Kind::NoAnswer) << 5 << 0 << 0 << "getupdate.php";
    QTest::newRow("drop twice") << "dropx2@chargecardcustomer.php" << true << int(FaultInjector::Kind::Drop) << 2 << 0 << 0 << "chargecardcustomer.php";
    QTest::newRow("lost answer, cut before any byte") << "commit-drop:1@actioncard.php" << true << int(FaultInjector::Kind::CommitThenDrop) << 1 << 0 << 0 << "actioncard.php";
    QTest::newRow("handler failure twice") << "failurex2@updategast.php" << true << int(FaultInjector::Kind::ServerFailure) << 2 << 0 << 0 << "updategast.php";
    // parse returns no value for status without a code, for an unknown kind, and for an endpoint
    // that holds a path such as "../x".
    QTest::newRow("status without code") << "status" << false << 0 << 0 << 0 << 0 << "";
    QTest::newRow("unknown kind") << "explode:1" << false << 0 << 0 << 0 << 0 << "";
    QTest::newRow("bad endpoint") << "close@../x" << false << 0 << 0 << 0 << 0 << "";
}

void TestServerFormat::faultSpecs()
{
    QFETCH(QString, spec);
    QFETCH(bool, valid);
    const auto fault = FaultInjector::parse(spec);
    QCOMPARE(fault.has_value(), valid);
    // For refused specs the remaining columns are not compared.
    if (!valid)
        return;
    QTEST(int(fault->kind), "kind");
    QTEST(fault->times, "times");
    QTEST(fault->delayMs, "delayMs");
    QTEST(fault->status, "status");
    QTEST(fault->endpoint, "endpoint");
}

// A long-running server records every request; only the latest stay.
void TestServerFormat::journalKeepsTheLatestRequests()
{
    // Records one entry more than maxEntries, with outcomes "0" through maxEntries. The oldest,
    // "0", must be evicted, so the list runs in insertion order from "1" to the newest.
    RequestJournal journal;
    for (int i = 0; i <= RequestJournal::maxEntries; ++i) {
        RequestJournal::Entry entry;
        entry.endpoint = QStringLiteral("getupdate.php");
        entry.outcome = QString::number(i);
        journal.record(entry);
    }
    const QVector<RequestJournal::Entry> entries = journal.entries();
    QCOMPARE(entries.size(), int(RequestJournal::maxEntries));
    QCOMPARE(entries.first().outcome, QStringLiteral("1"));
    QCOMPARE(entries.last().outcome, QString::number(RequestJournal::maxEntries));
}

// A reader of another connection keeps the marking from being committed;
// the command then waits for the next pass instead of arriving twice.
void TestServerFormat::commandNotMarkedSentIsNotHandedOut()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("hostel.db"));
    {
        // Two connections share one file: "taker" queues and takes, and "reader" holds a read
        // transaction open. The 50 ms busy timeout keeps take() from waiting long when its write
        // is blocked.
        QSqlDatabase taker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("taker"));
        taker.setDatabaseName(file);
        taker.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=50"));
        QVERIFY(taker.open());
        QVERIFY(ServerCommandQueue::queue(taker, {QStringLiteral("desk1"), QStringLiteral("command_message"),
                                                  QStringLiteral("Hello"), QStringLiteral("0")}));
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        reader.setDatabaseName(file);
        QVERIFY(reader.open());
        {
            // The inner scope destroys this query before the connections are closed.
            QSqlQuery reading(reader);
            QVERIFY(reading.exec(QStringLiteral("BEGIN")));
            QVERIFY(reading.exec(QStringLiteral("SELECT * FROM scommand")));
            QVERIFY(reading.next());
            // While the read transaction holds a row, take() must hand out nothing rather than
            // return the command without its marking committed.
            QVERIFY(ServerCommandQueue::take(taker, QStringLiteral("desk1")).isEmpty());
            // finish() releases the active statement so that COMMIT can end the read transaction
            // and free the file.
            reading.finish();
            QVERIFY(reading.exec(QStringLiteral("COMMIT")));
        }
        // Once the reader is gone the same command is handed out exactly once, and the following
        // take() is empty.
        QCOMPARE(ServerCommandQueue::take(taker, QStringLiteral("desk1")).cmd, QStringLiteral("command_message"));
        QVERIFY(ServerCommandQueue::take(taker, QStringLiteral("desk1")).isEmpty());
        reader.close();
        taker.close();
    }
    // removeDatabase runs only after every QSqlDatabase and QSqlQuery for these names has left
    // scope, as Qt requires for removing a connection.
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    QSqlDatabase::removeDatabase(QStringLiteral("taker"));
}

void TestServerFormat::commandWithTheListSeparatorIsRefused_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("num");
    QTest::addColumn<bool>("queued");
    // A comma, the list separator, in any of cmd, data or num makes queue() return false.
    QTest::newRow("plain") << "command_message" << "Hello there" << "0" << true;
    QTest::newRow("comma in the data") << "command_message" << "Hello, there" << "0" << false;
    QTest::newRow("comma in the command") << "command_message,command_db" << "" << "0" << false;
    QTest::newRow("comma in the number") << "command_restartSelvarin" << "30" << "1,2" << false;
}

void TestServerFormat::commandWithTheListSeparatorIsRefused()
{
    QFETCH(QString, cmd);
    QFETCH(QString, data);
    QFETCH(QString, num);
    QFETCH(bool, queued);
    QTemporaryDir folder;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("queue"));
        db.setDatabaseName(folder.filePath(QStringLiteral("hostel.db")));
        QVERIFY(db.open());
        QCOMPARE(ServerCommandQueue::queue(db, {QStringLiteral("desk1"), cmd, data, num}), queued);
        // take() finds a command only when queue() succeeded, which shows that a refused command
        // leaves nothing behind.
        QCOMPARE(ServerCommandQueue::take(db, QStringLiteral("desk1")).isEmpty(), !queued);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("queue"));
}

QTEST_GUILESS_MAIN(TestServerFormat)
#include "tst_serverformat.moc"
