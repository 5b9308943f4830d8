#pragma once

#include "clResMarkDetails.h"

#include <memory>
#include <vector>

class clDB;
class clDay;
class clLocalReader;

// What a bed view's load reads beside its bars: the day columns and the
// bars' details, whose statements walk other tables than the bars'
// statement. They are read on the local file's reader thread (clLocalReader)
// while the GUI thread reads the bars, so that a load or a refresh takes
// about as long as the bars alone.
//
// Not started where the caller's connection has a transaction open (the
// reader's connection would not see its changes) or the reader is busy: the
// caller then reads them itself, as before.
class clGridSideReads
{
public:
    // Starts reading the details of the nights' reservations when
    // withRules, and the nights' day columns when withDays.
    clGridSideReads(clDB &db, const std::vector<std::unique_ptr<clDay>> &days, bool withDays,
                    bool withRules = true);
    // Waits for the reads.
    ~clGridSideReads();
    clGridSideReads(const clGridSideReads &) = delete;
    clGridSideReads &operator=(const clGridSideReads &) = delete;

    bool isStarted() const { return m_reader != nullptr; }
    // The details' rules, once read; null after the first call or where
    // they were not read.
    std::shared_ptr<clResMarkDetails::Rules> takeRules();
    // Writes the day columns, once read, into the same nights.
    void copyDays(const std::vector<std::unique_ptr<clDay>> &days);

private:
    struct Results;

    std::shared_ptr<Results> m_results;
    clLocalReader *m_reader = nullptr;
};
