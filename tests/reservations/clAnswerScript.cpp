#include "clAnswerScript.h"

#include "clDB.h"

clAnswerScript::clAnswerScript(int defaultAnswer)
    : defaultAnswer(defaultAnswer)
{
    setMessageAnswerProvider([this](const clMessageQuestion &question) {
        questions.append(question);
        for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
            if (question.text.contains(it.key()) || question.title == it.key())
                return it.value();
        }
        if (question.title == clDB::tr("Offline Mode"))
            return int(QMessageBox::No);
        return this->defaultAnswer;
    });
}

clAnswerScript::~clAnswerScript()
{
    setMessageAnswerProvider(clMessageAnswerProvider());
}

QList<clMessageQuestion> clAnswerScript::shown() const
{
    QList<clMessageQuestion> result;
    for (const clMessageQuestion &question : questions) {
        if (question.title != clDB::tr("Offline Mode"))
            result.append(question);
    }
    return result;
}
