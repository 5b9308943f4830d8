#pragma once

#include <QStringList>

class ReservationModel;

// A grid model as lines of text, to compare two models cell by cell.
class clModelLines
{
public:
    // Every role of every cell, the day headers, the spans and the bars'
    // values and details.
    static QStringList everything(ReservationModel &model);
};
