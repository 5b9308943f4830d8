/*
 * Builds the reservation editor's admin page, which is offered only to service administrators.
 * setUpAdminSwitch takes the page out at setup, and the switch's toggled slot adds it back or
 * removes it, setting adminView, which adminIdSuffix reads to append internal ids to captions. The
 * page's tables are filled only when the page becomes current, and only after the right has been
 * checked again. They show the in-memory record split into general keys, per-person fields and
 * per-service fields, plus the field-value rows stored for the reservation.
 */
#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "clDB.h"
#include "clUserIdentity.h"
#include "moCommon.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTimer>

namespace {

// Index that the tab colouring, the tab-button removal and on_tabWidget_currentChanged assume the
// admin page has once addTab has appended it.
constexpr int adminPageIndex = 1;
// The form is a few pixels taller where the platform draws a taller frame.
constexpr int tallFramePlatform = 2;
constexpr int tallFrameExtra = 6;

// Runs after the items are in, so resizeColumnsToContents measures the real cell texts.
void setUpFieldTable(QTableWidget *table)
{
    table->verticalHeader()->setDefaultSectionSize(moCommon::instance()->dialogTableRowHeight());
    table->setStyleSheet(QStringLiteral("font-size: 9pt;"));
    table->setWordWrap(false);
    table->resizeColumnsToContents();
}

void fillRows(QTableWidget *table, const DlgEditReservation::FieldRows &rows)
{
    // Columns are the sorted union of keys over all rows, and a row lacking a key gets an empty
    // cell. Example: {0:{name,age}, 1:{name,mail}} gives the columns age, mail and name, and row 1
    // has an empty age.
    const QStringList columns = DlgEditReservation::columnNames(rows);
    // clear() drops the earlier items and headers, so a refill leaves no cells from the previous
    // one.
    table->clear();
    table->setColumnCount(columns.size());
    table->setHorizontalHeaderLabels(columns);
    table->setRowCount(rows.size());
    int row = 0;
    // QMap iterates in ascending index order, so the indexes 0 and 2 give two adjacent rows, with
    // no row for the gap.
    for (const QMap<QString, QString> &fields : rows) {
        for (int column = 0; column < columns.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(fields.value(columns.at(column))));
        ++row;
    }
    setUpFieldTable(table);
}

void fillGeneralTable(QTableWidget *table, const QMap<QString, QString> &general)
{
    table->clear();
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({DlgEditReservation::tr("Key"), DlgEditReservation::tr("Value")});
    table->setRowCount(general.size());
    int row = 0;
    for (auto it = general.cbegin(); it != general.cend(); ++it, ++row) {
        table->setItem(row, 0, new QTableWidgetItem(it.key()));
        table->setItem(row, 1, new QTableWidgetItem(it.value()));
    }
    setUpFieldTable(table);
}

// A reservation not stored yet has no id and so no rows: only the header.
void fillStoredFieldsTable(QTableWidget *table, const QVariant &reservationId)
{
    // record() carries the three column names even when the query returns no row, so the header
    // still shows.
    QSqlQuery query = clDB::instance()->OpenQuery(
        QStringLiteral("SELECT id_resfeldtyp, resfeldindex, wert FROM tresfeldwert WHERE id_reservation=?"),
        {reservationId});
    const QSqlRecord columns = query.record();
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(columns.count());
    QStringList labels;
    for (int column = 0; column < columns.count(); ++column)
        labels << columns.fieldName(column);
    table->setHorizontalHeaderLabels(labels);
    while (query.next()) {
        const int row = table->rowCount();
        table->insertRow(row);
        for (int column = 0; column < columns.count(); ++column)
            table->setItem(row, column, new QTableWidgetItem(query.value(column).toString()));
    }
    setUpFieldTable(table);
    table->verticalHeader()->hide();
}

} // namespace

bool DlgEditReservation::mayUseAdminView()
{
    const clUserIdentity *user = clUserIdentity::current();
    clDB *db = clDB::instance();
    // False when no user is current or no database instance exists.
    return user && db && db->IsServiceAdministrator(user->GetUserId());
}

void DlgEditReservation::setUpAdminSwitch()
{
    // removeTab only detaches the page, so this pointer is what lets the toggled slot add it back.
    adminTabPage = ui->tab_2;
    ui->pushButtonAdminView->hide();
    ui->pushButtonAdminView->setChecked(false);
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(adminTabPage));
    // With a single page the bar hides, and fitHeightToTabs then leaves the bar's height out.
    ui->tabWidget->setTabBarAutoHide(true);
    if (mayUseAdminView()) {
        ui->pushButtonAdminView->show();
        ui->pushButtonAdminView->setChecked(true);
    }
    // Called directly because setChecked emits toggled only on a change. A non-administrator whose
    // switch was already unchecked still gets adminView false, the "*" text and the focus policy.
    on_pushButtonAdminView_toggled(ui->pushButtonAdminView->isChecked());
}

// Checking the switch runs this slot before the construction runs it once
// more with the same state; the page is added once.
void DlgEditReservation::on_pushButtonAdminView_toggled(bool checked)
{
    adminView = checked;
    QTabBar *tabs = ui->tabWidget->tabBar();
    if (checked) {
        if (ui->tabWidget->indexOf(adminTabPage) < 0)
            ui->tabWidget->addTab(adminTabPage, tr("Admin"));
        ui->pushButtonAdminView->setText(QStringLiteral("X"));
        QFont bold = tabs->font();
        bold.setWeight(QFont::Bold);
        tabs->setFont(bold);
        // The bold font set above applies to the whole tab bar. Only the colour is per tab.
        tabs->setTabTextColor(adminPageIndex, Qt::red);
        tabs->setTabButton(adminPageIndex, QTabBar::LeftSide, nullptr);
    } else {
        ui->tabWidget->removeTab(ui->tabWidget->indexOf(adminTabPage));
        ui->pushButtonAdminView->setText(QStringLiteral("*"));
    }
    // With one page the tab bar hides itself; a hidden bar that kept its
    // place among the Tab stops would hold the Tab key there for good.
    ui->tabWidget->setFocusPolicy(ui->tabWidget->count() > 1 ? Qt::TabFocus : Qt::NoFocus);
    // The zero-timeout single shot resizes once control is back in the event loop, after this tab
    // change has been handled.
    QTimer::singleShot(0, this, &DlgEditReservation::fitHeightToTabs);
}

void DlgEditReservation::fitHeightToTabs()
{
    const QTabBar *tabs = ui->tabWidget->tabBar();
    const int frame = osId() == tallFramePlatform ? tallFrameExtra : 0;
    // Example: formHeight 400 on platform 2 with a 24-pixel bar shown gives 400+6+25=431. With the
    // bar hidden on another platform it gives 400.
    resize(width(), formHeight + frame + (tabs->isHidden() ? 0 : tabs->height() + 1));
}

// Internal ids follow the captions only in the admin view.
QString DlgEditReservation::adminIdSuffix(const QVariant &id) const
{
    if (!adminView || !id.isValid())
        return QString();
    // Example: id 17 gives " (17)", so the caption reads "No. (17)".
    return QStringLiteral(" (") + id.toString() + QLatin1Char(')');
}

// The right is asked again each time: another user may have logged in while
// the editor stayed open.
void DlgEditReservation::on_tabWidget_currentChanged(int index)
{
    // The tables are rebuilt from record each time the admin page becomes current, so they show
    // unsaved edits as they stand then.
    if (index != adminPageIndex)
        return;
    if (!mayUseAdminView()) {
        // Unchecking runs the toggled slot, which removes the admin page.
        ui->pushButtonAdminView->setChecked(false);
        ui->pushButtonAdminView->hide();
        return;
    }
    fillFieldsTab();
}

DlgEditReservation::RecordFields DlgEditReservation::splitRecordFields(const clReservationDict &record)
{
    // The order of tests decides the bucket, and the lazy stem leaves every trailing digit to the
    // index. "z_preis12" becomes services[12]["preis"], "zusatzleistung_anzahl3" becomes
    // services[3]["zusatzleistung_anzahl"], "vorname0" becomes persons[0]["vorname"], and "res_nr"
    // goes to general.
    static const QRegularExpression servicePattern(QStringLiteral("^z_(.+?)(\\d+)$"));
    // The lookahead keeps z_ keys out of persons, so "z_foo", which has no digits, ends up in
    // general.
    static const QRegularExpression personPattern(QStringLiteral("^((?!z_).+?)(\\d+)$"));
    static const QRegularExpression indexedPattern(QStringLiteral("^(.+?)(\\d+)$"));
    RecordFields fields;
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        const QString &key = it.key();
        const QString value = it.value().toString();
        QRegularExpressionMatch match = servicePattern.match(key);
        if (match.hasMatch()) {
            fields.services[match.captured(2).toInt()][match.captured(1)] = value;
            continue;
        }
        if (key.startsWith(QLatin1String("zusatzleistung_"))) {
            match = indexedPattern.match(key);
            if (match.hasMatch())
                fields.services[match.captured(2).toInt()][match.captured(1)] = value;
            else
                fields.general[key] = value;
            continue;
        }
        match = personPattern.match(key);
        if (match.hasMatch())
            fields.persons[match.captured(2).toInt()][match.captured(1)] = value;
        else
            fields.general[key] = value;
    }
    return fields;
}

QStringList DlgEditReservation::columnNames(const FieldRows &rows)
{
    QStringList names;
    for (const QMap<QString, QString> &fields : rows)
        names += fields.keys();
    names.removeDuplicates();
    // A case-sensitive sort puts upper-case names before lower-case ones.
    names.sort(Qt::CaseSensitive);
    return names;
}

// The tables show the record and the stored field rows as they are: values
// kept enciphered stay so, nothing is deciphered for the page.
void DlgEditReservation::fillFieldsTab()
{
    const RecordFields fields = splitRecordFields(record);
    fillGeneralTable(ui->tableWidgetSimple, fields.general);
    fillRows(ui->tableWidgetPerson, fields.persons);
    fillRows(ui->tableWidgetZusatz, fields.services);
    fillStoredFieldsTable(ui->tableWidgetRFW, record.value(QStringLiteral("reservation_id")));
}
