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

// Where the number the note in front of a remark names stands, and that
// number: a temporary one (below zero) too, 0 without a note.
struct NamedStay
{
    int number = 0;
    int start = 0;
    int end = 0;
};

NamedStay namedIn(const QString &remark)
{
    for (const QString &prefix : notePrefixes()) {
        if (!remark.startsWith(prefix))
            continue;
        int end = prefix.size();
        if (end < remark.size() && remark.at(end) == QLatin1Char('-'))
            ++end;
        while (end < remark.size() && remark.at(end).isDigit())
            ++end;
        const int number = remark.mid(prefix.size(), end - prefix.size()).toInt();
        if (number != 0)
            return {number, int(prefix.size()), end};
    }
    return {};
}

// The number the note of a cancelled record names.
int namedBy(const clReservationDict &record)
{
    if (record.value(QStringLiteral("status")).toInt() != ReservationStatus::Storno)
        return 0;
    return namedIn(record.value(QStringLiteral("bemerkung")).toString()).number;
}

} // namespace

QString clCombinedStay::note(int kept)
{
    return QCoreApplication::translate(kContext, kNote).arg(kept);
}

int clCombinedStay::keptOf(const clReservationDict &record)
{
    // A temporary number names a stay made at one station during a break,
    // which no other station knows by it.
    const int kept = namedBy(record);
    return kept > 0 ? kept : 0;
}

int clCombinedStay::madeHereOf(const clReservationDict &record)
{
    const int made = namedBy(record);
    return made < 0 ? made : 0;
}

QString clCombinedStay::renamed(const QString &remark, int temporary, int serverNumber)
{
    const NamedStay named = namedIn(remark);
    if (temporary >= 0 || named.number != temporary)
        return remark;
    if (serverNumber > 0)
        return remark.left(named.start) + QString::number(serverNumber) + remark.mid(named.end);
    // Without the note the remark reads as a cancellation given no reason.
    return remark.mid(named.end);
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
