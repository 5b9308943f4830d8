#pragma once

#include <QByteArray>

// UTF-8 looked at in place, with the answers QString would give for the text
// it decodes to: a large script or reply is read and run as the bytes it
// came in, without a text of it.
class clUtf8Text
{
public:
    // Well-formed UTF-8 that Qt's and SQLite's conversions both carry over
    // unchanged: no overlong or cut sequence, no surrogate, nothing beyond
    // U+10FFFF, and neither the byte order mark nor U+FFFE and U+FFFF,
    // which either side may drop or replace, nor a NUL, where
    // QString::fromUtf8 ends the text.
    static bool isPlain(const char *data, int size);
    static bool isPlain(const QByteArray &bytes) { return isPlain(bytes.constData(), bytes.size()); }
    // ASCII without NUL: plain, and read as Latin-1 it gives the same text.
    static bool isAscii(const char *data, int size);

    // Moves begin and end past the white space at either end of plain UTF-8,
    // as QString::trimmed would cut it.
    static void trim(const char *&begin, const char *&end);

private:
    // The code point of the plain sequence at p, and its length in bytes.
    static uint decode(const char *p, int &length);
};
