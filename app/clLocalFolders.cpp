/*
 * Derives a folder key from the program folder and places that folder beside the INI settings file
 * of the user or the machine scope.
 */
#include "clLocalFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const int maxKeyLength = 255;

QString settingsFolder(QSettings::Scope scope, const QString &key)
{
    QSettings store(QSettings::IniFormat, scope, QStringLiteral("Selvarin"), key);
    // The key serves both as the application name of the store and as the folder name beside its
    // file.
    return QFileInfo(store.fileName()).absolutePath() + QLatin1Char('/') + key;
}

} // namespace

QString clLocalFolders::folderKey(const QString &programFolder)
{
    // "C:\Program Files\Selvarin" becomes "C-ProgramFiles-Selvarin-lock". right keeps the last 255
    // characters, so the "-lock" end stays on long paths.
    QString key = programFolder + QStringLiteral("-lock");
    key.replace(QLatin1Char('\\'), QLatin1Char('-'));
    key.replace(QLatin1Char('/'), QLatin1Char('-'));
    key.remove(QLatin1Char(':'));
    key.remove(QLatin1Char(' '));
    return key.right(maxKeyLength);
}

QString clLocalFolders::userFolder(const QString &key)
{
    return settingsFolder(QSettings::UserScope, key);
}

QString clLocalFolders::machineFolder(const QString &key)
{
    return settingsFolder(QSettings::SystemScope, key);
}

QString clLocalFolders::createLocalFolder(const QString &key)
{
    const QString folder = userFolder(key);
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString clLocalFolders::existingMachineFolder(const QString &key)
{
    const QString folder = machineFolder(key);
    return QFileInfo(folder).isDir() ? folder : QString();
}
