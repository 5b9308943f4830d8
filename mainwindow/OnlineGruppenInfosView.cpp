/*
 * A table view that shows the group model above the grid. It copies the grid's column widths,
 * merges runs of the same group into spans, and passes the keyboard between itself and the grid.
 * StartDayChanged is the main path: it takes the grid's column count, loads the model, copies the
 * widths and then rebuilds the spans. Visibility changes go through the model, and after each one
 * the spans are rebuilt.
 */
#include "OnlineGruppenInfosView.h"

#include "OnlineGruppenInfosModel.h"
#include "moCommon.h"

#include <QHeaderView>
#include <QKeyEvent>

OnlineGruppenInfosView::OnlineGruppenInfosView(QWidget *parent)
    : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setSortingEnabled(false);
    setFont(moCommon::instance()->baseFont());
    verticalHeader()->hide();
    // A small minimum section size lets the rows be as thin as the grid's row height.
    verticalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->hide();
    // Tab leaves the rows for the next widget rather than walking their cells.
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // applyRowLook sets a font again, so the grid font replaces the base font set above.
    applyRowLook();
}

void OnlineGruppenInfosView::applyRowLook()
{
    moCommon *common = moCommon::instance();
    verticalHeader()->setDefaultSectionSize(common->gridRowHeight());
    // Mode -1 takes the large grid font, mode 1 the small one, and any other value the normal one.
    switch (common->tableViewMode()) {
    case -1:
        setFont(common->gridLargeFont());
        break;
    case 1:
        setFont(common->gridSmallFont());
        break;
    default:
        setFont(common->gridFont());
        break;
    }
}

void OnlineGruppenInfosView::setResView(QTableView *gridView)
{
    // Cuts the old grid header's connections to this view, so a replaced grid no longer resizes
    // these columns.
    if (m_gridView)
        disconnect(m_gridView->horizontalHeader(), nullptr, this, nullptr);
    m_gridView = gridView;
    if (!gridView)
        return;
    connect(gridView->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { resViewColumnResized(column, width); });
}

void OnlineGruppenInfosView::setRowTypeVisible(int rowType, bool visible)
{
    if (auto *groups = qobject_cast<OnlineGruppenInfosModel *>(model()))
        groups->setRowTypeVisible(rowType, visible);
    // The model's reset drops the spans and may move rows, so they are rebuilt for the new rows.
    joinGroupRuns();
}

void OnlineGruppenInfosView::setOnlineRowVisible(bool visible)
{
    setRowTypeVisible(OnlineGruppenInfosModel::OnlineRow, visible);
}

void OnlineGruppenInfosView::setPriceRowVisible(bool visible)
{
    setRowTypeVisible(OnlineGruppenInfosModel::PriceRow, visible);
}

void OnlineGruppenInfosView::setExtrasRowVisible(bool visible)
{
    setRowTypeVisible(OnlineGruppenInfosModel::ExtrasRow, visible);
}

int OnlineGruppenInfosView::rowCount() const
{
    auto *groups = qobject_cast<OnlineGruppenInfosModel *>(model());
    return groups ? groups->rowCount() : 0;
}

void OnlineGruppenInfosView::StartDayChanged(const QDate &first, int nights)
{
    auto *groups = qobject_cast<OnlineGruppenInfosModel *>(model());
    if (!groups)
        return;
    // The column count is set before the load, so the reset and runLength already use the grid's
    // width in nights.
    if (m_gridView && m_gridView->model())
        groups->setColumnCount(m_gridView->model()->columnCount());
    // A load resets the model, and with it the header's section widths.
    groups->load(first, nights);
    if (m_gridView) {
        for (int column = 0; column < groups->columnCount(); ++column)
            setColumnWidth(column, m_gridView->columnWidth(column));
    }
    joinGroupRuns();
}

// A night's column is too narrow for a group's name: the name stands once
// across the nights of the group, "Low season" and not "Low …" in each.
void OnlineGruppenInfosView::joinGroupRuns()
{
    clearSpans();
    auto *groups = qobject_cast<OnlineGruppenInfosModel *>(model());
    if (!groups)
        return;
    for (int row = 0; row < groups->rowCount(); ++row) {
        // The column moves on by the run length, so each run gets one span; a span is set only for
        // runs longer than one night.
        for (int column = 1; column < groups->columnCount();) {
            const int length = groups->runLength(row, column);
            if (length > 1)
                setSpan(row, column, 1, length);
            column += length;
        }
    }
}

void OnlineGruppenInfosView::resViewColumnResized(int column, int width)
{
    setColumnWidth(column, width);
    if (m_gridView)
        setColumnWidth(0, m_gridView->columnWidth(0));
}

void OnlineGruppenInfosView::EnterFromBelow(int column)
{
    const int rows = rowCount();
    // Nothing happens when the view is hidden, has no model or shows no rows.
    if (rows == 0 || !isVisible() || !model())
        return;
    // The column is clamped into range: column 40 on a 31-column model selects column 30.
    setCurrentIndex(model()->index(rows - 1, qBound(0, column, model()->columnCount() - 1)));
    setFocus(Qt::OtherFocusReason);
}

// The rows stand over the grid's nights: Down from the last one goes on
// into the grid, as if they were its first rows.
void OnlineGruppenInfosView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    const int rows = rowCount();
    // Only a plain Down key, pressed on the last row or with no current cell, leaves the view.
    // With no current cell the grid gets column 1, the first night. Every other key goes to the
    // default handler.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && rows > 0
        && (!current.isValid() || current.row() == rows - 1)) {
        event->accept();
        emit signalDownFromLastRow(current.isValid() ? current.column() : 1);
        return;
    }
    QTableView::keyPressEvent(event);
}
