#include "clServerFormat.h"

#include "moCommon.h"

#include <QStringList>
#include <QUrlQuery>

const QChar clServerFormat::recordSeparator = QChar(0x0002);
const QChar clServerFormat::valueSeparator = QChar(0x0003);
const QString clServerFormat::checksumKey = QStringLiteral("checksum");

namespace {
const QString timeoutPrefix = QStringLiteral("Error: TimeOut=");

QUrlQuery queryOf(const clDict &params)
{
    QUrlQuery query;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (it.key() == clServerFormat::checksumKey)
            continue;
        // A literal "+" would reach PHP as a blank. A "%" is escaped first:
        // QUrlQuery keeps a "%" that happens to start a valid escape (as in
        // "%41"), which the server would then decode into another text.
        QString value = it.value().toString();
        value.replace(QLatin1Char('%'), QLatin1String("%25"));
        value.replace(QLatin1Char('+'), QLatin1String("%2B"));
        query.addQueryItem(it.key(), value);
    }
    return query;
}
}

QString clServerFormat::checksumText(const clDict &params)
{
    return queryOf(params).query();
}

QByteArray clServerFormat::buildPostData(clDict &params, const moreNetworkParameter &more,
                                         const QString &version, const QString &systemInfo)
{
    params.insert(QStringLiteral("session"), more.session);
    params.insert(QStringLiteral("db_version"), version);
    params.insert(QStringLiteral("id_db_benutzer"), QString::number(more.userId));
    params.insert(QStringLiteral("id_pwd_crypt"), more.pwdCrypt);
    params.insert(QStringLiteral("db_station_name"), more.stationName);
    params.insert(QStringLiteral("osver"), systemInfo);

    QUrlQuery query = queryOf(params);
    const QString checksum = md5Hex(query.query());
    params.insert(checksumKey, checksum);
    query.addQueryItem(checksumKey, checksum);
    return query.query().toUtf8();
}

QString clServerFormat::decodeBody(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

clDict clServerFormat::parseRecordReply(const QString &text)
{
    clDict reply;
    reply.insert(QStringLiteral("rawData"), text);
    // The records are read in place: a dump reply is large, and only the
    // keys and values themselves are copied out of it.
    const QVector<QStringRef> records = QStringRef(&text).trimmed().split(recordSeparator);
    for (const QStringRef &record : records) {
        const int first = record.indexOf(valueSeparator);
        if (first < 0)
            continue;
        const int second = record.indexOf(valueSeparator, first + 1);
        const int valueLength = second < 0 ? -1 : second - first - 1;
        reply.insert(record.left(first).toString(), record.mid(first + 1, valueLength).toString());
    }
    return reply;
}

clDict clServerFormat::parseDocumentReply(const QString &text)
{
    clDict reply;
    reply.insert(QStringLiteral("res"), QStringLiteral("ok"));
    const QString preEnd = QStringLiteral("</pre>");
    const int pre = text.indexOf(preEnd);
    const QString document = pre < 0 ? text : text.mid(pre + preEnd.size());
    if (document.contains(valueSeparator)) {
        const QStringList parts = document.split(valueSeparator);
        reply.insert(parts.at(0), parts.at(1));
    } else {
        reply.insert(QStringLiteral("rawData"), document);
    }
    return reply;
}

QString clServerFormat::timeoutText(int timeoutMs)
{
    return timeoutPrefix + QString::number(timeoutMs);
}

bool clServerFormat::isTimeout(const clDict &reply)
{
    return !reply.contains(QStringLiteral("res"))
           && reply.value(QStringLiteral("rawData")).toString().startsWith(timeoutPrefix);
}
