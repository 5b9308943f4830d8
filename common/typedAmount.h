#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// An amount as a receptionist types it in the program's language: the
// language's decimal mark or the other one ("243,30" and "243.30"), with or
// without the language's thousands separators ("1.250,00" in German,
// "1,250.00" in English). A mark that appears more than once, or before the
// other mark, separates thousands; a lone mark followed by exactly three
// digits separates thousands when it is the language's thousands mark
// ("1.250" is 1250 in German, "1,250" in English). The result is the same
// amount with "." as the point and no separators, digits and sign as typed
// ("1.250,00" gives "1250.00"); empty when the text is no amount, also when
// thousands are grouped other than by three.
QString typedAmount(const QString &text, const QLocale &locale = QLocale());

// The forms an amount field expects in the language, for the message that
// refuses another: "1.250,00" and "1250,00" in German.
QStringList typedAmountExamples(const QLocale &locale = QLocale());
