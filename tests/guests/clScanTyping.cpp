#include "clScanTyping.h"

#include "DlgInput.h"

#include <QApplication>
#include <QTextEdit>
#include <QTimer>

QString clScanTyping::passport()
{
    return QStringLiteral("P<NLDVAN<DER<BERG<<JOHANNA<MARIA<<<<<<<<<<<<\n"
                          "XR4711<<<9NLD0002299F3101159<<<<<<<<<<<<<<<2\n");
}

void clScanTyping::type(const QString &typed, const std::function<bool()> &ready)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, typed, ready] {
        auto *dialog = qobject_cast<DlgInput *>(QApplication::activeModalWidget());
        if (!dialog || !ready())
            return;
        timer->stop();
        timer->deleteLater();
        dialog->findChild<QTextEdit *>(QStringLiteral("textEdit"))->setPlainText(typed);
    });
    timer->start(10);
}
