#pragma once

#include <QString>
#include <QVector>

class QDate;

// Small text builders for SQL texts and record keys. Values that come from
// input or stored texts are bound as parameters instead; these helpers are
// for numbers, dates and the few places where a literal is unavoidable.

// n in decimal, no padding.
QString intToText(int n);

// The date as "yyyyMMdd", the form dates take in SQL and in record keys.
QString dateKeyText(const QDate &date);

// The date of a "yyyyMMdd" text (or number); invalid for anything else.
// Read without a format parser: the grid reads thousands of them per load.
QDate dateFromKeyText(const QString &key);

// The text with every single quote doubled, for use inside '...'.
QString sqlQuote(const QString &text);

// The text with each backslash, "%" and "_" escaped by a backslash, so that
// "LIKE ? ESCAPE '\'" matches it literally.
QString likeEscaped(const QString &text);

// n + 1 in decimal: the key suffix of the following indexed entry.
QString nextIndexText(int n);

// The suffix of the columns that hold names in a language ("de" or "en");
// any other language reads the English names, so only these reach SQL.
QString languageColumnSuffix(const QString &language);

// The ids of a stored list text ("3,7,12") read as integers and written
// again, comma-separated; anything else in the text is dropped. The only form
// in which such a list reaches "IN (...)".
QString idListText(const QString &stored);

// The ids as a JSON array ("[3,7,12]"), the one value that binds a long
// list of ids for json_each.
QString jsonIdArray(const QVector<int> &ids);
// The same for numbers beyond an int's range.
QString jsonNumberArray(const QVector<qint64> &numbers);

// The ORDER BY clause that lists a hostel's guest detail types as the guest
// record numbers their fields: the types of all hostels by falling pos, then
// the hostel's own by rising pos, the payment card type (2) last.
QString detailTypeOrderClause();
