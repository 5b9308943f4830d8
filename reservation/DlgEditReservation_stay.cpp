#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clInterfacePayment.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "moCommon.h"
#include "sqlText.h"

namespace {

constexpr int emptyBed = 3;
constexpr int noShowState = 4;
// A configuration value above 0 scales interface prices by the reservation's
// own net amount against the interface's.
constexpr int interfaceScaleField = 83;

int configValue(int field)
{
    return clDB::instance()
        ->QueryValue(QStringLiteral("SELECT wert FROM tkonfig WHERE id_hostel=? AND id_feld=?"),
                     {moCommon::instance()->hostelId(), field})
        .toInt();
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
    if (common->ShowMaxDateMessage(arrival) && common->ShowMaxDateMessage(departure.addDays(-1))) {
        ui->dateEditDeparture->setDate(departure);
        refreshGuard = false;
        setModified();
        emitGroupResData();
        return;
    }
    ui->dateEditArrival->setDate(ui->dateEditDeparture->date().addDays(-nights));
    refreshGuard = false;
}

void DlgEditReservation::on_spinBoxDuration_valueChanged(int nights)
{
    if (refreshGuard)
        return;
    refreshGuard = true;
    const QDate arrival = ui->dateEditArrival->date();
    const QDate departure = arrival.addDays(nights);
    if (moCommon::instance()->ShowMaxDateMessage(departure.addDays(-1)) && repriceChangedStay(nights)) {
        ui->dateEditDeparture->setDate(departure);
        refreshGuard = false;
        setModified();
        emitGroupResData();
        return;
    }
    ui->spinBoxDuration->setValue(int(arrival.daysTo(ui->dateEditDeparture->date())));
    refreshGuard = false;
}

void DlgEditReservation::on_dateEditDeparture_dateChanged(const QDate &departure)
{
    if (refreshGuard)
        return;
    refreshGuard = true;
    const QDate arrival = ui->dateEditArrival->date();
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
        refreshGuard = false;
        setModified();
        emitGroupResData();
        return;
    }
    ui->dateEditDeparture->setDate(shown);
    refreshGuard = false;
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
    if (ui->comboBoxState->currentData().toInt() == noShowState) {
        record.insert(QStringLiteral("dauer"), newNights);
        refreshPersons();
        return true;
    }
    const QString paymentText =
        clInterfacePayment::storedText(record.value(QStringLiteral("reservation_id")));
    QString price;
    if (paymentText.isEmpty()) {
        const int agentInterface =
            clDB::instance()
                ->QueryValue(QStringLiteral("SELECT interface FROM tagent WHERE agent_id=?"),
                             {record.value(QStringLiteral("id_agent")).toInt()})
                .toInt();
        if (agentInterface > 0 && newNights < oldNights)
            showMessage(tr("VerkuerzenPreisKonnteNichtBerechnetWerden"), QMessageBox::Information,
                        QMessageBox::Ok);
    } else if (!interfaceNightlyPrice(paymentText, newNights, price)) {
        return false;
    }

    record.insert(QStringLiteral("dauer"), newNights);
    if (price.isEmpty()) {
        // The tables price the nights of the stay as the form shows it.
        record.insert(QStringLiteral("ankunft"), dateKeyText(ui->dateEditArrival->date()));
        clDB::instance()->CalcReservationPrices(record, oldNights);
    } else {
        for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++) {
            if (record.value(QStringLiteral("geschlecht") + i.text()).toInt() != emptyBed)
                record.insert(QStringLiteral("preis") + i.text(), price);
        }
    }
    refreshPersons();
    return true;
}

// The nightly price the interface's payment gives each person for newNights,
// or an empty price when the tables decide; false when scaling it would
// divide by an interface net amount of zero.
bool DlgEditReservation::interfaceNightlyPrice(const QString &paymentText, int newNights,
                                               QString &price)
{
    const clInterfacePayment payment(paymentText, false);
    int persons = 0;
    for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++) {
        if (record.value(QStringLiteral("geschlecht") + i.text()).toInt() != emptyBed)
            ++persons;
    }
    price = persons > 0 ? payment.nightlyPrice(newNights, persons) : QString();
    if (price.isEmpty() || configValue(interfaceScaleField) <= 0)
        return true;
    if (clDecimalString::isZero(payment.net())) {
        price.clear();
        showMessage(tr("MessageRepriceNotPossible"), QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    price = payment.nightlyPrice(newNights, persons, record.value(QStringLiteral("netto")).toString());
    return true;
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
    return showMessage(tr("Diese Reservation wurde per Schnittstelle bezahlt, wollen Sie fortfahren?"),
                       QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel)
           == QMessageBox::Ok;
}
