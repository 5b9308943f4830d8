#include "DlgResolveConflicts.h"
#include "FaultInjector.h"
#include "clConflictListEntry.h"
#include "RequestJournal.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clRecordNames.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "shownDate.h"
#include "thUpdate.h"

#include <QAbstractItemView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// What the server refuses of a station's offline work or of its answers in
// the conflict list, against the local booking server with a second desk:
// a guest entered offline whose booking follows her in the queue keeps her
// booking's guest (or the booking waits, listed), nothing is stored twice,
// and the desk is told; an answer the server refuses stores nothing and
// leaves the desk its choice.
class tst_refusedofflinerecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void refusedNewGuestKeepsHerBooking();
    void refusedNewGuestLeftOutOfKnownBooking();
    void refusedNewRecordsNamedAsTyped_data();
    void refusedNewRecordsNamedAsTyped();
    void heldBookingTellsItsPayment_data();
    void heldBookingTellsItsPayment();
    void refusedDeletionStaysListed();
    void refusedGuestDeletionStaysListed();
    void refusedAnswerLeavesTheChoice_data();
    void refusedAnswerLeavesTheChoice();
    void refusedBedConflictSendIsOneEntry_data();
    void refusedBedConflictSendIsOneEntry();
    void refusedSecondSendGoesWithItsDeletedReservation_data();
    void refusedSecondSendGoesWithItsDeletedReservation();
    void refusedMergedGuestSendIsOneEntry();
    void refusedSendListedAgainKeepsWhereAndWhen();

private:
    clDB *db() const { return m_station->db(); }
    // Books a stay in a bed the second desk books meanwhile (or adds a
    // person in it), offline, and connects again; the server refuses the
    // replay's second send for reason. The stay's number, 0 when it failed.
    int storeRefusedBedConflict(bool madeOffline, const QString &remark, const QString &reason);
    // Whether text names this station and a time between from and to, as a
    // refusal that came while the station sent names where and when.
    bool namesThisStationBetween(const QString &text, const QDateTime &from, const QDateTime &to) const;
    // Offline, this desk changes a guest's remark and passport number, the
    // second desk her remark; the server refuses the replay's merged send
    // for reason, between before and after. Her number, 0 when it failed.
    int refuseMergedGuestSend(const QString &reason, QDateTime &before, QDateTime &after);

    std::unique_ptr<clReplayStation> m_station;
    int m_round = 0;
};

void tst_refusedofflinerecords::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_refusedofflinerecords::cleanupTestCase()
{
    m_station.reset();
}

void tst_refusedofflinerecords::init()
{
    m_station->faults().ignoreCrossChangeHold(false);
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
    ++m_round;
}

// Offline, a new guest is entered and booked for two nights; the server
// refuses the guest. The booking is not stored without a guest unasked:
// either it holds a guest of her name, or it waits listed for the desk.
void tst_refusedofflinerecords::refusedNewGuestKeepsHerBooking()
{
    const QString name = QString("Abgewiesen%1").arg(m_round);
    const QString remark = QString("booked offline for %1").arg(name);
    m_station->goOffline("internet down");
    clGuestDict guest = {{"gast_id", 0},          {"name", name},     {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", "R100"}, {"bemerkungen", "offline"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr < 0);
    clReservationDict record = m_station->newRecord(0, 1, 6 * m_round, 2, guestNr);
    record.insert("bemerkung", remark);
    QVERIFY(db()->UpdateReservation(record, 0) < 0);
    // Behind both in the queue, a booking of its own.
    clReservationDict other = m_station->newRecord(1, 1, 6 * m_round, 2);
    const QString otherRemark = QString("booked after %1").arg(name);
    other.insert("bemerkung", otherRemark);
    QVERIFY(db()->UpdateReservation(other, 0) < 0);
    m_station->faults().refuse("document number not accepted", 1, "updategast.php");
    QVERIFY(m_station->reconnect());
    m_station->faults().clear();
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE bemerkung=?", {otherRemark}).toInt(), 1);

    const QVariant stored =
        m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE bemerkung=?", {remark});
    QVERIFY2(stored.toInt() <= 1, "the booking stored twice");
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QVERIFY2(std::any_of(listed.cbegin(), listed.cend(),
                         [](const clOfflineConflict &entry) {
                             return entry.kind == clOfflineConflict::GuestRefused;
                         }),
             "the desk is not told that the guest was refused");
    // Told when she was typed here, never an empty place.
    {
        const clProgramLanguage english("en");
        QVERIFY(english.isLoaded());
        for (const clOfflineConflict &entry : listed) {
            if (entry.kind != clOfflineConflict::GuestRefused)
                continue;
            const QString told = entry.explanation();
            QVERIFY2(!told.contains(QRegularExpression(" on [,.]")) && !told.contains("on ,"), qPrintable(told));
        }
    }
    if (stored.toInt() == 1) {
        const QString guestName = m_station
                                      ->serverValue("SELECT g.name FROM treservation r LEFT JOIN tgast g ON "
                                                    "g.gast_id=r.id_gast WHERE r.bemerkung=?",
                                                    {remark})
                                      .toString();
        QVERIFY2(guestName == name,
                 qPrintable(QString("the booking is stored with the guest \"%1\", not %2").arg(guestName, name)));
    } else {
        QVERIFY2(std::any_of(listed.cbegin(), listed.cend(),
                             [](const clOfflineConflict &entry) {
                                 return !entry.isGuest() && entry.holdsData();
                             }),
                 "the booking is neither stored nor listed");
    }
}

// Offline, a booking the server knows gets a new guest entered here, and
// its remark changes; the server refuses the guest. The change goes without
// her (the person keeps the guest it had), and the desk is told why.
void tst_refusedofflinerecords::refusedNewGuestLeftOutOfKnownBooking()
{
    clReservationDict online = m_station->newRecord(0, 1, 6 * m_round, 2);
    const int number = db()->UpdateReservation(online, 0);
    QVERIFY(number > 0);
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    clGuestDict guest = {{"gast_id", 0},          {"name", QString("Spaetgast%1").arg(m_round)}, {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", "R200"}, {"bemerkungen", "offline"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr < 0);
    clReservationDict record = db()->GetReservation(number);
    record.insert("id_gast0", guestNr);
    record.insert("bemerkung", "guest arrived");
    QCOMPARE(db()->UpdateReservation(record, 0), number);
    m_station->faults().refuse("document number not accepted", 1, "updategast.php");
    QVERIFY(m_station->reconnect());
    m_station->faults().clear();

    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {number}).toString(),
             QString("guest arrived"));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=(SELECT reservation_id"
                                    " FROM treservation WHERE res_nr=?) AND id_gast<0",
                                    {number})
                 .toInt(),
             0);
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    const auto left = std::find_if(listed.cbegin(), listed.cend(), [number](const clOfflineConflict &entry) {
        return entry.kind == clOfflineConflict::GuestMissing && entry.number == number;
    });
    QVERIFY2(left != listed.cend(), "the desk is not told that the booking went without her");
    QVERIFY2(left->explanation().contains("document number not accepted"), qPrintable(left->explanation()));
    // Its line in the list names the reservation saved, not a booking the server lacks.
    const clProgramLanguage english("en");
    QVERIFY(english.isLoaded());
    const QString title = left->title();
    QVERIFY2(title.contains(QString::number(number)) && title.contains("saved without") && !title.contains("not sent"),
             qPrintable(title));
}

void tst_refusedofflinerecords::refusedNewRecordsNamedAsTyped_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("de") << "de"
                        << QStringList{"Gast %1, Ida (noch nicht gespeichert): vom Server abgelehnt, nicht gespeichert",
                                       "Anreise %2: Reservierung nicht gesendet, Gast %1, Ida (noch nicht"
                                       " gespeichert) vom Server abgelehnt",
                                       "Reservierung %3, Ida (noch nicht gespeichert), Anreise %4: vom Server"
                                       " abgelehnt, nicht gespeichert"};
    QTest::newRow("en") << "en"
                        << QStringList{"Guest %1, Ida (not stored yet): refused by the server, not saved",
                                       "Arrival %2: reservation not sent, guest %1, Ida (not stored yet) refused by"
                                       " the server",
                                       "Reservation %3, Ida (not stored yet), arrival %4: refused by the server, not"
                                       " saved"};
}

// Offline, a new guest is entered and booked; another guest the server
// knows is booked on later nights. The server refuses the new guest and a
// night of the other stay. The desk knows these records by their guests'
// names: the list and what each entry tells name them so, never by the
// temporary numbers they had here, which exist nowhere on the server.
void tst_refusedofflinerecords::refusedNewRecordsNamedAsTyped()
{
    QFETCH(QString, language);
    QFETCH(QStringList, titles);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const QString known = QString("Bekannt%1").arg(m_round);
    clGuestDict stored = {{"gast_id", 0},          {"name", known},    {"vorname", "Ida"},
                          {"geburtsdatum", "19800808"}, {"pass_nummer", ""}, {"bemerkungen", "online"}};
    const int storedNr = db()->UpdateGast(stored);
    QVERIFY(storedNr > 0);
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    const QString name = QString("Vorlaeufig%1").arg(m_round);
    clGuestDict guest = {{"gast_id", 0},          {"name", name},     {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", "R400"}, {"bemerkungen", "offline"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr < 0);
    clReservationDict herBooking = m_station->newRecord(0, 1, 6 * m_round, 2, guestNr);
    const int hers = db()->UpdateReservation(herBooking, 0);
    QVERIFY(hers < 0);
    clReservationDict knownBooking = m_station->newRecord(1, 1, 6 * m_round + 3, 2, storedNr);
    const int other = db()->UpdateReservation(knownBooking, 0);
    QVERIFY(other < 0);
    m_station->faults().refuse("document number not accepted", 1, "updategast.php");
    QVERIFY(m_station->dropCalendarNight(m_station->firstDay().addDays(6 * m_round + 3)));
    QVERIFY(m_station->reconnect());
    m_station->faults().clear();
    QVERIFY(m_station->restoreCalendarNight());

    const QString arrival = shownDateOfKey(m_station->firstDay().addDays(6 * m_round).toString("yyyyMMdd"));
    const QString otherArrival =
        shownDateOfKey(m_station->firstDay().addDays(6 * m_round + 3).toString("yyyyMMdd"));
    QStringList expected = {titles.at(0).arg(name), titles.at(1).arg(name, arrival),
                            titles.at(2).arg(known, otherArrival)};
    QStringList listed = DlgResolveConflicts().entries();
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, expected);
    const QRegularExpression temporary(QString("(?<![\\d-])(%1|%2|%3)(?!\\d)").arg(guestNr).arg(hers).arg(other));
    for (const QString &title : qAsConst(listed)) {
        QString told;
        clConflictListEntry::openAnswering(title, [&told](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                told = box->text();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QVERIFY2(told.startsWith(title + "\n\n") && !told.contains(temporary), qPrintable(told));
    }
    // Left with Escape, every entry stays.
    QCOMPARE(clOfflineConflict::all(*db()).size(), listed.size());
}

void tst_refusedofflinerecords::heldBookingTellsItsPayment_data()
{
    QTest::addColumn<bool>("guestRefused");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("its new guest refused") << true << false;
    QTest::newRow("its stay refused") << false << false;
    QTest::newRow("its new guest refused, cancelled offline") << true << true;
}

// Offline, a new guest is booked and pays 30.00 at the desk; the server
// refuses the guest (or a night of the stay), so the booking waits listed.
// The payment is a fact: the server books nothing of it, and the desk that
// opens the entry reads the amount it must book again with the booking.
// A booking cancelled offline is not to be booked again. Left with Cancel
// (the question's default), the entry stays.
void tst_refusedofflinerecords::heldBookingTellsItsPayment()
{
    QFETCH(bool, guestRefused);
    QFETCH(bool, cancelled);
    const clProgramLanguage english("en");
    QVERIFY(english.isLoaded());
    const QString name = QString("Zahlgast%1").arg(m_round);
    const QString paid = QString("paid at arrival %1").arg(m_round);
    m_station->goOffline("internet down");
    clGuestDict guest = {{"gast_id", 0},          {"name", name},     {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", "R300"}, {"bemerkungen", "offline"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr < 0);
    clReservationDict record =
        m_station->withPayment(m_station->newRecord(2, 1, 6 * m_round, 2, guestNr), "30.00", paid);
    const int local = db()->UpdateReservation(record, 0);
    QVERIFY(local < 0);
    QVERIFY(!cancelled || db()->StornoReservation(local, "guest called off", QString()));
    if (guestRefused)
        m_station->faults().refuse("document number not accepted", 1, "updategast.php");
    else
        QVERIFY(m_station->dropCalendarNight(m_station->firstDay().addDays(6 * m_round + 1)));
    QVERIFY(m_station->reconnect());
    m_station->faults().clear();
    QVERIFY(guestRefused || m_station->restoreCalendarNight());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung WHERE text=?", {paid}).toInt(), 0);

    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    const auto held = std::find_if(listed.cbegin(), listed.cend(), [](const clOfflineConflict &entry) {
        return entry.holdsData() && !entry.isGuest() && entry.number < 0;
    });
    QVERIFY(held != listed.cend());
    QStringList asked;
    setMessageAnswerProvider([&asked](const clMessageQuestion &question) {
        asked << question.text;
        return question.defaultButton ? question.defaultButton : int(QMessageBox::Cancel);
    });
    clConflictListEntry::open(held->title());
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains("30.00"), qPrintable(asked.first()));
    QVERIFY2(!cancelled
                 || (asked.first().contains("cancelled offline")
                     && !asked.first().contains("book the reservation again")),
             qPrintable(asked.first()));
    QCOMPARE(clOfflineConflict::all(*db()).size(), listed.size());
}

// A reservation this station deleted offline that the other desk changed
// since; "delete it anyway" is refused by the server. Nothing is deleted,
// the entry stays with the reason, the other desk's version still there.
void tst_refusedofflinerecords::refusedDeletionStaysListed()
{
    clReservationDict online = m_station->newRecord(0, 1, 6 * m_round, 2);
    const int number = db()->UpdateReservation(online, 0);
    QVERIFY(number > 0);
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    clDict changed = db()->GetReservation(number);
    changed.insert("bemerkung", "desk2: keep it, arrives late");
    QVERIFY(db()->ExecSQL("INSERT INTO ltqueue (id_element, action) VALUES (?, 'RD')", {number}));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", changed)));
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(int(listed.first().kind), int(clOfflineConflict::Deletion));

    m_station->faults().refuse("record locked by the hostel", 1, "deletereservation.php");
    QVERIFY(listed.first().takeMine(*db()));
    QCOMPARE(m_station->faults().pendingFaults(), 0);
    m_station->faults().clear();

    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {number}).toInt(), 1);
    listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(int(listed.first().kind), int(clOfflineConflict::Deletion));
    QVERIFY2(listed.first().explanation().contains("record locked by the hostel"),
             qPrintable(listed.first().explanation()));
    // Read whole in English, it tells which choice was refused: the deletion.
    {
        const clProgramLanguage english("en");
        const QString told = listed.first().explanation();
        QVERIFY2(told.contains("refused your choice to delete the reservation anyway"), qPrintable(told));
        QVERIFY2(!told.contains("keep this station's version"), qPrintable(told));
    }
    QCOMPARE(listed.first().theirs.value("bemerkung").toString(), QString("desk2: keep it, arrives late"));
}

// A guest this station deleted offline that the other desk changed since;
// "delete anyway" is refused by the server. Nothing is deleted, and the
// entry stays with the reason, the other desk's version still there.
void tst_refusedofflinerecords::refusedGuestDeletionStaysListed()
{
    clGuestDict online = {{"gast_id", 0}, {"name", QString("Loeschgast%1").arg(m_round)}, {"vorname", "Eva"},
                          {"geburtsdatum", "19900101"}, {"pass_nummer", "S200"}, {"bemerkungen", "online"}};
    const int number = db()->UpdateGast(online);
    QVERIFY(number > 0);
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    clDict changed = db()->GetGast(number);
    changed.insert("bemerkungen", "desk2: keep her, she returns");
    QVERIFY(db()->DeleteGast(number));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", changed)));
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(int(listed.first().kind), int(clOfflineConflict::GuestDeletion));

    m_station->faults().refuse("record locked by the hostel", 1, "deletegast.php");
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::Ok); });
    QVERIFY(listed.first().takeMine(*db()));
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    QCOMPARE(m_station->faults().pendingFaults(), 0);
    m_station->faults().clear();

    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {number}).toInt(), 1);
    listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(int(listed.first().kind), int(clOfflineConflict::GuestDeletion));
    const clProgramLanguage english("en");
    const QString told = listed.first().explanation();
    QVERIFY2(told.contains("record locked by the hostel"), qPrintable(told));
    QVERIFY2(told.contains("refused your choice to delete the guest anyway"), qPrintable(told));
}

void tst_refusedofflinerecords::refusedAnswerLeavesTheChoice_data()
{
    QTest::addColumn<bool>("guest");
    QTest::newRow("reservation remark") << false;
    QTest::newRow("guest remark") << true;
}

// Both desks change the remark; this one keeps its own in the conflict
// list and the server refuses that answer. Nothing is stored, the desk is
// told the reason, and the other desk's text is still there to be taken.
void tst_refusedofflinerecords::refusedAnswerLeavesTheChoice()
{
    QFETCH(bool, guest);
    const QString field = guest ? "bemerkungen" : "bemerkung";
    const QString endpoint = guest ? "updategast.php" : "updatereservation.php";
    const QString theirs = QString("desk2: late arrival %1").arg(m_round);
    const QString mine = QString("here: pays cash %1").arg(m_round);
    int number = 0;
    clDict record;
    if (guest) {
        clGuestDict online = {{"gast_id", 0}, {"name", QString("Streitgast%1").arg(m_round)}, {"vorname", "Eva"},
                              {"geburtsdatum", "19900101"}, {"pass_nummer", "S100"}, {"bemerkungen", "online"}};
        number = db()->UpdateGast(online);
        m_station->applyServerChanges();
        record = db()->GetGast(number);
    } else {
        clReservationDict online = m_station->newRecord(0, 2, 6 * m_round, 3);
        online.insert("bemerkung", "online");
        number = db()->UpdateReservation(online, 0);
        m_station->applyServerChanges();
        record = db()->GetReservation(number);
    }
    QVERIFY(number > 0);
    m_station->goOffline("internet down");
    clDict there = record;
    there.insert(field, theirs);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", endpoint, there)));
    record.insert(field, mine);
    if (guest)
        db()->UpdateGast(record);
    else
        db()->UpdateReservation(record, 0);
    QVERIFY(m_station->reconnect());
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    const clOfflineConflict entry = listed.first();

    m_station->faults().refuse("record locked by the hostel", 1, endpoint);
    setMessageAnswerProvider([](const clMessageQuestion &question) {
        return question.buttons & QMessageBox::Save ? int(QMessageBox::Save) : int(QMessageBox::Ok);
    });
    {
        clConflictListEntry::open(entry.title());
    }
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    QCOMPARE(m_station->faults().pendingFaults(), 0);
    m_station->faults().clear();

    const QString table = guest ? "tgast" : "treservation";
    const QString key = guest ? "gast_id" : "res_nr";
    QCOMPARE(m_station->serverValue(QString("SELECT %1 FROM %2 WHERE %3=?").arg(field, table, key), {number})
                 .toString(),
             theirs);
    listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    const QString told = listed.first().explanation();
    QVERIFY2(told.contains("record locked by the hostel"), qPrintable(told));
    // The other desk's text is still offered: the desk may take it now.
    QVERIFY2(told.contains(theirs), qPrintable(told));
    QVERIFY2(listed.first().theirsAsTaken().value(field).toString() == theirs, qPrintable(told));

    // Chosen again, the same answer is stored once, under a key of its own.
    m_station->journal().clear();
    setMessageAnswerProvider([](const clMessageQuestion &question) {
        return question.buttons & QMessageBox::Save ? int(QMessageBox::Save) : int(QMessageBox::Ok);
    });
    clConflictListEntry::open(listed.first().title());
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    QCOMPARE(m_station->serverValue(QString("SELECT %1 FROM %2 WHERE %3=?").arg(field, table, key), {number})
                 .toString(),
             mine);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(m_station->keysOfDifferentRequests(endpoint), QStringList());
}

void tst_refusedofflinerecords::refusedBedConflictSendIsOneEntry_data()
{
    QTest::addColumn<bool>("madeOffline");
    QTest::newRow("booked offline") << true;
    QTest::newRow("person added offline") << false;
}

int tst_refusedofflinerecords::storeRefusedBedConflict(bool madeOffline, const QString &remark, const QString &reason)
{
    const int day = 6 * m_round + 3;
    int resNr = 0;
    clReservationDict mine;
    if (madeOffline) {
        m_station->goOffline("internet down");
        mine = m_station->newRecord(3, 1, day, 2);
    } else {
        clReservationDict online = m_station->newRecord(2, 1, day, 2);
        online.insert("bemerkung", remark);
        resNr = db()->UpdateReservation(online, 0);
        if (resNr <= 0)
            return 0;
        m_station->goOffline("internet down");
        mine = db()->GetReservation(resNr);
        db()->SetPersonBed(mine, 1, m_station->beds().at(3), 0, -1, 1, 0);
        mine.insert("preis1", "20.00");
    }
    mine.insert("bemerkung", remark);
    if (db()->UpdateReservation(mine, 0) == 0
        || !clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php",
                                                        m_station->newRecord(3, 1, day, 2))))
        return 0;
    m_station->faults().add({server::FaultInjector::Kind::Refusal, 1, 0, 0, "updatereservation.php", 1, reason});
    const bool connected = m_station->reconnect();
    m_station->faults().clear();
    m_station->applyServerChanges();
    if (!connected)
        return 0;
    return m_station->serverValue("SELECT res_nr FROM treservation WHERE bemerkung=?", {remark}).toInt();
}

bool tst_refusedofflinerecords::namesThisStationBetween(const QString &text, const QDateTime &from,
                                                        const QDateTime &to) const
{
    if (!text.contains(clDB::stationBaseName(db()->GetValue("station_name"))))
        return false;
    // From the start of the minute the refusal may fall in: a run that
    // crosses into the next minute names that one.
    const QDateTime first(from.date(), QTime(from.time().hour(), from.time().minute()));
    for (QDateTime minute = first; minute <= to; minute = minute.addSecs(60)) {
        if (text.contains(shownDateTime(minute)))
            return true;
    }
    return false;
}

// Offline, this desk books a stay (or adds a person to one) in a bed that
// the second desk books meanwhile. The replay stores it with the bed in
// conflict and sends it once more after the rest of its queue, and the
// server refuses that send. The server holds the stay as the first send
// stored it; the conflict list names the reservation once, in the entry of
// its bed conflict, with the reason the server gave, and this station and
// the time of the refused send.
void tst_refusedofflinerecords::refusedBedConflictSendIsOneEntry()
{
    QFETCH(bool, madeOffline);
    const QString reason = "stay not taken now";
    const QString remark = QString("bed taken twice %1").arg(m_round);
    const QDateTime sentFrom = QDateTime::currentDateTime();
    int resNr = storeRefusedBedConflict(madeOffline, remark, reason);
    const QDateTime sentTo = QDateTime::currentDateTime();
    QVERIFY(resNr > 0);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson p JOIN treservation r"
                                    " ON p.id_reservation=r.reservation_id WHERE r.res_nr=? AND p.konflikt>0",
                                    {resNr})
                 .toInt(),
             1);
    QCOMPARE(m_station->queueRows().filter(QRegularExpression("^R")), QStringList());
    const QStringList entries = DlgResolveConflicts().entries().filter(QString::number(resNr));
    QVERIFY2(entries.size() == 1, qPrintable(entries.join('\n')));
    QVERIFY2(entries.first().contains(reason), qPrintable(entries.first()));
    QVERIFY2(namesThisStationBetween(entries.first(), sentFrom, sentTo), qPrintable(entries.first()));

    // Saved offline once more and taken by the server, the stay tells no
    // refusal any longer; its bed stays in conflict.
    m_station->goOffline("internet down");
    clReservationDict again = db()->GetReservation(resNr);
    again.insert("bemerkung", remark + " again");
    QCOMPARE(db()->UpdateReservation(again, 0), resNr);
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             remark + " again");
    const QStringList after = DlgResolveConflicts().entries().filter(QString::number(resNr));
    QVERIFY2(after.size() == 1 && after.first() == DlgResolveConflicts::tr("BedConflictEntry %1")
                                                         .arg(clRecordNames::reservation(*db(), resNr)),
             qPrintable(after.join('\n')));
}

void tst_refusedofflinerecords::refusedSecondSendGoesWithItsDeletedReservation_data()
{
    QTest::addColumn<QString>("deletedBy");
    QTest::newRow("deleted at another station") << "desk2";
    QTest::newRow("deleted at this station") << QString();
}

// A stay whose second send the server refused, its bed in conflict, is
// deleted (at the second desk, or here) before this desk was told. The
// update pass takes the refusal away with the stay: connecting again tells
// nothing of a reservation that is no more.
void tst_refusedofflinerecords::refusedSecondSendGoesWithItsDeletedReservation()
{
    QFETCH(QString, deletedBy);
    const QString remark = QString("bed taken, then deleted %1").arg(m_round);
    const int resNr = storeRefusedBedConflict(true, remark, "stay not taken now");
    QVERIFY(resNr > 0);
    QVERIFY(clOfflineConflict::untoldBedConflictRefusals(*db()).contains(resNr));
    db()->ExecSQL("INSERT OR REPLACE INTO ltlokal (name, val) VALUES ('lastsync', ?)",
                  {m_station->serverValue("SELECT MAX(change_id) FROM schange")});
    const clDict deletion = {{"res_nr", resNr}};
    QVERIFY(clDB::ReplyOk(deletedBy.isEmpty()
                              ? m_station->remote()->SendRequest("deletereservation.php", deletion)
                              : m_station->sendAsOtherStation(deletedBy, "deletereservation.php", deletion)));
    thUpdate pass(db());
    pass.processSync();
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);
    QVERIFY(!clOfflineConflict::untoldBedConflictRefusals(*db()).contains(resNr));
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltbedrefusal WHERE res_nr=?", {resNr}).toInt(), 0);
}

// Offline, this desk changes a guest's remark and passport number; the
// second desk changes her remark meanwhile. The replay keeps the remark
// aside and sends the passport number onto the second desk's version, and
// the server refuses that send. The list holds one entry for her: the
// change both made, with the reason the server gave; the server keeps the
// second desk's version, and the replica follows it.
int tst_refusedofflinerecords::refuseMergedGuestSend(const QString &reason, QDateTime &before, QDateTime &after)
{
    const QString name = QString("Zweifach%1").arg(m_round);
    clGuestDict guest = {{"gast_id", 0},          {"name", name},     {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", "R100"}, {"bemerkungen", "online"}};
    const int guestNr = db()->UpdateGast(guest);
    if (guestNr <= 0)
        return 0;
    m_station->applyServerChanges();
    const clGuestDict read = db()->GetGast(guestNr);
    m_station->goOffline("internet down");
    clGuestDict mine = read;
    mine.insert("bemerkungen", "remark here");
    mine.insert("pass_nummer", "R200");
    clDict theirs = guest;
    theirs.insert("gast_id", guestNr);
    theirs.insert("bemerkungen", "remark at desk2");
    if (db()->UpdateGast(mine) != guestNr
        || !clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", theirs)))
        return 0;
    m_station->faults().add({server::FaultInjector::Kind::Refusal, 1, 0, 0, "updategast.php", 1, reason});
    before = QDateTime::currentDateTime();
    const bool connected = m_station->reconnect();
    after = QDateTime::currentDateTime();
    m_station->faults().clear();
    m_station->applyServerChanges();
    return connected ? guestNr : 0;
}

void tst_refusedofflinerecords::refusedMergedGuestSendIsOneEntry()
{
    const QString reason = "document number not accepted";
    QDateTime before;
    QDateTime after;
    const int guestNr = refuseMergedGuestSend(reason, before, after);
    QVERIFY(guestNr > 0);

    QCOMPARE(m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestNr}).toString(),
             QString("R100"));
    QCOMPARE(m_station->queueRows(), QStringList());
    QList<clOfflineConflict> listed;
    QStringList titles;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.number == guestNr && entry.isGuest()) {
            listed << entry;
            titles << entry.title();
        }
    }
    QVERIFY2(listed.size() == 1, qPrintable(titles.join('\n')));
    QCOMPARE(int(listed.first().kind), int(clOfflineConflict::GuestChange));
    const QString explanation = listed.first().explanation();
    QVERIFY2(explanation.contains(reason), qPrintable(explanation));
    // The refusal is told with where and when it came.
    QVERIFY2(namesThisStationBetween(explanation.section(QLatin1Char('\n'), 2, 2), before, after),
             qPrintable(explanation));
    QCOMPARE(db()->GetGast(guestNr).value("pass_nummer").toString(), QString("R100"));

    // "Keep mine" in that entry, the server taking it now: her remark and
    // passport number are this desk's, and the entry is gone.
    QStringList told;
    clConflictListEntry::openAnswering(listed.first().title(), [&told](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            QTest::mouseClick(modal->findChild<QPushButton *>("pushButtonOverwrite"), Qt::LeftButton);
            return;
        }
        told << box->text();
        QTest::mouseClick(box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes) : box->defaultButton(),
                          Qt::LeftButton);
    });
    QVERIFY2(m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestNr}).toString() == "R200",
             qPrintable(told.join("\n--\n")));
    QCOMPARE(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestNr}).toString(),
             QString("remark here"));
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db()))
        QVERIFY2(entry.number != guestNr || !entry.isGuest(), qPrintable(entry.title() + "\n" + told.join('\n')));
}

// The entry of that refused guest change is answered "take the other
// version" after a third desk changed her remark once more: it is listed
// again against the third desk's version, and still tells where and when
// this station's send was refused.
void tst_refusedofflinerecords::refusedSendListedAgainKeepsWhereAndWhen()
{
    QDateTime before;
    QDateTime after;
    const int guestNr = refuseMergedGuestSend("document number not accepted", before, after);
    QVERIFY(guestNr > 0);
    const auto guestEntries = [this, guestNr] {
        QList<clOfflineConflict> listed;
        for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
            if (entry.number == guestNr && entry.isGuest())
                listed << entry;
        }
        return listed;
    };
    QCOMPARE(guestEntries().size(), 1);
    clDict third = db()->GetGast(guestNr);
    third.insert("bemerkungen", "remark at desk3");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updategast.php", third)));

    clConflictListEntry::openAnswering(guestEntries().first().title(), [](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box)
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        else
            QTest::mouseClick(modal->findChild<QPushButton *>("pushButtonTakeTheirs"), Qt::LeftButton);
    });
    const QList<clOfflineConflict> again = guestEntries();
    QCOMPARE(again.size(), 1);
    QVERIFY(again.first().refusedWhenReplayed());
    const QString explanation = again.first().explanation();
    QVERIFY2(explanation.contains("desk3"), qPrintable(explanation));
    QVERIFY2(namesThisStationBetween(explanation.section(QLatin1Char('\n'), 2, 2), before, after),
             qPrintable(explanation));
}

QTEST_MAIN(tst_refusedofflinerecords)
#include "tst_refusedofflinerecords.moc"
