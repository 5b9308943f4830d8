#include "DlgEditResPtr.h"

#include "clReservationEditor.h"
#include "moCommon.h"

#include <QDialog>

DlgEditResPtr::DlgEditResPtr(QObject *parent)
    : QObject(parent)
{
    m_deletionTimer.setSingleShot(true);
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
    connect(&m_deletionTimer, &QTimer::timeout, this, [this] {
        deleteEditor();
        delete this;
    });
    m_deletionTimer.start(deletionDelay);
}

void DlgEditResPtr::destroyNow()
{
    m_closed = true;
    moCommon::instance()->unregisterResHolder(this);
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
