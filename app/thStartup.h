#pragma once

#include <QThread>

// Lets the splash window paint once before the start sequence begins: it
// only sleeps briefly and then signals the GUI thread.
class thStartup : public QThread
{
    Q_OBJECT

signals:
    void signalInitSplash();

protected:
    void run() override;
};
