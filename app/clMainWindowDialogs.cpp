/*
 * Connects the main window's menu request signals to the dialogs that answer them. The window is
 * the context object, so these connections end when the window is destroyed.
 */
#include "clMainWindowDialogs.h"

#include "DlgAboutSelvarin.h"
#include "DlgCheckUpdate.h"
#include "DlgLanguage.h"
#include "DlgLocalSettings.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "moCommon.h"

void clMainWindowDialogs::connectTo(SelvarinMainWindow *window)
{
    QObject::connect(window, &SelvarinMainWindow::signalCheckUpdateRequested, window,
                     &DlgCheckUpdate::execCheckUpdate);
    QObject::connect(window, &SelvarinMainWindow::signalLocalSettingsRequested, window, [window] {
        if (DlgLocalSettings::execSettings())
            window->localSettingsChanged();
    });
    QObject::connect(window, &SelvarinMainWindow::signalLanguageRequested, window, [window] {
        const int language = DlgLanguage::execSelectLanguage();
        // A cancelled language dialog leaves the language and the settings unchanged.
        if (language == DlgLanguage::NoChoice)
            return;
        // From now on the program keeps this language, whatever the system's.
        moCommon::instance()->setLanguageChosen(true);
        window->loadLanguage(language, false);
        // The settings are written only when a data layer exists.
        if (clDB *db = clDB::instance())
            db->WriteSettings();
    });
    QObject::connect(window, &SelvarinMainWindow::signalAboutRequested, window, &showAbout);
}

void clMainWindowDialogs::showAbout()
{
    // The about dialog runs modally on the stack and is destroyed on return.
    DlgAboutSelvarin dialog;
    dialog.exec();
}
