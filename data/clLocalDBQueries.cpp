#include "clLocalDB.h"

#include "clInsertRows.h"
#include "clUtf8Text.h"
#include "moCommon.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The first place at or after from where a quote, a bracket, a comment or
// a ";" may begin: the units between them are passed over in one loop.
template <typename Unit>
int nextMark(const Unit *script, int from, int length)
{
    static const std::array<bool, 128> marks = [] {
        std::array<bool, 128> table{};
        for (const char c : {'\'', '"', '`', '[', '-', '/', ';'})
            table[uchar(c)] = true;
        return table;
    }();
    while (from < length) {
        const uint unit = uint(std::make_unsigned_t<Unit>(script[from]));
        if (unit < 128 && marks[unit])
            break;
        ++from;
    }
    return from;
}

int findUnit(const char *script, char unit, int from, int length)
{
    const void *found = std::memchr(script + from, unit, size_t(length - from));
    return found ? int(static_cast<const char *>(found) - script) : -1;
}

int findUnit(const ushort *script, ushort unit, int from, int length)
{
    const ushort *found = std::find(script + from, script + length, unit);
    return found == script + length ? -1 : int(found - script);
}

// Where the statements of a script begin and how long they are: the script
// cut at ";" outside quoted texts, quoted names and comments, for a text's
// UTF-16 units or for UTF-8 bytes alike (all that is looked for is ASCII).
template <typename Unit>
QVector<QPair<int, int>> statementBounds(const Unit *script, int length)
{
    const auto startsWith = [script, length](int at, char first, char second) {
        return at + 1 < length && script[at] == Unit(first) && script[at + 1] == Unit(second);
    };
    QVector<QPair<int, int>> bounds;
    int start = 0;
    for (int i = nextMark(script, 0, length); i < length; i = nextMark(script, i + 1, length)) {
        const Unit c = script[i];
        if (c == Unit('\'') || c == Unit('"') || c == Unit('`')) {
            const int close = findUnit(script, c, i + 1, length);
            i = close < 0 ? length : close;  // a doubled quote reopens at once
        } else if (c == Unit('[')) {
            const int close = findUnit(script, Unit(']'), i + 1, length);
            i = close < 0 ? length : close;
        } else if (startsWith(i, '-', '-')) {
            const int close = findUnit(script, Unit('\n'), i + 2, length);
            i = close < 0 ? length : close;
        } else if (startsWith(i, '/', '*')) {
            int close = i + 2;
            while (close < length && !startsWith(close, '*', '/'))
                ++close;
            i = close < length ? close + 1 : length;
        } else if (c == Unit(';')) {
            bounds.append({start, i - start});
            start = i + 1;
        }
    }
    bounds.append({start, length - start});
    return bounds;
}

bool execBound(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

bool clLocalDB::SQLQuery(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(getDatabaseObj());
    return runStatement(query, statement, values);
}

bool clLocalDB::runStatement(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    const QStringRef trimmed = statement.midRef(0).trimmed();
    // A transaction still open on this connection ends before a new one starts.
    if (trimmed == QLatin1String("BEGIN")) {
        query.finish();
        execStatement(QStringLiteral("COMMIT"));
    }
    if (trimmed.isEmpty())
        return true;

    execBound(query, statement, values);
    const QSqlError error = query.lastError();
    // A reused query lets go of a result it still reads.
    if (query.isSelect())
        query.finish();
    if (error.type() == QSqlError::NoError) {
        setLastError(QString());
        return true;
    }
    setLastError(error.text());
    m_pCommon->writeLog(QLatin1String("clLocalDB::SQLQuery: ") + error.text() + QLatin1Char(' ')
                        + statement);
    return false;
}

void clLocalDB::execStatement(const QString &statement)
{
    QSqlQuery query(getDatabaseObj());
    query.exec(statement);
}

// One query runs all statements of the script, each cut out of the script
// only when it is run.
bool clLocalDB::SQLMultiQuery(const QString &script)
{
    bool allDone = true;
    QSqlQuery query(getDatabaseObj());
    query.setForwardOnly(true);
    for (const QStringRef &statement : scriptStatements(script))
        allDone = runStatement(query, statement.toString(), QVariantList()) && allDone;
    return allDone;
}

bool clLocalDB::SQLMultiQueryUtf8(const QByteArray &script)
{
    sqlite3 *handle = handleOf(getDatabaseObj());
    if (!clUtf8Text::isPlain(script) || !handle)
        return SQLMultiQuery(QString::fromUtf8(script));
    bool allDone = true;
    clInsertRows rows(handle);
    for (const QPair<int, int> &bounds : statementBounds(script.constData(), script.size())) {
        const char *begin = script.constData() + bounds.first;
        const char *end = begin + bounds.second;
        clUtf8Text::trim(begin, end);
        if (rows.run(begin, end))
            setLastError(QString());
        else
            allDone = runUtf8Statement(handle, script.constData() + bounds.first, bounds.second) && allDone;
    }
    return allDone;
}

// One statement as runStatement runs it through Qt's driver, which prepares
// and runs it once. What the driver would refuse before the run (a fault in
// the statement, no statement, more than one, placeholders) goes to it, so
// that the error is in its words; a failed run is worded as it words it.
bool clLocalDB::runUtf8Statement(sqlite3 *handle, const char *statement, int length)
{
    const char *begin = statement;
    const char *end = statement + length;
    clUtf8Text::trim(begin, end);
    if (end - begin == 5 && std::memcmp(begin, "BEGIN", 5) == 0)
        execStatement(QStringLiteral("COMMIT"));
    if (begin == end)
        return true;

    sqlite3_stmt *prepared = nullptr;
    const char *tail = nullptr;
    const int preparedCode = sqlite3_prepare_v2(handle, statement, length, &prepared, &tail);
    const char *rest = statement + length;
    if (tail)
        clUtf8Text::trim(tail, rest);
    if (preparedCode != SQLITE_OK || !prepared || tail != rest || sqlite3_bind_parameter_count(prepared) > 0) {
        sqlite3_finalize(prepared);
        return SQLQuery(QString::fromUtf8(statement, length));
    }
    const int ran = sqlite3_step(prepared);
    if (ran == SQLITE_ROW || ran == SQLITE_DONE) {
        sqlite3_finalize(prepared);
        setLastError(QString());
        return true;
    }
    // Qt's driver's own words, in the translation of Qt's catalogue.
    static const char driverContext[] = "QSQLiteResult";
    static const char failedRun[] = "Unable to fetch row";
    const QString error = QString::fromUtf8(sqlite3_errmsg(handle)) + QLatin1Char(' ')
                          + QCoreApplication::translate(driverContext, failedRun);
    sqlite3_finalize(prepared);
    setLastError(error);
    m_pCommon->writeLog(QLatin1String("clLocalDB::SQLQuery: ") + error + QLatin1Char(' ')
                        + QString::fromUtf8(statement, length));
    return false;
}

QSqlQuery clLocalDB::Query(const QString &statement, const QVariantList &values, bool forwardOnly)
{
    QSqlQuery query(getDatabaseObj());
    query.setForwardOnly(forwardOnly);
    execBound(query, statement, values);
    const QSqlError error = query.lastError();
    setLastError(error.type() == QSqlError::NoError ? QString() : error.text());
    return query;
}

QVariant clLocalDB::QueryValue(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = Query(statement, values);
    return sqlFirstValue(query);
}

clDict clLocalDB::QueryRecord(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = Query(statement, values);
    return sqlFirstRecord(query);
}

void clLocalDB::QueryKeyValueMap(const QString &statement, clDict &map, const QVariantList &values)
{
    QSqlQuery query = Query(statement, values);
    sqlKeyValueMap(query, map);
}

void clLocalDB::QueryRowsMap(const QString &statement, clDict &map, const QVariantList &values)
{
    QSqlQuery query = Query(statement, values);
    sqlRowsMap(query, map);
}

// Only names from the program's own list reach this call; it never carries
// input.
bool clLocalDB::TableExists(const QString &table)
{
    QSqlQuery query = Query(QLatin1String("SELECT * FROM ") + table + QLatin1String(" LIMIT 0"));
    return query.record().count() > 0;
}

// Splits at ";" that stand outside '...' texts, "..." `...` [...] names and
// -- or /* */ comments. Empty parts are kept; SQLQuery skips them.
QStringList clLocalDB::splitScript(const QString &script)
{
    QStringList parts;
    for (const QStringRef &part : scriptStatements(script))
        parts.append(part.toString());
    return parts;
}

QVector<QStringRef> clLocalDB::scriptStatements(const QString &script)
{
    QVector<QStringRef> parts;
    for (const QPair<int, int> &bounds : statementBounds(reinterpret_cast<const ushort *>(script.constData()), script.size()))
        parts.append(script.midRef(bounds.first, bounds.second));
    return parts;
}

bool clLocalDB::hasOpenTransaction()
{
    sqlite3 *handle = handleOf(getDatabaseObj());
    return handle && sqlite3_get_autocommit(handle) == 0;
}
