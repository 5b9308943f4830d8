#pragma once

#include <QAtomicInt>
#include <QObject>
#include <QTimer>

class DlgEditGuest;

// The reference-counted holder of one guest editor. Signals and other windows
// carry the holder, not the editor: a receiver acts only while the holder is
// not closed, and the last release deletes the editor 3000 ms later.
class DlgEditGstPtr : public QObject
{
    Q_OBJECT

public:
    static constexpr int deletionDelayMs = 3000;
    // While a wait or a modal dialog runs, the deletion is tried again this
    // much later: code under that wait may still use the editor.
    static constexpr int idleRetryMs = 100;

    explicit DlgEditGstPtr(QObject *parent = nullptr);
    ~DlgEditGstPtr() override;

    DlgEditGuest *acquire(int n);
    void release();
    void destroyNow();
    bool holds(const DlgEditGuest *editor) const { return editor && m_editor == editor; }
    DlgEditGuest *editor() const { return m_editor; }
    bool isClosed() const { return m_closed; }
    void setClosed() { m_closed = true; }

private:
    void deleteEditorAndHolder();

    bool m_closed = false;
    QTimer m_deletionTimer;
    DlgEditGuest *m_editor = nullptr;
    QAtomicInt m_count = 0;
};
