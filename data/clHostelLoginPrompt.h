#pragma once

#include "clDict.h"

#include <functional>

// The hostel login dialog as the data layer's start-up loop sees it. The
// dialog lives with the windows, above this layer, so the windows register
// it here; tests register a scripted answer.
class clHostelLoginPrompt
{
public:
    using Runner = std::function<clDict(clDict &data)>;

    static void setRunner(const Runner &runner);
    // Runs the registered dialog; without one the program cannot ask for a
    // login and quits.
    static clDict run(clDict &data);
};
