/*
 * Builds the SQL script that brings a station up to date. The constructor reads up to maxChanges
 * change-log rows after lastsync, in id order, splits each row's statements at semicolons and
 * passes every piece to addStatement. forStation turns INSERT OR REPLACE on the noticed tables
 * into DELETE plus INSERT INTO. noteReservation fills four parallel lists that the getters join
 * with commas. The script always ends by storing the id of the last row read as the station's
 * lastsync.
 */
#include "UpdateFeed.h"

#include "ReplicaChange.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace server {

namespace {
// Tables whose changes the station must notice, with their key column.
const QHash<QString, QString> &noticedTables()
{
    static const QHash<QString, QString> tables{
        {QStringLiteral("tbett"), QStringLiteral("bett_id")},
        {QStringLiteral("tzimmer"), QStringLiteral("zimmer_id")},
        {QStringLiteral("tdatum"), QStringLiteral("datum_id")},
        {QStringLiteral("talterskat"), QStringLiteral("alterskat_id")},
    };
    return tables;
}

const QRegularExpression &replaceInto()
{
    // The groups capture the table, the column list and the value text. DotMatchesEverythingOption
    // lets values span newlines, and the greedy last group runs to the final closing bracket.
    static const QRegularExpression pattern(
        QStringLiteral("^INSERT OR REPLACE INTO (\\w+) \\(([^)]*)\\) VALUES \\((.*)\\)$"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// Value of the status column that noteReservation reports with "S".
const int cancelledState = 5;
} // namespace

UpdateFeed::UpdateFeed(const QSqlDatabase &db, qint64 lastsync)
{
    QSqlQuery changes(db);
    changes.setForwardOnly(true);
    changes.prepare(QStringLiteral(
        "SELECT change_id, statements FROM schange WHERE change_id > ? ORDER BY change_id LIMIT ?"));
    changes.addBindValue(lastsync);
    changes.addBindValue(maxChanges);
    changes.exec();
    // When no rows come back, last stays at lastsync and the script writes that same value back.
    qint64 last = lastsync;
    while (changes.next()) {
        last = changes.value(0).toLongLong();
        for (const QString &statement : changes.value(1).toString().split(QLatin1Char(';')))
            addStatement(statement.trimmed());
    }
    // For example, after rows 101 to 103 the station's lastsync becomes 103. With 3500 rows
    // pending, one request sends the first 2000 and the next request starts after that point.
    m_script += QStringLiteral("INSERT OR REPLACE INTO ltlokal VALUES('lastsync','%1');\n").arg(last);
}

void UpdateFeed::addStatement(const QString &statement)
{
    // Splitting skips nothing, so a trailing semicolon leaves an empty piece, which is dropped
    // here.
    if (statement.isEmpty())
        return;
    // The script gets the rewritten text, but noteReservation parses the original statement.
    m_script += forStation(statement) + QLatin1String(";\n");
    noteReservation(statement);
}

QString UpdateFeed::forStation(const QString &statement)
{
    const QRegularExpressionMatch match = replaceInto().match(statement);
    if (!match.hasMatch())
        return statement;
    const QString table = match.captured(1);
    // value() returns an empty string for a table that is not in the list, and the check below
    // then returns the statement unchanged.
    const QString key = noticedTables().value(table);
    const QStringList columns = match.captured(2).split(QLatin1Char(','));
    const QStringList values = valueList(match.captured(3));
    // The rewrite happens only when the first column is the table's key, so values.first() is the
    // key value. "INSERT OR REPLACE INTO tbett (bett_id,zimmer_id) VALUES (7,2)" becomes "DELETE
    // FROM tbett WHERE bett_id=7;" followed by "INSERT INTO tbett (bett_id,zimmer_id) VALUES
    // (7,2)".
    if (key.isEmpty() || columns.isEmpty() || columns.first().trimmed() != key || values.isEmpty())
        return statement;
    return QStringLiteral("DELETE FROM %1 WHERE %2=%3;\nINSERT INTO %1 (%4) VALUES (%5)")
        .arg(table, key, values.first(), match.captured(2), match.captured(3));
}

QStringList UpdateFeed::valueList(const QString &text)
{
    // A comma splits only outside single quotes. Each quote flips the state, so a doubled quote
    // inside a literal leaves it unchanged. Quotes stay in the values: "1,'a,b', 3" gives 1, 'a,b'
    // and 3. Empty text still yields one empty value.
    QStringList values;
    QString current;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            values << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    values << current.trimmed();
    return values;
}

// Reservations that changed refresh the station's grid; the feed names each
// with an action letter: "D" deleted, "S" cancelled, "E" otherwise. Changes
// made by stations carry no portal, so their portal number is 0.
void UpdateFeed::noteReservation(const QString &statement)
{
    // Matches only this exact form, with a possibly negative id.
    static const QRegularExpression deleted(
        QStringLiteral("^DELETE FROM treservation WHERE reservation_id=(-?\\d+)$"));
    QString id;
    QString action;
    const QRegularExpressionMatch deleteMatch = deleted.match(statement);
    const QRegularExpressionMatch saveMatch = replaceInto().match(statement);
    if (deleteMatch.hasMatch()) {
        id = deleteMatch.captured(1);
        action = QStringLiteral("D");
    } else if (saveMatch.hasMatch() && saveMatch.captured(1) == QLatin1String("treservation")) {
        const QStringList columns = saveMatch.captured(2).split(QLatin1Char(','));
        const QStringList values = valueList(saveMatch.captured(3));
        // Columns are found by name, so their order does not matter. A row whose reservation_id is
        // absent or has no value is not reported.
        const int idColumn = columns.indexOf(QStringLiteral("reservation_id"));
        const int statusColumn = columns.indexOf(QStringLiteral("status"));
        if (idColumn < 0 || idColumn >= values.size())
            return;
        id = values.at(idColumn);
        // Without a status column the change counts as an edit, "E".
        const bool cancelled = statusColumn >= 0 && statusColumn < values.size()
                               && values.at(statusColumn).toInt() == cancelledState;
        action = cancelled ? QStringLiteral("S") : QStringLiteral("E");
    } else {
        return;
    }
    // All four lists grow together, so the nth entry of each describes the same reservation. A
    // reservation changed twice appears twice, and its arrival entry stays empty.
    m_ids << id;
    m_actions << action;
    m_portals << QStringLiteral("0");
    m_arrivals << QString();
}

} // namespace server
