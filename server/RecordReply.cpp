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
            reply.m_records.append({record.left(at), record.mid(at + 1)});
    }
    return reply;
}

RecordReply &RecordReply::set(const QString &key, const QString &value)
{
    const QString cleanKey = clean(key);
    for (auto &record : m_records) {
        if (record.first == cleanKey) {
            record.second = clean(value);
            return *this;
        }
    }
    m_records.append({cleanKey, clean(value)});
    return *this;
}

QString RecordReply::value(const QString &key) const
{
    for (const auto &record : m_records) {
        if (record.first == key)
            return record.second;
    }
    return QString();
}

QByteArray RecordReply::toUtf8() const
{
    if (m_isDocument)
        return m_body;
    // Record by record: a dump chunk is large, one text of it all would be
    // a copy more.
    QByteArray bytes;
    for (const auto &record : m_records) {
        bytes += char(recordSeparator.unicode());
        bytes += record.first.toUtf8();
        bytes += char(valueSeparator.unicode());
        bytes += record.second.toUtf8();
    }
    return bytes;
}

QString RecordReply::clean(QString text)
{
    return text.remove(recordSeparator).remove(valueSeparator);
}

} // namespace server
