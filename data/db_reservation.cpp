/*
 * Loads one reservation, by number, into a flat dictionary whose repeated entries carry an index
 * text from clKeyIndex after the key. The reservation row comes first, then persons, extras and
 * payments, two field values, bed labels, and the per-person field rows mapped through
 * clPersonFieldIndex. The order matters: bed entries need the persons already read, and the
 * per-person fields need the index map those entries return. RemovePerson shifts one person's keys
 * down over the removed one. AdoptPaymentNumbers gives each unnumbered payment the number of an
 * identical stored one.
 */
#include "clDB.h"

#include "clBed.h"
#include "clDecimalString.h"
#include "clPersonFieldIndex.h"
#include "moCommon.h"

#include <QColor>
#include <QHash>

namespace {

// The keys of one person entry, moved together when a person is removed or
// moved into another reservation.
const QStringList kPersonKeys = {
    QStringLiteral("person_id"),     QStringLiteral("id_bett"),
    QStringLiteral("bett-N"),        QStringLiteral("id_zimmer"),
    QStringLiteral("geschlecht"),    QStringLiteral("id_alterskat"),
    QStringLiteral("Preiskat-N"),    QStringLiteral("Preiskat-Farbe"),
    QStringLiteral("preis"),         QStringLiteral("id_gast"),
    QStringLiteral("konflikt"),      QStringLiteral("preisBrutto"),
    QStringLiteral("pricePerNight"), QStringLiteral("bett"),
    QStringLiteral("gast"),          QStringLiteral("alterskat"),
    QStringLiteral("preiskat"),      QStringLiteral("paidByInterface")};

// DISTINCT folds identical joined rows into one, and the LEFT JOINs keep a person without a bed or
// guest. The room position and bed letter order decide which index each person gets.
void readPersons(clDB &db, clReservationDict &record, const QVariant &reservationId)
{
    db.QueryRowsMap(
        QStringLiteral(
            "SELECT DISTINCT person_id, id_gast, id_alterskat, tperson.geschlecht as geschlecht,"
            " tperson.preis, konflikt, id_bett, id_zimmer, name||', '||vorname AS gast,"
            " tzimmer.bezeichnung||' '||buchstabe AS bett,"
            " talterskat.bezeichnung as alterskat, tpreiskat.bezeichnung as preiskat"
            " FROM tperson LEFT JOIN tbelegung ON person_id=id_person"
            " LEFT JOIN tgast ON id_gast=gast_id"
            " LEFT JOIN talterskat ON id_alterskat=talterskat.alterskat_id"
            " LEFT JOIN tbett ON id_bett=bett_id"
            " LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
            " LEFT JOIN tpreiskat ON id_preiskat=preiskat_id"
            " WHERE id_reservation=? ORDER BY tzimmer.pos, tbett.buchstabe"),
        record, {reservationId});
}

// Crosses every extra with each calendar day of the stay: arrival inclusive, departure exclusive.
// An extra is kept if it has a price on some day or a count booked for this reservation. Its
// prices per day are joined with '|', and a missing count becomes 0. The first parameter binds to
// the join's reservation condition, and the next two bind to the date range.
void readExtras(clDB &db, clReservationDict &record, const QVariant &reservationId)
{
    db.QueryRowsMap(
        QStringLiteral(
            "SELECT zusatzleistung_id, bezeichnung as z_bezeichnung,"
            " GROUP_CONCAT(tzusatz_preis.preis, '|') as z_preise, ifnull(anzahl, 0) as z_anzahl,"
            " def_type as z_def_type, def_anz as z_def_anz"
            " FROM tzusatzleistung, tdatum"
            " LEFT JOIN tzusatz_preis ON tzusatz_preis.id_zusatz_gr=tdatum.id_zusatz_gr"
            " AND tzusatz_preis.id_zusatzleistung=zusatzleistung_id"
            " LEFT JOIN tzusatz_x_reservation"
            " ON tzusatz_x_reservation.id_zusatzleistung=zusatzleistung_id AND id_reservation=?"
            " WHERE datum>=? and datum<?"
            " AND (tzusatz_preis.preis IS NOT NULL OR anzahl IS NOT NULL)"
            " GROUP BY zusatzleistung_id ORDER BY pos"),
        record,
        {reservationId, record.value(QStringLiteral("ankunft")).toInt(),
         record.value(QStringLiteral("abreise")).toInt()});
    clDB::TakeExtraNightPrices(record);
}

void readPayments(clDB &db, clReservationDict &record, const QVariant &reservationId)
{
    // The p_ aliases keep payment columns apart from the person and extra columns in the same flat
    // record; payments are ordered by date, then number.
    db.QueryRowsMap(
        QStringLiteral("SELECT zahlung_id, id_zahlungsart as p_art, bezeichnung as p_artbez,"
                       " datum as p_datum, betrag as p_betrag, text as p_text FROM tzahlung"
                       " LEFT JOIN tzahlungsart ON id_zahlungsart=zahlungsart_id"
                       " WHERE id_reservation=? ORDER BY datum, zahlung_id"),
        record, {reservationId});
}

// A reservation field of type 13 or 16 (index 0) as text, "NULL" without one.
QString fieldValueOrNull(clDB &db, const QVariant &reservationId, int fieldType)
{
    // Only the first matching row is read, even if there are several.
    QSqlQuery query = db.OpenQuery(QStringLiteral("SELECT wert FROM tresfeldwert"
                                                  " WHERE id_reservation=?"
                                                  " AND id_resfeldtyp=? AND resfeldindex=0"),
                                   {reservationId, fieldType});
    // With no row, the literal text "NULL" is returned rather than a null value.
    if (!query.next())
        return QStringLiteral("NULL");
    return query.value(0).toString();
}

// Bed label and price category come from the bed record; a person in
// conflict shows the bed it asked for. Returns field index text -> person.
QHash<QString, QString> addBedEntries(clReservationDict &record)
{
    QHash<QString, QString> personOfIndex;
    const clPersonFieldIndex fieldIndex = clPersonFieldIndex::ofRecord(record);
    // The loop stops at the first index without a person_id, so persons after a gap are not
    // reached.
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
        const int bedNumber = clPersonFieldIndex::bedOf(record, i.text());
        const clBed bed(bedNumber);
        const int personId = record.value(QLatin1String("person_id") + i.text()).toInt();
        // An index of 0 means the person has none, and it gets no mapping. The key is the index as
        // text because the field rows come back keyed by resfeldindex text.
        if (const int index = fieldIndex.of(personId, bedNumber))
            personOfIndex.insert(QString::number(index), i.text());
        // The display entries are written for every person, including those without a field index.
        record.insert(QLatin1String("bett-N") + i.text(), bed.displayName(false, false));
        record.insert(QLatin1String("Preiskat-N") + i.text(), bed.priceCategoryName());
        record.insert(QLatin1String("Preiskat-Farbe") + i.text(), bed.rowColor(false));
    }
    return personOfIndex;
}

// The rows kept per person under its index on the bed it holds or asks for
// (clPersonFieldIndex): its agreed prices by night (type 11) and, for a
// person an online interface booked, the number of persons that interface
// paid for (type 17).
void addBedFields(clDB &db, clReservationDict &record, const QVariant &reservationId,
                  const QHash<QString, QString> &personOfIndex)
{
    // One pass for each field type; each pass reads all of that type's rows for the reservation.
    for (const auto &field : {qMakePair(11, QStringLiteral("pricePerNight")),
                              qMakePair(clDB::interfacePaidField, QStringLiteral("paidByInterface"))}) {
        clDict valueOfIndex;
        db.QueryKeyValueMap(QStringLiteral("SELECT resfeldindex, wert FROM tresfeldwert"
                                           " WHERE id_reservation=? AND id_resfeldtyp=?"),
                            valueOfIndex, {reservationId, field.first});
        for (auto it = valueOfIndex.cbegin(); it != valueOfIndex.cend(); ++it) {
            // A row whose index names no person here is dropped. Example: index 3 mapped to person
            // text "1" stores the value under "pricePerNight1".
            if (personOfIndex.contains(it.key()))
                record.insert(field.second + personOfIndex.value(it.key()), it.value());
        }
    }
}

} // namespace

clReservationDict clDB::GetReservation(int resNr)
{
    if (!isLocalDBOpen())
        return clReservationDict();
    // The booking channel's name column is picked by the suffix of the current language.
    clReservationDict record = QueryRecord(
        QLatin1String("SELECT treservation.*, tbuchungskanal.bezeichnung_")
            + languageColumnSuffix(m_pCommon->language())
            + QLatin1String(" AS buchungskanal FROM treservation"
                            " LEFT JOIN tbuchungskanal ON id_buchungskanal=buchungskanal_id"
                            " WHERE res_nr=?"),
        {resNr});
    const QVariant reservationId = record.value(QStringLiteral("reservation_id"));
    // When no reservation has this number, the record is returned as read, without the person,
    // extra or payment queries.
    if (reservationId.isNull())
        return record;

    readPersons(*this, record, reservationId);
    readExtras(*this, record, reservationId);
    readPayments(*this, record, reservationId);
    record.insert(QStringLiteral("rate_id"), fieldValueOrNull(*this, reservationId, 16));
    record.insert(QStringLiteral("qexDiscount"), fieldValueOrNull(*this, reservationId, 13));
    // The argument runs first, so the bed entries exist and the index map is built before the
    // field rows are placed.
    addBedFields(*this, record, reservationId, addBedEntries(record));
    // Logs any error still pending on this thread, labelled with the reservation number.
    ReportSqlError(QLatin1String("GetReservation: ") + QString::number(resNr));
    return record;
}

const QStringList &clDB::personKeys()
{
    return kPersonKeys;
}

// Every entry of the person moves with it, prices included: a save before
// the next reload must not store one person's prices under another's bed.
void clDB::RemovePerson(clReservationDict &record, int index)
{
    // Each index from the removed one onward takes the entries of the next index. Example: with
    // persons 0, 1 and 2, removing 1 copies 2 into 1. Index 2 then finds no index 3, so its keys
    // are removed and the loop ends.
    for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
        if (i.number() < index)
            continue;
        const QString next = nextIndexText(i.number());
        for (const QString &key : kPersonKeys) {
            // A key the next person lacks is removed here, so no stale value of the removed person
            // stays behind.
            if (record.contains(key + next))
                record.insert(key + i.text(), record.value(key + next));
            else
                record.remove(key + i.text());
        }
    }
}

void clDB::AdoptPaymentNumbers(clReservationDict &record, const clReservationDict &stored)
{
    // Two payments match when date, type, amount and text are equal as text.
    const auto samePayment = [&](const QString &k, const QString &j) {
        for (const char *key : {"p_datum", "p_art", "p_betrag", "p_text"}) {
            if (record.value(QLatin1String(key) + k).toString() != stored.value(QLatin1String(key) + j).toString())
                return false;
        }
        return true;
    };
    // Numbers already in the record are collected first, including 0s, so no stored number is
    // handed out twice.
    QList<int> taken;
    for (clKeyIndex k; record.contains(QLatin1String("p_art") + k.text()); k++)
        taken << record.value(QLatin1String("zahlung_id") + k.text()).toInt();
    for (clKeyIndex k; record.contains(QLatin1String("p_art") + k.text()); k++) {
        const QString idKey = QLatin1String("zahlung_id") + k.text();
        if (record.value(idKey).toInt() != 0)
            continue;
        for (clKeyIndex j; stored.contains(QLatin1String("p_art") + j.text()); j++) {
            const QVariant number = stored.value(QLatin1String("zahlung_id") + j.text());
            // Example: two identical new payments and stored numbers 7 and 9. The first gets 7; 7
            // is then taken, so the second gets 9.
            if (number.toInt() == 0 || taken.contains(number.toInt()) || !samePayment(k.text(), j.text()))
                continue;
            record.insert(idKey, number);
            taken << number.toInt();
            // The first matching stored payment wins.
            break;
        }
    }
}
