#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The object names of the widgets that real Tab keys (Shift+Tab when
// backwards) reach from the focused widget of the active window, one name
// per key, as a person walks it. A test compares them with the order in
// which the eye reads the window.
inline QStringList tabWalk(int keys, bool backwards = false)
{
    QStringList names;
    for (int i = 0; i < keys; ++i) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            break;
        QTest::keyClick(focused, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        names << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return names;
}
