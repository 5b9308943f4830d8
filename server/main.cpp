#include "BookingServer.h"
#include "ServerOptions.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <pthread.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("selvarin-server"));

    server::ServerOptions options;
    if (!options.parse(app.arguments())) {
        QTextStream(stderr) << options.errorString() << '\n';
        return 2;
    }

    // Blocked before any thread starts, so that only sigwait() below sees
    // them and the server can stop in order.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    server::BookingServer bookingServer(options.config());
    for (const auto &fault : options.faults())
        bookingServer.faults().add(fault);
    if (!bookingServer.start()) {
        QTextStream(stderr) << "selvarin-server: " << bookingServer.errorString() << '\n';
        return 1;
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    bookingServer.stop();
    return 0;
}
