#include "clMainWindowDialogs.h"

#include "DlgAboutSelvarin.h"
#include "DlgCheckUpdate.h"
#include "DlgLanguage.h"
#include "DlgLocalSettings.h"
#include "SelvarinMainWindow.h"

void clMainWindowDialogs::connectTo(SelvarinMainWindow *window)
{
    QObject::connect(window, &SelvarinMainWindow::signalCheckUpdateRequested, window,
                     &DlgCheckUpdate::execCheckUpdate);
    QObject::connect(window, &SelvarinMainWindow::signalLocalSettingsRequested, window, [window] {
        if (DlgLocalSettings::execSettings())
            window->localSettingsChanged();
    });
    QObject::connect(window, &SelvarinMainWindow::signalLanguageRequested, window,
                     [window] { window->loadLanguage(DlgLanguage::execSelectLanguage(), false); });
    QObject::connect(window, &SelvarinMainWindow::signalAboutRequested, window, &showAbout);
}

void clMainWindowDialogs::showAbout()
{
    DlgAboutSelvarin dialog;
    dialog.exec();
}
