#pragma once

#include "clResMarkBase.h"

#include <QVariant>

// A bar of the bed view: one person of a reservation in its bed row over the
// nights of the stay.
class clResMarkPerson : public clResMarkBase
{
    Q_OBJECT

public:
    using clResMarkBase::clResMarkBase;

    // The persons of every reservation that overlaps the shown nights, one
    // row each; binds the day after the last night and the first night.
    static QString buildQuery(const QString &filterIds, bool filterIdsAreRooms,
                              bool withAdditionalBeds, bool hidePersonDetail,
                              const QString &reservations = QString());
    static clResMarkPerson *fromQuery(const clMarkRow &columns, const clBed *row,
                                      const QDate &businessDate);

    void loadDetails() override;
    // By the reservation's arrival and departure, as the statement selects.
    bool overlaps(int first, int end) const override;

private:
    // As the statement gave them: most bars take their reservation's details
    // from the cache and never need them as texts.
    QVariant m_netto;
    double m_nettoValue = 0;
    QVariant m_serviceCosts;
    QVariant m_paidAmount;
    QVariant m_departure;
    int m_arrivalKey = 0;
    int m_departureKey = 0;
    QDate m_businessDate;
    double m_nightsValue = 0;
};
