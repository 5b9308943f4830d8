/*
 * Starts, paces and stops the background update thread. Each timeout of m_UpdateTimer calls
 * thUpdate::StartUpdate, and clUpdateWaiter is given a wait that runs UpdateAndWait on the same
 * thread.
 */
#include "clDB.h"

#include "clUpdateWaiter.h"
#include "moCommon.h"
#include "thUpdate.h"

void clDB::StartUpdateThread()
{
    const QString stationName = stationBaseName(get_Value(QStringLiteral("station_name")));
    set_Value(QStringLiteral("station_name"),
              stationName + QLatin1Char('_') + CalcStationNameHash(), false);
    LoadBookingChannels();
    m_pUpdateThread = new thUpdate(this);
    clUpdateWaiter::setWait([thread = m_pUpdateThread] { thread->UpdateAndWait(); });
    connect(&m_UpdateTimer, &QTimer::timeout, m_pUpdateThread, &thUpdate::StartUpdate);
    m_UpdateTimer.start(m_UpdateInterval);
    ReadDateRange();
}

int clDB::SlowDownUpdateTimer()
{
    // The remaining time is read before the interval changes; 5000 ms becomes 50000 ms until
    // RestoreUpdateTimer.
    const int remaining = m_UpdateTimer.remainingTime();
    m_UpdateTimer.setInterval(m_UpdateInterval * 10);
    return remaining;
}

void clDB::RestoreUpdateTimer()
{
    m_UpdateTimer.setInterval(m_UpdateInterval);
}

// The thread object goes with the data layer; nothing refers to it after.
void clDB::StopUpdateThread()
{
    m_UpdateTimer.stop();
    if (!m_pUpdateThread)
        return;
    // Unregistered first, so no wait can reach the thread once it is deleted.
    clUpdateWaiter::setWait(clUpdateWaiter::Wait());
    m_pUpdateThread->StopAndWait();
    delete m_pUpdateThread;
    m_pUpdateThread = nullptr;
}
