#pragma once

#include "SqlHelper.h"

#include <QSqlDatabase>
#include <QString>

// A hostel file of one row, locked by db until it rolls back: the server's
// ranges of it wait for the lock, and the ranges queued behind them stay
// queued.
inline bool lockSmallHostelFile(QSqlDatabase &db, const QString &file)
{
    db.setDatabaseName(file);
    if (!db.open())
        return false;
    server::SqlHelper::run(db, QStringLiteral("CREATE TABLE tsmall (id INTEGER PRIMARY KEY, name TEXT)"));
    server::SqlHelper::run(db, QStringLiteral("INSERT INTO tsmall VALUES (1, 'one')"));
    server::SqlHelper::run(db, QStringLiteral("BEGIN EXCLUSIVE"));
    return true;
}
