/*
 * Parses a form-encoded request body into a name-to-value map following PHP's $_POST rules, and
 * separately records whether a trailing "checksum" pair matches the raw bytes. Names pass through
 * decode and then phpFieldName, values through decode only. The checksum is checked on the
 * undecoded body, so decoding never changes its outcome.
 */
#include "FormBody.h"

#include <QCryptographicHash>

namespace server {

FormBody FormBody::parse(const QByteArray &body)
{
    FormBody form;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const int equals = pair.indexOf('=');
        // A pair without "=" uses its whole text as the name and gets a null value, so "flag"
        // stores flag="".
        const QString name = phpFieldName(decode(equals < 0 ? pair : pair.left(equals)));
        if (name.isEmpty())
            continue;
        // insert overwrites, so "a=1&a=2" keeps "2".
        form.m_fields.insert(name, equals < 0 ? QString() : decode(pair.mid(equals + 1)));
    }
    form.m_checksumValid = checksumMatches(body);
    return form;
}

FormBody FormBody::without(const QString &name) const
{
    // The copy keeps m_checksumValid as parsed, even when the checksum field itself is removed.
    FormBody copy = *this;
    copy.m_fields.remove(name);
    return copy;
}

QString FormBody::decode(const QByteArray &component)
{
    QByteArray plus = component;
    plus.replace('+', ' ');
    // fromPercentEncoding leaves malformed escapes alone, as PHP does.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(plus));
}

QString FormBody::phpFieldName(const QString &name)
{
    QString result = name;
    while (result.startsWith(QLatin1Char(' ')))
        result.remove(0, 1);
    const int bracket = result.indexOf(QLatin1Char('['));
    const int end = bracket < 0 ? result.size() : bracket;
    for (int i = 0; i < end; ++i) {
        if (result[i] == QLatin1Char(' ') || result[i] == QLatin1Char('.'))
            result[i] = QLatin1Char('_');
    }
    // Only the first "[" is replaced and later characters stay, so "x.y[z" becomes "x_y_z".
    if (bracket >= 0 && result.indexOf(QLatin1Char(']'), bracket) < 0)
        result[bracket] = QLatin1Char('_');
    return result;
}

bool FormBody::checksumMatches(const QByteArray &body)
{
    const int joint = body.lastIndexOf('&');
    // With no "&", covered is empty and lastPair is the whole body: "checksum=…" alone must hold
    // the MD5 of zero bytes.
    const QByteArray covered = joint < 0 ? QByteArray() : body.left(joint);
    const QByteArray lastPair = body.mid(joint + 1);
    const int equals = lastPair.indexOf('=');
    if (equals < 0 || decode(lastPair.left(equals)) != QLatin1String("checksum"))
        return false;
    const QByteArray expected =
        QCryptographicHash::hash(covered, QCryptographicHash::Md5).toHex();
    // toHex yields lowercase hex, hence toLower on the sent value.
    return decode(lastPair.mid(equals + 1)).toLower().toLatin1() == expected;
}

} // namespace server
