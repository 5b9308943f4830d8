/*
 * Writes timestamped lines to one log file per run and copies them to the debug window when debug
 * mode is on. The file object is created lazily on the first write, in the chosen log directory or
 * the app data location, and is named after the moment it was created. Its creation also prunes
 * the oldest log files of this program. Each write opens the file for appending, writes, flushes
 * and closes it. m_logMutex guards the file, the directory, the debug window pointer and the last
 * activity text. ResetLogTimer sets the reference time from which writeLogTimed measures.
 */
#include "moCommon.h"

#include "DlgDebug.h"
#include "clMutexGuard.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTime>

namespace {

// This is how many of the program's own log files the folder may keep before pruning starts.
const int maxLogFiles = 20;
// Deletions are capped for each new file, so a large backlog is cleared over several starts rather
// than all at once.
const int maxPrunedPerStart = 10;

// Only this program's own log files take part in pruning; other programs'
// .log files in the same folder are left alone.
bool isOwnLogFile(const QFileInfo &file)
{
    const QString name = file.fileName();
    return name.startsWith(QLatin1String("Selvarin6_")) && name.endsWith(QLatin1String(".log"));
}

} // namespace

void moCommon::setLogDirectory(const QString &folder)
{
    clMutexGuard guard(&m_logMutex);
    // Setting the same folder again keeps the current file, so the run's lines stay in one file.
    if (folder == m_logDirectory)
        return;
    m_logDirectory = folder;
    // The next line starts the run's log file in the new folder.
    delete m_logFile;
    m_logFile = nullptr;
}

QString moCommon::logDirectory() const
{
    if (!m_logDirectory.isEmpty())
        return m_logDirectory;
    // An empty directory falls back to the per-user writable application data location.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString moCommon::logFilePath() const
{
    clMutexGuard guard(&m_logMutex);
    return m_logFile ? m_logFile->fileName() : QString();
}

void moCommon::writeLog(const QString &text)
{
    clMutexGuard guard(&m_logMutex);
    if (m_debug && m_debugWindow)
        m_debugWindow->addText(text);
    const QString line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz: ")) + text;
    if (!m_logFile)
        openLogFile();
    // If the open fails, the line is dropped without any report. Closing after every line puts
    // each line on disk before the next one.
    if (!m_logFile->open(QIODevice::Append | QIODevice::Text))
        return;
    m_logFile->write(line.toUtf8());
    m_logFile->write("\n");
    m_logFile->flush();
    m_logFile->close();
}

void moCommon::openLogFile()
{
    const QString folder = logDirectory();
    QDir().mkpath(folder);
    // The milliseconds in the name keep two starts within the same second from sharing a file.
    const QString name = QStringLiteral("Selvarin6_")
                         + QDateTime::currentDateTime().toString(
                             QStringLiteral("yyyyMMdd-hhmmss-zzz"))
                         + QStringLiteral(".log");
    m_logFile = new QFile(QDir(folder).filePath(name));
    // The new file does not exist on disk until its first line is written, so it is not counted or
    // deleted here.
    pruneLogFiles(folder);
}

int moCommon::pruneLogFiles(const QString &folder)
{
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    // This first check counts every file in the folder and skips counting names when even that
    // total is within the limit.
    if (files.size() <= maxLogFiles)
        return 0;
    const int ownFiles = int(std::count_if(files.begin(), files.end(), isOwnLogFile));
    if (ownFiles <= maxLogFiles)
        return 0;
    // For example, 35 own files are 15 over the limit, and the cap lowers that to 10.
    const int limit = qMin(ownFiles - maxLogFiles, maxPrunedPerStart);
    int deleted = 0;
    for (const QFileInfo &file : files) {
        if (!isOwnLogFile(file))
            continue;
        QFile::remove(file.absoluteFilePath());
        if (++deleted > limit)
            break;
    }
    return deleted;
}

void moCommon::writeLogTimed(const QString &text)
{
    // The elapsed time is measured from the last ResetLogTimer, or from the field's initial value
    // before the first reset.
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - m_logReferenceMsecs;
    writeLog(QStringLiteral("(%1ms) ").arg(elapsed) + text);
}

void moCommon::ResetLogTimer(const QString &text)
{
    // The line is written before the reference moves, so it shows how long the interval that just
    // ended lasted.
    writeLogTimed(QStringLiteral("Reset:") + text);
    m_logReferenceMsecs = QDateTime::currentMSecsSinceEpoch();
    clMutexGuard guard(&m_logMutex);
    m_lastActivity = text;
}

QString moCommon::lastActivity() const
{
    clMutexGuard guard(&m_logMutex);
    return m_lastActivity;
}

void moCommon::SetDebug(bool on)
{
    if (on && !m_debugWindow) {
        // The window is created outside the lock, and only the pointer assignment is guarded. Once
        // created, it is kept; turning debug off only closes it.
        auto *window = new DlgDebug;
        clMutexGuard guard(&m_logMutex);
        m_debugWindow = window;
    }
    if (on)
        m_debugWindow->show();
    else if (m_debugWindow && m_debugWindow->isVisible())
        m_debugWindow->close();
    // writeLog mirrors a line only when this flag is set and a window exists.
    m_debug = on;
}
