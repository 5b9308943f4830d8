/*
 * Holds a grid view's settings and turns them into and out of a settings text. The start date is
 * saved as an offset from the business date, so a reopened view keeps the same distance from that
 * date. setStartDate and fromMap accept a date only inside the installed calendar. toMap also
 * writes fixed keys that this code never reads back.
 */
#include "clViewInfo.h"

#include "clDict.h"
#include "clRecordSource.h"
#include "clSettingsText.h"
#include "moCommon.h"

namespace {
const QString KeyNights = QStringLiteral("AnzahlNaechte");
const QString KeyShowKat = QStringLiteral("ShowKat");
const QString KeyStartOffset = QStringLiteral("StartOffset");
const QString KeyShowBedInfo = QStringLiteral("ShowBedInfo");
const QString KeyShowInfos = QStringLiteral("ShowInfos");
const QString KeyRoomView = QStringLiteral("RoomView");
const QString KeyShowMatratzen = QStringLiteral("ShowMatratzen");
const QString KeyUseRoomColor = QStringLiteral("UseRoomColor");
const QString KeyViewName = QStringLiteral("Viewname");
const QString KeyZimmerlist = QStringLiteral("Zimmerlist");
// Written for older stations, which still read them; this one does not.
const QString KeyBedCount = QStringLiteral("AnzBetten");
const QString KeyColorSet = QStringLiteral("ColorSet");
const QString KeyVisibleDays = QStringLiteral("VisibDays");
// The fixed count written under AnzBetten, whatever the view shows.
const int LegacyBedCount = 20;

QDate businessDate()
{
    return moCommon::instance()->businessDate();
}
} // namespace

// Starts one day before the business date, without the calendar check that setStartDate applies.
clViewInfo::clViewInfo()
    : m_startDate(businessDate().addDays(-1))
{
}

void clViewInfo::setStartDate(const QDate &d)
{
    if (insideCalendar(d))
        m_startDate = d;
}

void clViewInfo::setNights(int n)
{
    // A value such as 0 or one above MaxNights leaves the current count unchanged.
    if (n >= 1 && n <= MaxNights)
        m_nights = n;
}

bool clViewInfo::insideCalendar(const QDate &d)
{
    const clRecordSource &source = clRecordSource::installed();
    // With no calendar installed or an invalid date, every date counts as outside, so callers keep
    // their previous start date.
    if (!source.firstDay || !d.isValid())
        return false;
    const QDate first = source.firstDay();
    const QDate last = source.lastDay();
    return first.isValid() && last.isValid() && first <= d && d <= last;
}

QString clViewInfo::toMap() const
{
    clDict map;
    map.insert(KeyNights, m_nights);
    map.insert(KeyShowKat, showKat);
    // Example: business date the 10th and start the 8th store -2.
    map.insert(KeyStartOffset, static_cast<int>(businessDate().daysTo(m_startDate)));
    map.insert(KeyShowBedInfo, showBedInfo);
    map.insert(KeyShowInfos, showInfos);
    map.insert(KeyRoomView, roomView);
    map.insert(KeyShowMatratzen, showMatratzen);
    map.insert(KeyUseRoomColor, useRoomColor);
    map.insert(KeyViewName, viewName);
    map.insert(KeyZimmerlist, zimmerlist);
    map.insert(KeyBedCount, LegacyBedCount);
    map.insert(KeyColorSet, 0);
    // VisibDays carries the same count as AnzahlNaechte.
    map.insert(KeyVisibleDays, m_nights);
    return clSettingsText::serialize(map);
}

void clViewInfo::fromMap(const QString &stored)
{
    const QDate today = businessDate();
    m_startDate = today;
    QString text = stored;
    const clDict map = clSettingsText::unserialize(text).toMap();

    // A missing offset reads as 0, which gives the business date itself.
    const QDate candidate = today.addDays(map.value(KeyStartOffset).toInt());
    if (insideCalendar(candidate))
        m_startDate = candidate;
    // A missing, zero or negative count becomes 1.
    m_nights = qMax(1, map.value(KeyNights).toInt());
    showKat = map.value(KeyShowKat).toString();
    showBedInfo = map.value(KeyShowBedInfo).toBool();
    showInfos = map.value(KeyShowInfos).toBool();
    roomView = map.value(KeyRoomView).toBool();
    showMatratzen = map.value(KeyShowMatratzen).toBool();
    useRoomColor = map.value(KeyUseRoomColor).toBool();
    viewName = map.value(KeyViewName).toString();
    // Only a stored key overrides zimmerlist; otherwise it keeps its current value. The other
    // flags instead fall back to false or empty text when their key is missing.
    if (map.contains(KeyZimmerlist))
        zimmerlist = map.value(KeyZimmerlist).toBool();
}
