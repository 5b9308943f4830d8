#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "DlgEditGuestDetails.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "ZusatzleistungenModel.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clPersonFieldIndex.h"
#include "expiryDate.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

namespace {

using editorRecordKeys::emptyBed;
using editorRecordKeys::guestKey;

constexpr int nightColumnWidth = 46;
constexpr int fullTableNights = 7;
constexpr int unscrolledNights = 8;

// The document's expiry in a free field of the panel reads in the program's
// date form, as the birth date beside it; the others as they are stored.
bool isExpiryField(const QString &setting)
{
    return setting == QLatin1String("ScannerFieldExpireDate");
}

QString shownFreeField(const QString &setting, const QString &stored)
{
    return isExpiryField(setting) ? shownExpiry(stored) : stored;
}

QString keptFreeField(const QString &setting, const QString &typed, const QString &stored)
{
    return isExpiryField(setting) ? keptExpiry(typed, stored) : typed;
}

// A birth date typed and not yet taken (another window took the focus)
// belongs to the person it was typed for: a panel that shows nobody or
// another person shows no more of it.
void dropUntakenTyping(clDateEditWithPopup *birthDate)
{
    birthDate->setDate(birthDate->takenDate());
}

} // namespace

void DlgEditReservation::tableViewPersonenClicked(const QModelIndex &index)
{
    selectPerson(index.row());
}

void DlgEditReservation::tableViewPersonenRightMouseClick(int row)
{
    selectPerson(row);
}

void DlgEditReservation::personselection_change(int row)
{
    selectPerson(row);
}

// Saving the panel's input for the person shown before may wait for the
// server, and a removal stored in the background renumbers the persons
// meanwhile: the person chosen is found again by number after the wait, and
// when she has gone nobody is selected. The table marks the person the panel
// shows, whatever row was clicked.
void DlgEditReservation::selectPerson(int row)
{
    if (row == selectedPerson) {
        markSelectedRow();
        return;
    }
    const ChosenPerson chosen = choosePerson(personsModel->personIndex(row));
    if (applyPersonPanel()) {
        const bool gone = row >= 0 && (row = rowOfIndex(findChosenPerson(chosen))) < 0;
        if (gone || row != selectedPerson)
            showSelectedPerson(row, gone);
    }
    markSelectedRow();
}

void DlgEditReservation::showSelectedPerson(int row, bool gone)
{
    selectedPerson = row;
    selectedKey = choosePerson(personsModel->personIndex(row));
    selectedPersonGone = gone;
    dropUntakenTyping(ui->dateEditPersonGeburtstag);
    updatePersonTitle();
    personlist_changed();
    showPersonDetail();
    if (row >= 0)
        ui->groupBoxPersonen->setEnabled(true);
}

void DlgEditReservation::markSelectedRow()
{
    if (selectedPerson < 0)
        personsView->clearSelection();
    else if (personsView->currentIndex().row() != selectedPerson)
        personsView->selectRow(selectedPerson);
}

int DlgEditReservation::rowOfIndex(const QString &index) const
{
    for (int row = 0; !index.isEmpty() && row < personsModel->rowCount(); ++row) {
        if (personsModel->personIndex(row) == index)
            return row;
    }
    return -1;
}

void DlgEditReservation::updatePersonTitle()
{
    int persons = 0;
    for (clKeyIndex i; record.contains(QStringLiteral("geschlecht") + i.text()); i++) {
        if (record.value(QStringLiteral("geschlecht") + i.text()).toInt() != emptyBed)
            ++persons;
    }
    QString title;
    if (selectedPerson < 0) {
        // The title must fit the panel's width: a bed change stored at once
        // says what it did by the beds it touched.
        title = (!storedNote.isEmpty()  ? storedNote
                 : selectedPersonGone ? tr("Person no longer here")
                                      : tr("Kein Bett selektiert"))
                + QLatin1Char(' ')
                + (persons == 1 ? tr("(Total: 1 Person)")
                                : tr("(Total: %1 Personen)").arg(persons));
    } else {
        title = tr("Person") + QStringLiteral(": ") + intToText(selectedPerson + 1)
                + QStringLiteral(" / ") + intToText(persons)
                + adminIdSuffix(personsModel->guestId(selectedPerson));
    }
    ui->groupBoxPersonen->setTitle(title);
}

void DlgEditReservation::clearPersonDetail()
{
    for (QLineEdit *field : {ui->lineEditPersonName, ui->lineEditPersonVorname,
                             ui->lineEditPersonPassnummer, ui->lineEditPersonMore1,
                             ui->lineEditPersonMore2})
        field->clear();
    ui->checkBoxPersonGeburtstag->setChecked(false);
    dropUntakenTyping(ui->dateEditPersonGeburtstag);
    ui->dateEditPersonGeburtstag->hide();
    ui->tableWidgetPricePerNight->setColumnCount(0);
    ui->tableWidgetPricePerNight->setRowCount(1);
}

void DlgEditReservation::showPersonDetail()
{
    const QString i = personsModel->personIndex(selectedPerson);
    // A refresh under the user's typing (a background save, an update pass)
    // leaves the typed guest data and price of the same person in place. A
    // price typed for a person no longer shown is entered for nobody.
    const bool keepTyped = panelTypedFor && isShownPerson(*panelTypedFor, i);
    if (!keepTyped)
        panelTypedFor.reset();
    QString droppedPrice;
    if (priceTypedFor && !isShownPerson(*priceTypedFor, i)) {
        droppedPrice = ui->lineEditPersonPrice->text();
        priceTypedFor.reset();
        ui->lineEditPersonPrice->setModified(false);
    }
    refreshGuard = true;
    const int guest = personsModel->guestId(selectedPerson);
    int extraHeight = 0;
    // Price, gender and age group are the person's, with or without a
    // guest: what the panel shows is what a change of one of them keeps of
    // the others.
    if (!i.isEmpty())
        showPersonAttributes(i);
    if (guest <= 0 || i.isEmpty()) {
        panelGuest.clear();
        clearPersonDetail();
    } else {
        if (!keepTyped)
            showPanelGuest(i);
        extraHeight = showPricePerNight(i);
    }
    placeForExtraHeight(extraHeight);
    refreshGuard = false;
    if (!droppedPrice.isEmpty())
        showMessage(tr("PricePersonGone %1").arg(droppedPrice), QMessageBox::Warning, QMessageBox::Ok);
}

bool DlgEditReservation::isShownPerson(const ChosenPerson &person, const QString &index) const
{
    return !index.isEmpty() && person.resNr == record.value(QStringLiteral("res_nr"))
           && person.key.indexIn(record) == index.toInt();
}

void DlgEditReservation::showPersonAttributes(const QString &i)
{
    if (!priceTypedFor)
        ui->lineEditPersonPrice->setText(
            clDecimalString::roundDefault(record.value(QStringLiteral("preis") + i).toString()));
    ui->comboBoxPersonGeschlecht->setCurrentIndex(record.value(QStringLiteral("geschlecht") + i).toInt());
    const QString ageGroup = record.value(QStringLiteral("id_alterskat") + i).toString();
    clDB::instance()->FillComboBox(ui->comboBoxPersonAltersgruppe,
                                   QStringLiteral("SELECT alterskat_id, bezeichnung FROM talterskat WHERE "
                                                  "id_hostel=? AND (bezeichnung NOT LIKE '(%' OR "
                                                  "alterskat_id=?) ORDER BY pos"),
                                   0, false, {moCommon::instance()->hostelId(), ageGroup.toInt()});
    ui->comboBoxPersonAltersgruppe->setCurrentIndex(ui->comboBoxPersonAltersgruppe->findData(ageGroup));
}

void DlgEditReservation::showPanelGuest(const QString &i)
{
    moCommon *common = moCommon::instance();
    const clGuestDict person = personGuest(i);
    panelGuest = scannedGuest(i).isEmpty() ? person : clGuestDict();
    ui->lineEditPersonName->setText(person.value(QStringLiteral("name")).toString());
    ui->lineEditPersonVorname->setText(person.value(QStringLiteral("vorname")).toString());
    // A birth date being typed for this person stays as typed.
    const int birthday = person.value(QStringLiteral("geburtsdatum")).toInt();
    if (!ui->dateEditPersonGeburtstag->hasUntakenText()) {
        ui->checkBoxPersonGeburtstag->setChecked(birthday != 0);
        ui->dateEditPersonGeburtstag->setVisible(birthday != 0);
        if (birthday != 0)
            ui->dateEditPersonGeburtstag->setDate(QDate::fromString(intToText(birthday), QStringLiteral("yyyyMMdd")));
    }
    ui->comboBoxPersonLand->setCurrentIndex(
        ui->comboBoxPersonLand->findData(person.value(QStringLiteral("id_land")).toString()));
    ui->comboBoxPersonNationalitaet->setCurrentIndex(
        ui->comboBoxPersonNationalitaet->findData(person.value(QStringLiteral("id_passland")).toString()));
    ui->lineEditPersonPassnummer->setText(person.value(QStringLiteral("pass_nummer")).toString());
    const QString column1 = extraGuestField1.isEmpty() ? QString() : common->guestFieldColumn(extraGuestField1);
    const QString column2 = extraGuestField2.isEmpty() ? QString() : common->guestFieldColumn(extraGuestField2);
    ui->lineEditPersonMore1->setText(
        column1.isEmpty() ? QString() : shownFreeField(extraGuestField1, person.value(column1).toString()));
    ui->lineEditPersonMore2->setText(
        column2.isEmpty() ? QString() : shownFreeField(extraGuestField2, person.value(column2).toString()));
}

// The agreed prices of the person's nights, one column each, with the tariff
// price of the night in the tooltip; the extra height the table needs.
int DlgEditReservation::showPricePerNight(const QString &i)
{
    QTableWidget *table = ui->tableWidgetPricePerNight;
    table->setColumnCount(0);
    table->setRowCount(1);
    const int bed = personBed(i);
    if (!record.contains(QStringLiteral("reservation_id")) || bed <= 0)
        return 0;
    clDB *db = clDB::instance();
    QString list = record.value(QStringLiteral("pricePerNight") + i).toString();
    if (list.isEmpty())
        list = db->QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert WHERE id_reservation=? "
                                             "AND id_resfeldtyp=11 AND resfeldindex=?"),
                              {record.value(QStringLiteral("reservation_id")),
                               clPersonFieldIndex::ofRecord(record).of(
                                   record.value(QStringLiteral("person_id") + i).toInt(),
                                   clPersonFieldIndex::bedOf(record, i))})
                   .toString();
    QStringList items = clDB::ParsePriceList(list);
    items.removeAll(QString());
    const int n = items.size();
    table->setColumnCount(n >= 1 && n <= fullTableNights ? n + 1 : n);
    for (int column = 0; column < table->columnCount(); ++column) {
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        table->setColumnWidth(column, nightColumnWidth);
    }
    const QDate arrival = arrivalDay();
    for (int night = 0; night < n; ++night) {
        QString price = items.at(night).trimmed();
        price.replace(QLatin1Char(','), QLatin1Char('.'));
        const QString text = clDecimalString::roundDefault(QString::number(price.toDouble(), 'f', 2));
        auto *header = new QTableWidgetItem(shownDayMonth(arrival.addDays(night)));
        table->setHorizontalHeaderItem(night, header);
        auto *cell = new QTableWidgetItem(text);
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->setToolTip(tr("Agreed: %1\nCurrent: %2").arg(text, currentNightPrice(i, bed, night)));
        table->setItem(0, night, cell);
    }
    if (n >= 1 && n <= fullTableNights) {
        table->setHorizontalHeaderItem(n, new QTableWidgetItem(QString()));
        auto *filler = new QTableWidgetItem(QString());
        filler->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(0, n, filler);
    }
    return n <= unscrolledNights ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1;
}

void DlgEditReservation::placeForExtraHeight(int extraHeight)
{
    ui->tableWidgetPricePerNight->setFixedHeight(48 + extraHeight);
    QRect box = ui->groupBoxPersonen->geometry();
    box.setHeight(285 + extraHeight);
    ui->groupBoxPersonen->setGeometry(box);
    ui->groupBoxPreise->move(ui->groupBoxPreise->x(), 500 + extraHeight);
    const int rowHeight = moCommon::instance()->dialogTableRowHeight();
    const int extras = qMin(int((extrasModel->rowCount() + 0.2) * rowHeight), extrasTableRect.height());
    QRect splitter = ui->splitterWrap->geometry();
    splitter.setHeight(485 + extraHeight - extras);
    ui->splitterWrap->setGeometry(splitter);
    ui->tableViewZusatzleistungen->move(ui->tableViewZusatzleistungen->x(), 639 + extraHeight - extras);
    const QTabBar *tabs = ui->tabWidget->tabBar();
    resize(width(), formHeight + extraHeight + (tabs->isVisible() ? tabs->height() + 1 : 0));
}

void DlgEditReservation::refreshPersons()
{
    personsModel->loadPersons(record, scannedGuestTexts());
    followSelectedPerson();
    updatePersonTitle();
    showPersonDetail();
    updateTotals();
    const bool hasGuest = !ui->lineEditGuest->text().isEmpty();
    personsView->setEnabled(!readOnly);
    ui->groupBoxPersonen->setEnabled(personsModel->rowCount() > 0 && selectedPerson >= 0);
    enablePersonGuestFields(hasGuest);
    ui->pushButtonOk->setEnabled(record.value(QStringLiteral("id_gast")).toInt() != 0 && !readOnly);
    if (!ui->pushButtonOk->isEnabled() && !readOnly)
        ui->pushButtonGuestEdit->setEnabled(false);
    else
        ui->pushButtonGuestEdit->setEnabled(hasGuest);
}

// A person's gender, age group and price are set from the start; her guest
// once the reservation has its main guest (its guest line says so until
// then): a guest typed for a bed first would be typed again as the main
// guest, one person as two guests.
void DlgEditReservation::enablePersonGuestFields(bool enabled)
{
    for (QWidget *field : std::initializer_list<QWidget *>{
             ui->lineEditPersonName, ui->lineEditPersonVorname, ui->checkBoxPersonGeburtstag,
             ui->dateEditPersonGeburtstag, ui->comboBoxPersonLand, ui->comboBoxPersonNationalitaet,
             ui->lineEditPersonPassnummer, ui->lineEditPersonMore1, ui->lineEditPersonMore2,
             ui->pushButtonPersonSet, ui->pushButtonPersonEdit, ui->pushButtonPersonLookUp,
             ui->pushButtonPassReader})
        field->setEnabled(enabled);
}

// The selection stays with its person by number; a person that left (split
// off, removed) leaves no selection behind, and no other person takes its
// row. A person not yet stored is known by its bed until the save numbers it.
void DlgEditReservation::followSelectedPerson()
{
    if (selectedPerson < 0)
        return;
    const QVariant shown = record.value(QStringLiteral("res_nr"));
    const bool numbered = selectedKey.resNr.toInt() != 0;
    int index = !numbered || shown == selectedKey.resNr ? selectedKey.key.indexIn(record) : -1;
    for (clKeyIndex i; index < 0 && selectedKey.key.personId == 0 && record.contains(QStringLiteral("geschlecht") + i.text()); i++) {
        if (thEditResPersonenViewActions::PersonKey::of(record, i.number()).bedId == selectedKey.key.bedId)
            index = i.number();
    }
    const int row = index >= 0 ? rowOfIndex(QString::number(index)) : -1;
    selectedPersonGone = row < 0 && (!numbered || shown == selectedKey.resNr);
    selectedPerson = row;
    selectedKey = choosePerson(personsModel->personIndex(row));
    markSelectedRow();
}

void DlgEditReservation::gender_changed(int gender)
{
    genderFromTable = true;
    if (ui->comboBoxPersonGeschlecht->currentIndex() != gender)
        ui->comboBoxPersonGeschlecht->setCurrentIndex(gender);
    else if (!refreshGuard)
        personAttributeChanged();
}

void DlgEditReservation::on_comboBoxPersonGeschlecht_currentIndexChanged(int)
{
    if (!refreshGuard)
        personAttributeChanged();
}

void DlgEditReservation::on_comboBoxPersonAltersgruppe_currentIndexChanged(int)
{
    if (refreshGuard)
        return;
    refreshGuard = true;
    computePersonPrice(false);
    refreshGuard = false;
    personsModel->rowChanged(selectedPerson);
    setModified();
}

void DlgEditReservation::on_lineEditPersonName_textChanged(const QString &)
{
    searchPersonGastId();
}

void DlgEditReservation::on_lineEditPersonVorname_textChanged(const QString &)
{
    searchPersonGastId();
}

// After a save the stored order of the persons comes back: the panel goes
// on with the person on that bed.
void DlgEditReservation::showPersonOnBed(int bedId)
{
    for (int row = 0; row < personsModel->rowCount(); ++row) {
        if (personsModel->bedId(row) == bedId) {
            personsView->selectRow(row);
            selectPerson(row);
            return;
        }
    }
}

// The selected person's own guest while the panel shows her names (as
// stored, or as this editor last read her when she was deleted elsewhere),
// else 0: names typed over hers make a new guest for the person. A guest is
// known by her number: another guest of the same name, in this reservation
// or elsewhere, is another guest.
int DlgEditReservation::searchPersonGastId()
{
    const QString index = selectedPersonIndex();
    const int own = index.isEmpty() ? 0 : record.value(guestKey + index).toInt();
    const clGuestDict shown = own > 0 ? personGuest(index) : clGuestDict();
    const auto named = [&shown](const char *key, const QLineEdit *field) {
        return shown.value(QLatin1String(key)).toString().compare(field->text(), Qt::CaseInsensitive) == 0;
    };
    const int guest =
        own > 0 && named("name", ui->lineEditPersonName) && named("vorname", ui->lineEditPersonVorname) ? own : 0;
    // The words are kept by their key, so that a change of language finds
    // the same words in the new one.
    const char *wording = guest == 0 ? QT_TR_NOOP("Add/Set") : QT_TR_NOOP("Update");
    ui->pushButtonPersonSet->setProperty(editorRecordKeys::personSetWording, QByteArray(wording));
    ui->pushButtonPersonSet->setText(tr(wording));
    return guest;
}

void DlgEditReservation::personPanelTyped()
{
    if (refreshGuard || panelTypedFor || selectedPersonIndex().isEmpty())
        return;
    panelTypedFor = choosePerson(selectedPersonIndex());
    showChangeMark();
}

bool DlgEditReservation::applyPersonPanel()
{
    if (!panelTypedFor)
        return true;
    if (!panelDatesAccepted(selectedPersonIndex()))
        return false;
    on_pushButtonPersonSet_clicked();
    return true;
}

// The birth date and the document's expiry typed in the panel are checked
// as the guest editor and its details window check them; a refused one says
// so and keeps the focus.
bool DlgEditReservation::panelDatesAccepted(const QString &index)
{
    if (clDateEditWithPopup::refuseInvalidIn(ui->groupBoxPersonen))
        return false;
    const clGuestDict shown = personGuest(index);
    moCommon *common = moCommon::instance();
    for (const auto &free : panelFreeFields()) {
        const QString stored = shown.value(common->guestFieldColumn(free.first)).toString();
        if (isExpiryField(free.first) && !DlgEditGuestDetails::expiryAccepted(free.second, shownExpiry(stored)))
            return false;
    }
    return true;
}

// The panel's free fields with the settings that name their guest fields.
QVector<QPair<QString, QLineEdit *>> DlgEditReservation::panelFreeFields() const
{
    QVector<QPair<QString, QLineEdit *>> fields;
    if (!extraGuestField1.isEmpty())
        fields.append({extraGuestField1, ui->lineEditPersonMore1});
    if (!extraGuestField2.isEmpty())
        fields.append({extraGuestField2, ui->lineEditPersonMore2});
    return fields;
}

// The guest data typed in the panel goes to the selected person's guest (a
// new one when the names typed are not hers).
void DlgEditReservation::on_pushButtonPersonSet_clicked()
{
    const QString index = selectedPersonIndex();
    if (index.isEmpty() || !panelDatesAccepted(index))
        return;
    panelTypedFor.reset();
    clDB *db = clDB::instance();
    const int found = searchPersonGastId();
    // A scanned guest not yet stored keeps what the document gave.
    clGuestDict guest = scannedGuest(index);
    clGuestDict base = guest.isEmpty() ? clGuestDict() : scannedGuests.value(index).base;
    scannedGuests.remove(index);
    if (guest.isEmpty() && found == 0) {
        guest.insert(QStringLiteral("gast_id"), 0);
        guest.insert(QStringLiteral("vorname"), ui->lineEditPersonVorname->text());
        guest.insert(QStringLiteral("name"), ui->lineEditPersonName->text());
        guest.insert(QStringLiteral("bemerkungen"), QString());
    } else if (guest.isEmpty()) {
        // The panel's guest as it was read when shown; another guest of the
        // reservation as it is now.
        guest = panelGuest.value(QStringLiteral("gast_id")).toInt() == found ? panelGuest : db->GetGast(found);
        base = guest;
    }
    guest.insert(QStringLiteral("id_land"), ui->comboBoxPersonLand->currentData());
    if (ui->checkBoxPersonGeburtstag->isChecked())
        guest.insert(QStringLiteral("geburtsdatum"), dateKeyText(ui->dateEditPersonGeburtstag->takenDate()));
    else
        guest.insert(QStringLiteral("geburtsdatum"), 0);
    guest.insert(QStringLiteral("pass_nummer"), ui->lineEditPersonPassnummer->text());
    guest.insert(QStringLiteral("id_passland"), ui->comboBoxPersonNationalitaet->currentData());
    moCommon *common = moCommon::instance();
    for (const auto &free : panelFreeFields()) {
        const QString stored = guest.value(common->guestFieldColumn(free.first)).toString();
        guest.insert(common->guestFieldKey(free.first), keptFreeField(free.first, free.second->text(), stored));
    }
    // The save waits for the server and may ask: the person is looked up
    // again after it.
    const ChosenPerson chosen = choosePerson(index);
    const int saved = storePersonGuest(guest, base);
    const QString current = saved != 0 ? findChosenPerson(chosen) : QString();
    if (!current.isEmpty())
        record.insert(QStringLiteral("id_gast") + current, saved);
    showMainGuest();
    refreshPersons();
    // Nothing stored (the other station's version taken, or refused): the
    // reservation is as it was.
    if (saved != 0)
        setModified();
}
