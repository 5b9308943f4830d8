/*
 * Loads one guest into the dialog's inputs and into the detail window below it, notices typed
 * changes, and stores them. New guests are written directly; existing ones go through
 * clCrossChange, which weighs them against what another station may have stored since. loadGuest
 * fills the form and then takes a snapshot with collectRecord. hasUnsavedChanges compares against
 * that snapshot, and closeEvent uses it to decide whether to ask before closing. On closing, the
 * guest's lock is released, the holder is marked closed, signalEditGuestDialogClosed is emitted
 * and the holder is released, in that order. A passport scan only fills the inputs; saving stays
 * with OK.
 */
#include "DlgEditGuest.h"
#include "ui_DlgEditGuest.h"

#include "DlgEditGstPtr.h"
#include "DlgEditGuestDetails.h"
#include "DlgPassReaderConflict.h"
#include "EditGuestKategorienModel.h"
#include "EditGuestReservationsModel.h"
#include "clCrossChange.h"
#include "clDateEditWithPopup.h"
#include "clDB.h"
#include "comboRetext.h"
#include "clOfflineBase.h"
#include "comboWheel.h"
#include "clMsgBox.h"
#include "clPassReader.h"
#include "clRemoteDB.h"
#include "moCommon.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

// Set for both the Active and Inactive groups, so a required field stays yellow when the editor
// loses focus.
const QColor requiredColor(255, 255, 128);
// Birth dates are kept as eight-digit strings, for example 19850314.
const char *const dateKeyFormat = "yyyyMMdd";

void markRequired(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::Base, requiredColor);
    palette.setColor(QPalette::Inactive, QPalette::Base, requiredColor);
    widget->setPalette(palette);
}

// findData gives -1 for an id missing from the list, which leaves the combo with no current item.
void selectCountry(QComboBox *box, const QVariant &countryId)
{
    box->setCurrentIndex(box->findData(countryId.toInt()));
}

// A scan is taken without asking when it plainly belongs to the stored guest:
// the same document of the same country (with or without the state's prefix
// that the zone puts in front), or (without a stored document) the same
// birth date and name; a guest with neither stored takes any scan.
bool scanMatchesGuest(const clPassDataDict &data, const clGuestDict &stored)
{
    const QString number = stored.value(QStringLiteral("pass_nummer")).toString();
    // A stored document counts only together with a country of at least 1. Then the number and the
    // residence country must both agree.
    if (!number.isEmpty() && stored.value(QStringLiteral("id_land")).toInt() >= 1) {
        return clPassReader::sameDocumentNumber(number, data.value(QStringLiteral("passnummer")).toString())
               && data.value(QStringLiteral("wohnland")).toInt()
                      == stored.value(QStringLiteral("id_land")).toInt();
    }
    const QString birth = stored.value(QStringLiteral("geburtsdatum")).toString();
    // The stored date is yyyyMMdd and mid(2) drops the century. For example, "19850314" is
    // compared with the scan's "850314".
    if (birth.size() == 8) {
        return birth.mid(2) == data.value(QStringLiteral("geburtsdatum")).toString()
               && clPassReader::nameFitsZone(stored.value(QStringLiteral("name")).toString(),
                                             data.value(QStringLiteral("name")).toString());
    }
    return true;
}

} // namespace

DlgEditGuest::DlgEditGuest(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgEditGuest)
{
    ui->setupUi(this);
    // Lets eventFilter see the wheel events of both country lists.
    ui->comboBoxLand->installEventFilter(this);
    ui->comboBoxNationalitaet->installEventFilter(this);
    initEditor();
}

DlgEditGuest::~DlgEditGuest()
{
    // The detail window refuses to close on its own while shown (see showEvent), so it is allowed
    // to first.
    if (m_pDetails && m_pDetails->isVisible()) {
        m_pDetails->setCloseAllowed(true);
        m_pDetails->close();
    }
    delete m_pDetails;
    delete ui;
}

void DlgEditGuest::initEditor()
{
    clDB *db = clDB::instance();
    // Only the value "1" forces a field; any other global value, empty included, leaves it
    // optional.
    m_bForceName = db->get_GlobalValue(QStringLiteral("ForceName")) == QLatin1String("1");
    m_bForceFirstname = db->get_GlobalValue(QStringLiteral("ForceFirstname")) == QLatin1String("1");
    m_bForceEmail = db->get_GlobalValue(QStringLiteral("ForceEmail")) == QLatin1String("1");
    if (m_bForceName)
        markRequired(ui->lineEditName);
    if (m_bForceFirstname)
        markRequired(ui->lineEditVorname);

    // The detail window is created once and kept across loads.
    if (!m_pDetails) {
        m_pDetails = new DlgEditGuestDetails(this);
        m_pDetails->init(frameGeometry().width());
        connect(m_pDetails, &DlgEditGuestDetails::signalTabLeft, this, &DlgEditGuest::detailsTabLeft);
        // Escape in the detail window closes the editor through close(), so any unsaved-changes
        // question is still asked.
        connect(m_pDetails, &DlgEditGuestDetails::signalEscapePressed, this, &QWidget::close);
    }

    m_pReservationsModel = new EditGuestReservationsModel(ui->tableViewReservationen);
    ui->tableViewReservationen->setReservationsModel(m_pReservationsModel);

    auto *categoryModel = new EditGuestKategorienModel(ui->tableViewKategorien);
    QTableView *table = ui->tableViewKategorien;
    table->setModel(categoryModel);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(moCommon::instance()->dialogTableRowHeight());
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setFont(moCommon::instance()->dialogFont());
    // Categories of a guest stored offline could not be replayed.
    table->setEnabled(db->m_pRemoteDB && db->m_pRemoteDB->IsOnline(0));
    ui->dateEditGeburtstag->setForBirthDates();

    connect(ui->comboBoxLand, &clComboBox::signalComboBoxFocusOut, this,
            &DlgEditGuest::comboBoxLandFocusOut);
    connect(ui->comboBoxNationalitaet, &clComboBox::signalComboBoxFocusOut, this,
            &DlgEditGuest::comboBoxNationalitaetFocusOut);

    // The scan button exists only where a passport reader is switched on.
    ui->pushButtonPassReader->setVisible(moCommon::instance()->passReaderEnabled());
}

EditGuestKategorienModel *DlgEditGuest::categories() const
{
    // qobject_cast yields null if the table holds another model, so callers check the result.
    return qobject_cast<EditGuestKategorienModel *>(ui->tableViewKategorien->model());
}

void DlgEditGuest::clearForm()
{
    ui->labelGastID->setText(tr("ID:"));
    ui->lineEditName->clear();
    ui->lineEditVorname->clear();
    ui->lineEditAusweisnummer->clear();
    ui->textEditBemerkung->clear();
    // Index 0 is the list's first entry; the focus-out handlers treat it as no country chosen.
    ui->comboBoxLand->setCurrentIndex(0);
    ui->comboBoxNationalitaet->setCurrentIndex(0);
    ui->checkBoxGeburtstag->setChecked(false);
    ui->dateEditGeburtstag->setDate(QDate::currentDate());
    ui->dateEditGeburtstag->hide();
    m_pDetails->clearValues();
}

void DlgEditGuest::retranslateIfNeeded()
{
    const QString language = moCommon::instance()->language();
    // The first call only records the language; later calls retranslate only after it has changed.
    if (m_sLanguage.isEmpty())
        m_sLanguage = language;
    if (m_sLanguage == language)
        return;
    ui->retranslateUi(this);
    // retranslateUi resets the label, so the guest's number is put back.
    ui->labelGastID->setText(m_nGastId != 0 ? tr("ID: ") + QString::number(m_nGastId) : tr("ID:"));
    const clDict countries = clDB::instance()->CountryNames();
    // Retexting by data keeps the chosen country while the names change language.
    retextComboByData(ui->comboBoxLand, countries);
    retextComboByData(ui->comboBoxNationalitaet, countries);
    // Headers and dates in the new language.
    if (m_nGastId != 0)
        m_pReservationsModel->loadGuest(m_nGastId);
    m_pDetails->retranslate();
    m_sLanguage = language;
}

// A language switch reaches the window while it is open.
void DlgEditGuest::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The check keeps retranslation from running before initEditor has created the detail window
    // and the models.
    if (event->type() == QEvent::LanguageChange && m_pDetails)
        retranslateIfNeeded();
}

int DlgEditGuest::loadGuest(int guestId, const QString &lastName, const QString &firstName,
                            int countryId)
{
    // Whether the guest is new is fixed here; storeInputs and closeEvent rely on it.
    m_bNewGuest = guestId == 0;
    retranslateIfNeeded();
    setEnabled(true);
    // The form is cleared before m_nGastId changes, so nothing from the previous guest stays.
    clearForm();
    m_nGastId = guestId;
    if (guestId != 0)
        m_pReservationsModel->loadGuest(guestId);

    const clGuestDict record = clDB::instance()->GetGast(guestId);
    // m_shown is the base that clCrossChange and DeleteGast compare against.
    m_shown = clOfflineBase::deciphered(*clDB::instance(), clOfflineBase::guestWithCategories(*clDB::instance(), guestId));
    fillCountries(record);
    m_pDetails->loadGuest(guestId, m_bForceEmail, record);

    if (guestId != 0) {
        showGuest(record);
    } else {
        ui->lineEditName->setText(lastName);
        ui->lineEditVorname->setText(firstName);
        selectCountry(ui->comboBoxLand, countryId);
        selectCountry(ui->comboBoxNationalitaet, countryId);
        ui->checkBoxGeburtstag->setChecked(false);
        ui->dateEditGeburtstag->hide();
        // A new guest cannot be deleted; only the editor would close.
        ui->pushButtonDelete->setEnabled(false);
    }
    updateOkButton();

    if (EditGuestKategorienModel *model = categories())
        model->loadGuest(guestId);
    for (const QString &key : qAsConst(m_slMissingFields))
        m_pDetails->markMissingField(key);
    // The snapshot comes last, so none of the filling done above counts as a change. The function
    // always returns 1.
    m_loadedInputs = collectRecord();
    return 1;
}

void DlgEditGuest::fillCountries(const clGuestDict &record)
{
    const QString name = QStringLiteral("name_") + languageColumnSuffix(moCommon::instance()->language());
    // The bound id keeps the guest's own country in the list even without an abbreviation. pos/pos
    // is 1 for any non-zero position and NULL where the join found none, so positioned countries
    // sort apart from the rest.
    const QString statement = QStringLiteral("SELECT land_id, ") + name
        + QStringLiteral(" FROM tland LEFT JOIN tlandpos ON id_land=land_id"
                         " WHERE abk!='' OR land_id=?"
                         " ORDER BY pos/pos DESC, id_hostel, pos, ")
        + name;
    clDB *db = clDB::instance();
    // Each list binds its own country, so the residence and nationality lists may hold different
    // entries.
    db->FillComboBox(ui->comboBoxLand, statement, false, false,
                     {record.value(QStringLiteral("id_land"), 0).toInt()});
    db->FillComboBox(ui->comboBoxNationalitaet, statement, false, false,
                     {record.value(QStringLiteral("id_passland"), 0).toInt()});
}

void DlgEditGuest::showGuest(const clGuestDict &record)
{
    ui->labelGastID->setText(tr("ID: ") + record.value(QStringLiteral("gast_id")).toString());
    ui->lineEditVorname->setText(record.value(QStringLiteral("vorname")).toString());
    ui->lineEditName->setText(record.value(QStringLiteral("name")).toString());
    selectCountry(ui->comboBoxLand, record.value(QStringLiteral("id_land")));
    const QString birth = record.value(QStringLiteral("geburtsdatum")).toString();
    // Empty, "0" and "false" all mean no known birth date; collectRecord writes 0 for that case.
    const bool known = !birth.isEmpty() && birth != QLatin1String("0") && birth != QLatin1String("false");
    ui->checkBoxGeburtstag->setChecked(known);
    ui->dateEditGeburtstag->setVisible(known);
    if (known)
        ui->dateEditGeburtstag->setDate(QDate::fromString(birth, QLatin1String(dateKeyFormat)));
    ui->lineEditAusweisnummer->setText(record.value(QStringLiteral("pass_nummer")).toString());
    selectCountry(ui->comboBoxNationalitaet, record.value(QStringLiteral("id_passland")));
    ui->textEditBemerkung->setPlainText(record.value(QStringLiteral("bemerkungen")).toString());
}

void DlgEditGuest::updateOkButton()
{
    // Whitespace alone enables OK here; checkRequiredFields trims it and still refuses.
    ui->pushButtonOk->setEnabled((!ui->lineEditVorname->text().isEmpty() || !m_bForceFirstname)
                                 && (!ui->lineEditName->text().isEmpty() || !m_bForceName));
}

void DlgEditGuest::on_lineEditVorname_textChanged(const QString &)
{
    updateOkButton();
}

void DlgEditGuest::on_lineEditName_textChanged(const QString &)
{
    updateOkButton();
}

void DlgEditGuest::on_checkBoxGeburtstag_toggled(bool checked)
{
    ui->dateEditGeburtstag->setVisible(checked);
    // Ticking empties the date field for typing instead of leaving today's date in it.
    if (checked)
        ui->dateEditGeburtstag->clearForTyping();
}

// The residence usually is the nationality and the other way round; the
// country's number is copied, since the two lists may differ.
void DlgEditGuest::comboBoxLandFocusOut()
{
    if (ui->comboBoxNationalitaet->currentIndex() == 0)
        selectCountry(ui->comboBoxNationalitaet, ui->comboBoxLand->currentData());
}

void DlgEditGuest::comboBoxNationalitaetFocusOut()
{
    if (ui->comboBoxLand->currentIndex() == 0)
        selectCountry(ui->comboBoxLand, ui->comboBoxNationalitaet->currentData());
}

clGuestDict DlgEditGuest::collectRecord() const
{
    clGuestDict record;
    // Both the snapshot and the save use this record, so they always compare the same keys.
    record.insert(QStringLiteral("gast_id"), m_nGastId);
    record.insert(QStringLiteral("vorname"), ui->lineEditVorname->text());
    record.insert(QStringLiteral("name"), ui->lineEditName->text());
    record.insert(QStringLiteral("id_land"), ui->comboBoxLand->currentData());
    if (ui->checkBoxGeburtstag->isChecked())
        record.insert(QStringLiteral("geburtsdatum"),
                      ui->dateEditGeburtstag->date().toString(QLatin1String(dateKeyFormat)));
    else
        record.insert(QStringLiteral("geburtsdatum"), 0);
    record.insert(QStringLiteral("pass_nummer"), ui->lineEditAusweisnummer->text());
    record.insert(QStringLiteral("id_passland"), ui->comboBoxNationalitaet->currentData());
    record.insert(QStringLiteral("bemerkungen"), ui->textEditBemerkung->toPlainText());
    // The save carries the change stamp of the version that was loaded, not a current one.
    record.insert(QStringLiteral("last_change"), m_shown.value(QStringLiteral("last_change")));
    if (const EditGuestKategorienModel *model = categories()) {
        const QList<int> ticked = model->checkedIds();
        for (int i = 0; i < ticked.size(); ++i)
            record.insert(QStringLiteral("gastkat") + QString::number(i), ticked.at(i));
    }
    m_pDetails->collectValues(record);
    return record;
}

bool DlgEditGuest::checkRequiredFields(const clGuestDict &record)
{
    QString missing;
    QString separator = QStringLiteral("\n\n");
    const auto require = [&](bool forced, const QString &key, const QString &name) {
        // A key the record lacks is not checked; only a present but blank value counts as missing.
        if (!forced || !record.contains(key) || !record.value(key).toString().trimmed().isEmpty())
            return;
        missing += separator + name;
        // The first name follows a blank line and the rest follow commas. For example, a missing
        // name and email give "\n\nName, Email".
        separator = QStringLiteral(", ");
    };
    require(m_bForceName, QStringLiteral("name"), tr("Name"));
    require(m_bForceFirstname, QStringLiteral("vorname"), tr("Vorname"));
    require(m_bForceEmail, QStringLiteral("detail1-6"), tr("Email"));
    if (missing.isEmpty())
        return true;
    showMessage(tr("TestRequiredMsg") + missing, QMessageBox::Critical, QMessageBox::Ok);
    return false;
}

void DlgEditGuest::on_pushButtonOk_clicked()
{
    // A stored guest left as it was shown is not sent again: a save would
    // write over what another station stored meanwhile.
    if (!m_bNewGuest && !hasUnsavedChanges() && !clDateEditWithPopup::refuseInvalidIn(this)) {
        m_bCloseConfirmed = true;
        close();
        return;
    }
    if (!storeInputs())
        return;
    m_bCloseConfirmed = true;
    close();
}

bool DlgEditGuest::storeInputs()
{
    if (clDateEditWithPopup::refuseInvalidIn(this) || !m_pDetails->expiryAcceptable())
        return false;
    // The dialog is disabled while it saves and enabled again on every path.
    setEnabled(false);
    clGuestDict record = collectRecord();
    if (!checkRequiredFields(record)) {
        setEnabled(true);
        return false;
    }
    // 0 means nothing was stored (right refused or the save failed).
    clDB *db = clDB::instance();
    bool tookTheirs = false;
    const int number = m_bNewGuest ? db->UpdateGast(record)
                                   : clCrossChange::storeGuest(*db, record, m_shown,
                                                               clCrossChange::guestExplanation(m_shown), this,
                                                               &tookTheirs);
    setEnabled(true);
    if (tookTheirs)
        loadGuest(m_nGastId, QString(), QString(), 0);
    if (number == 0)
        return false;
    // Another station deleted the guest, and the input became a new guest:
    // the deleted one's lock goes now.
    if (!m_bNewGuest && number != m_nGastId)
        db->ManageLock(false, QStringLiteral("tgast"), m_nGastId);
    // For a new guest, this is the number the database gave it.
    m_nGastId = number;
    m_bSaved = true;
    return true;
}

bool DlgEditGuest::hasUnsavedChanges() const
{
    // A text in a date field that is no date changes what is stored, too.
    return !m_bClosed && (collectRecord() != m_loadedInputs || clDateEditWithPopup::firstInvalidIn(this));
}

bool DlgEditGuest::confirmClose()
{
    const int answer = askKeeping(tr("GuestCheckSave") + QLatin1Char('\n') + tr("GuestExplanationCheckSave"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Cancel,
                                  tr("Save changes?"), QMessageBox::Warning);
    // Yes closes only if the save succeeded; No discards; Cancel keeps the editor open.
    if (answer == QMessageBox::Yes)
        return storeInputs();
    return answer != QMessageBox::Cancel;
}

void DlgEditGuest::abandonUnsaved()
{
    showMessage(tr("GuestChangesNotStored %1").arg(ui->lineEditName->text()), QMessageBox::Warning,
                QMessageBox::Ok);
    // Lets the next closeEvent go through without asking.
    m_bCloseConfirmed = true;
}

void DlgEditGuest::on_pushButtonCancel_clicked()
{
    close();
}

void DlgEditGuest::on_pushButtonDelete_clicked()
{
    if (!confirmChange(tr("ConfirmGastDelete"), tr("User Confirmation")))
        return;
    // The delete passes the record as loaded, and the editor stays open if the delete fails.
    if (!clDB::instance()->DeleteGast(m_nGastId, m_shown))
        return;
    m_bCloseConfirmed = true;
    close();
}

// The guest editor stays open beside the reservation.
void DlgEditGuest::on_tableViewReservationen_doubleClicked(const QModelIndex &index)
{
    const int resNr = m_pReservationsModel->resNr(index.row());
    // Rows without a reservation give 0 and are ignored.
    if (resNr != 0)
        moCommon::instance()->EditReservation(resNr);
}

void DlgEditGuest::placeDetailsWindow()
{
    if (m_pDetails)
        m_pDetails->move(x(), y() + frameGeometry().height());
}

bool DlgEditGuest::eventFilter(QObject *watched, QEvent *event)
{
    if (swallowComboWheel(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void DlgEditGuest::keyPressEvent(QKeyEvent *event)
{
    // Routed through close() rather than QDialog's reject, so closeEvent and its unsaved-changes
    // question run.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The hostel's own fields (contact, document, address) stand in the window
// below: Tab goes into them after the remarks and on to the categories after
// them, Shift+Tab the other way.
bool DlgEditGuest::focusNextPrevChild(bool next)
{
    QWidget *current = focusWidget();
    // focusEdge returns true when it has put the focus into the detail window; otherwise the usual
    // Tab order applies.
    if (m_pDetails && m_pDetails->isVisible()
        && current == (next ? static_cast<QWidget *>(ui->textEditBemerkung) : ui->tableViewKategorien)
        && m_pDetails->focusEdge(next))
        return true;
    return QDialog::focusNextPrevChild(next);
}

void DlgEditGuest::detailsTabLeft(bool forward)
{
    // Focus comes back from another window, so the editor must be activated first.
    activateWindow();
    raise();
    QWidget *target = forward ? static_cast<QWidget *>(ui->tableViewKategorien) : ui->textEditBemerkung;
    // The categories table is disabled when offline; then the focus goes to OK.
    if (!target->isEnabled())
        target = ui->pushButtonOk;
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void DlgEditGuest::moveEvent(QMoveEvent *event)
{
    // Moves made by showEvent itself are skipped; the detail window is placed once they are done.
    if (!m_bPlacing)
        placeDetailsWindow();
    QDialog::moveEvent(event);
}

// The editor opens in its first field: a button in front (Delete) must not
// take the keys that were meant for the names.
void DlgEditGuest::showEvent(QShowEvent *event)
{
    m_bPlacing = true;
    // The window opens at y 100 first; keepOnScreen then corrects it.
    move(x(), 100);
    // Never over the main window's menu, wherever that ends.
    moCommon::keepOnScreen(this);
    m_bPlacing = false;
    if (m_pDetails && !m_pDetails->isVisible()) {
        m_pDetails->show();
        // From now on, the detail window closes only together with the editor.
        m_pDetails->setCloseAllowed(false);
        placeDetailsWindow();
    }
    QDialog::showEvent(event);
    // The window opens in its first field.
    if (!event->spontaneous())
        ui->lineEditVorname->setFocus(Qt::OtherFocusReason);
}

void DlgEditGuest::closeEvent(QCloseEvent *event)
{
    // Once accepted, a repeated close skips the question and returns after accepting again.
    if (!m_bClosed && !m_bCloseConfirmed && hasUnsavedChanges() && !confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_bClosed)
        return;
    // Set before the signal, so hasUnsavedChanges reports nothing from here on.
    m_bClosed = true;
    if (m_pDetails && m_pDetails->isVisible()) {
        m_pDetails->setCloseAllowed(true);
        m_pDetails->close();
    }
    // Only an existing guest was locked when the editor opened.
    if (!m_bNewGuest && m_nGastId > 0)
        clDB::instance()->ManageLock(false, QStringLiteral("tgast"), m_nGastId);
    DlgEditGstPtr *holder = moCommon::instance()->findGstHolder(this);
    if (holder)
        holder->setClosed();
    // After a save, m_nGastId holds the stored number, including the new number of a new guest.
    emit signalEditGuestDialogClosed(m_pResEditor, m_pFindGuest, m_nGastId, m_bSaved, m_bNewGuest);
    if (holder)
        holder->release();
}

void DlgEditGuest::on_pushButtonPassReader_clicked()
{
    const QString message = tr("PassReaderMessage") + QLatin1Char('\n') + tr("PassReaderMessageUsage");
    clPassDataDict data;
    for (;;) {
        const int result = clPassReader::processScan(data, message, tr("PassReaderMessageTitle"));
        if (result == clPassReader::ScanRead)
            break;
        // Only an unreadable scan asks whether to try again. Yes loops; any other answer or result
        // ends the attempt.
        if (result != clPassReader::ScanUnreadable
            || showMessage(tr("MessagePassReaderFehler") + QLatin1Char('\n') + tr("PassReaderFehlerFrage"),
                           QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                           tr("PassReaderFehlerTitel"), QMessageBox::No)
                   != QMessageBox::Yes)
            return;
    }
    // The stored record decides, not what has been typed since.
    const clGuestDict stored = clDB::instance()->GetGast(m_nGastId);
    // Without a plain match, the conflict dialog decides, and refusing it keeps the inputs as they
    // are.
    if (scanMatchesGuest(data, stored) || DlgPassReaderConflict::execConflict(data, stored))
        fillFromPassData(data);
}

void DlgEditGuest::fillFromPassData(const clPassDataDict &data)
{
    // keptName chooses between the typed name and the scanned one.
    ui->lineEditVorname->setText(
        clPassReader::keptName(ui->lineEditVorname->text(), data.value(QStringLiteral("vornamen")).toString()));
    ui->lineEditName->setText(
        clPassReader::keptName(ui->lineEditName->text(), data.value(QStringLiteral("name")).toString()));
    selectCountry(ui->comboBoxLand, data.value(QStringLiteral("wohnland")));
    // Ticking the box shows today: only a document's real date ticks it.
    const QDate birth = clPassReader::birthDate(data.value(QStringLiteral("geburtsdatum")).toString());
    // An invalid or missing scanned date leaves the birth-date inputs unchanged.
    if (birth.isValid()) {
        ui->checkBoxGeburtstag->setChecked(true);
        ui->dateEditGeburtstag->show();
        ui->dateEditGeburtstag->setDate(birth);
    }
    ui->lineEditAusweisnummer->setText(data.value(QStringLiteral("passnummer")).toString());
    selectCountry(ui->comboBoxNationalitaet, data.value(QStringLiteral("nationalitaet")));
    if (!m_pDetails)
        return;
    // The scanner's detail fields go into the detail window by key.
    const QMap<QString, QString> details = clPassReader::scannerDetailFields(data);
    for (auto it = details.cbegin(); it != details.cend(); ++it)
        m_pDetails->setFieldValue(it.key(), it.value());
}
