#include "FormBody.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A station's request body as the server receives it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    const server::FormBody form = server::FormBody::parse(body);
    form.hasValidChecksum();
    return 0;
}
