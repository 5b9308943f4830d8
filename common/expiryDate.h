#pragma once

#include <QDate>
#include <QString>

// A document's expiry date, which the hostel keeps as "dd.MM.yyyy" and a
// scan writes as "yyMMdd" (this century), read in the program's date form;
// any other text (a French card's "000000") as it is.
QString shownExpiry(const QString &stored);

// An expiry as a person types it wherever a document's expiry is typed, in
// the program's date form with or without separators: a real date with its
// year ("1005" is none), whose two-digit year lies ahead ("01.02.47" is
// 2047, not 1947). Invalid when the text is no such date.
QDate typedExpiryDate(const QString &typed);

// An expiry typed over the shown one may be kept: nothing, the shown text
// left as it was, zeros (a document that does not expire) or a date as
// typedExpiryDate reads it.
bool isKeepableExpiry(const QString &typed, const QString &shown);

// What to keep of an expiry typed over the shown one: the stored text when
// the shown one was left as it was, else the typed date in the hostel's
// form, or the text as typed when it is none (zeros).
QString keptExpiry(const QString &typed, const QString &stored);
