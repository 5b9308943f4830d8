/*
 * Opens, tracks, places and closes the reservation editors, and decides whether one may open. Each
 * editor lives in a DlgEditResPtr holder appended to m_resHolders. The openers check rights and
 * database locks through the installed m_editorServices callbacks, register the holder, connect
 * the dialog's close and group-switch signals, fill the editor and then place it in cascade. The
 * placement helpers measure the screen's free area below the main window's menu and keep a
 * window's title bar inside it. CloseAllEditDialogs sets m_closingAll so that the close handlers
 * only report each window gone.
 */
#include "moCommon.h"

#include "DlgEditResPtr.h"
#include "clFramedPlacement.h"
#include "clGuestWindows.h"
#include "clReservationEditor.h"
#include "clUserAction.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QWindow>
#include <QGuiApplication>
#include <QScreen>

namespace {

// The minimized bit is cleared before showNormal so a minimized editor comes back at its normal
// size; it is then raised and given focus.
void bringToFront(QDialog *dialog)
{
    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->showNormal();
    dialog->raise();
    dialog->activateWindow();
}

// Returns the first visible main window among the top-level widgets, skipping besides, or null
// when there is none.
QMainWindow *visibleMainWindow(const QWidget *besides)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<QMainWindow *>(top);
        if (main && main != besides && main->isVisible())
            return main;
    }
    return nullptr;
}

// The frame a window manager is about to put around a window it has not
// framed yet: one like the main window's, whose title bar comes above the
// place the window was given.
QMargins comingFrame(const QWidget *window)
{
    if (moCommon::isFramed(window) || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    const QMainWindow *main = visibleMainWindow(window);
    if (!main)
        return QMargins();
    const QRect frame = main->frameGeometry();
    const QRect inner = main->geometry();
    // The margins are the main window's frame minus its inside. Example: a frame at (100,70)
    // around an inside at (108,100) gives left 8 and top 30.
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

} // namespace

void moCommon::setEditorServices(const EditorServices &services)
{
    m_editorServices = services;
}

clReservationEditor *moCommon::createReservationEditor()
{
    // Null when no factory is installed.
    return m_editorServices.createReservationEditor ? m_editorServices.createReservationEditor()
                                                    : nullptr;
}

void moCommon::registerResHolder(DlgEditResPtr *holder)
{
    m_resHolders.append(holder);
    // m_openEditors is recounted after every registration, as the reservation holders plus the
    // guest holders.
    countOpenEditors();
}

void moCommon::unregisterResHolder(DlgEditResPtr *holder)
{
    // removeAll drops every copy of the pointer; a holder that is not in the list leaves the list
    // unchanged.
    m_resHolders.removeAll(holder);
    countOpenEditors();
}

void moCommon::countOpenEditors()
{
    m_openEditors = m_resHolders.size() + m_guestHolders.size();
}

DlgEditResPtr *moCommon::findResHolder(const QObject *editor) const
{
    for (DlgEditResPtr *holder : m_resHolders) {
        if (holder->holds(editor))
            return holder;
    }
    return nullptr;
}

bool moCommon::isEditResOpen(int reservationNumber) const
{
    for (DlgEditResPtr *holder : m_resHolders) {
        // Closed holders and holders without an editor never count.
        if (!holder->isClosed() && holder->editor()
            && holder->editor()->reservationNumber() == reservationNumber)
            return true;
    }
    return false;
}

bool moCommon::isDlgClosed(int id, bool isReservation)
{
    writeLog(QStringLiteral("isDlgClosed (%1) start").arg(id));
    // True means a new editor may open. The ShowResGuest right is needed, and for a reservation no
    // open editor of it or of its group may be found and raised. Without a privilege check
    // installed the answer is false.
    bool closed = m_editorServices.checkPrivilege
                  && m_editorServices.checkPrivilege(QStringLiteral("ShowResGuest"));
    if (closed && isReservation)
        closed = !raiseReservationEditor(id);
    writeLog(QStringLiteral("isDlgClosed (%1) bRet %2").arg(id).arg(closed ? 1 : 0));
    return closed;
}

bool moCommon::raiseReservationEditor(int reservationNumber)
{
    if (m_resHolders.isEmpty())
        return false;
    // -1 when no group lookup is installed.
    const int parent =
        m_editorServices.groupParentOf ? m_editorServices.groupParentOf(reservationNumber) : -1;
    for (DlgEditResPtr *holder : resHolders()) {
        clReservationEditor *editor = holder->editor();
        if (holder->isClosed() || !editor)
            continue;
        // An editor with the same group parent is raised as well as one of the same reservation;
        // only the first match is raised.
        if (editor->reservationNumber() == reservationNumber || editor->groupParentId() == parent) {
            bringToFront(editor->dialog());
            return true;
        }
    }
    return false;
}

bool moCommon::EditDlgCanOpen(int id, bool isReservation)
{
    writeLog(QStringLiteral("EditDlgCanOpen (%1) start").arg(id));
    bool ok = isDlgClosed(id, isReservation);
    writeLog(QStringLiteral("EditDlgCanOpen (%1) checkopen").arg(id));
    // Only positive ids take a lock, on table treservation or tgast, and without a lock service
    // such an id cannot open. Ids of 0 or below skip the lock.
    if (ok && id > 0)
        ok = m_editorServices.manageLock
             && m_editorServices.manageLock(true,
                                            isReservation ? QStringLiteral("treservation")
                                                          : QStringLiteral("tgast"),
                                            id);
    writeLog(QStringLiteral("EditDlgCanOpen (%1) end").arg(id));
    return ok;
}

void moCommon::EditReservation(int reservationNumber)
{
    writeLog(QStringLiteral("EditReservation (%1) start").arg(reservationNumber));
    const clUserAction action(tr("open reservation %1").arg(reservationNumber));
    if (m_editorServices.createReservationEditor && EditDlgCanOpen(reservationNumber, true)) {
        writeLog(QStringLiteral("EditReservation (%1) canopen").arg(reservationNumber));
        if (m_editorServices.offerReconnect)
            m_editorServices.offerReconnect();
        writeLog(QStringLiteral("EditReservation (%1) isonline").arg(reservationNumber));
        auto *holder = new DlgEditResPtr;
        registerResHolder(holder);
        // The holder is registered before its dialog is placed, so showInCascade finds it last in
        // m_resHolders. The connections use Qt's string form and are matched only at run time.
        QDialog *dialog = holder->acquire(1)->dialog();
        connect(dialog, SIGNAL(signalEditResDialogClosed(int,bool)), this,
                SLOT(EditResDialogClosed(int,bool)));
        connect(dialog, SIGNAL(signalSwitchGroupRes(int,int)), this,
                SLOT(switchGroupRes(int,int)));
        writeLog(QStringLiteral("EditReservation (%1) created").arg(reservationNumber));
        holder->editor()->openExisting(reservationNumber);
        showInCascade(holder);
    }
    writeLog(QStringLiteral("EditReservation (%1) end").arg(reservationNumber));
}

bool moCommon::NewReservation(const QDate &firstDay, int nights, const QList<int> &beds)
{
    const clUserAction action(tr("book a new reservation"));
    if (!m_editorServices.createReservationEditor || !mayChangeReservations())
        return false;
    // The lambda runs inside openMadeReservation once the dialog exists; a false result leaves
    // nothing open.
    return openMadeReservation([&](clReservationEditor *editor) {
        return editor->openNew(firstDay, nights, beds);
    });
}

bool moCommon::mayChangeReservations()
{
    const EditorServices &services = m_editorServices;
    return services.checkPrivilege && services.checkPrivilege(QStringLiteral("ShowResGuest"))
        && services.checkPrivilege(QStringLiteral("SaveResGuest"));
}

// The rights were asked when the selection was remembered. The reservation
// extended joins a group, a change of its own, so it is made under that
// reservation's lock; an editor open here holds it already and keeps it.
void moCommon::ExtendReservation(int reservationNumber)
{
    const EditorServices &services = m_editorServices;
    // When an editor of this reservation is open, no lock is taken here and none is released
    // afterwards. When the lock cannot be had, nothing opens.
    const bool lockHere = services.manageLock && !isEditResOpen(reservationNumber);
    if (lockHere && !services.manageLock(true, QStringLiteral("treservation"), reservationNumber))
        return;
    // This is the selection that ChooseReservationToExtend remembered.
    const GridSelection &selection = m_extendSelection;
    openMadeReservation([&](clReservationEditor *editor) {
        return editor->openExtend(selection.firstDay, selection.nights, selection.beds,
                                  reservationNumber);
    });
    // The lock is released whether or not a reservation was made.
    if (lockHere)
        services.manageLock(false, QStringLiteral("treservation"), reservationNumber);
}

// The editor saves the new reservation while it opens; it is shown under
// that reservation's lock, or not at all when nothing was made. A
// reservation made offline (a negative number) exists on this station only:
// no other station can edit it, and nothing is asked about its lock.
bool moCommon::openMadeReservation(const std::function<bool(clReservationEditor *editor)> &make)
{
    const EditorServices &services = m_editorServices;
    if (!services.createReservationEditor)
        return false;
    if (services.offerReconnect)
        services.offerReconnect();
    auto *holder = new DlgEditResPtr;
    registerResHolder(holder);
    QDialog *dialog = holder->acquire(1)->dialog();
    connect(dialog, SIGNAL(signalEditResDialogClosed(int,bool)), this,
            SLOT(EditResDialogClosed(int,bool)));
    // The holder is already registered when make runs; a failed editor is handed to destroyNow at
    // once.
    if (!make(holder->editor())) {
        holder->destroyNow();
        return false;
    }
    const int made = holder->editor()->reservationNumber();
    // A made number of 0 takes no lock either, like an offline one.
    if (services.manageLock && made > 0)
        services.manageLock(true, QStringLiteral("treservation"), made);
    showInCascade(holder);
    return true;
}

void moCommon::keepBesideMainWindow(QWidget *window)
{
    QWidget *main = visibleMainWindow(window);
    if (!main)
        return;
    // winId() makes the window native, so windowHandle() exists before the transient parent is
    // set.
    window->winId();
    if (window->windowHandle() && main->windowHandle())
        window->windowHandle()->setTransientParent(main->windowHandle());
}

QRect moCommon::freeArea(const QWidget *window)
{
    // Falls back to the primary screen. With no screen at all the area is an invalid QRect, which
    // the callers treat as nothing to do.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    QRect area = screen->availableGeometry();
    const QMainWindow *main = visibleMainWindow(window);
    // The menu counts only when the main window is on the same screen and the menu's bottom edge
    // lies inside the area; the area then starts at that edge.
    const QWidget *menu = main && main->screen() == screen ? main->menuWidget() : nullptr;
    if (menu && menu->isVisible()) {
        const int belowMenu = menu->mapToGlobal(QPoint(0, menu->height())).y();
        if (belowMenu > area.top() && belowMenu < area.bottom())
            area.setTop(belowMenu);
    }
    return area;
}

bool moCommon::isFramed(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // A window counts as framed only when its frame encloses the inside and reaches higher, that
    // is, has a title bar; equal rectangles are not framed.
    return frame.contains(inner) && frame.top() < inner.top();
}

bool moCommon::isPassingPlace(const QWidget *window)
{
    // True when the frame differs from the inside but has no title bar above it.
    return window->frameGeometry() != window->geometry() && !isFramed(window);
}

// The title bar is what moves a window back: it must never lie above or
// left of the free area, and the window stays inside when it fits.
void moCommon::keepOnScreen(QWidget *window)
{
    const QRect area = freeArea(window);
    if (!area.isValid())
        return;
    // A window not framed yet is placed by its inside; its frame then grows
    // around it.
    const QMargins coming = comingFrame(window);
    const QRect frame = moCommon::isFramed(window) ? window->frameGeometry()
                                                   : window->geometry().marginsAdded(coming);
    QPoint at = frame.topLeft();
    // qMin pulls the right edge in and qMax then keeps the left edge in, so a window wider than
    // the area sticks out on the right. Example: in an area from 0 to 1919, a frame 800 wide at x
    // 1500 moves to 1120.
    at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - frame.width())));
    at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - frame.height())));
    if (at != frame.topLeft())
        window->move(at + QPoint(coming.left(), coming.top()));
}

void moCommon::keepBelowMenu(QWidget *window)
{
    const QRect area = freeArea(window);
    const QMargins coming = comingFrame(window);
    // Acts only when the title bar, real or coming, lies above the free area; a window that is
    // merely off to the side or below stays where it is.
    if (area.isValid() && window->frameGeometry().top() - coming.top() < area.top())
        keepOnScreen(window);
}

// Each further editor opens 32 pixels right of and below the one opened
// before it, but never beyond the screen.
void moCommon::showInCascade(DlgEditResPtr *holder)
{
    QDialog *dialog = holder->acquire(1)->dialog();
    // The first editor is not moved. Each later one follows the editor registered just before it,
    // so a position at (100,100) becomes (132,132). One that would cross the area's right or
    // bottom edge restarts at its left or top edge.
    if (m_resHolders.size() >= 2) {
        DlgEditResPtr *previous = m_resHolders.at(m_resHolders.size() - 2);
        QDialog *before = previous->acquire(1)->dialog();
        QPoint position = before->frameGeometry().topLeft() + QPoint(32, 32);
        const QSize size = before->size();
        previous->release();
        const QRect area = freeArea(dialog);
        if (position.x() + size.width() > area.right())
            position.setX(area.left());
        if (position.y() + size.height() > area.bottom())
            position.setY(area.top());
        dialog->move(position);
    }
    clFramedPlacement::showPlaced(dialog);
    // false here means opened; the close handler sends true.
    emit signalEditResOpenedClosed(holder->editor()->reservationNumber(), false);
}

// Closing all editors at once refreshes nothing, but the list of open
// windows loses each of them.
void moCommon::EditResDialogClosed(int reservationNumber, bool changed)
{
    if (m_closingAll) {
        emit signalEditResOpenedClosed(reservationNumber, true);
        return;
    }
    // Only a changed reservation sends signalEditResFinished; the other two signals go out on
    // every close.
    if (changed)
        emit signalEditResFinished();
    emit signalForMainEditResFinished();
    emit signalEditResOpenedClosed(reservationNumber, true);
}

void moCommon::switchGroupRes(int previousNumber, int newNumber)
{
    // Passes the editor's group switch on unchanged.
    emit signalForMainSwitchGroupRes(previousNumber, newNumber);
}

// A holder is kept while its editor rebuilds, so that a close meanwhile
// cannot delete the editor under it.
void moCommon::RefreshCCActions()
{
    for (DlgEditResPtr *holder : resHolders()) {
        if (holder->isClosed() || !holder->editor())
            continue;
        holder->acquire(1)->updateCCActionMenu();
        holder->release();
    }
}

void moCommon::CheckEditorGuests()
{
    for (DlgEditResPtr *holder : resHolders()) {
        if (holder->isClosed() || !holder->editor())
            continue;
        // Each editor is held across its check and released afterwards, as in RefreshCCActions.
        holder->acquire(1)->checkGuestsStored();
        holder->release();
    }
}

void moCommon::CloseAllEditDialogs()
{
    // Every log line shows the debug window again while debugging is on.
    if (m_debugWindow)
        SetDebug(false);
    // Set before any dialog closes, so EditResDialogClosed and the guest close handlers send only
    // their closed signal.
    m_closingAll = true;
    for (DlgEditResPtr *holder : resHolders()) {
        if (holder->isClosed())
            continue;
        clReservationEditor *editor = holder->acquire(1);
        // An editor that refuses to close has its unsaved input abandoned and is closed again; the
        // holder is destroyed either way.
        if (!editor->dialog()->close()) {
            editor->abandonUnsaved();
            editor->dialog()->close();
        }
        holder->destroyNow();
    }
    if (guestWindows())
        guestWindows()->closeAll();
    if (m_findReservation && findReservationWindow().close)
        findReservationWindow().close(m_findReservation);
}

bool moCommon::hasUnsavedEditors() const
{
    for (DlgEditResPtr *holder : resHolders()) {
        // Open reservation editors are asked first, then the guest windows when they are
        // installed.
        if (!holder->isClosed() && holder->editor() && holder->editor()->hasUnsavedChanges())
            return true;
    }
    return guestWindows() && guestWindows()->hasUnsavedInput();
}

moCommon::FindReservationWindow &moCommon::findReservationWindow()
{
    // A function-local static that stays empty until setFindReservationWindow; show and close are
    // each checked before use.
    static FindReservationWindow window;
    return window;
}

void moCommon::setFindReservationWindow(const FindReservationWindow &window)
{
    findReservationWindow() = window;
}

void moCommon::showFindReservation(QWidget *gridView, const QString &text)
{
    // show receives the window from the last call, null at first, and whatever it returns is kept
    // for the next call and for CloseAllEditDialogs.
    if (findReservationWindow().show)
        m_findReservation = findReservationWindow().show(m_findReservation, gridView, text);
}

void moCommon::ChooseReservationToExtend(const QDate &firstDay, int nights, const QList<int> &beds,
                                         QWidget *gridView)
{
    const clUserAction action(tr("extend a reservation"));
    if (!mayChangeReservations())
        return;
    // The selection is kept for ExtendReservation, which reads it later.
    m_extendSelection = {firstDay, nights, beds};
    showFindReservation(gridView, QStringLiteral("#expRes"));
}
