#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

// Acts on the modal dialog of the given class as soon as it runs, so that a
// test can answer it without a person. Until then the answer waits as a
// child of the application named "whenShown".
template <class Dialog = QDialog>
void whenShown(const std::function<void(Dialog *)> &act)
{
    auto *timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("whenShown"));
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->setObjectName(QString());
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(10);
}

// The keys pressed by habit on a question, as a "key" column with one row each.
inline void addHabitKeyRows()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Drops the answers whose dialog never ran, so that none answers a later
// test's dialog; their number, which a test expects to be 0.
inline int dropUnusedAnswers()
{
    const QList<QTimer *> waiting =
        qApp->findChildren<QTimer *>(QStringLiteral("whenShown"), Qt::FindDirectChildrenOnly);
    qDeleteAll(waiting);
    return waiting.size();
}
