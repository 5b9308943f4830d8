#pragma once

#include <QColor>
#include <QString>

// Names and colours of the hostel's online, price and extras groups, as the
// group rows above the grid and the price tables of empty beds show them.

// "#rrggbb" of a colour kept as an integer 0xRRGGBB.
QColor groupColorFromInt(int value);

// A name marked with "{}/()=" is shown in brackets (and sorts last); a name
// that starts with "<" or U+304F and holds a ">" further on shows only what
// follows the first ">", with "*" appended.
QString groupDisplayName(const QString &name);
