#pragma once

#include "EndpointCall.h"
#include "RecordReply.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

#include <functional>

namespace server {

// The endpoints the server answers, by name ("login.php"). Each group of
// endpoints is a class of its own that adds its handlers here (see
// EndpointGroup); the dispatcher checks the checksum and the session before
// a handler runs.
class EndpointRegistry
{
public:
    enum class SessionRule {
        // "invalid session" unless the request carries a live session.
        Required,
        // The session is looked up when there is one, but not demanded.
        Optional,
    };
    using Handler = std::function<RecordReply(const EndpointCall &)>;

    struct Entry
    {
        SessionRule sessionRule = SessionRule::Required;
        Handler handler;
    };

    void add(const QString &endpoint, SessionRule rule, Handler handler);
    const Entry *find(const QString &endpoint) const;

    // Pages opened in a browser: a GET with a query answers HTML. The page
    // checks what the query carries itself (no form checksum, no session
    // field rule).
    using PageHandler = std::function<QByteArray(const QMap<QString, QString> &query)>;
    void addPage(const QString &endpoint, PageHandler handler);
    const PageHandler *findPage(const QString &endpoint) const;
    // What a page's form posts back to the page (its fields in the body, so
    // that nothing typed lands in an address); answers HTML as well.
    void addPageForm(const QString &endpoint, PageHandler handler);
    const PageHandler *findPageForm(const QString &endpoint) const;

private:
    QHash<QString, Entry> m_entries;
    QHash<QString, PageHandler> m_pages;
    QHash<QString, PageHandler> m_pageForms;
};

} // namespace server
