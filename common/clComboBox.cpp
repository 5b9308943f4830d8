/*
 * A combo box that takes the focus by click or Tab and signals after each focus loss.
 */
#include "clComboBox.h"

clComboBox::clComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void clComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    emit signalComboBoxFocusOut();
}
