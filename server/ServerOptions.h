/*
 * Holds the parsed command line. config() and faults() are complete only after parse() returned
 * true; when it returned false, errorString() holds the failure or the help text.
 */
#pragma once

#include "FaultInjector.h"
#include "ServerConfig.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace server {

// The command line of selvarin-server.
class ServerOptions
{
public:
    bool parse(const QStringList &arguments);

    const ServerConfig &config() const { return m_config; }
    const QVector<FaultInjector::Fault> &faults() const { return m_faults; }
    QString errorString() const { return m_error; }

    static QString defaultDataDir();

private:
    bool fail(const QString &error);

    ServerConfig m_config;
    QVector<FaultInjector::Fault> m_faults;
    QString m_error;
};

} // namespace server
