#include "clDB.h"

#include "clBedNights.h"
#include "clCrossChange.h"
#include "clCurrentUser.h"
#include "clOfflineBase.h"
#include "clOfflineConflict.h"
#include "clMsgBox.h"
#include "clOfflineReservationSave.h"
#include "clReadBeforeSave.h"
#include "clRemoteDB.h"
#include "clRequestKey.h"
#include "clUpdateWaiter.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// A saved reservation has a number; 0 is a refusal and -1 a record without
// number (local numbers are -2 and below).
bool isSaved(int result)
{
    return result != 0 && result != -1;
}

// A payment the server booked carries its number from now on, so that the
// caller's next save of the same record does not book it again.
void takePaymentNumbers(clReservationDict &record, const clDict &reply)
{
    for (clKeyIndex k; record.contains(QLatin1String("p_art") + k.text()); k++) {
        const QString key = QLatin1String("zahlung_id") + k.text();
        if (reply.value(key).toInt() > 0)
            record.insert(key, reply.value(key));
    }
}

// New payments get their temporary numbers before the first send, so that
// the server's answer names them by the number the replica keeps when the
// save ends offline: an answer read later from the server's key store then
// renumbers the right payment.
void numberNewPayments(clDB &db, clReservationDict &record)
{
    int next = db.QueryValue(QStringLiteral("SELECT MIN(-1, COALESCE(MIN(zahlung_id) - 1, -1))"
                                            " FROM tzahlung"))
                   .toInt();
    for (clKeyIndex k; record.contains(QLatin1String("p_art") + k.text()); k++) {
        const QString key = QLatin1String("zahlung_id") + k.text();
        if (record.value(key).toInt() == 0)
            record.insert(key, next--);
    }
}

} // namespace

int clDB::UpdateReservation(clReservationDict &record, int mode)
{
    Q_UNUSED(mode)
    return storeReservation(record, nullptr);
}

int clDB::UpdateReservationUnlessChanged(clReservationDict &record, clDict &held,
                                         const clReservationDict &base)
{
    held.clear();
    return storeReservation(record, &held, base);
}

bool clDB::everyPersonHasNights(const clReservationDict &record)
{
    // Entries of one person number are one person on several beds; entries
    // without a number are new persons of their own. A stored person is
    // checked only when its bed was taken away here (-1).
    const bool noNights = record.contains(QStringLiteral("dauer")) && record.value(QStringLiteral("dauer")).toInt() <= 0;
    QMap<QString, bool> placed;
    for (clKeyIndex i; record.contains(QLatin1String("id_bett") + i.text()); i++) {
        const QString personId = record.value(QLatin1String("person_id") + i.text()).toString();
        const int bed = record.value(QLatin1String("id_bett") + i.text()).toInt();
        const bool stored = personId.toLongLong() != 0;
        if (stored && bed >= 0)
            continue;
        const QString person = stored ? personId : QLatin1Char('#') + i.text();
        placed[person] = placed.value(person)
                         || (bed > 0 && !noNights) || record.value(QLatin1String("konflikt") + i.text()).toInt() != 0;
    }
    return !placed.values().contains(false);
}

bool clDB::stayWithoutNights(const clReservationDict &record)
{
    return record.contains(QStringLiteral("dauer")) && record.value(QStringLiteral("dauer")).toInt() <= 0
        && record.contains(QStringLiteral("id_bett0"));
}

QList<QDate> clDB::nightsOutsideCalendar(const clReservationDict &record)
{
    QList<QDate> outside;
    const QDate arrival = dateFromKeyText(record.value(QStringLiteral("ankunft")).toString());
    const int nights = record.value(QStringLiteral("dauer")).toInt();
    if (!record.contains(QStringLiteral("id_bett0")) || !arrival.isValid() || nights <= 0
        || QueryValue(QStringLiteral("SELECT COUNT(*) FROM tdatum")).toInt() == 0)
        return outside;
    QSet<QString> days;
    QSqlQuery query = OpenQuery(QStringLiteral("SELECT datum FROM tdatum WHERE datum>=? AND datum<?"),
                                {dateKeyText(arrival).toInt(), dateKeyText(arrival.addDays(nights)).toInt()}, true);
    while (query.next())
        days.insert(query.value(0).toString());
    for (int night = 0; night < nights; ++night) {
        if (!days.contains(dateKeyText(arrival.addDays(night))))
            outside.append(arrival.addDays(night));
    }
    return outside;
}

int clDB::storeReservation(clReservationDict &record, clDict *held, const clReservationDict &base)
{
    if (!record.contains(QStringLiteral("res_nr")))
        return -1;
    if (!clCurrentUser::mayChange())
        return 0;
    if (stayWithoutNights(record)) {
        const int number = record.value(QStringLiteral("res_nr")).toInt();
        showMessage(number > 0 ? tr("StayWithoutNights %1").arg(number) : tr("NewStayWithoutNights"),
                    QMessageBox::Warning, QMessageBox::Ok);
        return 0;
    }
    if (!everyPersonHasNights(record)) {
        showMessage(tr("PersonWithoutNights"), QMessageBox::Warning, QMessageBox::Ok);
        return 0;
    }
    const QList<QDate> outside = nightsOutsideCalendar(record);
    if (!outside.isEmpty()) {
        const int number = record.value(QStringLiteral("res_nr")).toInt();
        showMessage(number > 0 ? tr("StayOutsideCalendar %1 %2 %3")
                                     .arg(number)
                                     .arg(shownDate(outside.first()), shownDate(outside.last()))
                               : tr("NewStayOutsideCalendar %1 %2").arg(shownDate(outside.first()), shownDate(outside.last())),
                    QMessageBox::Warning, QMessageBox::Ok);
        return 0;
    }
    record.insert(QStringLiteral("id_db_benutzer"), clCurrentUser::id());
    const QString resNrText = record.value(QStringLiteral("res_nr")).toString();
    record.insert(QStringLiteral("check_crosschange"), true);

    // The key goes with this one save only, and with its queue row when the
    // save goes offline: the server may have taken it before the reply was lost.
    const QString key = clRequestKey::create();
    numberNewPayments(*this, record);
    StoreDerivedFigures(record);
    int result = 0;
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0) && held && !m_pRemoteDB->holdsChangedSaves()
        && clReadBeforeSave::heldInReplica(*this, record, *held)) {
        if (!held->isEmpty())
            return 0;
        // Not read, the save is not sent: the read's failure is its answer,
        // as a failed send's would be, and it is kept here as such a save is.
        m_pRemoteDB->SetOffline(QStringLiteral("clReadBeforeSave::heldInReplica"), resNrText,
                                QStringLiteral("UpdateFailed"));
    }
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0)) {
        m_pCommon->writeLogTimed(QStringLiteral("Post UpdateReservation1"));
        clDict params = record;
        params.insert(clRequestKey::field(), key);
        if (held)
            params.insert(QStringLiteral("crosschange_hold"), 1);
        const clDict reply = m_pRemoteDB->SendRequest(QStringLiteral("updatereservation.php"), params);
        m_pCommon->writeLogTimed(QStringLiteral("Post UpdateReservation2"));
        if (held && ReplyOk(reply) && reply.value(QStringLiteral("crosschange_held")).toBool()) {
            *held = reply;
            return 0;
        }
        const QList<int> bookedElsewhere = clBedNights::bookedElsewhere(reply);
        if (!bookedElsewhere.isEmpty()) {
            clBedNights::tellBookedElsewhere(*this, record, bookedElsewhere);
            return 0;
        }
        if (namesUnknownGuest(reply)) {
            showMessage(tr("ReservationNamesDeletedGuest %1").arg(reply.value(QStringLiteral("unknown_guest")).toInt()),
                        QMessageBox::Warning, QMessageBox::Ok);
            return 0;
        }
        if (refusedForReason(reply)) {
            showMessage(tr("ReservationRefused %1").arg(reply.value(QStringLiteral("error")).toString()),
                        QMessageBox::Warning, QMessageBox::Ok);
            return 0;
        }
        if (ReplyOk(reply)) {
            result = reply.value(QStringLiteral("res_nr")).toInt();
            clUpdateWaiter::waitForPass();
            m_pCommon->writeLogTimed(QStringLiteral("Post UpdateReservation3 (after syncWait)"));
            if (result > 0 && reply.contains(QStringLiteral("updatetime")))
                record.insert(QStringLiteral("last_update"), reply.value(QStringLiteral("updatetime")));
            clReadBeforeSave::noteOwnSave(reply);
            takePaymentNumbers(record, reply);
            // Open again by this station's own save: nothing to tell it later.
            if (record.value(QStringLiteral("status")).toInt() != 5)
                clOfflineConflict::forgetOwnCancellation(*this, result);
            // Nor is an earlier refusal of the replay's to tell.
            clOfflineConflict::forgetBedConflictRefused(*this, result);
            if (reply.value(QStringLiteral("crosschange")).toBool())
                showMessage(tr("UpdateReservationCrosschange."), QMessageBox::Information,
                            QMessageBox::Ok);
        } else {
            clOfflineBase::keepSent(*this, key, params);
            m_pRemoteDB->SetOffline(QStringLiteral("updatereservation.php"), resNrText,
                                    reply.value(QStringLiteral("rawData")).toString());
        }
    }
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0))
        return result;

    result = clOfflineReservationSave(*this, record, key, base).save();
    if (result != 0)
        WarnOfflineStored();
    else if (!everyPersonHasNights(record))
        showMessage(tr("PersonWithoutNights"), QMessageBox::Warning, QMessageBox::Ok);
    return result;
}

void clDB::StoreDerivedFigures(clReservationDict &record)
{
    const int resNr = record.value(QStringLiteral("res_nr")).toInt();
    const clReservationDict stored = resNr != 0 ? GetReservation(resNr) : clReservationDict();
    record.insert(QStringLiteral("netto"), NetAsStored(record, stored));
    MarkPaidAsStored(record);
}

void clDB::MarkPaidAsStored(clReservationDict &record)
{
    QSet<qint64> own;
    for (clKeyIndex k; record.contains(QLatin1String("p_betrag") + k.text()); k++)
        own.insert(record.value(QLatin1String("zahlung_id") + k.text()).toLongLong());
    clReservationDict counted = record;
    // The persons of a reservation not stored yet may be listed by their
    // beds only.
    for (clKeyIndex i; counted.contains(QLatin1String("id_bett") + i.text()); i++) {
        if (!counted.contains(QLatin1String("person_id") + i.text()))
            counted.insert(QLatin1String("person_id") + i.text(), 0);
    }
    clKeyIndex next;
    while (counted.contains(QLatin1String("p_betrag") + next.text()))
        next++;
    QSqlQuery held = OpenQuery(QStringLiteral("SELECT zahlung_id, betrag FROM tzahlung JOIN treservation"
                                              " ON id_reservation=reservation_id WHERE res_nr=? AND res_nr<>0"),
                               {record.value(QStringLiteral("res_nr"))});
    while (held.next()) {
        if (own.contains(held.value(0).toLongLong()))
            continue;
        counted.insert(QLatin1String("p_betrag") + next.text(), held.value(1).toString());
        next++;
    }
    // The extras cost what the nights of the stay being stored cost, not
    // what they cost when the record was read.
    const QDate arrival = QDate::fromString(record.value(QStringLiteral("ankunft")).toString(),
                                            QStringLiteral("yyyyMMdd"));
    int departure = record.value(QStringLiteral("abreise")).toInt();
    if (departure == 0)
        departure = dateKeyText(arrival.addDays(record.value(QStringLiteral("dauer")).toInt())).toInt();
    ReadExtraNightPrices(counted, dateKeyText(arrival).toInt(), departure);
    MarkPaid(counted);
    record.insert(QStringLiteral("bezahlt"), counted.value(QStringLiteral("bezahlt")));
}

bool clDB::CheckInReservation(int resNr)
{
    const clReservationDict shown = GetReservation(resNr);
    clReservationDict record = shown;
    MarkPaidAsStored(record);
    if (!TestCheckInMsg(record))
        return false;
    record.insert(QStringLiteral("status"), 3);
    return isSaved(clCrossChange::storeReservation(*this, record, shown));
}

bool clDB::CheckOutReservation(int resNr)
{
    const clReservationDict shown = GetReservation(resNr);
    clReservationDict record = shown;
    MarkPaidAsStored(record);
    // An unpaid stay is not checked out; the user learns that nothing
    // happened and what to do first.
    if (IsUnpaid(record)) {
        showMessage(tr("CheckOutRefusedUnpaid. %1").arg(resNr), QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    record.insert(QStringLiteral("status"), 6);
    return isSaved(clCrossChange::storeReservation(*this, record, shown));
}
