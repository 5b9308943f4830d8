#pragma once

#include <QComboBox>

class QSortFilterProxyModel;
class QStandardItemModel;

// A combo box whose entries sit in an item model behind a case-insensitive
// sorting proxy; the owner sorts it (column 0) once it has filled it.
class clComboBoxAlphabetical : public QComboBox
{
    Q_OBJECT

public:
    explicit clComboBoxAlphabetical(QWidget *parent = nullptr);

    QStandardItemModel *itemModel() const { return m_items; }

private:
    QStandardItemModel *m_items;
    QSortFilterProxyModel *m_proxy;
};
