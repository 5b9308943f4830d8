#pragma once

#include "clDict.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Readers over executed queries, used wherever query results are read.

// The query on that connection, executed at once.
QSqlQuery makeQuery(const QString &statement, const QSqlDatabase &connection);

// The named field of the current row; invalid when the query stands on no
// row, is no SELECT, or has no field of that name.
QVariant sqlValue(const QSqlQuery &query, const QString &fieldName);

// Moves to the first row and returns its first column; invalid without one.
QVariant sqlFirstValue(QSqlQuery &query);

// The first row as field name -> value; empty without a row.
clDict sqlFirstRecord(QSqlQuery &query);

// For every row i (from 0) and every field: map[field name + i] = value.
void sqlRowsMap(QSqlQuery &query, clDict &map);

// For every row: map[first column as text] = second column; later rows win.
void sqlKeyValueMap(QSqlQuery &query, clDict &map);
