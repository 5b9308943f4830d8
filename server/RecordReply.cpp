#include "RecordReply.h"

#include <QStringList>

#include <algorithm>

#include <cstring>

namespace server {

namespace {
const QChar recordSeparator(0x0002);
const QChar valueSeparator(0x0003);
} // namespace

RecordReply RecordReply::ok()
{
    return verdict(QStringLiteral("ok"));
}

RecordReply RecordReply::verdict(const QString &res)
{
    RecordReply reply;
    reply.set(QStringLiteral("res"), res);
    return reply;
}

RecordReply RecordReply::failure(const QString &error)
{
    return verdict(QStringLiteral("error")).set(QStringLiteral("error"), error);
}

RecordReply RecordReply::document(const QByteArray &body)
{
    RecordReply reply = ok();
    reply.m_isDocument = true;
    reply.m_body = body;
    return reply;
}

RecordReply RecordReply::parse(const QByteArray &bytes)
{
    RecordReply reply;
    const QStringList records = QString::fromUtf8(bytes).split(recordSeparator);
    for (const QString &record : records) {
        const int at = record.indexOf(valueSeparator);
        if (at >= 0)
            reply.m_records.append({record.left(at).toUtf8(), {record.mid(at + 1).toUtf8()}});
    }
    return reply;
}

RecordReply RecordReply::without(const QString &key) const
{
    RecordReply reply = *this;
    const QByteArray cleanKey = clean(key.toUtf8());
    reply.m_records.erase(std::remove_if(reply.m_records.begin(), reply.m_records.end(),
                                         [&cleanKey](const auto &record) { return record.first == cleanKey; }),
                          reply.m_records.end());
    return reply;
}

RecordReply &RecordReply::set(const QString &key, const QString &value)
{
    return setParts(key, {value.toUtf8()});
}

RecordReply &RecordReply::setParts(const QString &key, const QByteArrayList &utf8Parts)
{
    const QByteArray cleanKey = clean(key.toUtf8());
    QByteArrayList cleanParts;
    for (const QByteArray &part : utf8Parts)
        cleanParts << clean(part);
    for (auto &record : m_records) {
        if (record.first == cleanKey) {
            record.second = cleanParts;
            return *this;
        }
    }
    m_records.append({cleanKey, cleanParts});
    return *this;
}

QString RecordReply::value(const QString &key) const
{
    const QByteArray utf8Key = key.toUtf8();
    for (const auto &record : m_records) {
        if (record.first == utf8Key)
            return QString::fromUtf8(record.second.join());
    }
    return QString();
}

QByteArray RecordReply::toUtf8() const
{
    if (m_isDocument)
        return m_body;
    // Part by part into one array of the whole length: a dump chunk is
    // large, and a copy of all of it would be memory touched for the first
    // time once more.
    int length = 0;
    for (const auto &record : m_records) {
        length += 2 + record.first.size();
        for (const QByteArray &part : record.second)
            length += part.size();
    }
    QByteArray bytes;
    bytes.reserve(length);
    for (const auto &record : m_records) {
        bytes += char(recordSeparator.unicode());
        bytes += record.first;
        bytes += char(valueSeparator.unicode());
        for (const QByteArray &part : record.second)
            bytes += part;
    }
    return bytes;
}

// In UTF-8 the two separators are single bytes that no other character
// contains. A dump chunk's parts are megabytes: they are searched with
// memchr, and copied only when they hold a separator.
QByteArray RecordReply::clean(QByteArray utf8)
{
    const char separators[] = {char(recordSeparator.unicode()), char(valueSeparator.unicode())};
    for (const char separator : separators) {
        if (std::memchr(utf8.constData(), separator, size_t(utf8.size())))
            utf8.replace(separator, QByteArray());
    }
    return utf8;
}

} // namespace server
