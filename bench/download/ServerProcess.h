#pragma once

#include <QProcess>
#include <QString>

// The booking server program (selvarin-server, beside the benchmark) on a
// data folder, in a process of its own as on a real server machine: its
// work does not share the station's memory and locks. Stopped with the
// object.
class ServerProcess
{
public:
    ~ServerProcess();

    // Starts it on the port and waits until it listens; false, with the
    // reason told on the console, when it did not.
    bool start(const QString &dataFolder, int port);
    // Processor time the program has used so far, in seconds (its user and
    // system time, all threads); negative where the system does not tell.
    double cpuSeconds() const;
    // Memory the program has touched for the first time so far (its minor
    // page faults); negative where the system does not tell.
    long minorFaults() const;

private:
    // The fields of /proc/<pid>/stat after the program's name, the state
    // first; empty where the system does not tell.
    QList<QByteArray> statFields() const;

    QProcess m_process;
};
