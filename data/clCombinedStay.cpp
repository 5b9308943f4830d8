#include "clCombinedStay.h"

#include "ReservationStatus.h"
#include "clDB.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <QTranslator>

namespace {

// The note is written in the language of the desk that combined, which
// need not be this station's: read in its own words, in those of this
// station's language and in those of each language the program ships.
const char *const kContext = "clReservationCombine";
const char *const kNote = QT_TRANSLATE_NOOP("clReservationCombine", "combined with res_no : %1");

void addPrefix(QStringList &prefixes, const QString &note)
{
    const QString prefix = note.section(QStringLiteral("%1"), 0, 0);
    if (!prefix.isEmpty() && !prefixes.contains(prefix))
        prefixes << prefix;
}

// Read once: the shipped translations do not change while the program runs.
const QStringList &shippedPrefixes()
{
    static const QStringList prefixes = [] {
        QStringList read;
        for (const QString &code : {QStringLiteral("en"), QStringLiteral("de")}) {
            QTranslator translator;
            if (translator.load(QStringLiteral("selvarin6_") + code, QCoreApplication::applicationDirPath()))
                addPrefix(read, translator.translate(kContext, kNote));
        }
        return read;
    }();
    return prefixes;
}

QStringList notePrefixes()
{
    QStringList prefixes;
    addPrefix(prefixes, QString::fromLatin1(kNote));
    addPrefix(prefixes, QCoreApplication::translate(kContext, kNote));
    for (const QString &prefix : shippedPrefixes())
        addPrefix(prefixes, prefix);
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

int clCombinedStay::guestStay(clDB &db, const clReservationDict &record)
{
    const int kept = keptOf(record);
    if (kept == 0)
        return 0;
    const int stay = stayNow(db, kept);
    return db.GetReservation(stay).contains(QStringLiteral("res_nr")) ? stay : 0;
}
