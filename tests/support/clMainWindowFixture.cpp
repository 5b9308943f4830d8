/*
 * Sets up and tears down the whole main window on a replay station. The constructor logs the admin
 * in and loads the services, lists and date range only when the station is ready; the destructor
 * closes editors, then the window, then stops the update thread.
 */
#include "clMainWindowFixture.h"

#include "DlgEditReservation.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "clReplayStation.h"
#include "moCommon.h"

clMainWindowFixture::clMainWindowFixture()
    : m_station(new clReplayStation)
{
    // Without a ready station nothing else is set up.
    if (!m_station->isReady())
        return;
    m_station->useUser(QStringLiteral("admin"), true);
    DlgEditReservation::installEditorServices();
    moCommon::instance()->loadLookupLists();
    m_station->db()->ReadDateRange();
}

// Editors first: they hold the window's models and the replica.
clMainWindowFixture::~clMainWindowFixture()
{
    // Each open editor is destroyed at once, before the window they draw on.
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
    // m_window is null when showWindow was never called.
    delete m_window;
    if (m_station->db())
        m_station->db()->StopUpdateThread();
}

bool clMainWindowFixture::isReady() const
{
    return m_station->isReady();
}

SelvarinMainWindow *clMainWindowFixture::showWindow()
{
    m_window = new SelvarinMainWindow;
    m_window->InitSelvarin();
    m_window->show();
    return m_window;
}
