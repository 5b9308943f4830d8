/*
 * Keeps three hash tables keyed by endpoint name: handlers with their session rule, browser pages,
 * and page form posts. Adding a name again replaces its earlier entry in that table.
 */
#include "EndpointRegistry.h"

namespace server {

void EndpointRegistry::add(const QString &endpoint, SessionRule rule, Handler handler)
{
    m_entries.insert(endpoint, Entry{rule, std::move(handler)});
}

const EndpointRegistry::Entry *EndpointRegistry::find(const QString &endpoint) const
{
    const auto it = m_entries.constFind(endpoint);
    // The pointer goes into the table itself and is nullptr for an unknown name; a later add may
    // invalidate it.
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

void EndpointRegistry::addPage(const QString &endpoint, PageHandler handler)
{
    m_pages.insert(endpoint, std::move(handler));
}

const EndpointRegistry::PageHandler *EndpointRegistry::findPage(const QString &endpoint) const
{
    const auto it = m_pages.constFind(endpoint);
    return it == m_pages.constEnd() ? nullptr : &it.value();
}

void EndpointRegistry::addPageForm(const QString &endpoint, PageHandler handler)
{
    m_pageForms.insert(endpoint, std::move(handler));
}

const EndpointRegistry::PageHandler *EndpointRegistry::findPageForm(const QString &endpoint) const
{
    const auto it = m_pageForms.constFind(endpoint);
    return it == m_pageForms.constEnd() ? nullptr : &it.value();
}

} // namespace server
