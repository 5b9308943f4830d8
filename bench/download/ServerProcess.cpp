#include "ServerProcess.h"

#include <QCoreApplication>
#include <QTextStream>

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
    while (!output.contains(QStringLiteral("listening on"))) {
        if (!m_process.waitForReadyRead(startTimeoutMs)) {
            QTextStream(stdout) << program << " did not start: " << output << Qt::endl;
            return false;
        }
        output += QString::fromLocal8Bit(m_process.readAll());
    }
    return true;
}
