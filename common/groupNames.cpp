/*
 * Turns a group's stored colour integer and raw name into what the group rows show.
 */
#include "groupNames.h"

namespace {

const QString specialMarker = QStringLiteral("{}/()=");

} // namespace

QColor groupColorFromInt(int value)
{
    // The value is padded to six lowercase hex digits: 0x00FF80 becomes "#00ff80".
    return QColor(QStringLiteral("#") + QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0')));
}

QString groupDisplayName(const QString &name)
{
    const bool special = name.contains(specialMarker);
    QString shown = name;
    shown.remove(specialMarker);
    const bool prefixed = shown.startsWith(QLatin1Char('<')) || shown.startsWith(QChar(0x304F));
    const int end = shown.indexOf(QLatin1Char('>'));
    // end > 0 needs a '>' after the first character; "<a>Dorm" becomes "Dorm*", and with the
    // marker it becomes "(Dorm*)".
    if (prefixed && end > 0)
        shown = shown.mid(end + 1) + QLatin1Char('*');
    if (special)
        shown = QLatin1Char('(') + shown + QLatin1Char(')');
    return shown;
}
