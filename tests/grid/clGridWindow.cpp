#include "clGridWindow.h"

#include "ReservationModel.h"
#include "ReservationSelectionModel.h"
#include "ReservationView.h"

#include <QTest>

clGridWindow::clGridWindow(const QSize &size)
    : m_model(new ReservationModel(this))
    , m_view(new ReservationView(this))
{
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
