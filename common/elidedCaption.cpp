/*
 * The room is the label's content width less its margin on each side; a tool tip is set only when
 * the text was shortened.
 */
#include "elidedCaption.h"

#include <QLabel>

void setElidedCaption(QLabel *label, const QString &text)
{
    const int room = label->contentsRect().width() - 2 * label->margin();
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, room);
    label->setTextFormat(Qt::PlainText);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}
