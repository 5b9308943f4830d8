/*
 * Keeps one process-wide answer provider and routes every question into the GUI thread, where the
 * provider answers it or hands it back to the real box.
 */
#include "clMessageQuestion.h"

#include <QCoreApplication>
#include <QThread>

namespace {

clMessageAnswerProvider &provider()
{
    static clMessageAnswerProvider instance;
    return instance;
}

} // namespace

void setMessageAnswerProvider(const clMessageAnswerProvider &answerProvider)
{
    provider() = answerProvider;
}

const clMessageAnswerProvider &messageAnswerProvider()
{
    return provider();
}

int answerInGuiThread(const clMessageQuestion &question, int undelivered,
                      const std::function<int()> &showBox)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return undelivered;
    // The worker waits while the same function runs in the GUI thread; result keeps undelivered if
    // that call never runs.
    if (QThread::currentThread() != app->thread()) {
        int result = undelivered;
        QMetaObject::invokeMethod(
            app, [&] { result = answerInGuiThread(question, undelivered, showBox); },
            Qt::BlockingQueuedConnection);
        return result;
    }
    if (provider()) {
        const int answer = provider()(question);
        // kShowTheRealBox falls through to showBox.
        if (answer != kShowTheRealBox)
            return answer;
    }
    return showBox();
}
