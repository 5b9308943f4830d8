#pragma once

#include "clMessageQuestion.h"

#include <QWidget>

#include <QList>
#include <QMap>
#include <QString>

// Answers the program's questions while it lives: every question is recorded,
// and answered with the button given for a text that contains a key of
// `answers`, else with `defaultAnswer`. A question whose text contains a key of
// `keys` goes to the real box instead, which gets that key pressed into its
// focused button, as a person at the desk would.
class clAnswerScript
{
public:
    explicit clAnswerScript(int defaultAnswer = QMessageBox::Ok);

    // Presses key into the focused widget of the next modal window that is
    // no window open now.
    static void pressInNextModal(int key);
    ~clAnswerScript();

    // Questions whose title is not "Offline Mode" (the offline prompt after a
    // local save, answered No unless `answers` says otherwise).
    QList<clMessageQuestion> shown() const;

    QList<clMessageQuestion> questions;
    QMap<QString, int> answers;
    QMap<QString, int> keys;
    int defaultAnswer;
};
