/*
 * Opens one entry of the conflict list the way the desk does. open selects the entry by its title
 * and clicks "Open". openAnswering shows the list, replaces the message answer provider so real
 * message boxes come up, and polls every 10 ms for a modal window other than the list, handing it
 * to the caller's answer; the provider is set back after the click returns.
 */
#include "clConflictListEntry.h"

#include "DlgResolveConflicts.h"
#include "clMessageQuestion.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

void clConflictListEntry::open(const QString &title)
{
    DlgResolveConflicts dialog;
    auto *list = dialog.findChild<QAbstractItemView *>("listViewConflicts");
    list->setCurrentIndex(list->model()->index(dialog.entries().indexOf(title), 0));
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButtonOpen"), Qt::LeftButton);
}

void clConflictListEntry::openAnswering(const QString &title, const std::function<void(QWidget *)> &answer)
{
    DlgResolveConflicts dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const int row = dialog.entries().indexOf(title);
    // A title not in the list fails with every entry's text printed.
    QVERIFY2(row >= 0, qPrintable(dialog.entries().join('\n')));
    auto *list = dialog.findChild<QAbstractItemView *>("listViewConflicts");
    list->setCurrentIndex(list->model()->index(row, 0));
    const clMessageAnswerProvider script = messageAnswerProvider();
    // Every message box is shown for real, so the poll can hand it to answer.
    setMessageAnswerProvider([](const clMessageQuestion &) { return kShowTheRealBox; });
    QTimer poll;
    // The timer keeps firing inside the event loops the modal windows run during the click below.
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != &dialog && modal->isVisible())
            answer(modal);
    });
    poll.start(10);
    dialog.findChild<QPushButton *>("pushButtonOpen")->click();
    setMessageAnswerProvider(script);
}
