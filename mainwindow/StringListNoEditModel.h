#pragma once

#include <QStringListModel>

// A string list whose entries cannot be edited in place.
class StringListNoEditModel : public QStringListModel
{
    Q_OBJECT

public:
    using QStringListModel::QStringListModel;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
};
