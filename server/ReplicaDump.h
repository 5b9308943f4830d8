#pragma once

#include <QByteArrayList>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace server {

// The whole replica of a hostel as numbered SQL chunks for "dump.php".
// Chunk 0 drops and creates every replica table, clears the station's
// structure hashes and sets its lastsync; the data chunks insert rows; the
// last chunk writes the structure hashes. Every chunk is one transaction, so
// a station that stops half-way keeps empty hashes and downloads again.
//
// The plan (which rows go into which chunk) is made once, when chunk 0 is
// asked for, by rowid ranges: rows that change while the station downloads
// come to it through the update feed, which starts at the lastsync of
// chunk 0.
class ReplicaDump
{
public:
    struct Range
    {
        QString table;
        qint64 firstRowid = 0;
        qint64 lastRowid = 0;
    };
    using Chunk = QVector<Range>;

    // Rows of the first data chunk and of every further one. The server
    // queues all chunks' ranges when the download starts, in plan order: a
    // small first chunk is ready before the station asks for it. A later chunk still takes the station longer to run than the
    // pause between two requests, while the next one travels; a larger one
    // would keep more pages in the station's memory until its commit, and
    // its transfer could not overlap any run.
    static constexpr int firstChunkRows = 60000;
    static constexpr int laterChunkRows = 100000;
    // Rows of one range at most: the unit made in parallel. The first
    // chunk's ranges are smaller, so that it is ready sooner.
    static constexpr int rangeRows = 50000;
    static constexpr int firstChunkRangeRows = 10000;
    // Rows per INSERT statement.
    static constexpr int rowsPerInsert = 400;

    static QStringList tableNames();
    // The structure hash of the replica schema and its per-table form.
    static QString structureHash();
    static QString tableHashes();

    // Cuts the hostel's rows into data chunks (chunk 1 is the plan's first).
    static QVector<Chunk> plan(const QSqlDatabase &db);

    static QString schemaChunk(qint64 lastsync);
    // A data chunk, its ranges and the parts of a chunk made of ranges, all
    // in UTF-8 as they go out.
    static QByteArray dataChunk(const QSqlDatabase &db, const Chunk &chunk, bool last);
    // The INSERT statements of one range. *ok (when given) is false when the
    // range could not be read in full: the statements then lack rows.
    static QByteArray rangeStatements(const QSqlDatabase &db, const Range &range, bool *ok = nullptr);
    static QByteArrayList chunkParts(const QByteArrayList &rangeParts, bool last);
    static QString hashStatements();

private:
    static QStringList schemaStatements();
    static QHash<qint64, qint64> rowidsAt(const QSqlDatabase &db, const QString &table,
                                          const QSet<qint64> &positions);
};

} // namespace server
