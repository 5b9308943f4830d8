/*
 * Shows a scanned document's data beside a stored guest's record and records whether the user
 * wants the document's data. execConflict builds the private dialog, fills it through fillRows and
 * runs it modally. The two buttons set m_usePassData and close the dialog, and execConflict
 * returns that flag once exec ends. fillRows walks a fixed table of label triples. It paints a row
 * red where its compared values differ, then turns both raw values into readable text through the
 * helpers in the anonymous namespace.
 */
#include "DlgPassReaderConflict.h"

#include "ui_DlgPassReaderConflict.h"

#include "clDB.h"
#include "clPassReader.h"
#include "expiryDate.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlText.h"

#include <memory>

namespace {

// How a row's values are read by a person; they are compared as stored.
enum class Shown { AsStored, ZoneBirthDate, ZoneExpiryDate, Country };

// One line of the comparison: its three labels, the keys that read the value from each record,
// whether a difference is marked, and how the values are turned into text.
struct ConflictRow
{
    QLabel *caption;
    QLabel *passValue;
    QLabel *guestValue;
    const char *passKey;
    const char *guestKey; // null: the guest record has no such item
    bool compared;
    Shown shown;
};

// Country name in the program's current language. An id that reads as 0 or less, including empty
// or non-numeric text, gives an empty string. With no database, or when the lookup finds no name,
// the id itself is returned.
QString countryName(const QString &id)
{
    clDB *db = clDB::instance();
    if (id.toInt() <= 0 || !db)
        return id.toInt() <= 0 ? QString() : id;
    const QString name =
        db->QueryValue(QStringLiteral("SELECT name_") + languageColumnSuffix(moCommon::instance()->language())
                           + QStringLiteral(" FROM tland WHERE land_id=?"),
                       {id.toInt()})
            .toString();
    return name.isEmpty() ? id : name;
}

// Text that clPassReader cannot read as an expiry date is shown unchanged.
QString zoneExpiryDate(const QString &zoneDate)
{
    const QDate date = clPassReader::expiryDate(zoneDate);
    return date.isValid() ? shownDate(date) : zoneDate;
}

QString shownPassValue(Shown shown, const QString &value)
{
    switch (shown) {
    case Shown::ZoneBirthDate: {
        const QDate date = clPassReader::birthDate(value);
        return date.isValid() ? shownDate(date) : value;
    }
    case Shown::ZoneExpiryDate:
        return zoneExpiryDate(value);
    case Shown::Country:
        return countryName(value);
    case Shown::AsStored:
        break;
    }
    return value;
}

// The guest record keeps dates in its own form, so they go through shownDateOfKey and shownExpiry
// instead of the zone parsers used for the scan.
QString shownGuestValue(Shown shown, const QString &value)
{
    switch (shown) {
    case Shown::ZoneBirthDate:
        return shownDateOfKey(value);
    case Shown::Country:
        return countryName(value);
    case Shown::ZoneExpiryDate:
        return shownExpiry(value);
    case Shown::AsStored:
        break;
    }
    return value;
}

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
    // The return reads the flag before the unique_ptr deletes the dialog at the end of the scope.
    std::unique_ptr<DlgPassReaderConflict> dialog(new DlgPassReaderConflict);
    dialog->fillRows(passData, guest);
    dialog->exec();
    return dialog->m_usePassData;
}

void DlgPassReaderConflict::fillRows(const clPassDataDict &passData, const clGuestDict &guest)
{
    // A copy of an existing label's palette with only the Active group's text colour set to red,
    // so the other colours stay as they were.
    QPalette different = ui->label_name_pass->palette();
    different.setColor(QPalette::Active, QPalette::WindowText, QColor(0xff, 0, 0));
    // Countries are compared as the numbers both records carry and shown by
    // name; the scan names the issuing state, the guest's own country of
    // residence.
    const ConflictRow rows[] = {
        {ui->label_name, ui->label_name_pass, ui->label_name_gast, "name", "name", true, Shown::AsStored},
        {ui->label_vorname, ui->label_vorname_pass, ui->label_vorname_gast, "vornamen", "vorname", true,
         Shown::AsStored},
        {ui->label_geburtsdatum, ui->label_geburtsdatum_pass, ui->label_geburtsdatum_gast,
         "geburtsdatum", "geburtsdatum", true, Shown::ZoneBirthDate},
        {ui->label_geschlecht, ui->label_geschlecht_pass, ui->label_geschlecht_gast, "geschlecht",
         nullptr, false, Shown::AsStored},
        {ui->label_nationalitaet, ui->label_nationalitaet_pass, ui->label_nationalitaet_gast,
         "nationalitaet", "id_passland", true, Shown::Country},
        {ui->label_passnummer, ui->label_passnummer_pass, ui->label_passnummer_gast, "passnummer",
         "pass_nummer", true, Shown::AsStored},
        {ui->label_passland, ui->label_passland_pass, ui->label_passland_gast, "wohnland", "id_land",
         true, Shown::Country},
        {ui->label_ablaufdatum, ui->label_ablaufdatum_pass, ui->label_ablaufdatum_gast,
         "ablaufdatum", nullptr, false, Shown::ZoneExpiryDate},
    };
    for (const ConflictRow &row : rows) {
        const QString passValue = passData.value(QLatin1String(row.passKey)).toString();
        const QString guestValue =
            row.guestKey ? guest.value(QLatin1String(row.guestKey)).toString() : QString();
        // The guest's birth date has the century in front; the zone has not.
        const QString comparedGuestValue =
            row.shown == Shown::ZoneBirthDate ? guestValue.right(6) : guestValue;
        // Rows with compared false (sex and expiry date, which have no guest key) are never
        // marked, and their guest label gets empty text. For the birth date, a guest value
        // "19850312" is cut to "850312" and then matched against the zone's "850312".
        if (row.compared && passValue != comparedGuestValue) {
            row.caption->setPalette(different);
            row.passValue->setPalette(different);
            row.guestValue->setPalette(different);
        }
        // The texts are set after the comparison, so formatting never changes which rows turn red.
        row.passValue->setText(shownPassValue(row.shown, passValue));
        row.guestValue->setText(shownGuestValue(row.shown, guestValue));
    }
}

void DlgPassReaderConflict::on_pushButtonUsePassData_clicked()
{
    m_usePassData = true;
    close();
}

// Closing through the window frame sets nothing, so the flag keeps its initial false.
void DlgPassReaderConflict::on_pushButtonEditGuestData_clicked()
{
    m_usePassData = false;
    close();
}
