#pragma once

#include <QModelIndex>

#include <functional>

class QTableView;

// A result list's chosen row, kept by the number of what it shows (a guest,
// a reservation) rather than by its place: a new search replaces the rows,
// and the view would otherwise leave its keyboard on the first one, where
// Enter opens someone else.
namespace clRowChoice {

using NumberOf = std::function<int(const QModelIndex &)>;

// The one selected row of table; invalid when none or several are. The
// current row alone, which a view sets by itself when it gets the focus,
// chooses nothing.
QModelIndex chosenRow(const QTableView *table);

// Selects the row showing number again; selects nothing when no row shows
// it any more (or number is 0).
void chooseAgain(QTableView *table, int number, const NumberOf &numberOf);

} // namespace clRowChoice
