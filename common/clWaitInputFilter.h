#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class clWaitNotice;

// The application-wide event filter behind clWaitGuard. Each wait remembers
// the windows open when it began; while any wait runs, the user's input to
// them is dropped. Lives as long as the application object.
class clWaitInputFilter : public QObject
{
    Q_OBJECT

public:
    static clWaitInputFilter *instance();

    void beginWait(const QString &what, int timeoutMs);
    // A wait that blocks no window and tells nothing (clWaitGuard::UserLoop).
    void beginUserLoop();
    void endWait();
    bool waiting() const { return !m_waits.isEmpty(); }

    // After this long a wait tells the user what it waits for.
    static constexpr int noticeDelayMs = 1000;
    // Set on a window that keeps its input (clWaitGuard::keepInput).
    static constexpr const char *keepsInputProperty = "clWaitKeepsInput";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit clWaitInputFilter(QObject *parent);

    struct Wait
    {
        QList<QPointer<QWidget>> windows;
        // The one the user worked in: the notice stands over it.
        QPointer<QWidget> userWindow;
        // Windows whose cursor this wait turned busy, with the cursor they
        // had set before (none when they showed their parent's).
        struct Cursor
        {
            QPointer<QWidget> window;
            bool own = false;
            QCursor shape;
        };
        QList<Cursor> cursors;
        QString what;
        int timeoutMs = 0;
        QElapsedTimer started;
    };

    bool blocked(const QWidget *window) const;
    const QWidget *targetWindow(QObject *watched) const;
    void makeBusy(Wait &wait) const;
    static void restoreCursors(const Wait &wait);
    void showNotice();
    void hideNotice();

    QList<Wait> m_waits;
    QTimer m_noticeTimer;
    QPointer<clWaitNotice> m_notice;
};
