#include "clUtf8Text.h"

#include <QChar>

#include <cstring>

namespace {
// A byte that begins no sequence but continues one.
bool isContinuation(char c)
{
    return (uchar(c) & 0xC0) == 0x80;
}

// Past the ASCII without NUL from p on, the bulk of a script, eight bytes
// at a time.
const char *asciiRun(const char *p, const char *end)
{
    const quint64 highBits = 0x8080808080808080ULL;
    while (end - p >= 8) {
        quint64 eight;
        std::memcpy(&eight, p, 8);
        const bool anyZero = ((eight - 0x0101010101010101ULL) & ~eight & highBits) != 0;
        if ((eight & highBits) != 0 || anyZero)
            break;
        p += 8;
    }
    while (p < end && *p != 0 && uchar(*p) < 0x80)
        ++p;
    return p;
}

// The bytes of the sequence that begins with the lead byte.
int sequenceLength(uchar lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}
}

bool clUtf8Text::isAscii(const char *data, int size)
{
    return asciiRun(data, data + size) == data + size;
}

bool clUtf8Text::isPlain(const char *data, int size)
{
    const char *p = data;
    const char *end = data + size;
    while (p < end) {
        p = asciiRun(p, end);
        if (p == end)
            break;
        // A NUL or the lead byte of a longer sequence.
        const uchar lead = uchar(*p);
        if (lead < 0xC2 || lead > 0xF4)
            return false;
        const int length = sequenceLength(lead);
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if (!isContinuation(p[i]))
                return false;
        }
        int decoded = 0;
        const uint code = decode(p, decoded);
        static const uint least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF
            || code == 0xFEFF || code == 0xFFFE || code == 0xFFFF)
            return false;
        p += length;
    }
    return true;
}

uint clUtf8Text::decode(const char *p, int &length)
{
    const uchar lead = uchar(*p);
    length = sequenceLength(lead);
    uint code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (uchar(p[i]) & 0x3F);
    return code;
}

void clUtf8Text::trim(const char *&begin, const char *&end)
{
    int length = 0;
    while (begin < end && QChar::isSpace(decode(begin, length)))
        begin += length;
    while (end > begin) {
        const char *last = end - 1;
        while (last > begin && isContinuation(*last))
            --last;
        if (!QChar::isSpace(decode(last, length)))
            break;
        end = last;
    }
}
