#include "clCombinedStay.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clReservationCombine.h"
#include "clReservationMerge.h"
#include "clTestProbes.h"

#include <QApplication>
#include <QtTest>

// Two reservations combined while the station is offline, and the queue
// replayed against the local booking server: the other's payment ends on the
// combined reservation once, the other is cancelled, and nothing is listed
// for the user, whether the payment was taken before the break or during it.
// A payment stored before the break took no money here when the combination
// moved it: the same amount booked at another desk meanwhile is no reason to
// hold it back.
class tst_combineoffline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void combinedOfflineMovesThePaymentOnce_data();
    void combinedOfflineMovesThePaymentOnce();
    void combinedOnlineWhileTheMoneyWaits_data();
    void combinedOnlineWhileTheMoneyWaits();
    void combinedAtAnotherDeskWhileTheMoneyWaits_data();
    void combinedAtAnotherDeskWhileTheMoneyWaits();
    void paidHereWhileCombinedAtAnotherDesk_data();
    void paidHereWhileCombinedAtAnotherDesk();
    void aStoppedReplayLeavesNoMoneyNamedWrongly();
    void combinedIntoAStayMadeOffline_data();
    void combinedIntoAStayMadeOffline();
    void combinedTwiceInOneBreak_data();
    void combinedTwiceInOneBreak();
    void savedHereWhileCombinedAtAnotherDesk_data();
    void savedHereWhileCombinedAtAnotherDesk();
    void combinedAtAnotherDeskDuringTheReplay();

private:
    clDB *db() const { return m_station->db(); }
    int serverReservationId(int resNr);
    QString serverPaid(int reservationId, const QString &text);
    QString serverPayments(const QString &text);
    static QString paidWith(const clDict &record, const QString &text);
    clDict paidByCard(const clDict &record, const QString &text);
    static server::FaultInjector::Fault saveFault(server::FaultInjector::Kind kind, int resNr, int skip);
    void answer(const QString &order, int kept, int other);
    struct Waiting
    {
        int kept = 0;
        int other = 0;
        int keptId = 0;
        int otherId = 0;
        QList<clOfflineConflict> waiting;
    };
    Waiting moneyWaitingOnTheOther(const QString &text);
    std::pair<int, int> twoStays();
    QList<clOfflineConflict> changesListedOn(int kept, int other) const;

    std::unique_ptr<clReplayStation> m_station;
    int m_day = 300;
};

void tst_combineoffline::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_combineoffline::cleanupTestCase()
{
    m_station.reset();
}

void tst_combineoffline::init()
{
    QVERIFY(m_station->prepareTest());
    m_day += 5;
}

int tst_combineoffline::serverReservationId(int resNr)
{
    return m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {resNr}).toInt();
}

QString tst_combineoffline::paidWith(const clDict &record, const QString &text)
{
    QString paid = QStringLiteral("0.00");
    for (int k = 0; record.contains(QStringLiteral("p_art%1").arg(k)); ++k) {
        if (record.value(QStringLiteral("p_text%1").arg(k)).toString() == text)
            paid = clDecimalString::add(paid, record.value(QStringLiteral("p_betrag%1").arg(k)).toString());
    }
    return clDecimalString::roundDefault(paid);
}

QString tst_combineoffline::serverPaid(int reservationId, const QString &text)
{
    return m_station
        ->serverValue("SELECT printf('%.2f', IFNULL(SUM(betrag), 0)) FROM tzahlung WHERE id_reservation=? AND text=?",
                      {reservationId, text})
        .toString();
}

// Every payment of that text on the server, one line each: the stay that
// holds it, its type, date and amount.
// record with 15.00 more taken by card under text, dated as typed.
clDict tst_combineoffline::paidByCard(const clDict &record, const QString &text)
{
    const QString k = QString::number(clReservationMerge::paymentsOf(record).size());
    clDict paid = m_station->withPayment(record, "15.00", text);
    paid.insert("p_art" + k, m_station->serverValue("SELECT MAX(zahlungsart_id) FROM tzahlungsart"));
    paid.insert("p_datum" + k, "1800000000");
    return paid;
}

// A fault of the server's for the saves of one reservation, which hits
// the (skip + 1)-th of them.
server::FaultInjector::Fault tst_combineoffline::saveFault(server::FaultInjector::Kind kind, int resNr, int skip)
{
    server::FaultInjector::Fault fault;
    fault.kind = kind;
    fault.endpoint = QStringLiteral("updatereservation.php");
    fault.field = QStringLiteral("res_nr");
    fault.value = QString::number(resNr);
    fault.skip = skip;
    return fault;
}

QString tst_combineoffline::serverPayments(const QString &text)
{
    return m_station
        ->serverValue("SELECT IFNULL(group_concat(line, char(10)), '') FROM (SELECT id_reservation || ' '"
                      " || id_zahlungsart || ' ' || datum || ' ' || printf('%.2f', betrag) AS line"
                      " FROM tzahlung WHERE text=? ORDER BY zahlung_id)",
                      {text})
        .toString();
}

void tst_combineoffline::combinedOfflineMovesThePaymentOnce_data()
{
    QTest::addColumn<bool>("paidOffline");
    QTest::addColumn<QString>("paidThere");
    QTest::addColumn<QString>("answers");
    QTest::newRow("paid before the break") << false << "" << "";
    QTest::newRow("paid during the break") << true << "" << "";
    QTest::newRow("paid before the break, the same paid there") << false << "kept" << "";
    QTest::newRow("paid during the break, the same paid there on the other") << true << "other" << "";
    QTest::newRow("paid during the break, the same paid there on the kept") << true << "kept" << "";
    QTest::newRow("paid during the break, the other cancelled there") << true << "cancelled" << "";
    QTest::newRow("paid there on the other, cancelled anyway, then mine kept")
        << true << "other" << "cancellation first";
    QTest::newRow("paid there on the other, mine kept, then cancelled anyway") << true << "other" << "money first";
    QTest::newRow("paid there on the kept, mine kept") << true << "kept" << "money first";
}

// One person for two nights on each of two beds, the same dates; the other
// holds a payment of 15.00. Combined offline and replayed, the server holds
// that payment once, on the combined reservation, and the other cancelled.
// Taken here during the break while the other desk took the same on the
// other reservation, it may be that money: neither holds it unasked. The
// other cancelled there took no money: the payment is the combined one's.
// Kept by the desk, the money goes with the guest to the combined stay,
// whichever the desk answers first; the other stays cancelled without it.
void tst_combineoffline::combinedOfflineMovesThePaymentOnce()
{
    QFETCH(bool, paidOffline);
    QFETCH(QString, paidThere);
    QFETCH(QString, answers);
    const QString text = QStringLiteral("deposit %1").arg(m_day);
    clDict keptRecord = m_station->newRecord(0, 1, m_day, 2);
    const int kept = db()->UpdateReservation(keptRecord, 0);
    clDict otherRecord = m_station->newRecord(1, 1, m_day, 2);
    if (!paidOffline)
        otherRecord = m_station->withPayment(otherRecord, "15.00", text);
    const int other = db()->UpdateReservation(otherRecord, 0);
    QVERIFY(kept > 0 && other > 0);
    const int keptId = serverReservationId(kept);
    const int otherId = serverReservationId(other);
    const int listedBefore = clOfflineConflict::all(*db()).size();

    // The other desk books on the version both desks read.
    const int paidOn = paidThere == QLatin1String("kept") ? kept : other;
    const clDict theirs = m_station->withPayment(db()->GetReservation(paidOn), "15.00", "desk2");
    m_station->goOffline("test");
    if (paidOffline) {
        clDict paid = m_station->withPayment(db()->GetReservation(other), "15.00", text);
        QCOMPARE(db()->UpdateReservation(paid, 0), other);
    }
    if (paidThere == QLatin1String("cancelled"))
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
            "desk2", "stornoreservation.php", {{"res_nr", other}, {"comment", "cancelled at desk2"}})));
    else if (!paidThere.isEmpty())
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    clReservationCombine combine(*db());
    QCOMPARE(combine.combine(db()->GetReservation(kept), db()->GetReservation(other)), clReservationCombine::Combined);
    QCOMPARE(combine.keptNumber(), kept);
    // The replica holds the payment once, on the combined reservation.
    QCOMPARE(db()->QueryValue("SELECT printf('%.2f', IFNULL(SUM(betrag), 0)) FROM tzahlung WHERE text=?", {text})
                 .toString(),
             QString("15.00"));

    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    if (paidOffline && (paidThere == QLatin1String("other") || paidThere == QLatin1String("kept"))) {
        // The money typed here may be what the other desk took: it waits
        // listed for the desk's word, on neither reservation.
        QCOMPARE(serverPaid(keptId, text), QString("0.00"));
        QCOMPARE(serverPaid(otherId, text), QString("0.00"));
        // The entry shows both payments, and the replica holds neither on
        // the combined reservation, as the server does.
        const QList<clOfflineConflict> waiting = changesListedOn(kept, other);
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(paidWith(waiting.first().theirs, "desk2"), QString("15.00"));
        QCOMPARE(paidWith(waiting.first().mine, text), QString("15.00"));
        QCOMPARE(paidWith(db()->GetReservation(kept), text), QString("0.00"));
        // The rest of the combination went on.
        QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=?", {keptId}).toInt(), 2);
        if (answers.isEmpty())
            return;
        answer(answers, kept, other);
    }
    QCOMPARE(serverPaid(keptId, text), QString("15.00"));
    QCOMPARE(serverPaid(otherId, text), QString("0.00"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {other}).toInt(), 5);
    QCOMPARE(clOfflineConflict::all(*db()).size(), listedBefore);
    // The other desk's money on the other went with the guest too: the
    // cancelled other holds none of it, unnamed in any list.
    if (clTestProbes::on("PAID_THERE_FOLLOWS_THE_GUEST") && paidThere == QLatin1String("other")) {
        QCOMPARE(serverPaid(keptId, "desk2"), QString("15.00"));
        QCOMPARE(serverPaid(otherId, "desk2"), QString("0.00"));
    }
}

void tst_combineoffline::combinedOnlineWhileTheMoneyWaits_data()
{
    QTest::addColumn<bool>("combinedAgain");
    QTest::newRow("combined once") << false;
    QTest::newRow("the combined stay combined into a third") << true;
}

// Taken here during the break on the other while another desk took the
// same there, the money waits listed on the other; back online, the desk
// combines the two before it answers. The combination books none of the
// waiting money unasked; kept then, it goes with the guest to the combined
// stay, not onto the cancelled other, also when that stay was combined
// into a third one since.
void tst_combineoffline::combinedOnlineWhileTheMoneyWaits()
{
    QFETCH(bool, combinedAgain);
    const QString text = QStringLiteral("deposit %1").arg(m_day);
    Waiting money = moneyWaitingOnTheOther(text);
    if (QTest::currentTestFailed())
        return;

    m_station->applyServerChanges();
    clReservationCombine combine(*db());
    QCOMPARE(int(combine.combine(db()->GetReservation(money.kept), db()->GetReservation(money.other))),
             int(clReservationCombine::Combined));
    QCOMPARE(serverPaid(money.keptId, text), QString("0.00"));
    QCOMPARE(serverPaid(money.otherId, text), QString("0.00"));
    QCOMPARE(serverPaid(money.keptId, "desk2"), QString("15.00"));

    int stay = money.kept;
    if (combinedAgain) {
        clDict thirdRecord = m_station->newRecord(2, 1, m_day, 2);
        stay = db()->UpdateReservation(thirdRecord, 0);
        QVERIFY(stay > 0);
        m_station->applyServerChanges();
        QCOMPARE(int(combine.combine(db()->GetReservation(stay), db()->GetReservation(money.kept))),
                 int(clReservationCombine::Combined));
    }

    QVERIFY(money.waiting.first().takeMine(*db()));
    QCOMPARE(serverPaid(serverReservationId(stay), text), QString("15.00"));
    QCOMPARE(serverPaid(serverReservationId(stay), "desk2"), QString("15.00"));
    if (combinedAgain)
        QCOMPARE(serverPaid(money.keptId, text), QString("0.00"));
    QCOMPARE(serverPaid(money.otherId, text), QString("0.00"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {money.other}).toInt(), 5);
}

void tst_combineoffline::combinedAtAnotherDeskWhileTheMoneyWaits_data()
{
    QTest::addColumn<bool>("passed");
    QTest::addColumn<QString>("note");
    const QString english = QStringLiteral("combined with res_no : %1");
    QTest::newRow("the update pass brought the combination") << true << english;
    QTest::newRow("the replica still holds the other open") << false << english;
    // Desks of one house may run in different languages: a German desk
    // writes its note in German on a station reading English.
    const QString german = QStringLiteral("kombiniert mit Res.-Nr. %1");
    QTest::newRow("a German desk's note, the update pass brought it") << true << german;
    QTest::newRow("a German desk's note, the replica still holds the other open") << false << german;
}

// Taken here during the break on the other while another desk took the
// same there, the money waits listed on the other; then that desk combines
// the other into the kept one (the other's payments move there, the other
// is cancelled with the note naming the kept one). Kept then, the money
// goes with the guest to the kept stay, not onto the cancelled other; where
// this station does not know of the combination yet, the server's answer
// tells it, and the desk is asked again on the kept stay.
void tst_combineoffline::combinedAtAnotherDeskWhileTheMoneyWaits()
{
    QFETCH(bool, passed);
    QFETCH(QString, note);
    const QString text = QStringLiteral("deposit %1").arg(m_day);
    Waiting money = moneyWaitingOnTheOther(text);
    if (QTest::currentTestFailed())
        return;

    // desk2 combines the other into the kept one, as its combination sends it.
    m_station->applyServerChanges();
    const clDict combined = clReservationMerge::withPayments(
        db()->GetReservation(money.kept), clReservationMerge::paymentsOf(db()->GetReservation(money.other)));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", combined)));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php", {{"res_nr", money.other}, {"comment", note.arg(money.kept)}})));
    QCOMPARE(serverPaid(money.keptId, "desk2"), QString("15.00"));
    if (passed)
        m_station->applyServerChanges();

    QVERIFY(money.waiting.first().takeMine(*db()));
    if (!passed) {
        // The kept stay holds money this station's replica has not seen
        // there: the desk is asked again, on the stay the guest is on now,
        // and the money is on neither stay meanwhile.
        QCOMPARE(serverPaid(money.otherId, text), QString("0.00"));
        QCOMPARE(serverPaid(money.keptId, text), QString("0.00"));
        money.waiting = changesListedOn(money.kept, money.other);
        QCOMPARE(money.waiting.size(), 1);
        QCOMPARE(money.waiting.first().number, money.kept);
        QCOMPARE(paidWith(money.waiting.first().mine, text), QString("15.00"));
        QVERIFY(money.waiting.first().takeMine(*db()));
    }
    QCOMPARE(serverPaid(money.otherId, text), QString("0.00"));
    QCOMPARE(serverPaid(money.keptId, text), QString("15.00"));
    QCOMPARE(serverPaid(money.keptId, "desk2"), QString("15.00"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {money.other}).toInt(), 5);
}

void tst_combineoffline::paidHereWhileCombinedAtAnotherDesk_data()
{
    QTest::addColumn<bool>("paidThere");
    QTest::addColumn<QString>("then");
    QTest::newRow("left cancelled") << false << "";
    if (!clTestProbes::on("PAID_HERE_FOLLOWS_THE_GUEST"))
        return;
    QTest::newRow("opened again from the list") << false << "reopen";
    QTest::newRow("paid there too, mine kept") << true << "keep";
    QTest::newRow("paid there too, opened again, then mine kept") << true << "reopen, keep";
    QTest::newRow("paid there too, the kept combined into a third, mine kept") << true << "third, keep";
}

// Taken here during the break on the other while another desk combined
// the other into the kept one (with the 15.00 it took on the other
// meanwhile, paidThere): the replay lists the change, which met the
// cancellation, and the money goes with the guest to the kept stay, not
// onto the cancelled other: booked there, or, when the other desk's money
// may be the same, listed there for the desk's word. The cancellation's
// entry no longer carries it: opening the other again from the list books
// it no second time, and kept from the list it is booked once, on the stay
// the guest is on then (a third one the desk combined the kept into).
void tst_combineoffline::paidHereWhileCombinedAtAnotherDesk()
{
    QFETCH(bool, paidThere);
    QFETCH(QString, then);
    const QString text = QStringLiteral("deposit %1").arg(m_day);
    const auto [kept, other] = twoStays();
    QVERIFY(kept > 0 && other > 0);
    const int keptId = serverReservationId(kept);
    const int otherId = serverReservationId(other);
    const clDict theirs = m_station->withPayment(db()->GetReservation(other), "15.00", "desk2");
    clDict remarkedThere = db()->GetReservation(other);
    remarkedThere.insert("bemerkung", "desk2 remark");
    m_station->goOffline("test");
    clDict paid = m_station->withPayment(db()->GetReservation(other), "15.00", text);
    QCOMPARE(db()->UpdateReservation(paid, 0), other);
    // desk2 combines the other into the kept one, as its combination sends it.
    if (paidThere) {
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
        const clDict combined = clReservationMerge::withPayments(db()->GetReservation(kept),
                                                                 clReservationMerge::paymentsOf(theirs));
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", combined)));
    }
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php",
        {{"res_nr", other}, {"comment", QStringLiteral("combined with res_no : %1").arg(kept)}})));
    QVERIFY(m_station->reconnect());
    // The change met the cancellation: listed, for the desk to open the
    // other again or leave it cancelled, without the money.
    QList<clOfflineConflict> cancelled;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.kind == clOfflineConflict::CancelledThere && entry.number == other)
            cancelled << entry;
    }
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(paidWith(cancelled.first().mine, text), QString("0.00"));
    QCOMPARE(serverPaid(otherId, text), QString("0.00"));
    QCOMPARE(serverPaid(keptId, text), paidThere ? QString("0.00") : QString("15.00"));
    const QList<clOfflineConflict> waiting = changesListedOn(kept, other);
    QCOMPARE(waiting.size(), paidThere ? 1 : 0);
    if (paidThere) {
        QCOMPARE(waiting.first().number, kept);
        QCOMPARE(paidWith(waiting.first().mine, text), QString("15.00"));
        QCOMPARE(serverPaid(keptId, "desk2"), QString("15.00"));
    }

    m_station->applyServerChanges();
    int stay = kept;
    for (const QString &step : then.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("reopen")) {
            QVERIFY(cancelled.first().takeMine(*db()));
            QVERIFY(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {other}).toInt() != 5);
        } else if (step == QLatin1String("third")) {
            clDict thirdRecord = m_station->newRecord(2, 1, m_day, 2);
            stay = db()->UpdateReservation(thirdRecord, 0);
            QVERIFY(stay > 0);
            m_station->applyServerChanges();
            clReservationCombine combine(*db());
            QCOMPARE(int(combine.combine(db()->GetReservation(stay), db()->GetReservation(kept))),
                     int(clReservationCombine::Combined));
        } else {
            QVERIFY(waiting.first().takeMine(*db()));
        }
    }
    QCOMPARE(serverPaid(otherId, text), QString("0.00"));
    QCOMPARE(serverPaid(serverReservationId(stay), text),
             paidThere && !then.contains(QLatin1String("keep")) ? QString("0.00") : QString("15.00"));
    if (stay != kept)
        QCOMPARE(serverPaid(keptId, text), QString("0.00"));
}

// A replay that stops after the combined stay went (another save's answer
// lost) leaves nothing behind that names a later payment: typed again on
// another stay under the same temporary number, combined away, and paid
// there meanwhile, that money too waits listed and is not booked unasked.
void tst_combineoffline::aStoppedReplayLeavesNoMoneyNamedWrongly()
{
    const QString first = QStringLiteral("deposit %1").arg(m_day);
    const QString second = QStringLiteral("second deposit %1").arg(m_day);
    QList<int> numbers;
    for (int bed = 0; bed < 5; ++bed) {
        clDict record = m_station->newRecord(bed, 1, m_day, 2);
        numbers << db()->UpdateReservation(record, 0);
    }
    QVERIFY(!numbers.contains(0));
    m_station->goOffline("test");
    clDict paid = m_station->withPayment(db()->GetReservation(numbers[1]), "15.00", first);
    QCOMPARE(db()->UpdateReservation(paid, 0), numbers[1]);
    clReservationCombine combine(*db());
    QCOMPARE(combine.combine(db()->GetReservation(numbers[0]), db()->GetReservation(numbers[1])),
             clReservationCombine::Combined);
    clReservationDict later = db()->GetReservation(numbers[4]);
    later.insert("bemerkung", "arrives late");
    QCOMPARE(db()->UpdateReservation(later, 0), numbers[4]);
    m_station->loseAnswer("updatereservation.php", 2);
    m_station->reconnect();
    QCOMPARE(serverPaid(serverReservationId(numbers[0]), first), QString("15.00"));

    const clDict theirs = m_station->withPayment(db()->GetReservation(numbers[3]), "20.00", "desk2");
    m_station->goOffline("test");
    paid = m_station->withPayment(db()->GetReservation(numbers[3]), "20.00", second);
    QCOMPARE(db()->UpdateReservation(paid, 0), numbers[3]);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    QCOMPARE(combine.combine(db()->GetReservation(numbers[2]), db()->GetReservation(numbers[3])),
             clReservationCombine::Combined);
    QVERIFY(m_station->reconnect());
    QCOMPARE(serverPaid(serverReservationId(numbers[2]), second), QString("0.00"));
    QCOMPARE(serverPaid(serverReservationId(numbers[3]), second), QString("0.00"));
    QCOMPARE(serverPaid(serverReservationId(numbers[0]), first), QString("15.00"));
}

void tst_combineoffline::combinedIntoAStayMadeOffline_data()
{
    QTest::addColumn<bool>("paidThere");
    QTest::addColumn<QString>("fault");
    QTest::newRow("paid there, cancelled anyway from the list") << true << "";
    QTest::newRow("cancelled before the stay was stored") << false << "";
    QTest::newRow("the cancellation's answer lost") << false << "lost";
    QTest::newRow("the other made in the break too") << false << "other made";
    QTest::newRow("the stay refused") << false << "refused";
    if (clTestProbes::on("NOTE_NAMED_ON_AN_OLDER_SERVER")) {
        QTest::newRow("a server that stores saves over another desk's change") << false << "older";
        QTest::newRow("such a server, the remark changed there") << false << "older, remark there";
    }
    if (clTestProbes::on("NOTE_NAMED_WHEN_THE_FEED_FAILS")) {
        QTest::newRow("such a server, the remark changed there, its feed failing once")
            << false << "older, remark there, feed fails";
        QTest::newRow("such a server, the remark changed there, its feed failing in two replays")
            << false << "older, remark there, feed fails twice";
    }
}

// During a break the desk makes a stay and combines another into it; the
// replay cancels the other before it stores the new stay. The note on the
// cancelled stay names the combined stay by the number the server gave it,
// on the server and in the replica, also when the cancellation's answer was
// lost, the other was made in the break too, or the server is of the
// older kind that stores a save over another desk's change (its rows run
// under their own probe), where the remark another desk wrote meanwhile
// stays behind the note. Another desk took 15.00 on the other meanwhile
// (paidThere): the cancellation waits in the list, and cancelled anyway,
// that money goes with the guest. Refused, the new stay waits in the list
// with no number, and the note names none.
void tst_combineoffline::combinedIntoAStayMadeOffline()
{
    if (!clTestProbes::on("NOTE_NAMES_A_STAY_MADE_OFFLINE"))
        QSKIP("run by its own test");
    QFETCH(bool, paidThere);
    QFETCH(QString, fault);
    const bool otherMadeHere = fault == QLatin1String("other made");
    if (otherMadeHere)
        m_station->goOffline("test");
    clDict otherRecord = m_station->newRecord(1, 1, m_day, 2);
    const int other = db()->UpdateReservation(otherRecord, 0);
    QVERIFY(otherMadeHere ? other < 0 : other > 0);
    const clDict theirs = m_station->withPayment(db()->GetReservation(other), "15.00", "desk2");
    clDict remarkedThere = db()->GetReservation(other);
    remarkedThere.insert("bemerkung", "desk2 remark");
    m_station->goOffline("test");
    clDict keptRecord = m_station->newRecord(0, 1, m_day, 2);
    const int made = db()->UpdateReservation(keptRecord, 0);
    QVERIFY(made < 0 && made != other);
    clReservationCombine combine(*db());
    QCOMPARE(combine.combine(db()->GetReservation(made), db()->GetReservation(other)), clReservationCombine::Combined);
    QCOMPARE(combine.keptNumber(), made);
    if (paidThere)
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    if (fault == QLatin1String("refused"))
        m_station->faults().refuseRecord("bed taken", "updatereservation.php", "res_nr", "0");
    if (fault.startsWith(QLatin1String("older, remark there")))
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", remarkedThere)));
    if (fault.startsWith(QLatin1String("older")))
        m_station->faults().ignoreCrossChangeHold(true);
    if (fault == QLatin1String("lost")) {
        m_station->loseAnswer("stornoreservation.php");
        m_station->reconnect();
        m_station->goOffline("test");
    }
    if (fault.contains(QLatin1String("feed fails"))) {
        const int replaysStopped = fault.endsWith(QLatin1String("twice")) ? 2 : 1;
        m_station->faults().answerFailure(replaysStopped, "getupdate.php");
        // Each failed read stops its replay: the station stays offline.
        for (int replay = 0; replay < replaysStopped; ++replay)
            QVERIFY(!m_station->reconnect());
    }
    QVERIFY(m_station->reconnect());
    const int cancelled =
        otherMadeHere
        ? m_station->serverValue("SELECT res_nr FROM treservation WHERE status=5 ORDER BY reservation_id DESC LIMIT 1")
              .toInt()
        : other;
    QVERIFY(cancelled > 0);
    if (fault == QLatin1String("refused")) {
        const QString temporary = QStringLiteral("combined with res_no : %1").arg(made);
        const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
        QVERIFY(std::any_of(listed.cbegin(), listed.cend(), [made](const clOfflineConflict &entry) {
            return entry.kind == clOfflineConflict::Refused && entry.number == made;
        }));
        QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {other}).toInt(), 5);
        const QString remark =
            m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {other}).toString();
        // It reads as a cancellation given no reason.
        QVERIFY2(remark.startsWith(QStringLiteral("\ncancelled by: ")), qPrintable(remark));
        QVERIFY2(!db()->GetReservation(other).value("bemerkung").toString().contains(temporary),
                 qPrintable(db()->GetReservation(other).value("bemerkung").toString()));
        return;
    }
    const int kept =
        m_station->serverValue("SELECT res_nr FROM treservation WHERE status<>5 ORDER BY reservation_id DESC LIMIT 1")
            .toInt();
    QVERIFY(kept > 0 && kept != other);
    if (fault.startsWith(QLatin1String("older, remark there"))) {
        const QString remark =
            m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {other}).toString();
        QVERIFY2(remark.startsWith(QStringLiteral("combined with res_no : %1\n").arg(kept))
                     && remark.endsWith(QLatin1String("\ndesk2 remark")),
                 qPrintable(remark));
    }
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.number == other)
            QVERIFY(entry.takeMine(*db()));
    }
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {cancelled}).toInt(), 5);
    const QString remark =
        m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {cancelled}).toString();
    QVERIFY2(remark.startsWith(QStringLiteral("combined with res_no : %1\n").arg(kept)), qPrintable(remark));
    if (!paidThere && !otherMadeHere)
        QCOMPARE(clCombinedStay::stayNow(*db(), other), kept);
    m_station->applyServerChanges();
    QCOMPARE(clCombinedStay::stayNow(*db(), cancelled), kept);
    QCOMPARE(serverPaid(serverReservationId(kept), "desk2"), paidThere ? QString("15.00") : QString("0.00"));
    QCOMPARE(serverPaid(serverReservationId(cancelled), "desk2"), QString("0.00"));
}

void tst_combineoffline::combinedTwiceInOneBreak_data()
{
    QTest::addColumn<bool>("paidOffline");
    QTest::addColumn<QString>("combinedOn");
    QTest::newRow("paid before the break, combined on here") << false << "here";
    QTest::newRow("paid during the break, combined on here") << true << "here";
    QTest::newRow("paid before the break, combined on there") << false << "there";
    QTest::newRow("paid during the break, combined on there") << true << "there";
    QTest::newRow("paid before the break, combined on twice there") << false << "twice there";
    QTest::newRow("paid during the break, combined on twice there") << true << "twice there";
}

// Four stays of one person for two nights on the same dates. During a
// break the desk combines the first into the second, whose guest is then
// combined into the third: here too, or at another desk meanwhile (which
// may combine the third into the fourth as well). Back online, the first's
// 15.00 (card, dated as typed) is once on the stay the guest is on at the
// end, with its date and type, and on none of the cancelled stays.
void tst_combineoffline::combinedTwiceInOneBreak()
{
    QFETCH(bool, paidOffline);
    QFETCH(QString, combinedOn);
    const QString text = QStringLiteral("deposit %1").arg(m_day);
    QList<int> stays;
    for (int bed = 0; bed < 4; ++bed) {
        clDict record = m_station->newRecord(bed, 1, m_day, 2);
        stays << db()->UpdateReservation(record, 0);
    }
    QVERIFY(!stays.contains(0));
    const QVariant card = m_station->serverValue("SELECT MAX(zahlungsart_id) FROM tzahlungsart");
    const auto paid = [this, &text, &card](clDict record) {
        record = m_station->withPayment(record, "15.00", text);
        record.insert("p_art0", card);
        record.insert("p_datum0", "1800000000");
        return record;
    };
    clDict first = paid(db()->GetReservation(stays[0]));
    if (!paidOffline)
        QCOMPARE(db()->UpdateReservation(first, 0), stays[0]);
    QList<clDict> read;
    for (int stay : stays)
        read << db()->GetReservation(stay);
    m_station->goOffline("test");
    if (paidOffline) {
        first = paid(db()->GetReservation(stays[0]));
        QCOMPARE(db()->UpdateReservation(first, 0), stays[0]);
    }
    clReservationCombine combine(*db());
    QCOMPARE(combine.combine(db()->GetReservation(stays[1]), db()->GetReservation(stays[0])),
             clReservationCombine::Combined);
    int end = stays[2];
    if (combinedOn == QLatin1String("here")) {
        QCOMPARE(combine.combine(db()->GetReservation(stays[2]), db()->GetReservation(stays[1])),
                 clReservationCombine::Combined);
    } else {
        // desk2 combines on, as its combination sends it, from what it read.
        const int steps = combinedOn == QLatin1String("twice there") ? 2 : 1;
        for (int step = 1; step <= steps; ++step) {
            const clDict combined =
                clReservationMerge::withPayments(read[step + 1], clReservationMerge::paymentsOf(read[step]));
            QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", combined)));
            QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
                "desk2", "stornoreservation.php",
                {{"res_nr", stays[step]},
                 {"comment", QStringLiteral("combined with res_no : %1").arg(stays[step + 1])}})));
            end = stays[step + 1];
        }
    }
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();

    QCOMPARE(serverPayments(text),
             QStringLiteral("%1 %2 1800000000 15.00").arg(serverReservationId(end)).arg(card.toInt()));
    for (int stay : stays) {
        if (stay != end && stay != stays[3])
            QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {stay}).toInt(), 5);
    }
}

void tst_combineoffline::savedHereWhileCombinedAtAnotherDesk_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("then cancelled here") << "cancel";
    QTest::newRow("saved here, the server refusing the change") << "refused";
    QTest::newRow("saved and cancelled here, the server refusing the save") << "refused, cancel";
    QTest::newRow("saved here, the answer to the money lost") << "lost";
    QTest::newRow("saved here, the answer to the money lost, read again before the replay") << "lost, read";
    QTest::newRow("saved here, the money held by the kept stay's new version, the answer to it lost")
        << "lost, held first";
    QTest::newRow("saved here, then its group cancelled here") << "group";
    QTest::newRow("two like payments saved here, the answer to the money lost") << "lost, two";
    QTest::newRow("saved here, then its group cancelled here, the server refusing that") << "group, refused there";
    QTest::newRow("then cancelled here, the server refusing the cancellation") << "cancel, refused there";
    QTest::newRow("saved here, the server refusing the change, the answer to the money lost") << "refused, lost";
    QTest::newRow("saved here, the station killed while the answer to the money was on its way") << "killed";
}

// Two stays of one person for two nights on the same dates. During a
// break the desk takes 15.00 (card, dated as typed; or twice alike) on the
// other and then cancels it here (or its group), or the server refuses
// that save (also when the desk cancelled the stay after it) or the
// cancellation, while another desk combines the other into the kept one.
// Back online, the 15.00 is once on the kept stay the guest is on, with
// its date and type, and not on the cancelled other, also when the answer
// to the money sent on was lost and the replay went again (also in a
// station killed meanwhile and started again); no entry of the list offers
// that money again.
void tst_combineoffline::savedHereWhileCombinedAtAnotherDesk()
{
    QFETCH(QString, then);
    const QString text = QStringLiteral("deposit %1").arg(m_day);
    const auto [kept, other] = twoStays();
    QVERIFY(kept > 0 && other > 0);
    const clDict keptRead = db()->GetReservation(kept);
    const clDict otherRead = db()->GetReservation(other);
    const QVariant card = m_station->serverValue("SELECT MAX(zahlungsart_id) FROM tzahlungsart");
    m_station->goOffline("test");
    clDict paid = paidByCard(otherRead, text);
    if (then.endsWith(QLatin1String("two")))
        paid = paidByCard(paid, text);
    QCOMPARE(db()->UpdateReservation(paid, 0), other);
    if (then.contains(QLatin1String("cancel")))
        QVERIFY(db()->StornoReservation(other, "guest called",
                                        db()->GetReservation(other).value("last_update").toString()));
    if (then.startsWith(QLatin1String("group")))
        QVERIFY(db()->StornoGroupReservation(other, "group gone"));
    if (then.startsWith(QLatin1String("refused")))
        m_station->faults().refuseRecord("no such rate", "updatereservation.php", "res_nr", QString::number(other));
    // desk2 combines the other into the kept one, as its combination sends it.
    const clDict combined = clReservationMerge::withPayments(keptRead, clReservationMerge::paymentsOf(otherRead));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", combined)));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php",
        {{"res_nr", other}, {"comment", QStringLiteral("combined with res_no : %1").arg(kept)}})));
    // The server refuses this station's cancellation.
    if (then.endsWith(QLatin1String("refused there")))
        m_station->faults().refuseRecord("no such rate",
                                         then.startsWith(QLatin1String("group")) ? "stornogroupreservation.php"
                                                                                 : "stornoreservation.php",
                                         "res_nr", QString::number(other));
    if (then == QLatin1String("refused, lost")) {
        // The money sent on with the guest ahead of the refusal is stored
        // (held first by the combination's version of the kept stay), and
        // its answer lost.
        m_station->faults().add(saveFault(server::FaultInjector::Kind::CommitThenClose, kept, 1));
        server::FaultInjector::Fault closed = saveFault(server::FaultInjector::Kind::CloseConnection, kept, 2);
        closed.times = 3;
        m_station->faults().add(closed);
        m_station->reconnect();
        m_station->goOffline("test");
    }
    if (then == QLatin1String("killed"))
        QVERIFY(m_station->replayKilledThenResumed(2, "updatereservation.php"));
    if (then.startsWith(QLatin1String("lost"))) {
        // The save meets the combination; the money sent on with the guest
        // is stored, and its answer lost. Sent onto the kept stay as this
        // station read it, the money may be held first by the combination's
        // version of it, and stored when sent again onto that.
        m_station->loseAnswer("updatereservation.php", then.endsWith(QLatin1String("held first")) ? 3 : 2);
        m_station->reconnect();
        // Still online, the station's update pass reads the server's
        // stays before the next replay.
        if (then.endsWith(QLatin1String("read")) && m_station->remote()->IsOnline(0))
            m_station->applyServerChanges();
        m_station->goOffline("test");
    }
    QVERIFY(m_station->reconnect());

    // No entry of the list offers the money that went with the guest
    // again, also not a refused save's.
    m_station->applyServerChanges();
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.kind != clOfflineConflict::Refused || clTestProbes::on("REFUSED_ENTRY_KEEPS_NO_MONEY_SENT_ON"))
            QCOMPARE(paidWith(entry.mine, text), QString("0.00"));
    }
    // Nothing is left waiting to be sent.
    if (clTestProbes::on("LOST_MONEY_SEND_LEAVES_NOTHING_QUEUED"))
        QCOMPARE(m_station->queueRows(), QStringList());
    const QString line = QStringLiteral("%1 %2 1800000000 15.00").arg(serverReservationId(kept)).arg(card.toInt());
    QCOMPARE(serverPayments(text), then.endsWith(QLatin1String("two")) ? line + '\n' + line : line);
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {other}).toInt(), 5);
}

// Two stays of one person for two nights on the same dates. During a
// break the desk takes 15.00 (card, dated as typed) on the other and
// writes a remark there, while another desk writes its own remark on it.
// Back online, the replay keeps the change aside (both changed the
// remark) and the server refuses its merged send; while the payment goes
// ahead of that refusal, the other desk combines the other into the kept
// one. The 15.00 is once on the kept stay the guest is on, and no entry of
// the list offers it again.
void tst_combineoffline::combinedAtAnotherDeskDuringTheReplay()
{
    const QString text = QStringLiteral("deposit %1").arg(m_day);
    const auto [kept, other] = twoStays();
    QVERIFY(kept > 0 && other > 0);
    const clDict otherRead = db()->GetReservation(other);
    const QVariant card = m_station->serverValue("SELECT MAX(zahlungsart_id) FROM tzahlungsart");
    m_station->goOffline("test");
    clDict paid = paidByCard(otherRead, text);
    paid.insert("bemerkung", "late arrival");
    QCOMPARE(db()->UpdateReservation(paid, 0), other);
    clDict theirs = otherRead;
    theirs.insert("bemerkung", "vegetarian");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    // The merged send is refused; the payments sent ahead of the refusal
    // wait a moment at the server, long enough for the other desk to combine.
    server::FaultInjector::Fault refused = saveFault(server::FaultInjector::Kind::Refusal, other, 1);
    refused.reason = "no such rate";
    m_station->faults().add(refused);
    server::FaultInjector::Fault slow = saveFault(server::FaultInjector::Kind::Delay, other, 2);
    slow.delayMs = 1500;
    m_station->faults().add(slow);
    bool combined = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (combined || m_station->faults().delayedRequests() == 0)
            return;
        combined = true;
        // The other desk's combination: the other is cancelled with the
        // note naming the kept one.
        m_station->serverExec("UPDATE treservation SET status=5, bemerkung=?, last_update=? WHERE res_nr=?",
                              {QStringLiteral("combined with res_no : %1").arg(kept),
                               QDateTime::currentDateTime().addSecs(1).toString("yyyy-MM-dd HH:mm:ss.zzz")
                                   + "+00:00",
                               other});
    });
    watch.start(10);
    QVERIFY(m_station->reconnect());
    watch.stop();
    QVERIFY(combined);
    m_station->applyServerChanges();

    const QString line = QStringLiteral("%1 %2 1800000000 15.00").arg(serverReservationId(kept)).arg(card.toInt());
    QCOMPARE(serverPayments(text), line);
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db()))
        QCOMPARE(paidWith(entry.mine, text), QString("0.00"));
    // Keeping this station's change books the money no second time.
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (!entry.isNotice())
            QVERIFY(entry.takeMine(*db()));
    }
    QCOMPARE(serverPayments(text), line);
}

// Two stays of one person for two nights on the same dates; during a
// break this station takes 15.00 (text) on the other while desk2 takes
// 15.00 there too: back online, the money typed here waits listed on the
// other (waiting). The test has failed when a step did.
tst_combineoffline::Waiting tst_combineoffline::moneyWaitingOnTheOther(const QString &text)
{
    Waiting money;
    clDict keptRecord = m_station->newRecord(0, 1, m_day, 2);
    money.kept = db()->UpdateReservation(keptRecord, 0);
    clDict otherRecord = m_station->newRecord(1, 1, m_day, 2);
    money.other = db()->UpdateReservation(otherRecord, 0);
    [&] {
        QVERIFY(money.kept > 0 && money.other > 0);
        money.keptId = serverReservationId(money.kept);
        money.otherId = serverReservationId(money.other);
        const clDict theirs = m_station->withPayment(db()->GetReservation(money.other), "15.00", "desk2");
        m_station->goOffline("test");
        clDict paid = m_station->withPayment(db()->GetReservation(money.other), "15.00", text);
        QCOMPARE(db()->UpdateReservation(paid, 0), money.other);
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
        QVERIFY(m_station->reconnect());
        money.waiting = changesListedOn(money.kept, money.other);
        QCOMPARE(money.waiting.size(), 1);
        QCOMPARE(money.waiting.first().number, money.other);
    }();
    return money;
}

// Two stays of one person for two nights on the same dates, on the first
// two beds: the one a combination keeps and the other; 0 for one not stored.
std::pair<int, int> tst_combineoffline::twoStays()
{
    clDict keptRecord = m_station->newRecord(0, 1, m_day, 2);
    clDict otherRecord = m_station->newRecord(1, 1, m_day, 2);
    const int kept = db()->UpdateReservation(keptRecord, 0);
    return {kept, db()->UpdateReservation(otherRecord, 0)};
}

// The changes listed for the desk's word on either stay.
QList<clOfflineConflict> tst_combineoffline::changesListedOn(int kept, int other) const
{
    QList<clOfflineConflict> listed;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.kind == clOfflineConflict::Change && (entry.number == kept || entry.number == other))
            listed << entry;
    }
    return listed;
}

// The desk keeps its money and cancels the other anyway, in the order
// given.
void tst_combineoffline::answer(const QString &order, int kept, int other)
{
    const auto keepMine = [this, kept, other](clOfflineConflict::Kind kind) {
        for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
            if (entry.kind == kind && (entry.number == kept || entry.number == other))
                QVERIFY(entry.takeMine(*db()));
        }
    };
    if (order == QLatin1String("cancellation first"))
        keepMine(clOfflineConflict::Cancellation);
    keepMine(clOfflineConflict::Change);
    keepMine(clOfflineConflict::Cancellation);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == clReplayStation::childArgument())
        return clReplayStation::runChild(app.arguments());
    tst_combineoffline test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_combineoffline.moc"
