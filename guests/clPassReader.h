#pragma once

#include "clDict.h"

#include <QDate>
#include <QMap>
#include <QString>

// The passport reader's path: it types the machine-readable zone of a
// document like a keyboard. These functions keep no state; the learned key
// mapping lives in the station's local value "passreaderMapping".
namespace clPassReader {

// The zone repaired into one of the supported layouts (2 × 44, 3 × 30,
// 2 × 36 characters, each line followed by "\n"), or an empty text when none
// fits. The log names the repairs ("drop<n>", "pad"), joined by ",".
QString cleanMrzText(const QString &text, QString &log);

// True when check is a decimal digit equal to the 7-3-1 check digit of text.
bool checkDigit(const QString &text, QChar check);

// Parses a typed zone into the nine keys of data, looking the country codes
// up in the station's country table. Answers 0 when every field was read,
// otherwise the zone's status (see clMrzZone::parse); trace, when given,
// receives the one-line summary sent as statistics.
int parseMrz(const QString &text, clPassDataDict &data, QString *trace = nullptr);

enum ScanResult { ScanRead = 0, ScanNone = 1, ScanUnreadable = 2 };

// Reads one document with the reader: the input dialog, the key mapping, the
// local parse, and the server's parse when the local one cannot read it.
// ScanNone (cancelled, or nothing typed) leaves data untouched; an unreadable
// scan is reported to the server's error log without its content. A zone
// whose names may be damaged is shown to the user, who may read it again.
int processScan(clPassDataDict &data, const QString &message, const QString &title);

// The birth date of a zone ("yyMMdd"): the latest such date that is not
// after today. Invalid when unreadable.
QDate birthDate(const QString &zoneDate, const QDate &today = QDate::currentDate());

// The expiry date of a zone ("yyMMdd"), which lies in this century.
// Invalid when unreadable or "000000" (the French card carries none).
QDate expiryDate(const QString &zoneDate);

// False when a zone's expiry lies further ahead than any document is
// issued for (longestValidityYears from today): a misread year.
const int longestValidityYears = 10;
bool expiryPlausible(const QString &zoneDate, const QDate &today = QDate::currentDate());

// True when both are the same document number: equal as they stand, or
// equal once the issuing state's prefix ("CHE:") is taken from the one
// that has it (numbers typed by hand carry none).
bool sameDocumentNumber(const QString &stored, const QString &scanned);

// True when a stored name is the one a zone writes as zoneName (as the
// parser gives it): letter case, blanks, hyphens and apostrophes aside, with
// accented letters in their zone form ("Müller" fits "Mueller" and "Muller").
bool nameFitsZone(const QString &name, const QString &zoneName);

// The name to keep when a zone's name replaces a stored one: the stored
// name where it holds what a zone cannot carry (an apostrophe, an accent)
// and fits the zone, otherwise the zone's.
QString keptName(const QString &name, const QString &zoneName);

// The scan's sex, expiry date and document type under the guest-record
// keys that the hostel settings name for them ("feld" + running number to
// read, "detail" + type + "-" + field to store), each translated by its
// setting's map; a setting without a field is left out.
enum DetailKeys { ReadingKeys, WritingKeys };
QMap<QString, QString> scannerDetailFields(const clPassDataDict &data, DetailKeys keys = ReadingKeys);

// True when a typed text is a complete, clean zone: it ends with a line
// break (LF or CR), cleans up without filling any line, and starts with P,
// I, A or C.
bool isScanText(const QString &text);

// Learns the mapping from a scan of the built-in test card and stores it:
// 0 when stored, 10 when the scan was refused (nothing is stored then).
int calibrate(const QString &scanText);
int buildMapping(const QString &scanText);

// The text translated from received to expected characters (and back).
QString applyMapping(const QString &text);
QString applyInverseMapping(const QString &text);

// The mapping logic without the local value, for callers that hold the
// mapping text themselves.
QString testCardText();
bool mappingFromScan(const QString &scanText, QString &mapping);
QString mapText(const QString &text, const QString &mapping);
QString inverseMapText(const QString &text, const QString &mapping);

} // namespace clPassReader
