#pragma once

#include <QHash>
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
    {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            m_columns.insert(record.fieldName(i), i);
    }

    QVariant value(const QString &column) const
    {
        const int index = m_columns.value(column, -1);
        return index < 0 ? QVariant() : m_query.value(index);
    }
    QString text(const QString &column) const { return value(column).toString(); }
    int number(const QString &column) const { return value(column).toInt(); }

private:
    const QSqlQuery &m_query;
    QHash<QString, int> m_columns;
};
