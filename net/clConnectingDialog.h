#pragma once

#include <QProgressDialog>

// The window that shows a reconnection to the server step by step (login,
// offline log, offline queue): it cannot be cancelled or closed, stays in
// front, and shows its text and bar whole.
class clConnectingDialog : public QProgressDialog
{
    Q_OBJECT

public:
    enum Step { Started = 1, LoggedIn, LogSent, QueueReplayed, Done };

    explicit clConnectingDialog(const QString &host);
};
