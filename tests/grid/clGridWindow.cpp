/*
 * Builds a ReservationModel and a ReservationView as children of this window, loads the model in
 * the constructor and wires view and selection model to it. Tests then move the shown dates
 * through showDay and locate bars through barOf.
 */
#include "clGridWindow.h"

#include "ReservationModel.h"
#include "ReservationSelectionModel.h"
#include "ReservationView.h"

#include <QTest>

clGridWindow::clGridWindow(const QSize &size)
    : m_model(new ReservationModel(this))
    , m_view(new ReservationView(this))
{
    // Data is loaded before the view receives the model and its selection model.
    m_model->loadAll();
    m_view->setModel(m_model);
    m_view->setSelectionModel(new ReservationSelectionModel(m_model, m_view));
    resize(size);
    m_view->resize(size);
}

bool clGridWindow::showExposed()
{
    show();
    return QTest::qWaitForWindowExposed(this);
}

void clGridWindow::showDay(const QDate &date, bool roomView)
{
    clViewInfo view = m_model->viewInfo();
    view.setStartDate(date.addDays(-1));
    view.roomView = roomView;
    m_model->SetViewInfo(view);
    // Spans are rebuilt after the new view info is set, so they follow the new dates.
    m_view->updateSpans();
}

QModelIndex clGridWindow::barOf(int resNr) const
{
    // Column 0 is skipped; rows are scanned top to bottom and the first bar start with a matching
    // number wins.
    for (int row = 0; row < m_model->rowCount(); ++row)
        for (int column = 1; column < m_model->columnCount(); ++column) {
            const QModelIndex cell = m_model->index(row, column);
            if (cell.data(ReservationModel::BarStartRole).toBool()
                && cell.data(ReservationModel::ResNrRole).toInt() == resNr)
                return cell;
        }
    return QModelIndex();
}
