#pragma once

#include <memory>

class clReplayStation;
class SelvarinMainWindow;

// The whole program's main window against the local booking server, set up
// as the desk starts it: the admin logged in, the editors' services, the
// lookup lists and the hostel's dates read. The test adds its own settings
// (the update pass, a browser) before it shows the window. Ended, it closes
// every editor and the window before the update pass and the server stop.
class clMainWindowFixture
{
public:
    clMainWindowFixture();
    ~clMainWindowFixture();

    // False when the server or the replica could not be set up.
    bool isReady() const;
    clReplayStation &station() const { return *m_station; }
    SelvarinMainWindow *window() const { return m_window; }
    // Creates the window, starts it as the program does and shows it.
    SelvarinMainWindow *showWindow();

private:
    std::unique_ptr<clReplayStation> m_station;
    SelvarinMainWindow *m_window = nullptr;
};
