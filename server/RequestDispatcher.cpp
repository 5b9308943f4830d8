/*
 * Turns each HTTP request into a journal entry, a log line and an answer. A POST goes through the
 * fault script first, then page forms, then the endpoint table, where the checksum and session are
 * checked before the handler runs, and then any fault that acts after the handler. A GET answers a
 * page when it has a query and a short "server" reply otherwise. Every path ends in finish, which
 * writes the journal and the log. A scripted drop always comes after finish, so the entry exists
 * before the client sees the close.
 */
#include "RequestDispatcher.h"

#include "ConnectionDrop.h"
#include "EndpointRegistry.h"
#include "FaultInjector.h"
#include "ServerContext.h"
#include "ServerLog.h"

#include <httplib.h>

#include <exception>

namespace server {

namespace {

const char *const replyContentType = "text/plain; charset=utf-8";
// Compressing a large reply (a database chunk, a document) costs both ends
// more time than it saves on the loopback connection the server listens on;
// the HTTP library compresses text types only.
const char *const uncompressedContentType = "application/octet-stream";
// Replies of 262144 bytes or more are streamed with the non-text type, so the library does not
// compress them; smaller ones go out inline as text.
const int uncompressedFromBytes = 256 * 1024;
// Length announced by a cut-off answer; none of it is sent.
const size_t cutOffLength = 64;

// The status line and headers go out, the announced body never does.
void cutOff(httplib::Response &response)
{
    // The provider returns false on its first call, so the library stops after the headers, which
    // announce 64 body bytes.
    response.set_content_provider(
        cutOffLength, replyContentType,
        [](size_t, size_t, httplib::DataSink &) { return false; });
}

// The answer to a request whose handler failed: nothing was stored.
RecordReply handlerFailure()
{
    return RecordReply::failure(QStringLiteral("internal error"));
}

// finish compares outcomes against this exact text and leaves such requests out of the journal.
QString droppedOutcome()
{
    return QStringLiteral("dropped");
}

QString dropOutcome()
{
    return QStringLiteral("cut before the answer");
}

QString endpointOf(const httplib::Request &request)
{
    // This is the first capture group of the route pattern the request matched, so every route
    // must capture the endpoint name there.
    return QString::fromStdString(request.matches[1]);
}

RequestJournal::Entry newEntry(const char *method, const httplib::Request &request)
{
    RequestJournal::Entry entry;
    entry.received = QDateTime::currentDateTime();
    entry.method = QString::fromLatin1(method);
    entry.endpoint = endpointOf(request);
    // The peer is written as "address:port".
    entry.peer = QStringLiteral("%1:%2").arg(QString::fromStdString(request.remote_addr)).arg(request.remote_port);
    return entry;
}

} // namespace

RequestDispatcher::RequestDispatcher(const ServerContext &context, const EndpointRegistry &registry,
                                     FaultInjector &faults, RequestJournal &journal, ServerLog &log)
    : m_context(context)
    , m_registry(registry)
    , m_faults(faults)
    , m_journal(journal)
    , m_log(log)
{
}

void RequestDispatcher::handlePost(const httplib::Request &request, httplib::Response &response)
{
    RequestJournal::Entry entry = newEntry("POST", request);
    const QString endpoint = entry.endpoint;
    // The raw body and the parsed fields are journaled even when the checksum is bad. answer
    // checks the checksum again on its own.
    entry.body = QByteArray::fromStdString(request.body);
    const FormBody form = FormBody::parse(entry.body);
    entry.fields = form.fields();
    entry.checksumValid = form.hasValidChecksum();
    const QString stationName = form.value(QStringLiteral("db_station_name"));

    // Kinds handled by applyTransportFault end the request here. The CommitThen kinds fall through
    // its default branch, so the handler runs first.
    const auto fault = m_faults.takePostFault(endpoint, entry.fields);
    if (fault && applyTransportFault(*fault, response, entry)) {
        finish(entry, stationName);
        dropIfScripted(*fault, request);
        return;
    }
    // Page forms are looked up before the endpoint table. A form therefore skips the checksum and
    // session checks, and its entry has an empty station name.
    if (const EndpointRegistry::PageHandler *pageForm = m_registry.findPageForm(endpoint)) {
        // A form's fields are not journaled: they carry the session and what was typed.
        entry.body.clear();
        entry.fields.clear();
        sendPage(*pageForm, form.fields(), response, entry);
        finish(entry, QString());
        return;
    }
    // This check is a precondition of answer, which dereferences the registry entry without
    // testing it.
    if (!m_registry.find(endpoint)) {
        response.status = 404;
        entry.outcome = QStringLiteral("status 404");
        finish(entry, stationName);
        return;
    }
    RecordReply reply = answer(endpoint, form);
    // This strips "reservation_id" from every handler reply while the fault is set, including
    // failures.
    if (m_faults.omitsReservationId())
        reply = reply.without(QStringLiteral("reservation_id"));
    // In this branch and the next two, the handler has already run and stored its change, and only
    // the answer is withheld.
    if (fault && fault->kind == FaultInjector::Kind::CommitThenClose) {
        cutOff(response);
        entry.outcome = reply.res() + QStringLiteral(", closed");
        finish(entry, stationName);
        return;
    }
    if (fault && fault->kind == FaultInjector::Kind::CommitThenDrop) {
        cutOff(response);
        entry.outcome = reply.res() + QStringLiteral(", ") + dropOutcome();
        finish(entry, stationName);
        dropIfScripted(*fault, request);
        return;
    }
    // When the sleep completes, the normal reply follows after the delay. The ", dropped" suffix
    // here differs from droppedOutcome, so such a request is still journaled.
    if (fault && fault->kind == FaultInjector::Kind::CommitThenDelay && !m_faults.sleep(fault->delayMs)) {
        cutOff(response);
        entry.outcome = reply.res() + QStringLiteral(", dropped");
        finish(entry, stationName);
        return;
    }
    send(reply, response, entry);
    finish(entry, stationName);
}

void RequestDispatcher::handleGet(const httplib::Request &request, httplib::Response &response)
{
    RequestJournal::Entry entry = newEntry("GET", request);
    const QString endpoint = entry.endpoint;
    const EndpointRegistry::PageHandler *page = m_registry.findPage(endpoint);
    const auto fault = m_faults.takeTransportFault(endpoint);
    const bool faulted = fault && applyTransportFault(*fault, response, entry);
    if (!faulted) {
        // A page only answers when query parameters are present. A bare GET of a page or an
        // endpoint gets the connection-test reply.
        if (page && !request.params.empty()) {
            QMap<QString, QString> query;
            for (const auto &param : request.params)
                query.insert(QString::fromStdString(param.first), QString::fromStdString(param.second));
            sendPage(*page, query, response, entry);
        } else if (m_registry.find(endpoint) || page) {
            send(RecordReply::ok().set(QStringLiteral("server"), QStringLiteral("selvarin-server")),
                 response, entry);
        } else {
            response.status = 404;
            entry.outcome = QStringLiteral("status 404");
        }
    }
    finish(entry, QString());
    // This runs after finish for the same reason as in handlePost: the journal must hold the
    // request before the connection closes.
    if (faulted)
        dropIfScripted(*fault, request);
}

// The query's values are not journaled: a signed page carries the session.
void RequestDispatcher::sendPage(const EndpointRegistry::PageHandler &page, const QMap<QString, QString> &fields,
                                 httplib::Response &response, RequestJournal::Entry &entry)
{
    QByteArray html;
    try {
        html = page(fields);
    } catch (const std::exception &error) {
        m_log.line(QStringLiteral("page %1 failed: %2").arg(entry.endpoint, QString::fromUtf8(error.what())));
    }
    // An empty page counts as a failure just like an exception: status 500 with an empty body.
    response.status = html.isEmpty() ? 500 : 200;
    response.set_content(html.constData(), static_cast<size_t>(html.size()), "text/html; charset=utf-8");
    entry.outcome = html.isEmpty() ? QStringLiteral("status 500") : QStringLiteral("page");
}

// Faults that act before the handler; true when the request ends here.
bool RequestDispatcher::applyTransportFault(const FaultInjector::Fault &fault, httplib::Response &response,
                                            RequestJournal::Entry &entry)
{
    switch (fault.kind) {
    case FaultInjector::Kind::Delay:
        // When the sleep runs its full length, false lets the request go on to its normal
        // handling.
        if (m_faults.sleep(fault.delayMs))
            return false;
        // The script that delayed it is over: no answer, no journal entry.
        cutOff(response);
        entry.outcome = droppedOutcome();
        return true;
    case FaultInjector::Kind::NoAnswer:
        // The fault injector's hold runs first, then the answer is cut off.
        m_faults.hold();
        cutOff(response);
        entry.outcome = QStringLiteral("no answer");
        return true;
    case FaultInjector::Kind::HttpStatus:
        response.status = fault.status;
        response.set_content("scripted failure", replyContentType);
        entry.outcome = QStringLiteral("status %1").arg(fault.status);
        return true;
    case FaultInjector::Kind::CloseConnection:
        cutOff(response);
        entry.outcome = QStringLiteral("closed");
        return true;
    case FaultInjector::Kind::ServerFailure:
        send(handlerFailure(), response, entry);
        return true;
    case FaultInjector::Kind::Refusal:
        // This is a refusal inside a well-formed answer: status 200, with the reply's "res" from
        // ok and the fault's reason in "error".
        send(RecordReply::ok().set(QStringLiteral("error"), fault.reason), response, entry);
        return true;
    case FaultInjector::Kind::Drop:
        cutOff(response);
        entry.outcome = dropOutcome();
        return true;
    default:
        return false;
    }
}

RecordReply RequestDispatcher::answer(const QString &endpoint, const FormBody &form)
{
    // The checksum is checked before the session, so a bad checksum is reported even without a
    // session.
    if (!form.hasValidChecksum())
        return RecordReply::verdict(QStringLiteral("invalid checksum"));
    const EndpointRegistry::Entry *target = m_registry.find(endpoint);
    const FormBody sent =
        m_faults.ignoresCrossChangeHold() ? form.without(QStringLiteral("crosschange_hold")) : form;
    EndpointCall call{endpoint, sent, std::nullopt};
    call.session = m_context.sessions().find(form.value(QStringLiteral("session")));
    // takeInvalidSession is only asked when a session was found, because of the short-circuit.
    if (target->sessionRule == EndpointRegistry::SessionRule::Required
        && (!call.session || m_faults.takeInvalidSession(endpoint))) {
        return RecordReply::verdict(QStringLiteral("invalid session"));
    }
    try {
        // A server of the older kind does not say at the login that it keeps such saves either.
        const RecordReply reply = target->handler(call);
        return m_faults.ignoresCrossChangeHold() ? reply.without(QStringLiteral("crosschange_hold")) : reply;
    } catch (const std::exception &error) {
        m_log.line(QStringLiteral("handler of %1 failed: %2").arg(endpoint, QString::fromUtf8(error.what())));
        return handlerFailure();
    }
}

void RequestDispatcher::send(const RecordReply &reply, httplib::Response &response,
                             RequestJournal::Entry &entry)
{
    const QByteArray text = reply.toUtf8();
    // The status is 200 even for failure replies; the outcome lies in "res".
    response.status = 200;
    entry.outcome = reply.res();
    if (text.size() < uncompressedFromBytes) {
        response.set_content(text.constData(), static_cast<size_t>(text.size()), replyContentType);
        return;
    }
    // Written from the reply's own bytes: the library's body would be a copy
    // of tens of megabytes for a dump chunk.
    response.set_content_provider(static_cast<size_t>(text.size()), uncompressedContentType,
                                  [text](size_t offset, size_t length, httplib::DataSink &sink) {
                                      return sink.write(text.constData() + offset, length);
                                  });
}

// After the journal has the request: a client that sees the close at once
// finds it there. Whatever the library writes afterwards goes nowhere.
void RequestDispatcher::dropIfScripted(const FaultInjector::Fault &fault, const httplib::Request &request)
{
    // Only Drop and CommitThenDrop close the socket. Other faults end with the library's own
    // handling of the cut-off answer.
    const bool drop = fault.kind == FaultInjector::Kind::Drop || fault.kind == FaultInjector::Kind::CommitThenDrop;
    if (drop && !dropConnection(request))
        m_log.line(QStringLiteral("%1: connection not found, cut after the headers").arg(endpointOf(request)));
}

void RequestDispatcher::finish(const RequestJournal::Entry &entry, const QString &stationName)
{
    // Only the exact outcome "dropped" is skipped. The log line, such as "GET name station= ->
    // status 404", is always written.
    if (entry.outcome != droppedOutcome())
        m_journal.record(entry);
    m_log.line(QStringLiteral("%1 %2 station=%3 -> %4")
                   .arg(entry.method, entry.endpoint, stationName, entry.outcome));
}

} // namespace server
