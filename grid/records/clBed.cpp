/*
 * Reads one bed with its room and price category through the installed record source, and derives
 * the grid's row labels and colours from the loaded fields. load runs selectText filtered by the
 * bed id and hands the first row to fromRow. Without a source or a matching row it resets to a
 * default bed.
 */
#include "clBed.h"

#include "clRecordSource.h"
#include "moCommon.h"

#include <QSqlQuery>

namespace {
// Every mattress row shows this dark grey, whichever of room or category colour the view uses.
const QColor MattressRowColor(34, 34, 34);
} // namespace

clBed::clBed(int bedId)
{
    load(bedId);
}

QString clBed::selectText()
{
    return QStringLiteral(
        "SELECT tzimmer.bezeichnung, buchstabe, bett_id, flag, zimmer_id, matratze,"
        " tzimmer.farbe as zifarbe, tpreiskat.farbe as pkfarbe, tbett.bemerkung,"
        " tpreiskat.bezeichnung as pkname, tpreiskat.preiskat_id as pkid "
        " FROM tbett LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
        " LEFT JOIN tpreiskat ON id_preiskat=preiskat_id");
}

void clBed::load(int bedId)
{
    // When no openQuery is installed, the code skips the statement and reaches the empty bed
    // below.
    if (const auto &openQuery = clRecordSource::installed().openQuery) {
        QSqlQuery query = openQuery(selectText() + QStringLiteral(" WHERE bett_id=?"), {bedId});
        if (query.next()) {
            *this = fromRow(query);
            return;
        }
    }
    // A bed the replica does not hold reads as empty columns.
    *this = clBed();
    // A blank label, white category colour and black room colour are what fromRow gives for a row
    // with empty names and stored colours of 0.
    m_label = QStringLiteral(" ");
    m_priceCategoryColor = Qt::white;
    m_roomColor = Qt::black;
}

QColor clBed::storedColor(const QVariant &value, const QColor &none)
{
    const int stored = value.toInt();
    // Example: a stored 0 gives the caller's fallback, white for a category or black for a room.
    return stored == 0 ? none : moCommon::colorFromInt(stored);
}

QString clBed::displayName(bool roomView, bool showBedInfo) const
{
    QString name = roomView ? m_roomName : m_label;
    if (showBedInfo && !m_remark.isEmpty())
        name += QStringLiteral(" (") + m_remark + QLatin1Char(')');
    return name;
}

QColor clBed::rowColor(bool useRoomColor) const
{
    if (m_isMattress)
        return MattressRowColor;
    return useRoomColor ? m_roomColor : m_priceCategoryColor;
}

QColor clBed::emptyCellColor() const
{
    // A set flag wins over the mattress case, so a flagged mattress shows markedColor.
    if (m_flag != 0)
        return markedColor();
    return m_isMattress ? additionalBedColor() : Qt::white;
}

bool clBed::toggleFlag()
{
    const auto &toggleBedFlag = clRecordSource::installed().toggleBedFlag;
    // With no toggleBedFlag installed this returns false and nothing changes.
    return toggleBedFlag && toggleBedFlag(m_bedId);
}
