/*
 * Opens a hostel's database of a running test server under a connection name of its own, and runs
 * reads, writes and the server's change log through it. value and exec bind their parameters in
 * order. skipChanges and applyChanges share m_lastChange, the highest change_id already run, so
 * each applyChanges call runs only newer entries.
 */
#include "clServerView.h"

#include "BookingServer.h"
#include "clDB.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

clServerView::clServerView(server::BookingServer &server, int hostelId)
    // Each view has a connection of its own, so that two can be open at once.
    : m_name(QStringLiteral("serverview_") + QUuid::createUuid().toString(QUuid::Id128))
{
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_database.setDatabaseName(server.context().database().hostelPath(hostelId));
    m_database.open();
}

clServerView::~clServerView()
{
    m_database.close();
    // The handle is dropped before removeDatabase, which Qt requires so that no copy of the
    // connection is still in use.
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QVariant clServerView::value(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_database);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    // A failed statement and an empty result both give an invalid QVariant.
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

bool clServerView::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_database);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

void clServerView::skipChanges()
{
    // COALESCE gives 0 for an empty log, so the next applyChanges runs every entry.
    m_lastChange = value(QStringLiteral("SELECT COALESCE(MAX(change_id), 0) FROM schange")).toInt();
}

bool clServerView::applyChanges(clDB *db)
{
    QSqlQuery changes(m_database);
    changes.prepare(QStringLiteral("SELECT change_id, statements FROM schange WHERE change_id>? ORDER BY change_id"));
    changes.addBindValue(m_lastChange);
    if (!changes.exec())
        return false;
    bool applied = true;
    while (changes.next()) {
        // The position moves on even when an entry fails, so a failed entry is not run again.
        m_lastChange = changes.value(0).toInt();
        // The call comes before && so every entry still runs after one fails; entries 4 ok, 5
        // failing, 6 ok give false with m_lastChange at 6.
        applied = db->LokalSQLMultiQuery(changes.value(1).toString()) && applied;
    }
    return applied;
}
