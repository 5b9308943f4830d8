#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

// The message box of one showMessage call: word-wrapped, with translated
// button texts. Lives on the GUI thread's stack for exactly one question.
class clMsgBox : public QObject
{
    Q_OBJECT

public:
    clMsgBox(const QString &text, int icon, QMessageBox::StandardButtons buttons,
             const QString &title, int defaultButton, int escapeButton = 0);

    QMessageBox &box() { return m_box; }
    static QString defaultTitle();

private:
    QMessageBox m_box;
};

// Shows a message or asks a question and returns the standard-button code of
// the button that closed the box. Any thread may call it: from a worker the
// box runs in the GUI thread and the worker blocks until it is answered
// (-1 when the call could not be delivered). An empty title means the
// program's default title.
int showMessage(const QString &text, int icon = QMessageBox::Warning,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                const QString &title = QString(), int defaultButton = 0);

// Asks before a change that deletes, cancels, discards, splits or
// overwrites. The answer that changes nothing (keep) is the default button and
// Escape's answer, so that a stray Enter, Space or Escape never costs a record
// or money. Returns the button that closed the box (keep when the call could
// not be delivered).
int askKeeping(const QString &text, QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton keep, const QString &title = QString(),
               int icon = QMessageBox::Question);

// askKeeping with two answers: true only when the user chose change.
bool confirmChange(const QString &text, const QString &title = QString(),
                   QMessageBox::StandardButton change = QMessageBox::Ok,
                   QMessageBox::StandardButton keep = QMessageBox::Cancel,
                   int icon = QMessageBox::Question);

// Makes a message box's text label wrap long lines instead of growing beyond
// the screen.
void wrapMessageBoxLabel(QMessageBox &box);

// Places a box that has no parent over the window it speaks about, the
// active one, inside that window's screen: without a parent Qt centres it on
// the screen, beside the window the user is looking at.
void placeOverActiveWindow(QMessageBox &box);
