/*
 * Static helpers for downloaded installers. completeLink turns a server link into an https
 * address. isCompleteDownload and stepAfterDownload judge a finished download, and
 * pruneOldInstallers deletes surplus old installers of one kind.
 */
#include "clInstallerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString clInstallerFiles::completeLink(const QString &link, const QString &host,
                                       const QString &basePath)
{
    const QString scheme = QStringLiteral("https://");
    if (link.left(scheme.size()) == scheme)
        return link;
    if (link.startsWith(QLatin1Char('/')))
        return scheme + host + link;
    return scheme + basePath + link;
}

bool clInstallerFiles::isInstallerSuffix(const QString &suffix)
{
    static const QStringList kinds{QStringLiteral("exe"), QStringLiteral("msi")};
    return kinds.contains(suffix.toLower());
}

QStringList clInstallerFiles::pruneOldInstallers(const QString &folder, const QString &suffix)
{
    QStringList deleted;
    if (!isInstallerSuffix(suffix))
        return deleted;
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.") + suffix});
    // Time sorts newest first, so Reversed puts the oldest first. CaseSensitive keeps "*.exe" from
    // matching A.EXE.
    const QStringList matching = dir.entryList(QDir::Files | QDir::CaseSensitive | QDir::Hidden,
                                               QDir::Time | QDir::Reversed);
    // With 7 files, 2 are deleted; with 20 files, 10. With 3 files the count is negative and
    // nothing is deleted.
    const int excess = qMin(matching.size() - keepCount, maxDeletePerRun);
    for (int i = 0; i < excess; ++i) {
        if (dir.remove(matching.at(i)))
            deleted << matching.at(i);
    }
    return deleted;
}

bool clInstallerFiles::isCompleteDownload(const QString &path, qint64 announcedSize)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() == 0)
        return false;
    if (announcedSize > 0 && info.size() != announcedSize)
        return false;
    // A refusal of the server ("invalid session", "no installer") arrives as
    // a record reply, which begins with the record separator.
    QFile file(path);
    char first = 0;
    // A file that cannot be opened or read counts as incomplete.
    return file.open(QIODevice::ReadOnly) && file.getChar(&first) && first != '\x02';
}

clInstallerFiles::Step clInstallerFiles::stepAfterDownload(int platform, const QString &path,
                                                          qint64 announcedSize)
{
    if (!isCompleteDownload(path, announcedSize))
        return ReportFailure;
    return platform == 3 ? OpenInstaller : KeepInstaller;
}
