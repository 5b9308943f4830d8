#include "clDB.h"

#include "clOfflineReplay.h"

bool clDB::ReplayOfflineQueue()
{
    if (!m_pRemoteDB)
        return false;
    return clOfflineReplay(*this, *m_pRemoteDB).run();
}

void clDB::replaceTempGuestId(clReservationDict &record, const clDict &guestNumbers)
{
    const auto replace = [&](const QString &key) {
        const int number = record.value(key).toInt();
        const QString temporary = QString::number(number);
        if (number < -1 && guestNumbers.contains(temporary))
            record.insert(key, guestNumbers.value(temporary));
    };
    replace(QStringLiteral("id_gast"));
    for (clKeyIndex i; record.contains(QLatin1String("id_gast") + i.text()); i++)
        replace(QLatin1String("id_gast") + i.text());
}
