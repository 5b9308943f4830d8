#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>

class clReservationEditor;

// The reference-counted holder of one reservation editor. Signals carry the
// holder instead of the editor: a receiver acts only while the holder is not
// closed, and the editor is deleted 3000 ms after the last reference went,
// so that signals already under way still find a valid holder.
class DlgEditResPtr : public QObject
{
    Q_OBJECT

public:
    static constexpr int deletionDelay = 3000;
    // While a wait or a modal dialog runs, the deletion is tried again this
    // much later: code under that wait may still use the editor.
    static constexpr int idleRetryMs = 100;

    // Makes the editor at once (through the registry's editor services).
    explicit DlgEditResPtr(QObject *parent = nullptr);
    ~DlgEditResPtr() override;

    clReservationEditor *acquire(int n);
    // The last release closes the holder, unregisters it and deletes the
    // editor and then the holder after the delay.
    void release();
    // Closes, unregisters and deletes editor and holder at once, or as soon
    // as no wait runs.
    void destroyNow();

    bool holds(const QObject *editor) const;
    clReservationEditor *editor() const { return m_editor; }
    bool isClosed() const { return m_closed; }
    void setClosed() { m_closed = true; }
    int references() const { return m_references; }

private:
    void deleteWhenIdle();
    void deleteEditor();

    bool m_closed = false;
    QTimer m_deletionTimer;
    clReservationEditor *m_editor = nullptr;
    std::atomic<int> m_references{0};
};

// The name under which signals and slots carry a holder.
using DlgEditReservationPtr = DlgEditResPtr *;
