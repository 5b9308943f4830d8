#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// One question put to the user through showMessage or askGroupOrSplit, as an
// answer provider sees it. For askGroupOrSplit, buttons is empty and
// groupSplitFlags says which of Group (1) and Split (2) are offered.
struct clMessageQuestion
{
    QString text;
    int icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString title;
    int defaultButton = 0;
    // The answer Escape gives; 0 leaves it to the box's button roles.
    int escapeButton = 0;
    int groupSplitFlags = 0;
};

// What an answer provider returns to let the real box put the question, so
// that a test can press real keys on it.
constexpr int kShowTheRealBox = -100;

// Answers questions instead of a person: returns the button code that
// showMessage (or the 0/1/2 value that askGroupOrSplit) hands back. It is
// called in the GUI thread, in place of the modal box, and may hand the
// question back to the box with kShowTheRealBox. Only tests install one; an
// empty provider restores the real boxes.
using clMessageAnswerProvider = std::function<int(const clMessageQuestion &)>;

void setMessageAnswerProvider(const clMessageAnswerProvider &provider);
const clMessageAnswerProvider &messageAnswerProvider();

// Answers the question in the GUI thread: through the installed provider when
// there is one, otherwise by showBox. From a worker thread the call is made
// in the GUI thread through a blocking queued call and returns undelivered
// when that call could not be delivered (also without an application).
int answerInGuiThread(const clMessageQuestion &question, int undelivered,
                      const std::function<int()> &showBox);
