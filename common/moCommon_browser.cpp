/*
 * Opens web addresses and other links and builds the texts shown when nothing opens them. Links go
 * through an installable desktop opener, kept in one process-wide slot, or through
 * QDesktopServices when that slot is empty. A link that does not open is logged and shown to the
 * user as a warning.
 */
#include "moCommon.h"

#include "clBrowserLauncher.h"
#include "clMsgBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

bool moCommon::openUrlInBrowser(const QString &url)
{
    clBrowserLauncher launcher;
    // The launcher's result is passed back unchanged and a true result counts as failure here; an
    // empty address never brings up the warning.
    const bool failed = launcher.openUrl(url, browserPath(), isBrowserPathEnabled());
    // Without a word the user would wait for a window that never comes. The
    // address is named without its query, which may carry a session.
    if (failed && !url.isEmpty())
        showMessage(tr("NoBrowserStarted %1").arg(clBrowserLauncher::addressForLog(url)),
                    QMessageBox::Warning, QMessageBox::Ok, QString());
    return failed;
}

namespace {

moCommon::DesktopOpener &desktopOpener()
{
    static moCommon::DesktopOpener opener;
    return opener;
}

} // namespace

void moCommon::setDesktopOpener(const DesktopOpener &opener)
{
    desktopOpener() = opener;
}

bool moCommon::openWithDesktop(const QUrl &url, const QString &notOpened)
{
    const DesktopOpener &opener = desktopOpener();
    if (opener ? opener(url) : QDesktopServices::openUrl(url))
        return true;
    writeLog(QStringLiteral("No program opened a link of the kind ") + url.scheme());
    showMessage(notOpened, QMessageBox::Warning, QMessageBox::Ok, QString());
    return false;
}

QString moCommon::noBrowserText(const QString &address)
{
    return tr("NoBrowserForPage %1").arg(address);
}

QString moCommon::noProgramForFileText(const QString &path)
{
    return tr("NoProgramForFile %1").arg(QDir::toNativeSeparators(path));
}
