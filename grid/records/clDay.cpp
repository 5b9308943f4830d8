#include "clDay.h"

#include "moCommon.h"
#include "shownDate.h"

namespace {
const QColor TodayColor(232, 108, 108);
const QColor PlainDayColor(240, 240, 240);
const QColor NoteDayColor(160, 210, 160);
const int WeekendDarkFactor = 120;
} // namespace

clDay::clDay(const QDate &date)
    : date(date)
{
}

QColor clDay::color(const QDate &businessDate) const
{
    // Today stands out on its own; a weekend does not darken it.
    if (date == businessDate)
        return TodayColor;
    const QColor base = note.isEmpty() ? PlainDayColor : NoteDayColor;
    if (date.dayOfWeek() >= Qt::Saturday)
        return base.darker(WeekendDarkFactor);
    return base;
}

QString clDay::headerText() const
{
    // Day and month as the language writes them in every other date (5.3. or
    // 5/3), without leading zeros so that the narrow column shows them whole.
    const QString dayMonth = moCommon::instance()->isEnglish() ? QStringLiteral("%1/%2 ") : QStringLiteral("%1.%2. ");
    return dayMonth.arg(date.day()).arg(date.month()) + moCommon::dayName(date.dayOfWeek()) + QLatin1Char(' ')
           + QString::number(persons) + QLatin1Char('/') + QString::number(freeBeds);
}

QString clDay::toolTip() const
{
    // The header may show only the date: the tip names the whole day.
    QString tip = moCommon::dayName(date.dayOfWeek()) + QLatin1Char(' ')
                  + shownDate(date) + QStringLiteral(": ") + tr("PersonNight")
                  + tr("Info2");
    tip.replace(QLatin1String("%1"), QString::number(persons));
    tip.replace(QLatin1String("%2"), QString::number(freeBeds));
    tip.replace(QLatin1String("%3"), QString::number(freeExtraBeds));
    if (!note.isEmpty())
        tip += QStringLiteral(" --> ") + note;
    return tip;
}
