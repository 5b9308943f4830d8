#pragma once

#include <QStringList>

class QWidget;

// The parts of a shown window that it cuts: a visible child that reaches
// beyond the window, or that got less height than it needs to show itself
// whole (its minimum size hint). Named by object name or class.
QStringList cutPartsOf(const QWidget *window);
