#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The current row of the grid's statement, read by column name; a column the
// statement does not have reads as empty (0 or the empty text).
class clMarkRow
{
public:
    explicit clMarkRow(const QSqlQuery &query)
        : m_query(query)
        , m_record(query.record())
    {
    }

    QVariant value(const QString &column) const
    {
        const int index = m_record.indexOf(column);
        return index < 0 ? QVariant() : m_query.value(index);
    }
    QString text(const QString &column) const { return value(column).toString(); }
    int number(const QString &column) const { return value(column).toInt(); }

private:
    const QSqlQuery &m_query;
    QSqlRecord m_record;
};
