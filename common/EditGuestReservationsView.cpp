/*
 * Lists a guest's reservations in whole-row selection, in the dialog font, with sorting by column
 * header. setReservationsModel accepts only four-column models, sizes the columns and sorts newest
 * arrival first.
 */
#include "EditGuestReservationsView.h"

#include "moCommon.h"

#include <QHeaderView>

EditGuestReservationsView::EditGuestReservationsView(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFont(moCommon::instance()->dialogFont());
    setSortingEnabled(true);
}

void EditGuestReservationsView::setReservationsModel(QAbstractItemModel *model)
{
    // A null or wrongly shaped model is ignored, and the view keeps whatever model it had.
    if (!model || model->columnCount() != columnCount)
        return;
    setModel(model);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(moCommon::instance()->dialogTableRowHeight());
    QHeaderView *header = horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Column 1 takes the width the other, content-sized columns leave.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    model->sort(arrivalColumn, Qt::DescendingOrder);
    // Sets the header's indicator to match the model's sort order.
    header->setSortIndicator(arrivalColumn, Qt::DescendingOrder);
}
