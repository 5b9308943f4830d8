#include "ReplicaDump.h"

#include "ReplicaChange.h"
#include "ServerDatabase.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSet>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>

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

// A text of known length, without counting it again at every row.
template <int N>
void appendBytes(QByteArray &script, const char (&text)[N])
{
    script.append(text, N - 1);
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// A value as Qt's SQLite driver reads it, written by the update feed's rules:
// for the few values whose UTF-8 the literal cannot take over as it is.
void appendThroughQt(QByteArray &script, sqlite3_stmt *row, int column)
{
    QVariant value;
    if (sqlite3_column_type(row, column) == SQLITE_BLOB) {
        value = QByteArray(static_cast<const char *>(sqlite3_column_blob(row, column)),
                           sqlite3_column_bytes(row, column));
    } else {
        value = QString(static_cast<const QChar *>(sqlite3_column_text16(row, column)),
                        sqlite3_column_bytes16(row, column) / int(sizeof(QChar)));
    }
    QString literal;
    ReplicaChange::appendLiteral(literal, value);
    script += literal.toUtf8();
}

// A text of ASCII characters as a quoted literal, its quotes doubled and its
// semicolons written as char(59); false, with the script as it was, for any
// other text.
bool appendAsciiText(QByteArray &script, const char *text, int length)
{
    if (!text)
        return false;
    const int start = script.size();
    script += '\'';
    int from = 0;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (uchar(c) >= 0x80) {
            script.truncate(start);
            return false;
        }
        if (c != '\'' && c != ';')
            continue;
        script.append(text + from, i - from);
        if (c == '\'')
            appendBytes(script, "''");
        else
            appendBytes(script, "'||char(59)||'");
        from = i + 1;
    }
    script.append(text + from, length - from);
    script += '\'';
    return true;
}

void appendDigits(QByteArray &script, qint64 number)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *first = end;
    quint64 rest = number < 0 ? 0 - quint64(number) : quint64(number);
    do {
        *--first = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (number < 0)
        *--first = '-';
    script.append(first, int(end - first));
}

// The same literal as ReplicaChange::appendLiteral writes for the value
// Qt's driver would read, in UTF-8 straight from SQLite's own value.
void appendColumn(QByteArray &script, sqlite3_stmt *row, int column)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        appendBytes(script, "NULL");
        return;
    case SQLITE_INTEGER:
        appendDigits(script, sqlite3_column_int64(row, column));
        return;
    case SQLITE_FLOAT:
        script += QByteArray::number(sqlite3_column_double(row, column), 'g', 17);
        return;
    case SQLITE_TEXT: {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
        if (appendAsciiText(script, text, sqlite3_column_bytes(row, column)))
            return;
        break;
    }
    default:
        break;
    }
    appendThroughQt(script, row, column);
}

// "INSERT INTO <table> (<columns>) VALUES", the column names as Qt's driver
// gives them.
QByteArray insertHead(sqlite3_stmt *rows, const QString &table)
{
    QStringList columns;
    for (int i = 0; i < sqlite3_column_count(rows); ++i)
        columns << QString::fromUtf8(sqlite3_column_name(rows, i)).remove(QLatin1Char('"'));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES\n").arg(table, columns.join(QLatin1Char(','))).toUtf8();
}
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

// The rowids at the given positions of the table in rowid order, read in
// one pass up to the last of them: a query per position with OFFSET would
// step over the rows before it again each time.
QHash<qint64, qint64> ReplicaDump::rowidsAt(const QSqlDatabase &db, const QString &table,
                                            const QSet<qint64> &positions)
{
    QHash<qint64, qint64> rowids;
    sqlite3 *handle = handleOf(db);
    if (positions.isEmpty() || !handle)
        return rowids;
    const qint64 last = *std::max_element(positions.cbegin(), positions.cend());
    const QByteArray select = QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table).toUtf8();
    sqlite3_stmt *rows = nullptr;
    if (sqlite3_prepare_v2(handle, select.constData(), select.size(), &rows, nullptr) == SQLITE_OK) {
        for (qint64 position = 0; position <= last && sqlite3_step(rows) == SQLITE_ROW; ++position) {
            if (positions.contains(position))
                rowids.insert(position, sqlite3_column_int64(rows, 0));
        }
    }
    sqlite3_finalize(rows);
    return rowids;
}

// The ranges are cut by position in rowid order first, from the tables' row
// counts alone; then each table's rowids at the cuts are read in one pass.
QVector<ReplicaDump::Chunk> ReplicaDump::plan(const QSqlDatabase &db)
{
    QVector<Chunk> chunks;
    Chunk chunk;
    qint64 capacity = firstChunkRows;
    qint64 rowsInChunk = 0;
    QHash<QString, QSet<qint64>> cuts;
    for (const QString &table : tableNames()) {
        // Error reports are the stations' own; the table goes out empty.
        if (table == QLatin1String("terror"))
            continue;
        QSqlQuery extent(db);
        extent.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        const qint64 count = extent.next() ? extent.value(0).toLongLong() : 0;
        for (qint64 taken = 0; taken < count;) {
            const qint64 largest = chunks.isEmpty() ? firstChunkRangeRows : rangeRows;
            const qint64 take = qMin(qMin(count - taken, capacity - rowsInChunk), largest);
            chunk << Range{table, taken, taken + take - 1};
            cuts[table] << taken << taken + take - 1;
            taken += take;
            rowsInChunk += take;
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
    QHash<QString, QHash<qint64, qint64>> rowids;
    for (auto it = cuts.cbegin(); it != cuts.cend(); ++it)
        rowids.insert(it.key(), rowidsAt(db, it.key(), it.value()));
    for (Chunk &planned : chunks) {
        for (Range &range : planned) {
            const QHash<qint64, qint64> &tableRowids = rowids[range.table];
            range.firstRowid = tableRowids.value(range.firstRowid);
            range.lastRowid = tableRowids.value(range.lastRowid);
        }
    }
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

QByteArray ReplicaDump::dataChunk(const QSqlDatabase &db, const Chunk &chunk, bool last)
{
    QByteArrayList parts;
    for (const Range &range : chunk)
        parts << rangeStatements(db, range);
    return chunkParts(parts, last).join();
}

QByteArrayList ReplicaDump::chunkParts(const QByteArrayList &rangeParts, bool last)
{
    QByteArrayList parts{begin.toUtf8()};
    parts += rangeParts;
    if (last)
        parts << hashStatements().toUtf8();
    parts << commit.toUtf8();
    return parts;
}

// Read and written through SQLite's own interface: the values go from the
// file into the statements as the UTF-8 they are stored in, without a
// variant or a text of each.
QByteArray ReplicaDump::rangeStatements(const QSqlDatabase &db, const Range &range, bool *ok)
{
    if (ok)
        *ok = false;
    QByteArray script;
    sqlite3 *handle = handleOf(db);
    const QByteArray select = QStringLiteral("SELECT * FROM %1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid")
                                  .arg(range.table)
                                  .toUtf8();
    sqlite3_stmt *rows = nullptr;
    if (!handle || sqlite3_prepare_v2(handle, select.constData(), select.size(), &rows, nullptr) != SQLITE_OK) {
        sqlite3_finalize(rows);
        return script;
    }
    sqlite3_bind_int64(rows, 1, range.firstRowid);
    sqlite3_bind_int64(rows, 2, range.lastRowid);
    const QByteArray insert = insertHead(rows, range.table);
    const int columns = sqlite3_column_count(rows);
    int inStatement = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
        if (inStatement == 0)
            script += insert;
        else
            appendBytes(script, ",\n");
        script += '(';
        for (int i = 0; i < columns; ++i) {
            if (i > 0)
                script += ',';
            appendColumn(script, rows, i);
        }
        script += ')';
        if (++inStatement == rowsPerInsert) {
            appendBytes(script, ";\n");
            inStatement = 0;
        }
    }
    if (inStatement > 0)
        appendBytes(script, ";\n");
    sqlite3_finalize(rows);
    if (ok)
        *ok = step == SQLITE_DONE;
    return script;
}

} // namespace server
