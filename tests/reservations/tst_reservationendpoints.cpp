/*
 * Runs the local booking server once for the whole test case and posts reservation forms to it
 * over HTTPS, the way a station does. The tests check the replies and then read the demo hostel's
 * database directly. Each test logs in through ServerTestClient, and hostelValue opens its own
 * connection for every query, so it sees what the server has committed. All tests share one server
 * and one database, so each books arrivals a different number of days ahead (600, 650, 660 to 663)
 * to keep clear of the others' bookings. ReplicaChange::literal is checked on its own for the text
 * it writes into the change log.
 */
#include "DbConnection.h"
#include "DemoAccounts.h"
#include "ReplicaChange.h"
#include "ServerTestClient.h"
#include "SqlHelper.h"
#include "clTestServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QtTest>

// The reservation endpoints of the local booking server as a station's
// request reaches them: parallel saves, and the literals of the change log.
class tst_reservationendpoints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void literals_data();
    void literals();
    void parallelNewReservationsGetTheirOwnNumbers();
    void deleteAndUnknownNumbers();
    void deletedNumberIsNeverGivenAgain();

private:
    QVariant hostelValue(const QString &sql);

    // Created in initTestCase and stopped in cleanupTestCase, so every test runs against one
    // server and the data the earlier tests left.
    std::unique_ptr<clTestServer> m_server;
};

void tst_reservationendpoints::initTestCase()
{
    m_server = std::make_unique<clTestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void tst_reservationendpoints::cleanupTestCase()
{
    m_server->stop();
}

QVariant tst_reservationendpoints::hostelValue(const QString &sql)
{
    // A new connection for each call, closed when it leaves scope.
    server::DbConnection connection(
        m_server->server().context().database().hostelPath(server::DemoAccounts::demoHostelId()));
    return server::SqlHelper::value(connection.db(), sql);
}

void tst_reservationendpoints::literals_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("literal");

    // Null becomes NULL, numbers stay bare, and text is quoted with single quotes doubled. A
    // semicolon is written as char(59) joined with ||, so the literal holds no raw semicolon;
    // stored statements end with ';', as deleteAndUnknownNumbers checks.
    QTest::newRow("null") << QVariant() << "NULL";
    QTest::newRow("integer") << QVariant(qlonglong(20250107)) << "20250107";
    QTest::newRow("text") << QVariant("28.50") << "'28.50'";
    QTest::newRow("quote") << QVariant("O'Brien") << "'O''Brien'";
    QTest::newRow("semicolon") << QVariant("a;b") << "'a'||char(59)||'b'";
}

void tst_reservationendpoints::literals()
{
    QFETCH(QVariant, value);
    QFETCH(QString, literal);
    QCOMPARE(server::ReplicaChange::literal(value), literal);
}

void tst_reservationendpoints::parallelNewReservationsGetTheirOwnNumbers()
{
    ServerTestClient client(m_server->server().baseUrl(), m_server->caFile());
    const QString session = client.loginDemo();
    QVERIFY(!session.isEmpty());
    // Counted before the saves, so the later check sees exactly one change-log row per new
    // reservation.
    const int changesBefore = hostelValue("SELECT COUNT(*) FROM schange").toInt();
    const QString arrival = QDate::currentDate().addDays(600).toString("yyyyMMdd");

    QNetworkAccessManager manager;
    // Trusts the test server's CA for the HTTPS requests.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(m_server->caFile()));
    QList<int> bedIds;
    {
        server::DbConnection connection(
            m_server->server().context().database().hostelPath(server::DemoAccounts::demoHostelId()));
        // Twelve distinct beds, one per request, so the saves never compete for a bed and can
        // clash only over the reservation number.
        QSqlQuery query = server::SqlHelper::run(connection.db(),
                                                 "SELECT bett_id FROM tbett ORDER BY bett_id LIMIT 12");
        while (query.next())
            bedIds.append(query.value(0).toInt());
    }
    QCOMPARE(bedIds.size(), 12);

    // All twelve posts are sent before the loop runs, so the server receives them concurrently.
    QEventLoop loop;
    QStringList numbers;
    int finished = 0;
    for (int bed : qAsConst(bedIds)) {
        QNetworkRequest request(QUrl(m_server->server().baseUrl() + "updatereservation.php"));
        request.setSslConfiguration(ssl);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        const QByteArray body = ServerTestClient::formBody(
            {{"ankunft", arrival}, {"dauer", "2"}, {"id_bett0", QString::number(bed)},
             {"konflikt0", "0"}, {"preis0", "20.00"}, {"res_nr", "0"}, {"session", session}});
        QNetworkReply *reply = manager.post(request, body);
        // Every reply counts toward finished, and the last one quits the loop. Only a reply with
        // res ok adds its number, so a refused save shows up as a short list.
        connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            const QMap<QString, QString> records = ServerTestClient::parseRecords(reply->readAll());
            if (records.value("res") == "ok")
                numbers << records.value("res_nr");
            reply->deleteLater();
            if (++finished == bedIds.size())
                loop.quit();
        });
    }
    // Ends the wait after 60 seconds if some reply never finishes; the finished count then falls
    // short and the first comparison fails.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(finished, bedIds.size());
    QCOMPARE(numbers.size(), bedIds.size());
    // The set size proves that no two saves got the same number.
    QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), bedIds.size());
    QCOMPARE(hostelValue("SELECT COUNT(*) FROM schange").toInt(), changesBefore + bedIds.size());
    // Each reservation lasts two nights, so the occupancy table gains two rows per bed on or after
    // the arrival.
    QCOMPARE(hostelValue(QString("SELECT COUNT(*) FROM tbelegung JOIN tdatum ON id_datum=datum_id"
                                 " WHERE datum>=%1").arg(arrival)).toInt(), 2 * bedIds.size());
}

void tst_reservationendpoints::deleteAndUnknownNumbers()
{
    ServerTestClient client(m_server->server().baseUrl(), m_server->caFile());
    const QString session = client.loginDemo();
    const QString arrival = QDate::currentDate().addDays(650).toString("yyyyMMdd");
    // The lowest bed id, used again by the next test on other dates.
    const int bed = hostelValue("SELECT MIN(bett_id) FROM tbett").toInt();
    // The form also carries one payment (p_art0, p_betrag0), so the delete below has a tzahlung
    // row to remove.
    const ServerTestClient::Result saved = client.post(
        "updatereservation.php",
        {{"ankunft", arrival}, {"dauer", "1"}, {"id_bett0", QString::number(bed)},
         {"konflikt0", "0"}, {"p_art0", "1"}, {"p_betrag0", "5.00"}, {"res_nr", "0"},
         {"session", session}});
    const QString resNr = saved.records.value("res_nr");
    QVERIFY(resNr.toInt() > 0);
    // Person and payment rows point to this internal id, not to the reservation number.
    const QString id = hostelValue("SELECT reservation_id FROM treservation WHERE res_nr=" + resNr).toString();

    const ServerTestClient::Result deleted =
        client.post("deletereservation.php", {{"res_nr", resNr}, {"session", session}});
    QCOMPARE(deleted.records.value("res"), QString("ok"));
    QCOMPARE(hostelValue("SELECT COUNT(*) FROM treservation WHERE res_nr=" + resNr).toInt(), 0);
    QCOMPARE(hostelValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=" + id).toInt(), 0);
    QCOMPARE(hostelValue("SELECT COUNT(*) FROM tzahlung WHERE id_reservation=" + id).toInt(), 0);
    // The newest change-log entry must hold the delete as SQL ending in ';'.
    QVERIFY(hostelValue("SELECT statements FROM schange ORDER BY change_id DESC LIMIT 1")
                .toString()
                .contains("DELETE FROM treservation WHERE reservation_id=" + id + ";"));

    // A business refusal keeps the station online: "ok" without a number.
    const QStringList endpoints{"deletereservation.php", "stornoreservation.php", "updatereservation.php"};
    // Each endpoint gets the deleted number again. The reply stays ok, with an error text and no
    // number.
    for (const QString &endpoint : endpoints) {
        const ServerTestClient::Result refused = client.post(
            endpoint, {{"ankunft", arrival}, {"dauer", "1"}, {"res_nr", resNr}, {"session", session}});
        QCOMPARE(refused.records.value("res"), QString("ok"));
        QVERIFY(!refused.records.contains("res_nr"));
        QCOMPARE(refused.records.value("error"), QString("unknown reservation"));
    }
}

// Another station may still hold the deleted reservation, or a conflict
// entry under its number: a new reservation must not take that number over.
void tst_reservationendpoints::deletedNumberIsNeverGivenAgain()
{
    ServerTestClient client(m_server->server().baseUrl(), m_server->caFile());
    const QString session = client.loginDemo();
    const int bed = hostelValue("SELECT MIN(bett_id) FROM tbett").toInt();
    const auto saveNew = [&](int days) {
        const QString arrival = QDate::currentDate().addDays(days).toString("yyyyMMdd");
        return client.post("updatereservation.php",
                           {{"ankunft", arrival}, {"dauer", "1"}, {"id_bett0", QString::number(bed)},
                            {"konflikt0", "0"}, {"res_nr", "0"}, {"session", session}})
            .records.value("res_nr")
            .toInt();
    };
    // Two reservations saved one after the other get consecutive numbers.
    const int first = saveNew(660);
    const int highest = saveNew(661);
    QVERIFY(first > 0);
    QCOMPARE(highest, first + 1);

    for (int deleted : {highest, first}) {
        const ServerTestClient::Result removed =
            client.post("deletereservation.php", {{"res_nr", QString::number(deleted)}, {"session", session}});
        QCOMPARE(removed.records.value("res"), QString("ok"));
    }
    // After both deletes the table's highest number lies below first, yet the next saves must
    // continue at highest + 1 and highest + 2.
    QVERIFY(hostelValue("SELECT MAX(res_nr) FROM treservation").toInt() < first);
    QCOMPARE(saveNew(662), highest + 1);
    QCOMPARE(saveNew(663), highest + 2);
}

QTEST_MAIN(tst_reservationendpoints)
#include "tst_reservationendpoints.moc"
