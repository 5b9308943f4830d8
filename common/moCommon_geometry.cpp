/*
 * Saves a window's size, position and maximized state as local values and restores them inside the
 * screen's free area. Values go through the reader and writer installed with setLocalValueAccess;
 * with none installed, reads come back empty and writes are dropped. Each key is the given name,
 * or else the window's class name, followed by a field such as .Width.
 */
#include "moCommon.h"

#include <QWidget>

namespace {

QString geometryName(QWidget *window, const QString &name)
{
    // Unnamed windows of the same class share their stored geometry.
    return name.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : name;
}

} // namespace

void moCommon::setLocalValueAccess(const LocalValueReader &reader, const LocalValueWriter &writer)
{
    m_localValueReader = reader;
    m_localValueWriter = writer;
}

QString moCommon::localValue(const QString &name) const
{
    return m_localValueReader ? m_localValueReader(name) : QString();
}

void moCommon::setLocalValue(const QString &name, const QString &value)
{
    if (m_localValueWriter)
        m_localValueWriter(name, value);
}

void saveWindowGeometry(QWidget *window, const QString &name)
{
    moCommon *common = moCommon::instance();
    const QString prefix = geometryName(window, name);
    common->setLocalValue(prefix + QStringLiteral(".IsMaximized"),
                          window->isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
    // The size comes from the inside geometry, and the position from pos(), which is the frame's
    // corner.
    common->setLocalValue(prefix + QStringLiteral(".Height"),
                          QString::number(window->geometry().height()));
    common->setLocalValue(prefix + QStringLiteral(".Width"),
                          QString::number(window->geometry().width()));
    common->setLocalValue(prefix + QStringLiteral(".Top"), QString::number(window->pos().y()));
    common->setLocalValue(prefix + QStringLiteral(".Left"), QString::number(window->pos().x()));
}

void restoreWindowGeometry(QWidget *window, const QString &name)
{
    moCommon *common = moCommon::instance();
    const QString prefix = geometryName(window, name);
    auto stored = [common, &prefix](const char *field) {
        // Missing or unreadable values read as 0.
        return common->localValue(prefix + QLatin1String(field)).toInt();
    };
    if (stored(".IsMaximized") == 1) {
        window->showMaximized();
        return;
    }
    const int top = stored(".Top");
    const int left = stored(".Left");
    const int height = stored(".Height");
    const int width = stored(".Width");
    // Never place a window outside the free area; shrink one that is
    // larger than it.
    const QRect area = moCommon::freeArea(window);
    // A size of 0, as when nothing was ever saved, leaves the window untouched.
    if (height <= 0 || width <= 0 || !area.isValid())
        return;
    const QSize size(qMin(width, area.width()), qMin(height, area.height()));
    const int boundedTop = qBound(area.top(), top, area.bottom());
    const int boundedLeft = qBound(area.left(), left, area.right());
    window->resize(size);
    // A window that would still cross the right or bottom edge goes to the left or top edge.
    // Example: in an area 1920 wide, left 1800 with width 400 gives x 0.
    window->move(boundedLeft + size.width() <= area.right() + 1 ? boundedLeft : area.left(),
                 boundedTop + size.height() <= area.bottom() + 1 ? boundedTop : area.top());
}
