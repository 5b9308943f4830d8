#include "ReplicaDump.h"

#include "ReplicaChange.h"
#include "ServerDatabase.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace server {

namespace {
QString md5(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString stripComments(const QString &statement)
{
    QStringList lines;
    for (const QString &line : statement.split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines << line;
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

QString tableOf(const QString &statement)
{
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\w+)"));
    return create.match(statement).captured(1);
}

QString localValue(const QString &name, const QString &value)
{
    // An empty value is written as '' (a null text would become NULL).
    return QStringLiteral("INSERT OR REPLACE INTO ltlokal VALUES(%1,%2);\n")
        .arg(ReplicaChange::literal(name), ReplicaChange::literal(value.isNull() ? QStringLiteral("") : value));
}

const QString begin = QStringLiteral("BEGIN TRANSACTION;\n");
const QString commit = QStringLiteral("COMMIT;\n");
} // namespace

QStringList ReplicaDump::schemaStatements()
{
    QStringList statements;
    for (const QString &part : ServerDatabase::replicaSchema().split(QLatin1Char(';'))) {
        const QString statement = stripComments(part);
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

QStringList ReplicaDump::tableNames()
{
    QStringList names;
    for (const QString &statement : schemaStatements()) {
        const QString table = tableOf(statement);
        if (!table.isEmpty())
            names << table;
    }
    return names;
}

QString ReplicaDump::structureHash()
{
    return md5(schemaStatements().join(QLatin1Char(';')));
}

QString ReplicaDump::tableHashes()
{
    QStringList parts;
    for (const QString &statement : schemaStatements()) {
        const QString table = tableOf(statement);
        if (!table.isEmpty())
            parts << table + QLatin1Char(':') + md5(statement);
    }
    return parts.join(QLatin1Char(','));
}

qint64 ReplicaDump::rowidAt(const QSqlDatabase &db, const QString &table, qint64 position)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?").arg(table));
    query.addBindValue(position);
    query.exec();
    return query.next() ? query.value(0).toLongLong() : 0;
}

QVector<ReplicaDump::Chunk> ReplicaDump::plan(const QSqlDatabase &db)
{
    QVector<Chunk> chunks;
    Chunk chunk;
    qint64 capacity = firstChunkRows;
    qint64 rowsInChunk = 0;
    for (const QString &table : tableNames()) {
        // Error reports are the stations' own; the table goes out empty.
        if (table == QLatin1String("terror"))
            continue;
        QSqlQuery extent(db);
        extent.exec(QStringLiteral("SELECT COUNT(*), MIN(rowid), MAX(rowid) FROM %1").arg(table));
        if (!extent.next() || extent.value(0).toLongLong() == 0)
            continue;
        const qint64 count = extent.value(0).toLongLong();
        const qint64 lastRowid = extent.value(2).toLongLong();
        qint64 taken = 0;
        qint64 firstRowid = extent.value(1).toLongLong();
        while (taken < count) {
            const qint64 largest = chunks.isEmpty() ? firstChunkRangeRows : rangeRows;
            const qint64 take = qMin(qMin(count - taken, capacity - rowsInChunk), largest);
            const qint64 rangeEnd =
                taken + take == count ? lastRowid : rowidAt(db, table, taken + take - 1);
            chunk << Range{table, firstRowid, rangeEnd};
            taken += take;
            rowsInChunk += take;
            if (taken < count)
                firstRowid = rowidAt(db, table, taken);
            if (rowsInChunk == capacity) {
                chunks << chunk;
                chunk.clear();
                rowsInChunk = 0;
                capacity = laterChunkRows;
            }
        }
    }
    if (!chunk.isEmpty() || chunks.isEmpty())
        chunks << chunk;
    return chunks;
}

QString ReplicaDump::schemaChunk(qint64 lastsync)
{
    QString script = begin;
    script += localValue(QStringLiteral("HashStructure"), QString());
    script += localValue(QStringLiteral("HashStructureTable"), QString());
    for (const QString &table : tableNames())
        script += QStringLiteral("DROP TABLE IF EXISTS %1;\n").arg(table);
    for (const QString &statement : schemaStatements())
        script += statement + QLatin1String(";\n");
    script += localValue(QStringLiteral("lastsync"), QString::number(lastsync));
    script += commit;
    return script;
}

QString ReplicaDump::hashStatements()
{
    return localValue(QStringLiteral("HashStructureTable"), tableHashes())
           + localValue(QStringLiteral("HashStructure"), structureHash());
}

QString ReplicaDump::dataChunk(const QSqlDatabase &db, const Chunk &chunk, bool last)
{
    QStringList parts;
    for (const Range &range : chunk)
        parts << rangeStatements(db, range);
    return chunkOf(parts, last);
}

QString ReplicaDump::rangeStatements(const QSqlDatabase &db, const Range &range)
{
    QString script;
    appendRange(db, range, script);
    return script;
}

QStringList ReplicaDump::chunkParts(const QStringList &rangeParts, bool last)
{
    QStringList parts{begin};
    parts += rangeParts;
    if (last)
        parts << hashStatements();
    parts << commit;
    return parts;
}

QString ReplicaDump::chunkOf(const QStringList &rangeParts, bool last)
{
    return chunkParts(rangeParts, last).join(QString());
}

void ReplicaDump::appendRange(const QSqlDatabase &db, const Range &range, QString &script)
{
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    rows.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid")
                     .arg(range.table));
    rows.addBindValue(range.firstRowid);
    rows.addBindValue(range.lastRowid);
    rows.exec();
    // The column names once: a record per row would cost more than the rows.
    const QSqlRecord record = rows.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES\n")
                               .arg(range.table, columns.join(QLatin1Char(',')));
    int inStatement = 0;
    while (rows.next()) {
        script += inStatement == 0 ? insert : QStringLiteral(",\n");
        script += QLatin1Char('(');
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0)
                script += QLatin1Char(',');
            ReplicaChange::appendLiteral(script, rows.value(i));
        }
        script += QLatin1Char(')');
        if (++inStatement == rowsPerInsert) {
            script += QLatin1String(";\n");
            inStatement = 0;
        }
    }
    if (inStatement > 0)
        script += QLatin1String(";\n");
}

} // namespace server
