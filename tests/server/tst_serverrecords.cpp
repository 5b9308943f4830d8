/*
 * Drives a running clTestServer through a ServerTestClient logged into the demo hostel. It then
 * reads the hostel database directly to check what updategast.php, updatereservation.php and
 * stornoreservation.php stored. initTestCase starts the server and logs in once. Every post reuses
 * that session and adds a fixed station name. serverValue and serverExec open a fresh connection
 * to the hostel file on each call, so they see what the server has committed.
 */
#include "DbConnection.h"
#include "DemoAccounts.h"
#include "ServerTestClient.h"
#include "SqlHelper.h"
#include "clTestServer.h"

#include <QRegularExpression>
#include <QtTest>

using server::DemoAccounts;
using Fields = ServerTestClient::Fields;

// What the server stores of the records stations send: guest detail rows
// and the change stamps of guests and reservations.
class TestServerRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void emptyDetailRowsAreDropped_data();
    void emptyDetailRowsAreDropped();
    void changeStampsHaveOneForm_data();
    void changeStampsHaveOneForm();

private:
    QVariant serverValue(const QString &sql, const QVariantList &values = {});
    bool serverExec(const QString &sql, const QVariantList &values);
    QMap<QString, QString> post(const QString &endpoint, Fields fields);
    int newGuest(const Fields &details);
    int newReservation();

    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<ServerTestClient> m_client;
    QString m_session;
};

void TestServerRecords::initTestCase()
{
    m_server = std::make_unique<clTestServer>();
    // Without a running server every test would fail, so the server's error is shown and the run
    // stops here.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    m_client = std::make_unique<ServerTestClient>(m_server->server().baseUrl(), m_server->caFile());
    m_session = m_client->loginDemo();
    QVERIFY(!m_session.isEmpty());
}

void TestServerRecords::cleanupTestCase()
{
    m_client.reset();
    // The client is released before the server is stopped.
    m_server->stop();
}

QVariant TestServerRecords::serverValue(const QString &sql, const QVariantList &values)
{
    server::DbConnection connection(m_server->server().context().database().hostelPath(DemoAccounts::demoHostelId()));
    // Returns the first column of the first row, or an invalid QVariant when there is no row.
    QSqlQuery query = server::SqlHelper::run(connection.db(), sql, values);
    return query.next() ? query.value(0) : QVariant();
}

bool TestServerRecords::serverExec(const QString &sql, const QVariantList &values)
{
    server::DbConnection connection(m_server->server().context().database().hostelPath(DemoAccounts::demoHostelId()));
    QSqlQuery query(connection.db());
    // Binds the values in order to the '?' placeholders and reports whether the statement ran, so
    // a failing insert shows up in QVERIFY.
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

QMap<QString, QString> TestServerRecords::post(const QString &endpoint, Fields fields)
{
    // Session and station name are appended after the caller's fields on every request.
    fields << qMakePair(QStringLiteral("session"), m_session)
           << qMakePair(QStringLiteral("db_station_name"), QStringLiteral("desk1_0123456789abcdef0123456789abcdef"));
    return m_client->post(endpoint, fields).records;
}

int TestServerRecords::newGuest(const Fields &details)
{
    // gast_id 0 creates a guest, and the reply's gast_id gives its number. Any reply other than
    // res=ok returns 0, which callers reject through gastId > 0.
    Fields guest = {{"gast_id", "0"}, {"name", "Berg"}, {"vorname", "Ida"}};
    const QMap<QString, QString> reply = post("updategast.php", guest + details);
    return reply.value("res") == "ok" ? reply.value("gast_id").toInt() : 0;
}

int TestServerRecords::newReservation()
{
    // res_nr 0 creates a one-day reservation arriving 900 days from today, in yyyyMMdd form. The
    // reply's res_nr is returned, or 0 on failure.
    const QString arrival = QDate::currentDate().addDays(900).toString("yyyyMMdd");
    const QMap<QString, QString> reply = post(
        "updatereservation.php",
        {{"res_nr", "0"}, {"id_parent", "0"}, {"id_gast", "0"}, {"ankunft", arrival}, {"dauer", "1"}, {"status", "0"}});
    return reply.value("res") == "ok" ? reply.value("res_nr").toInt() : 0;
}

void TestServerRecords::emptyDetailRowsAreDropped_data()
{
    QTest::addColumn<Fields>("first");
    // A row as an earlier version of the server left it: the other fields NULL.
    QTest::addColumn<bool>("olderRow");
    QTest::addColumn<Fields>("second");
    QTest::addColumn<QStringList>("kept");

    // Field names are detail<type>-<field>, so detail4-3 is field 3 of detail type 4. kept lists
    // the surviving rows as type|concatenated fields.
    QTest::newRow("one field sent empty") << Fields{} << false << Fields{{"detail4-3", ""}} << QStringList();
    QTest::newRow("the only filled field emptied")
        << Fields{{"detail1-6", "ida@example.org"}} << false << Fields{{"detail1-6", ""}} << QStringList();
    // A field holding %%%---%%% counts as unused, so this row is dropped as well.
    QTest::newRow("unused fields beside an empty one")
        << Fields{} << false << Fields{{"detail4-1", "%%%---%%%"}, {"detail4-2", ""}} << QStringList();
    QTest::newRow("a filled field keeps its row")
        << Fields{{"detail4-1", "w"}} << false << Fields{{"detail4-3", ""}} << QStringList{"4|w"};
    QTest::newRow("one row emptied, another filled")
        << Fields{{"detail1-6", "ida@example.org"}} << false << Fields{{"detail1-6", ""}, {"detail4-3", "vegan"}}
        << QStringList{"4|vegan"};
    QTest::newRow("an older row emptied") << Fields{} << true << Fields{{"detail4-6", ""}} << QStringList();
    // A row inserted with NULL fields and feld6='old' keeps feld6 when field 1 is set, giving
    // "4|xold".
    QTest::newRow("an older row kept") << Fields{} << true << Fields{{"detail4-1", "x"}} << QStringList{"4|xold"};
}

// A detail row of a guest whose six fields hold no text (empty or never
// sent) is not kept: the stations read a guest's details from its rows.
void TestServerRecords::emptyDetailRowsAreDropped()
{
    QFETCH(Fields, first);
    QFETCH(bool, olderRow);
    QFETCH(Fields, second);
    QFETCH(QStringList, kept);
    const int gastId = newGuest(first);
    QVERIFY(gastId > 0);
    // The row is written with SQL after the first save, so only the second updategast.php call
    // handles it.
    if (olderRow)
        QVERIFY(serverExec("INSERT INTO tgastdetail (id_gast, id_detailtyp, feld1, feld2, feld3, feld4, feld5, feld6)"
                           " VALUES (?, 4, NULL, NULL, NULL, NULL, NULL, 'old')",
                           {gastId}));
    const Fields again = Fields{{"gast_id", QString::number(gastId)}, {"name", "Berg"}, {"vorname", "Ida"}} + second;
    QCOMPARE(post("updategast.php", again).value("res"), QString("ok"));
    // GROUP_CONCAT over rows ordered by detail type, with NULL fields read as empty text, gives
    // one comparable string. No rows gives NULL, which toString() turns into the empty string that
    // an empty kept list joins to.
    const QString rows = serverValue("SELECT GROUP_CONCAT(id_detailtyp || '|' || IFNULL(feld1, '')"
                                     " || IFNULL(feld2, '') || IFNULL(feld3, '') || IFNULL(feld4, '')"
                                     " || IFNULL(feld5, '') || IFNULL(feld6, ''), ',')"
                                     " FROM (SELECT * FROM tgastdetail WHERE id_gast=? ORDER BY id_detailtyp)",
                                     {gastId})
                             .toString();
    QCOMPARE(rows, kept.join(','));
}

void TestServerRecords::changeStampsHaveOneForm_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("new guest") << "guest";
    QTest::newRow("guest changed") << "guest changed";
    QTest::newRow("new reservation") << "reservation";
    QTest::newRow("reservation changed") << "reservation changed";
    QTest::newRow("reservation cancelled") << "reservation cancelled";
}

// Every stamp the server writes has the form of the older rows and of the
// documentation, "yyyy-MM-dd HH:mm:ss", with milliseconds and the offset
// from UTC behind it, and reads as the local time it was written at.
void TestServerRecords::changeStampsHaveOneForm()
{
    QFETCH(QString, what);
    // One second of slack before the start covers the whole-second part of the stamp that is
    // checked below.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QString stamp;
    if (what.startsWith("guest")) {
        const int gastId = newGuest({});
        QVERIFY(gastId > 0);
        if (what.endsWith("changed"))
            QCOMPARE(post("updategast.php", {{"gast_id", QString::number(gastId)}, {"bemerkungen", "x"}}).value("res"),
                     QString("ok"));
        stamp = serverValue("SELECT last_change FROM tgast WHERE gast_id=?", {gastId}).toString();
    } else {
        const int resNr = newReservation();
        QVERIFY(resNr > 0);
        QMap<QString, QString> reply;
        if (what.endsWith("changed"))
            reply = post("updatereservation.php", {{"res_nr", QString::number(resNr)}, {"bemerkung", "x"}});
        else if (what.endsWith("cancelled"))
            reply = post("stornoreservation.php", {{"res_nr", QString::number(resNr)}, {"comment", "x"}});
        // For a new reservation nothing more is posted, so the reply stays empty.
        QVERIFY(reply.isEmpty() || reply.value("res") == "ok");
        stamp = serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {resNr}).toString();
        // When the reply carries updatetime, it must equal the stored stamp.
        if (reply.contains("updatetime"))
            QCOMPARE(reply.value("updatetime"), stamp);
    }
    // Requires yyyy-MM-dd HH:mm:ss, then '.', three digits of milliseconds and a signed hh:mm
    // offset.
    static const QRegularExpression form("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$");
    QVERIFY2(form.match(stamp).hasMatch(), qPrintable(stamp));
    const QDateTime local = QDateTime::fromString(stamp.left(19), "yyyy-MM-dd HH:mm:ss");
    // The first 19 characters, read as local time, must fall between the start (rounded down to a
    // whole second) and now.
    QVERIFY2(local >= before.addMSecs(-before.time().msec()) && local <= QDateTime::currentDateTime(),
             qPrintable(stamp));
    // Read with its offset, the stamp must be the same instant, to the second, as its local part
    // read as local time, so the offset is the local one.
    QCOMPARE(QDateTime::fromString(stamp, Qt::ISODateWithMs).toMSecsSinceEpoch() / 1000,
             local.toMSecsSinceEpoch() / 1000);
}

QTEST_MAIN(TestServerRecords)
#include "tst_serverrecords.moc"
