#pragma once

#include <QString>

#include <array>

// One hit of the reservation search: the texts of its eight columns.
struct FindReservationResultRow
{
    std::array<QString, 8> texts;
};
