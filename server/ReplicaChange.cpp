/*
 * Collects the SQL statements of one change in order and stores them as one script in schange.
 * copyRows reads the current rows and writes every value as a literal through appendLiteral, so
 * the script carries data, not bound parameters. append() writes nothing when no statement was
 * collected.
 */
#include "ReplicaChange.h"

#include "CheckedSql.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

namespace server {

void ReplicaChange::deleteRows(const QString &table, const QString &column, qint64 number)
{
    // The number goes in as digits; table and column are inserted unquoted.
    add(QStringLiteral("DELETE FROM %1 WHERE %2=%3").arg(table, column).arg(number));
}

void ReplicaChange::add(const QString &statement)
{
    m_statements.append(statement);
}

void ReplicaChange::copyRows(const QString &table, const QString &condition,
                             const QVariantList &values)
{
    // Only the condition is pasted into the query; the values are bound.
    QSqlQuery rows = m_sql.query(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, condition),
                                 values);
    while (rows.next()) {
        const QSqlRecord record = rows.record();
        QStringList columns;
        QStringList literals;
        for (int i = 0; i < record.count(); ++i) {
            columns.append(record.fieldName(i));
            literals.append(literal(record.value(i)));
        }
        // OR REPLACE lets a station that already holds the row overwrite it when replaying.
        add(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), literals.join(QLatin1Char(','))));
    }
}

QString ReplicaChange::script() const
{
    QString text;
    for (const QString &statement : m_statements)
        text += statement + QLatin1String(";\n");
    return text;
}

bool ReplicaChange::append()
{
    if (m_statements.isEmpty())
        return true;
    return m_sql.exec(QStringLiteral("INSERT INTO schange (changed, statements) VALUES (?, ?)"),
                      {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                       script()});
}

QString ReplicaChange::literal(const QVariant &value)
{
    QString text;
    appendLiteral(text, value);
    return text;
}

void ReplicaChange::appendLiteral(QString &script, const QVariant &value)
{
    if (value.isNull()) {
        script += QLatin1String("NULL");
        return;
    }
    switch (value.type()) {
    case QVariant::Int:
    case QVariant::LongLong:
    case QVariant::UInt:
    case QVariant::ULongLong: {
        // Digits written backwards into a buffer: no text per number.
        char digits[24];
        char *end = digits + sizeof digits;
        char *begin = end;
        const qlonglong number = value.toLongLong();
        // The sign is dropped in unsigned arithmetic, so the smallest qlonglong does not overflow;
        // for -42, rest is 42, the digits "42" are written, and then '-' gives "-42".
        qulonglong rest = number < 0 ? 0 - qulonglong(number) : qulonglong(number);
        do {
            *--begin = char('0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        if (number < 0)
            *--begin = '-';
        script += QLatin1String(begin, int(end - begin));
        return;
    }
    case QVariant::Double:
        // Seventeen significant digits let a double read back to the same value.
        script += QString::number(value.toDouble(), 'g', 17);
        return;
    default:
        break;
    }
    // A quote is doubled, a semicolon written as char(59).
    const QString text = value.toString();
    script += QLatin1Char('\'');
    const QChar *data = text.constData();
    const int length = text.size();
    int from = 0;
    // Text between quotes and semicolons is copied one run per append, not character by character.
    for (int i = 0; i < length; ++i) {
        const QChar c = data[i];
        if (c != QLatin1Char('\'') && c != QLatin1Char(';'))
            continue;
        script.append(data + from, i - from);
        // For a;b'c the literal becomes 'a'||char(59)||'b''c'.
        script += c == QLatin1Char('\'') ? QLatin1String("''") : QLatin1String("'||char(59)||'");
        from = i + 1;
    }
    script.append(data + from, length - from);
    script += QLatin1Char('\'');
}

} // namespace server
