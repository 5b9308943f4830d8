#pragma once

#include "clDict.h"
#include "clExtraQuantities.h"
#include "clKeyIndex.h"
#include "clSplitParts.h"

#include <QRegularExpression>
#include <QString>

// Codes and keys of the reservation record that several parts of the editor
// read, kept in one place.
namespace editorRecordKeys {

// The "geschlecht" of a bed booked without a guest.
constexpr int emptyBed = 3;
constexpr int noShowState = 4;

inline const QString guestKey = QStringLiteral("id_gast");
// The property of the person panel's button that holds the key of its words.
inline constexpr char personSetWording[] = "wording";
inline const QString personIdKey = QStringLiteral("person_id");

// A person without a bed keeps the bed it asked for as its conflict.
inline int bedOf(const clReservationDict &record, const QString &index)
{
    const int bed = record.value(QLatin1String("id_bett") + index).toInt();
    return bed > 0 ? bed : record.value(QLatin1String("konflikt") + index).toInt();
}

// 0 is a refusal, -1 a record the data layer could not take.
inline bool isSavedNumber(int number)
{
    return number != 0 && number != -1;
}

// The keys of the extras entries: the service and its z_ fields.
inline bool isExtraKey(const QString &key)
{
    static const QRegularExpression extraKey(QStringLiteral("^(zusatzleistung_id|z_[a-z_]+)\\d+$"));
    return extraKey.match(key).hasMatch();
}

// The index of the record's entry of the service; empty without one.
inline QString extraEntry(const clReservationDict &record, const QVariant &service)
{
    return clExtraQuantities::entryOf(record, service);
}

inline void removeExtras(clReservationDict &record)
{
    for (const QString &key : record.keys()) {
        if (isExtraKey(key))
            record.remove(key);
    }
}

inline void copyPayments(const clReservationDict &from, clReservationDict &to)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        if (clSplitParts::isPaymentKey(it.key()))
            to.insert(it.key(), it.value());
    }
}

inline bool hasPayments(const clReservationDict &record)
{
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        if (clSplitParts::isPaymentKey(it.key()))
            return true;
    }
    return false;
}

} // namespace editorRecordKeys
