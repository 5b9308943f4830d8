#include "clConnectingDialog.h"

clConnectingDialog::clConnectingDialog(const QString &host)
    : QProgressDialog(tr("Connecting to server %1").arg(host), QString(), 0, Done)
{
    setCancelButton(nullptr);
    setMinimumDuration(0);
    setWindowModality(Qt::WindowModal);
    setWindowFlags((windowFlags() & ~Qt::WindowCloseButtonHint) | Qt::CustomizeWindowHint
                   | Qt::WindowStaysOnTopHint);
    setWindowTitle(tr("Connecting"));
    // Without its cancel button the dialog keeps the height it had with
    // one only as long as nothing lays it out anew; it is given the room its
    // text and bar need.
    setMinimumSize(sizeHint());
    resize(sizeHint());
}
