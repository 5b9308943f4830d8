#pragma once

#include <QByteArray>
#include <QHash>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A download's "INSERT INTO <table> (<columns>) VALUES (...),(...)" run
// through statements prepared once per table, its literals bound.
// SQLite's parser would otherwise build and compile every value of every
// row anew: about two thirds of a first download's work. Only literals
// whose bound value is exactly the value SQLite reads from them are taken
// (NULL, whole numbers, quoted texts, also joined with ||char(59)||); any
// other statement is left to the caller, as is one whose rows fail, after
// its rows are undone, so that the caller's run gives its error as before.
class clInsertRows
{
public:
    explicit clInsertRows(sqlite3 *handle);
    ~clInsertRows();
    clInsertRows(const clInsertRows &) = delete;
    clInsertRows &operator=(const clInsertRows &) = delete;

    // True when the statement between begin and end (trimmed) ran whole;
    // false when it was not taken or failed, with nothing of it stored.
    bool run(const char *begin, const char *end);

private:
    // A literal of a row: a NULL, a whole number or a text.
    struct Value
    {
        enum Kind { Null, Number, Text } kind = Null;
        qint64 number = 0;
        // The text's bytes in the script, or in m_joined from joinedAt on.
        const char *text = nullptr;
        int length = 0;
        int joinedAt = -1;
    };

    sqlite3_stmt *statementFor(const QByteArray &head, int columns, int rows);
    bool readRows(const char *p, const char *end, int columns);
    const char *readValue(const char *p, const char *end, Value &value);
    const char *readText(const char *p, const char *end, Value &value);
    bool insertRows(const QByteArray &head, int columns);
    void bind(sqlite3_stmt *insert, int at, const Value &value) const;
    bool exec(const char *statement);

    sqlite3 *m_handle = nullptr;
    QHash<QByteArray, sqlite3_stmt *> m_prepared;
    std::vector<Value> m_values;
    // Texts with a doubled quote or a joined semicolon, unquoted.
    QByteArray m_joined;
};
