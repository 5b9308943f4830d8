/*
 * Makes a string list model whose rows can still be selected but whose flags never allow editing
 * them in place.
 */
#include "StringListNoEditModel.h"

Qt::ItemFlags StringListNoEditModel::flags(const QModelIndex &index) const
{
    return QStringListModel::flags(index) & ~Qt::ItemIsEditable;
}
