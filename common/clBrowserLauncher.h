#pragma once

#include <QString>
#include <QStringList>

// Opens a server page (administration, card entry) in a browser window of its
// own: the browser configured in the local settings when it is switched on
// and present, otherwise Chrome or Chromium in application mode, otherwise
// the desktop's handler for web addresses. On Windows Chrome is looked up in
// the stored folder and the registry, and the user is asked for its folder.
//
// The platform side (starting a program, asking the user, the registry) is
// virtual so that tests can record what would be started.
class clBrowserLauncher
{
public:
    enum BrowserKind { ChromiumType, Firefox, OtherBrowser };

    clBrowserLauncher();
    virtual ~clBrowserLauncher();

    // True when no browser was started (also for an empty address).
    bool openUrl(const QString &url, const QString &configuredBrowser, bool configuredEnabled);

    // Folders searched for Chrome and Chromium; empty means the PATH.
    void setSearchPath(const QStringList &folders) { m_searchPath = folders; }
    // Windows looks for chrome.exe in the stored folder and the registry.
    void setWindowsDiscovery(bool on) { m_windowsDiscovery = on; }

    static BrowserKind browserKind(const QString &programPath);
    static QStringList browserArguments(BrowserKind kind, const QString &url);
    // The address without query, fragment and user: signed page links carry
    // their secret in the query.
    static QString addressForLog(const QString &url);
    static QString chromeDownloadAddress();

protected:
    virtual bool startDetached(const QString &program, const QStringList &arguments);
    virtual bool openWithDesktop(const QString &url);
    virtual QString askChromeFolder();
    virtual QString registryChromeFolder();
    virtual void log(const QString &line);

private:
    void startConfiguredBrowser(const QString &browser, const QString &url);
    bool openWithPathChrome(const QString &url);
    bool openWithWindowsChrome(const QString &url);
    QString findChromeFolder(const QString &stored);
    void rememberChromeFolder(const QString &folder);

    QStringList m_searchPath;
    bool m_windowsDiscovery;
};
