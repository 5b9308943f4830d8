#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QStatusBar;

// Work the GUI thread does in one piece, such as the grid's refresh, stands
// still for a second on a loaded machine. While it runs the user sees that
// the program is busy: the wait cursor and a text in the main window's
// status bar, painted before the work begins. A kind of work that took
// less than a quarter of a second the last time shows nothing, so that a
// quick refresh does not flicker; lastMs keeps that time for its kind
// (below zero: not known yet).
class clBusyNotice
{
public:
    clBusyNotice(QStatusBar *bar, const QString &text, qint64 &lastMs);
    ~clBusyNotice();
    clBusyNotice(const clBusyNotice &) = delete;
    clBusyNotice &operator=(const clBusyNotice &) = delete;

    // Work shorter than this shows no notice the next time.
    static const int noticeFromMs = 250;

    bool isShown() const { return m_shown; }

private:
    QPointer<QStatusBar> m_bar;
    QString m_text;
    qint64 &m_lastMs;
    QElapsedTimer m_clock;
    bool m_shown = false;
};
