#include "DlgEditGstPtr.h"

#include "DlgEditGuest.h"
#include "clWaitGuard.h"
#include "moCommon.h"

DlgEditGstPtr::DlgEditGstPtr(QObject *parent)
    : QObject(parent)
    , m_deletionTimer(this)
    , m_editor(new DlgEditGuest)
{
    m_deletionTimer.setSingleShot(true);
    connect(&m_deletionTimer, &QTimer::timeout, this, &DlgEditGstPtr::deleteEditorAndHolder);
}

DlgEditGstPtr::~DlgEditGstPtr()
{
    m_deletionTimer.stop();
}

DlgEditGuest *DlgEditGstPtr::acquire(int n)
{
    m_count.fetchAndAddOrdered(n);
    return m_editor;
}

void DlgEditGstPtr::release()
{
    if (m_count.fetchAndSubOrdered(1) != 1)
        return;
    m_closed = true;
    moCommon::instance()->unregisterGstHolder(this);
    // Owned by the service object until the delay is over, so a run that
    // ends first does not lose it.
    setParent(moCommon::instance());
    m_deletionTimer.start(deletionDelayMs);
}

void DlgEditGstPtr::destroyNow()
{
    m_closed = true;
    moCommon::instance()->unregisterGstHolder(this);
    deleteEditorAndHolder();
}

// An editor whose request waits for the server is still running on the
// stack under that wait, though its window may have closed meanwhile.
void DlgEditGstPtr::deleteEditorAndHolder()
{
    if (!clWaitGuard::idle()) {
        m_deletionTimer.start(idleRetryMs);
        return;
    }
    if (m_editor)
        m_editor->deleteLater();
    m_editor = nullptr;
    deleteLater();
}
