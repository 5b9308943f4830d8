#include "clPaymentText.h"

#include <QRegularExpression>

namespace {

// Stations of every version write and read this form; it is never
// translated where it is stored.
const QString movedForm = QStringLiteral("moved to res_no : %1");

} // namespace

QString clPaymentText::movedTo(int reservationNumber)
{
    return movedForm.arg(reservationNumber);
}

QString clPaymentText::shown(const QString &stored)
{
    static const QRegularExpression moved(QStringLiteral("^moved to res_no : (-?\\d+)$"));
    const QRegularExpressionMatch match = moved.match(stored.trimmed());
    return match.hasMatch() ? tr("Moved to reservation %1").arg(match.captured(1)) : stored;
}
