#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

class QTableView;

// The occupancy grid as a receptionist reads it off the screen: the nights
// from the day headers' texts (day and month, the year over the names), the
// beds from the names drawn in each row, the bars from the cells the view
// draws, spanned over their nights and labelled with their reservation.
// Nothing is taken from the grid's own lookups, so a grid that draws a bar
// on another bed or night than it books is seen. Read anew for each use:
// the grid's days and rows change under the keys.
class clDrawnGrid
{
public:
    struct Bed
    {
        int id = 0;
        bool extra = false;
    };
    // A bar as drawn: its first shown night, the nights it spans and the
    // reservation number its label ends with (0 when the label shows none).
    struct Bar
    {
        int column = 0;
        int nights = 0;
        int resNr = 0;
        bool isValid() const { return nights > 0; }
    };

    // bedsByName: the server's beds by the name the grid shows for each.
    clDrawnGrid(const QTableView *view, const QHash<QString, Bed> &bedsByName);

    int rowCount() const;
    // Columns of nights are 1 to nightColumns().
    int nightColumns() const { return m_nights.size(); }
    // The night the column's header names; invalid for the names' column.
    QDate night(int column) const;
    // The column whose header names the night, -1 when it is not shown.
    int column(const QDate &night) const;
    Bed bed(int row) const;
    // The row that names the bed, -1 when none does.
    int row(int bedId) const;
    // The bar drawn over the cell; invalid when the cell is drawn free.
    Bar barOn(int row, int column) const;
    bool isFree(int row, int column) const { return !barOn(row, column).isValid(); }
    // A regular bed's nights from the column on, all drawn free.
    bool nightsFree(int row, int column, int nights) const;

private:
    void readNights();

    const QTableView *m_view;
    QHash<QString, Bed> m_beds;
    QVector<QDate> m_nights;
};
