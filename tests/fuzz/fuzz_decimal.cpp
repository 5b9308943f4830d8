#include "clDecimalString.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A result is always an amount text again: rounding it to its own decimals
// leaves it unchanged.
void checkReadable(const QString &result)
{
    const int point = result.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : result.size() - point - 1;
    if (clDecimalString::roundTo(result, decimals) != result)
        std::abort();
}

} // namespace

// Two amount texts separated by a line feed, the first byte choosing the
// decimals to round to.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int decimals = int(data[0] % 24) - 2;
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const int split = input.indexOf(QLatin1Char('\n'));
    const QString a = input.left(split);
    const QString b = split < 0 ? QString() : input.mid(split + 1);

    clDecimalString::roundTo(a, decimals);
    clDecimalString::isZero(a, decimals % 2);
    const QString sum = clDecimalString::add(a, b);
    const QString product = clDecimalString::multiply(a, b);
    if (sum != clDecimalString::add(b, a) || product != clDecimalString::multiply(b, a))
        std::abort();
    for (const QString &result : {sum, product, clDecimalString::subtract(a, b),
                                  clDecimalString::divide(a, b)})
        checkReadable(result);
    return 0;
}
