/*
 * Decides whether this station may edit a table element by asking the server through
 * managelock.php. It falls back to questions for the user when offline, or when the server names
 * another holder. A lock the station goes on without is recorded in a mutex-guarded set keyed
 * "table:element", so a later release call for it returns false without contacting the server.
 * LockForEditing gets a lock and may first offer to go online, then defers to ManageLock;
 * ManageLock consults AskLockOverride when the server refuses a get.
 */
#include "clDB.h"

#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "moCommon.h"

// The server decides who may edit a reservation or guest; the hostel setting
// LockResGuests says what a lock held by another station means here:
// -1 no locking, 0 override after a question, 1 refusal with a message,
// anything else a silent refusal.

namespace {

// Key for m_locksNotHeld: table "x" with element 42 gives "x:42".
QString lockKey(const QString &table, int element)
{
    return table + QLatin1Char(':') + QString::number(element);
}

} // namespace

void clDB::rememberLockNotHeld(const QString &table, int element, bool notHeld)
{
    QMutexLocker locker(&m_lockMutex);
    if (notHeld)
        m_locksNotHeld.insert(lockKey(table, element));
    else
        m_locksNotHeld.remove(lockKey(table, element));
}

bool clDB::forgetLockNotHeld(const QString &table, int element)
{
    QMutexLocker locker(&m_lockMutex);
    // Returns true only when the mark was present, and clears it in the same locked step, so a
    // second call for the same key returns false.
    return m_locksNotHeld.remove(lockKey(table, element));
}

// A lock this station went on without is not released (nor reported
// released): it is another station's, or nobody's.
bool clDB::ManageLock(bool get, const QString &table, int element)
{
    if (get_GlobalValue(QStringLiteral("LockResGuests")).toInt() == -1)
        return true;
    // Releasing a lock marked as not held only clears the mark and returns false; the server is
    // not asked.
    if (!get && forgetLockNotHeld(table, element))
        return false;
    // With no remote connection or while offline, a release fails. A get succeeds only if the user
    // agrees to go on without a lock, and that lock is then marked as not held.
    if (!m_pRemoteDB || !m_pRemoteDB->IsOnline(0)) {
        if (!get)
            return false;
        const bool goOn = confirmChange(tr("GetLockOffline."), tr("User Confirmation"));
        if (goOn)
            rememberLockNotHeld(table, element, true);
        return goOn;
    }

    const clDict params = {{QStringLiteral("get"), get},
                           {QStringLiteral("tabelle"), table},
                           {QStringLiteral("element"), element}};
    const clDict reply = m_pRemoteDB->SendRequest(QStringLiteral("managelock.php"), params);
    if (!ReplyOk(reply)) {
        m_pRemoteDB->SetOffline(QStringLiteral("managelock.php"),
                                QLatin1String("tabelle:") + table + QLatin1String("  element:")
                                    + QString::number(element),
                                reply.value(QStringLiteral("rawData")).toString());
        return false;
    }
    const QString holder = reply.value(QStringLiteral("error")).toString();
    // Success is a reply carrying an "error" field that is empty; a non-empty value names the
    // holder. A successful get clears any earlier not-held mark for the element.
    if (reply.contains(QStringLiteral("error")) && holder.isEmpty()) {
        if (get)
            rememberLockNotHeld(table, element, false);
        return true;
    }
    // A release the server refuses returns false without a question; a refused get goes to
    // AskLockOverride.
    if (!get)
        return false;
    const bool overridden = AskLockOverride(holder, tr("GetLockOverride?"));
    if (overridden)
        rememberLockNotHeld(table, element, true);
    return overridden;
}

bool clDB::LockForEditing(const QString &table, int element)
{
    const bool offline = m_pRemoteDB && !m_pRemoteDB->IsOnline(0);
    // The offline dialogs below run only when a remote connection exists but is offline, locking
    // is enabled and offlineWarningDue agrees. In every other case ManageLock decides, asking its
    // own offline question if needed.
    if (!offline || get_GlobalValue(QStringLiteral("LockResGuests")).toInt() == -1 || !offlineWarningDue())
        return ManageLock(true, table, element);
    // Going online waits for the open windows: the user is told the way.
    if (m_pCommon && m_pCommon->hasOpenEditDialogs()) {
        if (!confirmChange(tr("WarnOfflineEditingEditorsOpen") + QStringLiteral("\n\n") + tr("GetLockOffline."),
                           tr("User Confirmation")))
            return false;
        rememberLockNotHeld(table, element, true);
        return true;
    }
    const int answer = askKeeping(tr("GetLockOfflineOrGoOnline?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
                                  tr("Offline Mode"));
    // Yes goes online and retries through the server; No goes on without a lock and marks it;
    // Cancel or any other answer refuses.
    if (answer == QMessageBox::Yes) {
        m_pRemoteDB->SetOnline();
        return ManageLock(true, table, element);
    }
    if (answer != QMessageBox::No)
        return false;
    rememberLockNotHeld(table, element, true);
    return true;
}

bool clDB::AskLockOverride(const QString &holder, const QString &question)
{
    QString message = tr("GetLockLocked %1.");
    // Fills %1 of the translated message with the holder name the server sent.
    message.replace(QLatin1String("%1"), holder);
    const QString title = tr("GetLockTitle");
    // Only setting 0 lets the user override. Setting 1 shows the refusal, and every other value,
    // -1 included, refuses silently.
    switch (get_GlobalValue(QStringLiteral("LockResGuests")).toInt()) {
    case 0:
        return confirmChange(message + question, title);
    case 1:
        showMessage(message, QMessageBox::Critical, QMessageBox::Ok, title, QMessageBox::Ok);
        return false;
    default:
        return false;
    }
}
