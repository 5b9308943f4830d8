#pragma once

#include "BookingServer.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class clNetLink;

// A local booking server in a temporary folder whose demo hostel is the
// large hostel, and a station pointed at it with the demo account, for the
// benchmarks.
class LargeHostelServer
{
public:
    static constexpr int hostelId = 44;

    LargeHostelServer();
    ~LargeHostelServer();

    // Starts the server, writes the large hostel and points the station at
    // it, telling each step on the console; false, with the reason told,
    // when it failed.
    bool start();
    server::BookingServer &server() { return m_server; }
    // The station, not yet logged in; there once start() succeeded.
    clNetLink &station() { return *m_station; }

private:
    QTemporaryDir m_folder;
    server::BookingServer m_server;
    std::unique_ptr<clNetLink> m_station;
};
