#include "clMrzZone.h"
#include "clPassReader.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// What the passport reader types: repaired into a zone, checked as a scan,
// parsed as a zone, and taken as a calibration scan whose mapping is applied both ways.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QString log;
    clPassReader::cleanMrzText(text, log);
    clPassReader::isScanText(text);
    clDict record;
    QString trace;
    clMrzZone::parse(text, record, &trace, [](const QString &code) { return code.size(); });
    QString mapping;
    if (clPassReader::mappingFromScan(text, mapping)) {
        clPassReader::mapText(text, mapping);
        clPassReader::inverseMapText(text, mapping);
    }
    return 0;
}
