/*
 * Builds the request for one of three server-rendered daily lists from the tab in front, fetches
 * the file through the remote database connection and opens it. The dialog's choices are
 * serialized into one setting on close and read back after initDialog has set the defaults, with
 * dates kept as day offsets from today. The three language lists are filled from the same query so
 * that their indexes match. The two payment dates pull each other so that they stay in order and
 * at most two days apart. m_initialising keeps those date handlers quiet while initDialog sets
 * both dates.
 */
#include "DlgDailyLists.h"
#include "ui_DlgDailyLists.h"

#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDocumentDesk.h"
#include "clPrint.h"
#include "clRemoteDB.h"
#include "clTriggerGuard.h"
#include "clUserIdentity.h"
#include "moCommon.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace {
// All choices are kept together under this one setting name, as a serialized map whose keys are
// listed in saveSettings.
const QString settingName = QStringLiteral("TagesListenSetting");
// The program's language when the choices were kept.
const QString programLanguageKey = QStringLiteral("ProgrammSprache");
// Payment times are kept as text in this format and read back with the same one.
const QString timeFormat = QStringLiteral("HH:mm:ss");
const int germanLanguage = 1;
// Two calendar days apart are at most 48 hours plus a daylight-saving hour;
// three are at least 71 hours.
const qint64 twoDaysSeconds = 216000;
// addItem stores its data under Qt::UserRole, so currentData with this role returns the language
// id stored in initDialog.
const int languageRole = Qt::UserRole;
} // namespace

DlgDailyLists::DlgDailyLists(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgDailyLists)
{
    ui->setupUi(this);
    m_initialising = false;
    initDialog();
}

DlgDailyLists::~DlgDailyLists()
{
    delete ui;
}

QString DlgDailyLists::programLanguage()
{
    // An unset language counts as "en", both when the choices are kept and when loadSettings
    // compares them.
    const QString language = moCommon::instance()->language();
    return language.isEmpty() ? QStringLiteral("en") : language;
}

void DlgDailyLists::initDialog()
{
    const QString language = programLanguage();
    // The three lists get the same entries in the same order, so an index means the same language
    // in each and one `chosen` serves all of them.
    const QList<QComboBox *> lists{ui->comboBoxGuestListLanguage, ui->comboBoxBedListLanguage,
                                   ui->comboBoxPaymentsLanguage};
    int chosen = 0;
    QSqlQuery query = clDB::instance()->OpenQuery(clPrint::printedLanguagesQuery());
    // `row` counts the entries added; the last row whose abbreviation matches the program's
    // language is chosen, and row 0 when none does.
    for (int row = 0; query.next(); ++row) {
        for (QComboBox *box : lists)
            box->addItem(query.value(QStringLiteral("bezeichnung")).toString(),
                         query.value(QStringLiteral("sprache_id")));
        if (query.value(QStringLiteral("abk")).toString() == language)
            chosen = row;
    }
    for (QComboBox *box : lists)
        box->setCurrentIndex(chosen);

    const QDate today = QDate::currentDate();
    // Without this, setting each payment date would run its handler, which compares it with the
    // other field's still old date and could move that one.
    m_initialising = true;
    ui->dateEditGuestListDate->setDate(today);
    ui->dateEditBedListDate->setDate(today);
    ui->dateEditPaymentsStartDate->setDate(today);
    // The payments range starts as today up to the date 24 hours from now.
    ui->dateEditPaymentsEndDate->setDate(QDateTime::currentDateTime().addSecs(86400).date());
    m_initialising = false;

    // All three bed list kinds start ticked; loadSettings may untick them.
    ui->checkBoxBedListArrival->setChecked(true);
    ui->checkBoxBedListDeparture->setChecked(true);
    ui->checkBoxBedListStay->setChecked(true);
    // Kept choices override the defaults above; with no setting kept the defaults stand.
    loadSettings();
}

void DlgDailyLists::loadSettings()
{
    QString text = clDB::instance()->get_Value(settingName);
    if (text.isEmpty())
        return;
    // Each lambda below applies a key only when the map holds it, so a setting kept before a key
    // existed leaves that field at its default.
    const QVariantMap map = clDB::UnserializeSetting(text).toMap();
    const QDate today = QDate::currentDate();
    const auto index = [&map](const QString &key, QComboBox *box) {
        if (map.contains(key))
            box->setCurrentIndex(map.value(key).toInt());
    };
    // Dates come back relative to today: a date kept as 1 day after the day it was saved reopens
    // as 1 day after the day of this opening.
    const auto days = [&map, &today](const QString &key, clDateEditWithPopup *edit) {
        if (map.contains(key))
            edit->setDate(today.addDays(map.value(key).toInt()));
    };
    const auto tick = [&map](const QString &key, QCheckBox *box) {
        if (map.contains(key))
            box->setChecked(map.value(key).toBool());
    };
    const auto time = [&map](const QString &key, QTimeEdit *edit) {
        if (map.contains(key))
            edit->setTime(QTime::fromString(map.value(key).toString(), timeFormat));
    };
    // A list's language was kept for the program's language of then: under
    // another one every list starts in the program's language.
    if (map.value(programLanguageKey).toString() == programLanguage()) {
        index(QStringLiteral("AnkunftSprache"), ui->comboBoxGuestListLanguage);
        index(QStringLiteral("BettenlisteSprache"), ui->comboBoxBedListLanguage);
        index(QStringLiteral("ZahlungenSprache"), ui->comboBoxPaymentsLanguage);
    }
    days(QStringLiteral("AnkunftDatum"), ui->dateEditGuestListDate);
    tick(QStringLiteral("BettenlisteKeinZeilenumbruch"), ui->checkBoxBedListNoTextWrap);
    days(QStringLiteral("BettenlisteDatum"), ui->dateEditBedListDate);
    tick(QStringLiteral("BettenlisteAnkunft"), ui->checkBoxBedListArrival);
    tick(QStringLiteral("BettenlisteAbreise"), ui->checkBoxBedListDeparture);
    tick(QStringLiteral("BettenlisteBleibt"), ui->checkBoxBedListStay);
    tick(QStringLiteral("ZahlungenKeinZeilenumbruch"), ui->checkBoxPaymentsNoTextWrap);
    // m_initialising is off here, so the payment dates set here pass through their handlers, which
    // may move the other payment date to keep the range in order.
    days(QStringLiteral("ZahlungenStartDatum"), ui->dateEditPaymentsStartDate);
    days(QStringLiteral("ZahlungenEndDatum"), ui->dateEditPaymentsEndDate);
    time(QStringLiteral("ZahlungenStartZeit"), ui->timeEditPaymentsStartTime);
    time(QStringLiteral("ZahlungenEndZeit"), ui->timeEditPaymentsEndTime);
    if (map.contains(QStringLiteral("CurrentTab")))
        ui->tabWidget->setCurrentIndex(map.value(QStringLiteral("CurrentTab")).toInt());
}

// A date still being typed when the window closes was never finished: the
// dates kept are those the fields have taken.
void DlgDailyLists::saveSettings()
{
    const QDate today = QDate::currentDate();
    QVariantMap map;
    // The tab is restored by its index, so it follows the tab order of the form.
    map.insert(QStringLiteral("CurrentTab"), ui->tabWidget->currentIndex());
    // The program's language is kept with the indexes so that loadSettings applies them only under
    // the same language.
    map.insert(programLanguageKey, programLanguage());
    map.insert(QStringLiteral("AnkunftSprache"), ui->comboBoxGuestListLanguage->currentIndex());
    // Each date is kept as its distance in days from today, e.g. today as 0 and tomorrow as 1,
    // which loadSettings adds to the day of the next opening.
    map.insert(QStringLiteral("AnkunftDatum"), today.daysTo(ui->dateEditGuestListDate->takenDate()));
    map.insert(QStringLiteral("BettenlisteSprache"), ui->comboBoxBedListLanguage->currentIndex());
    map.insert(QStringLiteral("BettenlisteKeinZeilenumbruch"), ui->checkBoxBedListNoTextWrap->isChecked());
    map.insert(QStringLiteral("BettenlisteDatum"), today.daysTo(ui->dateEditBedListDate->takenDate()));
    map.insert(QStringLiteral("BettenlisteAnkunft"), ui->checkBoxBedListArrival->isChecked());
    map.insert(QStringLiteral("BettenlisteAbreise"), ui->checkBoxBedListDeparture->isChecked());
    map.insert(QStringLiteral("BettenlisteBleibt"), ui->checkBoxBedListStay->isChecked());
    map.insert(QStringLiteral("ZahlungenSprache"), ui->comboBoxPaymentsLanguage->currentIndex());
    map.insert(QStringLiteral("ZahlungenKeinZeilenumbruch"), ui->checkBoxPaymentsNoTextWrap->isChecked());
    map.insert(QStringLiteral("ZahlungenStartDatum"), today.daysTo(ui->dateEditPaymentsStartDate->takenDate()));
    map.insert(QStringLiteral("ZahlungenStartZeit"), ui->timeEditPaymentsStartTime->time().toString(timeFormat));
    map.insert(QStringLiteral("ZahlungenEndDatum"), today.daysTo(ui->dateEditPaymentsEndDate->takenDate()));
    map.insert(QStringLiteral("ZahlungenEndZeit"), ui->timeEditPaymentsEndTime->time().toString(timeFormat));
    clDB::instance()->set_Value(settingName, clDB::SerializeSetting(map), false);
}

QVariant DlgDailyLists::languageOf(QComboBox *box)
{
    // With no entry chosen the first one is taken; in an empty list the index stays -1 and the
    // result is an invalid QVariant.
    if (box->currentIndex() < 0)
        box->setCurrentIndex(0);
    return box->currentData(languageRole);
}

qint64 DlgDailyLists::localSeconds(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
}

clDict DlgDailyLists::currentRequest()
{
    // The guest and bed lists send their day in this format; the payments list sends its bounds
    // both as stamp text and as seconds.
    const QString dateFormat = QStringLiteral("dd.MM.yyyy");
    const auto flag = [](QCheckBox *box) { return box->isChecked() ? 1 : 0; };
    clDict request;
    // Any tab other than the guest list and the bed list builds the payments request.
    QWidget *tab = ui->tabWidget->currentWidget();
    if (tab == ui->tabGuestList) {
        request.insert(QStringLiteral("report"), 8);
        request.insert(QStringLiteral("sprache"), languageOf(ui->comboBoxGuestListLanguage));
        request.insert(QStringLiteral("startdatum"), ui->dateEditGuestListDate->date().toString(dateFormat));
    } else if (tab == ui->tabBedList) {
        request.insert(QStringLiteral("report"), 9);
        request.insert(QStringLiteral("sprache"), languageOf(ui->comboBoxBedListLanguage));
        request.insert(QStringLiteral("startdatum"), ui->dateEditBedListDate->date().toString(dateFormat));
        request.insert(QStringLiteral("arrival"), flag(ui->checkBoxBedListArrival));
        request.insert(QStringLiteral("departure"), flag(ui->checkBoxBedListDeparture));
        request.insert(QStringLiteral("stay"), flag(ui->checkBoxBedListStay));
        request.insert(QStringLiteral("singleLine"), flag(ui->checkBoxBedListNoTextWrap));
        // Fixed texts of the server's list, not of this program's interface.
        const bool german = request.value(QStringLiteral("sprache")).toInt() == germanLanguage;
        request.insert(QStringLiteral("arrivalText"), german ? QStringLiteral("Ankunft") : QStringLiteral("Arrival"));
        request.insert(QStringLiteral("departureText"), german ? QStringLiteral("Abreise") : QStringLiteral("Departure"));
        request.insert(QStringLiteral("stayText"), german ? QStringLiteral("Bleibt") : QStringLiteral("Stay"));
        request.insert(QStringLiteral("roomChangeText"),
                       german ? QStringLiteral("Zi wechsel") : QStringLiteral("Room change"));
    } else {
        // Each payments bound is built from its own date and time fields, once as local text and
        // once as seconds since the epoch from localSeconds.
        const QDate startDate = ui->dateEditPaymentsStartDate->date();
        const QTime startTime = ui->timeEditPaymentsStartTime->time();
        const QDate endDate = ui->dateEditPaymentsEndDate->date();
        const QTime endTime = ui->timeEditPaymentsEndTime->time();
        request.insert(QStringLiteral("report"), 10);
        request.insert(QStringLiteral("sprache"), languageOf(ui->comboBoxPaymentsLanguage));
        request.insert(QStringLiteral("string_startzeit"),
                       QDateTime(startDate, startTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        request.insert(QStringLiteral("startzeit"), localSeconds(startDate, startTime));
        request.insert(QStringLiteral("singleLine"), flag(ui->checkBoxPaymentsNoTextWrap));
        request.insert(QStringLiteral("string_endzeit"),
                       endDate.toString(QStringLiteral("yyyy-MM-dd ")) + endTime.toString(QStringLiteral("hh:mm:ss")));
        request.insert(QStringLiteral("endzeit"), localSeconds(endDate, endTime));
    }
    return request;
}

void DlgDailyLists::CreateReports(bool excel)
{
    // The guard lives until the function returns, through every early return below as well.
    const clTriggerGuard busy({ui->pushButtonExcel, ui->pushButtonPreview});
    // Each check here and below returns without a request: a field holding an unfinished date, no
    // online remote database, or a user without the CreateReports privilege.
    if (clDateEditWithPopup::refuseInvalidIn(this))
        return;
    clDB *db = clDB::instance();
    if (!db->m_pRemoteDB || !db->m_pRemoteDB->IsOnline(true))
        return;
    clUserIdentity *user = clUserIdentity::current();
    if (!user || !user->CheckPrivilege(QStringLiteral("CreateReports")))
        return;
    const clDict request = currentRequest();
    const QString endpoint = excel ? QStringLiteral("getexcel.php") : QStringLiteral("getreport.php");
    // The server's spreadsheets are workbooks of the xlsx format; lists saved
    // under the old "xls" name are still pruned.
    const QString extension = excel ? QStringLiteral("xlsx") : QStringLiteral("pdf");
    // Older output files of the extension are pruned before the new file is named; for
    // spreadsheets those with the old extension as well.
    clPrint::pruneOutputFiles(db->m_LocalFolder, extension);
    if (excel)
        clPrint::pruneOutputFiles(db->m_LocalFolder, QStringLiteral("xls"));
    const QString name = clPrint::outputFileName(extension, QStringLiteral("list"));
    // The reply names the saved file under FileNativePath; without that key nothing was saved, and
    // there is nothing to open or remove.
    const clDict reply = db->m_pRemoteDB->SendRequest(endpoint, request, false, false, name);
    if (!reply.contains(QStringLiteral("FileNativePath")))
        return;
    const QString path = QDir::fromNativeSeparators(reply.value(QStringLiteral("FileNativePath")).toString());
    // A refusal the server wrote instead of the list is no document to open.
    if (reply.value(QStringLiteral("res")).toString() != QLatin1String("ok")
        || !clPrint::holdsDocument(path, extension)) {
        QFile::remove(path);
        return;
    }
    clDocumentDesk::current().openFile(path);
}

void DlgDailyLists::closeEvent(QCloseEvent *event)
{
    // Every close keeps the choices, the Cancel button's included, since it goes through close().
    saveSettings();
    QDialog::closeEvent(event);
}

void DlgDailyLists::on_pushButtonCancel_clicked()
{
    close();
}

void DlgDailyLists::on_pushButtonExcel_clicked()
{
    CreateReports(true);
}

void DlgDailyLists::on_pushButtonPreview_clicked()
{
    CreateReports(false);
}

bool DlgDailyLists::moreThanTwoDaysApart(const QDate &from, const QDate &to)
{
    // Compares the two local midnights: 216000 seconds are 60 hours, above any two-day gap and
    // below any three-day one. E.g. the 1st to the 3rd gives 48 hours and passes; the 1st to the
    // 4th gives 72 and is too far.
    return localSeconds(to, QTime(0, 0)) - localSeconds(from, QTime(0, 0)) > twoDaysSeconds;
}

void DlgDailyLists::on_dateEditPaymentsStartDate_dateChanged(const QDate &date)
{
    // While initDialog sets both dates, neither handler moves the other date.
    if (m_initialising)
        return;
    // A start set more than two days before the end pulls the end to two days after it, and a
    // start set past the end pushes the end to the next day. E.g. end on the 15th, start set to
    // the 10th: end becomes the 12th. End on the 8th, start set to the 10th: end becomes the 11th.
    // Equal dates stay.
    if (moreThanTwoDaysApart(date, ui->dateEditPaymentsEndDate->date()))
        ui->dateEditPaymentsEndDate->setDate(date.addDays(2));
    if (ui->dateEditPaymentsEndDate->date() < date)
        ui->dateEditPaymentsEndDate->setDate(date.addDays(1));
}

void DlgDailyLists::on_dateEditPaymentsEndDate_dateChanged(const QDate &date)
{
    if (m_initialising)
        return;
    // The mirror of the start handler: with the start on the 1st and the end set to the 6th, the
    // start becomes the 4th; an end set before the start pulls the start to the day before the
    // end.
    if (moreThanTwoDaysApart(ui->dateEditPaymentsStartDate->date(), date))
        ui->dateEditPaymentsStartDate->setDate(date.addDays(-2));
    if (ui->dateEditPaymentsStartDate->date() > date)
        ui->dateEditPaymentsStartDate->setDate(date.addDays(-1));
}
