#include "SelvarinMainWindow.h"

#include "OnlineGruppenInfosModel.h"
#include "OnlineGruppenInfosView.h"
#include "moCommon.h"

#include <QGroupBox>
#include <QTableView>

// Everything the window asks of the occupancy grid goes through these few
// functions. Until the grid's model and view are part of the program, a
// plain table stands in its place and the window keeps the view
// description itself.

void SelvarinMainWindow::createGrid(QGroupBox *box)
{
    m_gridView = new QTableView(box);
    m_gridView->setObjectName(QStringLiteral("gridView"));
}

clViewInfo SelvarinMainWindow::currentViewInfo() const
{
    return m_gridViewInfo;
}

void SelvarinMainWindow::setGridViewInfo(const clViewInfo &view)
{
    m_gridViewInfo = view;
    announceGridDays();
}

void SelvarinMainWindow::announceGridDays()
{
    if (!m_groupView)
        return;
    m_groupModel->setColumnCount(m_gridViewInfo.nights() + 1);
    m_groupView->StartDayChanged(m_gridViewInfo.startDate(), m_gridViewInfo.nights());
}

void SelvarinMainWindow::shiftGrid(int days)
{
    if (days == 0)
        m_gridViewInfo.setStartDate(moCommon::instance()->businessDate().addDays(-1));
    else
        m_gridViewInfo.setStartDate(m_gridViewInfo.startDate().addDays(days));
    announceGridDays();
}

void SelvarinMainWindow::refreshGrid()
{
    announceGridDays();
}

void SelvarinMainWindow::reloadGrid()
{
    announceGridDays();
}

void SelvarinMainWindow::setGridColorMode(int mode)
{
    m_gridColorMode = mode;
}

void SelvarinMainWindow::setGridShowPrices(bool)
{
}

void SelvarinMainWindow::setGridDrag(bool)
{
}

QSet<int> SelvarinMainWindow::gridAgentPositions() const
{
    return QSet<int>();
}

void SelvarinMainWindow::moveGridToReservation(int)
{
}

void SelvarinMainWindow::openReservation(int reservationNumber)
{
    moveGridToReservation(reservationNumber);
}

void SelvarinMainWindow::clearGridSelection()
{
    m_gridView->clearSelection();
}

void SelvarinMainWindow::horizHeaderMouseMove(int)
{
}

void SelvarinMainWindow::tableMouseMove(const QModelIndex &)
{
}
