#include "ReservationSave.h"

#include "CheckedSql.h"
#include "PersonFields.h"
#include "ReservationRecord.h"
#include "ReservationRows.h"

#include <QDateTime>
#include <QRegExp>
#include <QSet>

namespace server {

namespace {

int dayNumber(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toInt();
}

// The head columns a station may set; only these names go into the SQL.
const QStringList kHeadColumns = {
    QStringLiteral("id_parent"), QStringLiteral("id_gast"),    QStringLiteral("ankunftszeit"),
    QStringLiteral("status"),    QStringLiteral("id_buchungskanal"), QStringLiteral("id_agent"),
    QStringLiteral("id_land"),   QStringLiteral("netto"),      QStringLiteral("bemerkung")};

// The importance mark is stored as 0, 1 or 2; older stations send "true" and
// "false", and any other text is no mark.
int importance(const QString &sent)
{
    bool isNumber = false;
    const int level = sent.trimmed().toInt(&isNumber);
    if (isNumber)
        return level;
    return sent.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

} // namespace

// The form of the older rows, "yyyy-MM-dd HH:mm:ss", so that the stamps of
// old and new rows sort and read alike; the milliseconds let two stations
// saving within one second still see each other's change, and the offset
// keeps a change in the hour the clocks turn back later than one before it.
QString ReservationSave::changeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
        + QStringLiteral("%1%2:%3")
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
              .arg(qAbs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
}

bool ReservationSave::changedSince(const QString &sent, const QString &stored)
{
    if (sent.isEmpty())
        return false;
    const auto instant = [](const QString &stamp) {
        QDateTime time = QDateTime::fromString(stamp, Qt::ISODateWithMs);
        if (!time.isValid())
            time = QDateTime::fromString(stamp.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                       .addMSecs(stamp.mid(20, 3).toInt());
        return time;
    };
    const QDateTime sentTime = instant(sent);
    const QDateTime storedTime = instant(stored);
    if (!sentTime.isValid() || !storedTime.isValid())
        return sent < stored;
    return sentTime < storedTime;
}

ReservationSave::ReservationSave(CheckedSql &sql, const FormBody &form, int hostelId)
    : m_sql(sql)
    , m_form(form)
    , m_hostelId(hostelId)
{
}

bool ReservationSave::flag(const QString &key) const
{
    const QString text = field(key).trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true");
}

ReservationSave::Result ReservationSave::run()
{
    if (!readStay() || !findOrCreate())
        return m_result;
    m_result.updateTime = changeStamp();
    readPersons();
    if (!everyGuestKnown() || !stayInCalendar() || !testBeds() || !everyPersonHasNights())
        return m_result;
    writeHead();
    writePersons();
    writeExtras();
    writePayments();
    writeFieldValues();
    for (const Person &person : qAsConst(m_persons))
        m_result.conflict |= person.conflict != 0;
    return m_result;
}

bool ReservationSave::readStay()
{
    m_arrival = QDate::fromString(field(QStringLiteral("ankunft")), QStringLiteral("yyyyMMdd"));
    m_nights = field(QStringLiteral("dauer")).toInt();
    if (m_arrival.isValid() && m_nights >= 0)
        return true;
    m_result.refusal = QStringLiteral("invalid arrival or nights");
    return false;
}

// Negative numbers are a station's temporary ones: such a reservation is new.
bool ReservationSave::findOrCreate()
{
    m_result.resNr = field(QStringLiteral("res_nr")).toInt();
    m_new = m_result.resNr <= 0;
    if (!m_new) {
        QSqlQuery stored = m_sql.query(QStringLiteral("SELECT reservation_id, last_update"
                                                      " FROM treservation WHERE res_nr=?"),
                                       {m_result.resNr});
        if (!stored.next()) {
            m_result.refusal = QStringLiteral("unknown reservation");
            return false;
        }
        m_result.reservationId = stored.value(0).toLongLong();
        const QString sent = field(QStringLiteral("last_update"));
        m_result.storedStamp = stored.value(1).toString();
        m_result.crossChange = flag(QStringLiteral("check_crosschange")) && changedSince(sent, m_result.storedStamp);
        m_result.held = m_result.crossChange && flag(QStringLiteral("crosschange_hold"));
        if (m_result.crossChange && !m_result.held) {
            m_result.overwritten = RecordReply::ok();
            ReservationRecord::addTo(m_result.overwritten, m_sql, m_result.reservationId, QStringLiteral("server_"));
        }
        return !m_result.held;
    }
    m_result.resNr = ReservationRows::nextNumber(m_sql);
    // A reservation a station booked offline was made when it says, not when
    // the station came back online.
    const qint64 booked = field(QStringLiteral("resdatum")).toLongLong();
    m_sql.exec(QStringLiteral("INSERT INTO treservation (res_nr, id_hostel, resdatum)"
                              " VALUES (?, ?, ?)"),
               {m_result.resNr, m_hostelId, booked > 0 ? booked : QDateTime::currentSecsSinceEpoch()});
    m_result.reservationId = m_sql.lastInsertId();
    return !m_sql.failed();
}

// The reader lists a person once per bed it holds: entries with the same
// person number are one person.
void ReservationSave::readPersons()
{
    QMap<qint64, int> byPersonId;
    for (int i = 0; m_form.contains(QStringLiteral("id_bett%1").arg(i)); ++i) {
        const QString index = QString::number(i);
        const qint64 personId = field(QLatin1String("person_id") + index).toLongLong();
        int at = personId != 0 ? byPersonId.value(personId, -1) : -1;
        if (at < 0) {
            Person person;
            person.firstIndex = index;
            person.personId = personId;
            m_persons.append(person);
            at = m_persons.size() - 1;
            if (personId != 0)
                byPersonId.insert(personId, at);
        }
        Person &person = m_persons[at];
        const int bed = field(QLatin1String("id_bett") + index).toInt();
        if (bed > 0 && !person.beds.contains(bed))
            person.beds.append(bed);
        if (person.conflict == 0)
            person.conflict = field(QLatin1String("konflikt") + index).toInt();
        m_personOfEntry.insert(i, at);
    }
}

// A reservation naming a guest the server does not have would show a bar
// without a name that nobody can open, and list a guest that is gone. A
// station's temporary (negative) number is the replay's to renumber first;
// a reference the stored record holds already is kept as it was.
bool ReservationSave::everyGuestKnown()
{
    QStringList keys = {QStringLiteral("id_gast")};
    for (int i = 0; m_form.contains(QStringLiteral("id_bett%1").arg(i)); ++i)
        keys << QStringLiteral("id_gast%1").arg(i);
    for (const QString &key : qAsConst(keys)) {
        const qint64 guest = field(key).toLongLong();
        if (guest <= 0
            || m_sql.value(QStringLiteral("SELECT COUNT(*) FROM tgast WHERE gast_id=?"), {guest}).toInt() > 0
            || guestNamedBefore(guest))
            continue;
        m_result.refusal = QStringLiteral("unknown guest %1").arg(guest);
        m_result.unknownGuest = guest;
        return false;
    }
    return !m_sql.failed();
}

bool ReservationSave::guestNamedBefore(qint64 guest)
{
    return m_sql.value(QStringLiteral("SELECT (SELECT COUNT(*) FROM treservation WHERE reservation_id=? AND id_gast=?)"
                                      " + (SELECT COUNT(*) FROM tperson WHERE id_reservation=? AND id_gast=?)"),
                       {m_result.reservationId, guest, m_result.reservationId, guest})
               .toInt()
        > 0;
}

bool ReservationSave::bedTaken(int bed)
{
    return m_sql.value(QStringLiteral("SELECT COUNT(*) FROM tbelegung"
                                      " JOIN tperson ON id_person=person_id"
                                      " JOIN tdatum ON id_datum=datum_id"
                                      " WHERE id_bett=? AND datum>=? AND datum<?"
                                      " AND id_reservation<>?"),
                       {bed, dayNumber(m_arrival), dayNumber(m_arrival.addDays(m_nights)),
                        m_result.reservationId})
               .toInt()
        > 0;
}

bool ReservationSave::testBeds()
{
    for (Person &person : m_persons) {
        if (person.conflict != 0)
            continue;
        for (int bed : QList<int>(person.beds)) {
            if (!bedTaken(bed))
                continue;
            m_result.takenBeds.append(bed);
            if (flag(QStringLiteral("allowPart"))) {
                person.beds.removeAll(bed);
                person.bedTakenAway = true;
            } else if (flag(QStringLiteral("allowKonflikt"))) {
                person.conflict = bed;
                break;
            } else {
                m_result.refusal = QStringLiteral("bed %1 is taken").arg(bed);
                return false;
            }
        }
    }
    return !m_sql.failed();
}

// A new person lies on at least one bed for the stay's nights, or waits in
// conflict for one, and so does one whose bed allowPart took away; one
// without either is in no bar of the grid, yet listed and billed. A stored
// person the station sends as it read it keeps what it has, unless the stay
// has no night left.
bool ReservationSave::everyPersonHasNights()
{
    // No night at all: every person, stored or new, would lose its bed
    // nights.
    if (m_nights <= 0 && !m_persons.isEmpty()) {
        m_result.refusal = m_new ? QStringLiteral("stay of no nights in a new reservation")
                                 : QStringLiteral("stay of no nights in reservation %1").arg(m_result.resNr);
        return false;
    }
    for (const Person &person : qAsConst(m_persons)) {
        const bool placed = !person.beds.isEmpty() && m_nights > 0;
        if (person.conflict == 0 && !placed && (person.personId == 0 || person.bedTakenAway)) {
            m_result.refusal = QStringLiteral("person without nights");
            return false;
        }
    }
    return true;
}

// A bed night is a row of a calendar day: a night past the calendar would
// be dropped, the persons billed for nights in no bar and their beds sold
// again. Such a stay is refused whole, naming the nights.
bool ReservationSave::stayInCalendar()
{
    if (m_persons.isEmpty() || m_nights <= 0)
        return true;
    QList<QDate> outside;
    for (int night = 0; night < m_nights; ++night) {
        const QDate day = m_arrival.addDays(night);
        if (m_sql.value(QStringLiteral("SELECT COUNT(*) FROM tdatum WHERE datum=?"), {dayNumber(day)}).toInt() == 0)
            outside.append(day);
    }
    if (outside.isEmpty())
        return !m_sql.failed();
    const QString reservation = m_new ? QStringLiteral("a new reservation")
                                      : QStringLiteral("reservation %1").arg(m_result.resNr);
    m_result.refusal = QStringLiteral("nights outside the calendar in %1: %2 to %3")
                           .arg(reservation, outside.first().toString(Qt::ISODate),
                                outside.last().toString(Qt::ISODate));
    return false;
}

void ReservationSave::writeHead()
{
    QString assignments = QStringLiteral("id_hostel=?, last_update=?, ankunft=?, dauer=?, abreise=?");
    QVariantList values = {m_hostelId, m_result.updateTime, dayNumber(m_arrival), m_nights,
                           dayNumber(m_arrival.addDays(m_nights))};
    for (const QString &column : kHeadColumns) {
        if (!m_form.contains(column))
            continue;
        assignments += QLatin1String(", ") + column + QLatin1String("=?");
        values.append(column == QLatin1String("id_parent") ? QVariant(groupHead()) : QVariant(field(column)));
    }
    if (m_form.contains(QStringLiteral("wichtig"))) {
        assignments += QLatin1String(", wichtig=?");
        values.append(importance(field(QStringLiteral("wichtig"))));
    }
    if (m_form.contains(QStringLiteral("bezahlt"))) {
        assignments += QLatin1String(", bezahlt=?");
        values.append(flag(QStringLiteral("bezahlt")) ? 1 : 0);
    }
    if (m_form.contains(QStringLiteral("erinnerung"))) {
        // No reminder is NULL here, whatever form the station gave it.
        const int reminder = field(QStringLiteral("erinnerung")).toInt();
        assignments += QLatin1String(", erinnerung=?");
        values.append(reminder > 0 ? QVariant(reminder) : QVariant());
    }
    values.append(m_result.reservationId);
    m_sql.exec(QLatin1String("UPDATE treservation SET ") + assignments
                   + QLatin1String(" WHERE reservation_id=?"),
               values);
}

// A station that made a group's head offline names it by its own number for
// the head until the server gives it one: a new reservation that names
// itself as its group's head (id_parent the reservation_id sent) heads its
// group under the number it gets here.
qint64 ReservationSave::groupHead() const
{
    const qint64 parent = field(QStringLiteral("id_parent")).toLongLong();
    if (m_new && parent != 0 && parent == field(QStringLiteral("reservation_id")).toLongLong())
        return m_result.reservationId;
    return parent;
}

// Persons keep their numbers; persons not sent any more are deleted.
void ReservationSave::writePersons()
{
    QMap<qint64, QMap<int, int>> oldNights;
    QSqlQuery nights = m_sql.query(QStringLiteral("SELECT id_person, datum, id_bett FROM tbelegung"
                                                  " JOIN tdatum ON id_datum=datum_id"
                                                  " JOIN tperson ON id_person=person_id"
                                                  " WHERE id_reservation=?"),
                                   {m_result.reservationId});
    while (nights.next())
        oldNights[nights.value(0).toLongLong()].insert(nights.value(1).toInt(), nights.value(2).toInt());
    m_sql.exec(QStringLiteral("DELETE FROM tbelegung WHERE id_person IN"
                              " (SELECT person_id FROM tperson WHERE id_reservation=?)"),
               {m_result.reservationId});

    QSet<qint64> before;
    QSqlQuery stored = m_sql.query(QStringLiteral("SELECT person_id FROM tperson WHERE id_reservation=?"),
                                   {m_result.reservationId});
    while (stored.next())
        before.insert(stored.value(0).toLongLong());

    QSet<qint64> kept;
    for (Person &person : m_persons) {
        const QString &i = person.firstIndex;
        const QVariantList values = {field(QLatin1String("id_gast") + i).toInt(),
                                     field(QLatin1String("id_alterskat") + i).toInt(),
                                     field(QLatin1String("geschlecht") + i).toInt(),
                                     field(QLatin1String("preis") + i), person.conflict};
        if (before.contains(person.personId)) {
            m_sql.exec(QStringLiteral("UPDATE tperson SET id_gast=?, id_alterskat=?, geschlecht=?,"
                                      " preis=?, konflikt=? WHERE person_id=?"),
                       values + QVariantList{person.personId});
        } else {
            m_sql.exec(QStringLiteral("INSERT INTO tperson (id_gast, id_alterskat, geschlecht,"
                                      " preis, konflikt, id_reservation) VALUES (?, ?, ?, ?, ?, ?)"),
                       values + QVariantList{m_result.reservationId});
            person.personId = m_sql.lastInsertId();
        }
        kept.insert(person.personId);
        if (person.conflict == 0 && !person.beds.isEmpty() && !writeNights(person, oldNights.value(person.personId))) {
            // Another person of the record holds the bed on one of its nights
            // (two stations put a person into the same bed): this one waits
            // in conflict instead of taking those nights away.
            person.conflict = person.beds.first();
            m_sql.exec(QStringLiteral("UPDATE tperson SET konflikt=? WHERE person_id=?"),
                       {person.conflict, person.personId});
        }
    }
    for (qint64 personId : qAsConst(before)) {
        if (!kept.contains(personId))
            m_sql.exec(QStringLiteral("DELETE FROM tperson WHERE person_id=?"), {personId});
    }
    for (auto it = m_personOfEntry.cbegin(); it != m_personOfEntry.cend(); ++it)
        m_result.personOfEntry.insert(it.key(), m_persons.at(it.value()).personId);
}

bool ReservationSave::writeNights(const Person &person, const QMap<int, int> &oldBedOfDay)
{
    QList<QPair<int, int>> nights;
    for (int night = 0; night < m_nights; ++night) {
        const int day = dayNumber(m_arrival.addDays(night));
        int bed = oldBedOfDay.value(day);
        if (!person.beds.contains(bed))
            bed = person.beds.first();
        if (m_nightsWritten.contains({day, bed}))
            return false;
        nights.append({day, bed});
    }
    for (const auto &night : qAsConst(nights)) {
        m_sql.exec(QStringLiteral("INSERT OR REPLACE INTO tbelegung (id_datum, id_bett, id_person)"
                                  " SELECT datum_id, ?, ? FROM tdatum WHERE datum=?"),
                   {night.second, person.personId, night.first});
        m_nightsWritten.insert(night);
    }
    return true;
}

void ReservationSave::writeExtras()
{
    m_sql.exec(QStringLiteral("DELETE FROM tzusatz_x_reservation WHERE id_reservation=?"),
               {m_result.reservationId});
    for (int j = 0; m_form.contains(QStringLiteral("z_anzahl%1").arg(j)); ++j) {
        const double quantity = field(QStringLiteral("z_anzahl%1").arg(j)).toDouble();
        if (quantity > 0)
            m_sql.exec(QStringLiteral("INSERT OR REPLACE INTO tzusatz_x_reservation"
                                      " (id_reservation, id_zusatzleistung, anzahl)"
                                      " VALUES (?, ?, ?)"),
                       {m_result.reservationId,
                        field(QStringLiteral("zusatzleistung_id%1").arg(j)).toInt(), quantity});
    }
}

// Stored payments are never changed here; the others are new. A payment
// the server holds on another reservation comes from a station that
// combines that reservation into this one: it moves here as it was taken
// (date, type, amount and text), so that the money stands once, on the day
// it changed hands. The reservation it left gets a new stamp, so that a
// station still showing the payment there saves nothing over the move
// unasked.
void ReservationSave::writePayments()
{
    for (int k = 0; m_form.contains(QStringLiteral("p_art%1").arg(k)); ++k) {
        const QString index = QString::number(k);
        const qint64 paymentId = field(QLatin1String("zahlung_id") + index).toLongLong();
        const qint64 owner = paymentId > 0 ? m_sql.value(QStringLiteral("SELECT id_reservation FROM tzahlung"
                                                                        " WHERE zahlung_id=?"),
                                                         {paymentId})
                                                 .toLongLong()
                                           : 0;
        if (owner != 0 && owner != m_result.reservationId) {
            m_sql.exec(QStringLiteral("UPDATE tzahlung SET id_reservation=? WHERE zahlung_id=?"),
                       {m_result.reservationId, paymentId});
            m_sql.exec(QStringLiteral("UPDATE treservation SET last_update=? WHERE reservation_id=?"),
                       {m_result.updateTime, owner});
            m_result.paymentsLeft.insert(owner);
        }
        if (owner != 0) {
            m_result.paymentOfEntry.insert(k, paymentId);
            continue;
        }
        const QString time = field(QLatin1String("p_datum") + index);
        m_sql.exec(QStringLiteral("INSERT INTO tzahlung (id_reservation, id_zahlungsart, datum,"
                                  " betrag, text) VALUES (?, ?, ?, ?, ?)"),
                   {m_result.reservationId, field(QLatin1String("p_art") + index).toInt(),
                    time.isEmpty() ? QDateTime::currentSecsSinceEpoch() : time.toLongLong(),
                    field(QLatin1String("p_betrag") + index), field(QLatin1String("p_text") + index)});
        m_result.paymentOfEntry.insert(k, m_sql.lastInsertId());
    }
}

// "NULL" is a station's word for no value. A person's agreed prices and its
// mark of the persons an interface paid for are kept under its own index on
// the bed it holds or asks for (PersonFields::fieldIndex); the mark of a
// person split off from the reservation the interface booked names that
// reservation after the number of persons.
void ReservationSave::writeFieldValues()
{
    m_sql.exec(QStringLiteral("DELETE FROM tresfeldwert WHERE id_reservation=?"
                              " AND id_resfeldtyp IN (?, ?, 13, 16)"),
               {m_result.reservationId, PersonFields::agreedPrices, PersonFields::paidByInterface});
    const QString insert = QStringLiteral("INSERT OR REPLACE INTO tresfeldwert"
                                          " (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                                          " VALUES (?, ?, ?, ?)");
    for (auto it = m_personOfEntry.cbegin(); it != m_personOfEntry.cend(); ++it) {
        const QString index = QString::number(it.key());
        const QString prices = field(QLatin1String("pricePerNight") + index);
        const QString paidFor = field(QLatin1String("paidByInterface") + index);
        const Person &person = m_persons.at(it.value());
        const int entryBed = field(QLatin1String("id_bett") + index).toInt();
        int bed = person.conflict;
        if (bed == 0 && person.beds.contains(entryBed))
            bed = entryBed;
        const QVariant fieldIndex = bed > 0 ? fieldIndexOf(person.personId, bed) : QVariant();
        QString bare = prices;
        bare.remove(QRegExp(QStringLiteral("[\\[\\]{}\" ,]")));
        if (fieldIndex.isValid() && !bare.isEmpty())
            m_sql.exec(insert, {m_result.reservationId, PersonFields::agreedPrices, fieldIndex, prices});
        if (fieldIndex.isValid() && paidFor.section(QLatin1Char('@'), 0, 0).toInt() > 0)
            m_sql.exec(insert, {m_result.reservationId, PersonFields::paidByInterface, fieldIndex, paidFor});
    }
    for (const auto &value : {qMakePair(13, QStringLiteral("qexDiscount")),
                              qMakePair(16, QStringLiteral("rate_id"))}) {
        const QString text = field(value.second);
        if (m_form.contains(value.second) && !text.isEmpty() && text != QLatin1String("NULL"))
            m_sql.exec(insert, {m_result.reservationId, value.first, 0, text});
    }
}

// Invalid when the person neither holds the bed nor waits for it.
QVariant ReservationSave::fieldIndexOf(qint64 personId, int bed)
{
    return m_sql.value(QStringLiteral("SELECT %1 FROM tperson p LEFT JOIN tbelegung b ON b.id_person=p.person_id"
                                      " WHERE p.person_id=? AND IFNULL(NULLIF(p.konflikt, 0), b.id_bett)=?"
                                      " LIMIT 1")
                           .arg(QLatin1String(PersonFields::fieldIndex)),
                       {personId, bed});
}

} // namespace server
