/*
 * Creates a new reservation from a selection of beds and nights, optionally as an extension of
 * reservation extendResNr, and stores it. createFromSelection first asks for confirmation through
 * manyBedsConfirmed and minimumStayAccepted; for an extension, wholeStay makes the minimum stay be
 * judged on the combined length. It then builds a record with head fields, one person per
 * selection entry, prices and default extras, and hands it to UpdateReservation. Occupant carries
 * one person's bed, guest, gender and age group from the old record to the new one.
 */
#include "DlgEditReservation.h"

#include "SetZusatzStandardModel.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "moCommon.h"
#include "sqlText.h"
#include "editorRecordKeys.h"

#include <QQueue>

#include <algorithm>

namespace {

using editorRecordKeys::emptyBed;

// Channels set for an extension: continuedChannel when at least one of its beds is selected again,
// and movedChannel when none is. defaultChannel applies when no channel has been configured.
constexpr int continuedChannel = 5;
constexpr int movedChannel = 6;
constexpr int defaultChannel = 9;

struct Occupant
{
    int bed = 0;
    int guest = 0;
    int gender = 0;
    int ageGroup = 0;
};

// Reads the person with index text k from a record whose person fields carry k as a suffix, as in
// id_bett0.
Occupant occupantOf(const clReservationDict &record, const QString &k)
{
    return {record.value(QStringLiteral("id_bett") + k).toInt(),
            record.value(QStringLiteral("id_gast") + k).toInt(),
            record.value(QStringLiteral("geschlecht") + k).toInt(),
            record.value(QStringLiteral("id_alterskat") + k).toInt()};
}

struct Stay
{
    QDate arrival;
    int nights = 0;
};

// The stay the guests will have: an extension lengthens the stay of the
// reservation it continues.
Stay wholeStay(const clReservationDict &extended, const QDate &arrival, int nights)
{
    // A record without res_nr, such as the empty one used when nothing is extended, leaves the
    // stay as given. Otherwise the stay runs from the earlier arrival to the later departure: an
    // old stay arriving on day 0 for 3 nights, extended from day 3 for 2 nights, gives day 0 and 5
    // nights.
    const QDate departure = arrival.addDays(nights);
    if (!extended.contains(QStringLiteral("res_nr")))
        return {arrival, nights};
    const auto date = [&](const char *key) {
        return QDate::fromString(extended.value(QLatin1String(key)).toString(), QStringLiteral("yyyyMMdd"));
    };
    const QDate first = qMin(arrival, date("ankunft"));
    return {first, int(first.daysTo(qMax(departure, date("abreise"))))};
}

// True when the stay is long enough for every selected bed's contingent, or
// the user wants the reservation all the same.
bool minimumStayAccepted(clDB *db, const Stay &stay, const QList<int> &beds)
{
    const QDate &arrival = stay.arrival;
    const int nights = stay.nights;
    // Only the arrival day's online group is read, so that day's contingents decide the minimum
    // for the whole stay.
    const clDict day = db->QueryRecord(QStringLiteral("SELECT * FROM tdatum WHERE datum=?"),
                                       {dateKeyText(arrival).toInt()});
    for (int bed : beds) {
        // Entries without a bed row, such as the negated empty-bed entries, have no room and are
        // skipped.
        const QVariant room = db->QueryValue(QStringLiteral("SELECT id_zimmer FROM tbett WHERE bett_id=?"), {bed});
        if (!room.isValid())
            continue;
        const QVariant category =
            db->QueryValue(QStringLiteral("SELECT id_preiskat FROM tzimmer WHERE zimmer_id=?"), {room});
        // The minimum is the largest min_nacht among the contingents for that day's online group
        // and the room's price category; when none is found, it reads as 0.
        const int minimum =
            db->QueryValue(QStringLiteral("SELECT MAX(min_nacht) FROM tkontingent WHERE "
                                          "id_online_gr=? AND id_preiskat=?"),
                           {day.value(QStringLiteral("id_online_gr")), category})
                .toInt();
        // The first bed under its minimum asks the question once, and that answer decides for all
        // beds.
        if (nights < minimum) {
            // Booking under the minimum is the change: Enter and Escape book nothing.
            return confirmChange(DlgEditReservation::tr("MinStayGreaterThanDauer?"),
                                 DlgEditReservation::tr("MinStayDuration"), QMessageBox::Yes, QMessageBox::No,
                                 QMessageBox::Warning);
        }
    }
    return true;
}

// A selection over several beds is made in one stroke, and a right click
// may have stretched it: the user confirms it before anything is booked.
bool manyBedsConfirmed(int nights, const QList<int> &beds)
{
    // Only positive entries count as selected beds. For {12, -13, 14}, two beds are counted and
    // the user is asked, whereas a single bed goes through without a question.
    const int selected = int(std::count_if(beds.cbegin(), beds.cend(), [](int bed) { return bed > 0; }));
    if (selected < 2)
        return true;
    return confirmChange(DlgEditReservation::tr("NewReservationManyBeds %1 %2").arg(selected).arg(nights),
                         DlgEditReservation::tr("New reservation"));
}

} // namespace

int DlgEditReservation::createFromSelection(const QDate &arrival, int nights, const QList<int> &beds)
{
    clDB *db = clDB::instance();
    genderFromTable = false;
    const QDate departure = arrival.addDays(nights);
    clReservationDict extended;
    if (extendResNr > 0)
        extended = db->GetReservation(extendResNr);
    // Declining either question returns 0 before anything is written.
    if (!manyBedsConfirmed(nights, beds)
        || !minimumStayAccepted(db, wholeStay(extended, arrival, nights), beds))
        return 0;

    clReservationDict created{{QStringLiteral("allowKonflikt"), false},
                              {QStringLiteral("allowPart"), true},
                              {QStringLiteral("res_nr"), 0},
                              {QStringLiteral("ankunft"), dateKeyText(arrival)},
                              {QStringLiteral("dauer"), nights},
                              {QStringLiteral("abreise"), dateKeyText(departure)},
                              {QStringLiteral("status"), 0},
                              {QStringLiteral("id_parent"), 0},
                              {QStringLiteral("id_gast"), 0},
                              {QStringLiteral("bemerkung"), QString()}};
    created.insert(QStringLiteral("id_buchungskanal"), db->get_GlobalValue(QStringLiteral("DefBuchungskanal")));
    const QString rate = db->get_GlobalValue(QStringLiteral("DefQexRate"));
    // Without a default rate, the text NULL is stored, which showHeadFields treats as no rate.
    created.insert(QStringLiteral("rate_id"), rate.isEmpty() ? QStringLiteral("NULL") : rate);

    // Extending: persons of the old reservation stay on beds that are
    // selected again, the others move to the remaining selected beds.
    QVector<int> slotOf(beds.size(), -1);
    QQueue<Occupant> waiting;
    if (extendResNr > 0) {
        const clReservationDict shown = extended;
        // A reservation that is not yet in a group becomes its own group parent and is stored that
        // way. The new reservation then joins that group under the same main guest.
        if (extended.value(QStringLiteral("id_parent")).toInt() == 0) {
            extended.insert(QStringLiteral("id_parent"), extended.value(QStringLiteral("reservation_id")));
            clCrossChange::storeReservation(*db, extended, shown);
        }
        created.insert(QStringLiteral("id_parent"), extended.value(QStringLiteral("id_parent")));
        created.insert(QStringLiteral("id_gast"), extended.value(QStringLiteral("id_gast")));
        bool continued = false;
        // Each old person whose bed is selected again keeps that bed, with slotOf mapping the
        // selection index to the old person's index. The other old persons wait, in their old
        // order, for the remaining beds.
        for (clKeyIndex k; extended.contains(QStringLiteral("id_bett") + k.text()); k++) {
            const int m = beds.indexOf(extended.value(QStringLiteral("id_bett") + k.text()).toInt());
            if (m >= 0) {
                slotOf[m] = k.number();
                continued = true;
            } else {
                waiting.enqueue(occupantOf(extended, k.text()));
            }
        }
        created.insert(QStringLiteral("id_buchungskanal"), continued ? continuedChannel : movedChannel);
    }
    // ForceBuchungskanal set to 1 overrides every channel chosen above with 0; otherwise, an empty
    // channel falls back to defaultChannel.
    if (db->get_GlobalValue(QStringLiteral("ForceBuchungskanal")) == QLatin1String("1"))
        created.insert(QStringLiteral("id_buchungskanal"), 0);
    else if (created.value(QStringLiteral("id_buchungskanal")).toString().isEmpty())
        created.insert(QStringLiteral("id_buchungskanal"), defaultChannel);
    created.insert(QStringLiteral("bezahlt"), false);
    created.insert(QStringLiteral("id_land"), 0);
    created.insert(QStringLiteral("wichtig"), 0);
    created.insert(QStringLiteral("id_agent"),
                   db->get_GlobalValue(QStringLiteral("ForceAgent")) == QLatin1String("1") ? -1 : 0);
    created.insert(QStringLiteral("erinnerung"), false);

    // New persons get the hostel's first age group by pos, which is read only when beds were
    // selected.
    const int firstAgeGroup =
        beds.isEmpty() ? 0
                       : db->QueryValue(QStringLiteral("SELECT alterskat_id FROM talterskat WHERE "
                                                       "id_hostel=? ORDER BY pos"),
                                        {moCommon::instance()->hostelId()})
                             .toInt();
    const int mainGuest = created.value(QStringLiteral("id_gast")).toInt();
    // Each selection entry gets a person in this order of priority: the old person kept on that
    // bed; an empty bed for an entry of 0 or below, with the bed id negated; the next waiting old
    // person, moved onto this bed; the main guest when extending; and otherwise an unnamed person
    // with gender -1. Extending a stay on beds 12 and 13 to {13, 20, 21} keeps the person of 13 on
    // 13, moves the person of 12 to 20 and puts the main guest on 21.
    for (int m = 0; m < beds.size(); ++m) {
        const int entry = beds.at(m);
        Occupant person{entry, 0, -1, firstAgeGroup};
        if (slotOf.at(m) >= 0) {
            person = occupantOf(extended, intToText(slotOf.at(m)));
        } else if (entry <= 0) {
            person = {-entry, 0, emptyBed, -1};
        } else if (!waiting.isEmpty()) {
            const Occupant moved = waiting.dequeue();
            person = {entry, moved.guest, moved.gender, moved.ageGroup};
        } else if (extendResNr > 0) {
            person.guest = mainGuest;
        }
        db->SetPersonBed(created, m, person.bed, person.guest, person.gender, person.ageGroup, 0);
    }

    if (!beds.isEmpty()) {
        const int roomBeds =
            db->QueryValue(QStringLiteral("SELECT count(*) FROM tbett as b1 LEFT JOIN tbett as b2 ON "
                                          "b1.id_zimmer=b2.id_zimmer WHERE b1.bett_id=?"),
                           {created.value(QStringLiteral("id_bett0"))})
                .toInt();
        int realPersons = 0;
        for (int m = 0; m < beds.size(); ++m) {
            if (created.value(QStringLiteral("geschlecht") + intToText(m)).toInt() != emptyBed)
                ++realPersons;
        }
        // Occupancy counts only when the selection has as many entries as the first bed's room has
        // beds; it is then the number of non-empty beds, and otherwise 0 is passed to the price
        // lookups.
        const int occupancy = beds.size() == roomBeds ? realPersons : 0;
        for (int m = 0; m < beds.size(); ++m) {
            const QString i = intToText(m);
            const int bed = created.value(QStringLiteral("id_bett") + i).toInt();
            const int ageGroup = created.value(QStringLiteral("id_alterskat") + i).toInt();
            created.insert(QStringLiteral("preis") + i, db->GetStayPrice(bed, arrival, nights, ageGroup, occupancy));
            db->CalcPersonPrices(created, m, bed, arrival, nights, ageGroup, occupancy, 0);
        }
    }

    // Default extras with def_anz above 0 are read with one price per night, from arrival up to
    // the day before departure, joined by '|' in z_preise. Extras without any price in that range
    // are left out.
    db->QueryRowsMap(
        QStringLiteral("SELECT zusatzleistung_id, bezeichnung as z_bezeichnung, "
                       "GROUP_CONCAT(preis, '|') as z_preise, "
                       "def_anz as z_anzahl, def_type as z_def_type, def_anz as z_def_anz "
                       "FROM tzusatzleistung, tdatum LEFT JOIN tzusatz_preis ON "
                       "tzusatz_preis.id_zusatz_gr=tdatum.id_zusatz_gr AND "
                       "tzusatz_preis.id_zusatzleistung=zusatzleistung_id "
                       "WHERE datum>=? and datum<? and def_anz>0 GROUP BY zusatzleistung_id "
                       "HAVING COUNT(preis)>0 ORDER BY pos"),
        created, {dateKeyText(arrival).toInt(), dateKeyText(departure).toInt()});
    clDB::TakeExtraNightPrices(created);
    // Each extra's quantity is replaced by the default quantity that SetZusatzStandardModel gives
    // for this record.
    for (clKeyIndex j; created.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++)
        created.insert(QStringLiteral("z_anzahl") + j.text(),
                       SetZusatzStandardModel::defaultQuantity(created, j.text(), false).toDouble());

    const int number = db->UpdateReservation(created, 0);
    // A result of -1 from UpdateReservation becomes 0, so callers get 0 both when the user
    // declined and when storing failed.
    return number == -1 ? 0 : number;
}
