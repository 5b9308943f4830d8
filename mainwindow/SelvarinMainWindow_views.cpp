/*
 * Builds the main window's view menu and F-key shortcuts from the views stored in the database,
 * and applies, stores and resets them. rebuildViewActions makes the checkable entries and
 * applyView loads a stored view into the grid. storeView writes one to the server and then
 * rebuilds the entries. Each stored number also gets a hidden Shift shortcut that applies the view
 * with its stored start date instead of the grid's current one. The table-settings dialog talks
 * back through SetViewInfo and ResetViewInfo.
 */
#include "SelvarinMainWindow.h"

#include "DlgTableSettings.h"
#include "ReservationModel.h"
#include "clDB.h"
#include "clMsgBox.h"
#include "clUpdateWaiter.h"
#include "clViewAction.h"

#include <QActionGroup>
#include <QMenu>

namespace {

const int keysPerRow = 9;

} // namespace

QKeySequence SelvarinMainWindow::viewShortcut(int key, bool ctrl, bool shift)
{
    // Keys 2 to 10 map to F2 to F10; every other key, 1 included, gives F1.
    int code = key >= 2 && key <= 10 ? Qt::Key_F1 + key - 1 : Qt::Key_F1;
    if (ctrl)
        code |= Qt::CTRL;
    if (shift)
        code |= Qt::SHIFT;
    return QKeySequence(code);
}

static QKeySequence keyOfView(int number, bool shift)
{
    // Views 1 to 9 get F1 to F9, and views above that get Ctrl plus the key nine lower: view 12
    // gets Ctrl+F3.
    const bool ctrl = number > keysPerRow;
    return SelvarinMainWindow::viewShortcut(ctrl ? number - keysPerRow : number, ctrl, shift);
}

void SelvarinMainWindow::createViewActions()
{
    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusive(true);
    m_hiddenViewGroup = new QActionGroup(this);
    rebuildViewActions();
    for (int number = 1; number <= storedViewCount; ++number) {
        // Hidden actions have no text and are added to the window only, so their Shift shortcuts
        // work without a menu entry.
        auto *hidden = new clViewAction(QString(), number, m_hiddenViewGroup);
        hidden->setShortcut(keyOfView(number, true));
        hidden->setData(-1);
        addAction(hidden);
    }
    connect(m_viewGroup, &QActionGroup::triggered, this, &SelvarinMainWindow::viewGroupTriggered);
    connect(m_hiddenViewGroup, &QActionGroup::triggered, this, &SelvarinMainWindow::viewShiftGroupTriggered);
    // The window's set-up loads the grid here, once, in the first view.
    QAction *first = m_viewGroup->actions().value(0);
    if (first)
        first->setChecked(true);
    // If there is no first entry, or it cannot be applied, the grid still loads all its data once.
    if (!first || !applyView(first, true, true))
        m_gridModel->loadAll();
}

void SelvarinMainWindow::rebuildViewActions()
{
    // Old entries are removed from the group and the menu first, then deleted later, so a view
    // being triggered is not destroyed under its own signal.
    for (QAction *action : m_viewActions) {
        m_viewGroup->removeAction(action);
        m_viewMenu->removeAction(action);
        action->deleteLater();
    }
    m_viewActions.clear();
    m_defaultView = false;
    clDB *db = clDB::instance();
    for (int number = 1; number <= storedViewCount; ++number) {
        const QString name = db ? db->GetViewInfo(number).viewName : QString();
        // View 1 always gets an entry, even with no stored name; other unnamed views get none.
        if (name.isEmpty() && number != 1)
            continue;
        auto *action = new clViewAction(name.isEmpty() ? tr("Default-View") : name, number, this);
        action->setCheckable(true);
        action->setShortcut(keyOfView(number, false));
        action->setData(-1);
        if (name.isEmpty()) {
            action->setChecked(true);
            m_defaultView = true;
        }
        m_viewGroup->addAction(action);
        m_viewMenu->addAction(action);
        m_viewActions << action;
    }
}

void SelvarinMainWindow::checkCurrentViewEntry()
{
    const int current = currentViewInfo().viewNumber;
    for (QAction *action : m_viewActions) {
        if (auto *view = qobject_cast<clViewAction *>(action); view && view->viewNumber() == current)
            view->setChecked(true);
    }
}

bool SelvarinMainWindow::applyView(QAction *action, bool takeStoredStart, bool skipRight)
{
    auto *viewAction = qobject_cast<clViewAction *>(action);
    clDB *db = clDB::instance();
    if (!viewAction || viewAction->viewNumber() < 1 || viewAction->viewNumber() > storedViewCount || !db)
        return false;
    const int number = viewAction->viewNumber();
    clViewInfo view = db->GetViewInfo(number);
    // The default view takes its shown name from the first entry, which is view 1 because
    // rebuildViewActions adds it first.
    if (m_defaultView && number == 1) {
        view.viewName = m_viewGroup->actions().first()->text();
    } else {
        // An unnamed view, or a view changed without the ChangeView right, is refused, and the
        // check mark returns to the current view.
        if (view.viewName.isEmpty() || (!skipRight && !granted(QStringLiteral("ChangeView")))) {
            checkCurrentViewEntry();
            return false;
        }
    }
    view.viewNumber = number;
    if (!takeStoredStart)
        view.setStartDate(currentViewInfo().startDate());
    setGridViewInfo(view);
    emit signalViewInfoChanged();
    return true;
}

void SelvarinMainWindow::viewGroupTriggered(QAction *action)
{
    applyView(action, false, false);
}

void SelvarinMainWindow::viewShiftGroupTriggered(QAction *action)
{
    applyView(action, true, false);
}

void SelvarinMainWindow::tableSettings()
{
    if (!granted(QStringLiteral("ChangeView")))
        return;
    DlgTableSettings dialog;
    dialog.setViewInfo(currentViewInfo());
    // These connections live only while the modal dialog runs; they end with the dialog when exec
    // returns.
    connect(&dialog, &DlgTableSettings::signalResetViewInfo, this, &SelvarinMainWindow::ResetViewInfo);
    connect(this, &SelvarinMainWindow::signalViewInfoResetDone, &dialog, &DlgTableSettings::ResetViewInfoDone);
    connect(&dialog, &DlgTableSettings::signalSetViewInfo, this, &SelvarinMainWindow::SetViewInfo);
    dialog.exec();
}

// The server must take a stored view before the entries change: a refusal
// (or no connection) is told and leaves every entry as it was.
bool SelvarinMainWindow::storeView(int number, const clViewInfo &view)
{
    clDB *db = clDB::instance();
    if (!db || !db->UpdateSetting(QStringLiteral("view") + QString::number(number), view.toMap())) {
        showMessage(tr("ViewNotStored"), QMessageBox::Warning, QMessageBox::Ok, QString());
        return false;
    }
    clUpdateWaiter::waitForPass();
    // Rebuilding after the server's pass lets a new or renamed view appear in the menu under its
    // number.
    rebuildViewActions();
    return true;
}

void SelvarinMainWindow::SetViewInfo(const clViewInfo &view, int number)
{
    setGridViewInfo(view);
    emit signalViewInfoChanged();
    // A number of 0 or less applies the view to the grid only and stores nothing.
    if (number <= 0)
        return;
    if (granted(QStringLiteral("SaveFKey")))
        storeView(number, view);
    // The entry of the number is checked even without the SaveFKey right, or when storing failed,
    // as long as such an entry exists.
    for (QAction *action : m_viewActions) {
        if (auto *entry = qobject_cast<clViewAction *>(action); entry && entry->viewNumber() == number)
            entry->setChecked(true);
    }
}

void SelvarinMainWindow::ResetViewInfo(int number)
{
    if (number <= 0 || !granted(QStringLiteral("SaveFKey")))
        return;
    // A default-built view info replaces the stored one, and the dialog is told only when the
    // server took it.
    if (storeView(number, clViewInfo()))
        emit signalViewInfoResetDone();
}
