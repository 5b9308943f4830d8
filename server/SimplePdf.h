#pragma once

#include <QByteArray>
#include <QStringList>

namespace server {

// A one-page PDF document of text lines in Helvetica, enough for a booking
// confirmation. Characters outside Latin-1 are printed as "?".
class SimplePdf
{
public:
    static QByteArray fromLines(const QString &title, const QStringList &lines);

private:
    static QByteArray escaped(const QString &text);
};

} // namespace server
