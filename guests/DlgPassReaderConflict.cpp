#include "DlgPassReaderConflict.h"

#include "ui_DlgPassReaderConflict.h"

#include <memory>

namespace {

struct ConflictRow
{
    QLabel *caption;
    QLabel *passValue;
    QLabel *guestValue;
    const char *passKey;
    const char *guestKey; // null: the guest record has no such item
    bool compared;
};

} // namespace

DlgPassReaderConflict::DlgPassReaderConflict()
    : ui(new Ui::DlgPassReaderConflict)
{
    ui->setupUi(this);
}

DlgPassReaderConflict::~DlgPassReaderConflict()
{
    delete ui;
}

bool DlgPassReaderConflict::execConflict(const clPassDataDict &passData, const clGuestDict &guest)
{
    std::unique_ptr<DlgPassReaderConflict> dialog(new DlgPassReaderConflict);
    dialog->fillRows(passData, guest);
    dialog->exec();
    return dialog->m_usePassData;
}

void DlgPassReaderConflict::fillRows(const clPassDataDict &passData, const clGuestDict &guest)
{
    QPalette different = ui->label_name_pass->palette();
    different.setColor(QPalette::Active, QPalette::WindowText, QColor(0xff, 0, 0));
    // Countries are compared as the numbers both records carry; the scan
    // names the issuing state, the guest's own country of residence.
    const ConflictRow rows[] = {
        {ui->label_name, ui->label_name_pass, ui->label_name_gast, "name", "name", true},
        {ui->label_vorname, ui->label_vorname_pass, ui->label_vorname_gast, "vornamen", "vorname", true},
        {ui->label_geburtsdatum, ui->label_geburtsdatum_pass, ui->label_geburtsdatum_gast,
         "geburtsdatum", "geburtsdatum", true},
        {ui->label_geschlecht, ui->label_geschlecht_pass, ui->label_geschlecht_gast, "geschlecht",
         nullptr, false},
        {ui->label_nationalitaet, ui->label_nationalitaet_pass, ui->label_nationalitaet_gast,
         "nationalitaet", "id_passland", true},
        {ui->label_passnummer, ui->label_passnummer_pass, ui->label_passnummer_gast, "passnummer",
         "pass_nummer", true},
        {ui->label_passland, ui->label_passland_pass, ui->label_passland_gast, "wohnland", "id_land",
         true},
        {ui->label_ablaufdatum, ui->label_ablaufdatum_pass, ui->label_ablaufdatum_gast,
         "ablaufdatum", nullptr, false},
    };
    for (const ConflictRow &row : rows) {
        const QString passValue = passData.value(QLatin1String(row.passKey)).toString();
        QString guestValue =
            row.guestKey ? guest.value(QLatin1String(row.guestKey)).toString() : QString();
        // The guest's birth date has the century in front; the zone has not.
        if (qstrcmp(row.guestKey, "geburtsdatum") == 0)
            guestValue = guestValue.right(6);
        if (row.compared && passValue != guestValue) {
            row.caption->setPalette(different);
            row.passValue->setPalette(different);
            row.guestValue->setPalette(different);
        }
        row.passValue->setText(passValue);
        row.guestValue->setText(guestValue);
    }
}

void DlgPassReaderConflict::on_pushButtonUsePassData_clicked()
{
    m_usePassData = true;
    close();
}

void DlgPassReaderConflict::on_pushButtonEditGuestData_clicked()
{
    m_usePassData = false;
    close();
}
