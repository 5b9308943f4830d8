#pragma once

namespace httplib {
struct Request;
} // namespace httplib

namespace server {

// Closes the connection a request came on before any byte of its answer is
// written, as a server that crashes or a proxy that gives up after reading
// the request. The HTTP library still writes its answer afterwards; it goes
// nowhere, and the library ends the connection as one the peer closed.
// False when the connection was not found.
bool dropConnection(const httplib::Request &request);

} // namespace server
