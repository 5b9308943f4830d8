/*
 * Runs a test action while the program's real choice window is shown, and records what that window
 * showed. whileRunning makes every question show its real box, then polls every 10 ms for a
 * visible modal DlgRecordChanges. When it finds one, it reads the window into the result, lets
 * inspect look at it, saves a picture if a folder is set, and presses the key. After act returns,
 * the earlier answer provider comes back.
 */
#include "clShownChoice.h"

#include "clMessageQuestion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

clShownChoice clShownChoice::whileRunning(const std::function<void()> &act, const QString &name, Qt::Key key,
                                          const std::function<void(QWidget *)> &inspect)
{
    clShownChoice shown;
    const clMessageAnswerProvider script = messageAnswerProvider();
    // The earlier provider is kept in script and put back once act has returned.
    setMessageAnswerProvider([](const clMessageQuestion &) { return kShowTheRealBox; });
    QTimer poll;
    // The timer fires only while an event loop runs, such as the modal window's own loop while act
    // is blocked inside it. The lambda holds shown and poll by reference, and both outlive it.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QWidget *asked = QApplication::activeModalWidget();
        if (!asked || !asked->inherits("DlgRecordChanges") || !asked->isVisible())
            return;
        // Stopped first, so only the first matching window is read and answered.
        poll.stop();
        shown.read(asked);
        if (inspect)
            inspect(asked);
        const QString folder = qEnvironmentVariable("SELVARIN_LOOK_DIR");
        if (!folder.isEmpty())
            asked->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
        // The key goes to the focused widget so that Enter or Space acts on the focused button.
        QTest::keyClick(asked->focusWidget() ? asked->focusWidget() : asked, key);
        // Escape follows when the key left the window open, so that act can return.
        if (asked->isVisible())
            QTest::keyClick(asked, Qt::Key_Escape);
    });
    poll.start(10);
    act();
    setMessageAnswerProvider(script);
    return shown;
}

// Returns the first match. A column past a row's end reads as an empty string.
QStringList clShownChoice::rowWith(int column, const QString &text) const
{
    for (const QStringList &row : rows) {
        if (row.value(column) == text)
            return row;
    }
    return QStringList();
}

void clShownChoice::read(const QWidget *window)
{
    title = window->windowTitle();
    for (const QLabel *label : window->findChildren<QLabel *>())
        labels << label->text();
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        buttons << button->text();
    const auto *table = window->findChild<QTableWidget *>();
    // Without a table both loops are skipped, headers stays empty and wasShown() is false.
    for (int column = 0; table && column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    for (int row = 0; table && row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        rows << cells;
    }
}
