#include "clSystemDocumentDesk.h"

#include "moCommon.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QUrl>

namespace {
const int windowsOsId = 3;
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

void clSystemDocumentDesk::openFile(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void clSystemDocumentDesk::printFile(const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    if (osId() == windowsOsId)
        QProcess::startDetached(moCommon::instance()->acrobatPath(), {QStringLiteral("/t"), file});
    else
        QProcess::startDetached(QStringLiteral("lp"), {file});
}

// The clipboard belongs to the GUI thread.
void clSystemDocumentDesk::copyText(const QString &text)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [text] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text, QClipboard::Clipboard);
    });
}
