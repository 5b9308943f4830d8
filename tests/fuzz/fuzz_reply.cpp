#include "clServerFormat.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Reply bytes as they come off the wire, read as a record list and as a
// document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const QString text = clServerFormat::decodeBody(bytes);
    clServerFormat::parseRecordReply(text);
    clServerFormat::parseDocumentReply(text);
    return 0;
}
