#pragma once

#include <QByteArray>
#include <QString>

namespace server {

// The small HTML pages the server shows in a browser.
class HtmlPage
{
public:
    // A complete page; body is HTML, title is plain text.
    static QByteArray page(const QString &title, const QString &body);
    static QString paragraph(const QString &text);
};

} // namespace server
