/*
 * Writes time-stamped lines to standard error. line() writes only when enabled and always() writes
 * regardless. write() holds the mutex, so lines from concurrent callers do not interleave.
 */
#include "ServerLog.h"

#include <QDateTime>

#include <cstdio>

namespace server {

ServerLog::ServerLog(bool enabled)
    : m_enabled(enabled)
{
}

void ServerLog::line(const QString &text)
{
    if (m_enabled)
        write(text);
}

void ServerLog::always(const QString &text)
{
    write(text);
}

void ServerLog::write(const QString &text)
{
    const QString stamped =
        QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz ")) + text + QLatin1Char('\n');
    std::lock_guard<std::mutex> lock(m_mutex);
    std::fputs(stamped.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace server
