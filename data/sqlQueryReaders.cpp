/*
 * Turns executed QSqlQuery results into QVariant values and clDict maps. Each reader yields
 * nothing (an invalid value, or an empty or untouched map) unless the query is active and a
 * SELECT. sqlValue reads the current row; the others move the cursor themselves.
 */
#include "sqlQueryReaders.h"

#include <QSqlRecord>

QSqlQuery makeQuery(const QString &statement, const QSqlDatabase &connection)
{
    return QSqlQuery(statement, connection);
}

QVariant sqlValue(const QSqlQuery &query, const QString &fieldName)
{
    // isValid requires the query to stand on a row, so a query not yet moved by next() or first()
    // gives an invalid value.
    if (!query.isActive() || !query.isSelect() || !query.isValid())
        return QVariant();
    const int index = query.record().indexOf(fieldName);
    return index < 0 ? QVariant() : query.value(index);
}

QVariant sqlFirstValue(QSqlQuery &query)
{
    if (!query.isActive() || !query.isSelect() || !query.first())
        return QVariant();
    return query.value(0);
}

clDict sqlFirstRecord(QSqlQuery &query)
{
    clDict record;
    if (!query.isActive() || !query.isSelect() || !query.first())
        return record;
    const QSqlRecord fields = query.record();
    for (int i = 0; i < fields.count(); ++i)
        record.insert(fields.fieldName(i), query.value(i));
    return record;
}

void sqlRowsMap(QSqlQuery &query, clDict &map)
{
    if (!query.isActive() || !query.isSelect())
        return;
    const QSqlRecord fields = query.record();
    // Fields "id" and "name" over two rows give the keys id0, name0, id1 and name1. next() starts
    // from the query's current position, and entries already in the map stay unless a key
    // overwrites them.
    for (int row = 0; query.next(); ++row) {
        const QString suffix = QString::number(row);
        for (int i = 0; i < fields.count(); ++i)
            map.insert(fields.fieldName(i) + suffix, query.value(i));
    }
}

void sqlKeyValueMap(QSqlQuery &query, clDict &map)
{
    if (!query.isActive() || !query.isSelect())
        return;
    while (query.next())
        map.insert(query.value(0).toString(), query.value(1));
}
