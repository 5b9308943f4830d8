/*
 * Reads the one selected row of a result table and, after the rows are replaced, selects again the
 * row whose number matches, clearing the selection when no row matches.
 */
#include "clRowChoice.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace clRowChoice {

QModelIndex chosenRow(const QTableView *table)
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first() : QModelIndex();
}

void chooseAgain(QTableView *table, int number, const NumberOf &numberOf)
{
    const QAbstractItemModel *model = table->model();
    // A number of 0 skips the loop entirely, so the selection is cleared.
    for (int row = 0; number != 0 && row < model->rowCount(); ++row) {
        if (numberOf(model->index(row, 0)) == number) {
            table->selectRow(row);
            return;
        }
    }
    table->selectionModel()->clear();
}

} // namespace clRowChoice
