#include "clAmountItemDelegate.h"

#include "clLineEdit.h"

#include <QKeyEvent>

clAmountItemDelegate::clAmountItemDelegate(int nameColumn, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_nameColumn(nameColumn)
{
}

QWidget *clAmountItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const
{
    auto *editor = new clLineEdit(parent);
    editor->setMode(clLineEdit::DecimalNumber);
    editor->setAmountName(index.sibling(index.row(), m_nameColumn).data().toString());
    return editor;
}

// The cell takes the focus before it is filled.
void clAmountItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto *field = qobject_cast<clLineEdit *>(editor))
        field->selectAll();
}

// Return, Tab and leaving the cell would take the input into the model and
// close the cell; a refused input stays in it instead.
bool clAmountItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<clLineEdit *>(object);
    bool leaving = event->type() == QEvent::FocusOut;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        leaving = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab
                  || key == Qt::Key_Backtab;
    }
    QString amount;
    if (editor && leaving && !editor->takeAmount(amount))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}
