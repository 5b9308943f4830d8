/*
 * Searches guests by name, first name, country, category and two chosen fields, reruns the search
 * on every filter change, and shows the results in FindGuestResultateModel. searchStatement builds
 * one SQL statement whose bound values follow the order of its placeholders, and search reloads
 * the model while keeping the chosen guest chosen. In select mode taking a guest closes the window
 * with m_selectedGuest as the answer; otherwise it opens the guest editor, whose finish signals
 * bring this window back. A reference to the reservation editor is held from initDialog until the
 * window closes or is destroyed.
 */
#include "DlgFindGuest.h"
#include "ui_DlgFindGuest.h"

#include "FindGuestResultateItemDelegate.h"
#include "FindGuestResultateModel.h"
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clOfflineBase.h"
#include "comboWheel.h"
#include "clMsgBox.h"
#include "clRowChoice.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QSqlQuery>

namespace {

// Detail type of payment-card data, left out of the field filters.
const int cardTypeId = 2;

// Suffix of the language's name column in tland.
QString languageCode()
{
    return languageColumnSuffix(moCommon::instance()->language());
}

// The guest as the list showed her: the row's columns with its change stamp
// over what the replica holds of her besides (details, categories). A
// deletion is measured against it, so that a change another station made
// since the list was read is asked about, not deleted unseen.
clGuestDict guestAsListed(const clDict &row)
{
    // The replica's full guest is the base; only keys it already has are taken from the row, so
    // columns of the list query alone, such as "land", "resno" and "kats", are left out unless the
    // guest has them.
    clGuestDict guest =
        clOfflineBase::guestWithCategories(*clDB::instance(), row.value(QStringLiteral("gast_id")).toInt());
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (guest.contains(it.key()))
            guest.insert(it.key(), it.value());
    }
    return guest;
}

} // namespace

DlgFindGuest::DlgFindGuest(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgFindGuest)
{
    // The form must exist before the signals and the result table refer to its widgets.
    ui->setupUi(this);
    moCommon *common = moCommon::instance();
    // Both signals reach every find window; the slots ignore those naming another window.
    connect(common, &moCommon::signalEditGuestFinished, this, &DlgFindGuest::editGuestFinished);
    connect(common, &moCommon::signalNewGuestFinished, this, &DlgFindGuest::newGuestSelected);
    initResultTable();
    // The dialog's eventFilter passes the four filter combos' events through swallowComboWheel.
    for (QComboBox *box : filterCombos())
        box->installEventFilter(this);
}

DlgFindGuest::~DlgFindGuest()
{
    // Gives back the held editor reference before the form is deleted.
    holdEditor(nullptr);
    delete ui;
}

QList<QComboBox *> DlgFindGuest::filterCombos() const
{
    return {ui->comboBoxLand, ui->comboBoxKategorie, ui->comboBoxFeld1, ui->comboBoxFeld2};
}

void DlgFindGuest::initResultTable()
{
    QTableView *table = ui->tableViewResultate;
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, &DlgFindGuest::showContextMenu);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setFont(moCommon::instance()->dialogFont());
    table->setSortingEnabled(true);
    m_model = new FindGuestResultateModel(table);
    table->setModel(m_model);
    // The view does not own its delegate, so the table is made its parent to delete it with the
    // table.
    table->setItemDelegate(new FindGuestResultateItemDelegate);
    table->itemDelegate()->setParent(table);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(moCommon::instance()->dialogTableRowHeight());
    // Results start sorted by the first column, and the header shows that.
    table->sortByColumn(0, Qt::AscendingOrder);
    table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    setColumnModes();
}

// search calls this after every load, so the resize modes cover whatever columns the model then
// has.
void DlgFindGuest::setColumnModes()
{
    QHeaderView *header = ui->tableViewResultate->horizontalHeader();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // The remarks take the width the other columns leave.
        header->setSectionResizeMode(column, column == FindGuestResultateModel::remarksColumn
                                                 ? QHeaderView::Stretch
                                                 : QHeaderView::ResizeToContents);
    }
}

void DlgFindGuest::initDialog(bool selectMode, int target, DlgEditReservationPtr editor)
{
    // Only select mode forgets the previous choice; in edit mode m_selectedGuest keeps the last
    // guest.
    if (selectMode)
        m_selectedGuest = 0;
    m_selectMode = selectMode;
    m_target = target;
    holdEditor(editor);
    reloadLists();
    // retranslateUi resets the select button's text from the form, so the mode's text is set after
    // it.
    ui->retranslateUi(this);
    ui->pushButtonSelect->setText(selectMode ? tr("pbSelect") : tr("pbEdit"));
}

// A language switch reaches the open window: its form and the results'
// headers; what was typed and found stays.
void DlgFindGuest::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Events arriving before initResultTable created the model are not handled.
    if (event->type() != QEvent::LanguageChange || !m_model)
        return;
    ui->retranslateUi(this);
    ui->pushButtonSelect->setText(m_selectMode ? tr("pbSelect") : tr("pbEdit"));
    // The view requests the model's header texts again.
    emit m_model->headerDataChanged(Qt::Horizontal, 0, m_model->columnCount() - 1);
}

void DlgFindGuest::reloadLists()
{
    // Filters are cleared and searched before the lists are refilled; with every filter empty the
    // statement's WHERE 0 finds no one.
    resetFilters();
    search();
    ui->lineEditName->setFocus();

    clDB *db = clDB::instance();
    const QString language = languageCode();
    // The first entry searches every country, so that the first real
    // country of the list can be chosen as a filter too.
    ui->comboBoxLand->clear();
    ui->comboBoxLand->addItem(tr("Alle"), 0);
    // Only countries used by a reservation or a guest are listed.
    db->FillComboBox(ui->comboBoxLand,
                     QStringLiteral("SELECT land_id, name_") + language
                         + QStringLiteral(" FROM tland LEFT JOIN tlandpos ON id_land=land_id"
                                          " WHERE land_id in (SELECT DISTINCT id_land FROM treservation)"
                                          " OR land_id in (SELECT DISTINCT id_land FROM tgast)"
                                          " ORDER BY pos/pos DESC, id_hostel, pos, name_")
                         + language,
                     true, false);
    ui->comboBoxKategorie->clear();
    ui->comboBoxKategorie->addItem(tr("Alle"), 0);
    // Only this hostel's categories, in their set order.
    db->FillComboBox(ui->comboBoxKategorie,
                     QStringLiteral("SELECT kat_gast_id, bezeichnung FROM tkat_gast"
                                    " WHERE id_hostel=? ORDER BY pos"),
                     true, false, {moCommon::instance()->hostelId()});
    fillFieldCombo(ui->comboBoxFeld1);
    fillFieldCombo(ui->comboBoxFeld2);
    // Refilled combos are set to their first entry again, so no filter is left on an old choice.
    for (QComboBox *box : filterCombos())
        box->setCurrentIndex(0);
}

// Enciphered fields cannot be matched, and card data is never a search key.
void DlgFindGuest::fillFieldCombo(QComboBox *box)
{
    box->clear();
    // The fixed entries carry their enum codes; detail fields carry type × 10 + slot, e.g. 34 for
    // slot 4 of type 3, which addFieldCondition splits again.
    box->addItem(QString(), NoField);
    box->addItem(tr("Res. no."), ResNoField);
    box->addItem(tr("passnummer"), PassportField);
    box->addItem(tr("bemerkung"), RemarksField);
    const QString language = moCommon::instance()->isEnglish() ? QStringLiteral("_en")
                                                               : QStringLiteral("_de");
    QSqlQuery row = clDB::instance()->OpenQuery(
        QStringLiteral("SELECT * FROM tdetailtyp WHERE id_hostel=0 or id_hostel=? ORDER BY id_hostel, pos"),
        {moCommon::instance()->hostelId()});
    while (row.next()) {
        const int type = sqlValue(row, QStringLiteral("detailtyp_id")).toInt();
        if (type == cardTypeId)
            continue;
        for (int k = 1; k <= 6; ++k) {
            const QString label = sqlValue(row, QStringLiteral("bez%1").arg(k) + language).toString();
            // Slots without a label in the language, and slots whose crypt flag is set, are not
            // offered.
            if (label.isEmpty() || sqlValue(row, QStringLiteral("crypt%1").arg(k)).toInt() != 0)
                continue;
            box->addItem(label, type * 10 + k);
        }
    }
}

void DlgFindGuest::resetFilters()
{
    ui->lineEditName->clear();
    ui->lineEditVorname->clear();
    ui->lineEditFeld1->clear();
    ui->lineEditFeld2->clear();
    for (QComboBox *box : filterCombos())
        box->setCurrentIndex(0);
}

void DlgFindGuest::addFieldCondition(int n, QString &conditions, QString &joins,
                                     QVariantList &values) const
{
    const QComboBox *box = n == 1 ? ui->comboBoxFeld1 : ui->comboBoxFeld2;
    const QString text = (n == 1 ? ui->lineEditFeld1 : ui->lineEditFeld2)->text();
    // Nothing is added until a field is chosen and text typed.
    if (box->currentIndex() <= 0 || text.isEmpty())
        return;
    // Only numbers from the field list reach the statement's text.
    const int code = box->currentData().toInt();
    // Code 34 splits into type 3 and slot 4; codes that do not decode to a type and a slot from 1
    // to 6 are compared with the fixed entries.
    const int type = code / 10;
    const int field = code % 10;
    QString column;
    if (type > 0 && field >= 1 && field <= 6) {
        // Each of the two filters joins tgastdetail under its own alias, ffeld1 or ffeld2, so both
        // can name detail fields at once.
        const QString alias = QStringLiteral("ffeld%1").arg(n);
        joins += QStringLiteral(" LEFT JOIN tgastdetail as %1 ON %1.id_gast=tgast.gast_id"
                                " AND %1.id_detailtyp=%2")
                     .arg(alias)
                     .arg(type);
        column = alias + QStringLiteral(".feld%1").arg(field);
    } else if (code == ResNoField) {
        column = QStringLiteral("treservation.res_nr");
    } else if (code == PassportField) {
        column = QStringLiteral("tgast.pass_nummer");
    } else if (code == RemarksField) {
        column = QStringLiteral("tgast.bemerkungen");
    } else {
        // An unknown code compares NULL, which LIKE never matches, so the search finds nobody.
        column = QStringLiteral("NULL");
    }
    conditions += QStringLiteral(" AND ") + column + QStringLiteral(" like ? ");
    // Field filters match from the start of the value: "Ma" finds "Maier" but not "Hamann".
    values << text + QLatin1Char('%');
}

QString DlgFindGuest::searchStatement(QVariantList &values) const
{
    QString conditions;
    QString joins;
    if (!ui->lineEditName->text().isEmpty()) {
        conditions += QStringLiteral(" AND tgast.name like ? ");
        // Name and first name match anywhere in the value.
        values << QLatin1Char('%') + ui->lineEditName->text() + QLatin1Char('%');
    }
    if (!ui->lineEditVorname->text().isEmpty()) {
        conditions += QStringLiteral(" AND tgast.vorname like ? ");
        values << QLatin1Char('%') + ui->lineEditVorname->text() + QLatin1Char('%');
    }
    if (ui->comboBoxLand->currentIndex() > 0) {
        conditions += QStringLiteral(" AND tgast.id_land = ? ");
        values << ui->comboBoxLand->currentData().toInt();
    }
    if (ui->comboBoxKategorie->currentIndex() > 0) {
        conditions += QStringLiteral(" AND tgast.gast_id IN (SELECT id_gast FROM tgast_x_kat"
                                     " WHERE id_kategorie=?) ");
        values << ui->comboBoxKategorie->currentData().toInt();
    }
    addFieldCondition(1, conditions, joins, values);
    addFieldCondition(2, conditions, joins, values);
    // Every condition begins with " AND ", so mid(5) drops the first one; with none, WHERE 0
    // matches no row and an empty form lists nobody.
    const QString where = conditions.isEmpty() ? QStringLiteral("0") : conditions.mid(5);
    const QString language = languageCode();
    // Joins add no placeholders, so values stay in the order of the conditions. Grouping by guest
    // folds several reservations into one row with their numbers in resno.
    return QStringLiteral("SELECT tgast.*, tland.name_") + language
        + QStringLiteral(" as land, tgast.bemerkungen, GROUP_CONCAT(treservation.res_nr) as resno "
                         "  , (SELECT GROUP_CONCAT(bezeichnung) FROM tgast_x_kat"
                         " LEFT JOIN tkat_gast on id_kategorie=kat_gast_id"
                         " WHERE tgast_x_kat.id_gast=tgast.gast_id) as kats "
                         " FROM tgast "
                         " LEFT JOIN tland on tgast.id_land=land_id "
                         " LEFT JOIN treservation on treservation.id_gast=tgast.gast_id ")
        + joins + QStringLiteral(" WHERE ") + where
        + QStringLiteral(" GROUP BY tgast.gast_id  ORDER BY tgast.name, tgast.vorname ");
}

// The chosen guest stays chosen by number through a new search; one no
// longer found leaves no row chosen, so that Enter opens nobody else.
void DlgFindGuest::search()
{
    // The guest id is read before the load replaces the rows.
    const int chosen = m_model->gastId(clRowChoice::chosenRow(ui->tableViewResultate));
    QVariantList values;
    const QString statement = searchStatement(values);
    m_model->load(statement, values);
    setColumnModes();
    m_model->resort();
    clRowChoice::chooseAgain(ui->tableViewResultate, chosen,
                             [this](const QModelIndex &index) { return m_model->gastId(index); });
}

// Every filter change searches at once.
void DlgFindGuest::on_lineEditName_textChanged(const QString &)
{
    search();
}

void DlgFindGuest::on_lineEditVorname_textChanged(const QString &)
{
    search();
}

void DlgFindGuest::on_lineEditFeld1_textChanged(const QString &)
{
    search();
}

void DlgFindGuest::on_lineEditFeld2_textChanged(const QString &)
{
    search();
}

void DlgFindGuest::on_comboBoxLand_currentIndexChanged(int)
{
    search();
}

void DlgFindGuest::on_comboBoxKategorie_currentIndexChanged(int)
{
    search();
}

void DlgFindGuest::on_pushButtonSelect_clicked()
{
    // takeGuest ignores a row whose gastId is 0.
    takeGuest(clRowChoice::chosenRow(ui->tableViewResultate));
}

void DlgFindGuest::on_tableViewResultate_doubleClicked(const QModelIndex &index)
{
    takeGuest(index);
}

void DlgFindGuest::on_pushButtonNew_clicked()
{
    newGuest();
}

void DlgFindGuest::on_pushButtonReset_clicked()
{
    // Reset only clears the filters; their change signals run the search.
    resetFilters();
}

void DlgFindGuest::on_pushButtonClose_clicked()
{
    close();
}

bool DlgFindGuest::stillStored(const QModelIndex &index)
{
    // The row as listed gives the name for the message, since the guest may already be gone from
    // the database.
    const clDict row = m_model->guestRead(index);
    const int number = row.value(QStringLiteral("gast_id")).toInt();
    // A guest still in tgast can be taken.
    if (clDB::instance()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tgast WHERE gast_id=?"), {number}).toInt()
        > 0)
        return true;
    // When clOfflineConflict has recorded the deletion, its first two entries go into the message.
    const QStringList deleted = clOfflineConflict::deletionNamed(*clDB::instance(), number);
    showMessage(deleted.isEmpty() ? tr("GuestGoneFromList %1 %2").arg(clDB::guestName(row)).arg(number)
                                  : tr("GuestGoneFromList %1 %2 %3 %4")
                                        .arg(clDB::guestName(row), QString::number(number), deleted.at(0), deleted.at(1)),
                QMessageBox::Warning, QMessageBox::Ok);
    // A new search drops the vanished row; false tells the caller to stop.
    search();
    return false;
}

void DlgFindGuest::takeGuest(const QModelIndex &index)
{
    // Rows without a guest, and guests deleted since the search, are not taken.
    if (m_model->gastId(index) == 0 || !stillStored(index))
        return;
    m_selectedGuest = m_model->gastId(index);
    // In select mode the window closes with the guest in m_selectedGuest; otherwise the guest
    // editor opens with no reservation editor and with this window, whose editGuestFinished then
    // follows.
    if (m_selectMode)
        close();
    else
        moCommon::instance()->EditGuest(nullptr, this, m_selectedGuest, QString(), QString(), 0);
}

void DlgFindGuest::newGuest()
{
    // The new guest starts with the typed name, first name and chosen country; country 0 is the
    // "Alle" entry.
    moCommon::instance()->EditGuest(m_editor, this, 0, ui->lineEditName->text(),
                                    ui->lineEditVorname->text(),
                                    ui->comboBoxLand->currentData().toInt());
}

QString DlgFindGuest::contextCommandText(int command)
{
    // Any command other than edit or new is named Delete.
    switch (command) {
    case CommandEdit:
        return tr("Edit");
    case CommandNew:
        return tr("New");
    default:
        return tr("Delete");
    }
}

void DlgFindGuest::showContextMenu(const QPoint &position)
{
    const QModelIndex index = ui->tableViewResultate->indexAt(position);
    // A click outside the rows opens no menu.
    if (index.row() < 0)
        return;
    QMenu menu(this);
    for (int command : {CommandEdit, CommandNew, CommandDelete}) {
        QAction *action = menu.addAction(contextCommandText(command));
        action->setIconVisibleInMenu(false);
        // Each action carries its command, read back after the menu closes.
        action->setData(command);
    }
    // The results may be searched again while the menu is open.
    const QPersistentModelIndex row(index);
    QAction *chosen = menu.exec(QCursor::pos());
    // A row removed while the menu was open leaves the persistent index invalid, and nothing runs.
    if (chosen && row.isValid())
        runContextCommand(chosen->data().toInt(), row);
}

void DlgFindGuest::runContextCommand(int command, const QModelIndex &index)
{
    const int guest = m_model->gastId(index);
    // New needs no guest, so it runs before the row is checked.
    if (command == CommandNew) {
        newGuest();
        return;
    }
    if (guest == 0 || !stillStored(index))
        return;
    // What the user decides on is the row as shown, not what a pass
    // brings while the question is open.
    const clGuestDict listed = guestAsListed(m_model->guestRead(index));
    if (command == CommandEdit) {
        m_selectedGuest = guest;
        // Unlike takeGuest, the editor opens with the held reservation editor.
        moCommon::instance()->EditGuest(m_editor, this, guest, QString(), QString(), 0);
        return;
    }
    // Deletion asks first and hands DeleteGast the row as listed, against which changes made
    // elsewhere are measured.
    if (!confirmChange(tr("ConfirmGastDelete"), tr("User Confirmation")))
        return;
    clDB::instance()->DeleteGast(guest, listed);
    // The search runs again so the deleted guest leaves the list.
    search();
}

void DlgFindGuest::editGuestFinished(DlgEditReservationPtr, DlgFindGuest *findGuest)
{
    // The signal reaches every find window; only the one that opened the editor reacts.
    if (findGuest != this)
        return;
    // In select mode a chosen guest ends the search; otherwise the list is refreshed and brought
    // to the front.
    if (m_selectedGuest != 0 && m_selectMode) {
        close();
        return;
    }
    search();
    raise();
}

void DlgFindGuest::newGuestSelected(DlgEditReservationPtr, DlgFindGuest *findGuest, int guestId)
{
    if (findGuest != this)
        return;
    // With a reservation editor waiting, the new guest is the answer and the window closes.
    if (m_editor) {
        // The editor takes the new guest; the hand-over on closing names it too.
        m_selectedGuest = guestId;
        close();
        return;
    }
    search();
    raise();
}

bool DlgFindGuest::eventFilter(QObject *watched, QEvent *event)
{
    if (swallowComboWheel(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void DlgFindGuest::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // The signal goes out while the editor reference still holds, so receivers may still reach the
    // editor; only then is it released.
    emit signalFindGuestDialogClosed();
    holdEditor(nullptr);
}

// The window answers its reservation editor when it closes, which may be
// after that editor closed: a reference keeps the editor's holder valid.
void DlgFindGuest::holdEditor(DlgEditReservationPtr editor)
{
    // The previous editor's reference is given back before the new one is taken; null only
    // releases.
    if (m_editor)
        m_editor->release();
    m_editor = editor;
    if (m_editor)
        m_editor->acquire(1);
}
