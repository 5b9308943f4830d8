#include "clBed.h"

#include "clRecordSource.h"
#include "moCommon.h"

#include <QSqlQuery>

namespace {
const QColor MattressRowColor(34, 34, 34);

// A stored colour of 0 means "none of its own"; the caller says what to show.
QColor storedColor(const QVariant &value, const QColor &none)
{
    const int stored = value.toInt();
    return stored == 0 ? none : moCommon::colorFromInt(stored);
}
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
    if (const auto &openQuery = clRecordSource::installed().openQuery) {
        QSqlQuery query = openQuery(selectText() + QStringLiteral(" WHERE bett_id=?"), {bedId});
        if (query.next()) {
            *this = fromRow(query);
            return;
        }
    }
    // A bed the replica does not hold reads as empty columns.
    *this = clBed();
    m_label = QStringLiteral(" ");
    m_priceCategoryColor = Qt::white;
    m_roomColor = Qt::black;
}

clBed clBed::fromRow(const QSqlQuery &query)
{
    // In the order of selectText's columns.
    enum { RoomName, Letter, BedId, Flag, RoomId, Mattress, RoomColor, CategoryColor, Remark,
           CategoryName, CategoryId };
    clBed bed;
    bed.m_priceCategoryName = query.value(CategoryName).toString();
    bed.m_remark = query.value(Remark).toString();
    bed.m_roomName = query.value(RoomName).toString();
    bed.m_label = bed.m_roomName + QLatin1Char(' ') + query.value(Letter).toString();
    bed.m_isMattress = query.value(Mattress).toInt() != 0;
    bed.m_flag = query.value(Flag).toInt();
    bed.m_bedId = query.value(BedId).toInt();
    bed.m_priceCategoryColor = storedColor(query.value(CategoryColor), Qt::white);
    bed.m_priceCategoryId = query.value(CategoryId).toInt();
    bed.m_roomColor = storedColor(query.value(RoomColor), Qt::black);
    bed.m_roomId = query.value(RoomId).toInt();
    return bed;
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
    if (m_flag != 0)
        return markedColor();
    return m_isMattress ? additionalBedColor() : Qt::white;
}

bool clBed::toggleFlag()
{
    const auto &toggleBedFlag = clRecordSource::installed().toggleBedFlag;
    return toggleBedFlag && toggleBedFlag(m_bedId);
}
