#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace server {

class CheckedSql;

// One change of a hostel's data as the stations replay it: SQL statements in
// the stations' replica dialect, appended to the hostel's change log
// (schange) that the update feed sends. Values are written as literals, and a
// semicolon inside a text is written as char(59), so that a station may split
// the script at every ";". Table and column names come from the server's own
// code.
class ReplicaChange
{
public:
    explicit ReplicaChange(CheckedSql &sql) : m_sql(sql) {}

    // "DELETE FROM <table> WHERE <column>=<number>".
    void deleteRows(const QString &table, const QString &column, qint64 number);
    // A statement built by the server from names and numbers only.
    void add(const QString &statement);
    // One "INSERT OR REPLACE" per row the hostel file holds now for the
    // condition (values bound when reading).
    void copyRows(const QString &table, const QString &condition, const QVariantList &values);

    QString script() const;
    // Appends the change to the change log (nothing when it is empty).
    bool append();

    static QString literal(const QVariant &value);
    // The same literal appended to a script, without a text of its own.
    static void appendLiteral(QString &script, const QVariant &value);

private:
    CheckedSql &m_sql;
    QStringList m_statements;
};

} // namespace server
