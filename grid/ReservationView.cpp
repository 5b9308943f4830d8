#include "ReservationView.h"

#include "ReservationHeaderView.h"
#include "ReservationModel.h"
#include "ReservationSelectionModel.h"
#include "ReservationViewItemDelegate.h"
#include "dlgDragTooltip.h"
#include "clDB.h"
#include "moCommon.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTextDocument>
#include <QWheelEvent>

namespace {
const int RefitThreshold = 5;
const int FillMargin = 20;
const int MinimumRowHeight = 4;
// Room for the thick line right of the beds' names: the last character of
// "101 Dorm A (window)" stays clear of it.
const int RowHeaderLineRoom = 4;

QFont gridFontForMode(int mode)
{
    const moCommon *common = moCommon::instance();
    if (mode == -1)
        return common->gridLargeFont();
    if (mode == 1)
        return common->gridSmallFont();
    return common->gridFont();
}
} // namespace

ReservationView::ReservationView(QWidget *parent)
    : QTableView(parent)
    , m_header(new ReservationHeaderView(this))
    , m_rowHeight(moCommon::instance()->gridRowHeight())
{
    setShowGrid(false);
    m_delegate = std::make_unique<ReservationViewItemDelegate>(gridStyle());
    m_delegate->setSizeMode(moCommon::instance()->tableViewMode());
    setItemDelegate(m_delegate.get());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setStyleSheet(QStringLiteral("selection-background-color: rgba(128, 128, 128, 60);"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(MinimumRowHeight);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    m_header->setDefaultAlignment(Qt::AlignLeft);
    setHorizontalHeader(m_header);
    connect(m_header, &QHeaderView::sectionResized, this, &ReservationView::resViewSectionResized);
    connect(this, &QWidget::customContextMenuRequested, this, &ReservationView::showContextMenu);
    connectToParent();
    applyFont();
    setMouseTracking(true);
}

ReservationView::~ReservationView()
{
    // The delegate goes before the view, which must not paint with it then.
    setItemDelegate(nullptr);
}

void ReservationView::connectToParent()
{
    // The main window follows the mouse over the header and the cells.
    QWidget *window = parentWidget();
    if (!window)
        return;
    const QMetaObject *meta = window->metaObject();
    if (meta->indexOfSlot("horizHeaderMouseMove(int)") >= 0)
        connect(m_header, SIGNAL(signalHorizHeaderMouseMove(int)), window,
                SLOT(horizHeaderMouseMove(int)));
    if (meta->indexOfSlot("tableMouseMove(QModelIndex)") >= 0)
        connect(this, SIGNAL(signalTableMouseMove(QModelIndex)), window,
                SLOT(tableMouseMove(QModelIndex)));
}

void ReservationView::setModel(QAbstractItemModel *model)
{
    if (this->model())
        disconnect(this->model(), nullptr, m_delegate.get(), nullptr);
    if (model)
        watchRowHeaderNames(model);
    QTableView::setModel(model);
    forgetRowHeaderWidth();
    if (!model)
        return;
    // Laid-out labels belong to the table they were laid out for.
    connect(model, &QAbstractItemModel::modelReset, m_delegate.get(),
            &ReservationViewItemDelegate::clearLayoutCache);
    connect(model, &QAbstractItemModel::layoutChanged, m_delegate.get(),
            &ReservationViewItemDelegate::clearLayoutCache);
    // A new table keeps no spans of the old one, and reloaded bars (a
    // refresh changes every cell, naming no role) bring spans of their own,
    // also when someone else than this view asked the model to refresh.
    if (auto *grid = qobject_cast<ReservationModel *>(model))
        connect(grid, &ReservationModel::signalMoveReservation, this,
                &ReservationView::MoveReservation, Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::modelReset, this, &ReservationView::updateSpans);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ReservationView::updateSpans);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QVector<int> &roles) {
                if (roles.isEmpty())
                    updateSpans();
            });
}

// Other names, other rows: the names' column is measured again, before the
// table's own handling of the change can lay the view out.
void ReservationView::watchRowHeaderNames(QAbstractItemModel *model)
{
    const auto forget = Qt::UniqueConnection;
    connect(model, &QAbstractItemModel::modelReset, this, &ReservationView::forgetRowHeaderWidth, forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ReservationView::forgetRowHeaderWidth, forget);
    connect(model, &QAbstractItemModel::dataChanged, this, &ReservationView::forgetRowHeaderWidth, forget);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ReservationView::forgetRowHeaderWidth, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ReservationView::forgetRowHeaderWidth, forget);
    connect(model, &QAbstractItemModel::rowsMoved, this, &ReservationView::forgetRowHeaderWidth, forget);
}

ReservationModel *ReservationView::gridModel() const
{
    return qobject_cast<ReservationModel *>(model());
}

void ReservationView::applyFont()
{
    setFont(gridFontForMode(moCommon::instance()->tableViewMode()));
}

void ReservationView::RefreshData(bool resetLogTimer)
{
    moCommon *common = moCommon::instance();
    if (resetLogTimer)
        common->ResetLogTimer(QStringLiteral("ReservationView::RefreshData()"));
    // The spans follow the model's change of every cell.
    if (ReservationModel *grid = gridModel())
        grid->refreshWithDayInfo();
    common->writeLogTimed(QStringLiteral("ReservationView::RefreshData() -> header repaint() before"));
    m_header->viewport()->repaint();
}

void ReservationView::updateSpans()
{
    clearSpans();
    const ReservationModel *grid = gridModel();
    if (!grid)
        return;
    for (const ReservationModel::Span &span : grid->buildSpans())
        if (span.length > 1)
            setSpan(span.row, span.column, 1, span.length);
    keepCursorOnShownCell();
}

// A bar that now covers the current cell (a reservation just booked there)
// becomes the current cell, the cursor staying on its night: Enter opens
// the bar, as on any bar.
void ReservationView::keepCursorOnShownCell()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.column() < 1 || !selectionModel())
        return;
    const QModelIndex shown = shownCell(current.row(), current.column());
    if (shown == current)
        return;
    selectionModel()->setCurrentIndex(placeCursor(current.row(), current.column()), QItemSelectionModel::NoUpdate);
}

// The model has loaded the new view already (SetViewInfo): a refresh here
// would only load the same bars again.
void ReservationView::ViewInfoChanged()
{
    m_header->setSectionResizeMode(QHeaderView::Stretch);
    m_header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    fitRowHeights();
    m_header->viewport()->repaint();
}

void ReservationView::shiftStartDay(int days)
{
    if (ReservationModel *grid = gridModel())
        grid->shiftStartDay(days);
    updateSpans();
}

void ReservationView::MoveToRes(int reservationNumber)
{
    moCommon *common = moCommon::instance();
    common->writeLog(QStringLiteral("MoveToRes start"));
    clDB *db = clDB::instance();
    const QDate arrival = db ? db->GetArrival(reservationNumber) : QDate();
    if (ReservationModel *grid = gridModel()) {
        clViewInfo view = grid->viewInfo();
        view.setStartDate(arrival.addDays(-1));
        grid->SetViewInfo(view);
    }
    updateSpans();
    common->writeLog(QStringLiteral("MoveToRes end"));
}

// A number below zero names a reservation booked here while offline, which
// only the replica holds: it opens when the replica has it.
void ReservationView::openReservationNumber(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    clDB *db = clDB::instance();
    const bool bookedOffline = ok && number < 0 && db && db->HoldsReservation(number);
    if (!ok || (number < 1 && !bookedOffline))
        return;
    MoveToRes(number);
    emit signalEditReservation(number);
}

void ReservationView::reloadAtStart()
{
    if (ReservationModel *grid = gridModel())
        grid->reloadAtStart();
}

void ReservationView::enableDrag(bool on)
{
    m_dragEnabled = on;
    setDragEnabled(on);
    setAcceptDrops(on);
    setDropIndicatorShown(on);
}

void ReservationView::applyFontSettings()
{
    // The names' font follows the grid's size setting.
    forgetRowHeaderWidth();
    fitRowHeights();
    applyFont();
    m_delegate->setSizeMode(moCommon::instance()->tableViewMode());
}

void ReservationView::fitRowHeights()
{
    const int rows = model() ? model()->rowCount() : 0;
    const ReservationModel *grid = gridModel();
    int height = moCommon::instance()->gridRowHeight();
    if (grid && !grid->viewInfo().showInfos && rows > 0)
        height = (this->height() - FillMargin) / rows;
    else
        m_rowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
    for (int row = 0; row < rows; ++row)
        setRowHeight(row, height);
}

void ReservationView::setHeaderToolTip(const QString &text)
{
    // The day's note is shown as typed, never as markup.
    m_header->setToolTip(text.isEmpty() ? QString() : Qt::convertFromPlainText(text));
}

void ReservationView::resViewSectionResized(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize)
    emit signalColumnResized(logicalIndex, newSize);
}

bool ReservationView::isGroupBoundary(int row) const
{
    const ReservationModel *grid = gridModel();
    return grid && grid->isGroupBoundary(row);
}

bool ReservationView::isMattressRow(int row) const
{
    const ReservationModel *grid = gridModel();
    return grid && grid->isMattressRow(row);
}

QColor ReservationView::dayColor(int column) const
{
    const ReservationModel *grid = gridModel();
    return grid ? grid->dayColor(column) : QColor(Qt::white);
}

QString ReservationView::headerText(int column) const
{
    const ReservationModel *grid = gridModel();
    return grid ? grid->headerText(column) : QString();
}

void ReservationView::mouseMoveEvent(QMouseEvent *event)
{
    emit signalTableMouseMove(indexAt(event->pos()));
    QTableView::mouseMoveEvent(event);
}

int ReservationView::dayStepOfKey(const QKeyEvent *event) const
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
            return PreviousDay;
        case Qt::Key_Right:
            return NextDay;
        case Qt::Key_PageUp:
            return PreviousPage;
        case Qt::Key_PageDown:
            return NextPage;
        default:
            return -1;
        }
    }
    if (modifiers != Qt::NoModifier)
        return -1;
    if (event->key() == Qt::Key_Home)
        return Today;
    // An arrow key that cannot move the cell any further moves the nights.
    if (!currentIndex().isValid() || !model())
        return -1;
    const int night = cursorNight();
    if (event->key() == Qt::Key_Left && night <= 1)
        return PreviousDay;
    if (event->key() == Qt::Key_Right && night >= model()->columnCount() - 1)
        return NextDay;
    return -1;
}

int ReservationView::cursorNight() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return -1;
    const QModelIndex shown = shownCell(current.row(), current.column());
    const int last = shown.column() + columnSpan(shown.row(), shown.column()) - 1;
    if (m_cursorRow == current.row() && m_cursorNight >= shown.column() && m_cursorNight <= last)
        return m_cursorNight;
    return current.column();
}

QModelIndex ReservationView::placeCursor(int row, int night)
{
    m_cursorRow = row;
    m_cursorNight = night;
    return shownCell(row, night);
}

// A current cell set other than by the keys, a press or a refresh (a
// program's call, a search) is the keyboard's night itself: a night kept
// from before would send the next arrow key from where the eye no longer is.
void ReservationView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && (m_cursorRow < 0 || current != shownCell(m_cursorRow, m_cursorNight)))
        (void)placeCursor(current.row(), current.column());
}

QModelIndex ReservationView::shownCell(int row, int column) const
{
    const QModelIndex cell = model()->index(row, column);
    if (columnSpan(row, column) <= 1)
        return cell;
    const QRect shown = visualRect(cell);
    int first = column;
    while (first > 1 && visualRect(model()->index(row, first - 1)) == shown)
        --first;
    return model()->index(row, first);
}

// The arrow keys go night by night and row by row: a bar is passed one of
// its nights per key, staying the current cell until the last of them, and
// Up and Down keep to the night. Column 0 (the beds) is never current.
QModelIndex ReservationView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const bool arrow = cursorAction == MoveLeft || cursorAction == MoveRight || cursorAction == MoveUp
        || cursorAction == MoveDown;
    if (!arrow || !current.isValid() || !model() || current.column() < 1)
        return QTableView::moveCursor(cursorAction, modifiers);
    int row = current.row();
    int night = cursorNight();
    switch (cursorAction) {
    case MoveLeft:
        --night;
        break;
    case MoveRight:
        ++night;
        break;
    case MoveUp:
        --row;
        break;
    default:
        ++row;
        break;
    }
    if (row < 0 || row >= model()->rowCount() || night < 1 || night >= model()->columnCount())
        return current;
    return placeCursor(row, night);
}

// Tab into the grid puts the keyboard's place on a night at once (the first
// night of the top row shown when it stood on the beds or nowhere), so that
// its frame shows and Enter acts without an arrow key first. The selection
// stays as it was.
void ReservationView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (!model() || model()->rowCount() == 0 || model()->columnCount() < 2)
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.column() >= 1)
        return;
    const int row = current.isValid() ? current.row() : qMax(0, rowAt(0));
    const int night = qMax(1, columnAt(0));
    selectionModel()->setCurrentIndex(placeCursor(row, night), QItemSelectionModel::NoUpdate);
}

void ReservationView::keyPressEvent(QKeyEvent *event)
{
    if (openByKey(event))
        return;
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Up && event->modifiers() == Qt::NoModifier && current.isValid()
        && current.row() == 0 && current.column() >= 1) {
        event->accept();
        emit signalUpFromFirstRow(cursorNight());
        return;
    }
    const int step = dayStepOfKey(event);
    if (step < 0) {
        moveByKey(event);
        return;
    }
    event->accept();
    emit signalDayStep(step);
}

void ReservationView::EnterFromAbove(int night)
{
    if (!model() || model()->rowCount() == 0 || model()->columnCount() < 2)
        return;
    const QModelIndex cell = placeCursor(0, qBound(1, night, model()->columnCount() - 1));
    // As an arrow key does: the selection starts on the cell come to.
    auto *selection = qobject_cast<ReservationSelectionModel *>(selectionModel());
    if (selection)
        selection->setAnchor(QModelIndex(), true);
    setCurrentIndex(cell);
    if (selection)
        selection->setAnchor(currentIndex(), ReservationSelectionModel::isFree(currentIndex()));
    scrollTo(cell);
    setFocus(Qt::OtherFocusReason);
}

// A key that moves the current cell starts the selection there, as a
// press does; with Shift it stretches the block of free cells from there.
void ReservationView::moveByKey(QKeyEvent *event)
{
    auto *selection = qobject_cast<ReservationSelectionModel *>(selectionModel());
    const bool moves = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right || event->key() == Qt::Key_Up
        || event->key() == Qt::Key_Down || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    const bool starts = moves && selection && !(event->modifiers() & Qt::ShiftModifier);
    if (starts)
        selection->setAnchor(QModelIndex(), true);
    QTableView::keyPressEvent(event);
    if (starts)
        selection->setAnchor(currentIndex(), currentIndex().isValid() && ReservationSelectionModel::isFree(currentIndex()));
}

// Enter does what a double click does on the current cell: it opens the
// bar's reservation or books the selected free cells (the current one when
// none is selected). The menu key (or
// Shift+F10) opens the context menu at the current cell.
bool ReservationView::openByKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QModelIndex current = currentIndex();
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && modifiers == Qt::NoModifier;
    const bool menu = (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    if (!current.isValid() || current.column() < 1 || (!enter && !menu))
        return false;
    event->accept();
    // A free current cell with nothing selected is booked as a double click
    // books it: the click before it would have selected it.
    if (enter && selectionModel() && !selectionModel()->hasSelection() && ReservationSelectionModel::isFree(current))
        selectionModel()->select(current, QItemSelectionModel::Select);
    if (enter)
        openOrCreateAt(current, EditOrNew);
    else
        showContextMenu(visualRect(current).center());
    return true;
}

void ReservationView::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    int delta = angle.x();
    if (delta == 0 && (event->modifiers() & Qt::ShiftModifier))
        delta = angle.y();
    if (delta == 0) {
        QTableView::wheelEvent(event);
        return;
    }
    event->accept();
    // One night per notch; fine-grained wheels add up to a notch first.
    const int notch = QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest += delta;
    while (m_wheelRest >= notch) {
        m_wheelRest -= notch;
        emit signalDayStep(PreviousDay);
    }
    while (m_wheelRest <= -notch) {
        m_wheelRest += notch;
        emit signalDayStep(NextDay);
    }
}

void ReservationView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // New column widths lay every label out anew.
    m_delegate->clearLayoutCache();
    if (qAbs(event->size().height() - event->oldSize().height()) > RefitThreshold)
        fitRowHeights();
}

// Every viewport event fits the names' column to its contents, and working
// out its width lays out every name: the width is kept until the names, the
// fonts or the rows in view change.
int ReservationView::sizeHintForColumn(int column) const
{
    if (column != 0)
        return QTableView::sizeHintForColumn(column);
    const QHeaderView *rows = verticalHeader();
    const RowHeaderWidth shown{rows->visualIndexAt(0), rows->visualIndexAt(viewport()->height()),
                               isVisible(), -1};
    if (!m_rowHeaderWidth.sameRows(shown)) {
        m_rowHeaderWidth = shown;
        m_rowHeaderWidth.width = QTableView::sizeHintForColumn(0) + RowHeaderLineRoom;
    }
    return m_rowHeaderWidth.width;
}

void ReservationView::forgetRowHeaderWidth()
{
    m_rowHeaderWidth.width = -1;
}

bool ReservationView::viewportEvent(QEvent *event)
{
    resizeColumnToContents(0);
    return QTableView::viewportEvent(event);
}

// Every cell brings its own text colour, which the delegate sets in each
// colour group of the cell's palette. Cells get a palette whose groups
// already have the usual one, so that a cell in it is not handed a copy
// of the whole palette; a disabled grid shows the cells' colours all the same.
QStyleOptionViewItem ReservationView::viewOptions() const
{
    QStyleOptionViewItem option = QTableView::viewOptions();
    const QBrush text = option.palette.brush(QPalette::Active, QPalette::Text);
    option.palette.setBrush(QPalette::Inactive, QPalette::Text, text);
    option.palette.setBrush(QPalette::Disabled, QPalette::Text, text);
    return option;
}

void ReservationView::selectionChanged(const QItemSelection &selected,
                                       const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    ReservationModel *grid = gridModel();
    if (!grid)
        return;
    if (selected.indexes().isEmpty())
        grid->clearSelectedReservation();
    else
        grid->selectReservationAt(selected.indexes().first());
}

void ReservationView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_delegate->clearLayoutCache();
    // A font, style or language of the view's own measures the names anew.
    forgetRowHeaderWidth();
    QTableView::changeEvent(event);
}
