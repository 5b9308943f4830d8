/*
 * Runs a station client against a local booking server that serves the demo hostel. The tests
 * cover the chunked download (dump.php) and the hash check that skips it (dbhash.php), the update
 * thread's passes (getupdate.php), server-queued commands, read-before-save, failing and cancelled
 * downloads, offline start, demo data age, masked payment data and the installer check. One
 * clTestServer is started for the whole run; init builds a fresh clNetLink per test and clears the
 * server journal, and cleanup drops the link and resets the moCommon singleton. The journal
 * records each endpoint call and its fields, faults() makes the server fail or delay answers, and
 * questions() collects what the station asked the user.
 */
#include "DbConnection.h"
#include "ReplicaChange.h"
#include "CheckedSql.h"
#include "ReplicaDump.h"
#include "ServerCommandQueue.h"
#include "ServerTestClient.h"
#include "SqlHelper.h"
#include "clDB.h"
#include "clLocalDB.h"
#include "clReadBeforeSave.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clSpecialCommand.h"
#include "clTestServer.h"
#include "moCommon.h"
#include "thUpdate.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

// A station downloads the demo hostel from the local booking server and
// keeps its replica in step through the update pass.
class tst_SyncScenario : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloadsTheDemoHostel();
    void equalHashesDownloadNothing();
    void updatePassBringsAnotherStationsChanges();
    void secondStationsSavesArriveThroughTheUpdatePass();
    void queuedCommandArrivesOnce();
    void commandTakenByAReadBeforeASaveArrives();
    void updatePassBesideASlowReadBeforeASave();
    void downloadStopsAndRestartsTheUpdateThread();
    void guiThreadTicksWhileTheDownloadCommits();
    void cancelledDownloadEndsAfterTheChunkThatRan();
    void offlineStart_data();
    void offlineStart();
    void failedFirstChunkResetsTheHashes();
    void replicaTheServerCannotReadFailsTheDownload();
    void structureCheckGivesUpAfterThreeDownloads();
    void demoDataAge_data();
    void demoDataAge();
    void cardsAndTokensAreMasked();
    void updateCheckOffersOnlyANewerInstaller();

private:
    void goOnline();
    clDB *onlineWithCommandQueued();
    clDB *onlineWithUpdatePass();
    QVariant serverValue(const QString &sql, const QVariantList &values = {});
    void appendServerChange(const std::function<void(server::CheckedSql &, server::ReplicaChange &)> &work);
    QString hostelFile() const;

    // Started once in initTestCase and shared by all tests, so files a test leaves on the server
    // stay for the later ones.
    std::unique_ptr<clTestServer> m_server;
    // Rebuilt per test so that each test starts from a fresh station.
    std::unique_ptr<clNetLink> m_link;
};

void tst_SyncScenario::initTestCase()
{
    m_server.reset(new clTestServer);
    // With no server every test would fail, so the run stops here and shows the server's error
    // text.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void tst_SyncScenario::init()
{
    m_link.reset(new clNetLink(m_server->hostPort(), m_server->caFile(), QStringLiteral("demo"),
                               QStringLiteral("QZRV")));
    // Cleared so that each test's journal counts include only its own calls.
    m_server->journal().clear();
}

void tst_SyncScenario::cleanup()
{
    m_link.reset();
    // Offline start and the structure check leave the singleton quitting; without this reset the
    // next test would start in that state.
    moCommon::instance()->setQuitting(false);
    moCommon::instance()->resetState();
}

void tst_SyncScenario::goOnline()
{
    // The journal is cleared after going online, so that counts in the tests start after the login
    // traffic.
    m_link->remote()->SetOnline();
    QVERIFY(m_link->remote()->IsOnline(0));
    m_server->journal().clear();
}

QString tst_SyncScenario::hostelFile() const
{
    // Hostel 44 is the demo hostel; downloadsTheDemoHostel checks that the station takes that id.
    return m_server->server().context().database().hostelPath(44);
}

QVariant tst_SyncScenario::serverValue(const QString &sql, const QVariantList &values)
{
    // Reads the server's file directly through its own connection, not over HTTP, to compare
    // against the replica.
    server::DbConnection connection(hostelFile());
    return server::SqlHelper::value(connection.db(), sql, values);
}

void tst_SyncScenario::appendServerChange(
    const std::function<void(server::CheckedSql &, server::ReplicaChange &)> &work)
{
    server::DbConnection connection(hostelFile());
    // The edit and its change record go in one transaction, which is committed only when the
    // lambda returns true. So the update pass sees both or neither, and any failed statement fails
    // the test.
    QVERIFY(server::SqlHelper::inTransaction(connection.db(), [&] {
        server::CheckedSql sql(connection.db());
        server::ReplicaChange change(sql);
        work(sql, change);
        return !sql.failed() && change.append();
    }));
}

void tst_SyncScenario::downloadsTheDemoHostel()
{
    goOnline();
    clDB *db = m_link->db();
    // The fresh station has no replica, so UpSync downloads the whole hostel.
    QVERIFY(db->UpSync());
    QCOMPARE(db->get_Value(QStringLiteral("HashStructure")), server::ReplicaDump::structureHash());
    QCOMPARE(db->get_Value(QStringLiteral("HashStructureTable")), server::ReplicaDump::tableHashes());
    // Each table's row count must match the server's.
    const QStringList tables{"treservation", "tperson", "tbelegung", "tgast", "tdatum", "tbett",
                             "tzahlung", "tresfeldwert", "thostelsetting", "tdb_benutzer"};
    for (const QString &table : tables) {
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + table;
        QCOMPARE(db->QueryValue(count).toInt(), serverValue(count).toInt());
    }
    // One reservation row, picked by a fixed offset, is compared field by field through a joined
    // string, to catch values that change in transit.
    const QString sample = QStringLiteral("SELECT bemerkung || '|' || netto || '|' || ankunft "
                                          "FROM treservation ORDER BY reservation_id LIMIT 1 OFFSET 7");
    QCOMPARE(db->QueryValue(sample).toString(), serverValue(sample).toString());
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM terror")).toInt(), 0);
    // The side lists' indexes, which the server's tables come without.
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master"
                                           " WHERE type='index' AND tbl_name='treservation' AND sql IS NOT NULL"
                                           " ORDER BY name)"))
                 .toString(),
             QStringLiteral("treservation_abreise,treservation_ankunft,treservation_erinnerung"));
    // The day columns' index beside the server's own one.
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master"
                                           " WHERE type='index' AND tbl_name='tbelegung' AND sql IS NOT NULL"
                                           " ORDER BY name)"))
                 .toString(),
             QStringLiteral("tbelegung_night,tbelegung_person"));
    // lastsync must equal the server's highest change id, or 0 with no changes, so that the first
    // update pass asks only for later changes.
    QCOMPARE(db->get_LokalValue_Int(QStringLiteral("lastsync")),
             serverValue(QStringLiteral("SELECT COALESCE(MAX(change_id), 0) FROM schange")).toInt());
    QCOMPARE(moCommon::instance()->GetHostelId(), 44);

    // The dump comes in at least two chunks, requested in order with indexes 0, 1, 2 and so on.
    const auto chunks = m_server->journal().entries(QStringLiteral("dump.php"));
    QVERIFY(chunks.size() >= 2);
    for (int i = 0; i < chunks.size(); ++i)
        QCOMPARE(chunks.at(i).fields.value(QStringLiteral("index")), QString::number(i));
    QVERIFY(m_link->questions().isEmpty());
}

// With the hashes already equal, a second UpSync asks for the hashes once and downloads nothing.
void tst_SyncScenario::equalHashesDownloadNothing()
{
    goOnline();
    QVERIFY(m_link->db()->UpSync());
    m_server->journal().clear();
    QVERIFY(m_link->db()->UpSync());
    QCOMPARE(m_server->journal().count(QStringLiteral("dbhash.php")), 1);
    QCOMPARE(m_server->journal().count(QStringLiteral("dump.php")), 0);
}

void tst_SyncScenario::updatePassBringsAnotherStationsChanges()
{
    goOnline();
    clDB *db = m_link->db();
    QVERIFY(db->UpSync());
    // StartUpdateThread creates the thread object without starting it; the test starts it and runs
    // each pass through UpdateAndWait.
    db->StartUpdateThread();
    thUpdate *thread = db->m_pUpdateThread;
    QSignalSpy beds(thread, &thUpdate::signalRefreshBedlist);
    QSignalSpy data(thread, &thUpdate::signalRefreshData);
    thread->start();
    thread->UpdateAndWait();
    // The first pass after the download finds nothing new, so the bed list is not redrawn.
    QCOMPARE(beds.count(), 0);

    const int resNr = serverValue(QStringLiteral("SELECT MIN(res_nr) FROM treservation")).toInt();
    const int bedId = serverValue(QStringLiteral("SELECT MIN(bett_id) FROM tbett")).toInt();
    // Changes a reservation and a bed, and copies both rows into the change feed the update pass
    // reads.
    appendServerChange([&](server::CheckedSql &sql, server::ReplicaChange &change) {
        sql.exec(QStringLiteral("UPDATE treservation SET bemerkung = ? WHERE res_nr = ?"),
                 {QStringLiteral("late arrival; call first"), resNr});
        change.copyRows(QStringLiteral("treservation"), QStringLiteral("res_nr = ?"), {resNr});
        sql.exec(QStringLiteral("UPDATE tbett SET bemerkung = 'wobbly' WHERE bett_id = ?"), {bedId});
        change.copyRows(QStringLiteral("tbett"), QStringLiteral("bett_id = ?"), {bedId});
    });
    const int dataBefore = data.count();
    thread->UpdateAndWait();
    // The bed list redraw covers the grid's data as well.
    QCOMPARE(data.count(), dataBefore);
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT bemerkung FROM treservation WHERE res_nr = ?"),
                            {resNr})
                 .toString(),
             QStringLiteral("late arrival; call first"));
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT bemerkung FROM tbett WHERE bett_id = ?"), {bedId})
                 .toString(),
             QStringLiteral("wobbly"));
    // Both changed rows come through one pass, and that pass sends a single bed list redraw.
    QCOMPARE(beds.count(), 1);
    // lastsync advances to the server's newest change id.
    QCOMPARE(db->get_LokalValue_Int(QStringLiteral("lastsync")),
             serverValue(QStringLiteral("SELECT MAX(change_id) FROM schange")).toInt());

    // Nothing new: the next pass only confirms lastsync and redraws no beds.
    thread->UpdateAndWait();
    // The pass that found nothing new left the bed redraw count at one.
    QCOMPARE(beds.count(), 1);
    const auto updates = m_server->journal().entries(QStringLiteral("getupdate.php"));
    // The lastsync sent with the last getupdate request equals the one the station has stored.
    QCOMPARE(updates.last().fields.value(QStringLiteral("lastsync")),
             QString::number(db->get_LokalValue_Int(QStringLiteral("lastsync"))));
    db->StopUpdateThread();
}

void tst_SyncScenario::secondStationsSavesArriveThroughTheUpdatePass()
{
    goOnline();
    clDB *db = m_link->db();
    QVERIFY(db->UpSync());
    db->StartUpdateThread();
    thUpdate *thread = db->m_pUpdateThread;
    QSignalSpy beds(thread, &thUpdate::signalRefreshBedlist);
    thread->start();
    thread->UpdateAndWait();

    // The bed with flag 0 and the reservation with status 0 are chosen so that the second
    // station's changes show as new values.
    const int bedId = serverValue(QStringLiteral("SELECT MAX(bett_id) FROM tbett WHERE flag = 0")).toInt();
    const int resNr = serverValue(QStringLiteral("SELECT MAX(res_nr) FROM treservation WHERE status = 0")).toInt();
    // A second client logs into the same hostel and saves through the server's endpoints, as
    // another desk would.
    ServerTestClient other(m_server->server().baseUrl(), m_server->caFile());
    const QString session = other.loginDemo(QStringLiteral("desk2_0123456789abcdef0123456789abcdef"));
    QVERIFY(!session.isEmpty());
    const auto flagged = other.post(QStringLiteral("bettflag.php"),
                                    {{QStringLiteral("bett_id"), QString::number(bedId)},
                                     {QStringLiteral("session"), session},
                                     {QStringLiteral("wert"), QStringLiteral("1")}});
    QCOMPARE(flagged.records.value(QStringLiteral("res")), QStringLiteral("ok"));
    const auto cancelled = other.post(QStringLiteral("stornoreservation.php"),
                                      {{QStringLiteral("comment"), QStringLiteral("Gast krank; sagt ab")},
                                       {QStringLiteral("last_update"), QString()},
                                       {QStringLiteral("res_nr"), QString::number(resNr)},
                                       {QStringLiteral("session"), session}});
    QCOMPARE(cancelled.records.value(QStringLiteral("res")), QStringLiteral("ok"));

    thread->UpdateAndWait();
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT flag FROM tbett WHERE bett_id = ?"), {bedId}).toInt(), 1);
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT status FROM treservation WHERE res_nr = ?"), {resNr}).toInt(), 5);
    QVERIFY(db->QueryValue(QStringLiteral("SELECT bemerkung FROM treservation WHERE res_nr = ?"), {resNr})
                .toString()
                .startsWith(QStringLiteral("Gast krank; sagt ab")));
    // The bed flag and the cancellation arrive in one pass with one bed list redraw.
    QCOMPARE(beds.count(), 1);
    db->StopUpdateThread();
}

// The station online with its replica and the update thread, not started;
// the server holds a command for it. Null when that failed.
clDB *tst_SyncScenario::onlineWithCommandQueued()
{
    goOnline();
    clDB *db = m_link->db();
    if (!db->UpSync())
        return nullptr;
    server::DbConnection connection(hostelFile());
    // The command is addressed to the station_name held in the replica, so the server hands it to
    // this station.
    if (!server::ServerCommandQueue::queue(connection.db(), {db->get_Value(QStringLiteral("station_name")),
                                                             QStringLiteral("command_message"),
                                                             QStringLiteral("Hello desk"), QStringLiteral("0")}))
        return nullptr;
    // The thread is created but not started, so each test decides what reads the feed first.
    db->StartUpdateThread();
    return db;
}

// The station online with its replica and the update thread running after
// a first pass. Null when the download failed.
clDB *tst_SyncScenario::onlineWithUpdatePass()
{
    goOnline();
    clDB *db = m_link->db();
    if (!db->UpSync())
        return nullptr;
    db->StartUpdateThread();
    db->m_pUpdateThread->start();
    db->m_pUpdateThread->UpdateAndWait();
    return db;
}

// Two passes run, but the command is signalled only once: the server hands a queued command out a
// single time.
void tst_SyncScenario::queuedCommandArrivesOnce()
{
    clDB *db = onlineWithCommandQueued();
    QVERIFY(db);
    thUpdate *thread = db->m_pUpdateThread;
    QSignalSpy commands(thread, &thUpdate::signalSpecialCommandRecieved);
    thread->start();
    thread->UpdateAndWait();
    thread->UpdateAndWait();
    QCOMPARE(commands.count(), 1);
    // The signal carries a heap-allocated command; the unique_ptr deletes it at the end of the
    // test.
    std::unique_ptr<clSpecialCommand> command(commands.first().first().value<clSpecialCommand *>());
    QCOMPARE(command->command(0), QStringLiteral("command_message"));
    QCOMPARE(command->data(0), QStringLiteral("Hello desk"));
    // The date is filled in on the server side, since none was queued.
    QVERIFY(!command->datum(0).isEmpty());
    db->StopUpdateThread();
}

// With a server of the older kind a save that books money reads the feed
// first and takes nothing of it into the replica; a command the server
// hands to that read still reaches the station, once.
void tst_SyncScenario::commandTakenByAReadBeforeASaveArrives()
{
    clDB *db = onlineWithCommandQueued();
    QVERIFY(db);
    thUpdate *thread = db->m_pUpdateThread;
    QSignalSpy commands(thread, &thUpdate::signalSpecialCommandRecieved);
    clReservationDict stay;
    // The read runs before the update thread is started, so it is the first to fetch the feed and
    // receive the queued command; its return value is not checked here.
    clReadBeforeSave::serverStay(*db, *db->m_pRemoteDB, 1, stay);
    // The command arrives as a signal that needs the event loop, so the test polls for it.
    QTRY_COMPARE(commands.count(), 1);
    std::unique_ptr<clSpecialCommand> command(commands.first().first().value<clSpecialCommand *>());
    QCOMPARE(command->data(0), QStringLiteral("Hello desk"));
    thread->start();
    thread->UpdateAndWait();
    // The thread's own pass afterwards does not deliver the command a second time.
    QCOMPARE(commands.count(), 1);
    db->StopUpdateThread();
}

// With a server of the older kind a save that books money reads the stay
// from the feed first; the server is slow to answer that read, and the
// update pass runs meanwhile. The read finds another desk's remark, and the
// pass leaves it in the replica.
void tst_SyncScenario::updatePassBesideASlowReadBeforeASave()
{
    clDB *db = onlineWithUpdatePass();
    QVERIFY(db);
    thUpdate *thread = db->m_pUpdateThread;
    const int resNr = serverValue(QStringLiteral("SELECT res_nr FROM treservation ORDER BY reservation_id LIMIT 1"
                                                 " OFFSET 7"))
                          .toInt();
    const QString remark = QStringLiteral("changed at desk2");
    appendServerChange([&](server::CheckedSql &sql, server::ReplicaChange &change) {
        sql.exec(QStringLiteral("UPDATE treservation SET bemerkung = ? WHERE res_nr = ?"), {remark, resNr});
        change.copyRows(QStringLiteral("treservation"), QStringLiteral("res_nr = ?"), {resNr});
    });
    // The next getupdate answer is held for 8 s, so the pass is still waiting while the
    // read-before-save runs.
    m_server->faults().delayAnswer(8000, 1, QStringLiteral("getupdate.php"));
    // The pass is started half a second later, so it overlaps the read.
    QTimer::singleShot(500, thread, &thUpdate::StartUpdate);
    clReservationDict stay;
    QVERIFY(clReadBeforeSave::serverStay(*db, *db->m_pRemoteDB, resNr, stay));
    // The read returns the remark another desk saved.
    QCOMPARE(stay.value(QStringLiteral("bemerkung")).toString(), remark);
    // Waits for the delayed pass; the remark must survive it in the replica.
    thread->UpdateAndWait();
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT bemerkung FROM treservation WHERE res_nr = ?"), {resNr}).toString(),
             remark);
    db->StopUpdateThread();
}

void tst_SyncScenario::downloadStopsAndRestartsTheUpdateThread()
{
    clDB *db = onlineWithUpdatePass();
    QVERIFY(db);
    thUpdate *thread = db->m_pUpdateThread;
    m_server->journal().clear();
    // Starts a new download while the update thread is running.
    db->Get_Dump(false);
    // After the download the update thread runs again.
    QVERIFY(thread->isRunning());
    QCOMPARE(db->get_Value(QStringLiteral("HashStructure")), server::ReplicaDump::structureHash());
    // No pass ran while the replica was replaced.
    const auto entries = m_server->journal().entries();
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.first().endpoint, QStringLiteral("dump.php"));
    for (const auto &entry : entries)
        QCOMPARE(entry.endpoint, QStringLiteral("dump.php"));
    // One pass after the download makes exactly one getupdate call.
    thread->UpdateAndWait();
    QCOMPARE(m_server->journal().count(QStringLiteral("getupdate.php")), 1);
    db->StopUpdateThread();
    // StopUpdateThread also clears the thread pointer.
    QVERIFY(!db->m_pUpdateThread);
}

// Another reader of the replica keeps the download from committing until a
// timer tick of the GUI thread lets it go: the tick can only come while the
// last chunk runs when that chunk does not block the GUI thread.
void tst_SyncScenario::guiThreadTicksWhileTheDownloadCommits()
{
    goOnline();
    clDB *db = m_link->db();
    QVERIFY(db->UpSync());
    // A stale hash makes the final checks prove that the download's commit wrote the new one.
    db->SetValue(QStringLiteral("HashStructure"), QStringLiteral("old"));
    const QString file = db->localDB()->dbFile();
    {
        // A second connection to the replica whose open read transaction holds a shared lock, so
        // the download's commit must wait for it.
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        reader.setDatabaseName(file);
        QVERIFY(reader.open());
        // Fails at once while a writer waits to commit, instead of waiting.
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        probe.setDatabaseName(file);
        probe.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(probe.open());
        QSqlQuery read(reader);
        // BEGIN and a read take the lock; finish ends the statement but keeps the transaction
        // open.
        QVERIFY(read.exec(QStringLiteral("BEGIN")));
        QVERIFY(read.exec(QStringLiteral("SELECT COUNT(*) FROM ltlokal")) && read.next());
        read.finish();

        int ticksWhileTheCommitWaits = 0;
        QTimer ticker;
        ticker.setInterval(5);
        // Each tick probes the replica. While the probe can still read, no commit is waiting yet;
        // once the probe fails, the tick ends the reader's transaction and lets the commit
        // proceed.
        connect(&ticker, &QTimer::timeout, [&] {
            if (QSqlQuery(probe).exec(QStringLiteral("SELECT COUNT(*) FROM ltlokal")))
                return;
            ++ticksWhileTheCommitWaits;
            QSqlQuery(reader).exec(QStringLiteral("COMMIT"));
        });
        ticker.start();
        // Blocks the caller, so the ticker can fire only if the download keeps processing GUI
        // events while it commits.
        db->Get_Dump(true);
        ticker.stop();

        QVERIFY(ticksWhileTheCommitWaits > 0);
        // Blocked in the GUI thread, the commit would have given up with
        // "database is locked" before any tick came.
        QCOMPARE(m_server->journal().count(QStringLiteral("logerror.php")), 0);
        // The probe must now read the new structure hash written by the committed download.
        QSqlQuery hash(probe);
        QVERIFY(hash.exec(QStringLiteral("SELECT val FROM ltlokal WHERE name='HashStructure'")));
        QVERIFY(hash.next());
        QCOMPARE(hash.value(0).toString(), server::ReplicaDump::structureHash());
    }
    // The inner scope has already destroyed the QSqlDatabase handles, so these connections can be
    // removed without live users.
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    // The station's own connection sees the same hash.
    QCOMPARE(db->get_Value(QStringLiteral("HashStructure")), server::ReplicaDump::structureHash());
    QVERIFY(m_link->questions().isEmpty());
}

// Cancel while the first chunk runs, the one that lays the tables out and
// clears the structure hash: the download ends after it, whatever progress
// value it reached, and leaves the replica to every connection.
void tst_SyncScenario::cancelledDownloadEndsAfterTheChunkThatRan()
{
    goOnline();
    clDB *db = m_link->db();
    QVERIFY(db->UpSync());
    m_server->journal().clear();
    {
        // Holds the first chunk's writes until the user has cancelled.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        // Opens the same replica file that the station's download writes to.
        other.setDatabaseName(db->localDB()->dbFile());
        QVERIFY(other.open());
        // BEGIN IMMEDIATE takes the write lock, so chunk 0's writes wait until the simulated user
        // has cancelled.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
        bool cancelled = false;
        QTimer user;
        user.setInterval(5);
        connect(&user, &QTimer::timeout, [&] {
            // Chunk 1 is asked for just before chunk 0 runs.
            if (cancelled || m_server->journal().count(QStringLiteral("dump.php")) < 2)
                return;
            // Cancels the download's progress dialog, found among the top-level windows.
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<QProgressDialog *>(window))
                    progress->cancel();
            // Rolling back releases the write lock, so chunk 0 can finish after the cancel.
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            cancelled = true;
        });
        user.start();
        db->Get_Dump(true);
        user.stop();
        QVERIFY(cancelled);
        // Only chunk 0 and the already requested chunk 1 were asked for; nothing more after the
        // cancel.
        QCOMPARE(m_server->journal().count(QStringLiteral("dump.php")), 2);

        // Chunk 0 laid the tables out empty and cleared the hash, and another connection can read
        // both once the download has ended.
        QSqlQuery read(other);
        QVERIFY(read.exec(QStringLiteral("SELECT COUNT(*) FROM treservation")) && read.next());
        QCOMPARE(read.value(0).toInt(), 0);
        QVERIFY(read.exec(QStringLiteral("SELECT val FROM ltlokal WHERE name='HashStructure'"))
                && read.next());
        QCOMPARE(read.value(0).toString(), QString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(m_server->journal().count(QStringLiteral("logerror.php")), 0);
    QVERIFY(m_link->questions().isEmpty());
    // The cleared hash makes the next UpSync download the whole hostel again.
    QVERIFY(db->UpSync());
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM treservation")).toInt(),
             serverValue(QStringLiteral("SELECT COUNT(*) FROM treservation")).toInt());
}

void tst_SyncScenario::offlineStart_data()
{
    QTest::addColumn<QString>("localHash");
    QTest::addColumn<bool>("result");
    QTest::newRow("with a replica") << "abc" << true;
    QTest::newRow("without a replica") << "" << false;
}

// The station never went online. With a local hash it works offline with no question; without one
// it asks once and quits.
void tst_SyncScenario::offlineStart()
{
    QFETCH(QString, localHash);
    m_link->db()->SetValue(QStringLiteral("HashStructure"), localHash);
    QTEST(m_link->db()->UpSync(), "result");
    // No request at all reaches the server in either case.
    QVERIFY(m_server->journal().entries().isEmpty());
    QCOMPARE(m_link->questions().size(), localHash.isEmpty() ? 1 : 0);
    QCOMPARE(moCommon::instance()->quitting(), localHash.isEmpty());
}

// A server error on the first chunk clears both hashes, so the next start downloads again. The
// station asks the user once and requests no further chunk.
void tst_SyncScenario::failedFirstChunkResetsTheHashes()
{
    goOnline();
    clDB *db = m_link->db();
    db->SetValue(QStringLiteral("HashStructure"), QStringLiteral("old"));
    db->SetValue(QStringLiteral("HashStructureTable"), QStringLiteral("old"));
    m_server->faults().answerStatus(500, 1, QStringLiteral("dump.php"));
    db->Get_Dump(true);
    QCOMPARE(db->get_Value(QStringLiteral("HashStructure")), QString());
    QCOMPARE(db->get_Value(QStringLiteral("HashStructureTable")), QString());
    QCOMPARE(m_link->questions().size(), 1);
    QCOMPARE(m_server->journal().count(QStringLiteral("dump.php")), 1);
}

// While the server cannot read the hostel (another connection holds it), the
// download must fail as any failed chunk does, not end as done without a
// replica.
void tst_SyncScenario::replicaTheServerCannotReadFailsTheDownload()
{
    goOnline();
    clDB *db = m_link->db();
    db->SetValue(QStringLiteral("HashStructure"), QStringLiteral("old"));
    db->SetValue(QStringLiteral("HashStructureTable"), QStringLiteral("old"));
    {
        server::DbConnection holder(hostelFile());
        // The exclusive locking mode and transaction keep the server's own reads of the hostel
        // file out until the rollback.
        server::SqlHelper::run(holder.db(), QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        QVERIFY(server::SqlHelper::run(holder.db(), QStringLiteral("BEGIN EXCLUSIVE")).isActive());
        db->Get_Dump(true);
        server::SqlHelper::run(holder.db(), QStringLiteral("ROLLBACK"));
    }
    // The failure ends the same way as a failed chunk: cleared hash, one question, one dump
    // request.
    QCOMPARE(db->get_Value(QStringLiteral("HashStructure")), QString());
    QCOMPARE(m_link->questions().size(), 1);
    QCOMPARE(m_server->journal().count(QStringLiteral("dump.php")), 1);
}

void tst_SyncScenario::structureCheckGivesUpAfterThreeDownloads()
{
    goOnline();
    // Ten failing dump answers are queued, more than the client will ever ask for.
    m_server->faults().answerStatus(500, 10, QStringLiteral("dump.php"));
    // Every question is answered "No": no offline work, the program ends.
    QVERIFY(!m_link->db()->UpSync());
    // The structure check gives up after three download attempts, even with failures left.
    QCOMPARE(m_server->journal().count(QStringLiteral("dump.php")), 3);
    QVERIFY(moCommon::instance()->quitting());
    m_server->faults().clear();
}

void tst_SyncScenario::demoDataAge_data()
{
    QTest::addColumn<qint64>("ageHours");
    QTest::addColumn<bool>("reset");
    QTest::newRow("50 hours") << qint64(50) << false;
    QTest::newRow("97 hours") << qint64(97) << true;
    QTest::newRow("missing") << qint64(-1) << false;
}

void tst_SyncScenario::demoDataAge()
{
    QFETCH(qint64, ageHours);
    QFETCH(bool, reset);
    clDB *db = m_link->db();
    db->SetValue(QStringLiteral("HashStructure"), QStringLiteral("h"));
    db->SetValue(QStringLiteral("HashStructureTable"), QStringLiteral("t"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // DemoStart is stored as seconds since the epoch; the missing row stores an empty value.
    db->SetValue(QStringLiteral("DemoStart"),
                 ageHours < 0 ? QString() : QString::number(now - ageHours * 3600));
    // With the 97-hour age the hashes are cleared and the user is asked once; 50 hours and a
    // missing value leave the hashes alone.
    db->CheckDemoStart();
    QCOMPARE(db->get_Value(QStringLiteral("HashStructure")).isEmpty(), reset);
    QCOMPARE(db->get_Value(QStringLiteral("HashStructureTable")).isEmpty(), reset);
    QCOMPARE(m_link->questions().size(), reset ? 1 : 0);
    const qint64 stored = db->get_Value(QStringLiteral("DemoStart")).toLongLong();
    // A reset or a missing value writes the current time, allowed 5 s of slack. Otherwise the
    // stored start is left exactly as it was.
    if (reset || ageHours < 0)
        QVERIFY(qAbs(stored - now) < 5);
    else
        QCOMPARE(stored, now - ageHours * 3600);
}

void tst_SyncScenario::cardsAndTokensAreMasked()
{
    goOnline();
    // Finds on the server the first reservation that has a field of the given type.
    auto reservationWithField = [this](int fieldType) {
        return serverValue(QStringLiteral("SELECT r.res_nr FROM tresfeldwert f JOIN treservation r "
                                          "ON r.reservation_id = f.id_reservation "
                                          "WHERE f.id_resfeldtyp = %1 LIMIT 1")
                               .arg(fieldType))
            .toInt();
    };
    const int cardResNr = reservationWithField(3);
    const int tokenResNr = reservationWithField(7);
    QVERIFY(cardResNr > 0);
    QVERIFY(tokenResNr > 0);
    QComboBox cards;
    // The card list shows one masked entry, with "0" as its user data and the reservation number
    // as its tooltip, and selects it.
    QCOMPARE(moCommon::instance()->FillCardCombo(&cards, QString::number(cardResNr)), 1);
    QCOMPARE(cards.itemText(0), QStringLiteral("Visa **** 1111"));
    QCOMPARE(cards.itemData(0, Qt::UserRole).toString(), QStringLiteral("0"));
    QCOMPARE(cards.itemData(0, Qt::ToolTipRole).toString(), QString::number(cardResNr));
    QCOMPARE(cards.currentIndex(), 0);
    QComboBox tokens;
    // The token list shows two masked entries, each with its expiry, numbered 0 and 1 in their
    // user data.
    QCOMPARE(moCommon::instance()->FillTokenCombo(&tokens, QString::number(tokenResNr)), 2);
    QCOMPARE(tokens.itemText(0), QStringLiteral("Visa xxxx 1111 12/28"));
    QCOMPARE(tokens.itemText(1), QStringLiteral("MasterCard xxxx 4444 03/27"));
    QCOMPARE(tokens.itemData(1, Qt::UserRole).toString(), QStringLiteral("1"));
    // Reservation 1 has no card, so the list returns 0 and is emptied rather than keeping the
    // earlier entry.
    QCOMPARE(moCommon::instance()->FillCardCombo(&cards, QStringLiteral("1")), 0);
    QCOMPARE(cards.count(), 0);

    m_link->remote()->SetOffline(QStringLiteral("test"), QString(), QString());
    // Offline, the token list fills nothing and clears the old entries, without asking the user.
    QCOMPARE(moCommon::instance()->FillTokenCombo(&tokens, QString::number(tokenResNr)), 0);
    QCOMPARE(tokens.count(), 0);
    QVERIFY(m_link->questions().isEmpty());
}

void tst_SyncScenario::updateCheckOffersOnlyANewerInstaller()
{
    goOnline();
    QString message = QStringLiteral("unchanged");
    // With no installer on the server the result is "UpToDate", and the message is left untouched.
    QCOMPARE(moCommon::instance()->checkForUpdate(3, message), QStringLiteral("UpToDate"));
    QCOMPARE(message, QStringLiteral("unchanged"));

    const QString folder = m_server->server().context().config().dataDir + QStringLiteral("/installer");
    QVERIFY(QDir().mkpath(folder));
    QFile version(folder + QStringLiteral("/version.txt"));
    QVERIFY(version.open(QIODevice::WriteOnly));
    // The first line is the installer's version and the second its file name.
    version.write("99.0.0.1\nSelvarin6-Setup.exe\n");
    version.close();
    // A newer version leads to the installer endpoint, with the version in the message.
    QCOMPARE(moCommon::instance()->checkForUpdate(3, message), QStringLiteral("getinstaller.php"));
    QCOMPARE(message, QStringLiteral("Version 99.0.0.1"));
    const auto sent = m_server->journal().entries(QStringLiteral("checkupdate.php"));
    // The request carries the client's short version, the detail level passed in, and the
    // operating system in long and short form.
    QCOMPARE(sent.last().fields.value(QStringLiteral("shortversion")),
             moCommon::instance()->shortVersion());
    QCOMPARE(sent.last().fields.value(QStringLiteral("detail")), QStringLiteral("3"));
    QCOMPARE(sent.last().fields.value(QStringLiteral("os")), QStringLiteral("Linux"));
    QCOMPARE(sent.last().fields.value(QStringLiteral("os_short")), QStringLiteral("L"));
    // The server is shared by all tests, so the file is removed to keep later update checks at
    // "UpToDate".
    QVERIFY(QFile::remove(folder + QStringLiteral("/version.txt")));

    m_link->remote()->SetOffline(QStringLiteral("test"), QString(), QString());
    // Offline the check returns "NoServer" and asks the user once.
    QCOMPARE(moCommon::instance()->checkForUpdate(3, message), QStringLiteral("NoServer"));
    QCOMPARE(m_link->questions().size(), 1);
}

// QTEST_MAIN supplies the QApplication that the progress dialogs, combo boxes and timers need.
QTEST_MAIN(tst_SyncScenario)
#include "tst_syncscenario.moc"
