#include "ReplicaChange.h"

#include "CheckedSql.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

namespace server {

void ReplicaChange::deleteRows(const QString &table, const QString &column, qint64 number)
{
    add(QStringLiteral("DELETE FROM %1 WHERE %2=%3").arg(table, column).arg(number));
}

void ReplicaChange::add(const QString &statement)
{
    m_statements.append(statement);
}

void ReplicaChange::copyRows(const QString &table, const QString &condition,
                             const QVariantList &values)
{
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
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.type()) {
    case QVariant::Int:
    case QVariant::LongLong:
    case QVariant::UInt:
    case QVariant::ULongLong:
        return QString::number(value.toLongLong());
    case QVariant::Double:
        return QString::number(value.toDouble(), 'g', 17);
    default:
        break;
    }
    QString text = value.toString();
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    text.replace(QLatin1Char(';'), QLatin1String("'||char(59)||'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace server
