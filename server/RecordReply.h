#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace server {

// A reply in the stations' record format: every record is U+0002, the key,
// U+0003 and the value, so the text starts with U+0002. The separators cannot
// be escaped, so they are removed from keys and values.
class RecordReply
{
public:
    // "res" = "ok".
    static RecordReply ok();
    // "res" = verdict, e.g. "invalid session", "invalid checksum", "Invalid".
    static RecordReply verdict(const QString &res);
    // "res" = "error" with the reason under "error".
    static RecordReply failure(const QString &error);
    // A document (confirmation, installer) sent as it is instead of records;
    // the journal sees it as "ok".
    static RecordReply document(const QByteArray &body);
    // The records of a text that toUtf8 made.
    static RecordReply parse(const QByteArray &bytes);

    // Replaces the value of an existing key in place, else appends a record.
    RecordReply &set(const QString &key, const QString &value);
    // The same with a value given in parts of UTF-8, which toUtf8 writes one
    // after the other: a dump chunk's ranges are never joined, nor made text.
    RecordReply &setParts(const QString &key, const QByteArrayList &utf8Parts);
    QString value(const QString &key) const;
    // The reply without the key's record.
    RecordReply without(const QString &key) const;
    QString res() const { return value(QStringLiteral("res")); }

    QByteArray toUtf8() const;

private:
    static QByteArray clean(QByteArray utf8);

    // Keys and values in UTF-8, as they go out.
    QVector<QPair<QByteArray, QByteArrayList>> m_records;
    bool m_isDocument = false;
    QByteArray m_body;
};

} // namespace server
