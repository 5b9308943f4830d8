#include "DlgEditGstPtr.h"

#include "DlgEditGuest.h"
#include "moCommon.h"

DlgEditGstPtr::DlgEditGstPtr(QObject *parent)
    : QObject(parent)
    , m_deletionTimer(this)
    , m_editor(new DlgEditGuest)
{
    m_deletionTimer.setSingleShot(true);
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
    connect(&m_deletionTimer, &QTimer::timeout, this, &DlgEditGstPtr::deleteEditorAndHolder);
    m_deletionTimer.start(deletionDelayMs);
}

void DlgEditGstPtr::destroyNow()
{
    m_closed = true;
    moCommon::instance()->unregisterGstHolder(this);
    deleteEditorAndHolder();
}

void DlgEditGstPtr::deleteEditorAndHolder()
{
    if (m_editor)
        m_editor->deleteLater();
    m_editor = nullptr;
    deleteLater();
}
