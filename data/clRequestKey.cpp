/*
 * Supplies the key's form field name, new UUID keys, and the ltqueue insert with its three values,
 * where an empty key gets a freshly created one.
 */
#include "clRequestKey.h"

#include <QUuid>

QString clRequestKey::field()
{
    return QStringLiteral("request_key");
}

QString clRequestKey::create()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString clRequestKey::queueStatement()
{
    return QStringLiteral("INSERT INTO ltqueue (id_element, action, request_key) VALUES (?, ?, ?)");
}

QVariantList clRequestKey::queueValues(int element, const QString &action, const QString &key)
{
    return {element, action, key.isEmpty() ? create() : key};
}
