// How the service object shows the reservation search. The reports library
// installs it when the program starts, so that every program linking it
// (the client and each test) has it; its link options keep this file in
// every such program.
#include "DlgFindReservation.h"
#include "moCommon.h"

namespace {

// A visible window keeps the search under way and ignores the text, unless
// the call asks for the other mode: a plain search must not extend a
// reservation by beds marked earlier, and beds just marked must not end in
// a plain search that only opens the editor.
DlgFindReservation *showFindReservation(DlgFindReservation *dialog, QWidget *gridView,
                                        const QString &text)
{
    if (!dialog)
        dialog = new DlgFindReservation;
    const bool extend = text.contains(QLatin1String("#expRes"));
    if (!dialog->isVisible() || dialog->extendMode() != extend)
        dialog->initDialog(gridView, text);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

} // namespace

extern "C" {
bool selvarin_find_reservation_installed = [] {
    moCommon::FindReservationWindow window;
    window.show = showFindReservation;
    window.close = [](DlgFindReservation *dialog) { dialog->close(); };
    moCommon::setFindReservationWindow(window);
    return true;
}();
}
