#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clInterfacePayment.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clStayPricing.h"
#include "moCommon.h"
#include "sqlText.h"

namespace {

using editorRecordKeys::noShowState;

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
        readStayExtraPrices();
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
    clDB::instance()->ReadExtraNightPrices(record, dateKeyText(ui->dateEditArrival->date()).toInt(),
                                           dateKeyText(ui->dateEditDeparture->date()).toInt());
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
    if (ui->comboBoxState->currentData().toInt() == noShowState) {
        record.insert(QStringLiteral("dauer"), newNights);
        refreshPersons();
        return true;
    }
    const QString paymentText =
        clInterfacePayment::storedText(record.value(QStringLiteral("reservation_id")));
    if (paymentText.isEmpty()) {
        const int agentInterface =
            clDB::instance()
                ->QueryValue(QStringLiteral("SELECT interface FROM tagent WHERE agent_id=?"),
                             {record.value(QStringLiteral("id_agent")).toInt()})
                .toInt();
        if (agentInterface > 0 && newNights < oldNights)
            showMessage(tr("VerkuerzenPreisKonnteNichtBerechnetWerden"), QMessageBox::Information,
                        QMessageBox::Ok);
    }
    if (clStayPricing::reprice(record, paymentText, ui->dateEditArrival->date(), newNights, oldNights)
        == clStayPricing::NotPossible) {
        showMessage(tr("MessageRepriceNotPossible"), QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    refreshPersons();
    return true;
}

// A stay that moves costs what the tables ask for its new nights, beds as
// extras. A price set for a person's stay apart from the tables is kept only
// when the user confirms it in words that name it; the question's default
// takes the tables' price. A reservation an interface paid is priced from
// the payment. False when the stay cannot be repriced, and then nothing has
// changed.
bool DlgEditReservation::repriceMovedStay(const QDate &arrival)
{
    const int nights = ui->spinBoxDuration->value();
    if (nights <= 0 || ui->comboBoxState->currentData().toInt() == noShowState) {
        record.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
        return true;
    }
    const QString paymentText =
        clInterfacePayment::storedText(record.value(QStringLiteral("reservation_id")));
    const QStringList kept = paymentText.isEmpty() ? confirmedSetPrices(arrival, nights) : QStringList();
    const clReservationDict before = record;
    if (clStayPricing::reprice(record, paymentText, arrival, nights, 0) == clStayPricing::NotPossible) {
        showMessage(tr("MessageRepriceNotPossible"), QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    for (const QString &i : kept) {
        for (const char *key : {"preis", "pricePerNight"})
            record.insert(QLatin1String(key) + i, before.value(QLatin1String(key) + i));
    }
    refreshPersons();
    return true;
}

// The persons whose price for the stay as it was is not the tables' and
// who keep it on the new nights, by the user's answer.
QStringList DlgEditReservation::confirmedSetPrices(const QDate &arrival, int nights)
{
    clDB *db = clDB::instance();
    clReservationDict tables = record;
    for (clKeyIndex i; tables.contains(QStringLiteral("preis") + i.text()); i++)
        tables.insert(QStringLiteral("pricePerNight") + i.text(), QString());
    tables.insert(QStringLiteral("dauer"), nights);
    clReservationDict moved = tables;
    db->CalcReservationPrices(tables, 0);
    moved.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
    db->CalcReservationPrices(moved, 0);
    QStringList kept;
    for (clKeyIndex i; record.contains(QStringLiteral("preis") + i.text()); i++) {
        const QString &n = i.text();
        if (record.value(QStringLiteral("geschlecht") + n).toInt() == editorRecordKeys::emptyBed
            || clDecimalString::isZero(
                clDecimalString::subtract(clDB::PersonStayPrice(record, n), clDB::PersonStayPrice(tables, n))))
            continue;
        const QString price = clDecimalString::roundDefault(record.value(QStringLiteral("preis") + n).toString());
        const QString guest = record.value(QStringLiteral("gast") + n).toString();
        const QString bed = record.value(QStringLiteral("bett-N") + n).toString();
        const QString person = guest.isEmpty() ? bed : QStringLiteral("%1 (%2)").arg(guest, bed);
        const QString table = clDecimalString::roundDefault(moved.value(QStringLiteral("preis") + n).toString());
        if (showMessage(tr("KeepSetPriceOnMove %1 %2 %3").arg(person, price, table), QMessageBox::Question,
                        QMessageBox::Yes | QMessageBox::No, QString(), QMessageBox::No)
            == QMessageBox::Yes)
            kept.append(n);
    }
    return kept;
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
