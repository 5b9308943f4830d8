/*
 * Formats dates in the program's language and reads dates typed into date fields. The display
 * functions take one format from the locale chosen by moCommon's language flag and widen its year
 * to four digits. typedDate first tries the field's own format. It then splits the text into digit
 * groups, orders them by the day, month and year order found in the format, and fills missing
 * parts from a reference date. fullYear maps a two-digit year into the hundred years that end at a
 * latest year.
 */
#include "shownDate.h"

#include "moCommon.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

QLocale languageLocale(bool english)
{
    return english ? QLocale(QLocale::English, QLocale::UnitedKingdom) : QLocale(QLocale::German, QLocale::Germany);
}

QString shownDateFormat()
{
    // The language is read on every call, so a change takes effect at once.
    return dateFieldFormat(languageLocale(moCommon::instance()->isEnglish()));
}

QString shownDate(const QDate &date)
{
    return date.toString(shownDateFormat());
}

QString shownDayMonth(const QDate &date)
{
    return date.toString(moCommon::instance()->isEnglish() ? QStringLiteral("dd/MM") : QStringLiteral("dd.MM."));
}

QString shownDateOfKey(const QString &key)
{
    const QDate date = QDate::fromString(key, QStringLiteral("yyyyMMdd"));
    // A key that is not a valid yyyyMMdd date, the empty one included, is returned unchanged.
    return date.isValid() ? shownDate(date) : key;
}

QString dateFieldFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString shownDateTime(const QDateTime &time)
{
    return time.toLocalTime().toString(shownDateFormat() + QLatin1String(" hh:mm"));
}

namespace {

// The order of day ('d'), month ('M') and year ('y') in a date format.
QString partOrder(const QString &format)
{
    QString order;
    for (const QChar c : format) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    }
    // A format that lacks any of the three letters falls back to day, month, year.
    return order.size() == 3 ? order : QStringLiteral("dMy");
}

int fullYear(const QString &digits, int latestYear)
{
    if (digits.size() == 4)
        return digits.toInt();
    // A year of three digits, or more than four, gives 0, and QDate treats year 0 as invalid.
    if (digits.size() > 2)
        return 0;
    const int latest = latestYear > 0 ? latestYear : latestTwoDigitYear();
    const int year = latest / 100 * 100 + digits.toInt();
    // With a latest year of 2046, "45" gives 2045, while "47" gives 2047, which is past 2046 and
    // so becomes 1947.
    return year > latest ? year - 100 : year;
}

// Splits one run of digits typed without separators into the parts of the
// order: two digits for day and month, the rest for the year.
QStringList splitDigits(const QString &digits, const QString &order)
{
    // Day and month take four digits, and the rest is the year.
    const int yearDigits = digits.size() - 4;
    if (digits.size() <= 2)
        return {digits};
    if (digits.size() == 4) {
        const QString dayMonth = QString(order).remove(QLatin1Char('y'));
        // Four digits are a day and a month alone: "1412" in day-first order gives 14 and 12, and
        // "1214" in month-first order gives day 14 and month 12.
        return dayMonth.startsWith(QLatin1Char('d')) ? QStringList{digits.left(2), digits.mid(2)}
                                                     : QStringList{digits.mid(2), digits.left(2)};
    }
    // Runs of 3, 5, 7 or more than 8 digits give no parts, which means no date.
    if (yearDigits != 2 && yearDigits != 4)
        return {};
    QStringList parts;
    int at = 0;
    for (const QChar part : order) {
        const int size = part == QLatin1Char('y') ? yearDigits : 2;
        parts << digits.mid(at, size);
        // For example, "15122026" in day, month, year order is cut into "15", "12" and "2026".
        at += size;
    }
    // Back in day, month, year order.
    return {parts.at(order.indexOf(QLatin1Char('d'))), parts.at(order.indexOf(QLatin1Char('M'))),
            parts.at(order.indexOf(QLatin1Char('y')))};
}

} // namespace

int latestTwoDigitYear()
{
    // This uses today's clock, so the window moves each year.
    return QDate::currentDate().year() + 20;
}

bool typedWithYear(const QString &text, const QString &format)
{
    const QString trimmed = text.trimmed();
    // Parsing uses the system's default locale, not the program's language locale.
    if (QLocale().toDate(trimmed, format).isValid())
        return true;
    const QStringList groups = trimmed.split(QRegularExpression(QStringLiteral("\\D+")), Qt::SkipEmptyParts);
    // A year is present with three groups, or with one run of more than four digits.
    return groups.size() >= 3 || (groups.size() == 1 && groups.first().size() > 4);
}

QDate typedDate(const QString &text, const QString &format, const QDate &reference, int latestYear)
{
    const QString trimmed = text.trimmed();
    // The field's own form, which may name the month.
    const QDate shown = QLocale().toDate(trimmed, format);
    if (shown.isValid())
        return shown;
    // Letters are refused only after the field's own format has failed, so month names are read
    // only in the form that format gives them.
    if (trimmed.isEmpty() || std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isLetter(); }))
        return QDate();
    const QString order = partOrder(format);
    const QStringList groups = trimmed.split(QRegularExpression(QStringLiteral("\\D+")), Qt::SkipEmptyParts);
    // Parts in day, month, year order; a group typed as one run of digits
    // is split by the format.
    QStringList parts;
    if (groups.size() == 1) {
        parts = splitDigits(groups.first(), order);
    } else if (groups.size() == 2) {
        const QString dayMonth = QString(order).remove(QLatin1Char('y'));
        // Two groups are a day and a month, in the order the format gives them.
        parts = dayMonth.startsWith(QLatin1Char('d')) ? groups : QStringList{groups.at(1), groups.at(0)};
    } else if (groups.size() == 3) {
        parts = QStringList{groups.at(order.indexOf(QLatin1Char('d'))),
                            groups.at(order.indexOf(QLatin1Char('M'))),
                            groups.at(order.indexOf(QLatin1Char('y')))};
    }
    // A day or month of more than two digits means no date.
    if (parts.isEmpty() || parts.at(0).size() > 2 || (parts.size() > 1 && parts.at(1).size() > 2))
        return QDate();
    const QDate base = reference.isValid() ? reference : QDate::currentDate();
    const int day = parts.at(0).toInt();
    // A single group is a day in the reference's month and year: "10" is the tenth.
    const int month = parts.size() > 1 ? parts.at(1).toInt() : base.month();
    const int year = parts.size() > 2 ? fullYear(parts.at(2), latestYear) : base.year();
    // Values out of range, such as 31 February or year 0, give an invalid QDate.
    return QDate(year, month, day);
}
