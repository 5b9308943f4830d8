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

// Keys in ascending order, every value percent-encoded: a station name with
// "&", "#" or a blank must not change the fields the page receives.
QString clRemoteDB::SignedPageUrl(const QString &page, const clDict &params)
{
    clDict signedParams = params;
    SignParameters(signedParams, false);
    QStringList pairs;
    for (auto it = signedParams.cbegin(); it != signedParams.cend(); ++it) {
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '='
                                     + QUrl::toPercentEncoding(it.value().toString()));
    }
    return QStringLiteral("https://") + m_BasePath + page + QLatin1Char('?')
           + pairs.join(QLatin1Char('&'));
}

// Readable by this user only: it holds the session until the next page
// takes its place.
QString clRemoteDB::SignedPagePost(const QString &page, const clDict &params)
{
    clDB *db = clDB::instance();
    if (!db)
        return QString();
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
    QFile file(QDir(db->m_LocalFolder).filePath(QStringLiteral("serverpage.html")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QString();
    const QByteArray bytes = html.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush() ? QUrl::fromLocalFile(file.fileName()).toString()
                                                            : QString();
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
