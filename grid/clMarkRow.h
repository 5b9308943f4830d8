#pragma once

#include "clLocalStatement.h"

#include <QString>
#include <QVariant>

#include <array>

// The current row of the grid's statement, read by column; a column the
// statement does not have reads as empty (0 or the empty text). The columns
// are looked up by name once, when the statement has run, not for each row.
class clMarkRow
{
public:
    enum Column {
        ReservationId,
        ResNr,
        IdParent,
        Ankunft,
        Ankunftszeit,
        Dauer,
        Abreise,
        Status,
        IdBuchungskanal,
        Bezahlt,
        Netto,
        Wichtig,
        Erinnerung,
        PersonId,
        Geschlecht,
        IdBett,
        ZimmerId,
        Vorname,
        Name,
        Preis,
        Bemerkung,
        Agent,
        AgentId,
        Payments,
        BettId,
        ResNrList,
        ParentList,
        StartDatum,
        StatusList,
        BkList,
        BezahltList,
        WichtigList,
        GenderList,
        TotalPreis,
        AgentList,
        AgentIdList,
        ColumnCount
    };

    explicit clMarkRow(const clLocalStatement &query)
        : m_query(query)
    {
        static const char *const names[ColumnCount]
            = {"reservation_id", "res_nr",      "id_parent",   "ankunft",     "ankunftszeit",
               "dauer",          "abreise",     "status",      "id_buchungskanal", "bezahlt",
               "netto",          "wichtig",     "erinnerung",  "person_id",   "geschlecht",
               "id_bett",        "zimmer_id",   "vorname",     "name",        "preis",
               "bemerkung",      "agent",       "agent_id",    "payments",
               "bett_id",        "resnrlist",   "parentlist",  "startDatum",  "statuslist",
               "bklist",         "bezahltlist", "wichtiglist", "genderlist",  "totalpreis",
               "agentlist",      "agentidlist"};
        for (int column = 0; column < ColumnCount; ++column)
            m_index[size_t(column)] = query.column(QLatin1String(names[column]));
    }

    QVariant value(Column column) const
    {
        const int index = m_index[size_t(column)];
        return index < 0 ? QVariant() : m_query.value(index);
    }
    // As value(column).toString() and value(column).toInt(), without a
    // QVariant: a bar reads a dozen of each. Given the text the last load
    // read for the same bar, that text itself where it is the same.
    QString text(Column column, const QString &earlier = QString()) const
    {
        const int index = m_index[size_t(column)];
        return index < 0 ? QString() : m_query.text(index, earlier);
    }
    // As text(column), for a column of few distinct values: each value's
    // text is made once and shared by the rows that hold it.
    QString sharedText(Column column) const
    {
        const int index = m_index[size_t(column)];
        return index < 0 ? QString() : m_query.sharedText(index);
    }
    // text(first) + separator + text(second), in one allocation where it
    // can, or `earlier` as text() takes it.
    QString joinedText(Column first, QChar separator, Column second,
                       const QString &earlier = QString()) const
    {
        const int firstIndex = m_index[size_t(first)];
        const int secondIndex = m_index[size_t(second)];
        if (firstIndex < 0 || secondIndex < 0)
            return text(first) + separator + text(second);
        return m_query.joinedText(firstIndex, separator, secondIndex, earlier);
    }
    // As the statement's "column < bound"; a missing column is NULL.
    bool isNumberBelow(Column column, int bound) const
    {
        const int index = m_index[size_t(column)];
        return index >= 0 && m_query.isNumberBelow(index, bound);
    }
    // A missing column is NULL.
    bool holdsInt(Column column) const
    {
        const int index = m_index[size_t(column)];
        return index >= 0 && m_query.holdsInt(index);
    }
    int number(Column column) const
    {
        const int index = m_index[size_t(column)];
        return index < 0 ? 0 : m_query.number(index);
    }

private:
    const clLocalStatement &m_query;
    std::array<int, ColumnCount> m_index;
};
