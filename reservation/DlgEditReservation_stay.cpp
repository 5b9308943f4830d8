#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clInterfacePayment.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clStayPricing.h"
#include "moCommon.h"
#include "sqlText.h"

namespace {

using editorRecordKeys::noShowState;

// Person i's prices as they stand, night by night where the nights differ:
// a mean names a price nobody set.
QString nightlyPrices(const clReservationDict &version, const QString &i)
{
    QStringList prices;
    for (const QString &night : clDB::PersonNightPrices(version, i))
        prices << clDecimalString::roundDefault(night);
    if (prices.isEmpty() || prices.count(prices.first()) == prices.size())
        prices = QStringList{clDecimalString::roundDefault(
            prices.isEmpty() ? version.value(QStringLiteral("preis") + i).toString() : prices.first())};
    return DlgEditReservation::tr("%1 a night").arg(prices.join(QStringLiteral(", ")));
}

// The payment text that prices the record's persons for a stay from
// `arrival`: the stays marked for one payment share it out in the order
// they were made, each for its nights as they are to be, not as the editor
// loaded them.
QString paymentForStayFrom(const clReservationDict &record, const QDate &arrival)
{
    clReservationDict stay = record;
    stay.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
    return clInterfacePayment::storedTextFor(stay);
}

} // namespace

// A refused date puts the field back to what it showed before, so that the
// three fields always describe one stay.
void DlgEditReservation::on_dateEditArrival_dateChanged(const QDate &arrival)
{
    if (refreshGuard)
        return;
    refreshGuard = true;
    moCommon *common = moCommon::instance();
    const int nights = ui->spinBoxDuration->value();
    const QDate departure = arrival.addDays(nights);
    if (common->ShowMaxDateMessage(arrival) && common->ShowMaxDateMessage(departure.addDays(-1))
        && repriceMovedStay(arrival)) {
        ui->dateEditDeparture->setDate(departure);
        readStayExtraPrices();
        refreshGuard = false;
        setModified();
        emitGroupResData();
        return;
    }
    ui->dateEditArrival->setDate(ui->dateEditDeparture->takenDate().addDays(-nights));
    refreshGuard = false;
}

void DlgEditReservation::on_spinBoxDuration_valueChanged(int nights)
{
    if (refreshGuard)
        return;
    refreshGuard = true;
    const QDate arrival = ui->dateEditArrival->takenDate();
    const QDate departure = arrival.addDays(nights);
    if (moCommon::instance()->ShowMaxDateMessage(departure.addDays(-1)) && repriceChangedStay(nights)) {
        ui->dateEditDeparture->setDate(departure);
        readStayExtraPrices();
        refreshGuard = false;
        setModified();
        emitGroupResData();
        return;
    }
    ui->spinBoxDuration->setValue(int(arrival.daysTo(ui->dateEditDeparture->takenDate())));
    refreshGuard = false;
}

void DlgEditReservation::on_dateEditDeparture_dateChanged(const QDate &departure)
{
    if (refreshGuard)
        return;
    refreshGuard = true;
    const QDate arrival = ui->dateEditArrival->takenDate();
    const QDate shown = arrival.addDays(ui->spinBoxDuration->value());
    int nights = int(arrival.daysTo(departure));
    if (nights < 1) {
        showMessage(tr("MessageDepartureBeforeArrival"), QMessageBox::Warning, QMessageBox::Ok);
        ui->dateEditDeparture->setDate(shown);
        refreshGuard = false;
        return;
    }
    const int longest = ui->spinBoxDuration->maximum();
    if (nights > longest) {
        nights = longest;
        ui->dateEditDeparture->setDate(arrival.addDays(longest));
    }
    if (moCommon::instance()->ShowMaxDateMessage(departure.addDays(-1)) && repriceChangedStay(nights)) {
        ui->spinBoxDuration->setValue(nights);
        readStayExtraPrices();
        refreshGuard = false;
        setModified();
        emitGroupResData();
        return;
    }
    ui->dateEditDeparture->setDate(shown);
    refreshGuard = false;
}

// The extras cost what the nights of the stay now shown cost: the total,
// "Bezahlt" and the paid mark the save stores agree.
void DlgEditReservation::readStayExtraPrices()
{
    clDB::instance()->ReadExtraNightPrices(record, dateKeyText(ui->dateEditArrival->takenDate()).toInt(),
                                           dateKeyText(ui->dateEditDeparture->takenDate()).toInt());
    updateTotals();
}

// The persons' prices for a stay of newNights; false when the stay cannot be
// repriced without a division by zero, and then nothing has changed.
bool DlgEditReservation::repriceChangedStay(int newNights)
{
    const int oldNights = record.value(QStringLiteral("dauer")).toInt();
    if (oldNights <= 0 || newNights <= 0) {
        showMessage(tr("MessageRepriceNotPossible"), QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    const clReservationDict before = record;
    if (ui->comboBoxState->currentData().toInt() == noShowState) {
        record.insert(QStringLiteral("dauer"), newNights);
        clExtraQuantities::followStay(before, record);
        refreshPersons();
        return true;
    }
    const QString paymentText = paymentForStayFrom(record, ui->dateEditArrival->takenDate());
    if (paymentText.isEmpty()) {
        const int agentInterface =
            clDB::instance()
                ->QueryValue(QStringLiteral("SELECT interface FROM tagent WHERE agent_id=?"),
                             {record.value(QStringLiteral("id_agent")).toInt()})
                .toInt();
        if (agentInterface > 0 && newNights < oldNights)
            showMessage(tr("VerkuerzenPreisKonnteNichtBerechnetWerden"), QMessageBox::Information,
                        QMessageBox::Ok);
        rememberStayBeforeChange();
    }
    if (clStayPricing::reprice(record, paymentText, ui->dateEditArrival->takenDate(), newNights,
                               paymentText.isEmpty() ? 0 : oldNights)
        == clStayPricing::NotPossible) {
        showMessage(tr("MessageRepriceNotPossible"), QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    clExtraQuantities::followStay(before, record);
    refreshPersons();
    return true;
}

// A stay that moves costs what the tables ask for its new nights, beds as
// extras; a reservation an interface paid is priced from the payment. False
// when the stay cannot be repriced, and then nothing has changed.
bool DlgEditReservation::repriceMovedStay(const QDate &arrival)
{
    const int nights = ui->spinBoxDuration->value();
    if (nights <= 0 || ui->comboBoxState->currentData().toInt() == noShowState) {
        record.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
        return true;
    }
    const QString paymentText = paymentForStayFrom(record, arrival);
    if (paymentText.isEmpty())
        rememberStayBeforeChange();
    const clReservationDict before = record;
    if (clStayPricing::reprice(record, paymentText, arrival, nights, 0) == clStayPricing::NotPossible) {
        showMessage(tr("MessageRepriceNotPossible"), QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    clExtraQuantities::followStay(before, record);
    refreshPersons();
    return true;
}

// The stay's set prices are asked about against the stay the user started
// from, however many dates were complete while typing.
void DlgEditReservation::rememberStayBeforeChange()
{
    if (!stayBeforeChange)
        stayBeforeChange = record;
}

// Leaving the arrival, the nights or the departure for another field of this
// editor puts the question; the keys that finished the field are spent by
// then. A question box or another window taking the focus puts none: the
// save asks at the latest.
void DlgEditReservation::stayFieldFocusChanged(QWidget *old, QWidget *now)
{
    if (!stayBeforeChange || !old || !now || !isAncestorOf(now))
        return;
    for (QWidget *field : {static_cast<QWidget *>(ui->dateEditArrival), static_cast<QWidget *>(ui->spinBoxDuration),
                           static_cast<QWidget *>(ui->dateEditDeparture)}) {
        const auto inField = [field](QWidget *w) { return w == field || field->isAncestorOf(w); };
        if (inField(old) && !inField(now)) {
            confirmSetPrices();
            return;
        }
    }
}

// A changed stay is priced from the tables; a person whose price for the
// stay before was set apart from the tables keeps it only when the user says
// so in a question that names the person, the price and the tables' new
// price. Its default takes the tables' price. Kept on a stay of another
// length, the set price holds for the nights the stay keeps, and added
// nights cost what the tables ask.
void DlgEditReservation::confirmSetPrices()
{
    if (!stayBeforeChange)
        return;
    const clReservationDict before = *stayBeforeChange;
    stayBeforeChange.reset();
    const QString arrivalKey = QStringLiteral("ankunft");
    const QString nightsKey = QStringLiteral("dauer");
    const bool moved = before.value(arrivalKey).toString() != record.value(arrivalKey).toString();
    const int oldNights = before.value(nightsKey).toInt();
    const int newNights = record.value(nightsKey).toInt();
    if (!moved && oldNights == newNights)
        return;
    const clReservationDict tables = fromTables(before);
    const clReservationDict newTables = fromTables(record);
    clReservationDict kept = before;
    if (oldNights != newNights)
        clStayPricing::reprice(kept, QString(), dateFromKeyText(record.value(arrivalKey).toString()),
                               newNights, qMin(oldNights, newNights));
    bool changed = false;
    for (clKeyIndex i; before.contains(QStringLiteral("preis") + i.text()); i++) {
        const QString &n = i.text();
        if (before.value(QStringLiteral("geschlecht") + n).toInt() == editorRecordKeys::emptyBed
            || clDecimalString::isZero(
                clDecimalString::subtract(clDB::PersonStayPrice(before, n), clDB::PersonStayPrice(tables, n))))
            continue;
        const QString now = shownIndexOf(before, n);
        if (now.isEmpty() || setSinceStayChange(before, n, newTables, now) || !keepsSetPrice(n, before, now, moved))
            continue;
        for (const char *key : {"preis", "pricePerNight"})
            record.insert(QLatin1String(key) + now, kept.value(QLatin1String(key) + n));
        changed = true;
    }
    if (changed) {
        refreshPersons();
        updateTotals();
    }
}

// A price typed or an age group chosen for the person since the stay
// changed is the user's answer for the new stay: the set price of the stay
// before must not replace it.
bool DlgEditReservation::setSinceStayChange(const clReservationDict &before, const QString &i,
                                            const clReservationDict &newTables, const QString &now) const
{
    const QString ageGroup = QStringLiteral("id_alterskat");
    return before.value(ageGroup + i).toInt() != record.value(ageGroup + now).toInt()
           || !clDecimalString::isZero(
               clDecimalString::subtract(clDB::PersonStayPrice(record, now), clDB::PersonStayPrice(newTables, now)));
}

// Every person of the version priced from the tables for its stay.
clReservationDict DlgEditReservation::fromTables(const clReservationDict &version)
{
    clReservationDict tables = version;
    for (clKeyIndex i; tables.contains(QStringLiteral("preis") + i.text()); i++)
        tables.insert(QStringLiteral("pricePerNight") + i.text(), QString());
    clDB::instance()->CalcReservationPrices(tables, 0);
    return tables;
}

// Where the person at index i of an earlier version of the record stands
// now: found by its number, a person not stored yet at its index; empty
// when it is gone.
QString DlgEditReservation::shownIndexOf(const clReservationDict &earlier, const QString &i) const
{
    const QString idKey = QStringLiteral("person_id");
    const int personId = earlier.value(idKey + i).toInt();
    if (personId <= 0)
        return record.contains(QStringLiteral("preis") + i) && record.value(idKey + i).toInt() <= 0 ? i : QString();
    for (clKeyIndex n; record.contains(QStringLiteral("preis") + n.text()); n++) {
        if (record.value(idKey + n.text()).toInt() == personId)
            return n.text();
    }
    return QString();
}

bool DlgEditReservation::keepsSetPrice(const QString &i, const clReservationDict &before, const QString &now,
                                       bool moved)
{
    const QString price = nightlyPrices(before, i);
    const QString person = personName(before, i.toInt());
    const QString table = nightlyPrices(record, now);
    const QString text = moved ? tr("KeepSetPriceOnMove %1 %2 %3") : tr("KeepSetPriceOnNewLength %1 %2 %3");
    return showMessage(text.arg(person, price, table), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                       QString(), QMessageBox::No)
           == QMessageBox::Yes;
}

// A person price of a reservation an interface has paid in full is changed
// only after the user confirmed it.
bool DlgEditReservation::confirmInterfacePaidChange()
{
    if (!record.contains(QStringLiteral("reservation_id"))
        || !clDecimalString::isZero(openAmountText, true))
        return true;
    const QString paymentText =
        clInterfacePayment::storedText(record.value(QStringLiteral("reservation_id")));
    if (paymentText.isEmpty())
        return true;
    const clInterfacePayment payment(paymentText, true);
    const QString shownNet = ui->lineEditPreiseNetto->text();
    if (shownNet.isEmpty()
        || !clDecimalString::isZero(clDecimalString::subtract(shownNet, payment.net()), true))
        return true;
    return confirmChange(tr("Diese Reservation wurde per Schnittstelle bezahlt, wollen Sie fortfahren?"),
                         QString(), QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Warning);
}
