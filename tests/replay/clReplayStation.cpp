/*
 * Builds a test station around a local booking server: it starts a clTestServer, opens a direct
 * view of the demo hostel's server database, links a station to it as the demo hostel, and fills
 * the station's local database with copies of the server's hostel tables. The update waiter is
 * hooked so that every update pass applies server changes on the GUI thread, even when a worker
 * asks for one. On top of that the class offers helpers that change server rows directly, send
 * requests under another station's name, inject network faults, read back what was sent, save and
 * reload the station as a replica that a child copy of this executable replays, and drive the
 * server's HTML pages through real HTTPS requests. The constructor stops early when the server or
 * the view fails, and m_ready is set only at its end, when sixteen beds were found and the station
 * is online.
 */
#include "clReplayStation.h"

#include "BookingServer.h"
#include "DailyListTable.h"
#include "DemoAccounts.h"
#include "FormBody.h"
#include "PersonFields.h"
#include "clAnswerScript.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "FaultInjector.h"
#include "clKeyIndex.h"
#include "clMessageQuestion.h"
#include "clNetLink.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clServerView.h"
#include "clTestServer.h"
#include "clTestUser.h"
#include "clUpdateWaiter.h"
#include "moCommon.h"
#include "thUpdate.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSqlQuery>
#include <QThread>

namespace {
// Tables copyServerTables empties on the station and refills from the server's hostel database,
// one after another in this order.
const char *const copiedTables[] = {
    "thostel", "thostelsetting", "tzimmer", "tbett", "tpreiskat", "tdatum", "talterskat", "tpreis",
    "treservation", "tperson", "tbelegung", "tgast", "tdetailtyp", "tgastdetail", "tgast_x_kat",
    "tzahlungsart", "tzahlung", "tzusatzleistung", "tzusatz_preis", "tzusatz_x_reservation",
    "tbuchungskanal", "tland", "tonline_block", "tresfeldwert"};
}

clReplayStation::clReplayStation()
{
    m_server.reset(new clTestServer);
    if (!m_server->isRunning())
        return;
    const int hostel = server::DemoAccounts::demoHostelId();
    // The hostel id is set globally before the server view for that hostel opens.
    moCommon::instance()->setHostelId(hostel);
    m_view.reset(new clServerView(server(), hostel));
    if (!m_view->isOpen())
        return;
    m_link.reset(new clNetLink(hostPort(), m_server->caFile(), server::DemoAccounts::demoHostelLogin(),
                               server::DemoAccounts::demoHostelPassword()));
    useStationUser();
    m_answers.reset(new clAnswerScript);
    copyServerTables();
    // Passes over the server's existing changes, since the copy above already holds that state.
    m_view->skipChanges();
    // The server view's connection belongs to the GUI thread: a save in a
    // worker (the editor's person worker) has the pass run there.
    clUpdateWaiter::setWait([this] {
        QCoreApplication *application = QCoreApplication::instance();
        // On the GUI thread the pass runs directly, followed by the one-shot m_afterPass. From any
        // other thread the call blocks until the GUI thread has run the pass; that branch does not
        // run m_afterPass. A blocking queued call from the GUI thread itself would deadlock, hence
        // the branch.
        if (QThread::currentThread() == application->thread()) {
            updatePass();
            if (m_afterPass) {
                // The hook is copied and cleared before it runs, so it runs once and a change that
                // sets a new m_afterPass is not wiped out afterwards.
                const std::function<void()> change = m_afterPass;
                m_afterPass = nullptr;
                change();
            }
        } else
            QMetaObject::invokeMethod(application, [this] { updatePass(); }, Qt::BlockingQueuedConnection);
    });

    QSqlQuery beds(m_view->database());
    // Up to sixteen beds with matratze=0, lowest ids first; fixtures pick beds by index into this
    // list.
    beds.exec(QStringLiteral("SELECT bett_id FROM tbett WHERE matratze=0 ORDER BY bett_id LIMIT 16"));
    while (beds.next())
        m_beds.append(beds.value(0).toInt());
    // Past the demo data's stays (some hundred days ahead), and far enough
    // before the calendar's end (two years ahead) that every fixture's stay
    // lies in it: the server refuses a night it has no day for.
    m_firstDay = QDate::currentDate().addDays(200);
    // Ready only with all sixteen beds and a working connection.
    m_ready = m_beds.size() == 16 && reconnect();
}

clReplayStation::~clReplayStation()
{
    // The wait hook captures this object, so it is removed before any member goes.
    clUpdateWaiter::setWait(clUpdateWaiter::Wait());
    m_answers.reset();
    m_user.reset();
    // The link, which talks to the server, goes before the view and the server itself.
    m_link.reset();
    m_view.reset();
    m_server.reset();
}

clDB *clReplayStation::db() const
{
    return m_link->db();
}

clRemoteDB *clReplayStation::remote() const
{
    return m_link->remote();
}

server::BookingServer &clReplayStation::server()
{
    return m_server->server();
}

server::RequestJournal &clReplayStation::journal()
{
    return m_server->journal();
}

server::FaultInjector &clReplayStation::faults()
{
    return m_server->faults();
}

QString clReplayStation::hostPort() const
{
    return m_server->hostPort();
}

QString clReplayStation::caFile() const
{
    return m_server->caFile();
}

void clReplayStation::useStationUser()
{
    // The old user is destroyed before the new one is built, so two users never exist at once.
    m_user.reset();
    m_user.reset(new clTestUser(1, QStringLiteral("admin")));
}

// The user as the server knows it, with its stored password form, so that
// the server grants what the user's level holds.
void clReplayStation::useUser(const QString &loginName, bool mayChange)
{
    m_user.reset();
    // A login name the server does not know yields id 0.
    const int id = serverValue(QStringLiteral("SELECT db_benutzer_id FROM tdb_benutzer WHERE loginname=?"),
                               {loginName})
                       .toInt();
    m_user.reset(new clTestUser(id, loginName, mayChange));
    // Takes the password form stored on the server, so the server checks this user against its
    // real level.
    m_user->pwdCrypt =
        serverValue(QStringLiteral("SELECT pwd FROM tdb_benutzer WHERE db_benutzer_id=?"), {id}).toString();
}

bool clReplayStation::prepareTest()
{
    // Clears faults and their switches left by the previous test, restores the station user and
    // empties the answer script.
    faults().clear();
    faults().ignoreCrossChangeHold(false);
    faults().omitReservationId(false);
    useStationUser();
    m_answers->questions.clear();
    m_answers->answers.clear();
    m_answers->keys.clear();
    // Reconnects only when the station is not already online.
    return remote()->IsOnline(0) || reconnect();
}

void clReplayStation::stopServer()
{
    m_server->stop();
}

// The same port and data: the station finds its server where it was.
bool clReplayStation::startServer()
{
    return m_server->restart();
}

bool clReplayStation::reconnect()
{
    remote()->SetOnline();
    return remote()->IsOnline(0);
}

void clReplayStation::goOffline(const QString &reason)
{
    remote()->SetOffline(reason, QString(), QString());
}

void clReplayStation::loseAnswer(const QString &endpoint, int nth)
{
    // The nth request is committed on the server and its connection then closed. A second fault on
    // the same endpoint, skipping nth requests, closes the connection three more times, so
    // immediate retries get no answer either.
    faults().commitThenClose(nth, endpoint);
    server::FaultInjector::Fault closed;
    closed.kind = server::FaultInjector::Kind::CloseConnection;
    closed.times = 3;
    closed.endpoint = endpoint;
    closed.skip = nth;
    faults().add(closed);
}

void clReplayStation::startUpdatePass()
{
    // Sets the station's sync mark to the server's newest change id, so the thread starts from the
    // present and does not replay old changes.
    db()->ExecSQL(QStringLiteral("INSERT OR REPLACE INTO ltlokal (name, val) VALUES ('lastsync', ?)"),
                  {serverValue(QStringLiteral("SELECT MAX(change_id) FROM schange"))});
    db()->StartUpdateThread();
    // StartUpdateThread creates the thread object, and start runs it.
    db()->m_pUpdateThread->start();
}

void clReplayStation::copyLogins()
{
    // Explicit column lists, so the copy works even when the station's tables order their columns
    // differently.
    const QString users = QStringLiteral("db_benutzer_id, id_hostel, id_db_loginlevel, id_fw_gruppe, inactive,"
                                         " loginname, pwd, yubico, name, email, sprache, last_change,"
                                         " last_connect, pwdhistory, hash");
    const QString levels = QStringLiteral("db_loginlevel_id, id_hostel, pos, bezeichnung_de, bezeichnung_en,"
                                          " bezeichnung_fr, levelhash");
    // The server's hostel database file is attached as "srv" so each table copies in one
    // statement.
    db()->ExecSQL(QStringLiteral("ATTACH DATABASE ? AS srv"),
                  {server().context().database().hostelPath(server::DemoAccounts::demoHostelId())});
    for (const auto &[table, columns] : {std::pair(QStringLiteral("tdb_benutzer"), users),
                                         std::pair(QStringLiteral("tdb_loginlevel"), levels)}) {
        // Each table is emptied first, so the station ends with exactly the server's rows.
        db()->ExecSQL(QStringLiteral("DELETE FROM main.%1").arg(table));
        db()->ExecSQL(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM srv.%1").arg(table, columns));
    }
    db()->ExecSQL(QStringLiteral("DETACH DATABASE srv"));
}

void clReplayStation::applyServerChanges()
{
    m_view->applyChanges(db());
}

// As the program's pass: an offline station reads nothing from the server,
// so nothing overwrites what it has queued.
void clReplayStation::updatePass()
{
    if (remote()->IsOnline(0))
        applyServerChanges();
}

QString clReplayStation::changeNamed(const QString &stationName, const QString &stamp)
{
    // Builds the text a conflict question uses to name a change made at another station at that
    // time.
    return clCrossChange::tr("ChangedAtStation %1 %2").arg(stationName, clOfflineConflict::timeText(stamp));
}

QStringList clReplayStation::questionsAboutChangeAt(const QString &stationName, const QString &stamp) const
{
    const QString named = changeNamed(stationName, stamp);
    QStringList texts;
    // Keeps every shown question that mentions a station change, whether the text still holds the
    // untranslated key or the translated, named one.
    for (const clMessageQuestion &question : m_answers->shown())
        if (question.text.contains(QLatin1String("ChangedAtStation")) || question.text.contains(named))
            texts << question.text;
    return texts;
}

QVariant clReplayStation::serverValue(const QString &sql, const QVariantList &values)
{
    return m_view->value(sql, values);
}

QString clReplayStation::serverTablePrice(int bed, const QDate &night, int ageGroup)
{
    // Age group 0 stands for the first one by position.
    if (ageGroup == 0)
        ageGroup = serverValue(QStringLiteral("SELECT alterskat_id FROM talterskat ORDER BY pos LIMIT 1")).toInt();
    // The price for that night goes from the calendar day's price group to the room's price
    // category of the given bed, limited to belegung=0 and the age group.
    return serverValue(QStringLiteral("SELECT tpreis.preis FROM tdatum JOIN tpreis ON tpreis.id_preis_gr=tdatum.id_preis_gr"
                                      " JOIN tzimmer ON tzimmer.id_preiskat=tpreis.id_preiskat"
                                      " JOIN tbett ON id_zimmer=zimmer_id WHERE datum=? AND bett_id=? AND belegung=0"
                                      " AND id_alterskat=?"),
                       {dateKeyText(night).toInt(), bed, ageGroup})
        .toString();
}

QVector<QStringList> clReplayStation::serverPaymentsList(const QDate &day)
{
    // The report covers local midnight of the day up to the next midnight, given as epoch seconds.
    const QByteArray request = QStringLiteral("report=10&sprache=2&startzeit=%1&endzeit=%2")
                                   .arg(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch())
                                   .arg(QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch())
                                   .toLatin1();
    // The request body is parsed as the server parses a form and the report table is built
    // straight from the server database.
    return server::DailyListTable::build(m_view->database(), server::FormBody::parse(request)).rows;
}

bool clReplayStation::serverExec(const QString &sql, const QVariantList &values)
{
    return m_view->exec(sql, values);
}

bool clReplayStation::bookedByInterface(int resNr, const QString &payment)
{
    // Stores the payment text in field type 4, index 0, of the reservation with that number.
    const QString record = QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                          " resfeldindex, wert) SELECT reservation_id, 4, 0, ? FROM treservation"
                                          " WHERE res_nr=?");
    // One row per reservation (DISTINCT) for the persons that have a bed or a conflict, with the
    // interface-paid field at the person field index. The value is the count of all the
    // reservation's persons whose geschlecht is not 3.
    const QString marks = QStringLiteral(
        "INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
        " SELECT DISTINCT p.id_reservation, ?, ")
        + QLatin1String(server::PersonFields::fieldIndex) + QStringLiteral(","
        " (SELECT COUNT(*) FROM tperson q WHERE q.id_reservation=p.id_reservation AND IFNULL(q.geschlecht, 0)<>3)"
        " FROM tperson p JOIN treservation r ON r.reservation_id=p.id_reservation"
        " LEFT JOIN tbelegung b ON b.id_person=p.person_id"
        " WHERE r.res_nr=? AND IFNULL(p.geschlecht, 0)<>3"
        " AND IFNULL(NULLIF(p.konflikt, 0), b.id_bett) IS NOT NULL");
    const QVariantList paid = {payment, resNr};
    const QVariantList marked = {clDB::interfacePaidField, resNr};
    // Both statements are written to the server and to the station alike; the chain stops at the
    // first failed write, and the writes before it stay.
    return serverExec(record, paid) && db()->ExecSQL(record, paid) && serverExec(marks, marked)
           && db()->ExecSQL(marks, marked);
}

int clReplayStation::interfacePaidPair(int bedIndex, int dayOffset)
{
    // Two persons for two nights, starting dayOffset days after the first day.
    clDict record = newRecord(bedIndex, 2, dayOffset, 2);
    for (const QString &n : {QStringLiteral("0"), QStringLiteral("1")}) {
        record.insert(QStringLiteral("preis") + n, QStringLiteral("21.30"));
        record.insert(QStringLiteral("pricePerNight") + n, QStringLiteral("[21.30,21.30]"));
    }
    const int resNr = db()->UpdateReservation(record, 0);
    const QString payment = QStringLiteral("{\"zahlungsart\":1,\"dauer\":2,\"netto\":\"85.20\","
                                           "\"kommProzent\":15,\"kommBetrag\":\"12.78\",\"hostelNetto\":\"85.20\"}");
    // Returns 0 when booking or marking failed.
    return resNr > 0 && bookedByInterface(resNr, payment) ? resNr : 0;
}

bool clReplayStation::dropCalendarNight(const QDate &night)
{
    // The calendar stores days as yyyyMMdd integers.
    const QVariant day = night.toString(QStringLiteral("yyyyMMdd")).toInt();
    m_droppedNight = db()->QueryRecord(QStringLiteral("SELECT datum_id, datum, id_zimmer_gr, id_preis_gr,"
                                                      " id_zusatz_gr, id_online_gr FROM tdatum WHERE datum=?"),
                                       {day});
    // Keeps the station's copy of the day and deletes the day only on the server; false when the
    // station has no such day.
    return !m_droppedNight.isEmpty() && serverExec(QStringLiteral("DELETE FROM tdatum WHERE datum=?"), {day});
}

bool clReplayStation::restoreCalendarNight()
{
    const clDict night = m_droppedNight;
    // Cleared before the insert, so a second call does nothing and returns true.
    m_droppedNight.clear();
    return night.isEmpty()
        || serverExec(QStringLiteral("INSERT INTO tdatum (datum_id, datum, id_zimmer_gr, id_preis_gr,"
                                     " id_zusatz_gr, id_online_gr) VALUES (?, ?, ?, ?, ?, ?)"),
                      {night.value(QStringLiteral("datum_id")), night.value(QStringLiteral("datum")),
                       night.value(QStringLiteral("id_zimmer_gr")), night.value(QStringLiteral("id_preis_gr")),
                       night.value(QStringLiteral("id_zusatz_gr")), night.value(QStringLiteral("id_online_gr"))});
}

QString clReplayStation::lockHolder(const QString &table, int id)
{
    // An empty string when nobody holds a lock on that record.
    return serverValue(QStringLiteral("SELECT station_name FROM slock WHERE table_name=? AND record_id=?"),
                       {table, id})
        .toString();
}

bool clReplayStation::lockElsewhere(int resNr)
{
    // A lock on the reservation held by a different session under the station name desk2.
    return serverExec(QStringLiteral("INSERT INTO slock (table_name, record_id, session_id, station_name,"
                                     " id_db_benutzer, since) VALUES ('treservation', ?, 'other', 'desk2', 0,"
                                     " '2026-01-01 10:00:00')"),
                      {resNr});
}

clDict clReplayStation::sendAsOtherStation(const QString &stationName, const QString &endpoint,
                                           const clDict &params)
{
    // The other station shares this station's hash; only the name before the underscore differs.
    return sendAsStationNamed(stationName + QLatin1Char('_') + db()->CalcStationNameHash(), endpoint, params);
}

clDict clReplayStation::sendAsStationNamed(const QString &fullName, const QString &endpoint, const clDict &params)
{
    const QString own = db()->GetValue(QStringLiteral("station_name"));
    // Logs in under the given name, sends the request, then restores the own name and logs in
    // again; the result of that second login is not checked.
    db()->SetValue(QStringLiteral("station_name"), fullName);
    const bool loggedIn = db()->StationLogin();
    // A failed login under the borrowed name gives an empty reply without sending.
    const clDict reply = loggedIn ? remote()->SendRequest(endpoint, params) : clDict();
    db()->SetValue(QStringLiteral("station_name"), own);
    db()->StationLogin();
    return reply;
}

QStringList clReplayStation::queueRows() const
{
    QStringList rows;
    QSqlQuery query = db()->OpenQuery(QStringLiteral("SELECT action, id_element FROM ltqueue ORDER BY queue_id"));
    while (query.next())
        rows << query.value(0).toString() + query.value(1).toString();
    return rows;
}

QStringList clReplayStation::sent(const QString &field) const
{
    QStringList lines;
    for (const auto &entry : m_server->journal().entries()) {
        // Only POST requests count.
        if (entry.method != QLatin1String("POST"))
            continue;
        // Without a field each line is the endpoint; with one it is "endpoint field=value".
        lines << (field.isEmpty() ? entry.endpoint
                                  : entry.endpoint + QLatin1Char(' ') + field + QLatin1Char('=')
                                        + entry.fields.value(field));
    }
    return lines;
}

QStringList clReplayStation::keysOfDifferentRequests(const QString &endpoint) const
{
    QMap<QString, QMap<QString, QString>> requestOfKey;
    QStringList keys;
    for (const auto &entry : m_server->journal().entries(endpoint)) {
        // The network worker's report of its own repeats is a request of its own.
        if (entry.fields.value(QStringLiteral("key")) == QLatin1String("retry"))
            continue;
        QMap<QString, QString> request = entry.fields;
        // The user goes with the session: the replay sends without one.
        for (const char *transport : {"session", "checksum", "db_version", "id_pwd_crypt", "osver", "id_db_benutzer"})
            request.remove(QLatin1String(transport));
        // A key seen again with identical fields adds nothing, because the first sighting compares
        // the request with itself. A key whose later send differs, or an empty key, is listed
        // once.
        const QString key = request.value(QStringLiteral("request_key"));
        if ((key.isEmpty() || requestOfKey.value(key, request) != request) && !keys.contains(key))
            keys << key;
        requestOfKey.insert(key, request);
    }
    return keys;
}

void clReplayStation::saveReplica(const QString &file, int *changeCursor)
{
    // An existing file would make VACUUM INTO fail.
    QFile::remove(file);
    db()->ExecSQL(QStringLiteral("VACUUM INTO ?"), {file});
    if (changeCursor)
        *changeCursor = m_view->lastChange();
    // The settings file next to the copy points the child at the server's certificate.
    QSettings ini(QFileInfo(file).absolutePath() + QStringLiteral("/velmarquist.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Network/CaCertificates"), caFile());
}

// Every table of the file replaces the one of the replica, the station's
// own tables (values, queue, bases, conflicts) included.
void clReplayStation::loadReplica(const QString &file, int changeCursor)
{
    db()->ExecSQL(QStringLiteral("ATTACH DATABASE ? AS other"), {file});
    QStringList tables;
    QSqlQuery query = db()->OpenQuery(QStringLiteral(
        "SELECT name FROM other.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    while (query.next())
        tables << query.value(0).toString();
    // The statement reading the attached schema is finished before the tables change and the
    // database is detached.
    query.finish();
    for (const QString &table : qAsConst(tables)) {
        db()->ExecSQL(QStringLiteral("DELETE FROM main.%1").arg(table));
        db()->ExecSQL(QStringLiteral("INSERT INTO main.%1 SELECT * FROM other.%1").arg(table));
    }
    db()->ExecSQL(QStringLiteral("DETACH DATABASE other"));
    // Rewinds the view to the cursor saved with the replica.
    m_view->setLastChange(changeCursor);
}

int clReplayStation::changeCursor() const
{
    return m_view->lastChange();
}

bool clReplayStation::replayInChild(const QString &folder, int killAt, const QString &endpoints)
{
    if (killAt > 0)
        return replayInChildKilledAt(
            folder, {server::FaultInjector::Kind::CommitThenDelay, 1, 120000, 0, endpoints, killAt - 1});
    QProcess child;
    // Success needs a normal exit with code 0 within two minutes.
    return startChild(child, folder) && child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit
        && child.exitCode() == 0;
}

bool clReplayStation::replayInChildKilledAt(const QString &folder, const server::FaultInjector::Fault &hold)
{
    faults().add(hold);
    QProcess child;
    if (!startChild(child, folder))
        return false;
    // Waits up to a minute for a request to be held or for the child to stop by itself.
    const bool reached = QTest::qWaitFor(
        [&] { return faults().delayedRequests() > 0 || child.state() != QProcess::Running; }, 60000);
    // True only when exactly one request was held; the child is killed and the faults cleared
    // either way.
    const bool held = reached && faults().delayedRequests() == 1;
    child.kill();
    child.waitForFinished();
    faults().clear();
    return held;
}

bool clReplayStation::startChild(QProcess &child, const QString &folder)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child's errors show in the test output, its normal output is discarded.
    child.setStandardOutputFile(QProcess::nullDevice());
    // Runs this same executable with childArgument(); runChild then reads the folder, address and
    // hostel id at positions 2, 3 and 4.
    child.start(QCoreApplication::applicationFilePath(),
                {childArgument(), folder, hostPort(), QString::number(server::DemoAccounts::demoHostelId())});
    return child.waitForStarted();
}

bool clReplayStation::replayInChildUntilEmpty(const QString &folder)
{
    // Up to three runs; true at the first run that exits with code 0.
    for (int run = 0; run < 3; ++run) {
        if (replayInChild(folder, 0))
            return true;
    }
    return false;
}

bool clReplayStation::replayKilledThenResumed(int killAt, const QString &endpoints)
{
    QTemporaryDir folder;
    int cursor = 0;
    // The cursor taken here goes with the replica that is loaded back after the replay.
    saveReplica(folder.filePath(QStringLiteral("velmarquist.db")), &cursor);
    if (!replayInChild(folder.path(), killAt, endpoints))
        return false;
    // The hold is cleared so the resumed children reach the server unhindered.
    faults().clear();
    if (!replayInChildUntilEmpty(folder.path()))
        return false;
    loadReplica(folder.filePath(QStringLiteral("velmarquist.db")), cursor);
    return true;
}

// The station's side: the copied replica in the folder, the server's
// certificate through the settings file, a reconnection with its replay.
int clReplayStation::runChild(const QStringList &arguments)
{
    const QString folder = arguments.value(2);
    const QString hostPort = arguments.value(3);
    moCommon::instance()->setLogDirectory(folder);
    moCommon::instance()->setServerHostLists({hostPort}, {hostPort});
    moCommon::instance()->setHostelId(arguments.value(4).toInt());
    // clDB is built from a one-entry argument list holding just a program name.
    int argc = 1;
    char program[] = "selvarin-replay";
    char *argv[] = {program, nullptr};
    clDB db(argc, argv);
    db.m_LocalFolder = folder;
    db.OpenLocalDB(QStringLiteral("velmarquist"), false, QString(), QString());
    db.ReadSettings();
    db.m_pRemoteDB = new clRemoteDB(false);
    // Every question the replaying station shows is answered No.
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    clTestUser user(1, QStringLiteral("admin"));
    db.m_pRemoteDB->SetOnline();
    // Exit code 0 when the station ended up online.
    return db.m_pRemoteDB->IsOnline(0) ? 0 : 1;
}

// The station starts from a copy of the hostel's tables, as a download gives it.
void clReplayStation::copyServerTables()
{
    db()->ExecSQL(QStringLiteral("ATTACH DATABASE ? AS srv"),
                  {server().context().database().hostelPath(server::DemoAccounts::demoHostelId())});
    for (const char *table : copiedTables) {
        db()->ExecSQL(QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(table)));
        // SELECT * requires the station's table to have the server table's columns in the same
        // order.
        db()->ExecSQL(QStringLiteral("INSERT INTO main.%1 SELECT * FROM srv.%1").arg(QLatin1String(table)));
    }
    db()->ExecSQL(QStringLiteral("DETACH DATABASE srv"));
}

clDict clReplayStation::newRecord(int bedIndex, int persons, int dayOffset, int nights, int guestId)
{
    // Departure is arrival plus the nights, both as date keys.
    const QDate arrival = m_firstDay.addDays(dayOffset);
    clDict record = {{QStringLiteral("res_nr"), 0},
                     {QStringLiteral("id_parent"), 0},
                     {QStringLiteral("id_gast"), guestId},
                     {QStringLiteral("ankunft"), dateKeyText(arrival)},
                     {QStringLiteral("dauer"), nights},
                     {QStringLiteral("abreise"), dateKeyText(arrival.addDays(nights))},
                     {QStringLiteral("status"), 0},
                     {QStringLiteral("id_buchungskanal"), 0},
                     {QStringLiteral("bezahlt"), 0},
                     {QStringLiteral("bemerkung"), QStringLiteral("offline day")}};
    for (int i = 0; i < persons; ++i) {
        // Person i gets bed bedIndex+i, so bedIndex plus persons must not exceed the sixteen beds.
        db()->SetPersonBed(record, i, m_beds.at(bedIndex + i), guestId, -1, 1, 0);
        record.insert(QStringLiteral("preis") + QString::number(i), QStringLiteral("20.00"));
    }
    return record;
}

clDict clReplayStation::cancelHereReopenAtDesk2(int resNr, const QString &remark)
{
    clDict reopened = db()->GetReservation(resNr);
    // Cancels on this station with the reservation's own last-update stamp; a refused cancel gives
    // an empty dict.
    if (!db()->StornoReservation(resNr, QStringLiteral("guest called"),
                                 reopened.value(QStringLiteral("last_update")).toString()))
        return clDict();
    applyServerChanges();
    // When clOfflineConflict::noteReopened answers true, nothing is sent and the result is empty.
    if (clOfflineConflict::noteReopened(*db()))
        return clDict();
    reopened.insert(QStringLiteral("status"), 0);
    if (!remark.isEmpty())
        reopened.insert(QStringLiteral("bemerkung"), remark);
    // The record, now open again (status 0) and with the new remark if one is given, is sent as
    // desk2; it is returned only when the server replies OK.
    return clDB::ReplyOk(sendAsOtherStation(QStringLiteral("desk2"), QStringLiteral("updatereservation.php"), reopened))
        ? reopened
        : clDict();
}

clDict clReplayStation::withPayment(clDict record, const QString &amount, const QString &text)
{
    clKeyIndex k;
    // Skips the payment indices the record already uses, so the new payment takes the first free
    // one.
    while (record.contains(QStringLiteral("p_art") + k.text()))
        k++;
    // The smallest payment type id the server knows.
    record.insert(QStringLiteral("p_art") + k.text(),
                  serverValue(QStringLiteral("SELECT MIN(zahlungsart_id) FROM tzahlungsart")));
    record.insert(QStringLiteral("p_datum") + k.text(), QStringLiteral("1900000000"));
    record.insert(QStringLiteral("p_betrag") + k.text(), amount);
    record.insert(QStringLiteral("p_text") + k.text(), text);
    return record;
}

QList<int> clReplayStation::demoReservations(int count)
{
    QList<int> numbers;
    QSqlQuery query(m_view->database());
    // The first count reservation numbers on the server whose status is not 5.
    query.exec(QStringLiteral("SELECT res_nr FROM treservation WHERE status<>5 ORDER BY res_nr LIMIT %1").arg(count));
    while (query.next())
        numbers << query.value(0).toInt();
    return numbers;
}

QByteArray clReplayStation::fetchPage(const QString &url)
{
    return fetch(url, QByteArray(), false);
}

namespace {

// The page escapes what toHtmlEscaped escapes.
QString unescaped(QString text)
{
    // "&amp;" is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
    return text.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The action of the page's form that posts; empty when it has none.
QString postAction(const QString &page)
{
    // An action with a query string does not match, because the closing quote must follow
    // directly.
    static const QRegularExpression form(QStringLiteral("<form method=\"post\" action=\"([^\"?]*)\">"));
    return unescaped(form.match(page).captured(1));
}

// Encoded as a browser encodes a form: "+" for a blank, every other
// special sign escaped.
void addField(QByteArray &body, const QString &name, const QString &value)
{
    if (!body.isEmpty())
        body += '&';
    // A blank becomes "+" and a literal plus is escaped, so "a b+c" is written as "a+b%2Bc".
    body += QUrl::toPercentEncoding(name).replace("%20", "+") + '=' + QUrl::toPercentEncoding(value).replace("%20", "+");
}

// The form's fields (hidden ones as the page wrote them) with the typed
// values put in.
QByteArray formBody(const QString &page, const QMap<QString, QString> &typed)
{
    // Matches only inputs whose attributes are written in the order type, name, value.
    static const QRegularExpression input(
        QStringLiteral("<input type=\"[a-z]+\" name=\"([^\"]*)\" value=\"([^\"]*)\">"));
    QByteArray body;
    for (auto it = input.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch field = it.next();
        const QString name = unescaped(field.captured(1));
        // A typed value replaces the page's value; typed names the page has no field for are
        // ignored.
        addField(body, name, typed.contains(name) ? typed.value(name) : unescaped(field.captured(2)));
    }
    return body;
}

} // namespace

QByteArray clReplayStation::postPage(const QString &page, const clDict &fields)
{
    QByteArray body;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        addField(body, it.key(), it.value().toString());
    // The page is posted under the server's v2019 folder.
    return fetch(QStringLiteral("https://") + hostPort() + QStringLiteral("/v2019/") + page, body, true);
}

QByteArray clReplayStation::submitForm(const QString &page, const clDict &params,
                                       const QMap<QString, QString> &typed)
{
    QString address;
    // The signed page is a local file that submits itself on load; its form is posted first, and
    // the page that comes back is then submitted with the typed values.
    const QByteArray form = openPostingPage(QUrl(remote()->SignedPagePost(page, params)).toLocalFile(), address);
    return submitPage(address, form, typed);
}

QByteArray clReplayStation::submitPage(const QString &address, const QByteArray &page,
                                       const QMap<QString, QString> &typed)
{
    const QString html = QString::fromUtf8(page);
    const QString action = postAction(html);
    if (action.isEmpty())
        return QByteArray();
    QUrl target(address);
    target.setQuery(QString());
    target.setPath(target.path().section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') + action);
    return fetch(target.toString(), formBody(html, typed), true);
}

QByteArray clReplayStation::openPostingPage(const QString &fileName, QString &address)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QString page = QString::fromUtf8(file.readAll());
    // Only a page that submits its form on load counts; any other gives an empty result.
    if (!page.contains(QLatin1String("onload=\"document.forms[0].submit()\"")))
        return QByteArray();
    address = postAction(page);
    return address.isEmpty() ? QByteArray() : fetch(address, formBody(page, {}), true);
}

QByteArray clReplayStation::fetch(const QString &url, const QByteArray &body, bool post)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url, QUrl::StrictMode)};
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // The test server's CA is added to the default ones so its certificate verifies.
    ssl.setCaCertificates(ssl.caCertificates() + QSslCertificate::fromPath(m_server->caFile()));
    request.setSslConfiguration(ssl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = post ? manager.post(request, body) : manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Waits in a local loop until the reply has finished, then returns whatever body arrived.
    loop.exec();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}

int clReplayStation::guestChangedHereDeletedThere(const QString &name)
{
    clGuestDict guest = {{"gast_id", 0},           {"name", name},        {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", ""}, {"bemerkungen", "online"}};
    // The guest is first created while online, and the server's changes are applied to the
    // station.
    const int guestNr = db()->UpdateGast(guest);
    if (guestNr <= 0)
        return 0;
    applyServerChanges();
    goOffline("internet down");
    clDict mine = db()->GetGast(guestNr);
    // The offline change of the note is stored on the station only, while desk2 deletes the same
    // guest on the server.
    mine.insert("bemerkungen", "note A");
    if (db()->UpdateGast(mine) != guestNr
        || !clDB::ReplyOk(sendAsOtherStation("desk2", "deletegast.php", {{"gast_id", guestNr}})) || !reconnect())
        return 0;
    // The guest's number when every step worked; 0 otherwise.
    return guestNr;
}
