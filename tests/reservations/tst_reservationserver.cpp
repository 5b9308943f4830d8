/*
 * Integration test that drives the station's client code (the clDB reached through clNetLink)
 * against a running local test booking server. It checks the outcome on both sides: server rows
 * through clServerView, and the station's replica through db(). initTestCase starts the server and
 * copies its tables into the station's database. It then installs a clUpdateWaiter hook that
 * applies the server's change log to the replica, so every read-back after a save sees what the
 * update feed would have delivered. init gives each test a fresh user and answer script, brings
 * the link online and clears the local queue and the LockResGuests setting. Tests save, cancel or
 * lock, then compare server rows, replica rows, the messages the answer script recorded and the
 * queue rows; injected faults drive the offline path. Nothing here removes server rows between
 * tests, so most tests pick their own bed index and day offset to keep their stays apart.
 */
#include "clBedNights.h"
#include "DemoAccounts.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clResFixture.h"
#include "clServerView.h"
#include "clTestServer.h"
#include "clTestUser.h"
#include "clUpdateWaiter.h"
#include "moCommon.h"
#include "shownDate.h"
#include "thUpdate.h"

#include <QSqlQuery>
#include <QtTest>

// Reservations, guests, cancellations and locks through the real client code
// against the real local booking server. The update pass is stood in for by
// running the server's change log on the station's replica, which is what
// the update feed sends.
class tst_reservationserver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void newReservationRoundTrip();
    void changedReservationDropsPerson();
    void takenBed_data();
    void takenBed();
    void crossChangeIsSavedAndReported();
    void personWithoutNightsIsRefused_data();
    void personWithoutNightsIsRefused();
    void storedStayWithoutNightsIsRefused();
    void stayOutsideTheCalendarIsRefused_data();
    void stayOutsideTheCalendarIsRefused();
    void unknownGuestIsRefused_data();
    void unknownGuestIsRefused();
    void refusalKeepsTheStationOnline();
    void failedSaveGoesOffline();
    void guestSaveAndDelete();
    void guestCrossChangeAndFailure();
    void cancellations();
    void failedCancellationCancelsLocally();
    void locks_data();
    void locks();
    void failedLockGoesOffline();
    void realUpdatePassBringsTheSave();

private:
    // The station's database belongs to the link, so it lives only as long as m_link.
    clDB *db() const { return m_link->db(); }
    QVariant serverValue(const QString &sql, const QVariantList &values = {});
    void serverExec(const QString &sql, const QVariantList &values = {});
    void copyServerTables();
    void applyServerChanges();
    clDict newRecord(int firstBed, int beds, int dayOffset, int nights);
    void goOnline();

    // Owns the running test server; every other member reaches the server through it and is reset
    // before it in cleanupTestCase.
    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<clNetLink> m_link;
    std::unique_ptr<clTestUser> m_user;
    // Records each message shown to the user and answers questions with its defaultAnswer; shown()
    // is what the tests inspect.
    std::unique_ptr<clAnswerScript> m_answers;
    // Direct view on the server's hostel database, used to read and write server rows without
    // going through the client.
    std::unique_ptr<clServerView> m_view;
    // Base day for every dayOffset passed to newRecord, 200 days from today.
    QDate m_firstDay;
    // Ids of regular beds (matratze=0), read in id order; newRecord's firstBed indexes into this
    // list.
    QList<int> m_beds;
};

void tst_reservationserver::initTestCase()
{
    m_server.reset(new clTestServer);
    // Without a running server every test would fail on the link, so the case stops here with the
    // server's own error text.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    const int hostel = server::DemoAccounts::demoHostelId();
    // Client code works for the hostel set here, which must match the hostel the server view
    // opens.
    moCommon::instance()->setHostelId(hostel);
    m_view.reset(new clServerView(m_server->server(), hostel));
    QVERIFY(m_view->isOpen());

    m_link.reset(new clNetLink(m_server->hostPort(), m_server->caFile(),
                               server::DemoAccounts::demoHostelLogin(),
                               server::DemoAccounts::demoHostelPassword()));
    // The copy comes first and skipChanges after it, so that later applyServerChanges calls carry
    // only changes the tests themselves cause on top of the copied state.
    copyServerTables();
    m_view->skipChanges();
    // From here on, whenever client code waits for an update pass, the test applies the server's
    // change log to the replica instead of running the update thread.
    clUpdateWaiter::setWait([this] { applyServerChanges(); });

    // Regular beds and days far enough ahead that the demo data leaves them free.
    QSqlQuery beds(m_view->database());
    // Eight regular beds are fetched; tests place persons on them by index, from 0 upward.
    QVERIFY(beds.exec("SELECT bett_id FROM tbett WHERE matratze=0 ORDER BY bett_id LIMIT 8"));
    while (beds.next())
        m_beds.append(beds.value(0).toInt());
    m_firstDay = QDate::currentDate().addDays(200);
    // Guards the choice of m_firstDay: no occupancy may exist on or after it on the server,
    // otherwise bed conflicts would come from demo data rather than from the tests.
    QCOMPARE(serverValue("SELECT COUNT(*) FROM tbelegung JOIN tdatum ON id_datum=datum_id"
                         " WHERE datum>=?", {dateKeyText(m_firstDay).toInt()}).toInt(), 0);
}

void tst_reservationserver::cleanupTestCase()
{
    // A default-constructed Wait clears the hook, so no later wait calls back into this object
    // after its members are gone.
    clUpdateWaiter::setWait(clUpdateWaiter::Wait());
    // Teardown runs from dependents to owners: the link and the view are dropped before the server
    // they talk to.
    m_answers.reset();
    m_user.reset();
    m_link.reset();
    m_view.reset();
    m_server.reset();
}

void tst_reservationserver::init()
{
    // The old answer script is dropped before the user is replaced, and a new one is made after,
    // so each test's shown() list starts empty.
    m_answers.reset();
    m_user.reset(new clTestUser(1, "admin"));
    m_answers.reset(new clAnswerScript);
    // A failure test before this one may have left the station offline.
    if (!m_link->remote()->IsOnline(0))
        goOnline();
    // Queue rows left by earlier tests are removed so that queueRows checks see only the current
    // test's entries; the lock setting is removed so locking starts from its default.
    db()->ExecSQL("DELETE FROM ltqueue");
    db()->ExecSQL("DELETE FROM thostelsetting WHERE key='LockResGuests'");
}

void tst_reservationserver::goOnline()
{
    // Queue entries from a failed test are dropped before SetOnline is called.
    db()->ExecSQL("DELETE FROM ltqueue");
    m_link->remote()->SetOnline();
    QVERIFY(m_link->remote()->IsOnline(0));
}

QVariant tst_reservationserver::serverValue(const QString &sql, const QVariantList &values)
{
    return m_view->value(sql, values);
}

void tst_reservationserver::serverExec(const QString &sql, const QVariantList &values)
{
    // A failure is reported with the SQL text; QVERIFY2 returns only from this helper, so the
    // calling test carries on.
    QVERIFY2(m_view->exec(sql, values), qPrintable(sql));
}

// The station starts from a copy of the hostel's tables, as a download gives it.
void tst_reservationserver::copyServerTables()
{
    // The server's hostel file is attached under the schema name srv, so each table can be copied
    // with one INSERT … SELECT.
    QVERIFY(db()->ExecSQL("ATTACH DATABASE ? AS srv",
                          {m_server->server().context().database().hostelPath(
                              server::DemoAccounts::demoHostelId())}));
    for (const char *table : {"thostelsetting", "tzimmer", "tbett", "tpreiskat", "tdatum", "talterskat",
                              "tpreis", "treservation", "tperson", "tbelegung", "tgast", "tdetailtyp",
                              "tgastdetail", "tzahlungsart", "tzusatzleistung", "tzusatz_preis",
                              "tbuchungskanal", "tland"}) {
        // Each table is emptied before the copy, so rows already in the station's database can't
        // clash with the server's; SELECT * requires both sides to have the same column order.
        db()->ExecSQL(QString("DELETE FROM main.%1").arg(table));
        QVERIFY2(db()->ExecSQL(QString("INSERT INTO main.%1 SELECT * FROM srv.%1").arg(table)), table);
    }
    QVERIFY(db()->ExecSQL("DETACH DATABASE srv"));
}

void tst_reservationserver::applyServerChanges()
{
    QVERIFY(m_view->applyChanges(db()));
}

// Builds a new reservation (res_nr 0) of beds persons, one per consecutive bed starting at
// m_beds[firstBed]. Example: dayOffset 2 and nights 3 give arrival m_firstDay+2 and abreise
// m_firstDay+5, which is three nights. The remark holds an apostrophe and a semicolon so that
// quoting is exercised on every save.
clDict tst_reservationserver::newRecord(int firstBed, int beds, int dayOffset, int nights)
{
    const QDate arrival = m_firstDay.addDays(dayOffset);
    clDict record = {{"res_nr", 0}, {"id_parent", 0}, {"id_gast", 0},
                     {"ankunft", dateKeyText(arrival)}, {"dauer", nights},
                     {"abreise", dateKeyText(arrival.addDays(nights))}, {"status", 0},
                     {"id_buchungskanal", 0}, {"bezahlt", 0}, {"bemerkung", "it's; new"}};
    for (int i = 0; i < beds; ++i) {
        const QString n = QString::number(i);
        db()->SetPersonBed(record, i, m_beds.at(firstBed + i), 0, -1, 1, 0);
        // Every person gets the same price string, keyed by person index, e.g. preis0 and preis1
        // for two beds.
        record.insert("preis" + n, "20.00");
    }
    return record;
}

void tst_reservationserver::newReservationRoundTrip()
{
    clDict record = newRecord(0, 2, 0, 3);
    // Extra fields (per-night prices, rate, discount and a payment row with its text) that must
    // survive the trip to the server and back into the replica.
    record.insert("pricePerNight0", "[19.00,20.00,21.00]");
    record.insert("rate_id", "FLEX");
    record.insert("qexDiscount", "NULL");
    record.insert("p_art0", 1);
    record.insert("p_datum0", 1700000000);
    record.insert("p_betrag0", "40.00");
    record.insert("p_text0", "Anzahlung; bar");

    // Two persons for three nights each must yield two tperson rows and 2×3=6 tbelegung rows on
    // the server.
    const int resNr = db()->UpdateReservation(record, 1);
    QVERIFY(resNr > 0);
    QVERIFY(m_link->remote()->IsOnline(0));
    // The save writes the server's last_update back into the record, and the two must match.
    QCOMPARE(record.value("last_update").toString(),
             serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {resNr}).toString());
    const QVariant id = serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {resNr});
    QCOMPARE(serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=?", {id}).toInt(), 2);
    QCOMPARE(serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                         " WHERE id_reservation=?", {id}).toInt(), 6);
    QCOMPARE(serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             QString("it's; new"));

    // The update pass brings the server's rows into the replica.
    const clDict back = db()->GetReservation(resNr);
    QCOMPARE(back.value("reservation_id"), id);
    QCOMPARE(back.value("bemerkung").toString(), QString("it's; new"));
    QCOMPARE(back.value("rate_id").toString(), QString("FLEX"));
    QCOMPARE(back.value("qexDiscount").toString(), QString("NULL"));
    QCOMPARE(back.value("p_text0").toString(), QString("Anzahlung; bar"));
    QVERIFY(back.value("zahlung_id0").toInt() > 0);
    QCOMPARE(back.value("id_bett0").toInt(), m_beds.at(0));
    QCOMPARE(back.value("pricePerNight0").toString(), QString("[19.00,20.00,21.00]"));
    // A save that reached the server leaves nothing queued.
    QVERIFY(clResFixture::queueRows(db()).isEmpty());
}

void tst_reservationserver::changedReservationDropsPerson()
{
    // Persons on m_beds[2] and m_beds[3] for two nights; RemovePerson then drops the second
    // person, the one on m_beds[3].
    clDict record = newRecord(2, 2, 0, 2);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    clDict stored = db()->GetReservation(resNr);
    const int kept = stored.value("person_id0").toInt();
    clDB::RemovePerson(stored, 1);
    stored.insert("bemerkung", "one left");
    // Saving the changed record keeps the same reservation number. The server must keep only
    // person 0, with the same person_id, and must hold no bed nights on m_beds[3] for this
    // reservation.
    QCOMPARE(db()->UpdateReservation(stored, 0), resNr);
    const QVariant id = stored.value("reservation_id");
    QCOMPARE(serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=?", {id}).toInt(), 1);
    QCOMPARE(serverValue("SELECT person_id FROM tperson WHERE id_reservation=?", {id}).toInt(), kept);
    QCOMPARE(serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                         " WHERE id_reservation=? AND id_bett=?", {id, m_beds.at(3)}).toInt(), 0);
    const clDict back = db()->GetReservation(resNr);
    QCOMPARE(back.value("bemerkung").toString(), QString("one left"));
    QVERIFY(!back.contains("person_id1"));
    // The replica must agree with the server after the change log is applied.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                              " WHERE id_reservation=? AND id_bett=?", {id, m_beds.at(3)}).toInt(), 0);
}

void tst_reservationserver::takenBed_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("conflict");
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("dayOffset");

    // First stay on m_beds[4] covers offsets 10 and 11; the second starts at 11, so both claim
    // that bed for night 11. With allowKonflikt the second is saved, marked with the bed id as
    // konflikt, and no bed is read back for it.
    QTest::newRow("allowKonflikt") << "allowKonflikt" << true << 1 << 0 << 10;
    // The person's only bed is taken: the server refuses a person without
    // nights, and the user is told the bed was booked elsewhere.
    QTest::newRow("allowPart") << "allowPart" << false << 0 << 0 << 14;
}

void tst_reservationserver::takenBed()
{
    QFETCH(QString, flag);
    QFETCH(bool, saved);
    QFETCH(int, conflict);
    QFETCH(int, nights);
    QFETCH(int, dayOffset);

    const int day = dayOffset;
    // first and second share bed index 4 and overlap by exactly one night, because second starts
    // one day later and both last two nights.
    clDict first = newRecord(4, 1, day, 2);
    QVERIFY(db()->UpdateReservation(first, 0) > 0);
    clDict second = newRecord(4, 1, day + 1, 2);
    second.insert(flag, true);
    // Reservations counted before the attempt, so a refusal can be shown to have stored nothing.
    const int stored = serverValue("SELECT COUNT(*) FROM treservation").toInt();
    const int resNr = db()->UpdateReservation(second, 0);
    QCOMPARE(resNr > 0, saved);
    if (!saved) {
        QCOMPARE(serverValue("SELECT COUNT(*) FROM treservation").toInt(), stored);
        QVERIFY(m_link->remote()->IsOnline(0));
        const QString told = m_answers->shown().last().text;
        // Only the translated text before its placeholder is compared, because the argument filled
        // in is not known here.
        QVERIFY(told.startsWith(clBedNights::tr("BookedElsewhere %1").section('%', 0, 0)));
        // The user sees the booked-elsewhere text rather than the server's raw reason.
        QVERIFY(!told.contains("person without nights"));
        return;
    }
    const QVariant id = serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {resNr});
    QCOMPARE(serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=?", {id}).toInt(), 1);
    QCOMPARE(serverValue("SELECT konflikt FROM tperson WHERE id_reservation=?", {id}).toInt(),
             conflict ? m_beds.at(4) : 0);
    QCOMPARE(serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                         " WHERE id_reservation=?", {id}).toInt(), nights);
    const clDict back = db()->GetReservation(resNr);
    QCOMPARE(back.value("konflikt0").toInt(), conflict ? m_beds.at(4) : 0);
    QVERIFY(back.value("id_bett0").isNull());
}

void tst_reservationserver::crossChangeIsSavedAndReported()
{
    clDict record = newRecord(5, 1, 20, 1);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    clDict stale = db()->GetReservation(resNr);
    // A last_update far in the future on the server makes the stale record's timestamp differ from
    // the server's, which is the case checked here.
    serverExec("UPDATE treservation SET last_update='2099-01-01 00:00:00' WHERE res_nr=?", {resNr});
    stale.insert("bemerkung", "mine");
    // A cross change is still saved: the server takes "mine", and exactly one message tells the
    // user.
    QCOMPARE(db()->UpdateReservation(stale, 0), resNr);
    QCOMPARE(serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             QString("mine"));
    QCOMPARE(m_answers->shown().size(), 1);
    QCOMPARE(m_answers->shown().first().text, db()->tr("UpdateReservationCrosschange."));
}

// Straight to the server, without the client's own test: a person without
// a bed, and a stay without nights, are refused with the reason.
void tst_reservationserver::personWithoutNightsIsRefused_data()
{
    QTest::addColumn<int>("bed");
    QTest::addColumn<int>("nights");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("told");
    // "no bed": person 0 is sent with bed id 0 and two nights. "no night": a bed is kept but dauer
    // is set to 0. Each row pairs the server's reason text with the message the client shows.
    QTest::newRow("no bed") << 0 << 2 << "person without nights" << clDB::tr("PersonWithoutNights");
    QTest::newRow("no night") << 1 << 0 << "stay of no nights in a new reservation" << clDB::tr("NewStayWithoutNights");
}

void tst_reservationserver::personWithoutNightsIsRefused()
{
    QFETCH(int, bed);
    QFETCH(int, nights);
    QFETCH(QString, error);
    QFETCH(QString, told);
    clDict record = newRecord(8, 1, 50, 2);
    if (bed == 0)
        record.insert("id_bett0", 0);
    // Only dauer is overwritten; ankunft and abreise stay as newRecord set them.
    record.insert("dauer", nights);
    const int before = serverValue("SELECT COUNT(*) FROM treservation").toInt();
    // SendRequest goes to the server directly, bypassing the client's own checks in
    // UpdateReservation.
    const clDict reply = m_link->remote()->SendRequest("updatereservation.php", record);
    QVERIFY(clDB::refusedForReason(reply));
    QCOMPARE(reply.value("error").toString(), error);
    QCOMPARE(serverValue("SELECT COUNT(*) FROM treservation").toInt(), before);
    // The client refuses it before it sends anything.
    const int sent = m_server->journal().count("updatereservation.php");
    QCOMPARE(db()->UpdateReservation(record, 0), 0);
    QCOMPARE(m_answers->shown().last().text, told);
    QCOMPARE(m_server->journal().count("updatereservation.php"), sent);
}

// A stored reservation of two persons sent with no night: the server refuses
// it naming the reservation, and the persons keep their bed nights; the
// client says so before it sends anything.
void tst_reservationserver::storedStayWithoutNightsIsRefused()
{
    clDict stored = newRecord(0, 2, 90, 2);
    const int resNr = db()->UpdateReservation(stored, 0);
    QVERIFY(resNr > 0);
    const QString nights = "SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                           " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?";
    // Two persons for two nights each is four bed nights; the refusal must leave all four in place
    // and dauer at 2.
    QCOMPARE(serverValue(nights, {resNr}).toInt(), 4);
    clDict record = db()->GetReservation(resNr);
    record.insert("dauer", 0);
    const clDict reply = m_link->remote()->SendRequest("updatereservation.php", record);
    QVERIFY(clDB::refusedForReason(reply));
    // For a stored reservation the server's reason names it by number.
    QCOMPARE(reply.value("error").toString(), QString("stay of no nights in reservation %1").arg(resNr));
    QCOMPARE(serverValue(nights, {resNr}).toInt(), 4);
    QCOMPARE(serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {resNr}).toInt(), 2);
    const int sent = m_server->journal().count("updatereservation.php");
    QCOMPARE(db()->UpdateReservation(record, 0), 0);
    QCOMPARE(m_answers->shown().last().text, db()->tr("StayWithoutNights %1").arg(resNr));
    QCOMPARE(m_server->journal().count("updatereservation.php"), sent);
}

void tst_reservationserver::stayOutsideTheCalendarIsRefused_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("fromLastDay"); // the arrival sent, in days after the calendar's last day
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("firstOutside"); // in days after the calendar's last day
    QTest::addColumn<int>("bed");
    // Row 1: the stay is stored on lastDay-1 and lastDay, then sent from lastDay-1 with 4 nights,
    // that is lastDay-1 to lastDay+2. The first night outside is lastDay+1 and the last is
    // lastDay+2.
    QTest::newRow("stored stay lengthened two nights past") << true << -1 << 4 << 1 << 0;
    // Row 2: nights lastDay+3 and lastDay+4, all outside. Row 3: lastDay+1 and +2. Row 4: lastDay
    // to lastDay+2, so lastDay+1 is the first outside. The stored rows use beds 0 and 2; the new
    // rows never store, so they can share bed 4.
    QTest::newRow("stored stay moved wholly past") << true << 3 << 2 << 3 << 2;
    QTest::newRow("new stay wholly past") << false << 1 << 2 << 1 << 4;
    QTest::newRow("new stay running past") << false << 0 << 3 << 1 << 4;
}

// A stay with nights the server's calendar has no day for is refused whole,
// naming the reservation and those nights: a stored one keeps its nights and
// dates, a new one is not stored. The client says so before it sends.
void tst_reservationserver::stayOutsideTheCalendarIsRefused()
{
    QFETCH(bool, stored);
    QFETCH(int, fromLastDay);
    QFETCH(int, nights);
    QFETCH(int, firstOutside);
    QFETCH(int, bed);
    // The calendar's last day is the highest key in the server's tdatum.
    const QDate lastDay = dateFromKeyText(QString::number(serverValue("SELECT MAX(datum) FROM tdatum").toInt()));
    // The calendar must reach well past m_firstDay for the stays of the other tests to fit inside
    // it.
    QVERIFY(lastDay > m_firstDay.addDays(100));
    const int lastOffset = int(m_firstDay.daysTo(lastDay));
    int resNr = 0;
    // Starting at lastOffset-1 with two nights places the stay on lastDay-1 and lastDay, both
    // inside the calendar, so the stored version is valid.
    clDict record = newRecord(bed, 2, lastOffset - 1, 2);
    if (stored) {
        resNr = db()->UpdateReservation(record, 0);
        QVERIFY(resNr > 0);
        record = db()->GetReservation(resNr);
    }
    const QDate arrival = lastDay.addDays(fromLastDay);
    record.insert("ankunft", dateKeyText(arrival));
    record.insert("dauer", nights);
    record.insert("abreise", dateKeyText(arrival.addDays(nights)));
    const QString bedNights = "SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                              " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?";
    const int reservations = serverValue("SELECT COUNT(*) FROM treservation").toInt();
    const clDict reply = m_link->remote()->SendRequest("updatereservation.php", record);
    QVERIFY(clDB::refusedForReason(reply));
    const QDate firstNight = lastDay.addDays(firstOutside);
    // The last night is the day before departure, hence nights-1.
    const QDate lastNight = arrival.addDays(nights - 1);
    QCOMPARE(reply.value("error").toString(),
             QString("nights outside the calendar in %1: %2 to %3")
                 .arg(stored ? QString("reservation %1").arg(resNr) : QString("a new reservation"),
                      firstNight.toString(Qt::ISODate), lastNight.toString(Qt::ISODate)));
    QCOMPARE(serverValue("SELECT COUNT(*) FROM treservation").toInt(), reservations);
    if (stored) {
        QCOMPARE(serverValue(bedNights, {resNr}).toInt(), 4);
        // A refused stored stay keeps its original arrival, lastDay-1, and its two nights.
        QCOMPARE(serverValue("SELECT ankunft || '/' || dauer FROM treservation WHERE res_nr=?", {resNr}).toString(),
                 dateKeyText(lastDay.addDays(-1)) + "/2");
    }
    const int sent = m_server->journal().count("updatereservation.php");
    QCOMPARE(db()->UpdateReservation(record, 0), 0);
    QCOMPARE(m_answers->shown().last().text,
             stored ? db()->tr("StayOutsideCalendar %1 %2 %3").arg(resNr).arg(shownDate(firstNight), shownDate(lastNight))
                    : db()->tr("NewStayOutsideCalendar %1 %2").arg(shownDate(firstNight), shownDate(lastNight)));
    QCOMPARE(m_server->journal().count("updatereservation.php"), sent);
}

void tst_reservationserver::unknownGuestIsRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("guest");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("refused");
    // key is the field that names the guest; guest is "deleted" (created then deleted), "never
    // given" (a number other than the one created) or "kept". Each row uses its own day offset.
    QTest::newRow("main guest deleted") << "id_gast" << "deleted" << 70 << true;
    QTest::newRow("person's guest deleted") << "id_gast0" << "deleted" << 73 << true;
    QTest::newRow("second person's guest never given") << "id_gast1" << "never given" << 76 << true;
    QTest::newRow("person's guest kept") << "id_gast1" << "kept" << 79 << false;
}

// Another station deleted a guest that no stored reservation named; a save
// naming it afterwards (main guest or a person's guest) stores nothing and
// names the number. The client says so and stays online with nothing queued.
void tst_reservationserver::unknownGuestIsRefused()
{
    QFETCH(QString, key);
    QFETCH(QString, guest);
    QFETCH(int, day);
    QFETCH(bool, refused);
    // The guest is created straight on the server, as another station would create it.
    const clDict made = m_link->remote()->SendRequest("updategast.php",
                                                      {{"gast_id", 0}, {"name", "Weg"}, {"vorname", "Wanda"}});
    const int guestId = made.value("gast_id").toInt();
    QVERIFY(guestId > 0);
    if (guest != "kept")
        QVERIFY(clDB::ReplyOk(m_link->remote()->SendRequest("deletegast.php", {{"gast_id", guestId}})));
    // For "never given", the number sent is the created id plus 1000, a different number from any
    // guest made here.
    const int sentGuest = guest == "never given" ? guestId + 1000 : guestId;
    clDict record = newRecord(4, 2, day, 2);
    record.insert(key, sentGuest);
    const int reservations = serverValue("SELECT COUNT(*) FROM treservation").toInt();
    const int persons = serverValue("SELECT COUNT(*) FROM tperson").toInt();

    // Sent with two persons on beds 4 and 5; a refusal must add no reservation and no person row.
    const clDict reply = m_link->remote()->SendRequest("updatereservation.php", record);
    QCOMPARE(clDB::namesUnknownGuest(reply), refused);
    QCOMPARE(serverValue("SELECT COUNT(*) FROM treservation").toInt(), reservations + (refused ? 0 : 1));
    QCOMPARE(serverValue("SELECT COUNT(*) FROM tperson").toInt(), persons + (refused ? 0 : 2));
    if (!refused) {
        QVERIFY(reply.value("error").toString().isEmpty());
        // With the guest kept, the save goes through and exactly one person names the guest.
        QCOMPARE(serverValue("SELECT COUNT(*) FROM tperson WHERE id_gast=?", {guestId}).toInt(), 1);
        return;
    }
    // The reply names the exact guest number that was sent.
    QCOMPARE(reply.value("unknown_guest").toInt(), sentGuest);

    const int sent = m_server->journal().count("updatereservation.php");
    QCOMPARE(db()->UpdateReservation(record, 0), 0);
    // Unlike the other refusals, the client does send this one (the journal count grows by one),
    // and it then handles the refusal.
    QCOMPARE(m_server->journal().count("updatereservation.php"), sent + 1);
    QCOMPARE(m_answers->shown().last().text, db()->tr("ReservationNamesDeletedGuest %1").arg(sentGuest));
    // A refusal naming an unknown guest neither takes the station offline nor queues anything, and
    // the server still holds nothing new.
    QVERIFY(m_link->remote()->IsOnline(0));
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltqueue").toInt(), 0);
    QCOMPARE(serverValue("SELECT COUNT(*) FROM treservation").toInt(), reservations);
    QCOMPARE(serverValue("SELECT COUNT(*) FROM tperson").toInt(), persons);
}

void tst_reservationserver::refusalKeepsTheStationOnline()
{
    clDict first = newRecord(6, 1, 30, 2);
    QVERIFY(db()->UpdateReservation(first, 0) > 0);
    const int before = serverValue("SELECT COUNT(*) FROM treservation").toInt();
    // Same bed index and same day as first, so the two stays clash on night 30; without an allow
    // flag the save is refused and returns 0.
    clDict second = newRecord(6, 1, 30, 1);
    QCOMPARE(db()->UpdateReservation(second, 0), 0);
    QVERIFY(m_link->remote()->IsOnline(0));
    QCOMPARE(serverValue("SELECT COUNT(*) FROM treservation").toInt(), before);
    QVERIFY(clResFixture::queueRows(db()).isEmpty());
}

void tst_reservationserver::failedSaveGoesOffline()
{
    // The server is made to answer updatereservation.php with status 500, a failure rather than a
    // refusal.
    m_server->faults().answerStatus(500, 1, "updatereservation.php");
    clDict record = newRecord(7, 1, 40, 1);
    const int local = db()->UpdateReservation(record, 0);
    // On failure the reservation is kept locally under a negative number, at most -2, and the
    // station goes offline.
    QVERIFY(local <= -2);
    QVERIFY(!m_link->remote()->IsOnline(0));
    const QStringList rows = clResFixture::queueRows(db());
    // Two queue rows: the failed request (Data:0 for a new reservation) and an RU entry carrying
    // the local number.
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[0].startsWith("Reason:updatereservation.php|Data:0|Result:"));
    QCOMPARE(rows[1], "RU" + QString::number(local));
    QCOMPARE(db()->GetReservation(local).value("id_bett0").toInt(), m_beds.at(7));
    // The local-only reservation and its occupancy are removed so they don't remain in the replica
    // for later tests.
    db()->DeleteReservationLocal(local);
    db()->CleanOccupancy();
}

void tst_reservationserver::guestSaveAndDelete()
{
    clDict guest = {{"gast_id", 0}, {"name", "O'Hara"}, {"vorname", "Kim"}, {"id_land", 0},
                    {"detail1-6", "kim@example.org"}};
    const int gastId = db()->UpdateGast(guest);
    QVERIFY(gastId > 0);
    QCOMPARE(serverValue("SELECT name FROM tgast WHERE gast_id=?", {gastId}).toString(), QString("O'Hara"));
    clDict back = db()->GetGast(gastId);
    QCOMPARE(back.value("vorname").toString(), QString("Kim"));
    // The e-mail detail is compared only when the read-back holds it and the value is not that
    // marker string.
    if (back.contains("detail1-6") && back.value("detail1-6") != "%%%---%%%")
        QCOMPARE(back.value("detail1-6").toString(), QString("kim@example.org"));

    back.insert("vorname", "Kimberly");
    QCOMPARE(db()->UpdateGast(back), gastId);
    QCOMPARE(db()->GetGast(gastId).value("vorname").toString(), QString("Kimberly"));

    QVERIFY(db()->DeleteGast(gastId));
    QCOMPARE(serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {gastId}).toInt(), 0);
    // After deletion, reading the guest back gives a dict without gast_id.
    QVERIFY(!db()->GetGast(gastId).contains("gast_id"));
    QVERIFY(m_link->remote()->IsOnline(0));
}

void tst_reservationserver::guestCrossChangeAndFailure()
{
    clDict guest = {{"gast_id", 0}, {"name", "Berg"}, {"vorname", "Ida"}};
    const int gastId = db()->UpdateGast(guest);
    QVERIFY(gastId > 0);
    clDict stale = db()->GetGast(gastId);
    // A last_change far in the future on the server makes the stale copy's timestamp differ, as in
    // the reservation cross change.
    serverExec("UPDATE tgast SET last_change='2099-01-01 00:00:00' WHERE gast_id=?", {gastId});
    stale.insert("bemerkungen", "mine");
    QCOMPARE(db()->UpdateGast(stale), gastId);
    QCOMPARE(m_answers->shown().size(), 1);
    QCOMPARE(m_answers->shown().first().text, db()->tr("UpdateGastCrosschange."));
    QCOMPARE(serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {gastId}).toString(),
             QString("mine"));

    // From here the guest save fails with status 500. It still returns the guest id, keeps the
    // change in the replica, goes offline and queues the request plus a GU entry.
    m_server->faults().answerStatus(500, 1, "updategast.php");
    stale.insert("bemerkungen", "offline");
    QCOMPARE(db()->UpdateGast(stale), gastId);
    QVERIFY(!m_link->remote()->IsOnline(0));
    const QStringList rows = clResFixture::queueRows(db());
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[0].startsWith("Reason:updategast.php|Data:" + QString::number(gastId) + "|"));
    QCOMPARE(rows[1], "GU" + QString::number(gastId));
    QCOMPARE(db()->GetGast(gastId).value("bemerkungen").toString(), QString("offline"));
}

void tst_reservationserver::cancellations()
{
    clDict single = newRecord(0, 1, 60, 2);
    const int resNr = db()->UpdateReservation(single, 0);
    QVERIFY(resNr > 0);
    const QString lastUpdate = single.value("last_update").toString();
    // Cancelling needs the last_update the save wrote into the record.
    QVERIFY(db()->StornoReservation(resNr, "Gast krank", lastUpdate));
    // Status 5 marks a cancelled reservation. The remark starts with the reason, followed by who
    // cancelled it, taken from the test user "admin".
    QCOMPARE(serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    QVERIFY(serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr})
                .toString().startsWith("Gast krank\ncancelled by: admin |"));
    const clDict back = db()->GetReservation(resNr);
    QCOMPARE(back.value("status").toInt(), 5);
    // A cancelled reservation reads back without persons.
    QVERIFY(!back.contains("person_id0"));

    clDict head = newRecord(1, 1, 70, 1);
    const int headNr = db()->UpdateReservation(head, 0);
    const int headId = db()->GetReservation(headNr).value("reservation_id").toInt();
    clDict member = newRecord(2, 1, 70, 1);
    // The member points at the head's reservation_id; the head is then saved again pointing at
    // itself, which makes the two a group.
    member.insert("id_parent", headId);
    const int memberNr = db()->UpdateReservation(member, 0);
    head = db()->GetReservation(headNr);
    head.insert("id_parent", headId);
    QCOMPARE(db()->UpdateReservation(head, 0), headNr);
    // Cancelling through the member cancels both, which the replica must show, without any message
    // to the user.
    QVERIFY(db()->StornoGroupReservation(memberNr, "Gruppe weg"));
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM treservation WHERE res_nr IN (?, ?) AND status=5",
                              {headNr, memberNr}).toInt(), 2);
    QVERIFY(m_answers->shown().isEmpty());
}

void tst_reservationserver::failedCancellationCancelsLocally()
{
    clDict record = newRecord(3, 1, 80, 1);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    m_server->faults().answerStatus(500, 1, "stornoreservation.php");
    // The cancellation returns true even though the server call fails, because it is carried out
    // locally.
    QVERIFY(db()->StornoReservation(resNr, "weg", record.value("last_update").toString()));
    QVERIFY(!m_link->remote()->IsOnline(0));
    // The server still shows status 0, while the replica shows 5 and an RS entry waits in the
    // queue.
    QCOMPARE(serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);
    QCOMPARE(db()->QueryValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    const QStringList rows = clResFixture::queueRows(db());
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[0].startsWith("Reason:stornoreservation.php|Data:" + QString::number(resNr) + "|"));
    QCOMPARE(rows[1], "RS" + QString::number(resNr));
}

void tst_reservationserver::locks_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("questions");

    // setting is the LockResGuests value. With 0 the user is asked and an Ok answer overrides the
    // other station's lock; with 1 the user is told and refused; with 2 the refusal is silent;
    // with -1 no locking is done and the lock always succeeds.
    QTest::newRow("override after the question") << "0" << int(QMessageBox::Ok) << true << 1;
    QTest::newRow("no override") << "0" << int(QMessageBox::Cancel) << false << 1;
    QTest::newRow("refused with a message") << "1" << int(QMessageBox::Ok) << false << 1;
    QTest::newRow("refused silently") << "2" << int(QMessageBox::Ok) << false << 0;
    QTest::newRow("no locking") << "-1" << int(QMessageBox::Ok) << true << 0;
}

void tst_reservationserver::locks()
{
    QFETCH(QString, setting);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(int, questions);

    db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('LockResGuests', ?)", {setting});
    // Every question the client asks in this row gets this answer.
    m_answers->defaultAnswer = answer;
    // Free, own and released locks.
    QVERIFY(db()->ManageLock(true, "treservation", 900001));
    QVERIFY(db()->ManageLock(true, "treservation", 900001));
    QVERIFY(db()->ManageLock(false, "treservation", 900001));
    QVERIFY(m_answers->shown().isEmpty());

    // A lock on the server held under another station's name, so that the client meets a foreign
    // lock.
    serverExec("INSERT OR REPLACE INTO slock (table_name, record_id, station_name)"
               " VALUES ('tgast', 900002, 'Kasse_0123456789abcdef0123456789abcdef')");
    QCOMPARE(db()->ManageLock(true, "tgast", 900002), result);
    QCOMPARE(m_answers->shown().size(), questions);
    if (questions > 0)
        QVERIFY(m_answers->shown().first().text.contains("Kasse"));
    // Releasing the foreign lock succeeds only in the no-locking row. In every row the server's
    // lock row still names the other station afterwards.
    QCOMPARE(db()->ManageLock(false, "tgast", 900002), setting == "-1");
    QCOMPARE(serverValue("SELECT station_name FROM slock WHERE record_id=900002").toString().left(6),
             QString("Kasse_"));
}

void tst_reservationserver::failedLockGoesOffline()
{
    // A lock on a table name the server doesn't accept fails. It takes the station offline and
    // queues only the request row, with no second entry as saves have.
    QVERIFY(!db()->ManageLock(true, "tnotalock", 5));
    QVERIFY(!m_link->remote()->IsOnline(0));
    const QStringList rows = clResFixture::queueRows(db());
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].startsWith("Reason:managelock.php|Data:tabelle:tnotalock  element:5|Result:"));
}

// The station's own update thread fetches the change through the update
// feed: the save returns once the replica holds the server's rows.
void tst_reservationserver::realUpdatePassBringsTheSave()
{
    db()->StartUpdateThread();
    // The thread starts with the calling thread's priority; the save below then waits on it rather
    // than on the test hook.
    db()->m_pUpdateThread->start(QThread::InheritPriority);
    clDict record = newRecord(6, 1, 90, 2);
    record.insert("bemerkung", "via feed; really");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const clDict back = db()->GetReservation(resNr);
    QCOMPARE(back.value("bemerkung").toString(), QString("via feed; really"));
    QCOMPARE(back.value("id_bett0").toInt(), m_beds.at(6));
    // The cancellation too must reach the replica through the real update pass.
    QVERIFY(db()->StornoReservation(resNr, "weg", record.value("last_update").toString()));
    QCOMPARE(db()->GetReservation(resNr).value("status").toInt(), 5);
    db()->StopUpdateThread();
    // After the thread stops, the hook from initTestCase is installed again, so any later wait
    // applies the server's changes as before.
    clUpdateWaiter::setWait([this] { applyServerChanges(); });
}

// QtTest runs the private slots in their declared order, calling init before each test function
// and each data row.
QTEST_MAIN(tst_reservationserver)
#include "tst_reservationserver.moc"

