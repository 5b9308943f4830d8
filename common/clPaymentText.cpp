#include "clPaymentText.h"

#include <QRegularExpression>

// Earlier stations stored this form, untranslated, when they combined two
// reservations; it is shown in the user's language.
QString clPaymentText::shown(const QString &stored)
{
    static const QRegularExpression moved(QStringLiteral("^moved to res_no : (-?\\d+)$"));
    const QRegularExpressionMatch match = moved.match(stored.trimmed());
    return match.hasMatch() ? tr("Moved to reservation %1").arg(match.captured(1)) : stored;
}

const QString clPaymentText::movedCreditType = QStringLiteral("0");

QString clPaymentText::typeName(const QString &type, const QString &storedName)
{
    return type == movedCreditType ? tr("Credit moved") : storedName;
}
