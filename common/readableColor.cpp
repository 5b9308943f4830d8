/*
 * Computes relative luminance and contrast ratios, and nudges a text colour over up to eight steps
 * until it reaches a contrast of 4.5 against its background, falling back to white or black.
 */
#include "readableColor.h"

#include <QtMath>

namespace {
// Enough for the small bold texts of row headers and legends.
const double MinimumContrast = 4.5;
const int Steps = 8;
const int StepFactor = 130;

double channel(int value)
{
    const double v = value / 255.0;
    // This is the piecewise sRGB curve: small channel values are linear, and larger ones follow a
    // 2.4 power.
    return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green())
           + 0.0722 * channel(rgb.blue());
}
} // namespace

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

QColor readableTextColor(const QColor &text, const QColor &background)
{
    // The background counts as dark when white stands out from it more than black does.
    const bool darkBackground
        = contrastRatio(background, Qt::black) < contrastRatio(background, Qt::white);
    QColor color = text;
    for (int step = 0; step < Steps && contrastRatio(color, background) < MinimumContrast; ++step)
        color = darkBackground ? color.lighter(StepFactor) : color.darker(StepFactor);
    if (contrastRatio(color, background) >= MinimumContrast)
        return color;
    return darkBackground ? QColor(Qt::white) : QColor(Qt::black);
}
