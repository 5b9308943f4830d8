#pragma once

// The states of a reservation as the tables store them (treservation.status).
namespace ReservationStatus {
enum : int {
    Normal = 0,
    Provisorisch = 1,
    Fix = 2,
    CheckIn = 3,
    NoShow = 4,
    Storno = 5,
    CheckedOut = 6
};
} // namespace ReservationStatus
