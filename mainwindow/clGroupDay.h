#pragma once

#include <QColor>
#include <QDate>
#include <QString>

// One day of one group row above the grid: the group the hostel calendar
// gives that day, with its shown name and colour.
class clGroupDay
{
public:
    QDate day;
    QString groupId;
    QString displayName;
    QColor color;
};
