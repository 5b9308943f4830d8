/*
 * Routes finished documents to the desktop, with a replaceable desk for tests. current returns the
 * installed desk when there is one, else a system desk created on first use. The system desk opens
 * files through the desktop services, prints by starting a detached program, and hands clipboard
 * text to the application's thread. When opening or printing cannot start, the user gets a warning
 * naming the file and its folder.
 */
#include "clSystemDocumentDesk.h"

#include "clMsgBox.h"
#include "moCommon.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QUrl>

namespace {
// Set by install and never deleted here; null means the system desk.
clDocumentDesk *s_installed = nullptr;
}

clDocumentDesk &clDocumentDesk::current()
{
    static clSystemDocumentDesk systemDesk;
    return s_installed ? *s_installed : systemDesk;
}

void clDocumentDesk::install(clDocumentDesk *desk)
{
    s_installed = desk;
}

// The document is saved already: when no program takes it, the user is
// told where to find it.
void clSystemDocumentDesk::tellNotOpened(const char *key, const QString &path)
{
    const QFileInfo file(path);
    // %1 receives the file name and %2 its folder in native form.
    showMessage(QCoreApplication::translate("clSystemDocumentDesk", key)
                    .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())),
                QMessageBox::Warning, QMessageBox::Ok, QString());
}

void clSystemDocumentDesk::openFile(const QString &path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        tellNotOpened(QT_TRANSLATE_NOOP("clSystemDocumentDesk", "NoViewerForFile %1 %2"), path);
}

void clSystemDocumentDesk::printFile(const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    // On Windows the reader path comes from the service object and "/t" prints without a dialog;
    // elsewhere "lp" takes the file.
    const bool started = osId() == windowsOsId
        ? QProcess::startDetached(moCommon::instance()->acrobatPath(), {QStringLiteral("/t"), file})
        : QProcess::startDetached(QStringLiteral("lp"), {file});
    if (!started)
        tellNotOpened(QT_TRANSLATE_NOOP("clSystemDocumentDesk", "NoPrintProgramForFile %1 %2"), path);
}

// The clipboard belongs to the GUI thread.
void clSystemDocumentDesk::copyText(const QString &text)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application nothing is copied.
    if (!app)
        return;
    // With the application as context, a call from another thread is queued to the application's
    // thread.
    QMetaObject::invokeMethod(app, [text] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text, QClipboard::Clipboard);
    });
}
