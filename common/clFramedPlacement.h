#pragma once

#include <QObject>

class QWidget;

// A window manager may place a window it frames where it likes, over the
// main window's menu too, and moves it again when the window grows beyond
// the screen's bottom (an editor whose persons need more room): whenever
// the window is moved or resized over the menu, it is put back below it
// (moCommon::keepBelowMenu), for as long as it lives.
class clFramedPlacement : public QObject
{
    Q_OBJECT

public:
    static void watch(QWidget *window);
    // Shows a window of the program's own beside the main window and below
    // its menu, whoever opens it: at once by its coming frame, and again
    // when the window manager has framed and placed it.
    static void showPlaced(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit clFramedPlacement(QWidget *window);

    QWidget *m_window;
};
