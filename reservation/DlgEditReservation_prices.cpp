#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "DlgInput.h"
#include "DlgSetZusatzStandard.h"
#include "ReservationPersonenModel.h"
#include "ReservationStatus.h"
#include "SetZusatzStandardModel.h"
#include "ZusatzleistungenModel.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clExtraQuantities.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clPaidSum.h"
#include "clQuantity.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QMenu>
#include <QStyle>

namespace {

using editorRecordKeys::emptyBed;

// An amount its field has already read in the user's form (clLineEdit
// hands it on with "." as the point); empty when it is no number.
QString takenAmount(const QString &text)
{
    return clDecimalString::isAmount(text) ? text.trimmed() : QString();
}

void showAmount(QLineEdit *field, const QString &amount)
{
    const QString text = clDecimalString::roundDefault(amount);
    field->setText(text);
    field->setToolTip(text);
}

void setNotZero(QWidget *widget, bool notZero)
{
    widget->setProperty("notZero", notZero);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

QString extraRule(const QString &column, const QVariant &extraId)
{
    return clDB::instance()
        ->QueryValue(QStringLiteral("SELECT ") + column
                         + QStringLiteral(" FROM tzusatzleistung WHERE zusatzleistung_id=?"),
                     {extraId})
        .toString();
}

// A price set for the stay is agreed for each of its nights: the nightly
// prices it replaces must not come back with a split or the server's net.
void setStayPrice(clReservationDict &record, const QString &i, const QString &price)
{
    record.insert(QStringLiteral("preis") + i, price);
    QStringList list;
    for (int night = 0; night < record.value(QStringLiteral("dauer")).toInt(); ++night)
        list.append(price);
    record.insert(QStringLiteral("pricePerNight") + i, clDB::ListToText(list));
}

} // namespace

int DlgEditReservation::personBed(const QString &index) const
{
    const int bed = record.value(QStringLiteral("id_bett") + index).toInt();
    return bed > 0 ? bed : record.value(QStringLiteral("konflikt") + index).toInt();
}

void DlgEditReservation::updateTotals()
{
    clDB *db = clDB::instance();
    const QString net = clDB::NetAsStored(record, storedRecord);
    const QString gross = db->CalcGrossPrice(record);
    showAmount(ui->lineEditPreiseNetto, net);
    showAmount(ui->lineEditPreiseBrutto, gross);
    QString percent = QStringLiteral("0");
    if (gross.toDouble() > 0)
        percent = clDecimalString::divideTo(clDecimalString::multiply(QStringLiteral("100"), net), gross, 0);
    const QString percentText = percent + QLatin1Char('%');
    ui->lineEditPreiseProzent->setText(percentText);
    ui->lineEditPreiseProzent->setToolTip(percentText);

    applyDefaultExtras(true);
    extrasModel->loadExtras(record);
    const QString extras = extrasModel->total();
    showAmount(ui->lineEditPreiseZusatz, extras);
    // The extras over nights of different prices may not end in cents; the
    // guest owes their sum in money, rounded once. A cancelled stay is owed
    // only as far as a cancellation charge is booked.
    const QString total = record.value(QStringLiteral("status")).toInt() == ReservationStatus::Storno
                              ? clDB::CancellationCharge(record)
                              : clDecimalString::roundDefault(clDecimalString::add(net, extras));
    showAmount(ui->lineEditPreiseTotal, total);
    const QString paid = clPaidSum::of(record);
    showAmount(ui->lineEditPreiseBezahlt, paid);
    openAmountText = clDecimalString::subtract(total, paid);
    showAmount(ui->lineEditPreiseOffen, openAmountText);

    const bool due = !clDecimalString::isZero(openAmountText, true);
    ui->lineEditPreiseOffen->setAutoFillBackground(true);
    ui->lineEditPreiseOffen->setPalette(QPalette());
    setNotZero(ui->lineEditPreiseOffen, due);
    setNotZero(ui->label_Due, due);
    updatePaidButton();
    if (db->get_GlobalValue(QStringLiteral("ForcePaymentType")) == QLatin1String("1"))
        ui->comboBoxPreiseZahlungsart->setCurrentIndex(-1);
    else
        ui->comboBoxPreiseZahlungsart->setCurrentIndex(ui->comboBoxPreiseZahlungsart->findData(
            intToText(db->get_GlobalValue(QStringLiteral("DefPaymentType")).toInt())));
    emitGroupResData();
}

// "Bezahlt" books what is owed as stored, counting what another station or
// the group booked since the editor read the reservation. A stay paid over
// owes nothing: a refund is an amount of its own, booked in the payments
// dialog, never the open amount booked as a negative payment.
void DlgEditReservation::updatePaidButton()
{
    const QString open = openAmountInReplica();
    const bool owed = owes(open);
    ui->comboBoxPreiseZahlungsart->setEnabled(owed && !readOnly);
    ui->pushButtonPreiseBezahlt->setEnabled(owed && !readOnly);
    ui->pushButtonPreiseBezahlt->setToolTip(
        owed || clDecimalString::isZero(open, true)
            ? QString()
            : tr("Paid over by %1. A refund is booked in the payments dialog.").arg(open.mid(1)));
}

bool DlgEditReservation::owesInReplica() const
{
    return owes(openAmountInReplica());
}

bool DlgEditReservation::owes(const QString &open)
{
    return !clDecimalString::isZero(open, true) && !open.startsWith(QLatin1Char('-'));
}

void DlgEditReservation::computePersonPrice(bool genderChanged)
{
    int person = selectedPerson;
    if ((person < 0 && !openedNew) || priceGuard)
        return;
    priceGuard = true;
    clDB *db = clDB::instance();
    bool useList = false;
    QComboBox *gender = ui->comboBoxPersonGeschlecht;
    QComboBox *ageGroup = ui->comboBoxPersonAltersgruppe;
    if (person < 0) {
        person = 0;
    } else {
        // Only the field the user changed is written, and the other where
        // the change of an empty bed calls for it: what the panel shows of
        // the other is no input.
        const QString i = intToText(person);
        const bool wasEmpty = record.value(QStringLiteral("geschlecht") + i).toInt() == emptyBed;
        bool writeGender = genderChanged;
        bool writeAgeGroup = !genderChanged;
        if (genderChanged) {
            if (gender->currentIndex() == emptyBed) {
                ageGroup->setCurrentIndex(-1);
                useList = writeAgeGroup = true;
            } else if (wasEmpty) {
                ageGroup->setCurrentIndex(0);
                useList = writeAgeGroup = true;
            }
        } else if (ageGroup->currentIndex() < 0) {
            gender->setCurrentIndex(emptyBed);
            writeGender = true;
        } else if (wasEmpty) {
            gender->setCurrentIndex(record.contains(QStringLiteral("geschlecht0"))
                                        ? record.value(QStringLiteral("geschlecht0")).toInt()
                                        : 0);
            writeGender = true;
        }
        if (writeGender)
            record.insert(QStringLiteral("geschlecht") + i, gender->currentIndex());
        if (writeAgeGroup)
            record.insert(QStringLiteral("id_alterskat") + i,
                          ageGroup->currentIndex() < 0 ? 0 : ageGroup->currentData().toInt());
    }
    const QString i = intToText(person);
    record.insert(QStringLiteral("dauer"), ui->spinBoxDuration->value());
    record.insert(QStringLiteral("ankunft"), dateKeyText(ui->dateEditArrival->takenDate()));
    db->RecalcPersonPrices(record);
    if (genderFromTable) {
        genderFromTable = false;
    } else if (openedNew) {
        for (clKeyIndex p; record.contains(QStringLiteral("preis") + p.text()); p++) {
            record.insert(QStringLiteral("preis") + p.text(),
                          record.value(QStringLiteral("preisBrutto") + p.text()));
            record.insert(QStringLiteral("pricePerNight") + p.text(), QString());
        }
        db->CalcReservationPrices(record, 0);
        useList = false;
    }
    if (!genderChanged && selectedPerson >= 0)
        priceFromTables(i);
    else if (useList)
        record.insert(QStringLiteral("preis") + i, record.value(QStringLiteral("preisBrutto") + i));
    refreshPersons();
    priceGuard = false;
}

// The person's nights at the tables' prices for its age group, bed and the
// stay shown; the other persons keep theirs.
void DlgEditReservation::priceFromTables(const QString &i)
{
    clReservationDict tables = record;
    for (clKeyIndex p; tables.contains(QStringLiteral("preis") + p.text()); p++)
        tables.insert(QStringLiteral("pricePerNight") + p.text(), QString());
    clDB::instance()->CalcReservationPrices(tables, 0);
    for (const char *key : {"preis", "pricePerNight"})
        record.insert(QLatin1String(key) + i, tables.value(QLatin1String(key) + i));
}

void DlgEditReservation::price_recalculate()
{
    openedNew = true;
    computePersonPrice(true);
    openedNew = false;
    setModified();
}

void DlgEditReservation::personAttributeChanged()
{
    refreshGuard = true;
    computePersonPrice(true);
    refreshGuard = false;
    personsModel->rowChanged(selectedPerson);
    setModified();
}

// Agreed nightly prices stay in the record until the reservation is saved,
// so that closing without saving leaves the replica as the server has it.
// The question about a paid reservation waits: one person's price goes to
// that person after it, found by number, or nowhere with a word.
void DlgEditReservation::price_changed(bool allPersons, int row, const QString &price,
                                       bool includeEmptyBeds)
{
    const QString shownIndex = personsModel->personIndex(row);
    if (!allPersons && shownIndex.isEmpty())
        return;
    const ChosenPerson person = choosePerson(shownIndex);
    if (!confirmInterfacePaidChange()) {
        showPersonDetail();
        return;
    }
    const int index = person.key.indexIn(record);
    if (!allPersons && (index < 0 || record.value(QStringLiteral("res_nr")) != person.resNr)) {
        showMessage(tr("PricePersonGone %1").arg(price), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    if (allPersons) {
        for (clKeyIndex p; record.contains(QStringLiteral("preis") + p.text()); p++) {
            if (includeEmptyBeds
                || record.value(QStringLiteral("geschlecht") + p.text()).toInt() != emptyBed)
                setStayPrice(record, p.text(), price);
        }
    } else {
        setStayPrice(record, intToText(index), price);
    }
    refreshPersons();
    setModified();
}

// A price with more decimals than the money has is refused by the field,
// which keeps it for correcting.
void DlgEditReservation::on_lineEditPersonPrice_editingFinished()
{
    clLineEdit *field = ui->lineEditPersonPrice;
    // Passing through the field without typing changes nothing. The price
    // typed is its person's, whichever row shows that person now.
    if (refreshGuard || !priceTypedFor || !field->isModified())
        return;
    const int index = priceTypedFor->key.indexIn(record);
    if (index < 0 || record.value(QStringLiteral("res_nr")) != priceTypedFor->resNr)
        return;
    const QString i = intToText(index);
    const QString shown = clDecimalString::roundDefault(record.value(QStringLiteral("preis") + i).toString());
    QString price;
    if (!field->takeAmount(price))
        return;
    priceTypedFor.reset();
    if (field->text().isEmpty()) {
        field->setText(shown);
        showMessage(tr("Please edit a number."), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    if (price.isEmpty())
        price = field->text();
    // Leaving the field unchanged must not flatten the agreed nightly prices.
    if (clDecimalString::isZero(clDecimalString::subtract(price, shown)))
        return;
    // The persons table lists the persons in the order of their indexes.
    price_changed(false, index, price, true);
}

void DlgEditReservation::personPriceTyped()
{
    if (!refreshGuard && !priceTypedFor && !selectedPersonIndex().isEmpty())
        priceTypedFor = choosePerson(selectedPersonIndex());
}

QString DlgEditReservation::currentNightPrice(const QString &i, int bedId, int night)
{
    clDB *db = clDB::instance();
    QMap<QString, int> regularBeds;
    QMap<QString, int> persons;
    QMap<QString, int> entries;
    db->CountRoomOccupancy(record, regularBeds, persons, entries);
    const int occupancy = clDB::PersonRoomOccupancy(record, i, regularBeds, persons, entries);
    return clDecimalString::roundDefault(db->GetPersonNightPrice(
        record, i.toInt(), bedId, arrivalDay(),
        record.value(QStringLiteral("dauer")).toInt(),
        record.value(QStringLiteral("id_alterskat") + i).toInt(), occupancy, 0, night, false));
}

// The prompt and the paid-by-interface question wait; an update pass may
// load the record anew meanwhile. The person and the night are found again
// after them by what a reload keeps: the reservation, the person's number
// and bed, and the night's date.
void DlgEditReservation::editPricePerNight(int row, QTableWidgetItem *item)
{
    const QString i = personsModel->personIndex(selectedPerson);
    if (row != 0 || !item || !item->tableWidget() || i.isEmpty() || !record.contains(QStringLiteral("reservation_id")))
        return;
    const int bed = personBed(i);
    if (bed <= 0 || !isNightOfTheStay(item->column()))
        return;
    const QVariant reservationId = record.value(QStringLiteral("reservation_id"));
    const QString personId = record.value(editorRecordKeys::personIdKey + i).toString();
    const QDate night = arrivalDay().addDays(item->column());
    const QString dateText = shownDate(night);
    QString answer;
    if (!DlgInput::askDailyPrice(this, dateText, item->text(), currentNightPrice(i, bed, item->column()), answer))
        return;
    const QString price = takenAmount(answer);
    if (price.isEmpty()) {
        showMessage(tr("Please edit a number."), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    if (!confirmInterfacePaidChange())
        return;
    int person = personRowOf(reservationId, personId, bed);
    const int column = int(arrivalDay().daysTo(night));
    if (person >= 0) {
        // Showing her saves the panel's input first, which may wait while a
        // background removal renumbers the persons.
        selectPerson(person);
        person = personRowOf(reservationId, personId, bed);
    }
    if (person < 0 || !isNightOfTheStay(column)) {
        showMessage(tr("The reservation changed while the price was asked: this person or the night %1 is no "
                       "longer in it. The price was not entered.")
                        .arg(dateText),
                    QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    setNightPrice(personsModel->personIndex(person), bed, column, price);
}

// The table's last column may be an empty filler, which is no night.
bool DlgEditReservation::isNightOfTheStay(int column) const
{
    return column >= 0 && column < record.value(QStringLiteral("dauer")).toInt()
           && column < ui->tableWidgetPricePerNight->columnCount();
}

QDate DlgEditReservation::arrivalDay() const
{
    return QDate::fromString(record.value(QStringLiteral("ankunft")).toString(), QStringLiteral("yyyyMMdd"));
}

int DlgEditReservation::personRowOf(const QVariant &reservationId, const QString &personId, int bed) const
{
    if (record.value(QStringLiteral("reservation_id")) != reservationId)
        return -1;
    for (int row = 0; row < personsModel->rowCount(); ++row) {
        const QString i = personsModel->personIndex(row);
        if (record.value(editorRecordKeys::personIdKey + i).toString() == personId && personBed(i) == bed)
            return row;
    }
    return -1;
}

// The table shows the person's nights; the person's price is their mean.
void DlgEditReservation::setNightPrice(const QString &i, int bed, int night, const QString &price)
{
    QTableWidget *table = ui->tableWidgetPricePerNight;
    QTableWidgetItem *cell = table->item(0, night);
    if (!cell) {
        cell = new QTableWidgetItem;
        table->setItem(0, night, cell);
    }
    const QString text = clDecimalString::roundDefault(price);
    cell->setText(text);
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->setToolTip(tr("Agreed: %1\nCurrent: %2").arg(text, currentNightPrice(i, bed, night)));

    QStringList list;
    QString sum = QStringLiteral("0");
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *nightCell = table->item(0, column);
        QString value = nightCell ? nightCell->text().trimmed() : QString();
        value.replace(QLatin1Char(','), QLatin1Char('.'));
        if (value.isEmpty())
            continue;
        list.append(value);
        sum = clDecimalString::add(sum, value);
    }
    record.insert(QStringLiteral("pricePerNight") + i, clDB::ListToText(list));
    if (!list.isEmpty())
        record.insert(QStringLiteral("preis") + i, clDB::NightlyMean(sum, int(list.size())));
    refreshPersons();
    setModified();
}

void DlgEditReservation::editDailyPriceShortcut()
{
    if (selectedPerson < 0)
        return;
    QTableWidget *table = ui->tableWidgetPricePerNight;
    QTableWidgetItem *item = table->currentItem();
    if (!item)
        item = table->item(0, table->currentColumn());
    editPricePerNight(0, item);
}

void DlgEditReservation::on_tableWidgetPricePerNight_cellDoubleClicked(int, int column)
{
    QTableWidget *table = ui->tableWidgetPricePerNight;
    QTableWidgetItem *item = table->item(0, column);
    editPricePerNight(0, item ? item : table->currentItem());
}

void DlgEditReservation::on_tableWidgetPricePerNight_customContextMenuRequested(const QPoint &position)
{
    QTableWidget *table = ui->tableWidgetPricePerNight;
    const QTableWidgetItem *clicked = table->itemAt(position);
    if (selectedPerson < 0 || !clicked)
        return;
    const int row = clicked->row();
    const int column = clicked->column();
    QMenu menu(this);
    QAction *price = menu.addAction(tr("&Price"));
    price->setShortcut(QKeySequence(QStringLiteral("P")));
    price->setData(0);
    if (menu.exec(QCursor::pos()) != price)
        return;
    // The table may have been filled again while the menu was open.
    if (QTableWidgetItem *item = table->item(row, column); item && selectedPerson >= 0)
        editPricePerNight(price->data().toInt(), item);
}

// A quantity is a decimal, as its cell read it; a zero entered for an extra
// without a booked quantity (-1) may take its default at the next totals.
void DlgEditReservation::zusatzleistungen_changed(int row, const QString &quantity)
{
    const QString j = intToText(row);
    const QString typed = takenAmount(quantity);
    if (typed.isEmpty()) {
        showMessage(tr("Please edit a number."), QMessageBox::Warning, QMessageBox::Ok);
        updateTotals();
        return;
    }
    const QString key = QStringLiteral("z_anzahl") + j;
    if (!clDecimalString::isZero(typed)) {
        record.insert(key, typed);
    } else if (record.contains(key)) {
        record.insert(key, record.value(key).toDouble() <= 0 ? -1 : 0);
    }
    updateTotals();
    setModified();
}

bool DlgEditReservation::applyDefaultExtras(bool fillNegatives)
{
    const QString ask = clDB::instance()->get_GlobalValue(QStringLiteral("AskServiceDefault"));
    const bool fillOnline = ask == QLatin1String("2") || ask == QLatin1String("3");
    const bool mayAsk = ask != QLatin1String("0") && ask != QLatin1String("2");
    bool nothingToAsk = true;
    for (clKeyIndex j; record.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const QString &n = j.text();
        const QString proposed = SetZusatzStandardModel::defaultQuantity(record, n, false);
        const QString current = record.value(QStringLiteral("z_anzahl") + n).toString();
        if (readOnly || clDecimalString::isZero(clDecimalString::subtract(proposed, current)))
            continue;
        const QVariant extraId = record.value(QStringLiteral("zusatzleistung_id") + n);
        const bool online3 = extraRule(QStringLiteral("online_type"), extraId) == QLatin1String("3");
        const QString type = extraRule(QStringLiteral("def_type"), extraId);
        const bool priceType = type == QLatin1String("4") || type == QLatin1String("5");
        const bool negative = current.toDouble() < 0;
        const bool storedPositive = record.value(QStringLiteral("z_def_anz") + n).toInt() > 0;
        const bool relevant = !clDecimalString::isZero(current) || storedPositive;
        if ((negative && fillNegatives) || (fillOnline && online3 && storedPositive)
            || (priceType && relevant))
            record.insert(QStringLiteral("z_anzahl") + n, proposed.toDouble());
        else if (mayAsk && relevant && !extraQuantityKept(n, proposed) && !extraAsStored(n, proposed))
            nothingToAsk = false;
    }
    return nothingToAsk;
}

// An extra whose quantity and default are those it had as stored was
// answered when it was stored: nothing the user changed since calls for
// asking about it again.
bool DlgEditReservation::extraAsStored(const QString &j, const QString &proposed) const
{
    const QString stored =
        clExtraQuantities::entryOf(storedRecord, record.value(QStringLiteral("zusatzleistung_id") + j));
    if (stored.isEmpty())
        return false;
    const QString quantity = clQuantity::of(record.value(QStringLiteral("z_anzahl") + j));
    const QString storedQuantity = clQuantity::of(storedRecord.value(QStringLiteral("z_anzahl") + stored));
    return clDecimalString::isZero(clDecimalString::subtract(quantity, storedQuantity))
           && clDecimalString::isZero(
               clDecimalString::subtract(proposed, SetZusatzStandardModel::defaultQuantity(storedRecord, stored, false)));
}

// The answer stands for the reservation on this station as long as neither
// the quantity nor its default changes.
QString DlgEditReservation::keptExtraName(const QString &j) const
{
    return QStringLiteral("keptExtra/%1/%2")
        .arg(record.value(QStringLiteral("reservation_id")).toInt())
        .arg(record.value(QStringLiteral("zusatzleistung_id") + j).toInt());
}

bool DlgEditReservation::extraQuantityKept(const QString &j, const QString &proposed) const
{
    const QStringList kept = clDB::instance()->get_Value(keptExtraName(j)).split(QLatin1Char('|'));
    const QString current = clQuantity::of(record.value(QStringLiteral("z_anzahl") + j));
    return kept.size() == 2 && clDecimalString::isZero(clDecimalString::subtract(kept.at(0), current))
           && clDecimalString::isZero(clDecimalString::subtract(kept.at(1), proposed));
}

bool DlgEditReservation::askDefaultExtras()
{
    QSet<int> settled;
    for (clKeyIndex j; record.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const QString proposed = SetZusatzStandardModel::defaultQuantity(record, j.text(), false);
        if (extraQuantityKept(j.text(), proposed) || extraAsStored(j.text(), proposed))
            settled.insert(record.value(QStringLiteral("zusatzleistung_id") + j.text()).toInt());
    }
    QSet<int> kept;
    if (!DlgSetZusatzStandard::execSetDefaults(record, settled, &kept))
        return false;
    if (record.value(QStringLiteral("reservation_id")).toInt() <= 0)
        return true;
    for (clKeyIndex j; record.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const QString &n = j.text();
        if (kept.contains(record.value(QStringLiteral("zusatzleistung_id") + n).toInt()))
            clDB::instance()->SetValue(keptExtraName(n),
                                       clQuantity::of(record.value(QStringLiteral("z_anzahl") + n))
                                           + QLatin1Char('|')
                                           + SetZusatzStandardModel::defaultQuantity(record, n, false));
    }
    return true;
}

void DlgEditReservation::fillDefaultExtras()
{
    const QString ask = clDB::instance()->get_GlobalValue(QStringLiteral("AskServiceDefault"));
    if (ask != QLatin1String("2") && ask != QLatin1String("3"))
        return;
    bool filled = false;
    for (clKeyIndex j; record.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const QString &n = j.text();
        if (extraRule(QStringLiteral("online_type"), record.value(QStringLiteral("zusatzleistung_id") + n))
                != QLatin1String("3")
            || !clDecimalString::isZero(clQuantity::of(record.value(QStringLiteral("z_anzahl") + n)))
            || record.value(QStringLiteral("z_def_anz") + n).toInt() == 0)
            continue;
        record.insert(QStringLiteral("z_anzahl") + n, SetZusatzStandardModel::defaultQuantity(record, n, true));
        filled = true;
    }
    if (filled)
        setModified();
}
