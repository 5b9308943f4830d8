/*
 * Checks that a bed-view ReservationModel updated by refreshWithDayInfo ends up with the same
 * lines as a model freshly loaded for the same view. A seeded walk writes random changes of each
 * Kind to the fixture's replica through change(), mostly on the GUI thread's connection, refreshes
 * after each batch, and compares through compareWithLoad. m_reached gathers the kinds that
 * actually changed rows, so walkReachedEveryKind, declared after the walk and run after all its
 * seeds, can require every kind. The last two slots stall a refresh with SQLite trace callbacks
 * and a second connection's lock or open write transaction, then check that the next refresh
 * recovers.
 */
#include "ReservationModel.h"
#include "clChangedReservations.h"
#include "clDB.h"
#include "clGridFixture.h"
#include "clLocalDB.h"
#include "clLocalReader.h"
#include "clModelLines.h"
#include "clTestDB.h"
#include "clTestSeeds.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QRandomGenerator>
#include <QSemaphore>
#include <QSqlDriver>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <numeric>
#include <sqlite3.h>

// A bed view refreshed after changes shows what a fresh load of the same
// view shows, whichever tables the changes wrote and whichever connection
// committed them: a refresh reads only the bars of the reservations the
// replica lists as changed, a load reads them all.
class tst_GridRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refreshShowsWhatALoadShows_data();
    void refreshShowsWhatALoadShows();
    void walkReachedEveryKind();
    void barsNotReadAreReadAgain_data();
    void barsNotReadAreReadAgain();
    void changeCommittedAfterTheRefreshIsReadNext();
    void cleanupTestCase();

private:
    // The kinds of change the walk makes.
    enum Kind {
        Nights,
        Bed,
        BedNightTakenOver,
        PersonsGuest,
        GuestsName,
        ReservationValues,
        Deleted,
        Payment,
        Extras,
        FieldValue,
        PersonsPrice,
        NewStay,
        FromAnotherThread,
        // change() writes nothing for this kind and returns 0; instead the walk arms a write from
        // another thread that commits as the refresh's bars statement starts.
        DuringTheRefresh,
        Room,
        ExtrasPrice,
        BlockTitle,
        GuestShownSetting,
        WholeTableDeleted,
        NumberTakenOver,
        GroupMembersBed,
        // Not a change but the count of kinds: kindName's table and each shuffled round of the
        // walk hold exactly this many entries, so a new kind needs a name at the same position.
        KindCount
    };
    static QString kindName(int kind);

    // Runs the statement on the GUI thread's connection; the rows it
    // changed.
    int run(const QString &statement, const QVariantList &values = QVariantList());
    QVariantList ids(const QString &statement) const;
    QVariant pick(const QString &statement);
    int change(int kind);
    // A change of a reservation's values, as the statement and its values.
    QPair<QString, QVariantList> reservationChange();
    bool resetBookings();
    static clViewInfo fixtureView();
    sqlite3 *guiHandle() const;
    void compareWithLoad(ReservationModel &refreshed, const QString &where);

    clTestDB *m_test = nullptr;
    // Reseeded from each data row's seed, so one seed replays the same walk: the same kind order
    // and the same draws against the freshly reset bookings.
    QRandomGenerator m_random;
    // Counts new stays over every seed and is never reset, so each added booking gets a number no
    // earlier stay in the run used.
    int m_newStays = 0;
    // Kinds whose change wrote at least one row, gathered across all seeds of the walk.
    QSet<int> m_reached;
};

QString tst_GridRefresh::kindName(int kind)
{
    static const char *const names[] = {
        "nights",           "bed",         "bed night taken over", "person's guest",
        "guest's name",     "reservation", "deleted",              "payment",
        "extras",           "field value", "person's price",       "new stay",
        "another thread",   "during the refresh", "room",          "extras' price",
        "block title",      "guest shown", "whole table deleted",  "number taken over",
        "group member's bed"};
    // The table is in enum order, so kind must lie in 0..KindCount-1; there is no entry beyond.
    return QLatin1String(names[kind]);
}

void tst_GridRefresh::initTestCase()
{
    // WithReplica gives the database a replica whose change list refreshes read; fillAll loads the
    // fixture's tables before any slot runs.
    m_test = new clTestDB(clTestDB::WithReplica);
    QVERIFY(m_test->isOpen());
    QVERIFY(clGridFixture::fillAll(*m_test));
    // The replica opened with its tables lists its changes: the walk below
    // refreshes through the list, not around it.
    QVERIFY(clChangedReservations::since(*m_test->db(), -1).last >= 0);
}

void tst_GridRefresh::cleanupTestCase()
{
    delete m_test;
}

int tst_GridRefresh::run(const QString &statement, const QVariantList &values)
{
    clDB *db = m_test->db();
    // A failed statement returns 0 without asking SQLite, so callers see failure and no matching
    // row alike; otherwise changes() gives the rows the last INSERT, UPDATE or DELETE on this
    // connection changed.
    if (!db->ExecSQL(statement, values))
        return 0;
    return db->QueryValue(QStringLiteral("SELECT changes()")).toInt();
}

QVariantList tst_GridRefresh::ids(const QString &statement) const
{
    QVariantList values;
    // Keeps only the first column of each row, in result order.
    QSqlQuery query = m_test->db()->localDB()->Query(statement);
    while (query.next())
        values << query.value(0);
    return values;
}

QVariant tst_GridRefresh::pick(const QString &statement)
{
    const QVariantList values = ids(statement);
    // An empty result gives a null QVariant; bound into a WHERE x=? it matches no row, so the
    // change writes nothing and returns 0.
    return values.isEmpty() ? QVariant() : values.at(m_random.bounded(values.size()));
}

QPair<QString, QVariantList> tst_GridRefresh::reservationChange()
{
    const QVariant reservation = pick(QStringLiteral("SELECT reservation_id FROM treservation"));
    const QStringList columns = {QStringLiteral("status"),  QStringLiteral("netto"),
                                 QStringLiteral("bezahlt"), QStringLiteral("wichtig"),
                                 QStringLiteral("erinnerung"), QStringLiteral("id_parent")};
    const QString column = columns.at(m_random.bounded(columns.size()));
    // bounded(-3, 3) yields -3 to 2, so the reminder falls from three days before to two days
    // after the view's start.
    const QDate reminder = clGridFixture::viewStart().addDays(m_random.bounded(-3, 3));
    // All six values are drawn whichever column is chosen; indexOf maps the chosen column to its
    // own value, the only one bound.
    const QVariantList values = {m_random.bounded(6),
                                 QStringLiteral("%1.50").arg(m_random.bounded(300)),
                                 m_random.bounded(2),
                                 m_random.bounded(3),
                                 dateKeyText(reminder).toInt(),
                                 m_random.bounded(2) == 0 ? 0 : 5102};
    // The column name is put into the text because SQLite binds values only; returning the
    // statement lets either connection run it.
    return {QStringLiteral("UPDATE treservation SET %1=? WHERE reservation_id=?").arg(column),
            {values.at(columns.indexOf(column)), reservation}};
}

int tst_GridRefresh::change(int kind)
{
    // Bed, person and reservation are drawn before the switch for every kind, whether the kind
    // uses them or not.
    const QVariantList beds = {101, 102, 103, 201, 202};
    const QVariant bed = beds.at(m_random.bounded(beds.size()));
    const QVariant person = pick(QStringLiteral("SELECT person_id FROM tperson"));
    const QVariant reservation = pick(QStringLiteral("SELECT reservation_id FROM treservation"));
    switch (kind) {
    case Nights: {
        const clDict stay = m_test->db()->QueryRecord(
            QStringLiteral("SELECT ankunft, dauer FROM treservation WHERE reservation_id=?"),
            {reservation});
        // One or two days either way: draws of 1 then 0 give (1+1)*-1 = -2.
        const int shift = (1 + m_random.bounded(2)) * (m_random.bounded(2) == 0 ? -1 : 1);
        const QDate arrival
            = dateFromKeyText(stay.value(QStringLiteral("ankunft")).toString()).addDays(shift);
        const int nights = stay.value(QStringLiteral("dauer")).toInt();
        // Arrival and departure move together, keeping dauer nights; the person's bed nights move
        // by the same count of day ids. OR REPLACE lets a moved night displace a row it collides
        // with instead of failing, and the result adds both statements' changed rows.
        return run(QStringLiteral("UPDATE treservation SET ankunft=?, abreise=?"
                                  " WHERE reservation_id=?"),
                   {dateKeyText(arrival).toInt(), dateKeyText(arrival.addDays(nights)).toInt(),
                    reservation})
               + run(QStringLiteral("UPDATE OR REPLACE tbelegung SET id_datum=id_datum+?"
                                    " WHERE id_person IN"
                                    " (SELECT person_id FROM tperson WHERE id_reservation=?)"),
                     {shift, reservation});
    }
    case Bed:
        // Moves every night of the person to the chosen bed; OR REPLACE drops rows the move would
        // collide with.
        return run(QStringLiteral("UPDATE OR REPLACE tbelegung SET id_bett=? WHERE id_person=?"),
                   {bed, person});
    case BedNightTakenOver: {
        const QVariant night = pick(QStringLiteral("SELECT id_datum FROM tbelegung"));
        // Copies the first row of the picked night with the person swapped in; REPLACE deletes any
        // row the copy collides with, so a bed night can change hands with no DELETE statement. In
        // SQLite such deletions fire delete triggers only with recursive triggers on.
        return run(QStringLiteral("REPLACE INTO tbelegung (id_datum, id_bett, id_person)"
                                  " SELECT id_datum, id_bett, ? FROM tbelegung"
                                  " WHERE id_datum=? LIMIT 1"),
                   {person, night});
    }
    case PersonsGuest:
        return run(QStringLiteral("UPDATE tperson SET id_gast=? WHERE person_id=?"),
                   {pick(QStringLiteral("SELECT gast_id FROM tgast UNION SELECT 0")), person});
    case GuestsName:
        return run(QStringLiteral("UPDATE tgast SET name=? WHERE gast_id=?"),
                   {QStringLiteral("Name %1").arg(m_random.bounded(100)),
                    pick(QStringLiteral("SELECT gast_id FROM tgast"))});
    case ReservationValues: {
        const auto update = reservationChange();
        return run(update.first, update.second);
    }
    case Deleted:
        // Half the time one person goes and its tbelegung rows stay; otherwise the whole
        // reservation goes, bed nights first, since they are found through tperson, which the next
        // statement empties.
        if (m_random.bounded(2) == 0)
            return run(QStringLiteral("DELETE FROM tperson WHERE person_id=?"), {person});
        return run(QStringLiteral("DELETE FROM tbelegung WHERE id_person IN"
                                  " (SELECT person_id FROM tperson WHERE id_reservation=?)"),
                   {reservation})
               + run(QStringLiteral("DELETE FROM tperson WHERE id_reservation=?"), {reservation})
               + run(QStringLiteral("DELETE FROM treservation WHERE reservation_id=?"),
                     {reservation});
    case Payment:
        // One in three deletes a payment; otherwise a payment is added with id MAX+1, or 1 on an
        // empty table through IFNULL.
        if (m_random.bounded(3) == 0)
            return run(QStringLiteral("DELETE FROM tzahlung WHERE zahlung_id=?"),
                       {pick(QStringLiteral("SELECT zahlung_id FROM tzahlung"))});
        return run(QStringLiteral("INSERT INTO tzahlung (zahlung_id, id_reservation, betrag) VALUES"
                                  " ((SELECT IFNULL(MAX(zahlung_id), 0) + 1 FROM tzahlung), ?, ?)"),
                   {reservation, QStringLiteral("%1.25").arg(m_random.bounded(80))});
    case Extras:
        // Sets extra 1 or 2 of the reservation to a count of 0 to 3, overwriting a colliding row
        // rather than failing.
        return run(QStringLiteral("INSERT OR REPLACE INTO tzusatz_x_reservation"
                                  " (id_reservation, id_zusatzleistung, anzahl) VALUES (?, ?, ?)"),
                   {reservation, 1 + m_random.bounded(2), m_random.bounded(4)});
    case FieldValue:
        // Half the time a type 10 field gets an amount text, else a type 1 field gets '3', both at
        // index 0.
        if (m_random.bounded(2) == 0)
            return run(QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation,"
                                      " id_resfeldtyp, resfeldindex, wert) VALUES (?, 10, 0, ?)"),
                       {reservation, QStringLiteral("%1.00").arg(m_random.bounded(90))});
        return run(QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation,"
                                  " id_resfeldtyp, resfeldindex, wert) VALUES (?, 1, 0, '3')"),
                   {reservation});
    case PersonsPrice:
        return run(QStringLiteral("UPDATE tperson SET preis=? WHERE person_id=?"),
                   {QString::number(20 + m_random.bounded(60)), person});
    case NewStay: {
        // Mostly without a guest: a new guest is a write every bar reads.
        const bool named = m_random.bounded(3) == 0;
        // Arrival from two days before to five days after the view's start, for 1 to 4 nights.
        const QDate arrival = clGridFixture::viewStart().addDays(m_random.bounded(-2, 6));
        const int nights = 1 + m_random.bounded(4);
        const int taken = m_test->db()
                              ->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tbelegung"
                                                          " WHERE id_bett=? AND id_datum>=?"
                                                          " AND id_datum<?"),
                                           {bed, clGridFixture::dayId(arrival),
                                            clGridFixture::dayId(arrival) + nights})
                              .toInt();
        // Day ids arrival to arrival+nights-1 must all be free in the bed; any taken night returns
        // 0 with nothing written and m_newStays unchanged.
        if (taken > 0)
            return 0;
        // Counted before addBooking, so a failed add still uses up its number.
        ++m_newStays;
        // The number is 31100+m_newStays, e.g. 31103 for the third stay of the run; a third of the
        // stays carry a guest name.
        const clGridFixture::Booking booking{31100 + m_newStays,
                                             arrival,
                                             nights,
                                             bed.toInt(),
                                             m_random.bounded(2),
                                             named ? QStringLiteral("New") : QString(),
                                             named ? QStringLiteral("Nia") : QString(),
                                             {}};
        return clGridFixture::addBooking(*m_test, booking) ? 1 : 0;
    }
    case FromAnotherThread: {
        // As the update pass writes: on its own connection.
        const auto update = reservationChange();
        int changed = 0;
        clDB *db = m_test->db();
        // changed is captured by reference and read only after wait(); the thread closes its own
        // connection before it ends.
        std::unique_ptr<QThread> other(QThread::create([db, update, &changed] {
            if (db->ExecSQL(update.first, update.second))
                changed = db->QueryValue(QStringLiteral("SELECT changes()")).toInt();
            db->localDB()->closeThreadConnection();
        }));
        other->start();
        other->wait();
        return changed;
    }
    case Room:
        // Sets the room group to itself: no value changes, yet SQLite counts the matched row, so
        // room 7 or 8, if present, returns 1.
        return run(QStringLiteral("UPDATE tzimmer SET id_zimmer_gr=id_zimmer_gr WHERE zimmer_id=?"),
                   {7 + m_random.bounded(2)});
    case ExtrasPrice:
        return run(QStringLiteral("UPDATE tzusatz_preis SET preis=? WHERE id_zusatzleistung=?"),
                   {QStringLiteral("%1.00").arg(1 + m_random.bounded(5)), 1 + m_random.bounded(2)});
    case BlockTitle:
        // No WHERE: every block's title changes.
        return run(QStringLiteral("UPDATE tonline_block SET titel=?"),
                   {QStringLiteral("Block %1").arg(m_random.bounded(100))});
    case GuestShownSetting:
        // The bars show the reservation's guest instead of the person's.
        return run(QStringLiteral("INSERT OR REPLACE INTO thostelsetting (key, value)"
                                  " VALUES ('FmEdResHidePersonDetail', ?)"),
                   {QString::number(m_random.bounded(2))});
    case WholeTableDeleted:
        // Without a condition, which SQLite would run as one truncation,
        // without a row's triggers, were there none.
        return run(m_random.bounded(2) == 0 ? QStringLiteral("DELETE FROM tresfeldwert")
                                            : QStringLiteral("DELETE FROM tzusatz_x_reservation"));
    case NumberTakenOver:
        // A reservation record under a new id takes over the number of the
        // one it replaces, whose persons are left without it.
        return run(QStringLiteral("INSERT OR REPLACE INTO treservation (reservation_id, res_nr,"
                                  " ankunft, abreise, dauer, status, netto)"
                                  " SELECT 6000 + reservation_id, res_nr, ankunft, abreise, dauer,"
                                  " status, netto FROM treservation WHERE reservation_id=?"),
                   {reservation});
    case GroupMembersBed:
        // The other members' bars count the group's rooms.
        return run(QStringLiteral("UPDATE OR REPLACE tbelegung SET id_bett=? WHERE id_person=?"),
                   {bed, pick(QStringLiteral("SELECT person_id FROM tperson JOIN treservation"
                                             " ON reservation_id=id_reservation"
                                             " WHERE id_parent>0"))});
    }
    // Reached for DuringTheRefresh and any value without a case: nothing written, 0 rows.
    return 0;
}

bool tst_GridRefresh::resetBookings()
{
    // Stops at the first failed DELETE; only the one setting GuestShownSetting writes is removed,
    // other settings stay, and fillBookings restores the fixture's bookings for the next data row.
    for (const char *table : {"tbelegung", "tperson", "treservation", "tgast", "tzahlung",
                              "tresfeldwert", "tzusatz_x_reservation", "tonline_block",
                              "tzusatzleistung", "tzusatz_preis"})
        if (!m_test->db()->ExecSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return false;
    return m_test->db()->ExecSQL(QStringLiteral("DELETE FROM thostelsetting"
                                                " WHERE key='FmEdResHidePersonDetail'"))
           && clGridFixture::fillBookings(*m_test);
}

// The fixture's bookings around the view's nights.
clViewInfo tst_GridRefresh::fixtureView()
{
    clViewInfo view;
    view.setStartDate(clGridFixture::viewStart());
    view.setNights(clGridFixture::ViewNights);
    return view;
}

sqlite3 *tst_GridRefresh::guiHandle() const
{
    const QVariant driverHandle = m_test->db()->localDB()->getDatabaseObj().driver()->handle();
    // For the SQLite driver, handle() wraps the connection's sqlite3 pointer in a QVariant;
    // constData points at that stored pointer, which is read out.
    return *static_cast<sqlite3 *const *>(driverHandle.constData());
}

void tst_GridRefresh::compareWithLoad(ReservationModel &refreshed, const QString &where)
{
    // SetViewInfo on a new model loads the whole view, the reference the refreshed model must
    // match.
    ReservationModel loaded;
    loaded.SetViewInfo(refreshed.viewInfo());
    const QStringList shown = clModelLines::everything(refreshed);
    const QStringList fresh = clModelLines::everything(loaded);
    // Reports the first differing line with both texts; QFAIL only leaves this helper, so callers
    // check QTest::currentTestFailed. The size check catches lines one side has past the other's
    // end.
    for (int i = 0; i < qMin(shown.size(), fresh.size()); ++i)
        if (shown.at(i) != fresh.at(i))
            QFAIL(qPrintable(where + QStringLiteral(":\n refreshed: ") + shown.at(i)
                             + QStringLiteral("\n loaded:    ") + fresh.at(i)));
    QCOMPARE(shown.size(), fresh.size());
}

void tst_GridRefresh::refreshShowsWhatALoadShows_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : clTestSeeds::seeds(4))
        QTest::newRow(qPrintable(clTestSeeds::rowName(seed))) << seed;
}

// Every kind of change in turn, in an order of the seed's, one to three
// changes before each refresh; the change committed during a refresh is
// compared after the refresh that follows it, which reads it.
void tst_GridRefresh::refreshShowsWhatALoadShows()
{
    QFETCH(quint32, seed);
    // Seeding first makes the whole walk, shuffles included, repeat for a seed.
    m_random.seed(seed);
    QVERIFY(resetBookings());
    const clViewInfo view = fixtureView();
    ReservationModel refreshed;
    refreshed.SetViewInfo(view);

    sqlite3 *handle = guiHandle();
    std::vector<int> kinds;
    // Three shuffled rounds of all KindCount kinds: 63 steps, each kind three times.
    for (int round = 0; round < 3; ++round) {
        std::vector<int> order(KindCount);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), m_random);
        kinds.insert(kinds.end(), order.begin(), order.end());
    }
    for (size_t step = 0; step < kinds.size();) {
        QStringList made;
        bool during = false;
        // Takes 1 to 3 kinds per refresh, fewer at the list's end; step counts the kinds taken so
        // far, as the failure message reports.
        for (int n = 1 + m_random.bounded(3); n > 0 && step < kinds.size(); --n, ++step) {
            const int kind = kinds[step];
            if (kind == DuringTheRefresh) {
                during = true;
                continue;
            }
            // Only a change that wrote rows counts as reached and is named in the message.
            if (change(kind) > 0) {
                m_reached.insert(kind);
                made << kindName(kind);
            }
        }
        struct Race
        {
            tst_GridRefresh *test;
            QPair<QString, QVariantList> update;
            int changed = 0;
            bool done = false;
        } race{this, reservationChange()};
        // Committed by another thread as the bars' statement starts, after
        // the refresh read the list of changes.
        const auto atStatement = [](unsigned, void *context, void *, void *sql) -> int {
            auto *race = static_cast<Race *>(context);
            // Acts once, at the first statement whose text contains "AS personen".
            if (race->done || !QByteArray(static_cast<const char *>(sql)).contains("AS personen"))
                return 0;
            race->done = true;
            clDB *db = race->test->m_test->db();
            db->localDB()->reader()->wait();
            std::unique_ptr<QThread> other(QThread::create([race, db] {
                if (db->ExecSQL(race->update.first, race->update.second))
                    race->changed = db->QueryValue(QStringLiteral("SELECT changes()")).toInt();
                db->localDB()->closeThreadConnection();
            }));
            other->start();
            // The callback returns only after the other thread has finished, so the statement goes
            // on after the commit.
            other->wait();
            return 0;
        };
        if (during)
            sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, atStatement, &race);
        refreshed.refreshWithDayInfo();
        if (during) {
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
            // Shows the refresh reached the bars' statement; otherwise no race ran.
            QVERIFY(race.done);
            if (race.changed > 0) {
                m_reached.insert(DuringTheRefresh);
                made << kindName(DuringTheRefresh);
            }
            refreshed.refreshWithDayInfo();
        }
        compareWithLoad(refreshed, QStringLiteral("seed %1, after step %2 (%3)")
                                       .arg(seed)
                                       .arg(step)
                                       .arg(made.join(QStringLiteral(", "))));
        // Later steps would start from a diverged model, so the walk stops at the first mismatch.
        if (QTest::currentTestFailed())
            return;
    }
}

// What the seeds above reached: a kind none of them made is a kind the
// walk does not show to be read.
void tst_GridRefresh::walkReachedEveryKind()
{
    // QtTest calls slots in declaration order, so this runs after every seed of the walk and
    // m_reached holds the union of their kinds.
    QStringList missing;
    for (int kind = 0; kind < KindCount; ++kind)
        if (!m_reached.contains(kind))
            missing << kindName(kind);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void tst_GridRefresh::barsNotReadAreReadAgain_data()
{
    QTest::addColumn<bool>("refreshing");
    // The statement that finds the replica locked.
    QTest::addColumn<QByteArray>("statement");
    // Two refreshes locked at the bars' or the details statement; the third row locks a full load
    // made through SetViewInfo.
    QTest::newRow("refresh of a changed stay") << true << QByteArray("AS personen");
    QTest::newRow("refresh of a changed stay's details")
        << true << QByteArray("CROSS JOIN tresfeldwert");
    QTest::newRow("load of the view") << false << QByteArray("AS personen");
}

// Another connection holds the replica locked as the bars' statement
// starts, longer than the GUI thread's connection waits, and the statement
// fails: the next refresh shows the stays again, the changed one as
// changed, rather than a bed looking free for as long as nothing else
// changes.
void tst_GridRefresh::barsNotReadAreReadAgain()
{
    QFETCH(bool, refreshing);
    QFETCH(QByteArray, statement);
    QVERIFY(resetBookings());
    const clViewInfo view = fixtureView();
    ReservationModel refreshed;
    refreshed.SetViewInfo(view);
    // Flips bezahlt of one fixture reservation and gives it a type 10 field value, so both the
    // bars' and the details statement have a changed stay; each write must change a row.
    QVERIFY(run(QStringLiteral("UPDATE treservation SET bezahlt=1-bezahlt WHERE res_nr=31004")) > 0);
    QVERIFY(run(QStringLiteral("INSERT INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                               " resfeldindex, wert) SELECT reservation_id, 10, 0, '12.00'"
                               " FROM treservation WHERE res_nr=31004"))
            > 0);

    // Shared by the trace callback and the holder thread: taken signals the holder has tried BEGIN
    // EXCLUSIVE, release lets it roll back, held records whether the lock was got.
    struct Lock
    {
        clDB *db = nullptr;
        QByteArray statement;
        QSemaphore taken;
        QSemaphore release;
        bool held = false;
        std::unique_ptr<QThread> holder;
    } lock;
    lock.db = m_test->db();
    lock.statement = statement;
    const auto atStatement = [](unsigned, void *context, void *, void *sql) -> int {
        auto *lock = static_cast<Lock *>(context);
        // holder is set at the first match, so the lock is taken at most once.
        if (lock->holder || !QByteArray(static_cast<const char *>(sql)).contains(lock->statement))
            return 0;
        lock->db->localDB()->reader()->wait();
        lock->holder.reset(QThread::create([lock] {
            lock->held = lock->db->ExecSQL(QStringLiteral("BEGIN EXCLUSIVE"));
            lock->taken.release();
            lock->release.acquire();
            lock->db->ExecSQL(QStringLiteral("ROLLBACK"));
            lock->db->localDB()->closeThreadConnection();
        }));
        lock->holder->start();
        // Blocks until the holder has tried the exclusive lock, so the GUI statement starts
        // against it.
        lock->taken.acquire();
        return 0;
    };
    sqlite3 *handle = guiHandle();
    // With a 100 ms busy timeout the GUI statement gives up while the holder waits; 5000 ms is put
    // back afterwards.
    sqlite3_busy_timeout(handle, 100);
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, atStatement, &lock);
    if (refreshing)
        refreshed.refreshWithDayInfo();
    else
        refreshed.SetViewInfo(view);
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    // Released only once the trace is off; if the callback never ran, holder is null and the
    // permit goes unused.
    lock.release.release();
    if (lock.holder)
        lock.holder->wait();
    sqlite3_busy_timeout(handle, 5000);
    // Without the exclusive lock no statement failed and the case proves nothing.
    QVERIFY(lock.held);

    refreshed.refreshWithDayInfo();
    compareWithLoad(refreshed, QStringLiteral("the refresh after the failed read"));
}

// Another connection's write transaction holds its entry's id while the
// GUI thread refreshes; no later write can commit before it (SQLite lets
// one connection write at a time), so the refresh after its commit finds
// the entry above the newest it read, rather than below.
void tst_GridRefresh::changeCommittedAfterTheRefreshIsReadNext()
{
    QVERIFY(resetBookings());
    const clViewInfo view = fixtureView();
    ReservationModel refreshed;
    refreshed.SetViewInfo(view);

    clDB *db = m_test->db();
    QSemaphore written;
    QSemaphore commit;
    bool committed = false;
    // Opens a write transaction, updates, and keeps it uncommitted until commit is released;
    // locals are captured by reference and outlive the thread through wait() below.
    std::unique_ptr<QThread> other(QThread::create([&] {
        db->ExecSQL(QStringLiteral("BEGIN"));
        db->ExecSQL(QStringLiteral("UPDATE treservation SET bezahlt=1-bezahlt WHERE res_nr=31004"));
        written.release();
        commit.acquire();
        committed = db->ExecSQL(QStringLiteral("COMMIT"));
        db->localDB()->closeThreadConnection();
    }));
    other->start();
    // The refresh runs only once the update is written but not committed.
    written.acquire();
    refreshed.refreshWithDayInfo();
    sqlite3 *handle = guiHandle();
    sqlite3_busy_timeout(handle, 100);
    // Blocked by the open write transaction, this write fails after 100 ms and run returns 0, as
    // checked below.
    const int laterWrite = run(QStringLiteral("UPDATE treservation SET wichtig=2 WHERE res_nr=31003"));
    sqlite3_busy_timeout(handle, 5000);
    // The commit comes after the refresh and the failed write, so its entry is newer than anything
    // the refresh read.
    commit.release();
    other->wait();
    QVERIFY(committed);
    QCOMPARE(laterWrite, 0);

    refreshed.refreshWithDayInfo();
    compareWithLoad(refreshed, QStringLiteral("the refresh after the other connection's commit"));
}

QTEST_MAIN(tst_GridRefresh)
#include "tst_gridrefresh.moc"
