#include "BookingServer.h"
#include "ServerOptions.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("selvarin-server"));

    server::ServerOptions options;
    if (!options.parse(app.arguments())) {
        QTextStream(stderr) << options.errorString() << '\n';
        return 2;
    }
    server::BookingServer bookingServer(options.config());
    for (const auto &fault : options.faults())
        bookingServer.faults().add(fault);
    if (!bookingServer.serve()) {
        QTextStream(stderr) << "selvarin-server: " << bookingServer.errorString() << '\n';
        return 1;
    }
    return 0;
}
