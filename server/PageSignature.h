#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace server {

// The signature of a page address that a station builds for the browser:
// the MD5 (hex) over Qt's binary form of the signed fields as a map of texts
// to values, in which the user number is an integer and everything else a
// text, without "checksum". Fields a page form adds are not signed.
class PageSignature
{
public:
    static QByteArray checksumOf(const QMap<QString, QString> &signedFields);
    // The query without the page's own form fields.
    static QMap<QString, QString> signedFields(const QMap<QString, QString> &query,
                                               const QStringList &formFields);
    static bool isValid(const QMap<QString, QString> &query, const QStringList &formFields);
};

} // namespace server
