#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace server {

// A station's form-encoded request body, decoded the way PHP fills $_POST:
// pairs split at "&", "+" read as a blank, %XX escapes decoded, blanks and
// dots in field names turned into "_", an unmatched "[" into "_", and the last
// of several equal names wins. Field names with brackets ("a[b]") are kept
// as they are: stations never send array fields.
class FormBody
{
public:
    static FormBody parse(const QByteArray &body);

    const QMap<QString, QString> &fields() const { return m_fields; }
    QString value(const QString &name) const { return m_fields.value(name); }
    bool contains(const QString &name) const { return m_fields.contains(name); }
    // The same body as if the station had not sent the field.
    FormBody without(const QString &name) const;

    // True when the last pair is "checksum" and holds the MD5 of the exact
    // bytes before it (without the "&" that joins them).
    bool hasValidChecksum() const { return m_checksumValid; }

private:
    static QString decode(const QByteArray &component);
    static QString phpFieldName(const QString &name);
    static bool checksumMatches(const QByteArray &body);

    QMap<QString, QString> m_fields;
    bool m_checksumValid = false;
};

} // namespace server
