#pragma once

#include "clResMarkBase.h"
#include "clResMarkDetails.h"

#include <QList>

// A bar of the room view: the reservations of one room on one day, grown
// over the following days while the room holds the same reservations. With
// one reservation it behaves like a person's bar; with several it shows
// their numbers.
class clResMarkRoom : public clResMarkBase
{
public:
    using clResMarkBase::clResMarkBase;

    // One row per room and shown day; binds the day after the last night and
    // the first night, twice. withSingleNight reads one more night apart from
    // the range, each as a statement of its own nights alone would read it:
    // binds the day after the last night and the single night, the range's
    // first night and the day after the single night (the reservations that
    // can reach either), the day after the last night, the range's first
    // night twice, then the single night and the day after it. fromNights
    // gives the same rows, found from the bound nights' bed nights instead
    // of from every person's: much less work for a few nights (a step), more
    // for a whole view.
    static QString buildQuery(const QString &filterIds, bool filterIdsAreRooms,
                              bool withSingleNight = false, bool fromNights = false);
    static clResMarkRoom *fromQuery(const clMarkRow &columns, const clBed *row,
                                    const QDate &businessDate);
    // The key of a room-day: unique for every bed and day, over any view.
    static clMarkKey keyOf(int bedId, const QDate &day);
    // Both are room bars of the same reservations, listed alike.
    static bool sameReservations(const clResMarkBase &a, const clResMarkBase &b);

    void loadDetails() override;
    bool mergeNext(const clResMarkBase *next) override;
    bool canCheckIn() const override;
    bool canCheckOut() const override;
    QString labelHtml(bool withInfo) const override;
    QString description() const override;
    int reservationCount() const override { return m_reservationCount; }
    int resNr(int index) const override;
    // The persons' prices of the room-day, summed exactly when first asked
    // for: the status bar's description alone shows it.
    QString price() const override;

protected:
    void settleAmount() const override;

private:
    int m_reservationCount = 0;
    QString m_resNrList;
    QList<int> m_resNrs;
    QDate m_businessDate;
    // What the open amount of a bar of one reservation is worked out from
    // when first asked for.
    clResMarkDetails::Inputs m_inputs;
    clResMarkDetails::AmountDetails m_amount;
    mutable bool m_priceSummed = false;
};
