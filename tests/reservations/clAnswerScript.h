#pragma once

#include "clMessageQuestion.h"

#include <QList>
#include <QMap>
#include <QString>

// Answers the program's questions while it lives: every question is recorded,
// and answered with the button given for a text that contains a key of
// `answers`, else with `defaultAnswer`.
class clAnswerScript
{
public:
    explicit clAnswerScript(int defaultAnswer = QMessageBox::Ok);
    ~clAnswerScript();

    // Questions whose title is not "Offline Mode" (the offline prompt after a
    // local save, answered No unless `answers` says otherwise).
    QList<clMessageQuestion> shown() const;

    QList<clMessageQuestion> questions;
    QMap<QString, int> answers;
    int defaultAnswer;
};
