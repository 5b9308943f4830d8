#pragma once

#include "clResMarkBase.h"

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
    QString m_nettoText;
    double m_nettoValue = 0;
    QString m_serviceCosts;
    QString m_paidAmount;
    QString m_arrivalText;
    QString m_departureText;
    QDate m_businessDate;
    double m_nightsValue = 0;
};
