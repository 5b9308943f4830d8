#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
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

    explicit clMarkRow(const QSqlQuery &query)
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
        const QSqlRecord record = query.record();
        for (int column = 0; column < ColumnCount; ++column)
            m_index[size_t(column)] = record.indexOf(QLatin1String(names[column]));
    }

    QVariant value(Column column) const
    {
        const int index = m_index[size_t(column)];
        return index < 0 ? QVariant() : m_query.value(index);
    }
    QString text(Column column) const { return value(column).toString(); }
    int number(Column column) const
    {
        // The driver gives whole numbers as qlonglong; read those directly,
        // without QVariant's general conversion (a bar reads a dozen).
        const QVariant cell = value(column);
        if (cell.userType() == QMetaType::LongLong)
            return int(*static_cast<const qlonglong *>(cell.constData()));
        return cell.toInt();
    }

private:
    const QSqlQuery &m_query;
    std::array<int, ColumnCount> m_index;
};
