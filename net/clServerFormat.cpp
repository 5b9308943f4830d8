/*
 * Builds the checksummed body of a server request and reads the server's replies. Request fields
 * pass through queryOf, which escapes them and leaves any checksum out; buildPostData hashes that
 * text and appends the digest as the last item. A reply is cut at its first NUL byte by bodyBytes.
 * It is then read either as text by parseRecordReply or, when the body is plain UTF-8, through the
 * byte offsets of recordSpans, so its values stay bytes; takeRecordBytes also moves the largest
 * value into the caller's own buffer.
 */
#include "clServerFormat.h"

#include "clUtf8Text.h"
#include "moCommon.h"

#include <QStringList>
#include <QUrlQuery>

#include <algorithm>
#include <cstring>

const QChar clServerFormat::recordSeparator = QChar(0x0002);
const QChar clServerFormat::valueSeparator = QChar(0x0003);
const QString clServerFormat::checksumKey = QStringLiteral("checksum");

namespace {
const QString timeoutPrefix = QStringLiteral("Error: TimeOut=");

// Leaving the checksum out lets checksumText rebuild the hashed text from params that
// buildPostData has filled, even though they then hold the checksum too.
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
        // For example "50%+" is added as "50%25%2B", which the query keeps as it is and which
        // decodes back to "50%+".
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
    // Hashed before the checksum item is added, so the digest covers every field but itself.
    const QString checksum = md5Hex(query.query());
    // Also stored in params, so the caller holds every field that was sent.
    params.insert(checksumKey, checksum);
    query.addQueryItem(checksumKey, checksum);
    return query.query().toUtf8();
}

QString clServerFormat::decodeBody(const QByteArray &bytes)
{
    return QString::fromUtf8(bodyBytes(bytes));
}

QByteArray clServerFormat::bodyBytes(const QByteArray &bytes)
{
    // An empty array, or one without a NUL byte, comes back whole; "ok", NUL, "x" gives "ok".
    const void *nul = std::memchr(bytes.constData(), 0, size_t(bytes.size()));
    return nul ? bytes.left(int(static_cast<const char *>(nul) - bytes.constData())) : bytes;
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
        // The value ends at a second separator or, with -1, at the record's end: "res", U+0003,
        // "ok", U+0003, "x" gives res = "ok".
        const int valueLength = second < 0 ? -1 : second - first - 1;
        reply.insert(record.left(first).toString(), record.mid(first + 1, valueLength).toString());
    }
    return reply;
}

// Start is an offset into the untrimmed body, so body.mid(start, length) is the value: "a",
// U+0003, "xy", U+0002, "b", U+0003, "z" gives a at 2 for 2 bytes and b at 7 for 1 byte.
QVector<clServerFormat::RecordSpan> clServerFormat::recordSpans(const QByteArray &body)
{
    QVector<RecordSpan> spans;
    const char *begin = body.constData();
    const char *end = begin + body.size();
    clUtf8Text::trim(begin, end);
    // In UTF-8 the separators are single bytes that no other character
    // contains.
    const char recordByte = char(recordSeparator.unicode());
    const char valueByte = char(valueSeparator.unicode());
    for (const char *record = begin;;) {
        const void *found = std::memchr(record, recordByte, size_t(end - record));
        const char *next = found ? static_cast<const char *>(found) : end;
        if (const void *first = std::memchr(record, valueByte, size_t(next - record))) {
            const char *keyEnd = static_cast<const char *>(first);
            const void *second = std::memchr(keyEnd + 1, valueByte, size_t(next - keyEnd - 1));
            const char *valueEnd = second ? static_cast<const char *>(second) : next;
            spans.append({QString::fromUtf8(record, int(keyEnd - record)), int(keyEnd + 1 - body.constData()),
                          int(valueEnd - keyEnd - 1)});
        }
        if (next == end)
            break;
        record = next + 1;
    }
    return spans;
}

clDict clServerFormat::parseRecordBytes(const QByteArray &bytes)
{
    const QByteArray body = bodyBytes(bytes);
    if (!clUtf8Text::isPlain(body))
        return parseRecordReply(QString::fromUtf8(body));
    clDict reply;
    reply.insert(QStringLiteral("rawData"), body);
    for (const RecordSpan &span : recordSpans(body))
        reply.insert(span.key, body.mid(span.start, span.length));
    return reply;
}

clDict clServerFormat::takeRecordBytes(QByteArray &bytes)
{
    QByteArray body = bodyBytes(bytes);
    const QVector<RecordSpan> spans = recordSpans(body);
    const auto hasResult = [](const RecordSpan &span) { return span.key == QLatin1String("res"); };
    // Both fallbacks return before bytes is cleared, so bytes is untouched in those cases.
    if (!clUtf8Text::isPlain(body) || std::none_of(spans.cbegin(), spans.cend(), hasResult))
        return parseRecordBytes(bytes);
    // Clearing drops bytes' share of the buffer, so body.data() below need not detach into a copy
    // when bodyBytes returned the array itself.
    bytes.clear();
    int largest = -1;
    for (int i = 0; i < spans.size(); ++i) {
        // Strict > keeps the first of equal lengths: lengths 5, 9, 9 choose index 1. spans is not
        // empty here, since it holds a "res" span.
        if (largest < 0 || spans.at(i).length > spans.at(largest).length)
            largest = i;
    }
    clDict reply;
    for (int i = 0; i < spans.size(); ++i) {
        if (i != largest)
            reply.insert(spans.at(i).key, body.mid(spans.at(i).start, spans.at(i).length));
    }
    // A later record of the same key wins, as when read in place.
    const RecordSpan &kept = spans.at(largest);
    // If a later record has the same key, its value was inserted above and must stand, so the
    // largest value is not inserted at all.
    const bool overwritten = std::any_of(spans.cbegin() + largest + 1, spans.cend(),
                                         [&kept](const RecordSpan &span) { return span.key == kept.key; });
    if (!overwritten) {
        // Within the bytes that are the body's own now, without a copy.
        std::memmove(body.data(), body.constData() + kept.start, size_t(kept.length));
        body.truncate(kept.length);
        reply.insert(kept.key, body);
    }
    return reply;
}

// Always reports res = ok. Only the text after the first "</pre>" counts. With a separator, its
// first two parts become key and value and any further parts are dropped: "name", U+0003, "v"
// gives name = "v". Without one, the whole rest is rawData.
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

// A reply that holds "res" never counts, whatever its rawData; timeoutText(1000) gives the prefix
// followed by "1000".
bool clServerFormat::isTimeout(const clDict &reply)
{
    return !reply.contains(QStringLiteral("res"))
           && reply.value(QStringLiteral("rawData")).toString().startsWith(timeoutPrefix);
}
