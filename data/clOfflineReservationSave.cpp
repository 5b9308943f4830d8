#include "clOfflineReservationSave.h"

#include "ReservationImportance.h"
#include "clDB.h"
#include "clInterfaceMark.h"
#include "clKeyIndex.h"
#include "clOfflineBase.h"
#include "clRequestKey.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QDateTime>

namespace {

const QString kDateFormat = QStringLiteral("yyyyMMdd");

// The head columns the offline save writes from the record; only these names
// go into the SQL text.
const QStringList kHeadColumns = {
    QStringLiteral("id_parent"), QStringLiteral("id_gast"),   QStringLiteral("ankunft"),
    QStringLiteral("ankunftszeit"), QStringLiteral("dauer"),  QStringLiteral("abreise"),
    QStringLiteral("status"),    QStringLiteral("id_buchungskanal"), QStringLiteral("id_land"),
    QStringLiteral("netto"),     QStringLiteral("bemerkung"), QStringLiteral("id_agent"),
    QStringLiteral("resdatum")};

int dayNumberOf(const QDate &date)
{
    return dateKeyText(date).toInt();
}

} // namespace

clOfflineReservationSave::clOfflineReservationSave(clDB &db, clReservationDict &record,
                                                   const QString &key, const clReservationDict &base)
    : m_db(db)
    , m_record(record)
    , m_key(key)
    , m_base(base)
    , m_tx(db)
{
    m_resNr = record.value(QStringLiteral("res_nr")).toInt();
    m_arrival = QDate::fromString(entry(QStringLiteral("ankunft")), kDateFormat);
    m_nights = record.value(QStringLiteral("dauer")).toInt();
}

int clOfflineReservationSave::save()
{
    findOrCreateReservation();
    if (m_tx.failed() || !testBeds() || !clDB::everyPersonHasNights(m_record)) {
        m_tx.rollback();
        return 0;
    }
    if (m_resNr > 0 && m_base.value(QStringLiteral("res_nr")).toInt() == m_resNr)
        clOfflineBase::keepRecord(m_tx, m_resNr, m_base);
    else
        clOfflineBase::keep(m_db, m_tx, m_resNr);
    writeHead();
    writePersons();
    writeFieldValues();
    m_db.CleanOccupancy();
    writeExtras();
    writePayments();
    m_tx.exec(clRequestKey::queueStatement(),
              clRequestKey::queueValues(m_resNr, QStringLiteral("RU"), m_key));
    if (m_tx.commit())
        return m_resNr;
    for (const QString &key : qAsConst(m_newPaymentKeys))
        m_record.remove(key);
    return 0;
}

QString clOfflineReservationSave::entry(const QString &key) const
{
    return m_record.value(key).toString();
}

bool clOfflineReservationSave::flagSet(const QString &key) const
{
    return m_record.value(key).toBool();
}

// A new reservation takes the smaller of -2 and one below the smallest number
// in the replica (-2 when the table is empty), and a reservation_id of the
// range kept for reservations made here. It is booked now, unless the
// record says when; it has no arrival time before the record gives one.
void clOfflineReservationSave::findOrCreateReservation()
{
    m_reservationId = m_tx.value(QStringLiteral("SELECT reservation_id FROM treservation"
                                                " WHERE res_nr=?"),
                                 {m_resNr})
                          .toInt();
    if (m_reservationId != 0)
        return;
    m_resNr = m_tx.value(QStringLiteral("SELECT MIN(-2, COALESCE((SELECT MIN(res_nr) - 1"
                                        " FROM treservation), -2))"))
                  .toInt();
    const int reservationId = m_tx.value(QStringLiteral("SELECT MAX(?, COALESCE(MAX(reservation_id) + 1, 0))"
                                                        " FROM treservation"),
                                         {firstIdHere})
                                  .toInt();
    m_tx.exec(QStringLiteral(
                  "INSERT INTO treservation (reservation_id, id_parent, id_hostel, id_gast, res_nr, ankunft,"
                  " ankunftszeit, dauer, abreise, status, id_buchungskanal, bezahlt, id_land,"
                  " netto, resdatum, wichtig, bemerkung, id_agent, erinnerung, last_update)"
                  " VALUES (?, 0, ?, 0, ?, 0, NULL, 0, 0, 0, 0, 0, 0, 0, ?, 0, '', 0, NULL, 1)"),
              {reservationId, moCommon::instance()->hostelId(), m_resNr, QDateTime::currentSecsSinceEpoch()});
    m_reservationId = m_tx.lastInsertId();
}

// A person whose bed another reservation holds during the stay loses the bed
// (allowPart) or goes into conflict on it (allowKonflikt); without either the
// reservation is not saved.
bool clOfflineReservationSave::testBeds()
{
    for (clKeyIndex i; m_record.contains(QLatin1String("id_bett") + i.text()); i++) {
        const int bed = m_record.value(QLatin1String("id_bett") + i.text()).toInt();
        if (bed < 1)
            continue;
        const int taken = m_tx.value(QStringLiteral(
                                         "SELECT count(*) FROM tbelegung"
                                         " LEFT JOIN tperson ON id_person=person_id"
                                         " LEFT JOIN tdatum ON id_datum=datum_id"
                                         " WHERE id_bett=? AND datum>=? AND datum<?"
                                         " AND id_reservation <> ?"),
                                     {bed, m_record.value(QStringLiteral("ankunft")).toInt(),
                                      m_record.value(QStringLiteral("abreise")).toInt(),
                                      m_reservationId})
                              .toInt();
        if (taken == 0)
            continue;
        if (flagSet(QStringLiteral("allowPart")))
            m_record.insert(QLatin1String("id_bett") + i.text(), -1);
        else if (flagSet(QStringLiteral("allowKonflikt")))
            m_record.insert(QLatin1String("konflikt") + i.text(), bed);
        else
            return false;
    }
    return !m_tx.failed();
}

// A head entry the record does not carry (or carries empty) keeps the stored
// value, so no empty text lands in a number column.
void clOfflineReservationSave::writeHead()
{
    QString assignments = QStringLiteral("id_hostel=?, res_nr=?, bezahlt=?, wichtig=?, erinnerung=?");
    const QString reminder = entry(QStringLiteral("erinnerung"));
    QVariantList values = {moCommon::instance()->hostelId(), m_resNr,
                           flagSet(QStringLiteral("bezahlt")) ? 1 : 0,
                           reservationImportance(m_record.value(QStringLiteral("wichtig"))),
                           reminder.isEmpty() ? QStringLiteral("0") : reminder};
    for (const QString &column : kHeadColumns) {
        assignments += QLatin1String(", ") + column + QLatin1String("=COALESCE(?, ") + column
            + QLatin1Char(')');
        const QString value = entry(column);
        const bool noBookingTime = column == QLatin1String("resdatum") && value.toLongLong() <= 0;
        values.append(value.isEmpty() || noBookingTime ? QVariant() : QVariant(value));
    }
    values.append(m_reservationId);
    m_tx.exec(QLatin1String("UPDATE treservation SET ") + assignments
                  + QLatin1String(" WHERE reservation_id=?"),
              values);
}

// Person -> day -> bed of the nights the replica holds now; a person listed
// on several beds keeps each night on the bed it had.
QMap<int, QMap<int, int>> clOfflineReservationSave::oldNights()
{
    QMap<int, QMap<int, int>> nights;
    QSqlQuery query = m_db.OpenQuery(QStringLiteral("SELECT id_person, datum, id_bett"
                                                    " FROM tbelegung"
                                                    " JOIN tdatum ON id_datum=datum_id"
                                                    " JOIN tperson ON id_person=person_id"
                                                    " WHERE id_reservation=?"),
                                     {m_reservationId});
    while (query.next())
        nights[query.value(0).toInt()].insert(query.value(1).toInt(), query.value(2).toInt());
    return nights;
}

QList<clOfflineReservationSave::Person> clOfflineReservationSave::personsOfRecord() const
{
    QList<Person> persons;
    QMap<int, int> indexOfPersonId;
    for (clKeyIndex i; m_record.contains(QLatin1String("id_bett") + i.text()); i++) {
        const int personId = m_record.value(QLatin1String("person_id") + i.text()).toInt();
        int at = personId != 0 ? indexOfPersonId.value(personId, -1) : -1;
        if (at < 0) {
            Person person;
            person.firstIndex = i.text();
            person.oldPersonId = personId;
            persons.append(person);
            at = persons.size() - 1;
            if (personId != 0)
                indexOfPersonId.insert(personId, at);
        }
        Person &person = persons[at];
        person.indexes.append(i.text());
        const int bed = m_record.value(QLatin1String("id_bett") + i.text()).toInt();
        if (bed > 0 && !person.beds.contains(bed))
            person.beds.append(bed);
        if (person.conflict == 0)
            person.conflict = m_record.value(QLatin1String("konflikt") + i.text()).toInt();
    }
    return persons;
}

QSet<int> clOfflineReservationSave::storedPersons()
{
    QSet<int> persons;
    QSqlQuery query = m_db.OpenQuery(QStringLiteral("SELECT person_id FROM tperson"
                                                    " WHERE id_reservation=?"),
                                     {m_reservationId});
    while (query.next())
        persons.insert(query.value(0).toInt());
    return persons;
}

// Persons without a bed stay persons of the reservation, without nights. A
// person the reservation had keeps its number; a new one takes the smaller of
// -1 and one below the smallest person number, a temporary number the server
// can never take for one of its own persons.
void clOfflineReservationSave::writePersons()
{
    const QMap<int, QMap<int, int>> nights = oldNights();
    const QSet<int> stored = storedPersons();
    m_tx.exec(QStringLiteral("DELETE FROM tbelegung WHERE id_person IN"
                             " (SELECT person_id FROM tperson WHERE id_reservation=?)"),
              {m_reservationId});
    m_tx.exec(QStringLiteral("DELETE FROM tperson WHERE id_reservation=?"), {m_reservationId});
    for (const Person &person : personsOfRecord()) {
        const QString &i = person.firstIndex;
        const int personRow = stored.contains(person.oldPersonId)
            ? person.oldPersonId
            : m_tx.value(QStringLiteral("SELECT MIN(-1, COALESCE(MIN(person_id) - 1, -1))"
                                        " FROM tperson"))
                  .toInt();
        m_tx.exec(QStringLiteral("INSERT INTO tperson (person_id, id_reservation, id_gast,"
                                 " id_alterskat, geschlecht, preis, konflikt)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {personRow, m_reservationId, m_record.value(QLatin1String("id_gast") + i).toInt(),
                   m_record.value(QLatin1String("id_alterskat") + i).toInt(),
                   m_record.value(QLatin1String("geschlecht") + i).toInt(),
                   entry(QLatin1String("preis") + i), person.conflict});
        for (const QString &index : person.indexes)
            m_personRowOfEntry.insert(index, personRow);
        if (person.conflict == 0 && !person.beds.isEmpty()
            && !writeNights(person, personRow, nights.value(person.oldPersonId)))
            putIntoConflict(person, personRow);
    }
}

// False, with nothing written, when another person of the record holds the
// bed on one of the nights: the nights stay with that person.
bool clOfflineReservationSave::writeNights(const Person &person, int personRow,
                                           const QMap<int, int> &oldBedOfDay)
{
    QList<QPair<int, int>> nights;
    for (int night = 0; night < m_nights; ++night) {
        const int day = dayNumberOf(m_arrival.addDays(night));
        int bed = oldBedOfDay.value(day);
        if (!person.beds.contains(bed))
            bed = person.beds.first();
        if (m_nightsWritten.contains({day, bed}))
            return false;
        nights.append({day, bed});
    }
    for (const auto &night : qAsConst(nights)) {
        m_tx.exec(QStringLiteral("REPLACE INTO tbelegung (id_datum, id_bett, id_person)"
                                 " SELECT datum_id, ?, ? FROM tdatum WHERE datum=?"),
                  {night.second, personRow, night.first});
        m_nightsWritten.insert(night);
    }
    return true;
}

// Two persons of the record in one bed (a bed added twice, on two stations
// or in two saves): the later one waits in conflict on it, as the server
// keeps it, and is listed with the bed conflicts.
void clOfflineReservationSave::putIntoConflict(const Person &person, int personRow)
{
    const int bed = person.beds.first();
    m_tx.exec(QStringLiteral("UPDATE tperson SET konflikt=? WHERE person_id=?"), {bed, personRow});
    for (clKeyIndex i; m_record.contains(QLatin1String("id_bett") + i.text()); i++) {
        const bool samePerson = person.oldPersonId != 0
            ? m_record.value(QLatin1String("person_id") + i.text()).toInt() == person.oldPersonId
            : i.text() == person.firstIndex;
        if (samePerson)
            m_record.insert(QLatin1String("konflikt") + i.text(), bed);
    }
}

// Agreed per-night prices (type 11) and the mark of a person an interface
// paid for, under the person's index on the bed she holds or asks for; the
// discount code (13) and the online rate (16); "NULL" means none.
void clOfflineReservationSave::writeFieldValues()
{
    m_tx.exec(QStringLiteral("DELETE FROM tresfeldwert WHERE id_reservation=?"
                             " AND id_resfeldtyp IN (11, ?, 13, 16)"),
              {m_reservationId, clDB::interfacePaidField});
    const QString insert = QStringLiteral("INSERT OR REPLACE INTO tresfeldwert"
                                          " (id_resfeldtyp, id_reservation, wert, resfeldindex)"
                                          " VALUES (?, ?, ?, ?)");
    const clPersonFieldIndex fieldIndex = storedFieldIndex();
    for (clKeyIndex i; m_record.contains(QLatin1String("id_bett") + i.text()); i++) {
        const int index = fieldIndex.of(m_personRowOfEntry.value(i.text()),
                                        clPersonFieldIndex::bedOf(m_record, i.text()));
        const QString prices = entry(QLatin1String("pricePerNight") + i.text());
        const QString paidFor = entry(QLatin1String("paidByInterface") + i.text());
        if (index > 0 && !clDB::ParsePriceList(prices).isEmpty())
            m_tx.exec(insert, {11, m_reservationId, prices, index});
        if (index > 0 && clInterfaceMark::isMark(paidFor))
            m_tx.exec(insert, {clDB::interfacePaidField, m_reservationId, paidFor, index});
    }
    for (const auto &field : {qMakePair(13, QStringLiteral("qexDiscount")),
                              qMakePair(16, QStringLiteral("rate_id"))}) {
        const QString value = entry(field.second);
        if (m_record.contains(field.second) && value != QLatin1String("NULL"))
            m_tx.exec(insert, {field.first, m_reservationId, value, 0});
    }
}

// The persons as written, each on the bed she holds or waits for, as the
// reader finds them.
clPersonFieldIndex clOfflineReservationSave::storedFieldIndex()
{
    return clPersonFieldIndex::stored(m_db, m_reservationId);
}

void clOfflineReservationSave::writeExtras()
{
    m_tx.exec(QStringLiteral("DELETE FROM tzusatz_x_reservation WHERE id_reservation=?"),
              {m_reservationId});
    for (clKeyIndex j; m_record.contains(QLatin1String("z_anzahl") + j.text()); j++) {
        const QVariant quantity = m_record.value(QLatin1String("z_anzahl") + j.text());
        if (quantity.toDouble() > 0)
            m_tx.exec(QStringLiteral("INSERT INTO tzusatz_x_reservation"
                                     " (id_zusatzleistung, id_reservation, anzahl)"
                                     " VALUES (?, ?, ?)"),
                      {m_record.value(QLatin1String("zusatzleistung_id") + j.text()).toInt(),
                       m_reservationId, quantity.toDouble()});
    }
}

// Stored payments stay as they are; one of another reservation combined
// into this one moves here as it was taken, as the server moves it, also
// one taken offline there and not sent yet: it stands once, here, and the
// reservation it was typed on is kept with it (ltmovedpayment). A new
// one keeps the temporary number the save gave it before it was sent, when
// no other payment took that number meanwhile; otherwise it takes the
// smaller of -1 and one below the smallest payment number. The record keeps
// the number, so a second save of the same record does not book it twice.
void clOfflineReservationSave::writePayments()
{
    for (clKeyIndex k; m_record.contains(QLatin1String("p_art") + k.text()); k++) {
        const QString idKey = QLatin1String("zahlung_id") + k.text();
        int number = m_record.value(idKey).toInt();
        const auto moveHere = [&] {
            m_tx.exec(QStringLiteral("UPDATE tzahlung SET id_reservation=? WHERE zahlung_id=?"),
                      {m_reservationId, number});
        };
        if (number > 0) {
            moveHere();
            continue;
        }
        if (number < 0) {
            const int owner = m_tx.value(QStringLiteral("SELECT id_reservation FROM tzahlung"
                                                        " WHERE zahlung_id=?"),
                                         {number})
                                  .toInt();
            if (owner == m_reservationId)
                continue;
            if (owner != 0 && isPaymentHeld(k.text())) {
                m_tx.exec(QStringLiteral("INSERT OR IGNORE INTO ltmovedpayment (zahlung_id, res_nr)"
                                         " SELECT ?, res_nr FROM treservation WHERE reservation_id=?"),
                          {number, owner});
                moveHere();
                continue;
            }
            if (owner != 0)
                number = 0;
        }
        if (number == 0)
            number = m_tx.value(QStringLiteral("SELECT MIN(-1, COALESCE(MIN(zahlung_id) - 1,"
                                               " -1)) FROM tzahlung"))
                         .toInt();
        // Typed here: a temporary number handed out again (the one before
        // was sent, or dropped, while a replay stopped) names no money a
        // combination moved before.
        m_tx.exec(QStringLiteral("DELETE FROM ltmovedpayment WHERE zahlung_id=?"), {number});
        m_tx.exec(QStringLiteral("INSERT INTO tzahlung (zahlung_id, id_reservation,"
                                 " id_zahlungsart, datum, betrag, text) VALUES (?, ?, ?, ?, ?, ?)"),
                  {number, m_reservationId, entry(QLatin1String("p_art") + k.text()),
                   entry(QLatin1String("p_datum") + k.text()),
                   entry(QLatin1String("p_betrag") + k.text()),
                   entry(QLatin1String("p_text") + k.text())});
        m_record.insert(idKey, number);
        m_newPaymentKeys.append(idKey);
    }
}

// The replica holds payment k under its number as the record carries it
// (its time, type, amount and text): the same payment, of this reservation
// or of one combined into it, not another that took the number.
bool clOfflineReservationSave::isPaymentHeld(const QString &k)
{
    return m_tx
               .value(QStringLiteral("SELECT COUNT(*) FROM tzahlung WHERE zahlung_id=? AND datum=? AND betrag=?"
                                     " AND IFNULL(text, '')=? AND IFNULL(id_zahlungsart, 0)=?"),
                      {m_record.value(QLatin1String("zahlung_id") + k), entry(QLatin1String("p_datum") + k),
                       entry(QLatin1String("p_betrag") + k), entry(QLatin1String("p_text") + k),
                       m_record.value(QLatin1String("p_art") + k).toInt()})
               .toInt()
        > 0;
}
