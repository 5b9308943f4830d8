#include "thUpdate.h"

#include "clDB.h"
#include "clLocalDB.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clServerFormat.h"
#include "clSpecialCommand.h"
#include "clWaitGuard.h"
#include "moCommon.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTimer>

namespace {
const int retriesPerFailure = 3;
// How long a waiter outside the GUI thread sleeps before it looks again
// whether the thread still runs.
const unsigned long waiterRecheckMs = 500;
const int stopPollMs = 20;

QString listEntry(const QStringList &list, int index)
{
    return index < list.size() ? list.at(index) : QString();
}

thUpdate::ConfirmationPrinter &confirmationPrinter()
{
    static thUpdate::ConfirmationPrinter printer;
    return printer;
}
}

// Installed once at start, before the update thread runs; the thread only
// reads it.
void thUpdate::setConfirmationPrinter(const ConfirmationPrinter &printer)
{
    confirmationPrinter() = printer;
}

thUpdate::thUpdate(clDB *db)
    : m_pDB(db)
    , m_pCommon(moCommon::instance())
    , m_Link(defaultLink())
{
    qRegisterMetaType<clSpecialCommand *>();
}

// A pass may be waiting for the GUI thread (the reconnection runs there), so
// the GUI thread must not block outright on the thread's end.
thUpdate::~thUpdate()
{
    StopAndWait();
}

thUpdate::ServerLink thUpdate::defaultLink()
{
    ServerLink link;
    clDB *db = m_pDB;
    link.isOnline = [db] { return db->m_pRemoteDB && db->m_pRemoteDB->IsOnline(0); };
    link.sendUpdateRequest = [db](const clDict &params) {
        return db->m_pRemoteDB ? db->m_pRemoteDB->SendRequest(QStringLiteral("getupdate.php"), params)
                               : clDict();
    };
    link.reconnect = [db] {
        if (db->m_pRemoteDB)
            db->m_pRemoteDB->SetOnline();
    };
    link.stationLogin = [db] { return db->StationLogin() && db->m_stationLoginState == 1; };
    link.goOffline = [db](const QString &reason) {
        if (db->m_pRemoteDB)
            db->m_pRemoteDB->SetOffline(QStringLiteral("thUpdate::processSync"), QString(), reason);
    };
    link.printConfirmation = [](int resNr, int blockId, const QString &text, bool withRecord,
                                const QString &formerArrival) {
        if (confirmationPrinter().print)
            confirmationPrinter().print(resNr, blockId, text, withRecord, formerArrival);
    };
    return link;
}

// A timer that fires while the server is unreachable must not pile passes
// up: one pending pass is enough to catch up.
void thUpdate::StartUpdate()
{
    QMutexLocker locker(&m_PermitMutex);
    if (m_PassSemaphore.available() == 0)
        m_PassSemaphore.release();
}

quint64 thUpdate::passesFinished()
{
    QMutexLocker locker(&m_PassMutex);
    return m_PassesFinished;
}

bool thUpdate::lastPassRead()
{
    QMutexLocker locker(&m_PassMutex);
    return m_LastPassRead;
}

void thUpdate::UpdateAndWait()
{
    if (!isRunning())
        return;
    quint64 target = 0;
    {
        QMutexLocker locker(&m_PassMutex);
        target = m_PassesStarted + 1;
    }
    StartUpdate();
    if (inGuiThread()) {
        const clWaitGuard guard(tr("Waiting for the local data to be brought up to date"));
        QEventLoop loop;
        QTimer recheck;
        connect(this, &thUpdate::signalPassFinished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        connect(&recheck, &QTimer::timeout, &loop, &QEventLoop::quit);
        recheck.start(int(waiterRecheckMs));
        while (passesFinished() < target && isRunning())
            loop.exec();
        return;
    }
    QMutexLocker locker(&m_PassMutex);
    while (m_PassesFinished < target && isRunning())
        m_PassFinished.wait(&m_PassMutex, waiterRecheckMs);
}

void thUpdate::Stop()
{
    m_bStop = true;
    m_PassSemaphore.release();
    clWaitGuard::showNow();
}

void thUpdate::StopAndWait()
{
    if (!isRunning())
        return;
    Stop();
    if (inGuiThread()) {
        const clWaitGuard guard(tr("Waiting for the update of the local data to end"));
        while (isRunning()) {
            QEventLoop loop;
            QTimer::singleShot(stopPollMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    wait();
}

// The stop flag is cleared when the loop has ended, not when it starts: a
// Stop that comes before the thread's first line must still end it.
void thUpdate::run()
{
    m_RetryCount = retriesPerFailure;
    while (!m_bStop) {
        m_PassSemaphore.acquire();
        if (m_bStop)
            break;
        {
            QMutexLocker locker(&m_PassMutex);
            ++m_PassesStarted;
        }
        const bool read = processSync();
        {
            QMutexLocker locker(&m_PassMutex);
            m_PassesFinished = m_PassesStarted;
            m_LastPassRead = read;
            m_PassFinished.wakeAll();
        }
        emit signalPassFinished();
    }
    // A permit left by Stop must not count as a pass after a restart.
    m_PassSemaphore.tryAcquire(m_PassSemaphore.available());
    m_bStop = false;
    m_pDB->CloseThreadConnection();
}

bool thUpdate::processSync()
{
    m_pCommon->writeLogTimed(QStringLiteral("thUpdate::processSync()"));
    if (!m_Link.isOnline())
        return false;
    const int lastsync = m_pDB->get_LokalValue_Int(QStringLiteral("lastsync"));
    clDict reply = m_Link.sendUpdateRequest(clDict{{QStringLiteral("lastsync"), lastsync}});
    if (reply.value(QStringLiteral("res")).toString() == QLatin1String("ok"))
        return applyReply(reply);
    handleFailure(reply);
    return false;
}

// A station that went offline while the request ran may have queued
// changes since: the server's rows would overwrite them in the replica
// before they are sent. The reply is dropped; the reconnection replays the
// queue, and a pass of its own reads the server after that.
bool thUpdate::applyReply(clDict &reply)
{
    m_RetryCount = retriesPerFailure;
    if (!m_Link.isOnline()) {
        m_Link.reconnect();
        if (m_Link.isOnline())
            StartUpdate();
        return false;
    }
    const bool printing = m_pCommon->printLocal() && reply.contains(QStringLiteral("res_ids"));
    if (printing) {
        moCommon::CompactOnlineActions(reply);
        processOnlineBookings(reply, QStringLiteral("DS"));
    }
    const QString script = reply.value(QStringLiteral("sql")).toString();
    // The error report names the pass, not the script: it may carry user
    // rows with their password forms.
    if (m_pDB->isLocalDBOpen()) {
        const QList<int> deleted = deletedReservations(reply);
        m_pDB->localDB()->SQLMultiQuery(script);
        m_pDB->ReportSqlError(QStringLiteral("thUpdate::processSync"));
        clOfflineConflict::forgetBedConflictRefusedOfDeleted(*m_pDB, deleted);
    }

    const bool cardsChanged = namesCardTable(script);
    const bool bedsChanged = containsAfterStart(script, QStringLiteral("INSERT INTO tbett"))
                             || containsAfterStart(script, QStringLiteral("INSERT INTO tzimmer"));
    m_pDB->CleanOccupancy();
    const bool conflicts = m_pDB->CountConflicts();
    if (containsAfterStart(script, QStringLiteral("INSERT INTO tdatum")))
        m_pDB->ReadDateRange();
    if (containsAfterStart(script, QStringLiteral("INSERT INTO talterskat")))
        m_pCommon->loadLookupLists();
    if (printing)
        processOnlineBookings(reply, QStringLiteral("AE"));
    // A guest's bar shows her name, and a remark of this station's that
    // another station's choice replaced is told after the refresh.
    const bool guestsChanged = writesGuests(script);
    const bool dataChanged = reply.contains(QStringLiteral("res_ids")) || conflicts || guestsChanged;

    if (reply.contains(QStringLiteral("cmd_cmd")))
        emit signalSpecialCommandRecieved(commandOf(reply));
    if (bedsChanged)
        emit signalRefreshBedlist();
    else if (dataChanged)
        emit signalRefreshData(true);
    if (cardsChanged)
        emit signalRefreshCCActions();
    if (script.contains(QLatin1String("DELETE FROM tgast WHERE"), Qt::CaseInsensitive))
        emit signalGuestsRemoved();
    return true;
}

// Emitted from the event loop, as a pass's are: never inside the read that
// took them, which a save waits for.
void thUpdate::passOnCommands(const clDict &reply)
{
    if (!reply.contains(QStringLiteral("cmd_cmd")))
        return;
    clSpecialCommand *command = commandOf(reply);
    QMetaObject::invokeMethod(
        this, [this, command] { emit signalSpecialCommandRecieved(command); }, Qt::QueuedConnection);
}

// The receiver in the GUI thread deletes the command with deleteLater; this
// thread runs no event loop that would ever carry that out.
clSpecialCommand *thUpdate::commandOf(const clDict &reply)
{
    auto *command = new clSpecialCommand(reply.value(QStringLiteral("cmd_cmd")).toString(),
                                         reply.value(QStringLiteral("cmd_data")).toString(),
                                         reply.value(QStringLiteral("cmd_datum")).toString(),
                                         reply.value(QStringLiteral("cmd_num")).toString());
    if (const QCoreApplication *app = QCoreApplication::instance())
        command->moveToThread(app->thread());
    return command;
}

// A server that took the request and did not answer within the time-out is
// not asked three more times at full length: the station login (with the
// short time-out) finds out at once whether it still answers, and takes the
// station offline when it does not.
void thUpdate::handleFailure(const clDict &reply)
{
    if (!m_Link.isOnline())
        return;
    if (reply.value(QStringLiteral("res")).toString() == QLatin1String("invalid session")
        || m_RetryCount <= 0 || clServerFormat::isTimeout(reply)) {
        loginAgain();
        return;
    }
    --m_RetryCount;
    StartUpdate();
}

// A station that cannot log in either goes offline with the reason, as a
// failed save does; the online state then reconnects it.
void thUpdate::loginAgain()
{
    if (m_Link.stationLogin()) {
        m_RetryCount = retriesPerFailure;
        return;
    }
    m_Link.goOffline(QStringLiteral("UpdateFailed"));
    m_RetryCount = retriesPerFailure;
}

bool thUpdate::containsAfterStart(const QString &script, const QString &text)
{
    return script.indexOf(text, 1, Qt::CaseInsensitive) > 0;
}

bool thUpdate::writesGuests(const QString &script)
{
    // A guest's row comes as an INSERT after her DELETE or as an INSERT OR
    // REPLACE; her details' and categories' tables are not hers.
    static const QRegularExpression intoGuests(
        QStringLiteral("\\b(INSERT|REPLACE)\\s+INTO\\s+tgast\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return script.contains(intoGuests);
}

bool thUpdate::namesCardTable(const QString &script)
{
    const QStringList statements = script.split(QLatin1Char(';'));
    for (const QString &statement : statements) {
        if (statement.indexOf(QLatin1String("tresfeldwert"), 1) > 0)
            return true;
    }
    return false;
}

QString thUpdate::actionText(const QString &letter)
{
    if (letter == QLatin1String("A"))
        return tr("updateAktionA");
    if (letter == QLatin1String("D"))
        return tr("updateAktionD");
    if (letter == QLatin1String("E"))
        return tr("updateAktionE");
    if (letter == QLatin1String("S"))
        return tr("updateAktionS");
    return QString();
}

// The numbers of the reservations the server deleted, read before the
// script runs: after it the replica knows them no more.
QList<int> thUpdate::deletedReservations(const clDict &reply) const
{
    const QStringList ids = reply.value(QStringLiteral("res_ids")).toString().split(QLatin1Char(','));
    const QStringList actions = reply.value(QStringLiteral("res_actions")).toString().split(QLatin1Char(','));
    QList<int> numbers;
    for (int i = 0; i < ids.size(); ++i) {
        if (listEntry(actions, i) != QLatin1String("D"))
            continue;
        const QVariant number = m_pDB->QueryValue(
            QStringLiteral("SELECT res_nr FROM treservation WHERE reservation_id=?"), {ids.at(i).toInt()});
        if (number.isValid())
            numbers << number.toInt();
    }
    return numbers;
}

// Entries missing from the shorter lists count as empty texts, so such an
// entry has no action and no portal and is skipped.
void thUpdate::processOnlineBookings(const clDict &reply, const QString &filter)
{
    const QStringList ids = reply.value(QStringLiteral("res_ids")).toString().split(QLatin1Char(','));
    const QStringList actions =
        reply.value(QStringLiteral("res_actions")).toString().split(QLatin1Char(','));
    const QStringList portals =
        reply.value(QStringLiteral("res_portale")).toString().split(QLatin1Char(','));
    const QStringList arrivals =
        reply.value(QStringLiteral("res_alteankunft")).toString().split(QLatin1Char(','));
    if (confirmationPrinter().pruneOutputFiles)
        confirmationPrinter().pruneOutputFiles(m_pDB->m_LocalFolder);

    int blockId = -1;
    for (int i = 0; i < ids.size(); ++i) {
        const QString action = listEntry(actions, i);
        if (action.isEmpty() || !filter.contains(action) || listEntry(portals, i).toInt() <= 0)
            continue;
        if (blockId < 0)
            blockId = m_pDB->QueryValue(QStringLiteral(
                                            "SELECT online_block_id FROM tonline_block  ORDER BY pos LIMIT 1"))
                          .toInt();
        const int resNr = action == QLatin1String("D")
                              ? m_pDB->QueryValue(QStringLiteral("SELECT res_nr FROM treservation "
                                                                 "WHERE reservation_id=?"),
                                                  {ids.at(i).toInt()})
                                    .toInt()
                              : ids.at(i).toInt();
        m_Link.printConfirmation(resNr, blockId, actionText(action),
                                 filter == QLatin1String("DS"), listEntry(arrivals, i));
    }
}
