/*
 * A combo box that, on losing the focus, jumps to an entry matching the typed text.
 */
#include "clComboBoxFindText.h"

clComboBoxFindText::clComboBoxFindText(QWidget *parent)
    : QComboBox(parent)
{
}

void clComboBoxFindText::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    selectEntryContainingText();
}

void clComboBoxFindText::selectEntryContainingText()
{
    // MatchContains without a case flag ignores letter case; with no match, the current entry
    // stays as it is.
    const int row = findText(currentText(), Qt::MatchContains);
    if (row >= 0)
        setCurrentIndex(row);
}
