#pragma once

#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>

// One night shown as a column of the occupancy grid. The grid model creates
// the days, the data layer fills the figures (clDB::GetDayInfo), and the
// header asks for colour, text and tooltip.
class clDay : public QObject
{
    Q_OBJECT

public:
    explicit clDay(const QDate &date);

    // The day's colour in the header, today's against the given business date.
    QColor color(const QDate &businessDate) const;
    QString headerText() const;
    QString toolTip() const;

    QDate date;
    int freeExtraBeds = 0;
    int freeBeds = 0;
    QString note;
    int persons = 0;
    int priceGroup = 0;
};
