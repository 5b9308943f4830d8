#pragma once

#include <QString>

#include <mutex>

namespace server {

// One line per event on standard error. Never given a password, a session
// id, a checksum or a request body.
class ServerLog
{
public:
    explicit ServerLog(bool enabled);
    void line(const QString &text);
    // Written even when request lines are switched off.
    void always(const QString &text);

private:
    void write(const QString &text);

    bool m_enabled;
    std::mutex m_mutex;
};

} // namespace server
