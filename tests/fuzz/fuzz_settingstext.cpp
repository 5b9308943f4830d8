#include "clSettingsText.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A stored settings text read item after item, as the daily list and the
// grid's views read theirs. Each item consumes at least one character, and
// what it yields written again reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    while (!text.isEmpty()) {
        const int before = text.size();
        const QVariant value = clSettingsText::unserialize(text);
        if (text.size() >= before)
            break;
        QString written = clSettingsText::serialize(value);
        const QString again = clSettingsText::serialize(clSettingsText::unserialize(written));
        if (again != clSettingsText::serialize(value) || !written.isEmpty())
            std::abort();
    }
    return 0;
}
