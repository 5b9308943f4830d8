#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

// The parts of a shown window that it cuts: a visible child that reaches
// beyond the window, or that got less height than it needs to show itself
// whole (its minimum size hint). Named by object name or class.
QStringList cutPartsOf(const QWidget *window);

// The cells of a table that show a word of theirs cut: a word (a date, a
// number) wider than its column, where it cannot wrap. Each as
// "row, column: text".
QStringList cutCellsOf(const QTableWidget *table);
