// The service object's reservation search. It lives beside the search
// dialog because it creates it.
#include "moCommon.h"

#include "DlgFindReservation.h"

// A visible window keeps the search under way and ignores the text, unless
// the call asks for the other mode: a plain search must not extend a
// reservation by beds marked earlier, and beds just marked must not end in
// a plain search that only opens the editor.
void moCommon::showFindReservation(QWidget *gridView, const QString &text)
{
    if (!m_findReservation) {
        m_findReservation = new DlgFindReservation;
        m_closeFindReservation = [this] { m_findReservation->close(); };
    }
    const bool extend = text.contains(QLatin1String("#expRes"));
    if (!m_findReservation->isVisible() || m_findReservation->extendMode() != extend)
        m_findReservation->initDialog(gridView, text);
    m_findReservation->show();
    m_findReservation->raise();
    m_findReservation->activateWindow();
}

void moCommon::ChooseReservationToExtend(const QDate &firstDay, int nights, const QList<int> &beds,
                                         QWidget *gridView)
{
    if (!mayBookReservations())
        return;
    m_extendSelection = {firstDay, nights, beds};
    showFindReservation(gridView, QStringLiteral("#expRes"));
}
