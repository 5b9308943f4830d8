/*
 * Tests RequestKeys::once on a SQLite file in a temporary folder. init empties the counting table
 * tchange and drops srequestkey, so each test function starts with no stored keys. send posts a
 * form with res_nr=0 and an optional request_key. Its callback either refuses, returning false
 * with an error reply, or inserts one tchange row and replies with that row's id. applied counts
 * the tchange rows, which is how often a callback really ran its change.
 */
#include "CheckedSql.h"
#include "DbConnection.h"
#include "RequestKeys.h"
#include "SqlHelper.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace server;

// The booking server's store of request keys: a change sent again with its
// key is answered with the first reply and applied once.
class tst_requestkeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondSendIsAnsweredFromTheStore_data();
    void secondSendIsAnsweredFromTheStore();
    void refusalIsNotKept();
    void oldKeysGoWhenANewOneIsKept();

private:
    RecordReply send(const QString &endpoint, const QString &key, bool accept = true);
    int applied();

    // The folder lives as long as the test object, so every test function reuses hostel.db, and
    // init clears it.
    QTemporaryDir m_dir;
    std::unique_ptr<DbConnection> m_connection;
};

void tst_requestkeys::init()
{
    m_connection.reset(new DbConnection(m_dir.filePath("hostel.db")));
    QVERIFY(m_connection->isOpen());
    QVERIFY(SqlHelper::run(m_connection->db(), "CREATE TABLE IF NOT EXISTS tchange (n INTEGER)").isActive());
    QVERIFY(SqlHelper::run(m_connection->db(), "DELETE FROM tchange").isActive());
    SqlHelper::run(m_connection->db(), "DROP TABLE IF EXISTS srequestkey");
}

void tst_requestkeys::cleanup()
{
    m_connection.reset();
}

// One change: a row, and a reply naming the row's number.
RecordReply tst_requestkeys::send(const QString &endpoint, const QString &key, bool accept)
{
    // A null key sends no request_key at all, which is the form the "no key" row needs.
    const QByteArray body = key.isNull() ? QByteArray("res_nr=0") : "res_nr=0&request_key=" + key.toUtf8();
    const EndpointCall call{endpoint, FormBody::parse(body), std::nullopt};
    CheckedSql sql(m_connection->db());
    // The callback's return value tells once whether the change was applied and its reply may be
    // kept under the key.
    return RequestKeys::once(sql, call, [&](RecordReply &reply) {
        if (!accept) {
            reply = RecordReply::ok().set("error", "refused");
            return false;
        }
        sql.exec("INSERT INTO tchange (n) VALUES (1)");
        reply = RecordReply::ok().set("res_nr", QString::number(sql.lastInsertId()));
        return true;
    });
}

int tst_requestkeys::applied()
{
    return SqlHelper::value(m_connection->db(), "SELECT COUNT(*) FROM tchange").toInt();
}

void tst_requestkeys::secondSendIsAnsweredFromTheStore_data()
{
    QTest::addColumn<QString>("firstEndpoint");
    QTest::addColumn<QString>("secondKey");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("replayed");
    // Only the same key on the same endpoint is replayed: one change, with request_replayed "1".
    // The same key on another endpoint counts as a new request.
    QTest::newRow("same key, same endpoint") << "updatereservation.php" << "k-1" << 1 << "1";
    QTest::newRow("same key, other endpoint") << "stornoreservation.php" << "k-1" << 2 << "";
    QTest::newRow("other key") << "updatereservation.php" << "k-2" << 2 << "";
    QTest::newRow("no key") << "updatereservation.php" << QString() << 2 << "";
}

void tst_requestkeys::secondSendIsAnsweredFromTheStore()
{
    QFETCH(QString, firstEndpoint);
    QFETCH(QString, secondKey);
    QFETCH(int, changes);
    QFETCH(QString, replayed);
    // The first send uses k-1 unless the row has no key, in which case both sends carry none.
    const RecordReply first = send(firstEndpoint, secondKey.isNull() ? QString() : "k-1");
    QCOMPARE(first.res(), QString("ok"));
    QCOMPARE(first.value("request_replayed"), QString());
    const RecordReply second = send("updatereservation.php", secondKey);
    QCOMPARE(second.res(), QString("ok"));
    QCOMPARE(applied(), changes);
    QCOMPARE(second.value("request_replayed"), replayed);
    // A replayed reply carries the res_nr from the first reply rather than a new row.
    if (!replayed.isEmpty())
        QCOMPARE(second.value("res_nr"), first.value("res_nr"));
}

// A refused change keeps nothing, also not its key: sent again, it is
// judged again.
void tst_requestkeys::refusalIsNotKept()
{
    QCOMPARE(send("updatereservation.php", "k-3", false).value("error"), QString("refused"));
    QCOMPARE(applied(), 0);
    const RecordReply again = send("updatereservation.php", "k-3");
    QCOMPARE(again.value("error"), QString());
    QCOMPARE(again.value("request_replayed"), QString());
    QCOMPARE(applied(), 1);
}

void tst_requestkeys::oldKeysGoWhenANewOneIsKept()
{
    send("updatereservation.php", "k-old");
    const QString format = "yyyy-MM-dd HH:mm:ss";
    const QDateTime now = QDateTime::currentDateTime();
    // k-old is dated keepDays+1 days back, beyond the keeping time. k-recent, set below, is dated
    // keepDays-1 days back, within it.
    QVERIFY(SqlHelper::run(m_connection->db(), "UPDATE srequestkey SET stored=? WHERE request_key='k-old'",
                           {now.addDays(-RequestKeys::keepDays - 1).toString(format)})
                .isActive());
    send("updatereservation.php", "k-recent");
    QVERIFY(SqlHelper::run(m_connection->db(), "UPDATE srequestkey SET stored=? WHERE request_key='k-recent'",
                           {now.addDays(-RequestKeys::keepDays + 1).toString(format)})
                .isActive());
    send("updatereservation.php", "k-new");
    // Sorting before group_concat makes the result independent of row order. Only k-old was
    // removed when k-new was kept.
    QCOMPARE(SqlHelper::value(m_connection->db(), "SELECT group_concat(request_key) FROM"
                                                  " (SELECT request_key FROM srequestkey ORDER BY request_key)")
                 .toString(),
             QString("k-new,k-recent"));
}

// No widgets are used, so the test needs no GUI application.
QTEST_GUILESS_MAIN(tst_requestkeys)
#include "tst_requestkeys.moc"
