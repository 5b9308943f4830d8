#pragma once

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

// What the grid's records read from the local replica. The data layer lies
// above these records and installs the source when clDB is made; without
// it beds read as empty, no bed flag changes and no day lies inside the
// calendar.
struct clRecordSource
{
    // Runs a statement once from start to end.
    std::function<QSqlQuery(const QString &statement, const QVariantList &values)> openQuery;
    std::function<bool(int bedId)> toggleBedFlag;
    // The first and last day of the replica's calendar.
    std::function<QDate()> firstDay;
    std::function<QDate()> lastDay;

    static void install(const clRecordSource &source);
    static const clRecordSource &installed();
};
