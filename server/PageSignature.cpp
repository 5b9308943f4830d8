/*
 * Checks a page address's checksum by rebuilding it. The query, minus the page's form fields and
 * "checksum", is serialized with QDataStream as a QMap of QString to QVariant and hashed; the hex
 * result is compared with the sent value.
 */
#include "PageSignature.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QVariant>

namespace server {

namespace {
const QString checksumField = QStringLiteral("checksum");
const QString userField = QStringLiteral("id_db_benutzer");
} // namespace

QByteArray PageSignature::checksumOf(const QMap<QString, QString> &signedFields)
{
    QMap<QString, QVariant> typed;
    for (auto it = signedFields.cbegin(); it != signedFields.cend(); ++it) {
        if (it.key() == checksumField)
            continue;
        // The user number goes in as an int, so "007" and "7" sign alike, and a non-number signs
        // as 0.
        typed.insert(it.key(), it.key() == userField ? QVariant(it.value().toInt())
                                                     : QVariant(it.value()));
    }
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // QMap writes its entries in key order, so the order of fields in the address does not
        // matter.
        stream << typed;
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

QMap<QString, QString> PageSignature::signedFields(const QMap<QString, QString> &query,
                                                   const QStringList &formFields)
{
    QMap<QString, QString> fields = query;
    for (const QString &field : formFields)
        fields.remove(field);
    return fields;
}

bool PageSignature::isValid(const QMap<QString, QString> &query, const QStringList &formFields)
{
    // Compared in lower case, since toHex yields lower case; an absent or empty checksum never
    // validates.
    const QByteArray sent = query.value(checksumField).toLatin1().toLower();
    return !sent.isEmpty() && sent == checksumOf(signedFields(query, formFields));
}

} // namespace server
