/*
 * Hands a URL to clBrowserLauncher along with the configured browser path and whether that path is
 * enabled.
 */
#include "moCommon.h"

#include "clBrowserLauncher.h"

bool moCommon::openUrlInBrowser(const QString &url)
{
    clBrowserLauncher launcher;
    return launcher.openUrl(url, browserPath(), isBrowserPathEnabled());
}
