#pragma once

#include <QColor>

// Text colours that stay readable on the background they are drawn on.

// The contrast ratio of two colours (1 to 21) from their relative
// luminance, as the web's accessibility guidelines define it.
double contrastRatio(const QColor &first, const QColor &second);

// The text colour itself when it stands out enough from the background;
// otherwise it is darkened (on a light background) or lightened (on a dark
// one) step by step, keeping its hue, and black or white when that is not
// enough.
QColor readableTextColor(const QColor &text, const QColor &background);
