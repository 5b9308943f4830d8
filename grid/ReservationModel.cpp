#include "ReservationModel.h"

#include "ReservationStatus.h"
#include "clBed.h"
#include "clChangedReservations.h"
#include "clCurrentUser.h"
#include "clDB.h"
#include "clDay.h"
#include "clDayInfoReader.h"
#include "clGridSideReads.h"
#include "clOfflineReservationSave.h"
#include "clRenumbering.h"
#include "clResMarkDetails.h"
#include "clUserAction.h"
#include "moCommon.h"
#include "readableColor.h"
#include "sqlText.h"

#include <QBrush>
#include <QFont>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <limits>

namespace {
const QColor GreyColor(160, 160, 164);
const QColor ReminderChannelColor(128, 128, 128);
const int ReminderChannel = 3;
const int EmptyBookedGender = 3;
const int ProvisionalFactor = 180;
const int ProvisionalPaleFactor = 130;
const int FixedFactor = 150;
const int MaxLightness = 245;
const double MinimumBarTextContrast = 1.5;

const QString ReservationTable = QStringLiteral("treservation");

QString iconPath(bool group, bool severalRooms)
{
    if (group)
        return severalRooms ? QStringLiteral(":/images/bullet_ball_glass_orange_G2.png")
                            : QStringLiteral(":/images/bullet_ball_glass_green_G2.png");
    return severalRooms ? QStringLiteral(":/images/bullet_ball_glass_orange.png")
                        : QStringLiteral(":/images/bullet_ball_glass_green.png");
}

QFont gridFontFor(int tableViewMode)
{
    const moCommon *common = moCommon::instance();
    if (tableViewMode == -1)
        return common->gridLargeFont();
    if (tableViewMode == 1)
        return common->gridSmallFont();
    return common->gridFont();
}

// Provisional bars are paler; in gender mode fixed bars are darker.
QColor withStateShade(QColor color, int status, bool darkenFixed)
{
    if (status == ReservationStatus::Provisorisch) {
        const QColor light = color.lighter(ProvisionalFactor);
        return light.lightness() > MaxLightness ? color.lighter(ProvisionalPaleFactor) : light;
    }
    if (status == ReservationStatus::Fix && darkenFixed)
        return color.darker(FixedFactor);
    return color;
}

// The key of a selected bar whose person number the replay gave up: no bar
// of the bed view (keyed by person numbers) has it.
const clMarkKey givenUpKey = std::numeric_limits<clMarkKey>::min();
} // namespace

ReservationModel::ReservationModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    connect(clRenumbering::instance(), &clRenumbering::signalReservationRenumbered, this,
            &ReservationModel::followRenumbering);
}

ReservationModel::~ReservationModel() = default;

int ReservationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ReservationModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_view.nights() + 1;
}

Qt::DropActions ReservationModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

// ---------------------------------------------------------------- loading

void ReservationModel::loadAll()
{
    beginResetModel();
    m_marks.clear();
    m_days = buildDays(m_view.startDate());
    loadRows(m_days, m_rows, m_allBeds);
    loadMarks(true);
    m_colorMode = 0;
    m_timeShift = 0;
    endResetModel();
    emit signalStartDayChanged(m_days.empty() ? m_view.startDate() : m_days.front()->date,
                               int(m_days.size()));
}

ReservationModel::Days ReservationModel::buildDays(const QDate &first)
{
    Days days;
    for (int i = 0; i < m_view.nights(); ++i)
        days.push_back(std::make_unique<clDay>(first.addDays(i)));
    m_view.setStartDate(first);
    return days;
}

void ReservationModel::readDayInfo()
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    // In bed view every bar is a person whose gender the bars' statement has
    // just read: the day columns look up only the persons without a bar.
    clDayInfoReader::read(*db, m_days,
                          m_view.roomView ? std::vector<clKnownGuest>()
                                            : m_marks.guestsOfPersonBars());
}

void ReservationModel::loadRows(const Days &days, Rows &rows, Rows &allBeds) const
{
    rows.clear();
    allBeds.clear();
    clDB *db = clDB::instance();
    if (!db || days.empty())
        return;
    db->GetBedList(rows, allBeds, days.front()->date, days.back()->date, m_view.showKat,
                   m_view.zimmerlist, m_view.roomView, m_view.showMatratzen);
}

void ReservationModel::setStartDate(const QDate &date)
{
    moCommon::instance()->ResetLogTimer(QStringLiteral("ReservationModel::setStartDate()"));
    Days days = buildDays(date);
    Rows rows;
    Rows allBeds;
    loadRows(days, rows, allBeds);

    // A new number of rows or columns, or other beds in the rows, is a new
    // table: persistent indexes and the selection must not outlive it.
    const bool sameShape = int(days.size()) == int(m_days.size()) && sameBeds(rows);
    const int shift = m_days.empty() ? 0 : int(m_days.front()->date.daysTo(date));
    if (sameShape)
        emit layoutAboutToBeChanged();
    else
        beginResetModel();
    m_marks.clear();
    m_days = std::move(days);
    m_rows = rows;
    m_allBeds = allBeds;
    loadMarks(true);
    if (sameShape) {
        moveNights(shift);
        emit layoutChanged();
    } else {
        endResetModel();
    }
    // Told once the table is the new one: the followers read its columns.
    emit signalStartDayChanged(date, int(m_days.size()));
}

bool ReservationModel::sameBeds(const Rows &rows) const
{
    if (rows.size() != m_rows.size())
        return false;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)->bedId() != m_rows.at(i)->bedId())
            return false;
    return true;
}

bool ReservationModel::stepTo(const QDate &date)
{
    const int nights = int(m_days.size());
    if (nights == 0 || nights != m_view.nights())
        return false;
    const QDate from = m_days.front()->date;
    const int shift = int(from.daysTo(date));
    if (shift == 0 || qAbs(shift) >= nights)
        return false;
    // The same beds over the new nights keep their rows (and the bars
    // theirs); a bed that comes or goes makes it a new table.
    Days moved;
    for (int i = 0; i < nights; ++i)
        moved.push_back(std::make_unique<clDay>(date.addDays(i)));
    Rows rows;
    Rows allBeds;
    loadRows(moved, rows, allBeds);
    if (!sameBeds(rows))
        return false;
    Days incoming;
    const int firstIn = shift > 0 ? nights - shift : 0;
    for (int i = firstIn; i < firstIn + qAbs(shift); ++i)
        incoming.push_back(std::move(moved[size_t(i)]));
    if (clDB *db = clDB::instance())
        clDayInfoReader::read(*db, incoming);
    if (!m_marks.step(from, date, nights, m_rows, m_view.showKat, m_view.zimmerlist,
                      m_view.roomView, m_view.showMatratzen))
        return false;

    readSettings();
    // The bars kept and the bars read are of different moments: the next
    // refresh reads them all.
    m_changesSeen = -1;
    emit layoutAboutToBeChanged();
    if (shift > 0) {
        m_days.erase(m_days.begin(), m_days.begin() + shift);
        for (auto &day : incoming)
            m_days.push_back(std::move(day));
    } else {
        m_days.erase(m_days.end() + shift, m_days.end());
        m_days.insert(m_days.begin(), std::make_move_iterator(incoming.begin()),
                      std::make_move_iterator(incoming.end()));
    }
    m_view.setStartDate(date);
    m_allBeds = allBeds;
    buildCellMap();
    readSelectionRooms();
    collectAgents();
    loadPriceTables();
    moveNights(shift);
    emit layoutChanged();
    emit signalStartDayChanged(date, nights);
    return true;
}

void ReservationModel::moveNights(int shift)
{
    // A cell keeps its night: it moves left when the nights move forward,
    // and goes when its night is no longer shown.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex &cell : before) {
        const int column = cell.column() == 0 ? 0 : cell.column() - shift;
        const bool shown = cell.column() == 0 || (column >= 1 && column < columnCount());
        after.append(shown ? index(cell.row(), column) : QModelIndex());
    }
    changePersistentIndexList(before, after);
}

void ReservationModel::SetViewInfo(const clViewInfo &view)
{
    m_view = view;
    setStartDate(view.startDate());
}

void ReservationModel::shiftStartDay(int days)
{
    const QDate date = days == 0 || m_days.empty()
                           ? moCommon::instance()->businessDate().addDays(-1)
                           : m_days.front()->date.addDays(days);
    moCommon::instance()->ResetLogTimer(QStringLiteral("ReservationModel::shiftStartDay()"));
    if (!stepTo(date))
        setStartDate(date);
}

void ReservationModel::reloadAtStart()
{
    setStartDate(m_view.startDate());
}

void ReservationModel::RefreshData()
{
    loadMarks(false, true);
    barCellsChanged({});
}

// The bars are read in the same call, so the persons' genders they hold are
// the replica's; the day columns need not look them up again.
void ReservationModel::refreshWithDayInfo()
{
    loadMarks(true, true);
    barCellsChanged({});
    dayColumnsChanged();
}

bool ReservationModel::readChanges(bool onlyChanged, QVector<int> &reservations)
{
    clDB *db = clDB::instance();
    const QDate businessDate = moCommon::instance()->businessDate();
    // Read before the bars: a change committed after the list is read
    // again the next time rather than never.
    clChangedReservations::Since changes
        = db ? clChangedReservations::since(*db, m_changesSeen) : clChangedReservations::Since();
    // A room view's bar holds the reservations of a room's nights.
    const bool only = onlyChanged && changes.complete && !m_view.roomView
                      && businessDate == m_barsBusinessDate;
    m_changesSeen = changes.last;
    m_barsBusinessDate = businessDate;
    reservations = std::move(changes.reservations);
    return only;
}

void ReservationModel::loadMarks(bool withDayInfo, bool onlyChanged)
{
    moCommon *common = moCommon::instance();
    const QDate first = m_days.empty() ? m_view.startDate() : m_days.front()->date;
    common->writeLogTimed(QStringLiteral("ResModel:RefreshData:start:") + dateKeyText(first));
    readSettings();
    // A bed view's day columns and details are read beside its bars; a room
    // view's details follow from its bars' own reading.
    clDB *db = clDB::instance();
    QVector<int> changed;
    const bool onlyChangedBars = readChanges(onlyChanged, changed);
    // The details of a few changed reservations are read with their bars.
    std::unique_ptr<clGridSideReads> sideReads;
    if (db && !m_view.roomView)
        sideReads = std::make_unique<clGridSideReads>(*db, m_days, withDayInfo, !onlyChangedBars);
    if (sideReads && !sideReads->isStarted())
        sideReads.reset();
    bool read = true;
    if (m_days.empty())
        m_marks.clear();
    else if (onlyChangedBars)
        read = m_marks.refresh(changed, *m_days.front(), int(m_days.size()), m_rows,
                               m_view.showKat, m_view.zimmerlist, m_view.showMatratzen,
                               sideReads.get());
    else
        read = m_marks.load(*m_days.front(), int(m_days.size()), m_rows, m_view.showKat,
                            m_view.zimmerlist, m_view.roomView, m_view.showMatratzen,
                            sideReads.get());
    // Bars not read would stay as they are until their reservations change
    // again: the next refresh reads them all.
    if (!read)
        m_changesSeen = -1;
    // Else the day columns are read after the bars, whose persons they count.
    if (withDayInfo && sideReads)
        sideReads->copyDays(m_days);
    else if (withDayInfo)
        readDayInfo();
    buildCellMap();
    followSelection();
    readSelectionRooms();
    collectAgents();
    // Prices follow the shown nights and the server's changes.
    loadPriceTables();
    common->writeLogTimed(QStringLiteral("ResModel:RefreshData:end"));
}

void ReservationModel::readSettings()
{
    clDB *db = clDB::instance();
    m_timeShift = db ? db->get_GlobalValue(QStringLiteral("FindResColorTimeshift")).toInt() : 0;
    readLookups();
}

void ReservationModel::readLookups()
{
    const moCommon *common = moCommon::instance();
    m_colorList = common->contractColors();
    m_agentPositionOf.clear();
    const clDict agents = common->agentPositions();
    for (auto it = agents.cbegin(); it != agents.cend(); ++it)
        m_agentPositionOf.insert(it.key().toInt(), it.value().toInt());
}

void ReservationModel::buildCellMap()
{
    m_rowOfBed.clear();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i) && !m_rowOfBed.contains(m_rows.at(i)->bedId()))
            m_rowOfBed.insert(m_rows.at(i)->bedId(), i);
    m_cellColumns = m_days.empty() ? 0 : int(m_days.size()) + 1;
    m_cellKeys.assign(size_t(m_rows.size()) * size_t(m_cellColumns), 0);
    if (m_days.empty())
        return;
    const QDate first = m_days.front()->date;
    const int nights = int(m_days.size());
    m_marks.rewind();
    clMarkKey key = 0;
    int row = -1;
    QDate arrival;
    while (m_marks.next(m_rowOfBed, key, row, arrival)) {
        const int column = arrival <= first ? 1 : 1 + int(first.daysTo(arrival));
        if (row < 0 || column > nights)
            continue;
        m_cellKeys[size_t(row) * size_t(m_cellColumns) + size_t(column)] = key;
    }
}

void ReservationModel::collectAgents()
{
    QSet<int> positions{0};
    for (const clMarkKey key : m_cellKeys) {
        const clResMarkBase *mark = key == 0 ? nullptr : m_marks.find(key);
        if (!mark)
            continue;
        const auto it = m_agentPositionOf.constFind(mark->agentId());
        if (it != m_agentPositionOf.cend())
            positions.insert(*it);
    }
    if (positions != m_agentPositions) {
        m_agentPositions = positions;
        emit signalAgentsChanged();
    }
}

QList<ReservationModel::Span> ReservationModel::buildSpans() const
{
    QList<Span> spans;
    if (m_days.empty())
        return spans;
    const QDate first = m_days.front()->date;
    const int nights = int(m_days.size());
    for (size_t cell = 0; cell < m_cellKeys.size(); ++cell) {
        const clMarkKey key = m_cellKeys[cell];
        if (key == 0)
            continue;
        const int row = int(cell / size_t(m_cellColumns));
        const int column = int(cell % size_t(m_cellColumns));
        int length = m_marks.visibleNights(key, first);
        if (column + length > nights + 1)
            length = nights - column + 1;
        spans.append({row, column, length});
    }
    return spans;
}

// ------------------------------------------------------------------- rows

const clBed *ReservationModel::rowRecord(int row) const
{
    return (row >= 0 && row < m_rows.size()) ? m_rows.at(row).get() : nullptr;
}

int ReservationModel::bedIdOfRow(int row) const
{
    const clBed *bed = rowRecord(row);
    return bed ? bed->bedId() : -1;
}

int ReservationModel::roomIdOfRow(int row) const
{
    const clBed *bed = rowRecord(row);
    return bed ? bed->roomId() : -1;
}

bool ReservationModel::isMattressRow(int row) const
{
    const clBed *bed = rowRecord(row);
    return bed && bed->isMattress();
}

void ReservationModel::toggleBedFlagOfRow(int row)
{
    if (row >= 0 && row < m_rows.size() && m_rows.at(row))
        m_rows.at(row)->toggleFlag();
}

bool ReservationModel::isGroupBoundary(int row) const
{
    const clBed *bed = rowRecord(row);
    const clBed *next = rowRecord(row + 1);
    if (!bed || !next)
        return false;
    if (m_view.roomView)
        return next->priceCategoryId() != bed->priceCategoryId();
    return next->roomId() != bed->roomId();
}

void ReservationModel::bedsOfRooms(const QList<int> &roomIds, QList<int> &bedIds,
                                   bool withMattresses) const
{
    for (const auto &bed : m_allBeds)
        if (bed && roomIds.contains(bed->roomId()) && (withMattresses || !bed->isMattress()))
            bedIds.append(bed->bedId());
}

// ------------------------------------------------------------------ cells

clMarkKey ReservationModel::keyAt(int row, int column) const
{
    if (row < 0 || column < 0 || column >= m_cellColumns
        || size_t(row) >= m_cellKeys.size() / size_t(m_cellColumns))
        return 0;
    return m_cellKeys[size_t(row) * size_t(m_cellColumns) + size_t(column)];
}

clResMarkBase *ReservationModel::markAt(const QModelIndex &index) const
{
    const clMarkKey key = keyAt(index.row(), index.column());
    return key == 0 ? nullptr : m_marks.find(key);
}

// Bars of one bed may overlap (a conflict), so a shorter bar nearer the cell
// does not end the search.
clMarkKey ReservationModel::coveringKeyAt(int row, int column, clMarkKey ignored) const
{
    if (column < 1 || m_days.empty())
        return 0;
    for (int start = column; start >= 1; --start) {
        const clMarkKey key = keyAt(row, start);
        if (key != 0 && key != ignored && start + m_marks.visibleNights(key, m_days.front()->date) > column)
            return key;
    }
    return 0;
}

bool ReservationModel::isTaken(int row, int column, clMarkKey ignored) const
{
    return coveringKeyAt(row, column, ignored) != 0;
}

clResMarkBase *ReservationModel::barCovering(const QModelIndex &index) const
{
    const clMarkKey key = coveringKeyAt(index.row(), index.column());
    return key == 0 ? nullptr : m_marks.find(key);
}

bool ReservationModel::allCellsFree(const QModelIndexList &cells) const
{
    for (const QModelIndex &cell : cells)
        if (isTaken(cell.row(), cell.column()))
            return false;
    return true;
}

void ReservationModel::selectReservationAt(const QModelIndex &index)
{
    const clResMarkBase *mark = markAt(index);
    if (mark && mark->key() != m_selectedKey) {
        selectMark(*mark);
        readSelectionRooms();
        barCellsChanged({Qt::DecorationRole, Qt::BackgroundRole, Qt::ForegroundRole});
    } else if (!mark && m_selectedKey != 0) {
        clearSelectedReservation();
    }
}

void ReservationModel::selectMark(const clResMarkBase &mark)
{
    m_selectedKey = mark.key();
    m_selectedResNr = mark.resNr(0);
    m_selectedParent = mark.parentId();
    m_selectedReservationId = mark.reservationCount() == 1 ? mark.reservationId() : 0;
    m_selectedBedId = mark.row() ? mark.row()->bedId() : 0;
    const QDate first = m_days.empty() ? QDate() : m_days.front()->date;
    m_selectedNight = qMax(mark.arrivalDate(), first);
}

// The selected person's reservation may have another number now (a replay
// gives it the server's) or another group, and the person herself another
// number (the same replay, or a reopening): the selection follows the
// person. A room view's key is a place, whose bar may hold others since:
// it follows only while the place holds the selected reservation alone.
void ReservationModel::followSelection()
{
    if (m_selectedKey == 0)
        return;
    const clResMarkBase *selected = m_marks.find(m_selectedKey);
    if (m_view.roomView) {
        if (!selected || !isSelectedReservation(*selected))
            return;
    } else if (!selected) {
        selected = renumberedSelection();
    }
    if (selected)
        selectMark(*selected);
}

// The shown nights may have moved past the selected bar's first night since
// it was selected (a night step): then its bar starts to show on the first.
const clResMarkBase *ReservationModel::renumberedSelection() const
{
    const int row = m_rowOfBed.value(m_selectedBedId, -1);
    const int column = m_days.empty() || !m_selectedNight.isValid()
                           ? 0
                           : 1 + int(qMax(m_days.front()->date.daysTo(m_selectedNight), qint64(0)));
    if (row < 0 || column < 1 || size_t(column) > m_days.size())
        return nullptr;
    const clMarkKey key = coveringKeyAt(row, column);
    const clResMarkBase *mark = key == 0 ? nullptr : m_marks.find(key);
    return mark && isSelectedReservation(*mark) ? mark : nullptr;
}

// The replay stored the selected reservation, booked here, on the server:
// the update pass brings it back under the server's number, in a row of the
// replica of its own, and the selection is to follow it there.
// The numbers this station gave it and its persons are free from then on
// for its next booking made offline: until its bar is found again, the
// selection names it by the server's number alone.
void ReservationModel::followRenumbering(int temporary, int serverNumber)
{
    if (m_selectedKey == 0 || m_selectedResNr != temporary)
        return;
    m_selectedResNr = serverNumber;
    m_selectedReservationId = 0;
    if (m_selectedParent >= clOfflineReservationSave::firstIdHere)
        m_selectedParent = 0;
    if (!m_view.roomView && m_selectedKey < 0)
        m_selectedKey = givenUpKey;
}

bool ReservationModel::isSelectedReservation(const clResMarkBase &mark) const
{
    if (mark.reservationCount() != 1)
        return false;
    return (m_selectedReservationId != 0 && mark.reservationId() == m_selectedReservationId)
           || (m_selectedResNr != 0 && mark.resNr(0) == m_selectedResNr);
}

void ReservationModel::clearSelectedReservation()
{
    if (m_selectedKey == 0)
        return;
    m_selectedKey = 0;
    m_selectedResNr = 0;
    barCellsChanged({Qt::DecorationRole, Qt::BackgroundRole, Qt::ForegroundRole});
}

bool ReservationModel::checkInAt(const QModelIndex &index)
{
    const clResMarkBase *mark = markAt(index);
    clDB *db = clDB::instance();
    if (!mark || !db || !mark->canCheckIn())
        return false;
    return db->CheckInReservation(mark->resNr(0));
}

bool ReservationModel::checkOutAt(const QModelIndex &index, bool sendMail, int mailCode)
{
    const clResMarkBase *mark = markAt(index);
    clDB *db = clDB::instance();
    if (!mark || !db || !mark->canCheckOut())
        return false;
    const int resNr = mark->resNr(0);
    // The guest is mailed about a check-out only once it is stored.
    const bool done = db->CheckOutReservation(resNr);
    if (done && sendMail)
        db->SendEmail(resNr, QStringLiteral("tonline_block"), mailCode);
    return done;
}

bool ReservationModel::arrivalDateAt(const QModelIndex &index, QDate &date) const
{
    const clResMarkBase *mark = markAt(index);
    if (!mark)
        return false;
    date = mark->arrivalDate();
    return true;
}

int ReservationModel::statusAt(const QModelIndex &index) const
{
    const clResMarkBase *mark = markAt(index);
    return mark ? mark->status() : 0;
}

void ReservationModel::setDragSource(const QModelIndex &index, int span)
{
    m_dragSource = index;
    m_dragSpan = span;
    const clResMarkBase *mark = markAt(index);
    m_dragResNr = mark ? mark->resNr(0) : 0;
    m_dragPersonId = mark ? mark->personId() : 0;
}

bool ReservationModel::canDrag(const QModelIndex &index)
{
    const clResMarkBase *mark = markAt(index);
    if (!mark || index.column() == 0 || mark->reservationCount() > 1)
        return false;
    // A press is no action of its own and asks for no login: the double
    // click or the drop that follows does, and names itself. An open editor
    // of the reservation comes to the front for a user who may see it now.
    clDB *db = clDB::instance();
    if (db && db->UserHasRight(clCurrentUser::id(), QStringLiteral("ShowResGuest")))
        moCommon::instance()->raiseReservationEditor(mark->resNr(0));
    return mayDrag(mark->status());
}

bool ReservationModel::mayDrag(int status)
{
    switch (status) {
    case ReservationStatus::Fix:
        return moCommon::instance()->allowDragFixRes();
    case ReservationStatus::CheckIn:
    case ReservationStatus::NoShow:
    case ReservationStatus::Storno:
        return false;
    default:
        return true;
    }
}

// The login the move may ask for and the record lock wait, and the drag's
// own loop delivers the update pass's refreshes as well: the pressed cell
// must still hold the pressed bar, still draggable, and the target row the
// same bed, still free, once nothing waits any more.
bool ReservationModel::moveReservation(const QModelIndex &target)
{
    clDB *db = clDB::instance();
    moCommon *common = moCommon::instance();
    if (m_dragResNr == 0)
        return true;
    const int resNr = m_dragResNr;
    const int personId = m_dragPersonId;
    const int bedId = bedIdOfRow(target.row());
    if (!stillDragged(target, bedId))
        return false;
    // Dropped back on its own row: nothing moves, nothing is asked.
    if (target.row() == m_dragSource.row())
        return true;
    const clUserAction action(tr("move reservation %1").arg(resNr));
    // A cancelled login has told the user that nothing was moved.
    if (!db || !common->mayChangeReservations())
        return true;
    bool lockTaken = false;
    if (!common->raiseReservationEditor(resNr)) {
        if (!db->ManageLock(true, ReservationTable, resNr))
            return true;
        lockTaken = true;
    } else if (!db->AskLockOverride(tr("this station"), tr("GetLockOverride?"))) {
        return true;
    }
    const bool moving = stillDragged(target, bedId);
    if (moving) {
        common->writeLogTimed(
            QStringLiteral("ReservationModel::moveReservation() -> emit signalMoveReservation() before"));
        emit signalMoveReservation(personId, bedId);
        common->writeLogTimed(
            QStringLiteral("ReservationModel::moveReservation() -> emit signalMoveReservation() after"));
    }
    // An override leaves the lock with the editor (or station) that holds it.
    if (lockTaken)
        db->ManageLock(false, ReservationTable, resNr);
    return moving;
}

bool ReservationModel::stillDragged(const QModelIndex &target, int bedId) const
{
    const clResMarkBase *mark = markAt(m_dragSource);
    return mark && mark->resNr(0) == m_dragResNr && mark->personId() == m_dragPersonId
           && mark->reservationCount() == 1 && mayDrag(mark->status()) && bedIdOfRow(target.row()) == bedId
           && (flags(target) & Qt::ItemIsDropEnabled);
}

Qt::ItemFlags ReservationModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    if (isOccupied(index.row(), index.column()) && m_dragAllowed)
        flags |= Qt::ItemIsDragEnabled;
    const int source = m_dragSource.column();
    const int column = index.column();
    if (column >= source && column < source + m_dragSpan && takesDrop(index.row()))
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

// A bar that starts before the dragged one's nights and reaches into them
// takes the bed as much as one that starts on them; the dragged bar leaves
// its own nights.
bool ReservationModel::takesDrop(int row) const
{
    const clMarkKey dragged = keyAt(m_dragSource.row(), m_dragSource.column());
    const int source = m_dragSource.column();
    for (int column = source; column < source + m_dragSpan; ++column)
        if (isTaken(row, column, dragged))
            return false;
    return true;
}

// ------------------------------------------------------------------- days

QString ReservationModel::dayToolTip(int day) const
{
    if (day < 0 || day >= int(m_days.size()))
        return QString();
    return m_days.at(size_t(day))->toolTip();
}

QColor ReservationModel::dayColor(int column) const
{
    return dayColor(column, moCommon::instance()->businessDate());
}

QColor ReservationModel::dayColor(int column, const QDate &businessDate) const
{
    if (column < 1 || column > int(m_days.size()))
        return Qt::white;
    return m_days.at(size_t(column - 1))->color(businessDate);
}

QString ReservationModel::headerText(int column) const
{
    if (column == 0)
        return m_days.empty() ? QString() : QString::number(m_days.front()->date.year());
    if (column < 1 || column > int(m_days.size()))
        return QString();
    return m_days.at(size_t(column - 1))->headerText();
}

void ReservationModel::refreshDayInfo()
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    clDayInfoReader::read(*db, m_days);
    dayColumnsChanged();
}

void ReservationModel::dayColumnsChanged()
{
    if (!m_days.empty())
        emit headerDataChanged(Qt::Horizontal, 1, int(m_days.size()));
}

QVariant ReservationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return headerText(section);
    case Qt::BackgroundRole:
        return QBrush(dayColor(section));
    case Qt::ToolTipRole: {
        // Day notes are the hostel's own text: shown as typed, never as markup.
        const QString tip = dayToolTip(section - 1);
        return tip.isEmpty() ? QString() : Qt::convertFromPlainText(tip);
    }
    default:
        return QVariant();
    }
}

// ------------------------------------------------------------- appearance

void ReservationModel::setColorMode(int mode)
{
    m_colorMode = mode;
    readLookups();
    barCellsChanged({Qt::BackgroundRole, Qt::ForegroundRole});
}

void ReservationModel::barCellsChanged(const QVector<int> &roles)
{
    if (m_rows.isEmpty() || m_days.empty())
        return;
    emit dataChanged(index(0, 1), index(m_rows.size() - 1, int(m_days.size())), roles);
}

QString ReservationModel::cellStatusText(const QModelIndex &index) const
{
    const clMarkKey key = keyAt(index.row(), index.column());
    if (key != 0)
        return m_marks.descriptionOf(key);
    // The status bar shows plain text on one line: the price table's lines
    // run on, separated by semicolons.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\x{2028}\\x{2029}]+"));
    const QString prices = QTextDocumentFragment::fromHtml(priceToolTip(index)).toPlainText();
    return prices.split(lineBreaks, Qt::SkipEmptyParts).join(QStringLiteral("; "));
}

void ReservationModel::setShowPrices(bool on)
{
    m_showPrices = on;
    loadPriceTables();
}

void ReservationModel::loadPriceTables()
{
    m_priceTables.clear();
    if (!m_showPrices)
        return;
    std::vector<int> groups;
    for (const auto &day : m_days)
        groups.push_back(day->priceGroup);
    m_priceTables.load(groups);
}

QString ReservationModel::priceToolTip(const QModelIndex &index) const
{
    const int column = index.column();
    if (!m_showPrices || column < 1 || column > int(m_days.size()) || isOccupied(index.row(), column))
        return QString();
    const clBed *bed = rowRecord(index.row());
    if (!bed)
        return QString();
    return m_priceTables.toolTip(m_days.at(column - 1)->priceGroup, bed->priceCategoryId());
}

QVariant ReservationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    const clBed *bed = rowRecord(row);
    if (column == 0) {
        switch (role) {
        case Qt::DisplayRole:
            return bed ? QVariant(bed->displayName(m_view.roomView, m_view.showBedInfo))
                       : QVariant();
        case Qt::ToolTipRole:
            return bed && bed->flag() != 0 ? tr("MarkedBedTip") : QString();
        case Qt::FontRole: {
            QFont font = gridFontFor(moCommon::instance()->tableViewMode());
            font.setWeight(QFont::Bold);
            return font;
        }
        case Qt::ForegroundRole: {
            if (!bed)
                return QVariant();
            if (bed->isMattress())
                return QBrush(Qt::white);
            // The room or category colour, made dark enough to read on the
            // header's background (pale colours would vanish on white).
            const QColor color = bed->rowColor(m_view.useRoomColor);
            const bool plain = !color.isValid() || color == QColor(Qt::white);
            return QBrush(readableTextColor(plain ? QColor(Qt::black) : color, bed->emptyCellColor()));
        }
        default:
            break;
        }
    } else {
        const clMarkKey key = keyAt(row, column);
        switch (role) {
        case Qt::DisplayRole:
            return key != 0 ? QVariant(m_marks.labelOf(key, m_view.showInfos)) : QVariant();
        case Qt::ToolTipRole:
            return priceToolTip(index);
        case Qt::ForegroundRole: {
            // The mode's text colour can meet a bar of the same colour (a
            // reminder's white on a channel without colour): then black or
            // white, whichever can be read.
            const QColor text = textColor(index);
            const QColor background = backgroundColor(index);
            if (!background.isValid() || contrastRatio(text, background) >= MinimumBarTextContrast)
                return QBrush(text);
            return QBrush(contrastRatio(background, Qt::black) > contrastRatio(background, Qt::white)
                              ? QColor(Qt::black)
                              : QColor(Qt::white));
        }
        case MarkKeyRole:
            return key != 0 ? QVariant(key) : QVariant();
        case ResNrRole:
            return key != 0 ? QVariant(m_marks.resNrOf(key)) : QVariant();
        case BarStartRole:
            return key != 0;
        case TakenRole:
            return isTaken(row, column);
        case SpanRole: {
            if (key == 0)
                return 1;
            const int length = m_marks.visibleNights(key, m_days.front()->date);
            return qMin(length, int(m_days.size()) - column + 1);
        }
        default:
            break;
        }
    }
    switch (role) {
    case Qt::DecorationRole: {
        const QIcon icon = decorationIcon(index);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return QBrush(backgroundColor(index));
    case GroupBoundaryRole:
        return isGroupBoundary(row);
    case MattressRowRole:
        return isMattressRow(row);
    default:
        return QVariant();
    }
}

QIcon ReservationModel::decorationIcon(const QModelIndex &index) const
{
    if (m_selectedKey == 0)
        return QIcon();
    const clResMarkBase *mark = markAt(index);
    const int rooms = mark ? selectionRooms(*mark) : -1;
    if (rooms < 0)
        return QIcon();
    return QIcon(iconPath(m_selectedParent >= 1, rooms >= 2));
}

int ReservationModel::selectionRooms(const clResMarkBase &mark) const
{
    if (m_selectedParent < 1) {
        if (mark.reservationCount() != 1 || mark.resNr(0) != m_selectedResNr)
            return -1;
        return mark.roomCount();
    }
    return mark.parentId() == m_selectedParent ? mark.groupRoomCount() : -1;
}

void ReservationModel::readSelectionRooms()
{
    if (m_selectedKey == 0)
        return;
    for (const clMarkKey key : m_cellKeys)
        if (const clResMarkBase *mark = key == 0 ? nullptr : m_marks.find(key))
            selectionRooms(*mark);
}

QColor ReservationModel::backgroundColor(const QModelIndex &index) const
{
    const clMarkKey key = keyAt(index.row(), index.column());
    if (key == 0) {
        const clBed *bed = rowRecord(index.row());
        return bed ? bed->emptyCellColor() : QColor(Qt::white);
    }
    const clResMarkBase *mark = m_marks.find(key);
    if (!mark)
        return Qt::white;
    if (m_colorMode == GenderMode && mark->reminderDue())
        return mark->bookingChannel() == ReminderChannel ? ReminderChannelColor
                                                         : QColor(Qt::black);
    return cellColor(*mark);
}

QColor ReservationModel::textColor(const QModelIndex &index) const
{
    const clResMarkBase *mark = markAt(index);
    if (!mark)
        return Qt::black;
    if (m_colorMode == GenderMode) {
        if (mark->reminderDue())
            return cellColor(*mark);
        return mark->gender() == EmptyBookedGender ? Qt::white : Qt::black;
    }
    return mark->reminderDue() ? Qt::white : Qt::black;
}

bool ReservationModel::isGreyed(const clResMarkBase &mark) const
{
    if (!moCommon::instance()->notSelectedResGray() || m_selectedKey == 0
        || mark.key() == m_selectedKey)
        return false;
    if (mark.reservationCount() != 1)
        return true;
    const bool sameReservation = m_selectedResNr != 0 && m_selectedResNr == mark.resNr(0);
    const bool sameGroup = m_selectedParent > 0 && m_selectedParent == mark.parentId();
    return !sameReservation && !sameGroup;
}

QColor ReservationModel::cellColor(const clResMarkBase &mark) const
{
    if (isGreyed(mark))
        return GreyColor;
    switch (m_colorMode) {
    case GenderMode:
        return withStateShade(moCommon::genderColor(mark.gender()), mark.status(), true);
    case ChannelMode: {
        const int channel = mark.bookingChannel();
        return (channel >= 1 && channel <= m_colorList.size()) ? m_colorList.at(channel - 1)
                                                                : QColor(Qt::white);
    }
    case AgentMode: {
        const auto it = m_agentPositionOf.constFind(mark.agentId());
        if (it != m_agentPositionOf.cend() && *it >= 0 && *it < m_colorList.size())
            return m_colorList.at(*it);
        return Qt::white;
    }
    case ArrivalMode:
    case DepartureMode:
        return withStateShade(dateColor(mark), mark.status(), false);
    default:
        return QColor();
    }
}

QColor ReservationModel::dateColor(const clResMarkBase &mark) const
{
    const QDate today = QDateTime::currentDateTime().addSecs(-m_timeShift).date();
    const QDate arrival = mark.arrivalDate();
    const QDate departure = arrival.addDays(mark.nights());
    const int status = mark.status();
    const bool arrivalMode = m_colorMode == ArrivalMode;
    const bool stayed = status != ReservationStatus::CheckIn && status != ReservationStatus::Storno && status != ReservationStatus::CheckedOut;
    if (mark.gender() == EmptyBookedGender)
        return QColor(79, 79, 79);
    if (status == ReservationStatus::CheckIn && !mark.paid() && arrivalMode)
        return mark.paymentOverdue() ? QColor(255, 0, 0) : QColor(128, 0, 128);
    if (status == ReservationStatus::CheckedOut && mark.openAmount() != QLatin1String("nd")
        && clResMarkDetails::sign(mark.openAmount()) < 0 && arrivalMode)
        return QColor(128, 0, 128);
    if (status == ReservationStatus::CheckedOut && !mark.paid())
        return QColor(255, 0, 0);
    if (stayed && arrival < today)
        return QColor(255, 0, 0);
    if (status == ReservationStatus::CheckedOut)
        return QColor(127, 127, 127);
    if (arrival == today)
        return status == ReservationStatus::CheckIn ? QColor(0, 255, 128) : QColor(255, 255, 0);
    if (departure == today)
        return QColor(255, 160, 32);
    const bool open = status != ReservationStatus::Storno && status != ReservationStatus::CheckedOut;
    if (open && departure < today && !arrivalMode)
        return QColor(255, 0, 0);
    if (open && arrival < today)
        return QColor(0, 170, 0);
    return QColor(128, 128, 255);
}
