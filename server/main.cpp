#include "BookingServer.h"
#include "ServerOptions.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <pthread.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// A download's statements and replies are blocks of up to about ten
// megabytes. glibc maps such a block apart and unmaps it when freed, and
// trims its heaps, until its own limits have risen after the first ones:
// the first downloads after a start would touch all that memory for the
// first time again (about 15 000 page faults against 5 000 later). The
// largest allowed block size, and room for two downloads' blocks at once.
void keepFreedBlocks()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
} // namespace

int main(int argc, char *argv[])
{
    keepFreedBlocks();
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
