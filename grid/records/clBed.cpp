#include "clBed.h"

#include "clDB.h"
#include "moCommon.h"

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

void clBed::load(int bedId)
{
    clDict row;
    if (clDB *db = clDB::instance()) {
        row = db->QueryRecord(
            QStringLiteral(
                "SELECT tzimmer.bezeichnung, buchstabe, bett_id, flag, zimmer_id, matratze,"
                " tzimmer.farbe as zifarbe, tpreiskat.farbe as pkfarbe, tbett.bemerkung,"
                " tpreiskat.bezeichnung as pkname, tpreiskat.preiskat_id as pkid "
                " FROM tbett LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
                " LEFT JOIN tpreiskat ON id_preiskat=preiskat_id"
                " WHERE bett_id=?"),
            {bedId});
    }
    m_priceCategoryName = row.value(QStringLiteral("pkname")).toString();
    m_remark = row.value(QStringLiteral("bemerkung")).toString();
    m_roomName = row.value(QStringLiteral("bezeichnung")).toString();
    m_label = m_roomName + QLatin1Char(' ') + row.value(QStringLiteral("buchstabe")).toString();
    m_isMattress = row.value(QStringLiteral("matratze")).toInt() != 0;
    m_flag = row.value(QStringLiteral("flag")).toInt();
    m_bedId = row.value(QStringLiteral("bett_id")).toInt();
    m_priceCategoryColor = storedColor(row.value(QStringLiteral("pkfarbe")), Qt::white);
    m_priceCategoryId = row.value(QStringLiteral("pkid")).toInt();
    m_roomColor = storedColor(row.value(QStringLiteral("zifarbe")), Qt::black);
    m_roomId = row.value(QStringLiteral("zimmer_id")).toInt();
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
        return Qt::red;
    return m_isMattress ? Qt::black : Qt::white;
}

bool clBed::toggleFlag()
{
    clDB *db = clDB::instance();
    return db && db->ToggleBedFlag(m_bedId);
}
