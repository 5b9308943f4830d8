#pragma once

#include "clDict.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class clDB;

// A fixture replica: a SQLite file with every table the booking server
// replicates (server/replica-schema.sql) and the station's own tables
// (server/client-local-tables.sql), filled with the few rows a test asks for.
//
//     QTemporaryDir dir;
//     const QString file = dir.filePath("velmarquist.db");
//     QVERIFY(clTestReplica::create(file));
//     clTestReplica::insert(file, "thostelsetting", {{"key", "view1"}, {"value", text}});
//
// With an open data layer, clTestReplica::insert(db, table, row) writes
// through the data layer's connection instead (see clTestDB).
class clTestReplica
{
public:
    // The checkout's folder: SELVARIN_SOURCE_DIR, else the configured one.
    static QString sourceDir();
    static QString replicaSchemaFile();
    static QString clientTablesFile();

    // The statements of an SQL file, split at ";" outside quotes and comments.
    static QStringList statementsOf(const QString &sqlFile);

    // Creates the file with the replica's tables; with
    // clientTables also ltlokal, ltqueue and tlanguage. False on any failure,
    // with the reason in lastError().
    static bool create(const QString &dbFile, bool clientTables = true);

    // Inserts one row (column -> value, values bound) into a table of the file.
    static bool insert(const QString &dbFile, const QString &table, const clDict &row);
    static bool insert(const QString &dbFile, const QString &table, const QList<clDict> &rows);

    // Inserts one row through an open data layer, on the calling thread's
    // connection.
    static bool insert(clDB *db, const QString &table, const clDict &row);

    static QString lastError();

    // The INSERT statement for the row's columns, with "?" per value.
    static QString insertStatement(const QString &table, const clDict &row);

private:
    static bool runStatements(QSqlDatabase &db, const QStringList &statements);
};
