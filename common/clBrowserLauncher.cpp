/*
 * Picks and starts a browser for an address: openUrl tries the configured program first, then
 * either the Windows lookup (stored folder, registry, asking the user) or a search for the
 * chromeNames programs, then the desktop handler. On Windows the folder found is kept in the local
 * settings and rewritten only when it changes. Each start is logged with the address cut down by
 * addressForLog.
 */
#include "clBrowserLauncher.h"

#include "dlgSelectAppPath.h"
#include "moCommon.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Key of the local setting that holds the last folder found to contain chrome.exe; an empty value
// means none.
const QString chromeFolderValue = QStringLiteral("chromepath");
const QString chromeProgram = QStringLiteral("chrome.exe");

// Searched in this order on the PATH of a desktop without the registry.
const char *const chromeNames[] = {"chromium", "chromium-browser", "google-chrome",
                                   "google-chrome-stable"};

// An empty path counts as no file.
bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// Windows discovery follows the platform built for; setWindowsDiscovery can switch it.
clBrowserLauncher::clBrowserLauncher()
#ifdef Q_OS_WIN
    : m_windowsDiscovery(true)
#else
    : m_windowsDiscovery(false)
#endif
{
}

clBrowserLauncher::~clBrowserLauncher() = default;

QString clBrowserLauncher::chromeDownloadAddress()
{
    return QStringLiteral("https://www.google.com/chrome/");
}

clBrowserLauncher::BrowserKind clBrowserLauncher::browserKind(const QString &programPath)
{
    const QString name = QFileInfo(programPath).fileName().toLower();
    // The ChromiumType names are checked before firefox: "msedge.exe" contains "msedge" and gives
    // ChromiumType, "firefox.exe" gives Firefox, and any other name gives OtherBrowser.
    for (const char *chromium : {"chrome", "msedge", "brave", "chromium"}) {
        if (name.contains(QLatin1String(chromium)))
            return ChromiumType;
    }
    return name.contains(QLatin1String("firefox")) ? Firefox : OtherBrowser;
}

QStringList clBrowserLauncher::browserArguments(BrowserKind kind, const QString &url)
{
    switch (kind) {
    case ChromiumType:
        // ChromiumType gets the whole address in the single --app= argument; Firefox gets the flag
        // and the address as two arguments.
        return {QStringLiteral("--app=") + url};
    case Firefox:
        return {QStringLiteral("-url"), url};
    default:
        return {url};
    }
}

QString clBrowserLauncher::addressForLog(const QString &url)
{
    // The query (such as ?sig=x), the fragment and the user info are dropped, leaving scheme, host
    // and path.
    return QUrl(url)
        .adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString();
}

bool clBrowserLauncher::openUrl(const QString &url, const QString &configuredBrowser,
                                bool configuredEnabled)
{
    if (url.isEmpty())
        return true;
    if (configuredEnabled && isFile(configuredBrowser)) {
        startConfiguredBrowser(configuredBrowser, url);
        // Using the configured browser empties the stored folder, so a later lookup without it
        // starts again at the registry.
        if (m_windowsDiscovery)
            rememberChromeFolder(QString());
        return false;
    }
    return m_windowsDiscovery ? openWithWindowsChrome(url) : openWithPathChrome(url);
}

void clBrowserLauncher::startConfiguredBrowser(const QString &browser, const QString &url)
{
    const BrowserKind kind = browserKind(browser);
    const QString shownAddress = addressForLog(url);
    if (kind == ChromiumType)
        log(browser + QStringLiteral(" --app=") + shownAddress);
    else if (kind == Firefox)
        log(browser + QStringLiteral(" -url ") + shownAddress);
    else
        log(browser + QStringLiteral(" ") + shownAddress);
    // A browser that fails to start still counts as started: nothing can
    // tell a slow start from a failed one.
    startDetached(browser, browserArguments(kind, url));
}

bool clBrowserLauncher::openWithPathChrome(const QString &url)
{
    // Names are tried in chromeNames order and the first executable found wins; findExecutable
    // searches the system PATH when m_searchPath is empty.
    for (const char *name : chromeNames) {
        const QString program =
            QStandardPaths::findExecutable(QString::fromLatin1(name), m_searchPath);
        if (!program.isEmpty()) {
            log(program + QStringLiteral(" --app=") + addressForLog(url));
            startDetached(program, browserArguments(ChromiumType, url));
            return false;
        }
    }
    log(QStringLiteral("desktop handler ") + addressForLog(url));
    // The result is true only when the desktop handler also fails to open the address.
    return !openWithDesktop(url);
}

bool clBrowserLauncher::openWithWindowsChrome(const QString &url)
{
    const QString stored = moCommon::instance()->localValue(chromeFolderValue);
    const QString folder = findChromeFolder(stored);
    if (!folder.isEmpty()) {
        const QString program = folder + QLatin1Char('/') + chromeProgram;
        log(program + QStringLiteral(" --app=") + addressForLog(url) + QStringLiteral(" lokalpath=")
            + stored);
        startDetached(program, browserArguments(ChromiumType, url));
    }
    // Called with an empty folder as well, so a stored folder that no longer holds chrome.exe is
    // cleared when nothing else was found.
    rememberChromeFolder(folder);
    return folder.isEmpty();
}

void clBrowserLauncher::rememberChromeFolder(const QString &folder)
{
    // Writes only on a change, so repeated opens with the same folder leave the setting untouched.
    if (folder != moCommon::instance()->localValue(chromeFolderValue))
        moCommon::instance()->setLocalValue(chromeFolderValue, folder);
}

QString clBrowserLauncher::findChromeFolder(const QString &stored)
{
    // The stored folder is used only if it exists and holds chrome.exe; otherwise the registry,
    // then the user, is asked.
    if (!stored.isEmpty() && QDir(stored).exists() && isFile(stored + QLatin1Char('/') + chromeProgram))
        return stored;
    const QString registered = registryChromeFolder();
    if (!registered.isEmpty())
        return registered;
    const QString answer = askChromeFolder();
    // The dialog's answers "install" and "cancel" mean no folder; any other answer is returned as
    // the folder as given.
    if (answer == QLatin1String("install") || answer == QLatin1String("cancel"))
        return QString();
    return answer;
}

bool clBrowserLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool clBrowserLauncher::openWithDesktop(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

QString clBrowserLauncher::askChromeFolder()
{
    return dlgSelectAppPath::ask(QStringLiteral("Google Chrome"), chromeDownloadAddress());
}

QString clBrowserLauncher::registryChromeFolder()
{
#ifdef Q_OS_WIN
    const QString appPaths =
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths");
    QSettings registry(appPaths, QSettings::NativeFormat);
    // The Path value is read only when App Paths has a chrome.exe subkey (any letter case);
    // otherwise the result is empty.
    if (!registry.childGroups().contains(chromeProgram, Qt::CaseInsensitive))
        return QString();
    QSettings chrome(appPaths + QStringLiteral("\\") + chromeProgram, QSettings::NativeFormat);
    return chrome.value(QStringLiteral("Path")).toString();
#else
    return QString();
#endif
}

void clBrowserLauncher::log(const QString &line)
{
    moCommon::instance()->writeLog(line);
}
