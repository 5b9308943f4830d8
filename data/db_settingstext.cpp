/*
 * Thin wrappers that pass setting values to and from clSettingsText's text form.
 */
#include "clDB.h"

#include "clSettingsText.h"

QString clDB::SerializeSetting(const QVariant &value)
{
    return clSettingsText::serialize(value);
}

QVariant clDB::UnserializeSetting(QString &text)
{
    return clSettingsText::unserialize(text);
}
