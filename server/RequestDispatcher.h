#pragma once

#include "EndpointRegistry.h"
#include "FaultInjector.h"
#include "FormBody.h"
#include "RecordReply.h"
#include "RequestJournal.h"

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace server {

class EndpointRegistry;
class ServerContext;
class ServerLog;

// Runs one HTTP request through the server's steps: scripted faults, body
// decoding, checksum, session, the endpoint's handler, the reply.
class RequestDispatcher
{
public:
    RequestDispatcher(const ServerContext &context, const EndpointRegistry &registry,
                      FaultInjector &faults, RequestJournal &journal, ServerLog &log);

    void handlePost(const httplib::Request &request, httplib::Response &response);
    // The stations' connection test: a GET of an endpoint, no body.
    void handleGet(const httplib::Request &request, httplib::Response &response);

private:
    bool applyTransportFault(const FaultInjector::Fault &fault, httplib::Response &response,
                             RequestJournal::Entry &entry);
    RecordReply answer(const QString &endpoint, const FormBody &form);
    void sendPage(const EndpointRegistry::PageHandler &page, const QMap<QString, QString> &fields,
                  httplib::Response &response, RequestJournal::Entry &entry);
    void send(const RecordReply &reply, httplib::Response &response, RequestJournal::Entry &entry);
    void finish(const RequestJournal::Entry &entry, const QString &stationName);
    void dropIfScripted(const FaultInjector::Fault &fault, const httplib::Request &request);

    const ServerContext &m_context;
    const EndpointRegistry &m_registry;
    FaultInjector &m_faults;
    RequestJournal &m_journal;
    ServerLog &m_log;
};

} // namespace server
