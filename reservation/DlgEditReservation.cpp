#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "ZusatzleistungenModel.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clPaymentText.h"
#include "clRemoteDB.h"
#include "clUserIdentity.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QSpinBox>

namespace {

const QString changeMark = QStringLiteral(" *");

// The nights' text is not the number the stay has taken: typed and not yet
// finished with Enter or by leaving the field.
bool nightsTypedNotTaken(const QSpinBox *nights)
{
    return nights->cleanText() != nights->locale().toString(nights->value());
}

} // namespace

DlgEditReservation::DlgEditReservation()
    : ui(new Ui::DlgEditReservation)
{
    ui->setupUi(this);
    setStyleSheet(styleSheet()
                  + QStringLiteral(" QSplitter::handle {image: url(:/images/splitter.png); }"));
    for (QWidget *watched : std::initializer_list<QWidget *>{
             ui->timeEditArrival, ui->spinBoxDuration, ui->comboBoxAgent, ui->comboBoxQexRate,
             ui->comboBoxQexDiscount, ui->comboBoxBookingChannel, ui->comboBoxDruckvorlage,
             ui->comboBoxPersonAltersgruppe, ui->comboBoxPersonGeschlecht, ui->lineEditPersonPrice,
             ui->comboBoxPersonLand, ui->comboBoxPersonNationalitaet, ui->comboBoxPreiseZahlungsart,
             ui->comboBoxState})
        watched->installEventFilter(this);
    connectGuestResults();
    connect(qApp, &QApplication::focusChanged, this, &DlgEditReservation::stayFieldFocusChanged);
    // Guest data typed into the person panel count as a change of the
    // reservation: they are applied with its save, or the close asks.
    for (QLineEdit *field : {ui->lineEditPersonName, ui->lineEditPersonVorname, ui->lineEditPersonPassnummer,
                             ui->lineEditPersonMore1, ui->lineEditPersonMore2})
        connect(field, &QLineEdit::textEdited, this, &DlgEditReservation::personPanelTyped);
    // So are a birth date, a country and a nationality chosen there: the
    // panel shows them under its refresh guard, which the slot heeds.
    connect(ui->checkBoxPersonGeburtstag, &QCheckBox::clicked, this, &DlgEditReservation::personPanelTyped);
    connect(ui->dateEditPersonGeburtstag, &clDateEditWithPopup::dateChanged, this,
            &DlgEditReservation::personPanelTyped);
    for (QComboBox *combo : {ui->comboBoxPersonLand, ui->comboBoxPersonNationalitaet})
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, &DlgEditReservation::personPanelTyped);
    connect(ui->lineEditPersonPrice, &QLineEdit::textEdited, this, &DlgEditReservation::personPriceTyped);
    connect(&personActions, &thEditResPersonenViewActions::signalAllActionsDone, this,
            &DlgEditReservation::allActionsDone);
    personActions.setContext(clDB::instance());

    ui->lineEditPersonPrice->setMode(clLineEdit::DecimalNumber);
    ui->lineEditPersonPrice->setAmountName(ui->label_23->text());
    ui->lineEditPreiseOffen->setReadOnly(true);
    ui->lineEditPreiseOffen->setFocusPolicy(Qt::NoFocus);
    ui->lineEditPreiseOffen->setStyleSheet(QStringLiteral(
        "QLineEdit[notZero=\"true\"][readOnly=\"true\"] { background-color: rgb(255, 128, 128); "
        "color: black; } QLineEdit[readOnly=\"true\"] { background-color: transparent; color: "
        "black; }"));
    ui->label_Due->setStyleSheet(QStringLiteral(
        "QLabel[notZero=\"true\"] { color: rgb(255, 0, 0); } QLabel { color: black; }"));
    setUpAdminSwitch();
}

// A quantity cell still open commits its input when the table goes, after
// this editor's own part is gone already. The application and the registry
// outlive the editor: the focus leaving its widgets as they go, or a guest
// window they close, must reach none of its slots.
DlgEditReservation::~DlgEditReservation()
{
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(moCommon::instance(), nullptr, this, nullptr);
    personActions.stop();
    if (extrasModel)
        disconnect(extrasModel, nullptr, this, nullptr);
    delete ui;
}

void DlgEditReservation::installEditorServices()
{
    moCommon::EditorServices services;
    services.createReservationEditor = [] { return new DlgEditReservation; };
    services.checkPrivilege = [](const QString &right) {
        clUserIdentity *user = clUserIdentity::current();
        return user && user->CheckPrivilege(right);
    };
    services.manageLock = [](bool get, const QString &table, int id) {
        clDB *db = clDB::instance();
        return db && (get ? db->LockForEditing(table, id) : db->ManageLock(false, table, id));
    };
    // A reservation the replica does not hold is in no group: it must not
    // match every editor of a reservation outside a group.
    services.groupParentOf = [](int reservationNumber) {
        clDB *db = clDB::instance();
        const QVariant parent =
            db ? db->QueryValue(QStringLiteral("SELECT (CASE WHEN id_parent>0 THEN id_parent "
                                               "ELSE -1 END) FROM treservation WHERE "
                                               "id_hostel=? AND res_nr=?"),
                                {moCommon::instance()->hostelId(), reservationNumber})
               : QVariant();
        return parent.isValid() ? parent.toInt() : -1;
    };
    services.offerReconnect = [] {
        clDB *db = clDB::instance();
        if (db && db->m_pRemoteDB && !db->m_pRemoteDB->IsOnline(0))
            db->WarnOfflineEditing();
    };
    moCommon::instance()->setEditorServices(services);
}

void DlgEditReservation::openExisting(int reservationNumber)
{
    openedNew = false;
    resNr = reservationNumber;
    lockedResNr = reservationNumber;
    setWindowTitle(tr("Edit reservation"));
    loadReservation(false);
}

bool DlgEditReservation::openNew(const QDate &arrival, int nights, const QList<int> &beds)
{
    resNr = 0;
    openedNew = true;
    newUnused = true;
    setWindowTitle(tr("New reservation"));
    resNr = createFromSelection(arrival, nights, beds);
    lockedResNr = resNr;
    createdResNr = resNr;
    if (resNr == 0)
        return false;
    loadReservation(false);
    return true;
}

bool DlgEditReservation::openExtend(const QDate &arrival, int nights, const QList<int> &beds,
                                    int extendNumber)
{
    extendResNr = extendNumber;
    return openNew(arrival, nights, beds);
}

void DlgEditReservation::setModified()
{
    if (readOnly || refreshGuard)
        return;
    modified = true;
    changedSinceOpen = true;
    showChangeMark();
}

void DlgEditReservation::showChangeMark()
{
    if (!windowTitle().endsWith(changeMark))
        setWindowTitle(windowTitle() + changeMark);
}

bool DlgEditReservation::isValidReservation() const
{
    return record.value(QStringLiteral("id_gast")).toInt() != 0 && !readOnly;
}

// A text in a date field that the field has not taken (no date, or typed
// when another window took the focus) is typed input too, and so are nights
// not yet taken: closing asks about them as about any change.
bool DlgEditReservation::hasTypedInput() const
{
    return modified || panelTypedFor.has_value() || clDateEditWithPopup::firstUntakenIn(this)
           || nightsTypedNotTaken(ui->spinBoxDuration);
}

bool DlgEditReservation::askSaveChanges()
{
    if (!isValidReservation() || !hasTypedInput())
        return true;
    const int answer = askToSave();
    if (answer == QMessageBox::Yes)
        return saveReservation(true);
    return answer == QMessageBox::No;
}

// Cancel keeps the editor open: a stray Enter or Escape drops nothing
// typed. Money the server has not booked is named, so that No is never
// taken for a question about a remark.
int DlgEditReservation::askToSave()
{
    return askKeeping(tr("MessageCheckSave") + QLatin1Char('\n') + tr("ExplanationCheckSave")
                          + unsavedPaymentsNote(),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Cancel, tr("Save changes?"),
                      QMessageBox::Warning);
}

// The payments of the record the server has not booked, one line each with
// amount, type and text; empty when there is none.
QString DlgEditReservation::unsavedPaymentsNote() const
{
    QStringList lines;
    for (clKeyIndex k; record.contains(QStringLiteral("p_art") + k.text()); k++) {
        if (record.value(QStringLiteral("zahlung_id") + k.text()).toInt() != 0)
            continue;
        const QString text = record.value(QStringLiteral("p_text") + k.text()).toString();
        lines << QStringLiteral("%1 %2%3")
                     .arg(clDecimalString::roundDefault(record.value(QStringLiteral("p_betrag") + k.text()).toString()),
                          clPaymentText::typeName(record.value(QStringLiteral("p_art") + k.text()).toString(),
                                                  record.value(QStringLiteral("p_artbez") + k.text()).toString()),
                          text.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(text));
    }
    return lines.isEmpty() ? QString()
                           : QLatin1String("\n\n") + tr("UnsavedPayments %1").arg(lines.join(QLatin1Char('\n')));
}

// A reservation the editor made from the grid and the user never saved is
// cancelled again, also while the editor shows another member of its group;
// one made offline has no server number to cancel.
void DlgEditReservation::cancelUnusedNew()
{
    if (!newUnused || createdResNr <= 0)
        return;
    clDB *db = clDB::instance();
    if (createdResNr != resNr) {
        db->StornoReservationDefault(
            createdResNr,
            db->QueryValue(QStringLiteral("SELECT last_update FROM treservation WHERE res_nr=?"), {createdResNr})
                .toString());
        return;
    }
    db->StornoReservationDefault(createdResNr, record.value(QStringLiteral("last_update")).toString(),
                                 shownVersion());
}

clReservationDict DlgEditReservation::shownVersion() const
{
    clReservationDict shown = storedRecord;
    shown.insert(QStringLiteral("last_update"), record.value(QStringLiteral("last_update")));
    return shown;
}

void DlgEditReservation::abandonUnsaved()
{
    showMessage(tr("ChangesNotStored %1").arg(resNr) + unsavedPaymentsNote(), QMessageBox::Warning, QMessageBox::Ok);
    closeConfirmed = true;
}

void DlgEditReservation::on_pushButtonOk_clicked()
{
    setEnabled(false);
    if (!saveReservation(false) || stayOpenAfterSave) {
        setEnabled(true);
        return;
    }
    closeConfirmed = true;
    close();
}

void DlgEditReservation::on_pushButtonClose_clicked()
{
    setEnabled(false);
    if (!askSaveChanges()) {
        setEnabled(true);
        return;
    }
    cancelUnusedNew();
    closeConfirmed = true;
    close();
}

// A failed save keeps the editor open, so that nothing the user typed is lost;
// every other way ends in the release of the lock and of the holder.
void DlgEditReservation::closeEvent(QCloseEvent *event)
{
    if (!closeConfirmed) {
        if (!takeOpenQuantity()) {
            event->ignore();
            return;
        }
        setEnabled(false);
        if (isValidReservation() && hasTypedInput()) {
            const int answer = askToSave();
            if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !saveReservation(true))) {
                setEnabled(true);
                event->ignore();
                return;
            }
        }
        cancelUnusedNew();
    }
    event->accept();
    deleteGroupingDialogs();
    if (clDB *db = clDB::instance())
        db->ManageLock(false, QStringLiteral("treservation"), lockedResNr);
    DlgEditResPtr *holder = moCommon::instance()->findResHolder(this);
    if (holder) {
        holder->setClosed();
        moCommon::instance()->ForgetReservationEditor(holder);
    }
    emit signalEditResDialogClosed(resNr, changedSinceOpen);
    if (holder) {
        holder->release();
        holder->release();
    }
}

// Closed by its window's button or Escape, the editor leaves a quantity
// typed into an open cell there: the cell takes it now, so that the
// question about the changes covers it. False when the cell refused it
// and keeps it for correcting.
bool DlgEditReservation::takeOpenQuantity()
{
    QTableView *extras = ui->tableViewZusatzleistungen;
    const auto cellOpen = [extras] { return extras->viewport()->isAncestorOf(QApplication::focusWidget()); };
    if (!cellOpen())
        return true;
    extras->setFocus(Qt::OtherFocusReason);
    return !cellOpen();
}

// The wheel scrolls the form instead of changing the value under the mouse.
bool DlgEditReservation::eventFilter(QObject *watched, QEvent *event)
{
    // An empty arrival time is typed into like any other.
    if (event->type() == QEvent::FocusIn && watched == ui->timeEditArrival && !arrivalTimeGiven)
        ui->timeEditArrival->setSpecialValueText(QString());
    // Nights half typed when another window takes the focus (a message, another
    // editor) are not finished: the stay stays as it is until the user ends
    // the typing here.
    if (event->type() == QEvent::FocusOut && watched == ui->spinBoxDuration
        && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason
        && nightsTypedNotTaken(ui->spinBoxDuration))
        return true;
    if (event->type() == QEvent::Wheel && watched != ui->lineEditPersonPrice) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void DlgEditReservation::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        on_pushButtonClose_clicked();
        return;
    }
    QDialog::keyPressEvent(event);
}
