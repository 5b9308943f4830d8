/*
 * Helpers for the reservation editors' passport reader tests: a replay station with the editors'
 * services, a fixed passport zone, and a timer that types the zone into the reader's input dialog.
 */
#include "clScanTyping.h"

#include "DlgEditReservation.h"
#include "DlgInput.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QApplication>
#include <QTextEdit>
#include <QTimer>

std::unique_ptr<clReplayStation> clScanTyping::station()
{
    auto station = std::make_unique<clReplayStation>();
    if (!station->isReady())
        return nullptr;
    DlgEditReservation::installEditorServices();
    moCommon::instance()->loadLookupLists();
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    moCommon::instance()->setPassReaderEnabled(true);
    return station;
}

QString clScanTyping::passport()
{
    return QStringLiteral("P<NLDVAN<DER<BERG<<JOHANNA<MARIA<<<<<<<<<<<<\n"
                          "XR4711<<<9NLD0002299F3101159<<<<<<<<<<<<<<<2\n");
}

void clScanTyping::type(const QString &typed, const std::function<bool()> &ready)
{
    auto *timer = new QTimer;
    // Polls every 10 ms until a DlgInput is the active modal widget and ready agrees, then stops,
    // deletes itself later and fills the dialog's textEdit.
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
