#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

// The small window that tells the user what the program waits for, once a
// wait of the GUI thread has lasted about a second, with the time passed
// and the time-out. It takes no input of its own.
class clWaitNotice : public QWidget
{
    Q_OBJECT

public:
    clWaitNotice();

    void setWait(const QString &what, int timeoutMs, const QElapsedTimer &started);
    // What a wait shows: the action the user asked for (clUserAction), when
    // one names itself, above the step the program waits for.
    static QString withAction(const QString &what);
    // The window the user worked in when the wait began; the notice shows
    // over it (over the screen's middle without one).
    void standOver(QWidget *window);
    QString text() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateText();

    QLabel *m_label;
    QTimer m_ticker;
    QString m_what;
    int m_timeoutMs = 0;
    QElapsedTimer m_started;
    QPointer<QWidget> m_over;
};
