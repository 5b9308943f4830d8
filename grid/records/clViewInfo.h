#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>

// The description of one grid view: which nights it shows, which rows, and
// what the cells and row headers carry. A plain value, copied on every
// hand-over; stored views are hostel settings "view" plus the number.
class clViewInfo
{
public:
    static constexpr int MaxNights = 379;

    clViewInfo();

    // Takes d only when it lies inside the local calendar.
    void setStartDate(const QDate &d);
    // Takes n only when 1 <= n <= MaxNights.
    void setNights(int n);
    QDate startDate() const { return m_startDate; }
    int nights() const { return m_nights; }
    QDate addDays(int n) const { return m_startDate.addDays(n); }

    // The stored form; the first day is kept as its distance from the business
    // date, so a stored view always opens at the same distance from today.
    QString toMap() const;
    // Overwrites every stored field from a stored form; viewNumber stays.
    void fromMap(const QString &stored);

    // Comma-separated ids of the price categories (or, with zimmerlist, the
    // rooms) whose rows are shown; empty means all.
    QString showKat;
    QString viewName;
    bool roomView = false;
    bool showMatratzen = false;
    bool showInfos = true;
    bool useRoomColor = false;
    bool showBedInfo = false;
    bool zimmerlist = false;
    // 1 to 18 for a stored view, 0 otherwise.
    int viewNumber = 0;

private:
    static bool insideCalendar(const QDate &d);

    QDate m_startDate;
    int m_nights = 8;
};

Q_DECLARE_METATYPE(clViewInfo)
