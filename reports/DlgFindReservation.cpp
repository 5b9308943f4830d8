/*
 * Looks up reservations in the local database from the dialog's filter fields and lists them in a
 * sortable table. Choosing a row moves the main grid to it and opens it for editing, or in extend
 * mode hands it to the extension and closes the window. Every filter change reruns search(), which
 * builds one SQL statement with bound values from the text, choice, date and neighbour conditions,
 * loads it into the model and chooses the previous reservation again. Steps that change several
 * fields at once raise m_suppressSearch for their length and then search once. initDialog sets the
 * grid view, the mode and the first filters from the text it is given.
 */
#include "DlgFindReservation.h"
#include "ui_DlgFindReservation.h"

#include "FindReservationResultateModel.h"
#include "clDB.h"
#include "clRenumbering.h"
#include "clReservationLocator.h"
#include "clRowChoice.h"
#include "comboRetext.h"
#include "comboWheel.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QDateTime>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSqlQuery>

namespace {

// Item data of the "all" entry at index 0 of both filter lists; choiceConditions filters only when
// an index above 0 is chosen.
const int allEntry = -1;
// States 0 to 6 get one entry each in the status list.
const int stateCount = 7;
const int emailDetailType = 1;
// A from date equal to this marks an unbounded range: dateCondition then adds no date bound at
// all.
const QDate unboundedFrom(1970, 1, 1);

// Typed texts reach the statement only as bound values; a typed "%" or "_"
// is matched as itself.
const QString like = QStringLiteral(" LIKE ? ESCAPE '\\' ");

// containing matches the text anywhere in the column, startingWith only at its start.
QString containing(const QString &text)
{
    return QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%');
}

QString startingWith(const QString &text)
{
    return likeEscaped(text) + QLatin1Char('%');
}

qint64 localMidnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
}

// Last updates are compared as text stamps; the fixed-width, year-first form sorts as its moments
// do, while reservation dates use localMidnight's seconds.
QString midnightStamp(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

} // namespace

DlgFindReservation::DlgFindReservation(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgFindReservation)
{
    ui->setupUi(this);
    // The model must exist before initDialog and changeEvent use it.
    setupResultTable();
    // An editor closing reruns the search, so changes made there show in the list.
    connect(moCommon::instance(), &moCommon::signalEditResFinished, this,
            &DlgFindReservation::editResFinished);
    // swallowComboWheel in eventFilter decides which events of these two lists stop before
    // reaching them.
    ui->comboBoxStatus->installEventFilter(this);
    ui->comboBoxBookingChannel->installEventFilter(this);
}

DlgFindReservation::~DlgFindReservation()
{
    delete ui;
}

void DlgFindReservation::setupResultTable()
{
    QTableView *table = ui->tableViewResultate;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setFont(moCommon::instance()->dialogFont());
    table->setSortingEnabled(true);
    m_model = new FindReservationResultateModel(table);
    table->setModel(m_model);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(moCommon::instance()->dialogTableRowHeight());
    // The default order is newest arrival first, with the header's indicator set to match.
    table->sortByColumn(FindReservationResultateModel::ArrivalColumn, Qt::DescendingOrder);
    table->horizontalHeader()->setSortIndicator(FindReservationResultateModel::ArrivalColumn,
                                                Qt::DescendingOrder);
    resizeResultColumns();
}

void DlgFindReservation::resizeResultColumns()
{
    // The remark takes the width the other columns leave.
    QHeaderView *header = ui->tableViewResultate->horizontalHeader();
    for (int column = 0; column < m_model->columnCount(); ++column)
        header->setSectionResizeMode(column, column == FindReservationResultateModel::RemarkColumn
                                                 ? QHeaderView::Stretch
                                                 : QHeaderView::ResizeToContents);
}

void DlgFindReservation::initDialog(QWidget *gridView, const QString &text)
{
    m_gridView = gridView;
    // setOwnTexts comes after setupSearch because the Edit button's text depends on the mode set
    // there, and after retranslateUi, which would overwrite both texts.
    ui->retranslateUi(this);
    setupSearch(text);
    setOwnTexts();
}

void DlgFindReservation::setOwnTexts()
{
    ui->checkBoxReservationsNummerExact->setText(
        moCommon::instance()->language() == QLatin1String("de") ? QStringLiteral("Exakt")
                                                                  : QStringLiteral("exact"));
    if (m_extendMode)
        ui->pushButtonEdit->setText(tr("Select"));
}

// A language switch reaches the open window: its form, its lists' entries
// (the choices stay) and the results' headers, states and dates.
void DlgFindReservation::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Before the model exists, while setupUi is still running, there is nothing to refresh.
    if (event->type() != QEvent::LanguageChange || !m_model)
        return;
    ui->retranslateUi(this);
    setOwnTexts();
    // Only a guest field that setupGuestField showed has a label to retranslate.
    if (m_guestFieldTypeId != 0)
        ui->label_7->setText(moCommon::instance()->guestFieldLabel(QStringLiteral("SearchableGuestField")));
    // The blockers keep the retexting from firing the lists' index handlers; the single search at
    // the end reloads the results in the new language.
    const QSignalBlocker statusQuiet(ui->comboBoxStatus);
    const QSignalBlocker channelQuiet(ui->comboBoxBookingChannel);
    for (int i = 0; i < ui->comboBoxStatus->count(); ++i) {
        const int state = ui->comboBoxStatus->itemData(i).toInt();
        ui->comboBoxStatus->setItemText(i, state == allEntry ? tr("pmStatusAlle")
                                                             : moCommon::statusName(state, false, true));
    }
    clDict channels = moCommon::instance()->bookingChannels();
    // The "all" entry is matched by its data, allEntry, given as a text key like the channel keys.
    channels.insert(QString::number(allEntry), tr("pmBookingChannelAlle"));
    retextComboByData(ui->comboBoxBookingChannel, channels);
    search();
}

void DlgFindReservation::setupSearch(QString text)
{
    // The mark switches to extend mode and is not text to search for.
    m_extendMode = text.contains(QLatin1String("#expRes"));
    if (m_extendMode)
        text.clear();
    m_neighbours = m_extendMode ? neighbourReservations() : QList<int>();
    m_model->setPinned(m_neighbours);
    setupGuestField();

    {
        // Until the block ends filters change quietly; the nested rollbacks in setDateRange
        // restore true, not false, so their searches stay suppressed too, and one search follows
        // the block.
        QScopedValueRollback<bool> quiet(m_suppressSearch, true);
        resetFilters();
        distributeText(text);
        // A text is looked for at any date, as the search box counted it.
        if (text.isEmpty())
            setWeekRange();
        else
            setAllRange();
        (text.isEmpty() ? ui->radioButtonMatchAll : ui->radioButtonMatchOne)->setChecked(true);
        ui->radioButtondateTypeArrival->setChecked(true);
        // A number in the text ties the search to that exact number and frees it of dates;
        // otherwise the exact box stays unticked and disabled.
        const bool byNumber = !ui->lineEditReservationsNummer->text().isEmpty();
        ui->checkBoxReservationsNummerExact->setChecked(byNumber);
        ui->checkBoxReservationsNummerExact->setEnabled(byNumber);
        ui->groupBoxArrival->setEnabled(!byNumber);
        ui->lineEditReservationsNummer->setFocus();
        // Filling the lists clears and re-adds their entries, which fires their index handlers;
        // inside the quiet block those do nothing.
        fillFilterBoxes();
    }
    search();
    if (!m_neighbours.isEmpty())
        ui->tableViewResultate->setCurrentIndex(m_model->index(0, 0));
}

// The reservations that a grid selection to be extended continues: those in
// its beds on the night before its first night or on the night after its
// last, newest first. Cancelled ones are none.
QList<int> DlgFindReservation::neighbourReservations() const
{
    const moCommon::GridSelection &selection = moCommon::instance()->extendSelection();
    // No valid first day or no beds gives no neighbours and so no pinned rows.
    if (!selection.firstDay.isValid() || selection.beds.isEmpty())
        return {};
    QStringList marks;
    // Bound values follow the placeholders in order: the two nights first, then one per bed.
    QVariantList values{dateKeyText(selection.firstDay.addDays(-1)).toInt(),
                        dateKeyText(selection.firstDay.addDays(selection.nights)).toInt()};
    for (int bed : selection.beds) {
        marks << QStringLiteral("?");
        // Beds are looked up by their absolute value.
        values << qAbs(bed);
    }
    QList<int> numbers;
    QSqlQuery query = clDB::instance()->OpenQuery(
        QStringLiteral("SELECT DISTINCT res_nr FROM tbelegung JOIN tdatum ON id_datum=datum_id"
                       " JOIN tperson ON id_person=person_id JOIN treservation ON id_reservation=reservation_id"
                       " WHERE datum IN (?, ?) AND status<>5 AND id_bett IN (")
            + marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY res_nr DESC"),
        values);
    while (query.next())
        numbers << query.value(0).toInt();
    return numbers;
}

// The text of the main window's search box is looked for where the box
// looked, so that the list shows the reservations the box counted: remark,
// e-mail, names and the hostel's guest field, and the reservation number
// when it is one (0 is none; below zero, one booked offline).
void DlgFindReservation::distributeText(const QString &text)
{
    // Only a nonzero integer goes to the number field: "0" or "abc" leave it empty, "-3" fills it.
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber && number != 0)
        ui->lineEditReservationsNummer->setText(text);
    // The same text goes into every text field; with Match one, which setupSearch chooses for a
    // text, the conditions are joined with OR, so a hit in any field lists the reservation.
    for (QLineEdit *field : {ui->lineEditEmail, ui->lineEditBemerkung, ui->lineEditName,
                             ui->lineEditVorname, ui->lineEditSearchField})
        field->setText(text);
}

// The hostel names one guest field as a detail type and a field number
// ("12": type 1, field 2); without one, or for a card field, the field
// stays hidden.
void DlgFindReservation::setupGuestField()
{
    ui->label_7->hide();
    ui->lineEditSearchField->hide();
    m_guestFieldTypeId = 0;
    m_guestFieldNo = 0;
    const QString setting = QStringLiteral("SearchableGuestField");
    const int field = clDB::instance()->searchableGuestField();
    if (field == 0)
        return;
    // E.g. 35 gives type 3, field 5; a field number outside 1 to 6 shows the field, but
    // textConditions adds no condition for it.
    m_guestFieldTypeId = field / 10;
    m_guestFieldNo = field % 10;
    ui->label_7->setText(moCommon::instance()->guestFieldLabel(setting));
    ui->label_7->show();
    ui->lineEditSearchField->show();
}

void DlgFindReservation::fillFilterBoxes()
{
    // Both lists are rebuilt from scratch with the "all" entry first, so index 0 always means no
    // filter.
    ui->comboBoxStatus->clear();
    ui->comboBoxStatus->addItem(tr("pmStatusAlle"), allEntry);
    for (int state = 0; state < stateCount; ++state)
        ui->comboBoxStatus->addItem(moCommon::statusName(state, false, true), state);

    ui->comboBoxBookingChannel->clear();
    ui->comboBoxBookingChannel->addItem(tr("pmBookingChannelAlle"), allEntry);
    const clDict channels = moCommon::instance()->bookingChannels();
    for (auto channel = channels.cbegin(); channel != channels.cend(); ++channel)
        ui->comboBoxBookingChannel->addItem(channel.value().toString(), channel.key());
}

void DlgFindReservation::clearTextFields()
{
    ui->lineEditReservationsNummer->clear();
    ui->lineEditEmail->clear();
    ui->lineEditBemerkung->clear();
    ui->lineEditName->clear();
    ui->lineEditVorname->clear();
    ui->lineEditSearchField->clear();
}

void DlgFindReservation::resetFilters()
{
    clearTextFields();
    // The booking channel, the date type and the date range keep their choices.
    ui->comboBoxStatus->setCurrentIndex(0);
    ui->radioButtonMatchAll->setChecked(true);
}

void DlgFindReservation::setDateRange(const QDate &from, const QDate &to)
{
    {
        // Both dates change quietly, so a half-set range is never searched; one search follows.
        QScopedValueRollback<bool> quiet(m_suppressSearch, true);
        ui->dateEditFrom->setDate(from);
        ui->dateEditTo->setDate(to);
    }
    search();
}

void DlgFindReservation::setWeekRange()
{
    const QDate today = QDate::currentDate();
    // Monday to Sunday of the current week: on a Wednesday (day 3), from two days back to four
    // days ahead.
    setDateRange(today.addDays(1 - today.dayOfWeek()), today.addDays(7 - today.dayOfWeek()));
}

// No bound applies; the "to" field shows a day after every stay the
// replica knows, never one before a reservation in the list.
void DlgFindReservation::setAllRange()
{
    const QDate endOfYear(QDate::currentDate().year(), 12, 31);
    // The latest arrival or departure key of all reservations, cast to integers so they compare as
    // numbers; IFNULL lets a reservation without a departure count by its arrival.
    const QDate lastDay = dateFromKeyText(
        clDB::instance()->QueryValue(QStringLiteral("SELECT MAX(MAX(CAST(ankunft AS INTEGER),"
                                                      " CAST(IFNULL(abreise, 0) AS INTEGER)))"
                                                      " FROM treservation")).toString());
    // With no reservations the key is invalid and the year's end is the bound; the 1970 start
    // marks the range as unbounded.
    setDateRange(unboundedFrom, lastDay.isValid() ? qMax(endOfYear, lastDay) : endOfYear);
}

void DlgFindReservation::setYearRange()
{
    const int year = QDate::currentDate().year();
    setDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
}

QString DlgFindReservation::textConditions(QVariantList &values) const
{
    QStringList conditions;
    bool isNumber = false;
    const int number = ui->lineEditReservationsNummer->text().toInt(&isNumber);
    // A field that does not parse as an integer adds no number condition.
    if (isNumber) {
        if (ui->checkBoxReservationsNummerExact->isChecked()) {
            conditions << QStringLiteral("res_nr = ? ");
            // The typed number is passed through the renumbering, and the number it yields is
            // bound.
            values << clRenumbering::instance()->numberFound(*clDB::instance(), number);
        } else {
            conditions << QStringLiteral("res_nr LIKE ? ");
            // A partial match anywhere in the number: 12 also finds 112 and 1203. The parsed
            // number is used, so a typed "012" looks for "12".
            values << QLatin1Char('%') + QString::number(number) + QLatin1Char('%');
        }
    }
    const QString email = ui->lineEditEmail->text();
    if (!email.isEmpty()) {
        conditions << QStringLiteral("gast_id IN (SELECT id_gast FROM tgastdetail WHERE "
                                     "id_detailtyp=? AND feld6")
                + like + QStringLiteral(") ");
        // The e-mail is matched anywhere in feld6 of the guest's details of emailDetailType.
        values << emailDetailType << containing(email);
    }
    if (!ui->lineEditName->text().isEmpty()) {
        conditions << QStringLiteral(" name") + like;
        // Names and first names match from their start only.
        values << startingWith(ui->lineEditName->text());
    }
    if (!ui->lineEditVorname->text().isEmpty()) {
        conditions << QStringLiteral(" vorname") + like;
        values << startingWith(ui->lineEditVorname->text());
    }
    const QString field = ui->lineEditSearchField->text();
    if (m_guestFieldTypeId > 0 && m_guestFieldNo >= 1 && m_guestFieldNo <= 6 && !field.isEmpty()) {
        // The field number is one of six column names, checked just above.
        conditions << QStringLiteral("gast_id IN (SELECT id_gast FROM tgastdetail WHERE "
                                     "id_detailtyp=? AND feld")
                + QString::number(m_guestFieldNo) + like + QStringLiteral(") ");
        values << m_guestFieldTypeId << startingWith(field);
    }
    if (!ui->lineEditBemerkung->text().isEmpty()) {
        conditions << QStringLiteral("treservation.bemerkung") + like;
        values << containing(ui->lineEditBemerkung->text());
    }
    // With no text condition the join is empty, and searchStatement falls back to the choices or
    // the dates.
    const QString joiner = ui->radioButtonMatchOne->isChecked() ? QStringLiteral("\n  OR ")
                                                                 : QStringLiteral("\n AND ");
    return conditions.join(joiner);
}

QString DlgFindReservation::choiceConditions(QVariantList &values) const
{
    QStringList conditions;
    // Index 0 is the "all" entry; choices are always joined with AND, whatever the match mode.
    if (ui->comboBoxStatus->currentIndex() > 0) {
        conditions << QStringLiteral("status = ? ");
        values << ui->comboBoxStatus->currentData().toInt();
    }
    if (ui->comboBoxBookingChannel->currentIndex() > 0) {
        conditions << QStringLiteral("id_buchungskanal = ? ");
        values << ui->comboBoxBookingChannel->currentData().toInt();
    }
    return conditions.join(QStringLiteral(" AND "));
}

// Both bounds are local days: "to" includes its whole day, up to the next
// local midnight, whatever the offset from UTC on either day.
QString DlgFindReservation::dateCondition(QVariantList &values) const
{
    const QDate from = ui->dateEditFrom->takenDate();
    const QDate to = ui->dateEditTo->takenDate();
    // A disabled date group, as during a number search, or the unbounded start sets no date bound.
    if (!ui->groupBoxArrival->isEnabled() || from == unboundedFrom)
        return QString();
    if (ui->radioButtonDateTypeResDat->isChecked()) {
        // E.g. from the 3rd to the 5th: from local midnight of the 3rd up to, but not including,
        // local midnight of the 6th.
        values << localMidnight(from) << localMidnight(to.addDays(1));
        return QStringLiteral(" resdatum >= ? AND resdatum < ?");
    }
    if (ui->radioButtonDateTypeLastUpd->isChecked()) {
        values << midnightStamp(from) << midnightStamp(to.addDays(1));
        return QStringLiteral(" last_update >= ? AND last_update < ?");
    }
    // Arrival and departure are compared as integer date keys; both bounds include their day.
    values << dateKeyText(from).toInt() << dateKeyText(to).toInt();
    return ui->radioButtonDateTypeDeparture->isChecked()
        ? QStringLiteral(" abreise >= ? AND abreise <= ?")
        : QStringLiteral(" ankunft >= ? AND ankunft <= ?");
}

// Every hit is listed: the search box counts them all, and the window it
// opens must show as many.
QString DlgFindReservation::searchStatement(QVariantList &values) const
{
    // Values are appended in the order their placeholders appear in the finished condition: texts,
    // choices, dates, then neighbours; any other order would bind values to the wrong
    // placeholders.
    const QString texts = textConditions(values);
    const QString choices = choiceConditions(values);
    QString condition;
    if (!texts.isEmpty() && !choices.isEmpty())
        condition = QLatin1Char('(') + texts + QStringLiteral(") AND (") + choices + QLatin1Char(')');
    else
        condition = choices.isEmpty() ? texts : choices;
    const QString dates = dateCondition(values);
    if (!dates.isEmpty())
        condition = condition.isEmpty() ? dates
                                        : QLatin1Char('(') + condition + QStringLiteral(") AND") + dates;
    // With no condition at all, WHERE 0 lists nothing rather than every reservation.
    if (condition.isEmpty())
        condition = QStringLiteral("0");
    // The reservations an extension continues are listed whatever else is
    // asked for.
    if (!m_neighbours.isEmpty()) {
        QStringList marks;
        for (int number : m_neighbours) {
            marks << QStringLiteral("?");
            values << number;
        }
        condition = QLatin1Char('(') + condition + QStringLiteral(") OR treservation.res_nr IN (")
                    + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // Persons are joined only with geschlecht below 3, and COUNT counts only joined rows, so
    // personen counts those persons; a reservation with none gets 0 and still its row.
    return QStringLiteral(
               "SELECT DISTINCT res_nr, status, id_agent, ankunft, dauer,"
               " name || ' ' || vorname as cname, COUNT(geschlecht) as personen,"
               "treservation.bemerkung as bem, reservation_id FROM treservation "
               "\n LEFT JOIN tperson ON id_reservation=reservation_id AND geschlecht<3 "
               "\n LEFT JOIN tgast ON treservation.id_gast=gast_id "
               "\n LEFT JOIN tagent ON id_agent=agent_id"
               "\n WHERE ")
        + condition
        + QStringLiteral("\n GROUP BY res_nr, gast_id "
                         "\n ORDER BY res_nr DESC");
}

// The chosen reservation stays chosen by number through a new search (the
// one after its editor closed, say); one no longer found leaves no row
// chosen, so that Enter opens no other.
void DlgFindReservation::search()
{
    if (m_suppressSearch)
        return;
    // The chosen reservation is remembered by number before the model reloads; chooseAgain then
    // looks for that number among the new rows.
    const int chosen = m_model->resNr(clRowChoice::chosenRow(ui->tableViewResultate));
    QVariantList values;
    const QString statement = searchStatement(values);
    m_model->load(statement, values);
    resizeResultColumns();
    m_model->resort();
    clRowChoice::chooseAgain(ui->tableViewResultate, chosen,
                             [this](const QModelIndex &index) { return m_model->resNr(index); });
}

void DlgFindReservation::openResult(const QModelIndex &index)
{
    const int number = m_model->resNr(index);
    // A number of 0 opens nothing.
    if (number == 0)
        return;
    // The grid is moved only when the stored view is a reservation locator.
    if (auto *grid = dynamic_cast<clReservationLocator *>(m_gridView.data()))
        grid->MoveToRes(number);
    if (m_extendMode) {
        // In extend mode the window closes after handing over the number; otherwise it stays open,
        // and the editor's end reruns the search.
        moCommon::instance()->ExtendReservation(number);
        close();
    } else {
        moCommon::instance()->EditReservation(number);
    }
}

bool DlgFindReservation::eventFilter(QObject *watched, QEvent *event)
{
    if (swallowComboWheel(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void DlgFindReservation::editResFinished()
{
    search();
}

void DlgFindReservation::on_pushButtonEdit_clicked()
{
    openResult(clRowChoice::chosenRow(ui->tableViewResultate));
}

void DlgFindReservation::on_tableViewResultate_doubleClicked(const QModelIndex &index)
{
    openResult(index);
}

void DlgFindReservation::on_pushButtonReset_clicked()
{
    {
        QScopedValueRollback<bool> quiet(m_suppressSearch, true);
        resetFilters();
    }
    search();
}

void DlgFindReservation::on_pushButtonClose_clicked()
{
    {
        QScopedValueRollback<bool> quiet(m_suppressSearch, true);
        // The text fields are emptied without a search before the window closes.
        clearTextFields();
    }
    close();
}

// A number searched for is not bound to dates; the exact box is ticked when
// a number is first typed, and keeps what the user chose after that.
void DlgFindReservation::on_lineEditReservationsNummer_textChanged(const QString &text)
{
    {
        QScopedValueRollback<bool> quiet(m_suppressSearch, true);
        QCheckBox *exact = ui->checkBoxReservationsNummerExact;
        if (!text.isEmpty()) {
            // The exact box is disabled only while the field is empty, so only the first typed
            // character ticks it; the user's later ticks and unticks stay.
            if (!exact->isEnabled()) {
                exact->setEnabled(true);
                exact->setChecked(true);
            }
            ui->groupBoxArrival->setEnabled(false);
        } else {
            exact->setChecked(false);
            exact->setEnabled(false);
            ui->groupBoxArrival->setEnabled(true);
            // An emptied number field brings back the week range, quietly inside this block; one
            // search follows.
            setWeekRange();
        }
    }
    search();
}

void DlgFindReservation::on_lineEditName_textChanged(const QString &)
{
    search();
}

void DlgFindReservation::on_lineEditVorname_textChanged(const QString &)
{
    search();
}

void DlgFindReservation::on_lineEditEmail_textChanged(const QString &)
{
    search();
}

void DlgFindReservation::on_lineEditBemerkung_textChanged(const QString &)
{
    search();
}

void DlgFindReservation::on_lineEditSearchField_textChanged(const QString &)
{
    search();
}

void DlgFindReservation::on_comboBoxStatus_currentIndexChanged(int)
{
    search();
}

void DlgFindReservation::on_comboBoxBookingChannel_currentIndexChanged(int)
{
    search();
}

void DlgFindReservation::searchWhenSelected(bool checked)
{
    // A switch toggles two buttons, one off and one on; only the one turned on searches, so each
    // switch searches once.
    if (checked)
        search();
}

void DlgFindReservation::on_radioButtonMatchAll_toggled(bool checked)
{
    searchWhenSelected(checked);
}

void DlgFindReservation::on_radioButtonMatchOne_toggled(bool checked)
{
    searchWhenSelected(checked);
}

void DlgFindReservation::on_radioButtondateTypeArrival_toggled(bool checked)
{
    searchWhenSelected(checked);
}

void DlgFindReservation::on_radioButtonDateTypeDeparture_toggled(bool checked)
{
    searchWhenSelected(checked);
}

void DlgFindReservation::on_radioButtonDateTypeResDat_toggled(bool checked)
{
    searchWhenSelected(checked);
}

void DlgFindReservation::on_radioButtonDateTypeLastUpd_toggled(bool checked)
{
    searchWhenSelected(checked);
}

void DlgFindReservation::on_checkBoxReservationsNummerExact_toggled(bool)
{
    // Ticks set during quiet steps, or made with no number typed, search nothing.
    if (m_suppressSearch || ui->lineEditReservationsNummer->text().isEmpty())
        return;
    ui->groupBoxArrival->setEnabled(false);
    search();
}

void DlgFindReservation::on_dateEditFrom_dateChanged(const QDate &)
{
    search();
}

void DlgFindReservation::on_dateEditTo_dateChanged(const QDate &)
{
    search();
}

void DlgFindReservation::on_pushButtonArrivalAll_clicked()
{
    setAllRange();
}

void DlgFindReservation::on_pushButtonArrival5Years_clicked()
{
    const int year = QDate::currentDate().year();
    // Five calendar years: from January 1st four years back to the end of this one.
    setDateRange(QDate(year - 4, 1, 1), QDate(year, 12, 31));
}

void DlgFindReservation::on_pushButtonArrivalYear_clicked()
{
    setYearRange();
}

void DlgFindReservation::on_pushButtonArrivalWeek_clicked()
{
    setWeekRange();
}
