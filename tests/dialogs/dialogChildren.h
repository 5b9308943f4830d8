#pragma once

#include <QWidget>

// The named child of a dialog under test; a missing one ends the test run,
// since every later step would act on nothing.
template <class T>
T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}
