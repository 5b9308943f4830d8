#pragma once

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

private:
    ReservationModel *m_model = nullptr;
    ReservationView *m_view = nullptr;
};
