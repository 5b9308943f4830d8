#pragma once

#include <QString>

class QDate;

// Dates as a person reads them in lists and tables ("dd.MM.yyyy"); stored
// dates and sorting keep their own forms.
QString shownDate(const QDate &date);

// A stored "yyyyMMdd" date as shown; any other text comes back unchanged.
QString shownDateOfKey(const QString &key);
