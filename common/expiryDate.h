#pragma once

#include <QString>

// A document's expiry date, which the hostel keeps as "dd.MM.yyyy" and a
// scan writes as "yyMMdd" (this century), read in the program's date form;
// any other text (a French card's "000000") as it is.
QString shownExpiry(const QString &stored);

// What to keep of an expiry typed over the shown one: the stored text when
// the shown one was left as it was, else the typed date in the hostel's
// form, or the text as typed when it is no date.
QString keptExpiry(const QString &typed, const QString &stored);
