/*
 * Builds the box on a one-column item model seen through a case-insensitive sorting proxy, which
 * the view displays.
 */
#include "clComboBoxAlphabetical.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

clComboBoxAlphabetical::clComboBoxAlphabetical(QWidget *parent)
    : QComboBox(parent)
    , m_items(new QStandardItemModel(0, 1, this))
    , m_proxy(new QSortFilterProxyModel(this))
{
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSourceModel(m_items);
    setModel(m_proxy);
}
