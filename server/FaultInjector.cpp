/*
 * Holds a mutex-guarded list of scripted faults, which the request path takes at three stages.
 * Transport faults come before handling, post faults after the handler has committed, and session
 * faults at the session check. Each helper builds a Fault and add() appends it. take() walks the
 * list in order, counts down skips, hands out the first due fault and removes it once its times
 * run out. Delays and held requests wait on one condition variable. It is woken by clear() (new
 * generation), releaseHeld() (new release count) or wakeSleepers() (stopping).
 */
#include "FaultInjector.h"

#include <QRegularExpression>

#include <chrono>

namespace server {

void FaultInjector::add(const Fault &fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A fault with no times left could never be taken, so it is not stored; parse("closex0")
    // yields times 0 and is ignored here.
    if (fault.times > 0)
        m_faults.append(fault);
}

void FaultInjector::closeConnection(int times, const QString &endpoint)
{
    add({Kind::CloseConnection, times, 0, 0, endpoint});
}

void FaultInjector::delayAnswer(int delayMs, int times, const QString &endpoint)
{
    add({Kind::Delay, times, delayMs, 0, endpoint});
}

void FaultInjector::answerStatus(int status, int times, const QString &endpoint)
{
    add({Kind::HttpStatus, times, 0, status, endpoint});
}

void FaultInjector::answerFailure(int times, const QString &endpoint)
{
    add({Kind::ServerFailure, times, 0, 0, endpoint});
}

void FaultInjector::refuse(const QString &reason, int times, const QString &endpoint)
{
    add({Kind::Refusal, times, 0, 0, endpoint, 0, reason});
}

void FaultInjector::refuseRecord(const QString &reason, const QString &endpoint, const QString &field,
                                 const QString &value)
{
    add({Kind::Refusal, 1, 0, 0, endpoint, 0, reason, field, value});
}

void FaultInjector::invalidSessionOnce(const QString &endpoint)
{
    add({Kind::InvalidSession, 1, 0, 0, endpoint});
}

void FaultInjector::commitThenClose(int nth, const QString &endpoint)
{
    // nth counts from 1: commitThenClose(3) stores skip 2, letting two matching requests through;
    // nth 0 and 1 both hit the first.
    add({Kind::CommitThenClose, 1, 0, 0, endpoint, qMax(0, nth - 1)});
}

void FaultInjector::commitThenDelay(int nth, int delayMs, const QString &endpoint)
{
    add({Kind::CommitThenDelay, 1, delayMs, 0, endpoint, qMax(0, nth - 1)});
}

void FaultInjector::noAnswer(int times, const QString &endpoint)
{
    add({Kind::NoAnswer, times, 0, 0, endpoint});
}

void FaultInjector::drop(int times, const QString &endpoint)
{
    add({Kind::Drop, times, 0, 0, endpoint});
}

void FaultInjector::commitThenDrop(int nth, const QString &endpoint)
{
    add({Kind::CommitThenDrop, 1, 0, 0, endpoint, qMax(0, nth - 1)});
}

void FaultInjector::clear()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_faults.clear();
        // The new generation is what ends the sleeps and holds of the old script: sleep() and
        // hold() compare it with the one they began under.
        ++m_generation;
    }
    m_wake.notify_all();
}

std::optional<FaultInjector::Fault> FaultInjector::parse(const QString &spec)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(close|delay|status|invalid-session|commit-close|no-answer|drop|commit-drop|failure)(?::(\\d+))?(?:x(\\d+))?(?:@([A-Za-z0-9_.]+))?$"));
    const QRegularExpressionMatch match = pattern.match(spec);
    if (!match.hasMatch())
        return std::nullopt;
    const QString kind = match.captured(1);
    const int value = match.captured(2).toInt();
    Fault fault;
    fault.endpoint = match.captured(4);
    fault.times = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
    if (kind == QLatin1String("close")) {
        fault.kind = Kind::CloseConnection;
        // For close the value counts the times and wins over "x": "close:3" and "close:3x5" both
        // give times 3.
        fault.times = value > 0 ? value : fault.times;
    } else if (kind == QLatin1String("delay")) {
        fault.kind = Kind::Delay;
        fault.delayMs = value;
    } else if (kind == QLatin1String("status")) {
        fault.kind = Kind::HttpStatus;
        fault.status = value;
    } else if (kind == QLatin1String("commit-close")) {
        fault.kind = Kind::CommitThenClose;
        // "commit-close:4" stores skip 3, so the fourth matching request commits and loses its
        // answer.
        fault.skip = qMax(0, value - 1);
    } else if (kind == QLatin1String("commit-drop")) {
        fault.kind = Kind::CommitThenDrop;
        fault.skip = qMax(0, value - 1);
    } else if (kind == QLatin1String("no-answer")) {
        fault.kind = Kind::NoAnswer;
    } else if (kind == QLatin1String("drop")) {
        fault.kind = Kind::Drop;
    } else if (kind == QLatin1String("failure")) {
        fault.kind = Kind::ServerFailure;
    } else {
        // The pattern admits only the listed kinds, so this branch is reached only by
        // "invalid-session".
        fault.kind = Kind::InvalidSession;
    }
    // Delay and status are useless without a value, so "delay" alone or "status:0" parse to
    // nothing.
    if ((fault.kind == Kind::Delay || fault.kind == Kind::HttpStatus) && value <= 0)
        return std::nullopt;
    return fault;
}

std::optional<FaultInjector::Fault> FaultInjector::takeTransportFault(const QString &endpoint)
{
    return take(endpoint, Stage::Transport);
}

std::optional<FaultInjector::Fault> FaultInjector::takePostFault(const QString &endpoint,
                                                                 const QMap<QString, QString> &fields)
{
    return take(endpoint, Stage::Post, fields);
}

bool FaultInjector::takeInvalidSession(const QString &endpoint)
{
    return take(endpoint, Stage::Session).has_value();
}

bool FaultInjector::belongsTo(Kind kind, Stage stage)
{
    switch (kind) {
    case Kind::InvalidSession:
        return stage == Stage::Session;
    case Kind::CommitThenClose:
    case Kind::CommitThenDelay:
    case Kind::CommitThenDrop:
        return stage == Stage::Post;
    default:
        // The remaining kinds belong to both the Transport and Post stages, so whichever of
        // takeTransportFault and takePostFault reaches them first uses them. Commit kinds wait for
        // Post, and InvalidSession only ever hits the session check.
        return stage != Stage::Session;
    }
}

bool FaultInjector::matches(const Fault &fault, const QString &endpoint, const QMap<QString, QString> &fields)
{
    // A request whose form lacks the field compares an empty value, so it matches only a fault
    // whose value is empty too.
    if (!fault.field.isEmpty() && fields.value(fault.field) != fault.value)
        return false;
    // "a.php|b.php" matches either endpoint; an empty endpoint is checked first and matches any.
    return fault.endpoint.isEmpty() || fault.endpoint.split(QLatin1Char('|')).contains(endpoint);
}

// Every matching request counts for the faults that wait for a later one,
// also a request that an earlier fault takes.
std::optional<FaultInjector::Fault> FaultInjector::take(const QString &endpoint, Stage stage,
                                                        const QMap<QString, QString> &fields)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::optional<Fault> taken;
    for (int i = 0; i < m_faults.size(); ++i) {
        Fault &fault = m_faults[i];
        if (!belongsTo(fault.kind, stage) || !matches(fault, endpoint, fields))
            continue;
        // A fault still skipping counts this request even when an earlier fault takes it. At most
        // one fault is taken per request, and later due faults stay untouched.
        if (fault.skip > 0) {
            --fault.skip;
        } else if (!taken) {
            taken = fault;
            // "status:500x2" is handed out twice and then removed; i-- keeps the loop on the fault
            // that moved into the removed slot.
            if (--fault.times <= 0)
                m_faults.remove(i--);
        }
    }
    return taken;
}

bool FaultInjector::sleep(int delayMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const quint64 generation = m_generation;
    ++m_sleeping;
    m_wake.wait_for(lock, std::chrono::milliseconds(delayMs),
                    [this, generation] { return m_stopping || m_generation != generation; });
    --m_sleeping;
    // True when the delay ran out or the server is stopping. False only when clear() changed the
    // generation meanwhile, which tells the caller to drop the request.
    return m_stopping || m_generation == generation;
}

int FaultInjector::delayedRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sleeping;
}

int FaultInjector::pendingFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_faults.size();
}

void FaultInjector::wakeSleepers()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
}

void FaultInjector::hold()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Each hold remembers the release count it started with, so releaseHeld() frees every request
    // held so far, while one held afterwards waits for the next release.
    const quint64 releases = m_releases;
    const quint64 generation = m_generation;
    ++m_held;
    // Unlike sleep(), this waits with no timeout: only stopping, a release or clear() ends it.
    m_wake.wait(lock, [this, releases, generation] {
        return m_stopping || m_releases != releases || m_generation != generation;
    });
    --m_held;
}

void FaultInjector::releaseHeld()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_releases;
    }
    m_wake.notify_all();
}

int FaultInjector::heldCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

} // namespace server
