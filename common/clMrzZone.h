#pragma once

#include "clDict.h"

#include <QString>

#include <functional>

// The zone rules of passports and identity cards (ICAO 9303), without any
// database: the station and the booking server parse a typed zone the same
// way and differ only in where they look the country codes up.
namespace clMrzZone {

// The filler of the zone; the separator of name parts is two of it.
extern const QChar filler;

// The country number of a three-letter code, 0 when it is not known.
using CountryLookup = std::function<int(const QString &isoCode)>;

// True when check is a decimal digit equal to the 7-3-1 check digit of text.
bool checkDigit(const QString &text, QChar check);

// The zone repaired into one of the layouts 2 × 44, 3 × 30 or 2 × 36 (each
// line followed by "\n"), or an empty text when none fits. Lines may end in
// CR, LF or both. The log names the repairs ("drop<n>", "pad"), joined by ",".
QString cleanText(const QString &text, QString &log);

// False when the names of a typed zone may be wrong although its check
// digits pass (no digit covers them): the line that holds them was typed
// short, or the names hold a character other than A-Z and the filler.
bool namesIntact(const QString &text);

// Parses a typed zone into the nine keys of record and answers the status:
// 0 read, 2 no layout (also a damaged document code: the layout is read
// from its exact code only), 4/5 issuing state short/unknown, 7 birth date short,
// 8/9 nationality short/unknown, 11 a check digit does not match, 12 a
// damaged keystroke the check digits cannot see: a character outside the
// zone's alphabet or a line typed short outside the names, a filler inside
// the document number, a filler before a letter of the issuing state or the
// nationality, a sex other than F, M, X or the filler, a date that
// is not six digits (an expiry may be six fillers), an expiry that is no
// calendar date (two swapped digits that differ by 5 pass every check).
// trace (when given) receives the one-line summary sent as statistics.
int parse(const QString &text, clDict &record, QString *trace, const CountryLookup &countryId);

} // namespace clMrzZone
