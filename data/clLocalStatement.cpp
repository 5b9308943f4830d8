#include "clLocalStatement.h"

#include "clDB.h"
#include "clLocalDB.h"
#include "clUtf8Text.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <cstring>
#include <limits>

#include <sqlite3.h>

namespace {
sqlite3 *connectionHandle(const QSqlDatabase &connection)
{
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The UTF-16 text holds exactly these ASCII bytes. A refresh compares the
// two parts of thousands of bars' names, a few letters each, with the load
// before's: Qt's comparison with a Latin-1 text, made for long texts (a
// remark), cost more than the comparison itself.
bool holdsAscii(const QChar *text, const char *bytes, int size)
{
    for (int i = 0; i < size; ++i)
        if (text[i].unicode() != ushort(uchar(bytes[i])))
            return false;
    return true;
}

// As Qt's driver binds a value: texts as UTF-16, other values as their text.
int bindValue(sqlite3_stmt *prepared, int position, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(prepared, position);
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(prepared, position, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(prepared, position, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(prepared, position, value.toLongLong());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(prepared, position, bytes.constData(), bytes.size(),
                                 SQLITE_TRANSIENT);
    }
    default: {
        const QString text = value.toString();
        return sqlite3_bind_text16(prepared, position, text.utf16(),
                                   int(size_t(text.size()) * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}
} // namespace

clLocalStatement::clLocalStatement(clDB &db, const QString &statement,
                                   const QVariantList &values)
    : m_db(db)
    , m_statement(statement)
{
    sqlite3 *handle = db.isLocalDBOpen() ? connectionHandle(db.localDB()->getDatabaseObj())
                                         : nullptr;
    if (!handle)
        return;
    // The texts of the failures are Qt's driver's, so that the log reads the
    // same whichever way a statement ran.
    const QByteArray text = statement.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), text.size() + 1, &m_prepared, nullptr)
            != SQLITE_OK
        || !m_prepared) {
        fail("Unable to execute statement");
        return;
    }
    start(values);
}

clLocalStatement::~clLocalStatement()
{
    sqlite3_finalize(m_prepared);
    sqlite3_finalize(m_finished);
}

bool clLocalStatement::start(const QVariantList &values)
{
    if (sqlite3_bind_parameter_count(m_prepared) != values.size()) {
        fail("Parameter count mismatch", false);
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        if (bindValue(m_prepared, i + 1, values.at(i)) != SQLITE_OK) {
            fail("Unable to bind parameters");
            return false;
        }
    m_first = true;
    // Qt's driver runs the statement to its first row at once, and reports
    // a failure there.
    m_firstStep = sqlite3_step(m_prepared);
    if (m_firstStep != SQLITE_ROW && m_firstStep != SQLITE_DONE) {
        fail("Unable to fetch row");
        return false;
    }
    return true;
}

bool clLocalStatement::runAgain(const QVariantList &values)
{
    if (!m_prepared) {
        m_prepared = m_finished;
        m_finished = nullptr;
    }
    if (!m_prepared)
        return false;
    m_row = 0;
    m_rowsRead = 0;
    sqlite3_reset(m_prepared);
    sqlite3_clear_bindings(m_prepared);
    return start(values);
}

void clLocalStatement::fail(const char *driverText, bool fromDatabase)
{
    sqlite3 *handle = connectionHandle(m_db.localDB()->getDatabaseObj());
    const QString databaseText
        = fromDatabase ? QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(handle)))
                       : QString();
    // In the translation of Qt's own catalogue, as the driver words it.
    const QString words = QCoreApplication::translate("QSQLiteResult", driverText);
    sqlite3_finalize(m_prepared);
    m_prepared = nullptr;
    m_failed = true;
    // Joined as QSqlError::text joins them.
    m_db.ReportSqlError(m_statement, databaseText.isEmpty() ? words
                                                            : databaseText + QLatin1Char(' ') + words);
}

bool clLocalStatement::next()
{
    if (m_aheadRows == 0)
        return step();
    if (++m_row < m_rowsRead)
        return true;
    return readRows();
}

bool clLocalStatement::step()
{
    if (!m_prepared)
        return false;
    const int stepped = m_first ? m_firstStep : sqlite3_step(m_prepared);
    m_first = false;
    if (stepped == SQLITE_ROW)
        return true;
    if (stepped != SQLITE_DONE) {
        fail("Unable to fetch row");
        return false;
    }
    // Kept, reset, for runAgain; the rows read as after the last one.
    sqlite3_reset(m_prepared);
    m_finished = m_prepared;
    m_prepared = nullptr;
    return false;
}

void clLocalStatement::readAhead(int rows)
{
    m_aheadRows = qMax(rows, 0);
    m_columns = m_prepared ? sqlite3_column_count(m_prepared) : 0;
    m_row = 0;
    m_rowsRead = 0;
    // Sized once: a turn writes its cells in place, without a check of the
    // room left at every cell.
    m_cells.assign(size_t(m_aheadRows) * size_t(m_columns), Cell());
    // Never without room, so that an empty text reads as empty, not as NULL.
    if (!m_bytes)
        growBytes(4096, m_cells.data());
}

bool clLocalStatement::readRows()
{
    m_bytesUsed = 0;
    m_converted.clear();
    m_row = 0;
    m_rowsRead = 0;
    Cell *cell = m_cells.data();
    while (m_rowsRead < m_aheadRows && step()) {
        for (int column = 0; column < m_columns; ++column, ++cell) {
            *cell = cellOf(sqlite3_column_value(m_prepared, column));
            if (!cell->bytes)
                continue;
            if (cell->type == SQLITE_TEXT) {
                cell->kind = kindOf(*cell);
                // SQLite's conversion replaces the stored bytes, which
                // such a text no longer needs.
                if (cell->kind == Cell::Other) {
                    cell->integer = qint64(m_converted.size());
                    cell->bytes = nullptr;
                    cell->size = 0;
                    m_converted.push_back(convertedText(column));
                    continue;
                }
            }
            // No bytes (an empty blob) stay none.
            if (m_bytesUsed + size_t(cell->size) > m_bytesRoom)
                growBytes(m_bytesUsed + size_t(cell->size), cell);
            char *kept = m_bytes.get() + m_bytesUsed;
            memcpy(kept, cell->bytes, size_t(cell->size));
            m_bytesUsed += size_t(cell->size);
            cell->bytes = kept;
        }
        ++m_rowsRead;
    }
    return m_rowsRead > 0;
}

void clLocalStatement::growBytes(size_t needed, const Cell *turnEnd)
{
    const size_t room = qMax(needed, 2 * m_bytesRoom);
    std::unique_ptr<char[]> grown(new char[room]);
    if (m_bytesUsed > 0)
        memcpy(grown.get(), m_bytes.get(), m_bytesUsed);
    for (Cell *cell = m_cells.data(); cell != turnEnd; ++cell)
        if (cell->bytes)
            cell->bytes = grown.get() + (cell->bytes - m_bytes.get());
    m_bytes = std::move(grown);
    m_bytesRoom = room;
}

inline clLocalStatement::Cell clLocalStatement::cellOf(sqlite3_value *value)
{
    Cell cell;
    cell.type = qint8(sqlite3_value_type(value));
    if (cell.type == SQLITE_INTEGER) {
        cell.integer = sqlite3_value_int64(value);
    } else if (cell.type == SQLITE_TEXT) {
        cell.bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
        cell.size = sqlite3_value_bytes(value);
        cell.integer = -1;
    } else if (cell.type == SQLITE_FLOAT) {
        cell.real = sqlite3_value_double(value);
    } else if (cell.type == SQLITE_BLOB) {
        cell.bytes = static_cast<const char *>(sqlite3_value_blob(value));
        cell.size = sqlite3_value_bytes(value);
    }
    return cell;
}

clLocalStatement::Cell::TextKind clLocalStatement::kindOf(const Cell &cell)
{
    if (cell.kind != Cell::Unknown)
        return cell.kind;
    // Names, prices and codes are mostly ASCII, which Latin-1's widening
    // takes over unchanged and much faster than the UTF-8 decoder; UTF-8
    // that both conversions carry over alike is read as it is stored,
    // without SQLite's UTF-16 copy.
    if (clUtf8Text::isAscii(cell.bytes, cell.size))
        return Cell::Ascii;
    return clUtf8Text::isPlain(cell.bytes, cell.size) ? Cell::Plain : Cell::Other;
}

inline clLocalStatement::Cell clLocalStatement::cellAt(int column) const
{
    // Row by row, the row that stood when reading ahead was asked for, and
    // after the last row: the live row (SQLite's NULL where there is none).
    if (m_row >= m_rowsRead)
        return cellOf(sqlite3_column_value(m_prepared, column));
    // A column the statement does not have is NULL, as SQLite gives it for
    // the live row, not a cell of a neighbouring row.
    if (unsigned(column) >= unsigned(m_columns)) {
        Cell none;
        none.type = SQLITE_NULL;
        return none;
    }
    return m_cells[size_t(m_row) * size_t(m_columns) + size_t(column)];
}

int clLocalStatement::column(const QString &name) const
{
    if (!m_prepared)
        return -1;
    if (m_names.empty()) {
        const int count = sqlite3_column_count(m_prepared);
        for (int i = 0; i < count; ++i) {
            // The driver names a column without quotes and without its table.
            QString own = QString::fromUtf8(sqlite3_column_name(m_prepared, i));
            own.remove(QLatin1Char('"'));
            m_names.push_back(own.mid(own.lastIndexOf(QLatin1Char('.')) + 1));
        }
    }
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant clLocalStatement::value(int column) const
{
    return valueOf(cellAt(column), column);
}

QVariant clLocalStatement::valueOf(const Cell &cell, int column) const
{
    switch (cell.type) {
    case SQLITE_INTEGER:
        return qlonglong(cell.integer);
    case SQLITE_FLOAT:
        return cell.real;
    case SQLITE_NULL:
        return QVariant(QVariant::String);
    case SQLITE_BLOB:
        return QByteArray(cell.bytes, cell.size);
    default:
        return textOf(cell, column);
    }
}

QString clLocalStatement::textOf(const Cell &cell, int column) const
{
    switch (kindOf(cell)) {
    case Cell::Ascii:
        return QString::fromLatin1(cell.bytes, cell.size);
    case Cell::Plain:
        return QString::fromUtf8(cell.bytes, cell.size);
    default:
        return cell.integer >= 0 ? m_converted[size_t(cell.integer)] : convertedText(column);
    }
}

QString clLocalStatement::convertedText(int column) const
{
    return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(m_prepared, column)),
                   sqlite3_column_bytes16(m_prepared, column) / int(sizeof(QChar)));
}

int clLocalStatement::numberOf(int column) const
{
    static_assert(IntegerType == SQLITE_INTEGER, "the type number() reads itself");
    const Cell cell = cellAt(column);
    switch (cell.type) {
    case SQLITE_INTEGER:
        return int(cell.integer);
    case SQLITE_NULL:
        // The driver's null text reads as 0; a load meets a NULL in most
        // rows' optional columns (agent, reminder).
        return 0;
    default:
        return valueOf(cell, column).toInt();
    }
}

QString clLocalStatement::text(int column) const
{
    const Cell cell = cellAt(column);
    switch (cell.type) {
    case SQLITE_INTEGER:
        return QString::number(cell.integer);
    case SQLITE_NULL:
        return QString();
    case SQLITE_TEXT:
        return textOf(cell, column);
    default:
        return valueOf(cell, column).toString();
    }
}

bool clLocalStatement::isNullOf(int column) const
{
    static_assert(NullType == SQLITE_NULL, "the type isNull() reads itself");
    return cellAt(column).type == SQLITE_NULL;
}

bool clLocalStatement::holdsInt(int column) const
{
    const Cell cell = cellAt(column);
    return cell.type == SQLITE_INTEGER && cell.integer >= std::numeric_limits<int>::min()
           && cell.integer <= std::numeric_limits<int>::max();
}

bool clLocalStatement::isNumberBelow(int column, int bound) const
{
    const Cell cell = cellAt(column);
    switch (cell.type) {
    case SQLITE_INTEGER:
        return cell.integer < bound;
    case SQLITE_FLOAT:
        return cell.real < bound;
    default:
        return false;
    }
}

inline bool clLocalStatement::isAsciiOrNull(const Cell &cell)
{
    if (cell.type != SQLITE_TEXT)
        return cell.type == SQLITE_NULL;
    return (cell.kind == Cell::Unknown ? kindOf(cell) : cell.kind) == Cell::Ascii;
}

bool clLocalStatement::asciiBytes(int column, const char *&bytes, int &size) const
{
    // A row read ahead holds its texts' kinds: its cell is read where it
    // lies, without a copy (a bar asks this of seven texts).
    if (const Cell *cell = aheadCell(column)) {
        bytes = cell->bytes;
        size = cell->size;
        return isAsciiOrNull(*cell);
    }
    const Cell cell = cellAt(column);
    bytes = cell.bytes;
    size = cell.size;
    return isAsciiOrNull(cell);
}

QString clLocalStatement::sharedText(int column) const
{
    const char *bytes = nullptr;
    int size = 0;
    if (!asciiBytes(column, bytes, size))
        return text(column);
    // NULL: the null text, as text() gives it, without reading the cell again.
    if (!bytes)
        return QString();
    // Each column keeps its own values: a column of many (a net) fills
    // only its own, not those of a column of few read beside it (a price).
    if (m_shared.size() <= size_t(column))
        m_shared.resize(size_t(column) + 1);
    auto &shared = m_shared[size_t(column)];
    // Looked up by the statement's own bytes, without a copy.
    const auto known = shared.find(std::string_view(bytes, size_t(size)));
    if (known != shared.cend())
        return known->second;
    const QString made = QString::fromLatin1(bytes, size);
    if (shared.size() < sharedValues) {
        // A QByteArray's bytes stay where they are when the array moves.
        m_sharedBytes.emplace_back(bytes, size);
        const QByteArray &kept = m_sharedBytes.back();
        shared.emplace(std::string_view(kept.constData(), size_t(kept.size())), made);
    }
    return made;
}

QString clLocalStatement::joinedText(int first, QChar separator, int second) const
{
    const char *firstBytes = nullptr;
    const char *secondBytes = nullptr;
    int firstSize = 0;
    int secondSize = 0;
    if (!asciiBytes(first, firstBytes, firstSize) || !asciiBytes(second, secondBytes, secondSize))
        return text(first) + separator + text(second);
    QString joined(firstSize + 1 + secondSize, Qt::Uninitialized);
    QChar *out = joined.data();
    for (int i = 0; i < firstSize; ++i)
        *out++ = QLatin1Char(firstBytes[i]);
    *out++ = separator;
    for (int i = 0; i < secondSize; ++i)
        *out++ = QLatin1Char(secondBytes[i]);
    return joined;
}

QString clLocalStatement::text(int column, const QString &earlier) const
{
    const char *bytes = nullptr;
    int size = 0;
    // An empty earlier text stands for NULL as well as for the empty text.
    if (!earlier.isEmpty() && asciiBytes(column, bytes, size)
        && earlier == QLatin1String(bytes, size))
        return earlier;
    return text(column);
}

QString clLocalStatement::joinedText(int first, QChar separator, int second,
                                     const QString &earlier) const
{
    const char *firstBytes = nullptr;
    const char *secondBytes = nullptr;
    int firstSize = 0;
    int secondSize = 0;
    if (!earlier.isEmpty() && asciiBytes(first, firstBytes, firstSize)
        && asciiBytes(second, secondBytes, secondSize)
        && earlier.size() == firstSize + 1 + secondSize && earlier.at(firstSize) == separator
        && holdsAscii(earlier.constData(), firstBytes, firstSize)
        && holdsAscii(earlier.constData() + firstSize + 1, secondBytes, secondSize))
        return earlier;
    return joinedText(first, separator, second);
}
