#include "clChangedReservations.h"

#include "clDB.h"
#include "clLocalDB.h"
#include "clLocalStatement.h"

#include <algorithm>

namespace {

// The newest entries kept: a reader further behind than this reads all its
// bars, and the list stays small however long a station runs.
const int keptChangeEntries = 4096;

// A table whose rows belong to reservations.
struct ChangeTracked
{
    const char *table;
    // The reservations of the row %1 (NEW or OLD), as a SELECT.
    const char *reservationsOf;
    // The reservations of the rows that an INSERT or UPDATE OR REPLACE of
    // NEW deletes, whose delete triggers do not fire; null where such a row
    // is of NEW's own reservation (its key holds the reservation).
    const char *replaced;
};

const ChangeTracked changeTracked[] = {
    {"treservation", "SELECT %1.reservation_id",
     "SELECT reservation_id FROM treservation"
     " WHERE reservation_id=NEW.reservation_id OR res_nr=NEW.res_nr"},
    {"tperson", "SELECT %1.id_reservation",
     "SELECT id_reservation FROM tperson WHERE person_id=NEW.person_id"},
    // A bed night taken over from another person changes that person's bar.
    {"tbelegung", "SELECT id_reservation FROM tperson WHERE person_id=%1.id_person",
     "SELECT id_reservation FROM tperson WHERE person_id IN"
     " (SELECT id_person FROM tbelegung WHERE id_datum=NEW.id_datum AND id_bett=NEW.id_bett)"},
    {"tzahlung", "SELECT %1.id_reservation",
     "SELECT id_reservation FROM tzahlung WHERE zahlung_id=NEW.zahlung_id"},
    {"tresfeldwert", "SELECT %1.id_reservation", nullptr},
    {"tzusatz_x_reservation", "SELECT %1.id_reservation", nullptr},
};

// Tables that every bar reads: the rows' beds and rooms, the names, the
// agents' codes, the extras, block titles, prices and nights of the open
// amounts and room counts, the settings.
const char *const everyBarTables[] = {
    "tbett",         "tzimmer",    "tpreiskat",  "tgast",     "tagent",
    "tdatum",        "tzusatzleistung", "tzusatz_preis", "tzusatz_gr",
    "tonline_block", "tpreis",     "tpreis_gr",  "talterskat", "thostelsetting",
};

const char *const changeEvents[] = {"INSERT", "UPDATE", "DELETE"};

QString changeTriggerName(const QString &table, const QString &kind)
{
    return QStringLiteral("ltgridchange_") + table + QLatin1Char('_') + kind.toLower();
}

QString changeTrigger(const QString &name, const QString &when, const QString &table,
                const QString &body)
{
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 %2 ON %3 BEGIN %4; END")
        .arg(name, when, table, body);
}

QString changeAdded(const QString &reservations)
{
    return QStringLiteral("INSERT INTO ltgridchange(reservation_id) ") + reservations;
}

// A tracked table's triggers: the reservations of the rows written, and of
// the rows a REPLACE deletes.
QStringList rowTriggers(const ChangeTracked &tracked)
{
    const QString table = QLatin1String(tracked.table);
    const QString of = QLatin1String(tracked.reservationsOf);
    const QString inserted = of.arg(QStringLiteral("NEW"));
    const QString removed = of.arg(QStringLiteral("OLD"));
    QStringList statements
        = {changeTrigger(changeTriggerName(table, QStringLiteral("insert")),
                         QStringLiteral("AFTER INSERT"), table, changeAdded(inserted)),
           changeTrigger(changeTriggerName(table, QStringLiteral("update")),
                         QStringLiteral("AFTER UPDATE"), table,
                         changeAdded(removed + QStringLiteral(" UNION ") + inserted)),
           changeTrigger(changeTriggerName(table, QStringLiteral("delete")),
                         QStringLiteral("AFTER DELETE"), table, changeAdded(removed))};
    if (!tracked.replaced)
        return statements;
    for (const char *kind : {"INSERT", "UPDATE"})
        statements << changeTrigger(
            changeTriggerName(table, QStringLiteral("replaced_") + QLatin1String(kind)),
            QStringLiteral("BEFORE ") + QLatin1String(kind), table,
            changeAdded(QLatin1String(tracked.replaced)));
    return statements;
}

QStringList changeTriggers()
{
    QStringList statements;
    for (const ChangeTracked &tracked : changeTracked)
        statements << rowTriggers(tracked);
    for (const char *table : everyBarTables)
        for (const char *event : changeEvents)
            statements << changeTrigger(
                changeTriggerName(QLatin1String(table), QLatin1String(event)),
                QStringLiteral("AFTER ") + QLatin1String(event), QLatin1String(table),
                changeAdded(QStringLiteral("VALUES (NULL)")));
    statements << changeTrigger(
        QStringLiteral("ltgridchange_trim"), QStringLiteral("AFTER INSERT"),
        QStringLiteral("ltgridchange"),
        QStringLiteral("DELETE FROM ltgridchange WHERE change_id<=NEW.change_id-")
            + QString::number(keptChangeEntries));
    return statements;
}

} // namespace

void clChangedReservations::create(clLocalDB &localDB)
{
    // One commit for all of them, not one written to the disk for each.
    localDB.execStatement(QStringLiteral("SAVEPOINT ltgridchange"));
    // The ids grow even over a trimmed or emptied list (AUTOINCREMENT).
    localDB.execStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS ltgridchange(change_id INTEGER"
                                         " PRIMARY KEY AUTOINCREMENT, reservation_id INTEGER)"));
    for (const QString &statement : changeTriggers())
        localDB.execStatement(statement);
    localDB.execStatement(QStringLiteral("INSERT INTO ltgridchange(reservation_id) VALUES (NULL)"));
    localDB.execStatement(QStringLiteral("RELEASE ltgridchange"));
}

bool clChangedReservations::isKept(clDB &db)
{
    // A table made anew (a download) comes without its triggers until
    // create() runs again.
    static const int expected = changeTriggers().size();
    clLocalStatement count(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE"
                                              " type='trigger' AND name GLOB 'ltgridchange_*'"));
    return count.next() && count.number(0) == expected;
}

qint64 clChangedReservations::newest(clDB &db)
{
    clLocalStatement last(db, QStringLiteral("SELECT MAX(change_id) FROM ltgridchange"));
    return last.next() && !last.isNull(0) ? last.value(0).toLongLong() : -1;
}

clChangedReservations::Since clChangedReservations::since(clDB &db, qint64 seen)
{
    Since changes;
    if (!db.isLocalDBOpen() || db.localDB()->hasOpenTransaction() || !isKept(db))
        return changes;
    if (seen < 0) {
        changes.last = newest(db);
        return changes;
    }
    // The entry seen last is read too: where it is gone, so may be later
    // ones the reader has not seen.
    clLocalStatement list(db,
                          QStringLiteral("SELECT change_id, reservation_id FROM ltgridchange"
                                         " WHERE change_id>=? ORDER BY change_id"),
                          {seen});
    if (!list.next() || list.value(0).toLongLong() != seen) {
        changes.last = newest(db);
        return changes;
    }
    changes.last = seen;
    changes.complete = true;
    while (list.next()) {
        changes.last = list.value(0).toLongLong();
        if (list.isNull(1))
            changes.complete = false;
        else
            changes.reservations.append(list.number(1));
    }
    std::sort(changes.reservations.begin(), changes.reservations.end());
    changes.reservations.erase(
        std::unique(changes.reservations.begin(), changes.reservations.end()),
        changes.reservations.end());
    return changes;
}
