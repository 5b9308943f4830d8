#pragma once

#include <QString>
#include <QStringList>

// The downloaded program installers in the local folder: where an update
// link points, whether a download is whole, and which old installers go.
// The local folder also holds the databases, logs and settings, so only
// files of an installer kind are ever deleted.
class clInstallerFiles
{
public:
    static constexpr int keepCount = 5;
    static constexpr int maxDeletePerRun = 10;

    // A full address from the server's link: "https://" links stay, links
    // starting with "/" are taken on the server host, others below the base
    // path (host followed by "/v2019/").
    static QString completeLink(const QString &link, const QString &host,
                                const QString &basePath);

    // The extensions an installer may have; anything else is never pruned.
    static bool isInstallerSuffix(const QString &suffix);

    // Deletes the oldest files named "*.<suffix>" beyond keepCount, at most
    // maxDeletePerRun of them; returns the names it deleted.
    static QStringList pruneOldInstallers(const QString &folder, const QString &suffix);

    // A download is whole when the file exists, is not empty, is no record
    // reply of the server and, when the server announced a size, has
    // exactly that size.
    static bool isCompleteDownload(const QString &path, qint64 announcedSize);

    // What becomes of a download on the platform (osId code): a broken one
    // is reported, a whole one is opened on Windows (3) and kept elsewhere.
    enum Step { ReportFailure, KeepInstaller, OpenInstaller };
    static Step stepAfterDownload(int platform, const QString &path, qint64 announcedSize);
};
