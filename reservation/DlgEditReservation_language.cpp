#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "clDB.h"
#include "comboRetext.h"
#include "moCommon.h"

#include <QTabBar>

// The form's own texts come back from the translator; the texts this editor
// set itself, and the entries of its lists, are set again in the new
// language. Nothing the user typed or chose changes.
void DlgEditReservation::retranslate()
{
    const bool guard = refreshGuard;
    refreshGuard = true;
    const QString title = windowTitle();
    ui->retranslateUi(this);
    QString newTitle = openedNew ? tr("New reservation") : tr("Edit reservation");
    if (title.endsWith(QStringLiteral(" *")))
        newTitle += QStringLiteral(" *");
    setWindowTitle(newTitle);
    ui->pushButtonOk->setText(stayOpenAfterSave ? tr("Save") : tr("Ok"));
    ui->lineEditPersonPrice->setAmountName(ui->label_23->text());
    showMarkLabels();
    ui->label->setText(tr("No.") + adminIdSuffix(record.value(QStringLiteral("reservation_id"))));
    ui->groupBox->setTitle(tr("Guest") + adminIdSuffix(record.value(QStringLiteral("id_gast"))));
    updatePersonTitle();
    const QByteArray wording = ui->pushButtonPersonSet->property(editorRecordKeys::personSetWording).toByteArray();
    if (!wording.isEmpty())
        ui->pushButtonPersonSet->setText(tr(wording.constData()));
    extraGuestField1.clear();
    extraGuestField2.clear();
    chooseFreeGuestFields();
    setUpOutputTools();
    if (record.contains(QStringLiteral("resdatum")))
        showReservationDate();
    buildCardMenu();
    ui->pushButtonAdminView->setText(adminView ? QStringLiteral("X") : QStringLiteral("*"));
    ui->pushButtonToggleGrouping->setText(ui->pushButtonToggleGrouping->isChecked() ? QStringLiteral(">")
                                                                                    : QStringLiteral("<"));
    const int adminTab = ui->tabWidget->indexOf(adminTabPage);
    if (adminTab >= 0)
        ui->tabWidget->setTabText(adminTab, tr("Admin"));

    moCommon *common = moCommon::instance();
    for (int i = 0; i < ui->comboBoxState->count(); ++i)
        ui->comboBoxState->setItemText(i, moCommon::statusName(ui->comboBoxState->itemData(i).toInt(), false, true));
    for (int gender = 0; gender < ui->comboBoxPersonGeschlecht->count(); ++gender)
        ui->comboBoxPersonGeschlecht->setItemText(gender, moCommon::genderName(gender));
    retextComboByData(ui->comboBoxBookingChannel, common->bookingChannels());
    retextComboByData(ui->comboBoxQexRate, common->conditionNames());
    retextComboByData(ui->comboBoxQexDiscount, common->codeLabels());
    const clDict countries = clDB::instance()->CountryNames();
    retextComboByData(ui->comboBoxPersonLand, countries);
    retextComboByData(ui->comboBoxPersonNationalitaet, countries);
    // What the editor shows of its data is written in the language's forms
    // too: the templates' titles, the guest's country, the panel's dates and
    // the nights' headers. Typed panel input stays as typed.
    fillTemplateList();
    showGuestLine();
    if (selectedPerson >= 0)
        showPersonDetail();
    refreshGuard = guard;
}
