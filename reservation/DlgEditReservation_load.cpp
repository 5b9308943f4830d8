/*
 * Builds the reservation editor once and then fills it from a stored reservation each time one is
 * opened or read again. initDialog wires the widgets, lists and tables a single time, guarded by
 * setUpDone. loadReservation reads the record by resNr, keeps it in record and storedRecord, and
 * passes it on to showHeadFields, showStay, the extras model and the persons model. While the code
 * itself changes widgets, refreshGuard stays set, so handlers that check it do not take those
 * changes for the user's. The on_ handlers at the end mark the dialog modified when the user edits
 * a field, and whether fields may be edited at all is decided during loading.
 */
#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "ReservationImportance.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "ZusatzleistungenModel.h"
#include "clAmountItemDelegate.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clUserIdentity.h"
#include "elidedCaption.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QDateTime>
#include <QHeaderView>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>

namespace {

// Status value of a cancelled reservation: it makes the dialog read-only, and it is the only state
// offered in the state list for such a record.
constexpr int cancelledState = 5;
// Days after departure during which a user without the ChangePaymentTime right may still edit a
// reservation; used when DbLLevelReservationEditLimit is empty.
constexpr int defaultEditLimitDays = 100;

QString settingText(const QString &name)
{
    return clDB::instance()->get_GlobalValue(name);
}

// A missing or non-numeric setting reads as 0, so each check below for 1 is false unless the
// setting is exactly 1.
int settingNumber(const QString &name)
{
    return settingText(name).toInt();
}

// The same reservation read again leaves a date still being typed as it is
// while the field has taken the stored date: the text is input until the
// user finishes it.
void showDate(clDateEditWithPopup *field, const QVariant &stored, bool keepTyped)
{
    // Stored dates are text in yyyyMMdd form; any other text gives an invalid QDate, which is
    // passed to the field as it is.
    const QDate date = QDate::fromString(stored.toString(), QStringLiteral("yyyyMMdd"));
    if (!keepTyped || !field->hasUntakenText() || field->takenDate() != date)
        field->setDate(date);
}

void selectByData(QComboBox *box, const QVariant &data)
{
    // findData gives -1 for a value the list lacks, and index -1 leaves the combo box with no item
    // shown rather than keeping the previous one.
    box->setCurrentIndex(box->findData(data));
}

QString iconLabel(const QString &text, const QString &image, const QString &marks)
{
    // text must hold a %1 placeholder, which receives a 12 by 12 pixel img tag for the image
    // followed by marks, so "Wichtig %1" with "*" reads as the word, the icon and one star.
    return text.arg(QStringLiteral("<img src=\"%1\" width=\"12\" height=\"12\">").arg(image) + marks);
}

} // namespace

void DlgEditReservation::initDialog()
{
    // Set for the whole setup so that handlers which check refreshGuard ignore the values filled
    // in here; it is released at the end.
    refreshGuard = true;
    clDB *db = clDB::instance();
    moCommon *common = moCommon::instance();
    const QString hostel = intToText(common->hostelId());

    // With setting 1 the confirm button saves and keeps the dialog open, and it is then labelled
    // Save instead of Ok.
    stayOpenAfterSave = settingNumber(QStringLiteral("FmEdResSaveButton")) == 1;
    ui->pushButtonOk->setText(stayOpenAfterSave ? tr("Save") : tr("Ok"));
    ui->groupBoxPersonen->setVisible(settingNumber(QStringLiteral("FmEdResHidePersonDetail")) != 1);
    const bool showBirthday = settingNumber(QStringLiteral("FmEdResShowBirthday")) == 1;
    ui->checkBoxPersonGeburtstag->setVisible(showBirthday);
    ui->dateEditPersonGeburtstag->setVisible(showBirthday);
    ui->dateEditPersonGeburtstag->setForBirthDates();

    // The template list is filled before the first entry is chosen, so index 0 is the first
    // template read.
    fillTemplateList();
    ui->comboBoxDruckvorlage->setMaxVisibleItems(15);
    ui->comboBoxDruckvorlage->setCurrentIndex(0);
    setUpOutputTools();

    // No reservation number is shown yet; loadReservation puts it in once a record has been read.
    showReservationNumber(QString());
    ui->checkBoxReminder->setChecked(false);
    ui->dateEditReminder->hide();
    ui->checkBoxImportant->setChecked(false);
    ui->checkBoxImportant_2->setChecked(false);
    fillHeadCombos();

    // A stay lasts at least one night; showStay raises the maximum when a stored stay is longer.
    ui->spinBoxDuration->setMinimum(1);
    ui->spinBoxDuration->setValue(1);
    ui->dateEditArrival->setDate(QDate::currentDate());
    ui->dateEditDeparture->setDate(QDate::currentDate());
    showArrivalTime(QString());

    // The extras model is owned by its table view, and it reports a finished load and each edit
    // through the two signals connected below.
    extrasModel = new ZusatzleistungenModel(ui->tableViewZusatzleistungen);
    QTableView *extras = ui->tableViewZusatzleistungen;
    extras->setModel(extrasModel);
    // Column 1 holds amounts and gets its own editor delegate; the other columns use the view's
    // default.
    extras->setItemDelegateForColumn(1, new clAmountItemDelegate(0, extras));
    extras->horizontalHeader()->hide();
    extras->verticalHeader()->hide();
    extras->verticalHeader()->setDefaultSectionSize(common->dialogTableRowHeight());
    // Column 0 takes whatever width is left, while columns 1 to 3 are fixed at 50, 50 and 60
    // pixels, read from widths at column - 1.
    extras->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const int widths[] = {50, 50, 60};
    for (int column = 1; column <= 3; ++column) {
        extras->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        extras->setColumnWidth(column, widths[column - 1]);
    }
    extras->setSelectionBehavior(QAbstractItemView::SelectRows);
    extras->setFont(common->dialogFont());
    // The designer geometry of the extras table and the splitter is kept once here.
    // zusatzleistungenLoaded resizes from these values, so repeated loads do not add up their
    // shifts.
    extrasTableRect = extras->geometry();
    splitterRect = ui->splitterWrap->geometry();
    connect(extrasModel, &ZusatzleistungenModel::signalZusatzleistungenLoaded, this,
            &DlgEditReservation::zusatzleistungenLoaded);
    connect(extrasModel, &ZusatzleistungenModel::signalZusatzleistungenChanged, this,
            &DlgEditReservation::zusatzleistungen_changed);

    const QString language = languageColumnSuffix(common->language());
    // The name column is chosen by the language suffix. pos/pos is 1 for a country with a nonzero
    // position and NULL when tlandpos has no row for it, so the first sort key only separates
    // countries that have a position from the rest; within each group, rows follow id_hostel, pos
    // and name.
    const QString countries = QStringLiteral("SELECT land_id, name_") + language
                              + QStringLiteral(" FROM tland LEFT JOIN tlandpos ON id_land=land_id "
                                               "ORDER BY pos/pos DESC, id_hostel, pos, name_")
                              + language;
    // Country of residence and nationality come from the same query, so both list the same
    // countries in the same order.
    db->FillComboBox(ui->comboBoxPersonLand, countries, 0, false);
    db->FillComboBox(ui->comboBoxPersonNationalitaet, countries, 0, false);
    // Age groups whose label starts with an opening parenthesis are left out of this list, whereas
    // the persons view below still gets every age group of the hostel.
    db->FillComboBox(ui->comboBoxPersonAltersgruppe,
                     QStringLiteral("SELECT alterskat_id, bezeichnung FROM talterskat WHERE "
                                    "id_hostel=? AND bezeichnung NOT LIKE '(%' ORDER BY pos"),
                     0, false, {common->hostelId()});
    // The four genders are added in order 0 to 3, without item data.
    for (int gender = 0; gender <= 3; ++gender)
        ui->comboBoxPersonGeschlecht->addItem(moCommon::genderName(gender));
    // chooseFreeGuestFields compares captions with label_16, so the designer captions must be in
    // place before it runs.
    chooseFreeGuestFields();
    setUpPersonsArea();

    ui->pushButtonPassReader->setVisible(common->passReaderEnabled());
    ui->comboBoxReserve->hide();
    ui->label_26->hide();

    QTableWidget *nights = ui->tableWidgetPricePerNight;
    nights->verticalHeader()->hide();
    nights->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    nights->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    nights->horizontalHeader()->setDefaultSectionSize(46);
    nights->verticalHeader()->setDefaultSectionSize(24);
    nights->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    nights->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    nights->setContextMenuPolicy(Qt::CustomContextMenu);
    // The P key opens the daily price editing only while the price table or one of its children
    // has focus, because of the WidgetWithChildrenShortcut context.
    auto *priceKey = new QShortcut(QKeySequence(QStringLiteral("P")), nights);
    priceKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(priceKey, &QShortcut::activated, this, &DlgEditReservation::editDailyPriceShortcut);

    db->FillComboBox(ui->comboBoxPreiseZahlungsart, db->PaymentTypesSQL(false), 0, false);
    // From here on, loadReservation no longer calls initDialog, so the wiring and connections are
    // made only once.
    setUpDone = true;
    refreshGuard = false;
}

// Fills the agent, rate, discount and booking channel lists from dictionaries of moCommon. The key
// of each entry becomes the item data, which showHeadFields later matches against the record.
void DlgEditReservation::fillHeadCombos()
{
    moCommon *common = moCommon::instance();
    const clDict positions = common->agentPositions();
    const clDict codes = common->contractCodes();
    // Each contract code gets as data the key of the first agent position whose value equals the
    // code, or an empty string when no position does.
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        QVariant agent = QString();
        for (auto p = positions.cbegin(); p != positions.cend(); ++p) {
            if (p.value().toString() == it.key()) {
                agent = p.key();
                break;
            }
        }
        ui->comboBoxAgent->addItem(it.value().toString(), agent);
    }
    const clDict conditions = common->conditionNames();
    for (auto it = conditions.cbegin(); it != conditions.cend(); ++it)
        ui->comboBoxQexRate->addItem(it.value().toString(), it.key());
    const clDict discounts = common->codeLabels();
    for (auto it = discounts.cbegin(); it != discounts.cend(); ++it)
        ui->comboBoxQexDiscount->addItem(it.value().toString(), it.key());
    const clDict channels = common->bookingChannels();
    for (auto it = channels.cbegin(); it != channels.cend(); ++it)
        ui->comboBoxBookingChannel->addItem(it.value().toString(), it.key());
    // The agent, rate and discount lists are sorted by their shown text; booking channels keep the
    // dictionary's order.
    for (QComboBox *box : {ui->comboBoxAgent, ui->comboBoxQexRate, ui->comboBoxQexDiscount})
        box->model()->sort(0);
}

// The two free fields of the person panel show the first two guest fields
// of these settings that name a field with a caption.
void DlgEditReservation::chooseFreeGuestFields()
{
    moCommon *common = moCommon::instance();
    QString caption1;
    QString caption2;
    // Settings are tried in this order, and those without a caption are skipped. With captions
    // only for ScannerFieldGender and ScannerFieldDocumentType, field 1 shows the gender setting
    // and field 2 the document type.
    for (const char *setting : {"ForceAdditionaGuestField", "ScannerFieldGender",
                                "ScannerFieldExpireDate", "ScannerFieldDocumentType"}) {
        const QString name = QLatin1String(setting);
        QString caption = common->guestFieldLabel(name);
        if (caption.isEmpty())
            continue;
        // The hostel may call the document's field as the person's gender
        // above it is called; the two must not read the same.
        if (caption.compare(ui->label_16->text(), Qt::CaseInsensitive) == 0)
            caption = tr("%1 (document)").arg(caption);
        // The first captioned setting fills field 1; the second fills field 2 and ends the search,
        // so any later setting is ignored.
        if (extraGuestField1.isEmpty()) {
            extraGuestField1 = name;
            caption1 = caption;
        } else {
            extraGuestField2 = name;
            caption2 = caption;
            break;
        }
    }
    setElidedCaption(ui->label_more1, caption1);
    // A field for which no setting was found is hidden together with its caption.
    ui->label_more1->setVisible(!extraGuestField1.isEmpty());
    ui->lineEditPersonMore1->setVisible(!extraGuestField1.isEmpty());
    setElidedCaption(ui->label_more2, caption2);
    ui->label_more2->setVisible(!extraGuestField2.isEmpty());
    ui->lineEditPersonMore2->setVisible(!extraGuestField2.isEmpty());
}

void DlgEditReservation::setUpPersonsArea()
{
    // The remark editor is created without a parent; adding it to the splitter below hands its
    // ownership to the splitter.
    remarkEdit = new QTextEdit;
    remarkEdit->setMinimumHeight(50);
    // Tab goes on to the next field, as in every other field of the editor.
    remarkEdit->setTabChangesFocus(true);
    connect(remarkEdit, &QTextEdit::textChanged, this,
            &DlgEditReservation::textEditRemarkTextChanged);
    personsView = new ReservationPersonenView(this);
    personsView->setMinimumHeight(50);
    // Tab goes on to the next field; the arrow keys move between cells.
    personsView->setTabKeyNavigation(false);
    // The remarks on top and the persons below share the vertical splitter, and
    // remarksSplitterMoved keeps both usable when the handle moves.
    ui->splitterWrap->setOrientation(Qt::Vertical);
    ui->splitterWrap->addWidget(remarkEdit);
    ui->splitterWrap->addWidget(personsView);
    ui->splitterWrap->setHandleWidth(8);
    // In reading order, a column at a time: in the left one below the
    // guest, above the extras; each shows when it has the keyboard.
    setTabOrder(ui->pushButtonGuestEmail, remarkEdit);
    setTabOrder(remarkEdit, personsView);
    setTabOrder(personsView, ui->tableViewZusatzleistungen);
    remarkEdit->setStyleSheet(QStringLiteral("QTextEdit:focus { border: 2px solid palette(highlight); }"));
    connect(ui->splitterWrap, &QSplitter::splitterMoved, this,
            &DlgEditReservation::remarksSplitterMoved);

    // The persons model is owned by its view. The view receives each age group id with its short
    // label for display.
    personsModel = new ReservationPersonenModel(personsView);
    personsView->setPersonenModel(personsModel);
    clDict ageGroups;
    clDB::instance()->QueryKeyValueMap(
        QStringLiteral("SELECT alterskat_id, abk FROM talterskat WHERE id_hostel=? ORDER BY pos"),
        ageGroups, {moCommon::instance()->hostelId()});
    personsView->setAgeGroups(ageGroups);

    // The view's edits and requests reach the dialog only through these connections. The model
    // reports changes to the person list, which resize the splitter through personlist_changed.
    connect(personsView, &QAbstractItemView::clicked, this,
            &DlgEditReservation::tableViewPersonenClicked);
    connect(personsView, &ReservationPersonenView::signalRightMouseClick, this,
            &DlgEditReservation::tableViewPersonenRightMouseClick);
    connect(personsView, &ReservationPersonenView::signalChangeGeschlecht, this,
            &DlgEditReservation::gender_changed);
    connect(personsView, &ReservationPersonenView::signalChangePreis, this,
            &DlgEditReservation::price_changed);
    connect(personsView, &ReservationPersonenView::signalRecalculatePreis, this,
            &DlgEditReservation::price_recalculate);
    connect(personsView, &ReservationPersonenView::signalChangePersonSelection, this,
            &DlgEditReservation::personselection_change);
    connect(personsView, &ReservationPersonenView::signalChangePersonAltersKat, this,
            &DlgEditReservation::personalterskat_change);
    connect(personsModel, &ReservationPersonenModel::signalResPersonenChanged, this,
            &DlgEditReservation::personlist_changed);
    connect(personsView, &ReservationPersonenView::signalEditBedlist, this,
            &DlgEditReservation::bedlist_edit);
    connect(personsView, &ReservationPersonenView::signalDeletePerson, this,
            &DlgEditReservation::person_delete);
    connect(personsView, &ReservationPersonenView::signalMoveBed, this,
            &DlgEditReservation::move_reservation);
    connect(personsView, &ReservationPersonenView::signalSplitBed, this,
            &DlgEditReservation::split_reservation);
}

// Background saves of the record shown so far end before another is read.
void DlgEditReservation::loadReservation(bool reload)
{
    finishPersonActions();
    awaitingShow = true;
    placingGroupDialog = false;
    setEnabled(true);
    // initDialog runs only on the first plain load; a reload always finds the dialog already set
    // up.
    if (!reload && !setUpDone)
        initDialog();
    // storedNote survives a reload and is emptied for a fresh load.
    if (!reload)
        storedNote.clear();
    modified = false;
    changedSinceOpen = false;
    stayBeforeChange.reset();
    // Without a reservation number, only the flags above are reset and the fields keep what they
    // show.
    if (resNr == 0)
        return;
    // Scanned guests belong to the record they were read for: read again,
    // the same reservation keeps them with their persons.
    const QVariant scannedFor = record.value(QStringLiteral("res_nr"));
    const QMap<QString, thEditResPersonenViewActions::PersonKey> scans = scanOwners();
    record = clDB::instance()->GetReservation(resNr);
    storedRecord = record;
    // Only a reload whose record has the same res_nr as the one shown before counts as the same
    // reservation; a first load or a different number drops the scanned guests.
    const bool sameReservation = reload && scannedFor.isValid() && record.value(QStringLiteral("res_nr")) == scannedFor;
    if (sameReservation)
        keepScansWithTheirOwners(scans, true);
    else
        scannedGuests.clear();
    // A reservation that could not be read has no res_nr. The fields are then left unfilled, and
    // refreshGuard is not set.
    if (!record.contains(QStringLiteral("res_nr"))) {
        ui->pushButtonToggleGrouping->setEnabled(!newUnused);
        return;
    }
    groupParent = record.value(QStringLiteral("id_parent")).toInt();
    refreshGuard = true;
    // A cancelled reservation is opened read-only; the edit limit below may make other
    // reservations read-only as well.
    readOnly = record.value(QStringLiteral("status")).toInt() == cancelledState;
    showReservationNumber(intToText(resNr));
    // showHeadFields hides the very important box. The rights check that follows must come after
    // it, so that the box can be shown again.
    showHeadFields(sameReservation);

    mayChangePaymentTime = false;
    clUserIdentity *user = clUserIdentity::current();
    if (user && clDB::instance()->UserHasRight(user->GetUserId(), QStringLiteral("ChangePaymentTime"))) {
        mayChangePaymentTime = true;
        ui->checkBoxImportant_2->show();
        ui->checkBoxImportant_2->setEnabled(true);
        ui->labelImportant_2->show();
    } else {
        // For a user without the right, a reservation whose departure lies more than limit days
        // back becomes read-only. With the default of 100, a departure 101 days ago locks it and
        // one 100 days ago does not. A non-numeric limit reads as 0, which locks any reservation
        // whose departure is before today.
        const QString limitText = settingText(QStringLiteral("DbLLevelReservationEditLimit"));
        const int limit = limitText.isEmpty() ? defaultEditLimitDays : limitText.toInt();
        const QDate departure =
            QDate::fromString(record.value(QStringLiteral("abreise")).toString(), QStringLiteral("yyyyMMdd"));
        if (departure.isValid() && departure.daysTo(QDate::currentDate()) > limit)
            readOnly = true;
    }
    remarkEdit->setPlainText(record.value(QStringLiteral("bemerkung")).toString());
    showMainGuest();

    // The guard is lifted while fillDefaultExtras runs, so handlers that check refreshGuard react
    // to what it changes; it is set again before the stored extras and persons are loaded.
    refreshGuard = false;
    fillDefaultExtras();
    refreshGuard = true;
    extrasModel->loadExtras(record);
    personsModel->loadPersons(record, scannedGuestTexts());
    // Only a reservation opened as new gets its person prices computed here.
    if (openedNew)
        computePersonPrice(false);
    refreshPersons();
    buildCardMenu();
    // Locking comes after loading, so every widget is filled before it is disabled.
    setEditingLocked(readOnly);
    flashReservationNumber(flashMilliseconds);
    refreshGuard = false;
    // A scan kept through the reload still waits for the save.
    if (!scannedGuests.isEmpty())
        setModified();
    ui->pushButtonToggleGrouping->setEnabled(!newUnused);
    // On a first load, a reservation that belongs to a group starts with grouping switched on; a
    // reload leaves the button as the user set it.
    if (!reload && groupParent > 0)
        ui->pushButtonToggleGrouping->setChecked(true);
}

// Shows the record's head fields. keepTyped is passed on to the date and nights fields, so a
// reload of the same reservation leaves what is being typed there alone.
void DlgEditReservation::showHeadFields(bool keepTyped)
{
    // A nonzero erinnerung means a reminder is set, and the same value is read as the reminder's
    // yyyyMMdd date.
    const bool reminder = record.value(QStringLiteral("erinnerung")).toInt() != 0;
    ui->checkBoxReminder->setChecked(reminder);
    ui->dateEditReminder->setVisible(reminder);
    if (reminder)
        showDate(ui->dateEditReminder, record.value(QStringLiteral("erinnerung")), keepTyped);

    // Any importance above 0 checks the first box, but the second box is shown and checked only
    // above 1. The second box stays disabled until loadReservation or setEditingLocked enable it
    // for a user with the ChangePaymentTime right.
    const int importance = reservationImportance(record.value(QStringLiteral("wichtig")));
    ui->checkBoxImportant->setChecked(importance != 0);
    ui->checkBoxImportant_2->hide();
    ui->labelImportant_2->hide();
    ui->checkBoxImportant_2->setEnabled(false);
    ui->checkBoxImportant_2->setChecked(importance > 1);
    if (importance > 1) {
        ui->checkBoxImportant_2->show();
        ui->labelImportant_2->show();
    }
    showMarkLabels();

    selectByData(ui->comboBoxAgent, record.value(QStringLiteral("id_agent")).toString());
    const QString rate = record.value(QStringLiteral("rate_id")).toString();
    selectByData(ui->comboBoxQexRate, rate);
    // The rate list shows when configField124 is positive or the record has a rate other than the
    // text NULL, which createFromSelection stores when no default rate is set.
    const bool showRate = moCommon::instance()->configField124() > 0 || rate != QLatin1String("NULL");
    ui->comboBoxQexRate->setVisible(showRate);
    ui->label_10->setVisible(showRate);
    const bool codes = !moCommon::instance()->codeLabels().isEmpty();
    selectByData(ui->comboBoxQexDiscount, record.value(QStringLiteral("qexDiscount")).toString());
    ui->comboBoxQexDiscount->setVisible(codes);
    ui->label_27->setVisible(codes);

    const int status = record.value(QStringLiteral("status")).toInt();
    ui->comboBoxState->clear();
    // State 5 is offered only for a record that already has it. Otherwise the list holds 0 to 4
    // and 6, so a record cannot be set to cancelled from this list.
    if (status == cancelledState) {
        ui->comboBoxState->addItem(moCommon::statusName(cancelledState, false, true), cancelledState);
    } else {
        for (int state : {0, 1, 2, 3, 4, 6})
            ui->comboBoxState->addItem(moCommon::statusName(state, false, true), state);
    }
    // A status that is not in the list leaves the state combo with no item shown.
    selectByData(ui->comboBoxState, status);
    selectByData(ui->comboBoxBookingChannel, record.value(QStringLiteral("id_buchungskanal")).toString());
    showReservationDate();

    showStay(record, keepTyped);
}

void DlgEditReservation::showStay(const clReservationDict &stored, bool keepTyped)
{
    showDate(ui->dateEditArrival, stored.value(QStringLiteral("ankunft")), keepTyped);
    showArrivalTime(stored.value(QStringLiteral("ankunftszeit")).toString());
    const int nights = stored.value(QStringLiteral("dauer")).toInt();
    // The maximum grows to fit a stored stay longer than it, so setValue does not clip the nights.
    if (nights > ui->spinBoxDuration->maximum())
        ui->spinBoxDuration->setMaximum(nights);
    // The same nights read again leave nights being typed as they are:
    // setting the value would show it over the typing.
    if (!keepTyped || ui->spinBoxDuration->value() != nights)
        ui->spinBoxDuration->setValue(nights);
    showDate(ui->dateEditDeparture, stored.value(QStringLiteral("abreise")), keepTyped);
}

void DlgEditReservation::showReservationDate()
{
    clDB *db = clDB::instance();
    // resdatum holds seconds since the epoch.
    const QDateTime booked =
        QDateTime::fromSecsSinceEpoch(record.value(QStringLiteral("resdatum")).toLongLong());
    QString text = shownDateTime(booked);
    // The creator is the stored value of field type 5 for this reservation; when there is one, the
    // creator's login name is appended after a slash.
    const QString creator =
        db->QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert WHERE id_resfeldtyp=5 AND "
                                      "id_reservation=?"),
                       {record.value(QStringLiteral("reservation_id"))})
            .toString();
    if (!creator.isEmpty())
        text += QStringLiteral(" / ")
                + db->QueryValue(QStringLiteral("SELECT loginname FROM tdb_benutzer WHERE "
                                                "db_benutzer_id=?"),
                                 {creator})
                      .toString();
    ui->lineEditReservationDate->setText(text);
}

void DlgEditReservation::showMarkLabels()
{
    ui->labelImportant->setText(iconLabel(tr("Wichtig %1"), QStringLiteral(":/images/sign_warning.png"),
                                          QStringLiteral("*")));
    ui->labelImportant_2->setText(
        iconLabel(tr("sehr Wichtig %1"), QStringLiteral(":/images/fire.png"), QStringLiteral("**")));
    ui->labelReminder->setText(iconLabel(tr("Erinnerung %1"), QStringLiteral(":/images/alarmclock.png"),
                                         QString()));
}

void DlgEditReservation::showReservationNumber(const QString &text)
{
    ui->lineEditReservationId->setText(text);
    ui->label->setText(tr("No.") + adminIdSuffix(record.value(QStringLiteral("reservation_id"))));
}

// The templates named as the printed document is headed, in the program's
// language; the chosen one stays chosen.
void DlgEditReservation::fillTemplateList()
{
    clDB *db = clDB::instance();
    QComboBox *templates = ui->comboBoxDruckvorlage;
    // The current choice is taken before the list is refilled; if that template is gone, the first
    // item is chosen instead.
    const QVariant chosen = templates->currentData();
    db->FillComboBox(templates,
                     QStringLiteral("SELECT online_block_id, titel FROM tonline_block WHERE "
                                    "id_sprache<0 and id_hostel=? ORDER BY pos"),
                     0, true, {moCommon::instance()->hostelId()});
    // Each item's text is replaced by the title that clPrint::templateTitle gives for it, while
    // the item data stays the template id.
    for (int i = 0; i < templates->count(); ++i)
        templates->setItemText(i, clPrint::templateTitle(*db, templates->itemData(i), templates->itemText(i)));
    if (chosen.isValid())
        templates->setCurrentIndex(qMax(0, templates->findData(chosen)));
}

void DlgEditReservation::showMainGuest()
{
    rememberGuests();
    showGuestLine();
    ui->groupBox->setTitle(tr("Guest") + adminIdSuffix(record.value(QStringLiteral("id_gast"))));
}

// The line is narrower than a guest's details in most languages: it shows
// their beginning, the name, and the whole line as its tooltip.
void DlgEditReservation::showGuestLine()
{
    const QString line =
        clDB::instance()->GetGastShortInfo(record.value(QStringLiteral("id_gast")).toInt(), false);
    ui->lineEditGuest->setText(line);
    ui->lineEditGuest->setCursorPosition(0);
    ui->lineEditGuest->setToolTip(line);
}

// Enables or disables the editable fields together. The remarks become read-only rather than
// disabled, so their text can still be selected and scrolled.
void DlgEditReservation::setEditingLocked(bool locked)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{
             ui->pushButtonStorno, ui->comboBoxAgent, ui->comboBoxQexRate, ui->timeEditArrival,
             ui->pushButtonGuestNew, ui->pushButtonGuestLookUp, personsView, ui->comboBoxState,
             ui->comboBoxBookingChannel, ui->checkBoxReminder, ui->tableViewZusatzleistungen,
             ui->dateEditArrival, ui->spinBoxDuration, ui->dateEditDeparture})
        widget->setEnabled(!locked);
    remarkEdit->setReadOnly(locked);
    // The discount list is disabled whether or not the editor is locked.
    ui->comboBoxQexDiscount->setEnabled(false);
    // The plain important box is also disabled while the very important box is checked, since very
    // important implies important. The very important box needs the ChangePaymentTime right.
    ui->checkBoxImportant->setEnabled(!locked && !ui->checkBoxImportant_2->isChecked());
    ui->checkBoxImportant_2->setEnabled(!locked && mayChangePaymentTime);
}

void DlgEditReservation::flashReservationNumber(int milliseconds)
{
    ui->lineEditReservationId->setStyleSheet(
        QStringLiteral("QLineEdit { border: 2px solid #ff4d4d; border-radius: 4px; }"));
    // The field is the timer's context object, so the red border is removed after milliseconds
    // only if the field still exists.
    QTimer::singleShot(milliseconds, ui->lineEditReservationId,
                       [field = ui->lineEditReservationId] { field->setStyleSheet(QString()); });
}

void DlgEditReservation::on_checkBoxReminder_toggled(bool on)
{
    ui->dateEditReminder->setVisible(on);
    // A reminder that has just been set starts at today's date.
    if (on)
        ui->dateEditReminder->setDate(QDate::currentDate());
    setModified();
}

void DlgEditReservation::on_dateEditReminder_dateChanged(const QDate &)
{
    setModified();
}

void DlgEditReservation::on_checkBoxPersonGeburtstag_toggled(bool on)
{
    ui->dateEditPersonGeburtstag->setVisible(on);
    if (on)
        ui->dateEditPersonGeburtstag->clearForTyping();
    setModified();
}

void DlgEditReservation::on_comboBoxAgent_currentIndexChanged(int)
{
    setModified();
}

void DlgEditReservation::on_comboBoxQexRate_currentIndexChanged(int)
{
    setModified();
}

void DlgEditReservation::on_comboBoxQexDiscount_currentIndexChanged(int)
{
    setModified();
}

void DlgEditReservation::on_comboBoxBookingChannel_currentIndexChanged(int)
{
    setModified();
}

void DlgEditReservation::on_checkBoxImportant_toggled(bool)
{
    setModified();
}

void DlgEditReservation::textEditRemarkTextChanged()
{
    setModified();
}

// A reservation without an arrival time shows an empty field and keeps no
// time until the user enters one.
void DlgEditReservation::showArrivalTime(const QString &stored)
{
    // An empty or malformed stored time gives an invalid QTime, which counts as no time given.
    const QTime time = QTime::fromString(stored, QStringLiteral("HH:mm:ss"));
    arrivalTimeGiven = time.isValid();
    // Signals are blocked so that setting the time here does not reach
    // on_timeEditArrival_timeChanged and mark a time as given.
    const QSignalBlocker quiet(ui->timeEditArrival);
    // A single space as special value text shows the field blank while it holds its minimum time.
    ui->timeEditArrival->setSpecialValueText(arrivalTimeGiven ? QString() : QStringLiteral(" "));
    ui->timeEditArrival->setTime(arrivalTimeGiven ? time : ui->timeEditArrival->minimumTime());
}

QString DlgEditReservation::arrivalTimeText() const
{
    // Without a given time, an empty string is returned, so the minimum time the field holds is
    // not saved as an arrival time.
    return arrivalTimeGiven ? ui->timeEditArrival->time().toString(QStringLiteral("HH:mm:ss")) : QString();
}

// Left without a time typed, the field shows empty again.
void DlgEditReservation::on_timeEditArrival_editingFinished()
{
    if (!arrivalTimeGiven)
        ui->timeEditArrival->setSpecialValueText(QStringLiteral(" "));
}

void DlgEditReservation::on_timeEditArrival_timeChanged(const QTime &)
{
    // Changes made while refreshGuard is set come from the code, not from the user.
    if (refreshGuard)
        return;
    arrivalTimeGiven = true;
    // From the first change on, the minimum time is a real time and is shown as such.
    ui->timeEditArrival->setSpecialValueText(QString());
    setModified();
}

void DlgEditReservation::on_checkBoxImportant_2_toggled(bool on)
{
    setModified();
    // Very important implies important: the plain box is checked and cannot be unchecked while
    // this one is on.
    ui->checkBoxImportant->setEnabled(!on);
    if (on)
        ui->checkBoxImportant->setChecked(true);
}

void DlgEditReservation::personalterskat_change(int ageGroupId)
{
    // A negative id means no age group and leaves the list as it is.
    if (ageGroupId < 0)
        return;
    selectByData(ui->comboBoxPersonAltersgruppe, ageGroupId);
}

void DlgEditReservation::zusatzleistungenLoaded()
{
    const int rowHeight = moCommon::instance()->dialogTableRowHeight();
    // The table needs rows + 0.2 row heights, and the rest of its designer height goes to the
    // splitter above. With a row height of 20 and 3 rows it needs 64 pixels, so a 100 pixel table
    // gives 36 pixels to the splitter; a table that needs more than its designer height gives
    // nothing.
    const int height = int((extrasModel->rowCount() + 0.2) * rowHeight);
    const int given = qMax(0, extrasTableRect.height() - height);
    // The table's top moves down by given while its bottom stays in place, and the splitter grows
    // downward by the same amount.
    ui->tableViewZusatzleistungen->setGeometry(extrasTableRect.adjusted(0, given, 0, 0));
    ui->splitterWrap->setGeometry(splitterRect.adjusted(0, 0, 0, given));
}

void DlgEditReservation::remarksSplitterMoved(int position, int)
{
    // scrollSpace reserves room for the persons view's horizontal scroll bar when its columns are
    // wider than the view.
    const int total = ui->splitterWrap->height() - 1;
    int scrollSpace = 0;
    if (personsView->horizontalHeader()->length() > personsView->width())
        scrollSpace = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1;
    personsView->setMinimumHeight(scrollSpace + 50);
    // A negative position is a request from personlist_changed rather than a drag. The remarks get
    // position + total - 7 - scrollSpace pixels, but at least half of total - 7 and at most total
    // - 37. With total 307, scrollSpace 0 and position -105, the remarks get max(195, 150) = 195
    // pixels and the persons 105.
    if (position < 0) {
        int top = qMax(position + (total - 7) - scrollSpace, (total - 7) / 2);
        top = qMin(top, total - 37);
        ui->splitterWrap->setSizes({top, total - 7 - top});
    } else if (position < 50) {
        ui->splitterWrap->setSizes({30, total - 37});
    } else if (position > 340) {
        ui->splitterWrap->setSizes({total - 37 - scrollSpace, scrollSpace + 30});
    }
}

void DlgEditReservation::personlist_changed()
{
    // The negative position encodes the height the persons need: one row height per person plus
    // 25, so 4 persons with 20 pixel rows give -105.
    remarksSplitterMoved(-(personsModel->rowCount() * moCommon::instance()->dialogTableRowHeight()) - 25, 0);
}
