/*
 * Sends HTTPS requests to a test server and returns each reply as a Result holding the network
 * error, HTTP status, raw body and parsed records. post encodes its fields with formBody and hands
 * the bytes to postRaw. postRaw and get build a request whose only CAs are the certificates read
 * from caFile. All three end in finish, which blocks on a local event loop until the reply or a
 * timeout. Every request goes through the one QNetworkAccessManager the client owns. loginDemo
 * chains post and the record parsing to pull out a session id.
 */
#include "ServerTestClient.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

ServerTestClient::ServerTestClient(const QString &baseUrl, const QString &caFile)
    : m_baseUrl(baseUrl)
    , m_ca(QSslCertificate::fromPath(caFile))
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
}

ServerTestClient::~ServerTestClient() = default;

QByteArray ServerTestClient::formBody(const Fields &fields)
{
    // Sorting a copy leaves the caller's list untouched. stable_sort keeps duplicate keys in their
    // given order, so {("b","1"),("a","2"),("b","0")} is sent as a=2&b=1&b=0.
    Fields sorted = fields;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QUrlQuery query;
    for (const auto &field : sorted) {
        QString value = field.second;
        // replace changes only the local copy. The "+" goes in already escaped, so the body
        // carries it as %2B and not as a bare plus, which form decoding reads as a space.
        query.addQueryItem(field.first, value.replace(QLatin1Char('+'), QStringLiteral("%2B")));
    }
    const QString text = query.query();
    // The MD5 covers exactly the query text sent before it, not the checksum pair itself. With no
    // fields the text is empty and the body is "&checksum=" followed by the hash of the empty
    // string.
    const QByteArray checksum = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
    return (text + QStringLiteral("&checksum=") + QString::fromLatin1(checksum)).toUtf8();
}

QMap<QString, QString> ServerTestClient::parseRecords(const QByteArray &body)
{
    QMap<QString, QString> records;
    // Records are separated by U+0002, and key from value by U+0003. Trimming drops whitespace
    // around the whole body first.
    for (const QString &segment : QString::fromUtf8(body).trimmed().split(QChar(0x0002))) {
        const QStringList parts = segment.split(QChar(0x0003));
        if (parts.size() >= 2)
            records.insert(parts[0], parts[1]);
    }
    return records;
}

ServerTestClient::Result ServerTestClient::post(const QString &endpoint, const Fields &fields, int timeoutMs)
{
    return postRaw(endpoint, formBody(fields), timeoutMs);
}

ServerTestClient::Result ServerTestClient::postRaw(const QString &endpoint, const QByteArray &body,
                                                   int timeoutMs)
{
    // Base URL and endpoint are joined as plain text, with no separator added.
    QNetworkRequest request(QUrl(m_baseUrl + endpoint));
    // Starting from the default configuration changes only the CA list.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(m_ca);
    request.setSslConfiguration(ssl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // finish schedules the reply's deletion, so callers never hold the pointer.
    return finish(m_manager->post(request, body), timeoutMs);
}

ServerTestClient::Result ServerTestClient::get(const QString &endpoint, int timeoutMs)
{
    QNetworkRequest request(QUrl(m_baseUrl + endpoint));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(m_ca);
    request.setSslConfiguration(ssl);
    return finish(m_manager->get(request), timeoutMs);
}

ServerTestClient::Result ServerTestClient::finish(QNetworkReply *reply, int timeoutMs)
{
    QEventLoop loop;
    // The single-shot timer and the reply's finished signal both quit the loop, and whichever
    // comes first ends the wait.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    Result result;
    // A timer that is still active means the reply finished first. Once the timeout has fired, the
    // reply is aborted and the Result keeps status 0, an empty body and no records.
    if (!timer.isActive()) {
        QObject::disconnect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        reply->abort();
        result.error = QNetworkReply::TimeoutError;
    } else {
        result.error = reply->error();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.records = parseRecords(result.body);
    }
    // deleteLater frees the reply only when control returns to an event loop, so the reads above
    // still see a live object.
    reply->deleteLater();
    return result;
}

QString ServerTestClient::loginDemo(const QString &stationName)
{
    // formBody sorts the pairs, so the order written here does not matter. The session field is
    // sent with an empty value.
    const Result result = post(QStringLiteral("login.php"), {{QStringLiteral("login_name"), QStringLiteral("demo")},
                                                             {QStringLiteral("passwort"), QStringLiteral("QZRV")},
                                                             {QStringLiteral("station_name"), stationName},
                                                             {QStringLiteral("version"), QStringLiteral("7.26.02")},
                                                             {QStringLiteral("session"), QString()}});
    // Gives an empty string when the reply carries no session_id record, which includes a timeout
    // or any network error.
    return result.records.value(QStringLiteral("session_id"));
}
