#pragma once

// What the reservation search needs of the occupancy grid, which lies above
// it: to bring a found reservation into view. The grid's view implements it.
class clReservationLocator
{
public:
    virtual ~clReservationLocator() = default;
    virtual void MoveToRes(int reservationNumber) = 0;
};
