#include "DlgEditResPtr.h"

#include "clReservationEditor.h"
#include "clWaitGuard.h"
#include "moCommon.h"

#include <QDialog>

DlgEditResPtr::DlgEditResPtr(QObject *parent)
    : QObject(parent)
{
    m_deletionTimer.setSingleShot(true);
    connect(&m_deletionTimer, &QTimer::timeout, this, &DlgEditResPtr::deleteWhenIdle);
    m_editor = moCommon::instance()->createReservationEditor();
}

DlgEditResPtr::~DlgEditResPtr()
{
    m_deletionTimer.stop();
}

clReservationEditor *DlgEditResPtr::acquire(int n)
{
    m_references += n;
    return m_editor;
}

void DlgEditResPtr::release()
{
    if (--m_references != 0)
        return;
    m_closed = true;
    moCommon::instance()->unregisterResHolder(this);
    // Owned by the service object until the delay is over, so a run that
    // ends first does not lose it.
    setParent(moCommon::instance());
    m_deletionTimer.start(deletionDelay);
}

void DlgEditResPtr::destroyNow()
{
    m_closed = true;
    moCommon::instance()->unregisterResHolder(this);
    setParent(moCommon::instance());
    deleteWhenIdle();
}

// An editor whose save waits for the server is still running on the stack
// under that wait, though its window may have closed meanwhile.
void DlgEditResPtr::deleteWhenIdle()
{
    if (!clWaitGuard::idle()) {
        m_deletionTimer.start(idleRetryMs);
        return;
    }
    deleteEditor();
    delete this;
}

bool DlgEditResPtr::holds(const QObject *editor) const
{
    return m_editor && editor && m_editor->dialog() == editor;
}

void DlgEditResPtr::deleteEditor()
{
    clReservationEditor *editor = m_editor;
    m_editor = nullptr;
    delete editor;
}
