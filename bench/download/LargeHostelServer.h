#pragma once

#include "BookingServer.h"

#include <QString>
#include <QTemporaryDir>

// A local booking server in a temporary folder whose demo hostel is the
// large hostel, for the benchmarks.
class LargeHostelServer
{
public:
    static constexpr int hostelId = 44;

    LargeHostelServer();

    // Starts the server and writes the large hostel; the reason when not.
    bool start(QString &error);
    QString hostPort() const;
    server::BookingServer &server() { return m_server; }

private:
    QTemporaryDir m_folder;
    server::BookingServer m_server;
};
