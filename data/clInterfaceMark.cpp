#include "clInterfaceMark.h"

namespace {

const QLatin1String markKey("paidByInterface");
const QLatin1Char holderSeparator('@');

} // namespace

int clInterfaceMark::paidFor(const clReservationDict &record, const QString &i)
{
    return record.value(markKey + i).toInt();
}

bool clInterfaceMark::isMark(const QString &value)
{
    return value.section(holderSeparator, 0, 0).toInt() > 0;
}

// A mark that names its reservation already keeps that name: a part split
// again still holds no payment of its own.
void clInterfaceMark::leave(clReservationDict &part, const QString &i, const QVariant &holder)
{
    const int persons = paidFor(part, i);
    if (persons > 0 && holder.toInt() > 0)
        part.insert(markKey + i, QString::number(persons) + holderSeparator + holder.toString());
}

void clInterfaceMark::join(clReservationDict &record, const QString &i)
{
    const QStringList mark = record.value(markKey + i).toString().split(holderSeparator);
    const QString own = record.value(QStringLiteral("reservation_id")).toString();
    if (mark.size() == 2 && mark.at(0).toInt() > 0 && !own.isEmpty() && mark.at(1) == own)
        record.insert(markKey + i, mark.at(0).toInt());
    else
        record.remove(markKey + i);
}
