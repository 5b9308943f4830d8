#pragma once

// While one lives, the memory the program frees stays with it for its next
// allocations instead of going back to the system at once; at its end what
// is free goes back. A download allocates and frees a chunk's worth of
// reply buffers for every chunk. Given back each time, each chunk touched
// its memory for the first time again, and every fresh page costs the
// system a page fault.
class clKeptMemory
{
public:
    clKeptMemory();
    ~clKeptMemory();

    clKeptMemory(const clKeptMemory &) = delete;
    clKeptMemory &operator=(const clKeptMemory &) = delete;
};
