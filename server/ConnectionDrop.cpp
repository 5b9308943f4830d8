#include "ConnectionDrop.h"

#include <httplib.h>

#include <QDir>

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace server {

namespace {

struct Endpoint
{
    std::string address;
    int port = -1;
};

Endpoint numeric(const sockaddr_storage &address, socklen_t length)
{
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    Endpoint endpoint;
    if (getnameinfo(reinterpret_cast<const sockaddr *>(&address), length, host, sizeof(host), service,
                    sizeof(service), NI_NUMERICHOST | NI_NUMERICSERV)
        == 0) {
        endpoint.address = host;
        endpoint.port = std::stoi(service);
    }
    return endpoint;
}

bool sameEndpoint(const Endpoint &endpoint, const std::string &address, int port)
{
    return endpoint.port == port && endpoint.address == address;
}

// The library does not hand its socket to a handler: the request's own
// connection is the socket with its two addresses.
int socketOf(const httplib::Request &request)
{
    const QStringList descriptors = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : descriptors) {
        const int fd = name.toInt();
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        sockaddr_storage local {};
        sockaddr_storage peer {};
        socklen_t localLength = sizeof(local);
        socklen_t peerLength = sizeof(peer);
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLength) != 0
            || getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0)
            continue;
        if (sameEndpoint(numeric(local, localLength), request.local_addr, request.local_port)
            && sameEndpoint(numeric(peer, peerLength), request.remote_addr, request.remote_port))
            return fd;
    }
    return -1;
}

} // namespace

bool dropConnection(const httplib::Request &request)
{
    const int fd = socketOf(request);
    if (fd < 0)
        return false;
    // The peer learns at once that the connection ends. The descriptor then
    // stands for an empty device, so that the library's own writes, reads
    // and final close stay on a descriptor it owns.
    shutdown(fd, SHUT_RDWR);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0)
        return true;
    dup2(nothing, fd);
    close(nothing);
    return true;
}

} // namespace server
