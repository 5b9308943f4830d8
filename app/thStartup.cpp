/*
 * Sleeps 100 ms on its own thread, then signals the splash.
 */
#include "thStartup.h"

void thStartup::run()
{
    msleep(100);
    emit signalInitSplash();
}
