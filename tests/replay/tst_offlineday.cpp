/*
 * Runs one offline day end to end: with the server stopped, the station creates a guest, books a
 * reservation for that guest, changes one demo reservation and cancels another, each under local
 * or server numbers and queued. After the server restarts and the station reconnects, the server
 * must hold exactly one more guest and one more reservation, both under the server's numbers and
 * linked to each other. The journal must show the replay's request order, and locally no temporary
 * numbers or queued rows may remain. Server counts are taken before the stop so the later
 * comparisons measure only the day's changes.
 */
#include "RequestJournal.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"

#include <QtTest>

// An offline day end to end: the server goes away, the front desk saves a new
// guest, a new reservation for that guest, a change and a cancellation, the
// server comes back, the station reconnects, and the server then holds
// exactly those changes under its own numbers.
class tst_offlineday : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void offlineDay();

private:
    clDB *db() const { return m_station->db(); }
    int serverCount(const QString &table);

    std::unique_ptr<clReplayStation> m_station;
};

void tst_offlineday::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_offlineday::cleanupTestCase()
{
    m_station.reset();
}

int tst_offlineday::serverCount(const QString &table)
{
    return m_station->serverValue(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

void tst_offlineday::offlineDay()
{
    // Two existing reservations: the first is changed offline, the second cancelled.
    const QList<int> demo = m_station->demoReservations(2);
    const int changed = demo.at(0);
    const int cancelled = demo.at(1);
    const int reservations = serverCount("treservation");
    const int guests = serverCount("tgast");

    m_station->stopServer();

    clDict guest = {{"gast_id", 0}, {"name", "Nachtwächter"}, {"vorname", "Ida"}, {"id_land", 0}};
    const int localGuest = db()->UpdateGast(guest);
    // Offline, a new guest gets a temporary number of -2 or below.
    QVERIFY(localGuest <= -2);
    QVERIFY(!m_station->remote()->IsOnline(0));

    // The booking refers to the guest's temporary number; the replay must put the server's gast_id
    // in its place, checked further down.
    clDict booking = m_station->newRecord(0, 2, 5, 3, localGuest);
    booking.insert("bemerkung", "booked while offline");
    const int localReservation = db()->UpdateReservation(booking, 0);
    QVERIFY(localReservation <= -2);

    clDict change = db()->GetReservation(changed);
    change.insert("bemerkung", "changed while offline");
    QCOMPARE(db()->UpdateReservation(change, 0), changed);

    const QString lastUpdate = db()->GetReservation(cancelled).value("last_update").toString();
    // The cancellation carries the last_update read just before it.
    QVERIFY(db()->StornoReservation(cancelled, "guest called", lastUpdate));
    // Locally the cancellation takes effect at once, with status 5.
    QCOMPARE(db()->QueryValue("SELECT status FROM treservation WHERE res_nr=?", {cancelled}).toInt(), 5);

    const QStringList queued = m_station->queueRows();
    // Queue rows are a kind prefix plus a number: temporary numbers for the new guest and booking,
    // server numbers for the changed and cancelled reservations.
    for (const QString &row : {"GU" + QString::number(localGuest), "RU" + QString::number(localReservation),
                               "RU" + QString::number(changed), "RS" + QString::number(cancelled)})
        QVERIFY2(queued.contains(row), qPrintable(row));

    QVERIFY(m_station->startServer());
    QVERIFY(m_station->reconnect());

    // Exactly the day's changes, under the server's numbers.
    QCOMPARE(serverCount("tgast"), guests + 1);
    // Only the new booking adds a row; the change and the cancellation edit rows the server
    // already has.
    QCOMPARE(serverCount("treservation"), reservations + 1);
    const int serverGuest = m_station->serverValue("SELECT gast_id FROM tgast WHERE name=?", {"Nachtwächter"}).toInt();
    QVERIFY(serverGuest > 0);
    const int serverReservation =
        m_station->serverValue("SELECT res_nr FROM treservation WHERE bemerkung='booked while offline'").toInt();
    QVERIFY(serverReservation > 0);
    QCOMPARE(m_station->serverValue("SELECT id_gast FROM treservation WHERE res_nr=?", {serverReservation}).toInt(),
             serverGuest);
    // Both tperson rows of the new reservation carry the server's guest id, so the temporary guest
    // number was replaced there too.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                                    " WHERE res_nr=? AND tperson.id_gast=?",
                                    {serverReservation, serverGuest})
                 .toInt(),
             2);
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {changed}).toString(),
             QString("changed while offline"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {cancelled}).toInt(), 5);
    // Only the start of the remark is compared, so any text after "guest called" does not fail the
    // check.
    QVERIFY(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {cancelled})
                .toString()
                .startsWith("guest called"));

    QStringList order;
    // Login and error-log calls are left out, so only the replayed changes are compared in order.
    for (const auto &entry : m_station->journal().entries()) {
        if (entry.endpoint != "login.php" && entry.endpoint != "logerror.php")
            order << entry.endpoint;
    }
    QCOMPARE(order, QStringList({"updategast.php", "stornoreservation.php", "updatereservation.php",
                                 "updatereservation.php"}));

    // The station: nothing queued, no temporary numbers, and after the update
    // pass the server's records.
    QVERIFY(m_station->queueRows().isEmpty());
    // No guest or reservation with a temporary (negative) number remains on the station.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id<0").toInt(), 0);
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM treservation WHERE res_nr<0").toInt(), 0);
    // After pulling, the station's own records carry the server's numbers and values.
    m_station->applyServerChanges();
    QCOMPARE(db()->GetReservation(serverReservation).value("id_gast").toInt(), serverGuest);
    QCOMPARE(db()->GetGast(serverGuest).value("name").toString(), QString("Nachtwächter"));
    QCOMPARE(db()->GetReservation(changed).value("bemerkung").toString(), QString("changed while offline"));
}

QTEST_MAIN(tst_offlineday)
#include "tst_offlineday.moc"
