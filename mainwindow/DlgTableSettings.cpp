/*
 * Edits the settings of the table view: nights shown, start date, display switches, and which
 * rooms or room categories are ticked. setViewInfo fills the form, and fillRoomList builds the
 * tick list from tpreiskat or tzimmer, ticking by the view's comma-separated ids. On OK the typed
 * start date is checked, and a clViewInfo goes out with signalSetViewInfo together with a stored
 * place number, where 0 means none. Deleting a place only emits signalResetViewInfo;
 * ResetViewInfoDone then rebuilds the place list. Wheel events over the place picker and the
 * nights box are swallowed.
 */
#include "DlgTableSettings.h"
#include "ui_DlgTableSettings.h"

#include "clDB.h"
#include "clMsgBox.h"
#include "clUserIdentity.h"
#include "moCommon.h"
#include "shownDate.h"

#include <QSet>
#include <QSqlQuery>
#include <QWheelEvent>

namespace {

// Stored places 1 to 18 follow the placeholder row.
const int storedViewCount = 18;
// Places 1 to 9 are shown as F1 to F9; the rest as Ctrl+F1 onward, so place 12 reads Ctrl+F3.
const int plainKeyViews = 9;

} // namespace

DlgTableSettings::DlgTableSettings(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgTableSettings)
{
    ui->setupUi(this);
    // Both filters feed eventFilter, which blocks the wheel on these two widgets.
    ui->comboBoxViews->installEventFilter(this);
    ui->spinNbDays->installEventFilter(this);
}

DlgTableSettings::~DlgTableSettings()
{
    delete ui;
}

void DlgTableSettings::setViewInfo(const clViewInfo &view)
{
    clDB *db = clDB::instance();
    clUserIdentity *user = clUserIdentity::current();
    // Saving needs a database, a current user and the SaveFKey right. Without them the place
    // picker and name are disabled, and the disabled name also skips the name check in
    // on_buttonOk_clicked.
    const bool maySave = db && user && db->UserHasRight(user->GetUserId(), QStringLiteral("SaveFKey"));
    if (!maySave) {
        ui->comboBoxViews->setEnabled(false);
        ui->lineEditViewName->setEnabled(false);
        ui->labelView->setEnabled(false);
    }
    ui->lineEditCurrentView->setText(view.viewName);
    ui->spinNbDays->setValue(view.nights());
    ui->dateEditStartDate->setText(shownDate(view.startDate()));
    ui->calendarWidgetStartDate->setSelectedDate(view.startDate());
    ui->checkBoxDispBedInfo->setChecked(view.showBedInfo);
    ui->checkBoxRoomView->setChecked(view.roomView);
    ui->checkBoxDispAddBeds->setChecked(view.showMatratzen);
    ui->checkBoxDispResInfo->setChecked(view.showInfos);
    ui->checkBoxDispRoomColors->setChecked(view.useRoomColor);
    // Stays off until a place holding a stored name is chosen.
    ui->pushButtonDeleteView->setEnabled(false);
    // Must be set before the list is filled, since fillRoomList ticks rows from it.
    m_idList = view.showKat;
    QRadioButton *kind = view.zimmerlist ? ui->radioButtonRooms : ui->radioButtonRoomCat;
    // The toggle fills the list; a button that is on already does not toggle.
    if (kind->isChecked())
        fillRoomList();
    else
        kind->setChecked(true);
    fillViewList();
    if (db)
        ui->calendarWidgetStartDate->setDateRange(db->firstDay(), db->lastDay());
    ui->dateEditStartDate->setFocus();
}

QString DlgTableSettings::storedViewName(int number)
{
    clDB *db = clDB::instance();
    // Without a database every place counts as unnamed.
    return db ? db->GetViewInfo(number).viewName : QString();
}

void DlgTableSettings::fillViewList()
{
    ui->comboBoxViews->clear();
    // The placeholder takes row 0, so a combo index equals its stored place number.
    ui->comboBoxViews->addItem(QStringLiteral("--"));
    for (int number = 1; number <= storedViewCount; ++number) {
        QString text = number <= plainKeyViews ? QStringLiteral("F%1").arg(number)
                                               : QStringLiteral("Ctrl+F%1").arg(number - plainKeyViews);
        const QString name = storedViewName(number);
        if (!name.isEmpty())
            text += QStringLiteral(" (") + name + QLatin1Char(')');
        ui->comboBoxViews->addItem(text);
    }
}

void DlgTableSettings::fillRoomList()
{
    const bool categories = ui->radioButtonRoomCat->isChecked();
    ui->listWidgetRooms->clear();
    m_rowIds.clear();
    clDB *db = clDB::instance();
    if (!db)
        return;
    QSet<int> ticked;
    // Ids are split on commas and trimmed, and empty parts are skipped: "3, 7," ticks ids 3 and 7.
    // A part that is not a number becomes 0.
    for (const QString &id : m_idList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ticked.insert(id.trimmed().toInt());
    QSqlQuery query = db->OpenQuery(categories ? QStringLiteral("SELECT bezeichnung, preiskat_id as id FROM tpreiskat ORDER BY pos")
                                               : QStringLiteral("SELECT bezeichnung, zimmer_id as id FROM tzimmer ORDER BY pos"));
    while (query.next()) {
        const int id = query.value(1).toInt();
        auto *item = new QListWidgetItem(query.value(0).toString(), ui->listWidgetRooms);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An empty id list ticks every row.
        item->setCheckState(m_idList.isEmpty() || ticked.contains(id) ? Qt::Checked : Qt::Unchecked);
        // The new item is the last row, so count minus one is its row; tickedIds reads the ids
        // back through this map.
        m_rowIds.insert(ui->listWidgetRooms->count() - 1, id);
    }
}

void DlgTableSettings::on_radioButtonRoomCat_toggled(bool checked)
{
    if (checked)
        fillRoomList();
}

void DlgTableSettings::on_radioButtonRooms_toggled(bool checked)
{
    if (checked)
        fillRoomList();
}

void DlgTableSettings::on_calendarWidgetStartDate_selectionChanged()
{
    ui->dateEditStartDate->setText(shownDate(ui->calendarWidgetStartDate->selectedDate()));
}

QDate DlgTableSettings::parseStartDate(const QString &text)
{
    // The shown form, and the same without leading zeros.
    const QString shown = shownDateFormat();
    // Tries the shown format, then without the leading zero of the day, then of the month, then of
    // both. The first valid date wins, and none gives an invalid QDate.
    for (const QString &format : {shown, QString(shown).replace(QLatin1String("dd"), QLatin1String("d")),
                                  QString(shown).replace(QLatin1String("MM"), QLatin1String("M")),
                                  QString(shown).replace(QLatin1String("dd"), QLatin1String("d"))
                                      .replace(QLatin1String("MM"), QLatin1String("M"))}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return QDate();
}

void DlgTableSettings::on_dateEditStartDate_textChanged(const QString &text)
{
    const QDate date = parseStartDate(text);
    if (!date.isValid())
        return;
    moCommon *common = moCommon::instance();
    // A date outside the allowed range leaves the calendar where it is.
    if (!common->ShowMinDateMessage(date) || !common->ShowMaxDateMessage(date))
        return;
    // Setting the calendar fires its selection change, which writes the text back in shown form;
    // the comparison avoids that while the date is unchanged.
    if (date != ui->calendarWidgetStartDate->selectedDate())
        ui->calendarWidgetStartDate->setSelectedDate(date);
}

void DlgTableSettings::on_comboBoxViews_currentIndexChanged(int index)
{
    // Delete is offered only for a place that holds a name.
    ui->pushButtonDeleteView->setEnabled(index > 0 && !storedViewName(index).isEmpty());
}

void DlgTableSettings::on_checkBoxRoomView_toggled(bool checked)
{
    // Room view unticks and disables the extra-beds box; unticking room view enables it again but
    // does not restore its tick.
    if (checked)
        ui->checkBoxDispAddBeds->setChecked(false);
    ui->checkBoxDispAddBeds->setEnabled(!checked);
}

// Joins the ids of the ticked rows in row order: rows with ids 4 and 9 ticked give "4,9", and none
// ticked gives an empty string.
QString DlgTableSettings::tickedIds() const
{
    QStringList ids;
    for (int row = 0; row < ui->listWidgetRooms->count(); ++row) {
        if (ui->listWidgetRooms->item(row)->checkState() == Qt::Checked)
            ids << QString::number(m_rowIds.value(row));
    }
    return ids.join(QLatin1Char(','));
}

// The typed start date counts, not the calendar's: the calendar follows
// only texts that are whole dates while they are typed.
bool DlgTableSettings::takeTypedStartDate()
{
    const QString text = ui->dateEditStartDate->text();
    const QDate typed = typedDate(text, shownDateFormat(), ui->calendarWidgetStartDate->selectedDate());
    // An unreadable date warns and selects the text for retyping, and OK stops.
    if (!typed.isValid()) {
        showMessage(tr("StartDateNotADate %1").arg(text), QMessageBox::Warning, QMessageBox::Ok, QString());
        ui->dateEditStartDate->setFocus();
        ui->dateEditStartDate->selectAll();
        return false;
    }
    moCommon *common = moCommon::instance();
    if (!common->ShowMinDateMessage(typed) || !common->ShowMaxDateMessage(typed)) {
        ui->dateEditStartDate->setFocus();
        return false;
    }
    // OK reads the start date from the calendar, so it takes the typed date here.
    ui->calendarWidgetStartDate->setSelectedDate(typed);
    return true;
}

void DlgTableSettings::on_buttonOk_clicked()
{
    if (!takeTypedStartDate())
        return;
    clViewInfo view;
    view.setNights(ui->spinNbDays->value());
    view.setStartDate(ui->calendarWidgetStartDate->selectedDate());
    view.roomView = ui->checkBoxRoomView->isChecked();
    view.showBedInfo = ui->checkBoxDispBedInfo->isChecked();
    view.showMatratzen = ui->checkBoxDispAddBeds->isChecked();
    view.showInfos = ui->checkBoxDispResInfo->isChecked();
    view.useRoomColor = ui->checkBoxDispRoomColors->isChecked();
    view.zimmerlist = ui->radioButtonRooms->isChecked();
    view.showKat = tickedIds();
    // The combo index is the place number, and 0 is the placeholder.
    int number = ui->comboBoxViews->currentIndex();
    const QString name = ui->lineEditViewName->text();
    // A name is stored only under a place of the list; without one the
    // user would believe the view kept.
    if (number < 1 && !name.trimmed().isEmpty() && ui->lineEditViewName->isEnabled()) {
        // The picker takes focus so that a place can be chosen.
        showMessage(tr("ViewNameWithoutPlace %1").arg(name), QMessageBox::Information, QMessageBox::Ok, QString());
        ui->comboBoxViews->setFocus();
        return;
    }
    // A name is kept only with a place, and a place without a name sends number 0. So choosing
    // place 3 with an empty name stores under no place.
    if (number > 0 && !name.isEmpty())
        view.viewName = name;
    else
        number = 0;
    // The owner decides what to store from the view and number.
    emit signalSetViewInfo(view, number);
    close();
}

void DlgTableSettings::on_buttonCancel_clicked()
{
    close();
}

void DlgTableSettings::on_pushButtonDeleteView_clicked()
{
    const int number = ui->comboBoxViews->currentIndex();
    const QString name = storedViewName(number);
    // With no place, an unnamed place or a refusal, nothing is emitted.
    if (number < 1 || name.isEmpty()
        || !confirmChange(tr("DeleteViewQuestion %1").arg(ui->comboBoxViews->currentText()),
                          tr("Delete View")))
        return;
    emit signalResetViewInfo(number);
}

void DlgTableSettings::ResetViewInfoDone()
{
    // Rebuilding the list and choosing the placeholder also turns delete off through the index
    // change.
    fillViewList();
    ui->comboBoxViews->setCurrentIndex(0);
}

bool DlgTableSettings::eventFilter(QObject *watched, QEvent *event)
{
    // A wheel over the picker or the nights box is ignored and consumed, so scrolling past them
    // changes neither; all other events go on to QDialog.
    if (event->type() == QEvent::Wheel && (watched == ui->comboBoxViews || watched == ui->spinNbDays)) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
