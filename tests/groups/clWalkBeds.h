#pragma once

#include <QDate>
#include <QList>
#include <QString>

class DlgEditReservation;
class clReplayStation;

// A receptionist's bed actions as the walk takes them, in the real windows:
// a person moved from its menu in the editor to a bed of the list of free
// beds, beds ticked in the editor's bed list, a person's bar dragged in the
// occupancy grid to another bed. Each says which bed it took, so that the
// walk's model follows; none of them reads a price or a quantity.
class clWalkBeds
{
public:
    explicit clWalkBeds(clReplayStation &station);

    // The station's beds that no stay holds on any night from arrival on,
    // as the server has them.
    QList<int> freeBeds(const QDate &arrival, int nights) const;
    int roomOf(int bed) const;
    int priceCategoryOf(int bed) const;

    // "Move bed" from the menu of the person on bed, a bed of wanted chosen
    // among those the list offers; the question about another price
    // category answered with answer. The bed chosen, or 0 when the list
    // offered none of them.
    int moveInEditor(DlgEditReservation *editor, int bed, const QList<int> &wanted, int answer);
    // The bed list from the menu of the person on bed (add or edit, by
    // command), the first bed of wanted it lists ticked, then Ok. The bed
    // ticked, or 0 when it listed none.
    int tickInBedList(DlgEditReservation *editor, int bed, int command, const QList<int> &wanted);
    // The grid shown from the night before arrival, the bar of the person on
    // bed dragged to the row of target and dropped on the arrival's night;
    // the question about another price category answered with answer.
    // What the grid refused, or nothing when the bar was dropped.
    QString dragInGrid(int bed, const QDate &arrival, int target, int answer);

private:
    clReplayStation &m_station;
};
