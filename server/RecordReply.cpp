#include "RecordReply.h"

#include <QStringList>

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
            reply.m_records.append({record.left(at), {record.mid(at + 1)}});
    }
    return reply;
}

RecordReply &RecordReply::set(const QString &key, const QString &value)
{
    return setParts(key, {value});
}

RecordReply &RecordReply::setParts(const QString &key, const QStringList &parts)
{
    const QString cleanKey = clean(key);
    QStringList cleanParts;
    for (const QString &part : parts)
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
    for (const auto &record : m_records) {
        if (record.first == key)
            return record.second.join(QString());
    }
    return QString();
}

QByteArray RecordReply::toUtf8() const
{
    if (m_isDocument)
        return m_body;
    // Part by part into one array made large enough for text in ASCII: a
    // dump chunk is large, and each text or array of all of it would be a
    // copy more of memory touched for the first time.
    int length = 0;
    for (const auto &record : m_records) {
        length += 2 + record.first.size();
        for (const QString &part : record.second)
            length += part.size();
    }
    QByteArray bytes;
    bytes.reserve(length);
    for (const auto &record : m_records) {
        bytes += char(recordSeparator.unicode());
        bytes += record.first.toUtf8();
        bytes += char(valueSeparator.unicode());
        for (const QString &part : record.second)
            bytes += part.toUtf8();
    }
    return bytes;
}

QString RecordReply::clean(QString text)
{
    return text.remove(recordSeparator).remove(valueSeparator);
}

} // namespace server
