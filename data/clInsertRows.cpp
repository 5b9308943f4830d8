/*
 * Parses one multi-row INSERT statement by hand and replays it through cached prepared statements
 * with bound parameters. run checks the head up to VALUES and counts its columns, and readRows
 * collects every literal into m_values. insertRows then binds and steps them in batches of up to
 * rowsPerStep rows inside a savepoint, which is rolled back on any failure. Texts are bound
 * without copies: plain ones point into the caller's script, and those with doubled quotes or
 * joined semicolons point into m_joined. So the script must outlive run, and m_joined must hold
 * its bytes until the last step. Prepared statements are kept per head and row count until the
 * destructor finalises them.
 */
#include "clInsertRows.h"

#include <sqlite3.h>

#include <cstring>

namespace {
const char insertInto[] = "INSERT INTO ";
const char valuesWord[] = "VALUES";
// What follows a text's closing quote in the joined form; it ends with the next text's opening
// quote.
const char joinedSemicolon[] = "||char(59)||'";
// Whole numbers of up to 18 digits cannot leave the 64-bit range, where
// SQLite would read a real.
const int maxDigits = 18;
// Rows inserted by one step: each step opens and closes the table's and its
// indexes' cursors, a fifth of a row's cost when done for every row.
const int rowsPerStep = 50;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

const char *skipSpace(const char *p, const char *end)
{
    while (p < end && isSpace(*p))
        ++p;
    return p;
}

bool startsWith(const char *p, const char *end, const char *word)
{
    const size_t length = std::strlen(word);
    // The length is checked first, so memcmp never reads past end.
    return size_t(end - p) >= length && std::memcmp(p, word, length) == 0;
}

// A table's or a column's name as the dump writes it.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
} // namespace

clInsertRows::clInsertRows(sqlite3 *handle)
    : m_handle(handle)
{
}

clInsertRows::~clInsertRows()
{
    for (sqlite3_stmt *statement : qAsConst(m_prepared))
        sqlite3_finalize(statement);
}

bool clInsertRows::run(const char *begin, const char *end)
{
    // "INSERT INTO name (a,b,c) VALUES": the head of the prepared statement.
    if (!startsWith(begin, end, insertInto))
        return false;
    const char *p = begin + std::strlen(insertInto);
    const char *name = p;
    while (p < end && isNameChar(*p))
        ++p;
    // The name must not be empty and must be followed by exactly one space and "(".
    if (p == name || p == end || *p != ' ' || ++p == end || *p != '(')
        return false;
    // Columns are counted by commas, and spaces are not allowed in the list: "(a,b,c)" gives 3.
    int columns = 1;
    for (++p; p < end && *p != ')'; ++p) {
        if (*p == ',')
            ++columns;
        else if (!isNameChar(*p))
            return false;
    }
    if (p == end)
        return false;
    p = skipSpace(p + 1, end);
    if (!startsWith(p, end, valuesWord))
        return false;
    p += std::strlen(valuesWord);
    // The head runs through "VALUES" and is the cache key's prefix.
    const QByteArray head(begin, int(p - begin));
    // The rows are parsed before the savepoint, so a statement that is not taken leaves nothing to
    // undo.
    if (!readRows(p, end, columns) || !exec("SAVEPOINT insert_rows"))
        return false;
    if (insertRows(head, columns))
        return exec("RELEASE insert_rows");
    // ROLLBACK TO leaves the savepoint open; RELEASE then closes it.
    exec("ROLLBACK TO insert_rows");
    exec("RELEASE insert_rows");
    return false;
}

// "<head> (?,?),(?,?)" for the given number of rows, prepared once.
sqlite3_stmt *clInsertRows::statementFor(const QByteArray &head, int columns, int rows)
{
    // For example, "<head> 50" for a full batch, so each table prepares one statement per batch
    // size it meets.
    const QByteArray key = head + ' ' + QByteArray::number(rows);
    const auto found = m_prepared.constFind(key);
    if (found != m_prepared.cend())
        return *found;
    QByteArray row = "(?";
    for (int i = 1; i < columns; ++i)
        row += ",?";
    row += ')';
    QByteArray sql = head + ' ' + row;
    for (int i = 1; i < rows; ++i)
        sql += ',' + row;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_handle, sql.constData(), sql.size(), &statement, nullptr) != SQLITE_OK
        || sqlite3_bind_parameter_count(statement) != columns * rows) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_prepared.insert(key, statement);
    return statement;
}

// "(v,v,v),(v,v,v)" to the end, each row with the head's number of values.
bool clInsertRows::readRows(const char *p, const char *end, int columns)
{
    // Both are refilled for each statement; values are read only until the next run.
    m_values.clear();
    m_joined.clear();
    for (;;) {
        p = skipSpace(p, end);
        if (p == end || *p != '(')
            return false;
        ++p;
        for (int column = 0; column < columns; ++column) {
            if (column > 0) {
                if (p == end || *p != ',')
                    return false;
                ++p;
            }
            Value value;
            p = readValue(skipSpace(p, end), end, value);
            if (!p)
                return false;
            m_values.push_back(value);
            p = skipSpace(p, end);
        }
        if (p == end || *p != ')')
            return false;
        p = skipSpace(p + 1, end);
        if (p == end)
            return !m_values.empty();
        if (*p != ',')
            return false;
        ++p;
    }
}

// One literal; the place after it, or nullptr for any literal not taken.
const char *clInsertRows::readValue(const char *p, const char *end, Value &value)
{
    if (p == end)
        return nullptr;
    if (*p == '\'')
        return readText(p, end, value);
    if (startsWith(p, end, "NULL")) {
        value.kind = Value::Null;
        p += 4;
        // A name such as NULLX is not the NULL literal.
        return p < end && isNameChar(*p) ? nullptr : p;
    }
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char *digits = p;
    qint64 number = 0;
    while (p < end && *p >= '0' && *p <= '9')
        number = number * 10 + (*p++ - '0');
    // A point, an exponent or a name after the digits is no whole number.
    if (p == digits || p - digits > maxDigits || (p < end && (isNameChar(*p) || *p == '.')))
        return nullptr;
    value.kind = Value::Number;
    value.number = negative ? -number : number;
    return p;
}

// A quoted text, its quotes doubled, maybe joined with a semicolon as in
// 'a'||char(59)||'b'.
const char *clInsertRows::readText(const char *p, const char *end, Value &value)
{
    value.kind = Value::Text;
    // from starts after the opening quote.
    const char *from = ++p;
    bool joined = false;
    for (;;) {
        while (p < end && *p != '\'')
            ++p;
        if (p == end)
            return nullptr;
        const bool doubled = p + 1 < end && p[1] == '\'';
        const bool semicolon = !doubled && startsWith(p + 1, end, joinedSemicolon);
        // The common case: no copy, just a pointer into the script.
        if (!doubled && !semicolon && !joined) {
            value.text = from;
            value.length = int(p - from);
            return p + 1;
        }
        if (!joined) {
            // An offset rather than a pointer, because m_joined can move while it grows.
            value.joinedAt = m_joined.size();
            joined = true;
        }
        m_joined.append(from, int(p - from));
        if (!doubled && !semicolon) {
            value.length = m_joined.size() - value.joinedAt;
            return p + 1;
        }
        // For example, 'it''s' stores "it's" in m_joined with length 4.
        m_joined += doubled ? '\'' : ';';
        // Skips the quote pair, or the closing quote and the join text with its opening quote.
        p += doubled ? 2 : 1 + int(std::strlen(joinedSemicolon));
        from = p;
    }
}

bool clInsertRows::insertRows(const QByteArray &head, int columns)
{
    // readRows has made the value count a whole multiple of columns.
    const int rows = int(m_values.size()) / columns;
    for (int row = 0; row < rows;) {
        // 120 rows run as 50, 50 and 20, using two prepared statements.
        const int take = qMin(rows - row, rowsPerStep);
        sqlite3_stmt *insert = statementFor(head, columns, take);
        if (!insert)
            return false;
        const Value *value = &m_values[size_t(row) * size_t(columns)];
        for (int at = 1; at <= take * columns; ++at, ++value)
            bind(insert, at, *value);
        const int ran = sqlite3_step(insert);
        // Reset before the check, so the cached statement can run again even after a failure.
        sqlite3_reset(insert);
        if (ran != SQLITE_DONE)
            return false;
        row += take;
    }
    return true;
}

void clInsertRows::bind(sqlite3_stmt *insert, int at, const Value &value) const
{
    // Parameter numbers start at 1, in the order of m_values.
    if (value.kind == Value::Null)
        sqlite3_bind_null(insert, at);
    else if (value.kind == Value::Number)
        sqlite3_bind_int64(insert, at, value.number);
    else if (value.joinedAt >= 0)
        sqlite3_bind_text(insert, at, m_joined.constData() + value.joinedAt, value.length,
                          SQLITE_STATIC);
    else
        sqlite3_bind_text(insert, at, value.text, value.length, SQLITE_STATIC);
}

bool clInsertRows::exec(const char *statement)
{
    return sqlite3_exec(m_handle, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}
