#pragma once

#include <QString>
#include <QVariant>

#include <limits>

// The importance mark of a reservation (treservation.wichtig): 0 none,
// 1 important, 2 very important. Rows saved by older stations hold the texts
// "true" and "false"; any other text counts as no mark.
inline int reservationImportance(const QVariant &stored)
{
    // A whole number, as the replica holds the mark, is its own level (the
    // grid reads thousands).
    if (stored.userType() == QMetaType::LongLong || stored.userType() == QMetaType::Int) {
        const qlonglong level = stored.toLongLong();
        if (level >= std::numeric_limits<int>::min() && level <= std::numeric_limits<int>::max())
            return int(level);
    }
    const QString text = stored.toString().trimmed();
    bool isNumber = false;
    const int level = text.toInt(&isNumber);
    if (isNumber)
        return level;
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}
