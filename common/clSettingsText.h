#pragma once

#include <QString>
#include <QVariant>

// The one-line text in which view and list settings (trees of booleans,
// numbers, texts and maps) are stored: typed items such as b:1, i:5, d:0.5,
// s:6:"Storno" and a:1:{...}, each closed by "§". Text lengths count UTF-16
// units. Depends on Qt only, so that the data layer can forward to it.
class clSettingsText
{
public:
    static QString serialize(const QVariant &value);
    // Reads one item from the front of text and removes what it consumed.
    // A text nested deeper than 64 maps reads as null and is consumed whole.
    static QVariant unserialize(QString &text);
};
