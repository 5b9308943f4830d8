#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class clDB;
struct sqlite3_stmt;
struct sqlite3_value;

// One statement on the calling thread's connection to the local file, run
// through SQLite's own interface and read forward, row by row. Qt's driver
// turns every column of every row into a QVariant (texts into QString) as it
// steps, whether the column is read or not; here only the columns read are
// converted, and a whole number or a text without a QVariant. Every value
// reads as the driver gives it. Values are bound as the driver binds them; a
// statement that fails is logged as clDB::OpenQuery logs it and gives no rows.
// A column is read through its sqlite3_value: one call into the connection
// instead of one for its type and one or two for its content. Such a value
// is safe only on the connection's own thread, which every connection here
// is.
class clLocalStatement
{
public:
    clLocalStatement(clDB &db, const QString &statement,
                     const QVariantList &values = QVariantList());
    ~clLocalStatement();
    clLocalStatement(const clLocalStatement &) = delete;
    clLocalStatement &operator=(const clLocalStatement &) = delete;

    // Steps to the next row; false after the last one or on a failure.
    bool next();
    // A failure was met: the rows read are not all the statement gives.
    bool failed() const { return m_failed; }
    // Runs the statement again from its start with these values bound
    // instead, as a new statement of the same text would run, without
    // parsing and planning it again (a statement run for each of many
    // nights); its rows are read ahead as before. False, with nothing to
    // read, when the statement failed before; a failure here is reported as
    // the constructor's.
    bool runAgain(const QVariantList &values);
    // From the next row on, steps through up to `rows` rows at once and keeps
    // their values, which read as the row's own: SQLite's stepping and the
    // caller's work on each row then run in turns of many rows, each with
    // its code in the processor's cache, instead of pushing each other's
    // code out at every row. A failure is reported when it is met, and
    // next() gives the rows before it first.
    void readAhead(int rows);
    // The index of the column of that name, -1 when there is none; the name
    // is matched as QSqlRecord::indexOf matches it. Asked before the first
    // next().
    int column(const QString &name) const;
    // The column's value as Qt's driver gives it: a whole number as
    // qlonglong, a decimal as double, a text as QString, NULL as a null
    // QString.
    QVariant value(int column) const;
    // value(column).toInt(); a whole number of a row read ahead, the value
    // a load reads most often (a dozen a bar, three a bed night), without a
    // call.
    int number(int column) const
    {
        const Cell *cell = aheadCell(column);
        if (!cell)
            return numberOf(column);
        // NULL reads as 0, as the driver's null text: most rows' optional
        // columns (agent, reminder) hold it.
        return cell->type == IntegerType ? int(cell->integer)
               : cell->type == NullType  ? 0
                                         : numberOf(column);
    }
    // value(column).toString().
    QString text(int column) const;
    // The column holds NULL; of a row read ahead without a call, as number()
    // (twice a bed night).
    bool isNull(int column) const
    {
        const Cell *cell = aheadCell(column);
        return cell ? cell->type == NullType : isNullOf(column);
    }
    // The column holds a number below bound, as SQLite's "column < bound"
    // compares: NULL, a text and a blob never are.
    bool isNumberBelow(int column, int bound) const;
    // The column holds a whole number that an int holds, which number()
    // gives as it is: a reader that takes other values too (a mark older
    // stations stored as a text) asks first, rather than making a QVariant
    // of every row's value.
    bool holdsInt(int column) const;
    // text(column) for a column of few distinct values (a person's price):
    // an ASCII value's text is made once per statement and shared by the
    // later rows that hold it, without an allocation of its own. Up to
    // sharedValues values are kept for each column; others are read as
    // text() reads them.
    QString sharedText(int column) const;
    // text(first) + separator + text(second), made in one allocation where
    // both columns hold ASCII or NULL: a bar's name from its two parts.
    QString joinedText(int first, QChar separator, int second) const;
    // text(column) and joinedText(...), or `earlier` itself where it holds
    // the same ASCII text already: a refresh reads mostly what the load
    // before it read, and a shared text costs no allocation.
    QString text(int column, const QString &earlier) const;
    QString joinedText(int first, QChar separator, int second, const QString &earlier) const;

private:
    // A column's value of the current row: its SQLite type, its number, or
    // its stored bytes and how they read as a text.
    struct Cell
    {
        // Unknown until asked for, where the row is read as it stands.
        enum TextKind : qint8 { Unknown, Ascii, Plain, Other };
        // A number's value; for a text of kind Other read ahead, the index
        // of SQLite's own conversion of it in m_converted, -1 where it is
        // not read ahead.
        union {
            qint64 integer = 0;
            double real;
        };
        const char *bytes = nullptr;
        int size = 0;
        qint8 type = 0;
        TextKind kind = Unknown;
    };

    // SQLite's SQLITE_INTEGER and SQLITE_NULL, which this header does not
    // include.
    static const qint8 IntegerType = 1;
    static const qint8 NullType = 5;

    // The column's cell of the row read ahead that stands, or null where the
    // row is read as it stands or the statement has no such column.
    const Cell *aheadCell(int column) const
    {
        if (m_row < m_rowsRead && unsigned(column) < unsigned(m_columns))
            return &m_cells[size_t(m_row) * size_t(m_columns) + size_t(column)];
        return nullptr;
    }
    Cell cellAt(int column) const;
    // number(column) and isNull(column) for every other cell.
    int numberOf(int column) const;
    bool isNullOf(int column) const;
    static Cell cellOf(sqlite3_value *value);
    static Cell::TextKind kindOf(const Cell &cell);
    // NULL, or a text that widens to its QString unchanged.
    static bool isAsciiOrNull(const Cell &cell);
    // What value() and text() give for the cell.
    QVariant valueOf(const Cell &cell, int column) const;
    QString textOf(const Cell &cell, int column) const;
    // The current row's text as SQLite converts it, as the driver reads it.
    QString convertedText(int column) const;
    // Binds the values and runs the prepared statement to its first row;
    // false on a failure, which it reports.
    bool start(const QVariantList &values);
    // The statement's next row itself; false after the last one or on a
    // failure, which it reports.
    bool step();
    // Steps through the next rows read ahead and keeps their values.
    bool readRows();
    // Room for at least `needed` bytes of the turn's texts and blobs: the
    // buffer grows only in the first turns, each cell of the turn read so
    // far (up to turnEnd) pointed to its bytes' new place, so that a text's
    // bytes are copied once, straight to where they stay.
    void growBytes(size_t needed, const Cell *turnEnd);
    // The column's stored bytes where it holds an ASCII text (or NULL, as no
    // bytes), which widen to its text unchanged; false otherwise.
    bool asciiBytes(int column, const char *&bytes, int &size) const;
    // Logs the failure in the words of Qt's driver (and of SQLite) and
    // ends the statement.
    void fail(const char *driverText, bool fromDatabase = true);

    static const int sharedValues = 64;

    clDB &m_db;
    QString m_statement;
    sqlite3_stmt *m_prepared = nullptr;
    // The statement after its last row, reset, until runAgain takes it up.
    sqlite3_stmt *m_finished = nullptr;
    bool m_first = true;
    int m_firstStep = 0;
    bool m_failed = false;
    // sharedText's texts of each column by their stored bytes, each key a
    // view of a copy the statement keeps: a row's bytes are looked up as
    // they stand, where a QByteArray made of them, even over the raw bytes,
    // allocated once a row.
    mutable std::vector<std::unordered_map<std::string_view, QString>> m_shared;
    // The columns' names as column() matches them, made at its first call:
    // a reader looks up dozens of names in the same few columns.
    mutable std::vector<QString> m_names;
    mutable std::vector<QByteArray> m_sharedBytes;
    // Rows read ahead: their cells row after row, the bytes of their texts
    // and blobs, and the texts SQLite converted; kept from one turn to the
    // next, so that reading ahead allocates only while they grow.
    int m_aheadRows = 0;
    int m_columns = 0;
    int m_rowsRead = 0;
    int m_row = 0;
    std::vector<Cell> m_cells;
    std::unique_ptr<char[]> m_bytes;
    size_t m_bytesUsed = 0;
    size_t m_bytesRoom = 0;
    std::vector<QString> m_converted;
};
