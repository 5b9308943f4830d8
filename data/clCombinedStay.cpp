#include "clCombinedStay.h"

#include "ReservationStatus.h"
#include "clDB.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>

namespace {

// The note is written in the language of the desk that combined: read in
// its own words and in those of this station's language.
const char *const kContext = "clReservationCombine";
const char *const kNote = QT_TRANSLATE_NOOP("clReservationCombine", "combined with res_no : %1");

QStringList notePrefixes()
{
    QStringList prefixes{QString::fromLatin1(kNote).section(QStringLiteral("%1"), 0, 0)};
    const QString translated = QCoreApplication::translate(kContext, kNote).section(QStringLiteral("%1"), 0, 0);
    if (!translated.isEmpty() && !prefixes.contains(translated))
        prefixes << translated;
    return prefixes;
}

} // namespace

QString clCombinedStay::note(int kept)
{
    return QCoreApplication::translate(kContext, kNote).arg(kept);
}

int clCombinedStay::keptOf(const clReservationDict &record)
{
    if (record.value(QStringLiteral("status")).toInt() != ReservationStatus::Storno)
        return 0;
    const QString remark = record.value(QStringLiteral("bemerkung")).toString();
    for (const QString &prefix : notePrefixes()) {
        if (!remark.startsWith(prefix))
            continue;
        const QString rest = remark.mid(prefix.size());
        int digits = 0;
        while (digits < rest.size() && rest.at(digits).isDigit())
            ++digits;
        const int kept = rest.left(digits).toInt();
        if (kept > 0)
            return kept;
    }
    return 0;
}

int clCombinedStay::stayNow(clDB &db, int number)
{
    QSet<int> seen;
    int stay = number;
    while (!seen.contains(stay)) {
        seen.insert(stay);
        const int kept = keptOf(db.GetReservation(stay));
        if (kept == 0)
            return stay;
        stay = kept;
    }
    return number;
}
