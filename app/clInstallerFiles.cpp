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
    const QStringList matching = dir.entryList(QDir::Files | QDir::CaseSensitive | QDir::Hidden,
                                               QDir::Time | QDir::Reversed);
    const int excess = qMin(matching.size() - keepCount, maxDeletePerRun);
    for (int i = 0; i < excess; ++i) {
        if (dir.remove(matching.at(i)))
            deleted << matching.at(i);
    }
    return deleted;
}

bool clInstallerFiles::isCompleteDownload(const QString &path, qint64 announcedSize)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || file.size() == 0)
        return false;
    return announcedSize <= 0 || file.size() == announcedSize;
}
