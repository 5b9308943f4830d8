// The service object's reservation search. It lives beside the search
// dialog because it creates it.
#include "moCommon.h"

#include "DlgFindReservation.h"

void moCommon::showFindReservation(QWidget *gridView, const QString &text)
{
    if (!m_findReservation)
        m_findReservation = new DlgFindReservation;
    if (m_findReservation->isVisible()) {
        m_findReservation->raise();
        m_findReservation->activateWindow();
        return;
    }
    m_findReservation->initDialog(gridView, text);
    m_findReservation->show();
}

void moCommon::ChooseReservationToExtend(const QDate &firstDay, int nights, const QList<int> &beds,
                                         QWidget *gridView)
{
    if (!mayBookReservations())
        return;
    m_extendSelection = {firstDay, nights, beds};
    showFindReservation(gridView, QStringLiteral("#expRes"));
}
