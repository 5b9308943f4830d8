#include "SelvarinMainWindow.h"

#include "OnlineGruppenInfosView.h"
#include "ReservationModel.h"
#include "ReservationSelectionModel.h"
#include "ReservationView.h"
#include "moCommon.h"

#include <QStatusBar>

// What the window asks of the occupancy grid.

void SelvarinMainWindow::createGrid()
{
    // Loaded once the stored view is known (createViewActions), not before.
    m_gridModel = new ReservationModel(this);
    m_gridSelection = new ReservationSelectionModel(m_gridModel, this);
    // The view finds the window's mouse-over slots through its parent.
    m_gridView = new ReservationView(this);
    m_gridView->setModel(m_gridModel);
    m_gridView->setSelectionModel(m_gridSelection);
}

void SelvarinMainWindow::connectGrid()
{
    connect(this, &SelvarinMainWindow::signalViewInfoChanged, m_gridView, &ReservationView::ViewInfoChanged);
    // A number typed into the search box opens that reservation's editor,
    // once the grid has moved to it.
    connect(m_gridView, &ReservationView::signalEditReservation, moCommon::instance(),
            &moCommon::EditReservation);
    connect(m_gridModel, &ReservationModel::signalStartDayChanged, m_groupView,
            &OnlineGruppenInfosView::StartDayChanged);
    connect(m_gridModel, &ReservationModel::signalAgentsChanged, this, &SelvarinMainWindow::agentsChanged);
    connect(m_gridView, &ReservationView::signalDayStep, this, &SelvarinMainWindow::gridDayStep);
    // The rows above the grid and the grid are one table to the keyboard.
    connect(m_groupView, &OnlineGruppenInfosView::signalDownFromLastRow, m_gridView,
            &ReservationView::EnterFromAbove);
    connect(m_gridView, &ReservationView::signalUpFromFirstRow, m_groupView, &OnlineGruppenInfosView::EnterFromBelow);
}

clViewInfo SelvarinMainWindow::currentViewInfo() const
{
    return m_gridModel ? m_gridModel->viewInfo() : clViewInfo();
}

void SelvarinMainWindow::setGridViewInfo(const clViewInfo &view)
{
    m_gridModel->SetViewInfo(view);
}

void SelvarinMainWindow::shiftGrid(int days)
{
    m_gridView->shiftStartDay(days);
}

void SelvarinMainWindow::refreshGrid()
{
    m_gridView->RefreshData(true);
}

void SelvarinMainWindow::reloadGrid()
{
    m_gridView->reloadAtStart();
}

void SelvarinMainWindow::setGridColorMode(int mode)
{
    m_gridModel->setColorMode(mode);
}

void SelvarinMainWindow::setGridShowPrices(bool on)
{
    m_gridModel->setShowPrices(on);
}

void SelvarinMainWindow::setGridDrag(bool on)
{
    m_gridView->enableDrag(on);
}

QSet<int> SelvarinMainWindow::gridAgentPositions() const
{
    return m_gridModel ? m_gridModel->agentPositions() : QSet<int>();
}

void SelvarinMainWindow::moveGridToReservation(int reservationNumber)
{
    m_gridView->MoveToRes(reservationNumber);
}

void SelvarinMainWindow::openReservation(int reservationNumber)
{
    moveGridToReservation(reservationNumber);
    moCommon::instance()->EditReservation(reservationNumber);
}

void SelvarinMainWindow::clearGridSelection()
{
    m_gridView->clearSelection();
}

void SelvarinMainWindow::horizHeaderMouseMove(int dayIndex)
{
    const QString text = m_gridModel->dayToolTip(dayIndex);
    statusBar()->showMessage(text);
    m_gridView->setHeaderToolTip(text);
}

void SelvarinMainWindow::tableMouseMove(const QModelIndex &index)
{
    statusBar()->showMessage(m_gridModel->cellStatusText(index));
}
