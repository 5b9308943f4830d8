/*
 * Exercises clGroupMembership, clGroupLocks and clReservationCombine against the replay station's
 * server, then reads the server's own rows to check id_parent values, lock holders, persons,
 * payments and prices. initTestCase builds one station for the whole run, while init prepares it
 * for each test and creates a fresh lock set. Each test books through book() on beds of its own,
 * starting ten days after the previous test's first day, so reservations from different tests
 * never share dates. Before any call that may ask whether to take a member from another group, the
 * test stores the reply under kAlreadyInGroup in the station's answer script. cleanup deletes
 * every slock row so that no lock outlives its test.
 */
#include "clAnswerScript.h"
#include "clDB.h"
#include "clGroupLocks.h"
#include "clGroupMembership.h"
#include "clReplayStation.h"
#include "clReservationCombine.h"
#include "clSplitParts.h"
#include "clTestTranslator.h"
#include "clTestUser.h"

#include <QSet>
#include <QtTest>

namespace {

// Key of the scripted reply to the other-group question: 0 cancels, 1 takes the whole group, 2
// takes the reservation alone, as the addFromAnotherGroup rows show.
const QString kAlreadyInGroup = QStringLiteral("already belongs to another group");

} // namespace

// Adding, separating, moving and combining group members through the real
// client code against the local booking server, with the edit locks the
// group takes and gives back.
class tst_groupmembership : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void addAloneMakesTheDialogsReservationHead();
    void addFromAnotherGroup_data();
    void addFromAnotherGroup();
    void cancelledAddKeepsTheLockOfAShownMember();
    void separate_data();
    void separate();
    void locksFollowWhatIsShown();
    void combineSameDates_data();
    void combineSameDates();
    void combineJoiningStays();
    void combineFailures_data();
    void combineFailures();
    void personTests();
    void combineAddsUpQuantities_data();
    void combineAddsUpQuantities();

private:
    clDB *db() const { return m_station->db(); }
    int book(int persons, int nights, int dayShift = 0, const QString &payment = QString());
    int reservationId(int resNr);
    int serverParent(int resNr);
    void setParent(const QList<int> &members, int head);
    bool lockedByStation(int resNr);
    void takeLockAsAnEditor(int resNr);

    // Owns the client database that db() hands out; it lives from initTestCase to cleanupTestCase.
    std::unique_ptr<clReplayStation> m_station;
    // The locks the group took. It is recreated in init and reset in cleanup, and
    // locksFollowWhatIsShown shows that destroying it releases what it still holds.
    std::unique_ptr<clGroupLocks> m_locks;
    // A user whose refusedChecks make chosen saves fail; it is kept until cleanup so that it is
    // still there while combine runs.
    std::unique_ptr<clTestUser> m_refusingUser;
    // First day of the next test; init moves it on by 10 so tests booked on the same beds do not
    // overlap.
    int m_nextDay = 100;
    int m_day = 0;
    // Next free bed; book() moves it past every person it books.
    int m_bed = 0;
};

void tst_groupmembership::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_groupmembership::cleanupTestCase()
{
    m_station.reset();
}

void tst_groupmembership::init()
{
    QVERIFY(m_station->prepareTest());
    m_locks = std::make_unique<clGroupLocks>();
    m_day = m_nextDay;
    m_nextDay += 10;
    m_bed = 0;
}

void tst_groupmembership::cleanup()
{
    m_locks.reset();
    m_refusingUser.reset();
    m_station->serverExec("DELETE FROM slock");
}

// Each reservation of a test on a bed of its own, from the test's first day.
int tst_groupmembership::book(int persons, int nights, int dayShift, const QString &payment)
{
    // The record uses consecutive beds from m_bed, one per person: book(2, ...) at bed 0 takes
    // beds 0 and 1, and the next booking starts at bed 2.
    clDict record = m_station->newRecord(m_bed, persons, m_day + dayShift, nights);
    m_bed += persons;
    // An empty payment books none; otherwise the amount also goes into the payment text, as in
    // "paid 30.00".
    if (!payment.isEmpty())
        record = m_station->withPayment(record, payment, "paid " + payment);
    // The result is used everywhere as the new reservation number; setParent checks for a value
    // above zero after each update.
    return db()->UpdateReservation(record, 0);
}

int tst_groupmembership::reservationId(int resNr)
{
    // id_parent holds reservation_id, not res_nr, so every parent comparison goes through this
    // lookup.
    return db()->QueryValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {resNr}).toInt();
}

int tst_groupmembership::serverParent(int resNr)
{
    // Reads the server's table directly rather than through db(), so it shows what was actually
    // saved.
    return m_station->serverValue("SELECT id_parent FROM treservation WHERE res_nr=?", {resNr}).toInt();
}

// A head listed among the members is made its own parent, which is how a group head is stored
// (addAloneMakesTheDialogsReservationHead expects this).
void tst_groupmembership::setParent(const QList<int> &members, int head)
{
    for (int member : members) {
        clDict record = db()->GetReservation(member);
        record.insert("id_parent", reservationId(head));
        QVERIFY(db()->UpdateReservation(record, 0) > 0);
    }
}

bool tst_groupmembership::lockedByStation(int resNr)
{
    // Any recorded holder counts, whether the lock came from m_locks or from takeLockAsAnEditor.
    return !m_station->lockHolder("treservation", resNr).isEmpty();
}

void tst_groupmembership::takeLockAsAnEditor(int resNr)
{
    // Locks through db() and not m_locks, so the group never holds this lock and must never
    // release it.
    QVERIFY(db()->ManageLock(true, "treservation", resNr));
}

void tst_groupmembership::addAloneMakesTheDialogsReservationHead()
{
    const int own = book(1, 2);
    const int added = book(1, 2);
    clGroupMembership membership(*db(), *m_locks);
    // A groupId of 0 means the dialog's reservation is not yet in a group.
    clGroupMembership::State state{0, own, reservationId(own)};

    // Adding a lone reservation turns the dialog's own reservation into the head. The group locks
    // only the added one, since the dialog's own lock is not the group's to take.
    QCOMPARE(membership.add(added, state), clGroupMembership::Added);
    QCOMPARE(serverParent(own), reservationId(own));
    QCOMPARE(serverParent(added), reservationId(own));
    QCOMPARE(state.groupId, reservationId(own));
    QVERIFY(lockedByStation(added));
    QVERIFY(!lockedByStation(own));
    QCOMPARE(m_locks->held(), QList<int>{added});

    // An unknown number yields NotFound and leaves the held locks as they were.
    QCOMPARE(membership.add(999999, state), clGroupMembership::NotFound);
    QCOMPARE(m_locks->held(), QList<int>{added});
}

void tst_groupmembership::addFromAnotherGroup_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("joining");   // of b, c, d, e by index
    QTest::addColumn<QList<int>>("otherGroup"); // what is left of b's group

    // b heads c, e and the cancelled d.
    QTest::newRow("whole group") << 1 << int(clGroupMembership::Added) << QList<int>{0, 1, 2, 3}
                                 << QList<int>{};
    // Only b (index 0) leaves. c and e stay behind, while the cancelled d (index 2) is in neither
    // list and goes unchecked.
    QTest::newRow("the reservation alone") << 2 << int(clGroupMembership::Added) << QList<int>{0}
                                           << QList<int>{1, 3};
    // A cancel leaves all four of b's group where they were.
    QTest::newRow("cancelled") << 0 << int(clGroupMembership::Cancelled) << QList<int>{}
                               << QList<int>{0, 1, 2, 3};
}

void tst_groupmembership::addFromAnotherGroup()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(QList<int>, joining);
    QFETCH(QList<int>, otherGroup);

    const int a = book(1, 2);
    const int x = book(1, 2);
    setParent({a, x}, a);
    // b, c, d and e, with b as their head.
    const QList<int> others = {book(1, 2), book(1, 2), book(1, 2), book(1, 2)};
    setParent(others, others[0]);
    // d is cancelled but stays in b's group, so taking the whole group moves it too.
    QVERIFY(db()->StornoReservation(others[2], "gone", QString()));
    m_station->answers().answers.insert(kAlreadyInGroup, answer);

    clGroupMembership membership(*db(), *m_locks);
    clGroupMembership::State state{reservationId(a), a, reservationId(a)};
    QCOMPARE(int(membership.add(others[0], state)), result);
    // Exactly one question is shown, whatever the answer.
    QCOMPARE(m_station->answers().shown().size(), 1);
    for (int i = 0; i < others.size(); ++i) {
        if (joining.contains(i))
            QCOMPARE(serverParent(others[i]), reservationId(a));
        else if (otherGroup.contains(i) && !joining.isEmpty())
            // The group lost its head: its member with the lowest number heads it.
            QCOMPARE(serverParent(others[i]), reservationId(others[1]));
        else if (otherGroup.contains(i))
            QCOMPARE(serverParent(others[i]), reservationId(others[0]));
    }
    // The dialog's group stays a's in every row, including the cancelled one.
    QCOMPARE(state.groupId, reservationId(a));
    // The lock of the reservation is the group's unless the user cancelled.
    QCOMPARE(lockedByStation(others[0]), result == clGroupMembership::Added);
    QCOMPARE(m_locks->holds(others[0]), result == clGroupMembership::Added);
}

// Typing the number of a member the dialog shows and locked already, then
// cancelling the question, must not give its lock away.
void tst_groupmembership::cancelledAddKeepsTheLockOfAShownMember()
{
    const int a = book(1, 2);
    const int x = book(1, 2);
    setParent({a, x}, a);
    // The dialog shows x and already holds its lock.
    QVERIFY(m_locks->acquire(x));
    m_station->answers().answers.insert(kAlreadyInGroup, 0);

    clGroupMembership membership(*db(), *m_locks);
    clGroupMembership::State state{reservationId(a), a, reservationId(a)};
    // Answering 0 cancels the add, so x stays in a's group and keeps the lock the dialog took
    // earlier.
    QCOMPARE(int(membership.add(x, state)), int(clGroupMembership::Cancelled));
    QVERIFY(m_locks->holds(x));
    QVERIFY(lockedByStation(x));
    QCOMPARE(serverParent(x), reservationId(a));
}

void tst_groupmembership::separate_data()
{
    QTest::addColumn<int>("members");
    QTest::addColumn<int>("separated");
    QTest::addColumn<int>("newHead"); // index, -1: no group left

    // Separating the head of three leaves member 1 to head the other two.
    QTest::newRow("the head of three") << 3 << 0 << 1;
    QTest::newRow("a member of three") << 3 << 2 << 0;
    // Separating one of two leaves no group: the remaining member's parent becomes 0.
    QTest::newRow("one of two") << 2 << 1 << -1;
}

void tst_groupmembership::separate()
{
    QFETCH(int, members);
    QFETCH(int, separated);
    QFETCH(int, newHead);

    QList<int> group;
    // Member i arrives i days after the first.
    for (int i = 0; i < members; ++i)
        group << book(1, 2, i);
    setParent(group, group[0]);
    clGroupMembership::State state{reservationId(group[0]), group[0], reservationId(group[0])};
    // The separated one was added by the dialog; the new head is the editor's.
    QVERIFY(m_locks->acquire(group[separated]));
    // With no group left, the editor's reservation is the other one of the two (1 - separated,
    // which is 0 when 1 is separated); otherwise it is the new head.
    const int editorsOwn = group[newHead < 0 ? 1 - separated : newHead];
    takeLockAsAnEditor(editorsOwn);

    clGroupMembership membership(*db(), *m_locks);
    // The result is the first remaining member, which becomes the dialog's reservation.
    const int first = membership.separate(group[separated], state);
    QCOMPARE(serverParent(group[separated]), 0);
    for (int i = 0; i < members; ++i) {
        if (i != separated)
            QCOMPARE(serverParent(group[i]), newHead < 0 ? 0 : reservationId(group[newHead]));
    }
    // That is member 0, or member 1 when the head itself was separated.
    QCOMPARE(first, group[separated == 0 ? 1 : 0]);
    QCOMPARE(state.resNr, first);
    QCOMPARE(state.groupId, newHead < 0 ? 0 : reservationId(group[newHead]));
    QVERIFY(!lockedByStation(group[separated]));
    // The separated member's lock was the group's only lock, and separating gives it back.
    QVERIFY(m_locks->held().isEmpty());
    // A lock the group did not take stays, also over a hand-over.
    QVERIFY(lockedByStation(editorsOwn));
}

void tst_groupmembership::locksFollowWhatIsShown()
{
    const int own = book(1, 2);
    const int b = book(1, 2);
    const int c = book(1, 2);
    takeLockAsAnEditor(own);
    QVERIFY(m_locks->acquire(b));
    QVERIFY(m_locks->acquire(c));
    // The group takes own's lock as well, even though the editor already locked it, and counts it
    // among the three it holds.
    QVERIFY(m_locks->acquire(own));
    QCOMPARE(m_locks->held().size(), 3);

    // Releases b, the one lock not named.
    m_locks->keepOnly({own, c});
    QVERIFY(!lockedByStation(b));
    QVERIFY(lockedByStation(c));
    // A second release of b, which the group no longer holds.
    m_locks->release(b);
    // Destroying the lock set frees c and also own, which the group had acquired itself.
    m_locks.reset();
    QVERIFY(!lockedByStation(c));
    QVERIFY(!lockedByStation(own));
}

void tst_groupmembership::combineSameDates_data()
{
    QTest::addColumn<QString>("language");
    // An empty language installs no translator, so the remark stays English.
    QTest::newRow("English") << "";
    QTest::newRow("German") << "de";
}

// The cancelled reservation's remark names the one it went into in the
// program's language.
void tst_groupmembership::combineSameDates()
{
    QFETCH(QString, language);
    clTestTranslator translator;
    if (!language.isEmpty()) {
        QVERIFY2(translator.load(language), qPrintable(translator.path()));
        translator.install();
    }
    // a has one person who paid 30.00; b has two who paid 12.50.
    const int a = book(1, 3, 0, "30.00");
    const int b = book(2, 3, 0, "12.50");
    // Taken before combining, because b's persons and payments are checked under this id
    // afterwards.
    const QVariant bIdBefore = reservationId(b);
    clDict recordA = db()->GetReservation(a);
    const clDict recordB = db()->GetReservation(b);
    clReservationCombine combine(*db());
    // b is passed first and a second; with equal arrivals this order decides which reservation is
    // kept.
    QCOMPARE(combine.combine(recordB, recordA), clReservationCombine::Combined);
    // With equal arrivals the first selected stays.
    QCOMPARE(combine.keptNumber(), b);
    QCOMPARE(combine.otherNumber(), a);

    const clDict kept = db()->GetReservation(b);
    // 1 + 2 persons, each on a bed of their own and none in conflict.
    QCOMPARE(clSplitParts::persons(kept).size(), 3);
    QSet<QString> beds;
    for (int i = 0; i < 3; ++i) {
        beds << kept.value("id_bett" + QString::number(i)).toString();
        QCOMPARE(kept.value("konflikt" + QString::number(i)).toInt(), 0);
    }
    QVERIFY(beds.contains(recordA.value("id_bett0").toString()));
    // Persons are the combined reservation's own, not the cancelled one's.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=?",
                                    {reservationId(a)}).toInt(), 0);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=?",
                                    {bIdBefore}).toInt(), 3);
    // a ends cancelled, in status 5.
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {a}).toInt(), 5);
    const QString remark = m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {a}).toString();
    // The remark is compared with the same tr() text the combine code uses, so it holds in either
    // language.
    QVERIFY2(remark.startsWith(clReservationCombine::tr("combined with res_no : %1").arg(b)), qPrintable(remark));
    // In German neither English word may appear in the remark.
    if (!language.isEmpty())
        QVERIFY2(!remark.contains("combined") && !remark.contains("cancelled"), qPrintable(remark));
    // The payment moved as it was taken: its number, date, type, amount and
    // text; the cancelled one keeps no payment.
    QCOMPARE(m_station->serverValue("SELECT SUM(betrag) FROM tzahlung WHERE id_reservation=?",
                                    {bIdBefore}).toDouble(), 42.5);
    // Type, date, amount and text of a's payment, joined by spaces, must come back unchanged under
    // its own payment id.
    QCOMPARE(m_station->serverValue("SELECT id_zahlungsart || ' ' || datum || ' ' || printf('%.2f', betrag) || ' ' || text"
                                    " FROM tzahlung WHERE zahlung_id=? AND id_reservation=?",
                                    {recordA.value("zahlung_id0"), bIdBefore})
                 .toString(),
             QStringList({recordA.value("p_art0").toString(), recordA.value("p_datum0").toString(), "30.00",
                          recordA.value("p_text0").toString()})
                 .join(' '));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung WHERE id_reservation=?",
                                    {reservationId(a)}).toInt(), 0);
    // Cancelling a leaves no negative net price behind.
    QVERIFY(!m_station->serverValue("SELECT netto FROM treservation WHERE res_nr=?", {a})
                 .toString().startsWith('-'));
}

void tst_groupmembership::combineJoiningStays()
{
    const int first = book(1, 3);
    clDict record = db()->GetReservation(first);
    // Nightly prices as the editor stores them: the price is their mean,
    // rounded to money.
    record.insert("pricePerNight0", "[21.00,22.00,23.00]");
    // The mean of 21, 22 and 23 is 22.00.
    record.insert("preis0", "22.00");
    QVERIFY(db()->UpdateReservation(record, 0) > 0);
    // The same bed from the day the first stay ends.
    clDict later = m_station->newRecord(0, 1, m_day + 3, 2);
    later.insert("pricePerNight0", "[31.00,32.01]");
    // The mean of 31.00 and 32.01 is 31.505, stored as 31.51.
    later.insert("preis0", "31.51");
    const int second = db()->UpdateReservation(later, 0);
    QVERIFY(second > 0);

    const clDict a = db()->GetReservation(second);
    const clDict b = db()->GetReservation(first);
    QVERIFY(!clReservationCombine::sameDates(a, b));
    QVERIFY(clReservationCombine::datesJoin(a, b));
    QVERIFY(clReservationCombine::sameBeds(a, b));
    clReservationCombine combine(*db());
    // The later stay is passed first, yet the earlier one (first) is kept.
    QCOMPARE(combine.combine(a, b), clReservationCombine::Combined);
    QCOMPARE(combine.keptNumber(), first);
    const clDict kept = db()->GetReservation(first);
    // 3 + 2 nights.
    QCOMPARE(kept.value("dauer").toInt(), 5);
    QCOMPARE(kept.value("abreise").toString(), a.value("abreise").toString());
    // The nightly prices of both stays, in night order.
    QCOMPARE(kept.value("pricePerNight0").toString(), QString("[21.00,22.00,23.00,31.00,32.01]"));
    // The net price is the sum of the nightly prices, 21 + 22 + 23 + 31 + 32.01 = 129.01, not 5 ×
    // the stored mean.
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?", {first})
                 .toString(),
             QString("129.01"));
    QCOMPARE(kept.value("konflikt0").toInt(), 0);
    // One occupancy row per night of the joined stay.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tbelegung WHERE id_person=?",
                                    {kept.value("person_id0")}).toInt(), 5);
}

void tst_groupmembership::combineAddsUpQuantities_data()
{
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<double>("combined");
    QTest::newRow("1.5 and 1") << QVariant("1.5") << QVariant(1) << 2.5;
    QTest::newRow("2.5 and 7.5") << QVariant(2.5) << QVariant("7.5") << 10.0;
    // Comma decimals as typed: 1.5 + 1.5 = 3.
    QTest::newRow("typed 1,5 and 1,5") << QVariant("1,5") << QVariant("1,5") << 3.0;
}

// The combined reservation books the sum of both quantities of an extra,
// fractions included.
void tst_groupmembership::combineAddsUpQuantities()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(double, combined);
    // Any extra the server knows will do; the lowest id is taken.
    const int extra = m_station->serverValue("SELECT MIN(zusatzleistung_id) FROM tzusatzleistung").toInt();
    QVERIFY(extra > 0);
    QList<clDict> records;
    for (const QVariant &quantity : {first, second}) {
        const int resNr = book(1, 2);
        QVERIFY(resNr > 0);
        clDict record = db()->GetReservation(resNr);
        // Finds the first extra slot that is empty or already holds this extra, so the
        // reservation's other extras keep their slots.
        int j = 0;
        while (record.contains("zusatzleistung_id" + QString::number(j))
               && record.value("zusatzleistung_id" + QString::number(j)).toInt() != extra)
            ++j;
        record.insert("zusatzleistung_id" + QString::number(j), extra);
        record.insert("z_anzahl" + QString::number(j), quantity);
        records << record;
    }
    // The records with the quantities are handed to combine without being saved first.
    clReservationCombine combine(*db());
    QCOMPARE(combine.combine(records.at(0), records.at(1)), clReservationCombine::Combined);
    // Both quantities summed in the kept reservation's extra rows.
    QCOMPARE(m_station
                 ->serverValue("SELECT SUM(anzahl) FROM tzusatz_x_reservation WHERE id_reservation=? "
                               "AND id_zusatzleistung=?",
                               {reservationId(combine.keptNumber()), extra})
                 .toDouble(),
             combined);
}

void tst_groupmembership::combineFailures_data()
{
    // Indexes of the user's checks that fail: 1, 2 and 3 are the saves listed above, in order.
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("firstChanged");

    // Two nights at -90.00 make combine stop before any save.
    QTest::newRow("negative price") << QList<int>{} << "-90.00" << int(clReservationCombine::NegativePrice)
                                    << false;
    // Saves: the other as it stands, the combined one with the other's
    // payments, the other's cancellation.
    QTest::newRow("other not sent") << QList<int>{1} << "20.00" << int(clReservationCombine::CombinedNotSaved)
                                    << false;
    QTest::newRow("combined not saved") << QList<int>{2} << "20.00"
                                        << int(clReservationCombine::CombinedNotSaved) << false;
    // Only the last save fails, so the combined reservation is already stored with its second
    // person and the moved payment.
    QTest::newRow("other not cancelled") << QList<int>{3} << "20.00"
                                         << int(clReservationCombine::OtherNotCancelled) << true;
}

void tst_groupmembership::combineFailures()
{
    QFETCH(QList<int>, refused);
    QFETCH(QString, price);
    QFETCH(int, step);
    QFETCH(bool, firstChanged);

    // a has no payment; b has one of 15.00.
    const int a = book(1, 2);
    const int b = book(1, 2, 0, "15.00");
    clDict first = db()->GetReservation(a);
    first.insert("pricePerNight0", QString("[%1,%1]").arg(price));
    QVERIFY(db()->UpdateReservation(first, 0) > 0);
    // Reloaded so that first carries the saved prices.
    first = db()->GetReservation(a);
    const clDict second = db()->GetReservation(b);
    m_refusingUser = std::make_unique<clTestUser>(1, "admin");
    m_refusingUser->refusedChecks = QSet<int>(refused.begin(), refused.end());

    clReservationCombine combine(*db());
    QCOMPARE(int(combine.combine(first, second)), step);
    // Two persons under a only once the combined reservation has been saved.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=?",
                                    {reservationId(a)}).toInt(),
             firstChanged ? 2 : 1);
    // The payment stands once: with the combined stay once that is saved.
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung WHERE id_reservation=?",
                                    {reservationId(b)}).toInt(),
             firstChanged ? 0 : 1);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung WHERE id_reservation=?",
                                    {reservationId(a)}).toInt(),
             firstChanged ? 1 : 0);
    // The other is never cancelled after a failure, and its price never negative.
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {b}).toInt(), 0);
    QVERIFY(!m_station->serverValue("SELECT netto FROM treservation WHERE res_nr=?", {b})
                 .toString().startsWith('-'));
}

void tst_groupmembership::personTests()
{
    clDict a = {{"id_bett0", 1}, {"bett-N", "x"}, {"id_alterskat0", 1}, {"alterskat0", "Adult"},
                {"geschlecht0", 0}};
    clDict b = a;
    QStringList messages;
    // Identical records match and add no message.
    QVERIFY(clReservationCombine::sameBeds(a, b, &messages));
    // b gains a second bed that a lacks.
    b.insert("id_bett1", 2);
    QVERIFY(!clReservationCombine::sameBeds(a, b, &messages));
    b.insert("id_alterskat0", 2);
    b.insert("alterskat0", "Child");
    QVERIFY(!clReservationCombine::sameAgeCategories(a, b, &messages));
    // No message list is passed here, so this call can add none.
    QVERIFY(clReservationCombine::sameGenders(a, b));
    // Messages build up across the calls in order; the call that matched added nothing.
    QCOMPARE(messages, (QStringList{"Bed[1]: missing in one reservation",
                                    "AgeCat[0]: Adult != Child"}));
}

QTEST_MAIN(tst_groupmembership)
#include "tst_groupmembership.moc"
