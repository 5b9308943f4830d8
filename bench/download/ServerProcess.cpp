/*
 * Runs the server program as a child process and reads its processor time and minor page faults
 * from that process's /proc stat file. The destructor terminates the child if it is still running.
 */
#include "ServerProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <unistd.h>

namespace {
const int startTimeoutMs = 30000;
}

ServerProcess::~ServerProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    m_process.waitForFinished(startTimeoutMs);
}

bool ServerProcess::start(const QString &dataFolder, int port)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/selvarin-server");
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, {QStringLiteral("--data"), dataFolder, QStringLiteral("--port"),
                              QString::number(port), QStringLiteral("--quiet")});
    QString output;
    // The startup line may arrive split over several reads, so output is gathered until it
    // appears. If a single wait sees nothing for 30 s, the start fails.
    while (!output.contains(QStringLiteral("listening on"))) {
        if (!m_process.waitForReadyRead(startTimeoutMs)) {
            QTextStream(stdout) << program << " did not start: " << output << Qt::endl;
            return false;
        }
        output += QString::fromLocal8Bit(m_process.readAll());
    }
    return true;
}

QList<QByteArray> ServerProcess::statFields() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // The program's name may hold blanks.
    const QByteArray line = stat.readAll();
    // Parsing starts after the last ')' and the blank behind it, so the list begins at the state
    // field.
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

double ServerProcess::cpuSeconds() const
{
    // User and system time are the 12th and 13th fields.
    const QList<QByteArray> fields = statFields();
    if (fields.size() < 13)
        return -1;
    // Both values count clock ticks, and dividing by the ticks per second gives seconds: for
    // example, 250 ticks at 100 per second is 2.5 s.
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

long ServerProcess::minorFaults() const
{
    // The minor faults are the 8th field.
    const QList<QByteArray> fields = statFields();
    return fields.size() < 8 ? -1 : fields.at(7).toLong();
}
