#pragma once

#include <QObject>

class QWidget;

// A window manager may place a window it frames where it likes, over the
// main window's menu too: when the window is first activated, placed and
// framed, it is moved back into the free area (moCommon::keepOnScreen), once.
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
