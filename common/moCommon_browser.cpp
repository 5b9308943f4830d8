#include "moCommon.h"

#include "clBrowserLauncher.h"
#include "clMsgBox.h"

bool moCommon::openUrlInBrowser(const QString &url)
{
    clBrowserLauncher launcher;
    const bool failed = launcher.openUrl(url, browserPath(), isBrowserPathEnabled());
    // Without a word the user would wait for a window that never comes. The
    // address is named without its query, which may carry a session.
    if (failed && !url.isEmpty())
        showMessage(tr("NoBrowserStarted %1").arg(clBrowserLauncher::addressForLog(url)),
                    QMessageBox::Warning, QMessageBox::Ok, QString());
    return failed;
}
