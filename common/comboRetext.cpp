/*
 * Relabels combo entries by using each entry's data as a key into the texts; an empty lookup
 * leaves that label unchanged.
 */
#include "comboRetext.h"

#include <QComboBox>

void retextComboByData(QComboBox *box, const clDict &texts)
{
    for (int i = 0; i < box->count(); ++i) {
        const QString text = texts.value(box->itemData(i).toString()).toString();
        if (!text.isEmpty())
            box->setItemText(i, text);
    }
}
