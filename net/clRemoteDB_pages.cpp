#include "clRemoteDB.h"

#include "clNetworkWorkers.h"
#include "clServerFormat.h"
#include "clDB.h"
#include "clUserIdentity.h"
#include "moCommon.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>

// The pages check the MD5 over Qt's binary form of the whole map, so the
// value types matter: the user number goes in as an integer.
void clRemoteDB::SignParameters(clDict &params, bool withoutUser)
{
    const clUserIdentity *user = clUserIdentity::current();
    params.insert(QStringLiteral("session"), session());
    params.insert(QStringLiteral("db_version"), m_DbVersion);
    params.insert(QStringLiteral("id_db_benutzer"),
                  withoutUser ? -1 : (user ? user->GetUserId() : 0));
    params.insert(QStringLiteral("id_pwd_crypt"), user ? user->GetPwdCrypt() : QString());
    clDB *db = clDB::instance();
    params.insert(QStringLiteral("db_station_name"),
                  db ? db->GetValue(QStringLiteral("station_name")) : QString());
    params.remove(clServerFormat::checksumKey);
    params.insert(clServerFormat::checksumKey, signatureOf(params));
}

QByteArray clRemoteDB::signatureOf(const clDict &params)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << params;
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// The file holds the session: it lies in the user's own temporary folder,
// not in the station's (which other users of the machine and its backups
// may read), readable by this user only, and lasts while it may be of use:
// until the next page takes its place, the logout or the program's end.
QString clRemoteDB::SignedPagePost(const QString &page, const clDict &params)
{
    clDict signedParams = params;
    SignParameters(signedParams, false);
    const QString input = QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">\n");
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n"
                                  "<body onload=\"document.forms[0].submit()\">\n"
                                  "<form method=\"post\" action=\"%1\">\n")
                       .arg((QStringLiteral("https://") + m_BasePath + page).toHtmlEscaped());
    for (auto it = signedParams.cbegin(); it != signedParams.cend(); ++it)
        html += input.arg(it.key().toHtmlEscaped(), it.value().toString().toHtmlEscaped());
    html += QStringLiteral("<noscript><button type=\"submit\">Open</button></noscript>\n</form></body></html>\n");
    dropPageFile();
    auto file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("selvarin-page-XXXXXX.html")));
    const QByteArray bytes = html.toUtf8();
    if (!file->open() || !file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file->write(bytes) != bytes.size() || !file->flush())
        return QString();
    file->close();
    m_PageFile = std::move(file);
    return QUrl::fromLocalFile(m_PageFile->fileName()).toString();
}

// Also the page an earlier version kept in the station's folder for good.
void clRemoteDB::dropPageFile()
{
    m_PageFile.reset();
    if (clDB *db = clDB::instance())
        QFile::remove(QDir(db->m_LocalFolder).filePath(QStringLiteral("serverpage.html")));
}

// The last path segment of the address, without any folder part; empty when
// it names no file.
QString clRemoteDB::downloadFileName(const QString &url)
{
    const QString path = QUrl(url, QUrl::TolerantMode).path(QUrl::FullyDecoded);
    QString name = path.section(QLatin1Char('/'), -1);
    name = name.section(QLatin1Char('\\'), -1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

// Past the ordinary request path: no station login, no retry report. A
// failed or cut transfer leaves no file behind.
QString clRemoteDB::DownloadFile(const QString &url, QObject *progressReceiver)
{
    const QString name = downloadFileName(url);
    if (name.isEmpty()) {
        m_pCommon->writeLog(QStringLiteral("DownloadFile: the address names no file"));
        return QString();
    }
    moreNetworkParameter more;
    more.download = true;
    more.toFile = true;
    more.userId = 0;
    more.timeoutMs = 0;
    more.fileName = name;
    more.progressReceiver = progressReceiver;
    // Installers and documents are served to logged-in stations only.
    more.session = session();
    if (clDB *db = clDB::instance())
        more.stationName = db->GetValue(QStringLiteral("station_name"));
    const clDict reply = m_pWorkers->Send(url, clDict(), more);
    if (!reply.contains(QStringLiteral("filename"))) {
        m_pCommon->writeLog(QStringLiteral("DownloadFile: failed: ") + name);
        return QString();
    }
    return QDir::toNativeSeparators(
        QDir::cleanPath(reply.value(QStringLiteral("filename")).toString()));
}
