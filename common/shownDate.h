#pragma once

#include <QString>

#include <QLocale>

class QDate;
class QDateTime;

// The locale the program gives each of its languages: its date fields,
// calendars and month names follow it.
QLocale languageLocale(bool english);

// The one form of a date a person reads anywhere in the program in its
// language, as its date fields show it: "31.12.2026" in German, "31/12/2026"
// in English. Stored dates and sorting keep their own forms.
QString shownDateFormat();
QString shownDate(const QDate &date);

// Day and month alone, where the year goes without saying (the nights of a
// stay): "31.12." in German, "31/12" in English.
QString shownDayMonth(const QDate &date);

// A stored "yyyyMMdd" date as shown; any other text comes back unchanged.
QString shownDateOfKey(const QString &key);

// The user's short date form with the full year, for date fields: a person
// reads "31.08.1967", not "31.08.67".
QString dateFieldFormat(const QLocale &locale = QLocale());

// A moment in local time as a person reads it in the program's language:
// the date as shown above, with hours and minutes ("13.12.2026 09:41",
// "13/12/2026 09:41").
QString shownDateTime(const QDateTime &time);

// The date a receptionist typed into a date field laid out as `format`: day,
// month and year in the format's order, with any separators or none
// ("14.12.2026", "14/12/26", "15122026", "1412"); a missing year, or month
// and year, come from `reference` ("10" is the tenth of the reference's
// month). A two-digit year is the latest year with those digits up to
// `latestYear`, or up to latestTwoDigitYear when none is given (a birth
// date's "45" is 1945, an expiry's "47" is 2047). An invalid date when the
// text is no date.
QDate typedDate(const QString &text, const QString &format, const QDate &reference, int latestYear = 0);

// The latest year a two-digit year of a date field reads as: twenty years
// ahead of today.
int latestTwoDigitYear();

// The text typed into a date field laid out as `format` holds a year of its
// own, which typedDate would otherwise take from its reference.
bool typedWithYear(const QString &text, const QString &format);
