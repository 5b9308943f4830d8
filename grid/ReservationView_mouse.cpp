// Presses, double clicks, drag and drop and the moves they ask for.

#include "ReservationView.h"

#include "ReservationHeaderView.h"
#include "ReservationModel.h"
#include "ReservationSelectionModel.h"
#include "clBedNights.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clMsgBox.h"
#include "clWaitGuard.h"
#include "dlgDragTooltip.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QDebug>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace {
// A person whose geschlecht equals this value is a placeholder for an empty bed, not a guest:
// moveWholeRoom leaves it out of the beds needed and creates new placeholders with it.
const int EmptyBedGender = 3;
// Horizontal gap, added to m_tooltipOffsetX in dragMoveEvent, between the drag position and the
// tooltip's corner.
const int TooltipDistance = 30;

// Builds the numbered keys of a reservation record's persons; personKey("id_bett", 2) gives
// "id_bett2".
QString personKey(const char *name, int index)
{
    return QLatin1String(name) + QString::number(index);
}

// A record's persons are counted from 0 until the first index without an id_bett key, so each loop
// over persons stops there.
bool hasPerson(const clReservationDict &record, int index)
{
    return record.contains(personKey("id_bett", index));
}

// When the key is missing, the QVariant's toInt gives 0.
int personBed(const clReservationDict &record, int index)
{
    return record.value(personKey("id_bett", index)).toInt();
}

int roomOfBed(clDB *db, int bedId)
{
    return db->QueryValue(QStringLiteral("SELECT id_zimmer FROM tbett WHERE bett_id=?"), {bedId})
        .toInt();
}

// additional is true for any bed whose matratze is not 0.
struct RoomBed
{
    int bedId;
    bool additional;
};

// Regular beds first, then additional beds, each by letter.
QList<RoomBed> bedsOfRoom(clDB *db, int roomId)
{
    QList<RoomBed> beds;
    QSqlQuery query = db->OpenQuery(
        QStringLiteral("SELECT bett_id, matratze FROM tbett WHERE id_zimmer=?"
                       " ORDER BY matratze, buchstabe"),
        {roomId});
    while (query.next())
        beds.append({query.value(0).toInt(), query.value(1).toInt() != 0});
    return beds;
}
} // namespace

void ReservationView::mousePressEvent(QMouseEvent *event)
{
    moCommon::instance()->ResetLogTimer(QStringLiteral("ReservationView::mousePressEvent() start"));
    // The arrow keys go on from the night pressed, a bar's later night too.
    const int night = columnAt(event->pos().x());
    // Column 0 holds the beds, so only a press over a row and on a night column (1 or more) moves
    // the cursor; columnAt and rowAt give -1 outside, and the result of placeCursor is discarded.
    if (model() && night >= 1 && rowAt(event->pos().y()) >= 0)
        (void)placeCursor(rowAt(event->pos().y()), night);
    if (event->button() != Qt::LeftButton) {
        // A right press outside the selection starts a new one where it is;
        // inside, the selection stays for the context menu.
        const QModelIndex index = indexAt(event->pos());
        auto *selection = qobject_cast<ReservationSelectionModel *>(selectionModel());
        // The second argument of setAnchor is true when the pressed cell is valid and shows no
        // text.
        if (event->button() == Qt::RightButton && selection && !selection->isSelected(index))
            selection->setAnchor(index, index.isValid() && index.data().toString().isEmpty());
        QTableView::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    ReservationModel *grid = gridModel();
    // Drag state is set only on a ReservationModel with dragging enabled; a press with Shift alone
    // never starts a drag.
    if (grid && m_dragEnabled) {
        if (event->modifiers() == Qt::ShiftModifier) {
            grid->setDragAllowed(false);
        } else if (grid->canDrag(index)) {
            grid->setDragAllowed(true);
            // The source is the pressed cell together with its column span, so a bar is dragged
            // with all its nights.
            grid->setDragSource(index, columnSpan(index.row(), index.column()));
            // Distance from the press point down to the bottom of its row, used by dragMoveEvent
            // to place the tooltip; with a row height of 20 and y of 47, 47 % 20 is 7, giving 13.
            m_tooltipOffsetY = m_rowHeight - event->pos().y() % m_rowHeight;
        } else {
            grid->setDragAllowed(false);
        }
    }
    m_pressOnFreeCell = index.isValid() && ReservationSelectionModel::isFree(index);
    if (auto *selection = qobject_cast<ReservationSelectionModel *>(selectionModel()))
        selection->setAnchor(index, m_pressOnFreeCell);
    // A press inside a selection of free cells keeps it for the double click
    // or context menu that follows.
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes()
                                                      : QModelIndexList();
    if (m_pressOnFreeCell && selected.size() > 1 && selected.contains(index)) {
        // The base handler is skipped, so it cannot reset the selection; an ignored mouse event
        // may pass on to the parent widget.
        event->ignore();
        return;
    }
    QTableView::mousePressEvent(event);
}

void ReservationView::mouseDoubleClickEvent(QMouseEvent *event)
{
    moCommon::instance()->writeLog(QStringLiteral("mouseDoubleClickEvent start"));
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    // A double click on a night opens or books; on the bed column it toggles that row's bed flag.
    if (index.column() > 0) {
        openOrCreateAt(index, EditOrNew);
    } else if (ReservationModel *grid = gridModel()) {
        grid->toggleBedFlagOfRow(index.row());
    }
}

// Returns 1 when it opened or started something, or found a taken cell, and 0 when nothing was
// done.
int ReservationView::openOrCreateAt(const QModelIndex &index, int mode)
{
    ReservationModel *grid = gridModel();
    if (!grid)
        return 0;
    moCommon *common = moCommon::instance();
    // Any night of a bar opens its reservation: the later nights show no
    // text, and a booking there would put a second person on the bed.
    if (!index.data().toString().isEmpty() || index.data(ReservationModel::TakenRole).toBool()) {
        const clResMarkBase *mark = grid->barCovering(index);
        // A taken cell without a covering bar still counts as handled, so no booking is made on
        // it.
        if (!mark)
            return 1;
        // The editor may reload the grid, which replaces the bar.
        QList<int> numbers;
        for (int i = 0; i < mark->reservationCount(); ++i)
            numbers.append(mark->resNr(i));
        // A bar may stand for several reservations; each is opened in turn.
        for (int number : numbers)
            common->EditReservation(number);
        return 1;
    }
    // For a free cell the whole selection is booked, not only the clicked cell.
    const QModelIndexList cells = selectionModel() ? selectionModel()->selectedIndexes()
                                                   : QModelIndexList();
    if (cells.isEmpty())
        return 0;
    // A selection that a refresh put a bar under is no booking any more.
    if (!grid->allCellsFree(cells)) {
        showMessage(tr("GridNightsTaken"), QMessageBox::Information, QMessageBox::Ok);
        return 0;
    }
    // The bounding rectangle of the selected cells is used, so unselected cells inside it count
    // too: cells (2,3) and (4,5) give rows 2 to 4 and columns 3 to 5.
    int firstRow = cells.first().row();
    int lastRow = firstRow;
    int firstColumn = cells.first().column();
    int lastColumn = firstColumn;
    for (const QModelIndex &cell : cells) {
        firstRow = qMin(firstRow, cell.row());
        lastRow = qMax(lastRow, cell.row());
        firstColumn = qMin(firstColumn, cell.column());
        lastColumn = qMax(lastColumn, cell.column());
    }
    QList<int> beds;
    QList<int> rooms;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int bedId = grid->bedIdOfRow(row);
        // Rows with no bed are skipped; mattress rows are booked only in NewWithAdditionalBeds
        // mode.
        if (bedId < 0 || (mode != NewWithAdditionalBeds && grid->isMattressRow(row)))
            continue;
        beds.append(bedId);
        // Each room is listed once, in the order its first row appears.
        if (!rooms.contains(grid->roomIdOfRow(row)))
            rooms.append(grid->roomIdOfRow(row));
    }
    // The rooms' other beds are added with a negative id, which keeps them apart from the beds
    // chosen by the selection.
    if (grid->viewInfo().roomView || mode == NewWholeRooms) {
        QList<int> roomBeds;
        grid->bedsOfRooms(rooms, roomBeds, false);
        for (int bedId : roomBeds)
            if (!beds.contains(bedId))
                beds.append(-bedId);
    }
    if (beds.isEmpty())
        return 0;
    // Column c is the night startDate + (c - 1); columns 3 to 5 start two days after the view's
    // start and last 3 nights, and a selection reaching into the bed column starts at column 1.
    firstColumn = qMax(firstColumn, 1);
    const QDate firstNight = grid->viewInfo().startDate().addDays(firstColumn - 1);
    if (mode == ExtendExisting)
        common->ChooseReservationToExtend(firstNight, lastColumn - firstColumn + 1, beds, this);
    else
        common->NewReservation(firstNight, lastColumn - firstColumn + 1, beds);
    return 1;
}

// The text matches the choice MoveReservation makes: the whole room in room view or with Shift
// alone, otherwise one bed.
QString ReservationView::dragTooltipText(Qt::KeyboardModifiers modifiers) const
{
    const QString wholeRoom = tr("Alle Betten von gleicher Reservation<br />und gleichem Zimmer verschieben.");
    const ReservationModel *grid = gridModel();
    if (grid && grid->viewInfo().roomView)
        return QStringLiteral("<img src=':/images/table2_selection_two_sort_up_down.png'><br />")
            + wholeRoom;
    if (modifiers == Qt::ShiftModifier)
        return QStringLiteral("<img src=':/images/table2_selection_two_sort_up_down.png'> <b>SHIFT</b> ")
            + tr("gedrückt") + QStringLiteral("<br />") + wholeRoom;
    return QStringLiteral("<img src=':/images/table2_selection_row_sort_up_down.png'><br />")
        + tr("Ein Bett verschieben.");
}

void ReservationView::dragMoveEvent(QDragMoveEvent *event)
{
    // Created on the first move and kept for later drags; closeDragTooltip only hides it.
    if (!m_dragTooltip)
        m_dragTooltip = std::make_unique<dlgDragTooltip>();
    if (clDB *db = clDB::instance()) {
        // The update timer is slowed for the drag; the value returned is logged only when it is
        // below the update interval.
        const int left = db->SlowDownUpdateTimer();
        if (left < db->m_UpdateInterval)
            moCommon::instance()->writeLogTimed(
                QStringLiteral("ReservationView::dragMoveEvent() timer hold ") + QString::number(left));
    }
    // The tooltip's corner follows the cursor, shifted right by the offset and gap and down by the
    // row offset and header height.
    const QPoint corner = viewport()->mapToGlobal(event->pos())
        + QPoint(m_tooltipOffsetX + TooltipDistance, m_tooltipOffsetY + m_header->height());
    m_dragTooltip->setGeometry(QRect(corner, QSize()));
    // Rebuilt on every move, so pressing or releasing Shift during a drag changes the text at
    // once.
    m_dragTooltip->setText(dragTooltipText(event->keyboardModifiers()));
    if (m_dragTooltip->isHidden())
        m_dragTooltip->show();
    QTableView::dragMoveEvent(event);
}

// A drag that ends anywhere else, or is cancelled, must not leave the
// background update slowed down.
void ReservationView::startDrag(Qt::DropActions supportedActions)
{
    {
        // The drag's own loop delivers timers and the update pass's signals,
        // and the drop runs inside it: nothing that wants the program idle
        // (a server command, an editor's deletion) may run meanwhile.
        const clWaitGuard dragging{clWaitGuard::UserLoop()};
        QTableView::startDrag(supportedActions);
    }
    // Runs only once the drag loop has returned and the guard has ended, whether the drag was
    // dropped or cancelled.
    closeDragTooltip();
    if (clDB *db = clDB::instance())
        db->RestoreUpdateTimer();
}

void ReservationView::closeDragTooltip()
{
    // Closing only a visible tooltip lets every drag path call this, even more than once.
    if (m_dragTooltip && m_dragTooltip->isVisible())
        m_dragTooltip->close();
}

void ReservationView::dragLeaveEvent(QDragLeaveEvent *event)
{
    moCommon *common = moCommon::instance();
    common->writeLogTimed(QStringLiteral("ReservationView::dragLeaveEvent() start"));
    closeDragTooltip();
    common->writeLogTimed(QStringLiteral("ReservationView::dragLeaveEvent() timer restart"));
    // The timer may be restored several times in one drag: here, in dropEvent and after startDrag.
    if (clDB *db = clDB::instance())
        db->RestoreUpdateTimer();
    QTableView::dragLeaveEvent(event);
}

void ReservationView::dropEvent(QDropEvent *event)
{
    moCommon *common = moCommon::instance();
    common->ResetLogTimer(QStringLiteral("ReservationView::dropEvent() start"));
    closeDragTooltip();
    // Stored for MoveReservation, which moves one bed or the whole room by it.
    m_shiftDrop = event->keyboardModifiers() == Qt::ShiftModifier;
    // Every drop is taken as a move, whatever the source offered.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (ReservationModel *grid = gridModel()) {
        const QModelIndex index = indexAt(event->pos());
        common->writeLogTimed(
            QStringLiteral("ReservationView::dropEvent() -> resModel->moveReservation() before"));
        // False when the dragged bar no longer matches the grid.
        if (!grid->moveReservation(index))
            showMessage(tr("DragSourceChanged"), QMessageBox::Information, QMessageBox::Ok);
        common->writeLogTimed(
            QStringLiteral("ReservationView::dropEvent() -> resModel->moveReservation() after"));
        // The drop cell becomes the current cell, taken afresh from the grid.
        setCurrentIndex(grid->index(index.row(), index.column()));
    }
    common->ResetLogTimer(QStringLiteral("ReservationView::dropEvent() timer restart"));
    if (clDB *db = clDB::instance())
        db->RestoreUpdateTimer();
    common->writeLogTimed(QStringLiteral("ReservationView::dropEvent() end"));
}

bool ReservationView::acceptPriceCategoryChange(int personId, int bedId)
{
    clDB *db = clDB::instance();
    // A global value of "1" turns the warning off and accepts every move.
    if (db->get_GlobalValue(QStringLiteral("noWarnPreiskatChange")) == QLatin1String("1"))
        return true;
    // The category of the room the person now sleeps in, through occupancy, bed and room.
    const int oldCategory =
        db->QueryValue(QStringLiteral("SELECT id_preiskat FROM tbelegung"
                                      " LEFT JOIN tbett ON id_bett=bett_id"
                                      " LEFT JOIN tzimmer ON id_zimmer=zimmer_id"
                                      " WHERE id_person=?"),
                       {personId})
            .toInt();
    const int newCategory =
        db->QueryValue(QStringLiteral("SELECT id_preiskat FROM tbett"
                                      " LEFT JOIN tzimmer ON id_zimmer=zimmer_id WHERE bett_id=?"),
                       {bedId})
            .toInt();
    // The user is asked only when the categories differ; declining stops the move.
    return oldCategory == newCategory
        || confirmChange(tr("DropWarnPreisKat"));
}

// The grid shows some nights of the stay only: the target bed is asked
// for every night of it before anything is sent, so that no save leaves the
// person without the nights another reservation holds there.
bool ReservationView::moveSingleBed(clReservationDict &record, int personId, int bedId)
{
    // A drop on a bed the reservation already uses does nothing.
    for (int i = 0; hasPerson(record, i); ++i)
        if (personBed(record, i) == bedId)
            return false;
    if (!clBedNights::freeForStay(*clDB::instance(), record, bedId))
        return false;
    // Only the dragged person's entries change, in the record alone; MoveReservation saves it.
    for (int i = 0; hasPerson(record, i); ++i)
        if (record.value(personKey("person_id", i)).toInt() == personId)
            record.insert(personKey("id_bett", i), bedId);
    return true;
}

// Moves every person of the reservation in the dragged person's room to the
// free beds of the target room; false when not all of them find a bed.
bool ReservationView::moveWholeRoom(clReservationDict &record, int personId, int bedId,
                                    QString &warning)
{
    clDB *db = clDB::instance();
    const int oldRoom = db->QueryValue(QStringLiteral("SELECT id_zimmer FROM tbelegung"
                                                      " LEFT JOIN tbett ON id_bett=bett_id"
                                                      " WHERE id_person=?"),
                                       {personId})
                            .toInt();
    const int newRoom = roomOfBed(db, bedId);
    const QDate arrival = dateFromKeyText(record.value(QStringLiteral("ankunft")).toString());
    const QDate departure = dateFromKeyText(record.value(QStringLiteral("abreise")).toString());
    const QList<RoomBed> targetBeds = bedsOfRoom(db, newRoom);
    // Each call runs a query, and after a person is placed the answer follows the new bed.
    auto inOldRoom = [&](int i) { return roomOfBed(db, personBed(record, i)) == oldRoom; };
    auto isPlaceholder = [&](int i) {
        return record.value(personKey("geschlecht", i)).toInt() == EmptyBedGender;
    };

    // Only beds that are free over the stay can take someone.
    QList<RoomBed> freeBeds;
    for (const RoomBed &bed : targetBeds)
        if (db->IsBedFree(bed.bedId, arrival, departure))
            freeBeds.append(bed);
    // Placeholders need no bed: with three persons in the old room, one a placeholder, needed is
    // 2, and a target room with one free bed stops the move.
    int needed = 0;
    for (int i = 0; hasPerson(record, i); ++i)
        needed += inOldRoom(i) && !isPlaceholder(i);
    if (freeBeds.size() < needed) {
        showMessage(tr("DropErrorNichtGenugBetten"), QMessageBox::Information, QMessageBox::Ok);
        return false;
    }

    bool fillNewRoom = false;
    // i is not advanced after a removal, so the person then at i is checked next; removed
    // placeholders make the move fill the new room with placeholders again.
    for (int i = 0; hasPerson(record, i);) {
        if (inOldRoom(i) && isPlaceholder(i)) {
            clDB::RemovePerson(record, i);
            fillNewRoom = true;
        } else {
            ++i;
        }
    }
    // Regular beds of the target room, free or not; needing more than them sets the warning that
    // MoveReservation asks about.
    const int regularBeds = int(std::count_if(targetBeds.begin(), targetBeds.end(),
                                              [](const RoomBed &bed) { return !bed.additional; }));
    if (needed > regularBeds)
        warning = tr("DropWarn");
    // Without removed placeholders, the new room is still filled when the reservation already
    // holds each regular bed of it.
    if (!fillNewRoom) {
        QSet<int> recordBeds;
        for (int i = 0; hasPerson(record, i); ++i)
            recordBeds.insert(personBed(record, i));
        fillNewRoom = std::all_of(targetBeds.begin(), targetBeds.end(), [&](const RoomBed &bed) {
            return bed.additional || recordBeds.contains(bed.bedId);
        });
    }

    // Persons already placed stay where they are put, also when the target
    // room is their old room.
    QSet<int> placed;
    bool additionalBedsUsed = false;
    // Free beds are walked regular first; each takes the next unplaced person from the old room,
    // and once those run out the walk stops or, when filling, adds placeholders.
    for (const RoomBed &bed : freeBeds) {
        int person = -1;
        for (int i = 0; hasPerson(record, i) && person < 0; ++i)
            if (!placed.contains(i) && inOldRoom(i))
                person = i;
        if (person >= 0) {
            record.insert(personKey("id_bett", person), bed.bedId);
            record.insert(personKey("id_zimmer", person), newRoom);
            placed.insert(person);
            additionalBedsUsed = additionalBedsUsed || bed.additional;
        } else if (!fillNewRoom) {
            // Fill-ins go to regular beds, and to additional beds only once a person took one.
            break;
        } else if (!bed.additional || additionalBedsUsed) {
            int next = 0;
            // The first unused index follows the last person, so the placeholder is appended.
            while (hasPerson(record, next))
                ++next;
            db->SetPersonBed(record, next, bed.bedId, record.value(QStringLiteral("id_gast")).toInt(),
                             EmptyBedGender, -1, 0);
            // Marking the placeholder placed keeps it from being moved as a person when the target
            // room is the old room.
            placed.insert(next);
        }
    }
    return true;
}

void ReservationView::MoveReservation(int personId, int bedId)
{
    moCommon *common = moCommon::instance();
    common->writeLogTimed(QStringLiteral("ReservationView::MoveReservation() start"));
    clDB *db = clDB::instance();
    const ReservationModel *grid = gridModel();
    if (!grid || !db)
        return;
    // The number of the dragged person's reservation; 0 when there is none.
    const int resNr =
        db->QueryValue(QStringLiteral("SELECT res_nr FROM tperson"
                                      " LEFT JOIN treservation ON id_reservation=reservation_id"
                                      " WHERE person_id=?"),
                       {personId})
            .toInt();
    // A row without a bed record takes nobody; a reservation booked offline
    // has a negative number and moves like any other.
    if (resNr == 0 || bedId < 0)
        return;
    qDebug() << "move res:" << resNr;
    // The question comes before the record is read, as the comment below says.
    if (!acceptPriceCategoryChange(personId, bedId))
        return;
    // Read after the question: the move is made on what the grid shows now.
    const clReservationDict shown = db->GetReservation(resNr);
    // shown stays as read and is passed to storeReservation beside the changed record.
    clReservationDict record = shown;
    const bool roomView = grid->viewInfo().roomView;
    // Room view or a Shift drop moves all of the reservation's persons in the room.
    const bool singleBed = !roomView && !m_shiftDrop;
    common->writeLogTimed(QStringLiteral("ReservationView::MoveReservation() res_nr/moveSingleBed/bRoomView %1/%2/%3")
                              .arg(resNr)
                              .arg(singleBed ? 1 : 0)
                              .arg(roomView ? 1 : 0));
    QString warning;
    const bool moved = singleBed ? moveSingleBed(record, personId, bedId)
                                 : moveWholeRoom(record, personId, bedId, warning);
    if (!moved)
        return;
    // Declining the warning saves nothing and shows an error; without a warning the record is
    // saved at once.
    if (!warning.isEmpty()
        && !confirmChange(warning))
        showMessage(tr("DropError"), QMessageBox::Information, QMessageBox::Ok);
    else
        clCrossChange::storeReservation(*db, record, shown, this);
    common->writeLogTimed(QStringLiteral("ReservationView::MoveReservation() -> RefreshData(false) start"));
    // The grid is refreshed after every move that got this far, saved or not.
    RefreshData(false);
    common->writeLogTimed(QStringLiteral("ReservationView::MoveReservation() end"));
}
