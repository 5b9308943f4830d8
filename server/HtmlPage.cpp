/*
 * Builds the server's small browser pages as UTF-8 HTML. Titles and paragraph text are escaped; a
 * page body is inserted as given.
 */
#include "HtmlPage.h"

namespace server {

QByteArray HtmlPage::page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h1>%1</h1>\n%2\n</body></html>\n")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

QString HtmlPage::paragraph(const QString &text)
{
    return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace server
