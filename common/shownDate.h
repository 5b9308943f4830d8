#pragma once

#include <QString>

class QDate;

// Dates as a person reads them in lists and tables ("dd.MM.yyyy"); stored
// dates and sorting keep their own forms.
QString shownDate(const QDate &date);

// A stored "yyyyMMdd" date as shown; any other text comes back unchanged.
QString shownDateOfKey(const QString &key);

// The user's short date form with the full year, for date fields: a person
// reads "31.08.1967", not "31.08.67".
QString dateFieldFormat();
