#pragma once

#include <QString>

// One guest category of the hostel, ticked when the guest belongs to it.
struct EditGuestCategoryRow
{
    QString name;
    bool ticked = false;
    int number = 0; // kat_gast_id
};
