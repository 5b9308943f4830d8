/*
 * Builds legend entries. The dark and light shades are derived from the base colour, and a shade
 * not asked for stays black. The shared suffix is appended to the text when an entry is
 * constructed.
 */
#include "clLegendEntry.h"

namespace {
const int DarkFactor = 150;
const int LightFactor = 180;
const int SoftLightFactor = 130;
// Above this lightness the provisional shade can no longer be told from white.
const int MaxLightness = 245;
} // namespace

// Shared by all entries; changing it leaves the text of entries already built unchanged.
QString clLegendEntry::s_textSuffix;

clLegendEntry::clLegendEntry()
    : darkColor(Qt::black)
    , color(Qt::black)
    , lightColor(Qt::black)
{
}

clLegendEntry::clLegendEntry(const QColor &baseColor, bool withDark, bool withLight,
                             const QString &entryText)
    : text(entryText + s_textSuffix)
    , darkColor(Qt::black)
    , color(baseColor)
    , lightColor(Qt::black)
    , hasDark(withDark)
    , hasLight(withLight)
{
    if (withDark)
        darkColor = baseColor.darker(DarkFactor);
    if (withLight)
        lightColor = lightShade(baseColor);
}

void clLegendEntry::setTextSuffix(const QString &suffix)
{
    s_textSuffix = suffix;
}

QColor clLegendEntry::lightShade(const QColor &baseColor)
{
    const QColor light = baseColor.lighter(LightFactor);
    // If lighter(180) passes lightness 245, the gentler lighter(130) is used so that the light
    // shade still differs from white.
    if (light.lightness() > MaxLightness)
        return baseColor.lighter(SoftLightFactor);
    return light;
}
