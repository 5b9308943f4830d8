#include "FaultInjector.h"

#include <QRegularExpression>

#include <chrono>

namespace server {

void FaultInjector::add(const Fault &fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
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

void FaultInjector::invalidSessionOnce(const QString &endpoint)
{
    add({Kind::InvalidSession, 1, 0, 0, endpoint});
}

void FaultInjector::clear()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_faults.clear();
        ++m_generation;
    }
    m_wake.notify_all();
}

std::optional<FaultInjector::Fault> FaultInjector::parse(const QString &spec)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(close|delay|status|invalid-session)(?::(\\d+))?(?:x(\\d+))?(?:@([A-Za-z0-9_.]+))?$"));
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
        fault.times = value > 0 ? value : fault.times;
    } else if (kind == QLatin1String("delay")) {
        fault.kind = Kind::Delay;
        fault.delayMs = value;
    } else if (kind == QLatin1String("status")) {
        fault.kind = Kind::HttpStatus;
        fault.status = value;
    } else {
        fault.kind = Kind::InvalidSession;
    }
    if ((fault.kind == Kind::Delay || fault.kind == Kind::HttpStatus) && value <= 0)
        return std::nullopt;
    return fault;
}

std::optional<FaultInjector::Fault> FaultInjector::takeTransportFault(const QString &endpoint)
{
    return take(endpoint, false);
}

bool FaultInjector::takeInvalidSession(const QString &endpoint)
{
    return take(endpoint, true).has_value();
}

std::optional<FaultInjector::Fault> FaultInjector::take(const QString &endpoint, bool invalidSession)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < m_faults.size(); ++i) {
        Fault &fault = m_faults[i];
        if ((fault.kind == Kind::InvalidSession) != invalidSession)
            continue;
        if (!fault.endpoint.isEmpty() && fault.endpoint != endpoint)
            continue;
        const Fault taken = fault;
        if (--fault.times <= 0)
            m_faults.remove(i);
        return taken;
    }
    return std::nullopt;
}

bool FaultInjector::sleep(int delayMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const quint64 generation = m_generation;
    ++m_sleeping;
    m_wake.wait_for(lock, std::chrono::milliseconds(delayMs),
                    [this, generation] { return m_stopping || m_generation != generation; });
    --m_sleeping;
    return m_stopping || m_generation == generation;
}

int FaultInjector::delayedRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sleeping;
}

void FaultInjector::wakeSleepers()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
}

} // namespace server
