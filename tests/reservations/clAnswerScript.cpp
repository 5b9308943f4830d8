/*
 * Installs a message answer provider for this object's lifetime and records each question it is
 * asked. A text that contains a key of keys is left to the real box, and a timer presses that key
 * into it. Any other question gets the first answer whose key is in its text or equals its title.
 * The offline prompt gets No, and everything else gets defaultAnswer.
 */
#include "clAnswerScript.h"

#include "clDB.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

clAnswerScript::clAnswerScript(int defaultAnswer)
    : defaultAnswer(defaultAnswer)
{
    setMessageAnswerProvider([this](const clMessageQuestion &question) {
        questions.append(question);
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            if (question.text.contains(it.key())) {
                pressInNextModal(it.value());
                // The timer is started before the real box is shown, so it finds that box once it
                // becomes modal.
                return kShowTheRealBox;
            }
        }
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
    // Puts a default-constructed provider in place so the lambda that captures this is not left
    // installed.
    setMessageAnswerProvider(clMessageAnswerProvider());
}

void clAnswerScript::pressInNextModal(int key)
{
    QWidget *before = QApplication::activeModalWidget();
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, before, key] {
        QWidget *modal = QApplication::activeModalWidget();
        // Polls every 10 ms until a visible modal other than the one active at the call appears;
        // until then the timer, owned by qApp, keeps running.
        if (!modal || modal == before || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    });
    timer->start(10);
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
