#pragma once

#include "clResMarkBase.h"
#include "clResMarkDetails.h"

#include <QString>

#include <memory>

// A bar of the bed view: one person of a reservation in its bed row over the
// nights of the stay.
class clResMarkPerson : public clResMarkBase
{
public:
    using clResMarkBase::clResMarkBase;

    // The persons of every reservation that overlaps the shown nights, one
    // row each; binds the day after the last night and the first night.
    static QString buildQuery(const QString &filterIds, bool filterIdsAreRooms,
                              bool withAdditionalBeds, bool hidePersonDetail,
                              const QString &reservations = QString());
    // previous: the bar read before, or null; when it belongs to the same
    // reservation its reservation's values are taken over (they are the
    // same on every person's row), not read and converted again. earlier:
    // the bar of the same person of the load before, or null; it becomes
    // the new bar, so that a refresh neither frees nor allocates the bars
    // that stay, and its name and remark are kept where the row holds the
    // same.
    static clResMarkPerson *fromQuery(const clMarkRow &columns, const clBed *row,
                                      const QDate &businessDate,
                                      const clResMarkPerson *previous = nullptr,
                                      std::unique_ptr<clResMarkPerson> earlier = nullptr);

    clResMarkPerson *asPerson() override { return this; }
    // Every detail but the open amount and the overdue mark, which wait
    // until first asked for.
    void loadDetails() override;
    // By the reservation's arrival and departure, as the statement selects.
    bool overlaps(int first, int end) const override;

protected:
    void settleAmount() const override;

private:
    // The values of the bar's reservation (its record, agent and payments)
    // from the row, or from a bar of the same reservation.
    void readReservation(const clMarkRow &columns, const QDate &businessDate,
                         const QString &earlierRemark);
    void takeReservation(const clResMarkPerson &other);

    // As the statement gave them: a bar needs them as texts only when its
    // open amount is first asked for.
    QString m_netto;
    QString m_payments;
    int m_arrivalKey = 0;
    int m_departureKey = 0;
    QDate m_businessDate;
    clResMarkDetails::AmountDetails m_amount;
};
