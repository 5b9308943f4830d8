#pragma once

#include <QStyledItemDelegate>

// Edits a table cell that holds an amount or a quantity in a clLineEdit:
// the value is selected when the cell is entered, typing replaces it, and
// an input with more decimals than the money has is refused while the cell
// stays open with it. The message names the row by the text of nameColumn.
class clAmountItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit clAmountItemDelegate(int nameColumn, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    int m_nameColumn;
};
