#include "BookingServer.h"
#include "DbConnection.h"
#include "FaultInjector.h"
#include "RequestJournal.h"
#include "SqlHelper.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"

#include <QtTest>

// Every change of an offline day reaches the server once: a confirmation
// lost after the server committed, a send the server never handled, and the
// network worker's own repeat after a closed connection leave each change on
// the server exactly once, and the queue empty after the next replay.
class tst_exactlyonce : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void paymentOnceWhenAnotherStationTakesTheBed();
    void cancellationNoteOnceAfterAFailedReplay();
    void newPersonsArriveBesideTheServersNumbers();
    void everyChangeOnce_data();
    void everyChangeOnce();
    void onlineSaveResentByTheNetworkLayer();
    void onlineSaveWithoutReplyIsReplayedOnce();
    void saveAfterALostConfirmationIsNotLost();
    void offlineReportOnceAcrossReconnects_data();
    void offlineReportOnceAcrossReconnects();

private:
    clDB *db() const { return m_station->db(); }
    void goOffline();
    int saveOffline(clDict record);
    int serverCount(const QString &sql, const QVariantList &values = {});
    int serverErrorReports(const QString &text);
    QString queueChange(const QString &kind, const QString &tag);
    int changesOnServer(const QString &kind, const QString &tag);

    std::unique_ptr<clReplayStation> m_station;
    QList<int> m_demo;
    int m_nextDemo = 0;
    int m_nextDay = 0;
    int m_demoGuest = 0;
    int m_deletedGuest = 0;
};

void tst_exactlyonce::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    m_demo = m_station->demoReservations(40);
    QCOMPARE(m_demo.size(), 40);
    m_demoGuest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    QVERIFY(m_demoGuest > 0);
}

void tst_exactlyonce::cleanupTestCase()
{
    m_station.reset();
}

void tst_exactlyonce::init()
{
    m_station->faults().clear();
    if (!m_station->remote()->IsOnline(0))
        QVERIFY(m_station->reconnect());
    QVERIFY(m_station->queueRows().isEmpty());
    m_station->journal().clear();
}

void tst_exactlyonce::goOffline()
{
    if (m_station->remote()->IsOnline(0))
        m_station->goOffline("test");
}

int tst_exactlyonce::saveOffline(clDict record)
{
    goOffline();
    return db()->UpdateReservation(record, 0);
}

int tst_exactlyonce::serverCount(const QString &sql, const QVariantList &values)
{
    return m_station->serverValue(sql, values).toInt();
}

int tst_exactlyonce::serverErrorReports(const QString &text)
{
    server::DbConnection main(m_station->server().context().database().mainPath());
    return server::SqlHelper::value(main.db(), "SELECT COUNT(*) FROM serror WHERE meldung LIKE ?",
                                    {"%" + text + "%"})
        .toInt();
}

void tst_exactlyonce::paymentOnceWhenAnotherStationTakesTheBed()
{
    clDict mine = m_station->newRecord(0, 1, 60, 2);
    mine.insert("bemerkung", "payment once");
    QVERIFY(saveOffline(m_station->withPayment(mine, "35.50", "deposit once")) <= -2);
    clDict elsewhere = m_station->newRecord(0, 1, 60, 2);
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", elsewhere)));

    m_station->journal().clear();
    QVERIFY(m_station->reconnect());
    const int serverNumber = serverCount("SELECT res_nr FROM treservation WHERE bemerkung='payment once'");
    QVERIFY(serverNumber > 0);
    QCOMPARE(serverCount("SELECT COUNT(*) FROM tzahlung WHERE text='deposit once'"), 1);
    // The conflict pass names the payment by the server's number.
    const auto sends = m_station->journal().entries("updatereservation.php");
    QCOMPARE(sends.size(), 2);
    QCOMPARE(sends[1].fields.value("zahlung_id0").toInt(),
             serverCount("SELECT zahlung_id FROM tzahlung WHERE text='deposit once'"));
    QVERIFY(m_station->queueRows().isEmpty());
}

void tst_exactlyonce::cancellationNoteOnceAfterAFailedReplay()
{
    const int cancelled = m_demo.at(m_nextDemo++);
    goOffline();
    const QString lastUpdate = db()->GetReservation(cancelled).value("last_update").toString();
    QVERIFY(db()->StornoReservation(cancelled, "note once", lastUpdate));
    clDict later = m_station->newRecord(1, 1, 64, 1);
    later.insert("bemerkung", "after the note");
    QVERIFY(saveOffline(later) <= -2);

    // The cancellation goes first ("RS" before "RU"); the save after it fails.
    m_station->faults().answerStatus(500, 1, "updatereservation.php");
    QVERIFY(!m_station->reconnect());
    QVERIFY(m_station->reconnect());
    const QString remark =
        m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {cancelled}).toString();
    QCOMPARE(remark.count("note once"), 1);
    QCOMPARE(m_station->journal().entries("stornoreservation.php").size(), 1);
    QCOMPARE(serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung='after the note'"), 1);
}

// The station numbers its new persons itself; a server whose next person
// number equals one of them must still take both persons as new.
void tst_exactlyonce::newPersonsArriveBesideTheServersNumbers()
{
    clDict two = m_station->newRecord(2, 2, 68, 2);
    two.insert("bemerkung", "two new persons");
    const int local = saveOffline(two);
    QVERIFY(local <= -2);
    const int reservationId = db()->GetReservation(local).value("reservation_id").toInt();
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=? AND person_id<0",
                              {reservationId})
                 .toInt(),
             2);
    // As an older station left them: replica numbers the server is about to use.
    const int next = serverCount("SELECT MAX(person_id) + 1 FROM tperson");
    // The second entry gets the number the server gives the first.
    const clDict stored = db()->GetReservation(local);
    const QList<int> numbers = {stored.value("person_id0").toInt(), stored.value("person_id1").toInt()};
    const QList<int> replica = {next + 1, next};
    for (int i = 0; i < 2; ++i) {
        QVERIFY(db()->ExecSQL("UPDATE tperson SET person_id=? WHERE person_id=?", {replica[i], numbers[i]}));
        QVERIFY(db()->ExecSQL("UPDATE tbelegung SET id_person=? WHERE id_person=?", {replica[i], numbers[i]}));
    }

    QVERIFY(m_station->reconnect());
    const int serverNumber = serverCount("SELECT res_nr FROM treservation WHERE bemerkung='two new persons'");
    QVERIFY(serverNumber > 0);
    const QString ofReservation = " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?";
    QCOMPARE(serverCount("SELECT COUNT(*) FROM tperson" + ofReservation, {serverNumber}), 2);
    QCOMPARE(serverCount("SELECT COUNT(DISTINCT id_bett) FROM tbelegung JOIN tperson ON id_person=person_id"
                         + ofReservation,
                         {serverNumber}),
             2);
    QCOMPARE(serverCount("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id" + ofReservation,
                         {serverNumber}),
             4);
}

// Queues one change of the kind while offline; returns the endpoint it
// goes to.
QString tst_exactlyonce::queueChange(const QString &kind, const QString &tag)
{
    goOffline();
    m_nextDay += 3;
    if (kind == "new reservation") {
        clDict record = m_station->newRecord(3, 2, 100 + m_nextDay, 2);
        record.insert("bemerkung", tag);
        saveOffline(m_station->withPayment(record, "12.00", tag));
        return "updatereservation.php";
    }
    if (kind == "changed reservation") {
        clDict record = db()->GetReservation(m_demo.at(m_nextDemo++));
        record.insert("bemerkung", tag);
        saveOffline(m_station->withPayment(record, "7.00", tag));
        return "updatereservation.php";
    }
    if (kind == "reservation made and cancelled offline") {
        clDict record = m_station->newRecord(5, 1, 100 + m_nextDay, 1);
        record.insert("bemerkung", "made offline");
        const int local = saveOffline(record);
        db()->StornoReservation(local, tag, QString());
        return "updatereservation.php";
    }
    if (kind == "cancellation") {
        const int resNr = m_demo.at(m_nextDemo++);
        db()->StornoReservation(resNr, tag, db()->GetReservation(resNr).value("last_update").toString());
        return "stornoreservation.php";
    }
    if (kind == "group cancellation") {
        // Two demo reservations become a group, on the server and in the replica.
        const int head = m_demo.at(m_nextDemo++);
        const int member = m_demo.at(m_nextDemo++);
        const int parent = serverCount("SELECT reservation_id FROM treservation WHERE res_nr=?", {head});
        for (int resNr : {head, member}) {
            m_station->serverExec("UPDATE treservation SET id_parent=? WHERE res_nr=?", {parent, resNr});
            db()->ExecSQL("UPDATE treservation SET id_parent=? WHERE res_nr=?", {parent, resNr});
        }
        db()->StornoGroupReservation(member, tag);
        return "stornogroupreservation.php";
    }
    if (kind == "new guest" || kind == "changed guest") {
        clDict guest = kind == "new guest" ? clDict{{"gast_id", 0}, {"name", tag}, {"vorname", "Olga"}}
                                           : db()->GetGast(m_demoGuest);
        guest.insert("bemerkungen", tag);
        db()->UpdateGast(guest);
        return "updategast.php";
    }
    if (kind == "deleted guest") {
        m_deletedGuest = serverCount("SELECT MAX(gast_id) FROM tgast WHERE gast_id NOT IN"
                                     " (SELECT id_gast FROM treservation UNION SELECT id_gast FROM tperson)");
        // Read as the server holds her, change stamp and all (a guest this
        // station made offline has none yet): the deletion's first send is
        // the one that deletes.
        m_station->applyServerChanges();
        db()->DeleteGast(m_deletedGuest);
        return "deletegast.php";
    }
    db()->LogError("offlinetest", 3, tag);
    return "logerror.php";
}

// How often the change of the kind is on the server.
int tst_exactlyonce::changesOnServer(const QString &kind, const QString &tag)
{
    if (kind == "new reservation")
        return serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung=?", {tag})
            * serverCount("SELECT COUNT(*) FROM tzahlung WHERE text=?", {tag});
    if (kind == "changed reservation")
        return serverCount("SELECT COUNT(*) FROM tzahlung WHERE text=?", {tag});
    if (kind == "reservation made and cancelled offline")
        return serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung LIKE ? AND status=5", {tag + "%"});
    // Each member of a group holds the note once; a group cancellation
    // reaches both members.
    if (kind == "group cancellation" && serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung LIKE ?",
                                                    {"%" + tag + "%"}) == 1)
        return 0;
    if (kind == "cancellation" || kind == "group cancellation")
        return serverCount("SELECT MAX((LENGTH(bemerkung) - LENGTH(REPLACE(bemerkung, ?, ''))) / LENGTH(?))"
                           " FROM treservation WHERE bemerkung LIKE ? AND status=5",
                           {tag, tag, "%" + tag + "%"});
    if (kind == "new guest")
        return serverCount("SELECT COUNT(*) FROM tgast WHERE name=?", {tag});
    if (kind == "changed guest")
        return serverCount("SELECT COUNT(*) FROM tgast WHERE bemerkungen=?", {tag});
    if (kind == "deleted guest")
        return 1 - serverCount("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {m_deletedGuest});
    return serverErrorReports(tag);
}

void tst_exactlyonce::everyChangeOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault");
    const QStringList kinds = {"new reservation", "changed reservation", "reservation made and cancelled offline",
                               "cancellation", "group cancellation", "new guest", "changed guest",
                               "deleted guest", "error report"};
    for (const QString &kind : kinds) {
        for (const QString &fault : QStringList{"reply lost after commit", "server down before commit",
                                                "reply lost, resent at once"})
            QTest::newRow(qPrintable(kind + ", " + fault)) << kind << fault;
    }
}

void tst_exactlyonce::everyChangeOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    const QString tag = QString("%1 %2").arg(QTest::currentDataTag()).arg(m_nextDay);
    const QString endpoint = queueChange(kind, tag);
    // The offline reasons are reported before the replay; they are no part of it.
    QVERIFY(db()->ExecSQL("DELETE FROM ltqueue WHERE action LIKE 'Reason:%'"));
    QVERIFY(!m_station->queueRows().isEmpty());
    m_station->journal().clear();

    auto &faults = m_station->faults();
    if (fault == "reply lost after commit") {
        faults.commitThenClose(1, endpoint);
        faults.closeConnection(3, endpoint);
    } else if (fault == "server down before commit") {
        faults.closeConnection(4, endpoint);
    } else {
        faults.commitThenClose(1, endpoint);
    }
    const bool resentAtOnce = fault == "reply lost, resent at once";
    QCOMPARE(m_station->reconnect(), resentAtOnce);
    QCOMPARE(changesOnServer(kind, tag), fault == "server down before commit" ? 0 : 1);
    faults.clear();
    if (!resentAtOnce)
        QVERIFY(m_station->reconnect());

    QCOMPARE(changesOnServer(kind, tag), 1);
    // The network worker's repeats are reported later, from the queue.
    QVERIFY(db()->ExecSQL("DELETE FROM ltqueue WHERE action='LE' AND id_element IN"
                          " (SELECT error_id FROM terror WHERE key='retry')"));
    QCOMPARE(m_station->queueRows(), QStringList());
    // Every send carried a key, and a key went with one request only (sent
    // again as it was when its answer was lost): a change that met a
    // version it did not start from goes again under a key of its own, as
    // does a reservation saved and cancelled offline, as an update of what
    // the first send created.
    QVERIFY(!m_station->journal().entries(endpoint).isEmpty());
    QCOMPARE(m_station->keysOfDifferentRequests(endpoint), QStringList());
}

// The editor's save: the server commits, the connection closes before the
// answer, the network worker sends the same body again and gets the stored
// answer.
void tst_exactlyonce::onlineSaveResentByTheNetworkLayer()
{
    clDict record = m_station->withPayment(m_station->newRecord(6, 1, 300, 2), "9.90", "paid at the desk");
    record.insert("bemerkung", "saved online once");
    m_station->faults().commitThenClose(1, "updatereservation.php");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    QVERIFY(m_station->remote()->IsOnline(0));
    const auto sends = m_station->journal().entries("updatereservation.php");
    QCOMPARE(sends.size(), 2);
    QCOMPARE(sends[0].fields.value("request_key"), sends[1].fields.value("request_key"));
    QCOMPARE(serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung='saved online once'"), 1);
    QCOMPARE(serverCount("SELECT COUNT(*) FROM tzahlung WHERE text='paid at the desk'"), 1);
    // The record carries the booked payment's number: saving it again books nothing.
    QCOMPARE(record.value("zahlung_id0").toInt(),
             serverCount("SELECT zahlung_id FROM tzahlung WHERE text='paid at the desk'"));
    record.insert("res_nr", resNr);
    QCOMPARE(db()->UpdateReservation(record, 0), resNr);
    QCOMPARE(serverCount("SELECT COUNT(*) FROM tzahlung WHERE text='paid at the desk'"), 1);
}

// The server took the save but no answer came back: the station goes
// offline, keeps the save under the key it sent, and the replay gets the
// stored answer instead of creating the reservation and its payment again.
void tst_exactlyonce::onlineSaveWithoutReplyIsReplayedOnce()
{
    clDict record = m_station->withPayment(m_station->newRecord(7, 1, 310, 2), "8.00", "paid, answer lost");
    record.insert("bemerkung", "answer lost");
    m_station->faults().commitThenClose(1, "updatereservation.php");
    m_station->faults().closeConnection(3, "updatereservation.php");
    const int local = db()->UpdateReservation(record, 0);
    QVERIFY(local <= -2);
    QVERIFY(!m_station->remote()->IsOnline(0));
    QCOMPARE(serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung='answer lost'"), 1);
    m_station->faults().clear();
    // Changed again offline: the replay learns the server's numbers from the
    // stored answer and sends the change as an update.
    clDict changed = db()->GetReservation(local);
    changed.insert("bemerkung", "answer lost, changed");
    QCOMPARE(db()->UpdateReservation(changed, 0), local);

    QVERIFY(m_station->reconnect());
    QCOMPARE(serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung LIKE 'answer lost%'"), 1);
    QCOMPARE(serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung='answer lost, changed'"), 1);
    QCOMPARE(serverCount("SELECT COUNT(*) FROM tzahlung WHERE text='paid, answer lost'"), 1);
    const auto sends = m_station->journal().entries("updatereservation.php");
    QCOMPARE(sends.size(), 6);
    QCOMPARE(sends.at(4).fields.value("request_key"), sends.first().fields.value("request_key"));
    QVERIFY(m_station->queueRows().isEmpty());
    QVERIFY(!db()->GetReservation(local).contains("res_nr"));
}

// The server created the reservation but the station never learnt it; the
// front desk then changed the reservation again. The second replay is told
// the server's number by the first key and sends the later change as an
// update under the next row's key: one reservation, with the later remark and
// each payment once.
void tst_exactlyonce::saveAfterALostConfirmationIsNotLost()
{
    clDict record = m_station->withPayment(m_station->newRecord(1, 1, 320, 2), "20.00", "first payment");
    record.insert("bemerkung", "before the change");
    const int local = saveOffline(record);
    QVERIFY(local <= -2);
    m_station->faults().commitThenClose(1, "updatereservation.php");
    m_station->faults().closeConnection(3, "updatereservation.php");
    QVERIFY(!m_station->reconnect());
    m_station->faults().clear();

    clDict changed = m_station->withPayment(db()->GetReservation(local), "5.00", "second payment");
    changed.insert("bemerkung", "after the change");
    QCOMPARE(saveOffline(changed), local);
    m_station->journal().clear();
    QVERIFY(m_station->reconnect());

    QCOMPARE(serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung IN ('before the change',"
                         " 'after the change')"),
             1);
    QCOMPARE(serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung='after the change'"), 1);
    QCOMPARE(serverCount("SELECT COUNT(*) FROM tzahlung WHERE text='first payment'"), 1);
    QCOMPARE(serverCount("SELECT COUNT(*) FROM tzahlung WHERE text='second payment'"), 1);
    const auto sends = m_station->journal().entries("updatereservation.php");
    QCOMPARE(sends.size(), 2);
    QCOMPARE(sends[0].fields.value("res_nr"), QString("0"));
    QCOMPARE(sends[1].fields.value("res_nr").toInt(),
             serverCount("SELECT res_nr FROM treservation WHERE bemerkung='after the change'"));
    QVERIFY(sends[0].fields.value("request_key") != sends[1].fields.value("request_key"));
    QVERIFY(m_station->queueRows().filter(QRegularExpression("^R")).isEmpty());
}

void tst_exactlyonce::offlineReportOnceAcrossReconnects_data()
{
    QTest::addColumn<QStringList>("reconnects");
    // Per reconnect until the station is online: what happens to it.
    QTest::newRow("reply lost, resent at once") << QStringList{"report reply lost, resent"};
    QTest::newRow("reply lost, replay stopped") << QStringList{"report reply lost", "clean"};
    QTest::newRow("reply lost in two reconnects") << QStringList{"report reply lost", "report reply lost", "clean"};
    QTest::newRow("replay stopped at a save") << QStringList{"save cut", "clean"};
}

// The station's reason for going offline is reported when it is back: once,
// under a key of its own, however often the reply of that report is lost or
// the replay around it stops, and never again on later reconnects.
void tst_exactlyonce::offlineReportOnceAcrossReconnects()
{
    QFETCH(QStringList, reconnects);
    const QString reason = QString("internet down, %1").arg(QTest::currentDataTag());
    m_station->goOffline(reason);
    m_nextDay += 2;
    clDict record = m_station->newRecord(2, 1, 330 + m_nextDay, 1);
    record.insert("bemerkung", reason);
    QVERIFY(db()->UpdateReservation(record, 0) <= -2);

    auto &faults = m_station->faults();
    for (const QString &reconnect : reconnects) {
        if (reconnect.startsWith("report reply lost"))
            faults.commitThenClose(1, "logerror.php");
        if (reconnect == "report reply lost")
            faults.closeConnection(3, "logerror.php");
        if (reconnect == "save cut")
            faults.closeConnection(4, "updatereservation.php");
        QCOMPARE(m_station->reconnect(), reconnect == reconnects.last());
        faults.clear();
    }
    QCOMPARE(serverErrorReports(reason), 1);
    const auto reportSends = [&] {
        QSet<QString> keys;
        int count = 0;
        for (const auto &entry : m_station->journal().entries("logerror.php")) {
            if (entry.fields.value("meldung").contains(reason)) {
                keys << entry.fields.value("request_key");
                ++count;
            }
        }
        return qMakePair(keys.size(), count);
    };
    const auto sent = reportSends();
    QCOMPARE(sent.first, 1);
    // Each lost reply was read by sending the report again as it was (the
    // network worker repeats a send on a closed connection too).
    QVERIFY(sent.second > reconnects.filter("report reply lost").size());

    for (int later = 0; later < 2; ++later) {
        m_station->goOffline("test");
        QVERIFY(m_station->reconnect());
    }
    QCOMPARE(reportSends(), sent);
    QCOMPARE(serverErrorReports(reason), 1);
    QCOMPARE(m_station->keysOfDifferentRequests("logerror.php"), QStringList());
    QCOMPARE(serverCount("SELECT COUNT(*) FROM treservation WHERE bemerkung=?", {reason}), 1);
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM terror WHERE meldung LIKE ?", {"%" + reason + "%"}).toInt(), 0);
    QCOMPARE(m_station->queueRows(), QStringList());
}

QTEST_MAIN(tst_exactlyonce)
#include "tst_exactlyonce.moc"
