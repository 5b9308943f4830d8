#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QPair>
#include <QSslCertificate>
#include <QString>

#include <memory>

class QNetworkAccessManager;

// Talks to a test server the way a station does: HTTPS with the server's
// certificate as the only CA, form bodies with the MD5 checksum as the last
// pair, replies split into records.
class ServerTestClient
{
public:
    using Fields = QList<QPair<QString, QString>>;

    struct Result
    {
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        int status = 0;
        QByteArray body;
        QMap<QString, QString> records;
    };

    ServerTestClient(const QString &baseUrl, const QString &caFile);
    ~ServerTestClient();

    // Fields in ascending key order, "+" sent as "%2B", then the checksum.
    static QByteArray formBody(const Fields &fields);
    static QMap<QString, QString> parseRecords(const QByteArray &body);

    Result post(const QString &endpoint, const Fields &fields, int timeoutMs = 10000);
    Result postRaw(const QString &endpoint, const QByteArray &body, int timeoutMs = 10000);
    Result get(const QString &endpoint, int timeoutMs = 10000);

    // A station login of the demo hostel; returns the session id.
    QString loginDemo(const QString &stationName = QStringLiteral("desk1_0123456789abcdef0123456789abcdef"));

private:
    Result finish(QNetworkReply *reply, int timeoutMs);

    QString m_baseUrl;
    QList<QSslCertificate> m_ca;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
