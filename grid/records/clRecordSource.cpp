#include "clRecordSource.h"

namespace {
clRecordSource &current()
{
    static clRecordSource source;
    return source;
}
}

// Installed and removed with clDB in the GUI thread, before and after the
// threads that read it.
void clRecordSource::install(const clRecordSource &source)
{
    current() = source;
}

const clRecordSource &clRecordSource::installed()
{
    return current();
}
