#include "clSettingsText.h"

QString clSettingsText::serialize(const QVariant &value)
{
    Q_UNUSED(value)
    return QString();
}

QVariant clSettingsText::unserialize(QString &text)
{
    Q_UNUSED(text)
    return QVariant();
}
