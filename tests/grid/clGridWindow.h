#pragma once

#include <QDate>
#include <QModelIndex>
#include <QSize>
#include <QWidget>

class ReservationModel;
class ReservationView;

// The occupancy grid in a window of its own, loaded whole from the station's
// replica, for tests that click and paint the real view offscreen.
class clGridWindow : public QWidget
{
public:
    explicit clGridWindow(const QSize &size);

    ReservationModel *model() const { return m_model; }
    ReservationView *view() const { return m_view; }

    // Shows the window; false when it never became exposed.
    bool showExposed();

    // Shows the grid from the day before the date on, reloaded.
    void showDay(const QDate &date, bool roomView = false);
    // The first cell of the reservation's bar; invalid when none is shown.
    QModelIndex barOf(int resNr) const;

private:
    ReservationModel *m_model = nullptr;
    ReservationView *m_view = nullptr;
};
