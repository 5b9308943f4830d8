#include "clKeptMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// glibc serves a block of up to this size from its heaps, which it reuses,
// instead of mapping it apart and unmapping it when freed (its largest
// allowed value). A chunk's reply is about ten megabytes.
const int keptBlockBytes = 32 * 1024 * 1024;
// Free memory glibc keeps at the top of a heap before it hands it back:
// two chunks' replies and their copies at once.
const int keptFreeBytes = 128 * 1024 * 1024;
} // namespace

// glibc would raise its own limits after the first large block is freed,
// but only to that block's size, so the next larger reply was mapped anew
// and the trim still gave back what two replies freed together. The limits
// set here stay after the download: glibc's would have stayed raised too.
clKeptMemory::clKeptMemory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, keptBlockBytes);
    mallopt(M_TRIM_THRESHOLD, keptFreeBytes);
#endif
}

clKeptMemory::~clKeptMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
