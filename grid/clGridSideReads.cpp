#include "clGridSideReads.h"

#include "clDB.h"
#include "clDay.h"
#include "clDayInfoReader.h"
#include "clLocalDB.h"
#include "clLocalReader.h"
#include "sqlText.h"

// What the job on the reader thread writes; the caller reads it only once
// the job is done.
struct clGridSideReads::Results
{
    std::vector<std::unique_ptr<clDay>> days;
    std::shared_ptr<clResMarkDetails::Rules> rules;
};

clGridSideReads::clGridSideReads(clDB &db, const std::vector<std::unique_ptr<clDay>> &days,
                                 bool withDays, bool withRules)
    : m_results(std::make_shared<Results>())
{
    if (days.empty() || (!withDays && !withRules) || !db.isLocalDBOpen()
        || db.localDB()->hasOpenTransaction())
        return;
    if (withDays)
        for (const auto &day : days)
            m_results->days.push_back(std::make_unique<clDay>(day->date));
    const int first = dateKeyText(days.front()->date).toInt();
    const int last = dateKeyText(days.front()->date.addDays(int(days.size()))).toInt();
    clLocalReader *reader = db.localDB()->reader();
    const std::shared_ptr<Results> results = m_results;
    clDB *on = &db;
    // The day columns look every person up themselves (the bars that know
    // them are read at the same time), and with them the persons' stays:
    // every bar's, unless a bar's person holds none of the nights (preload
    // then reads the rules for the bars themselves). Without the day
    // columns the stays are found by their dates, which walks every
    // reservation.
    if (reader->tryStart([results, on, first, last, withDays, withRules] {
            if (!withDays) {
                results->rules = clResMarkDetails::readRules(first, last);
                return;
            }
            QVector<int> stays;
            clDayInfoReader::read(*on, results->days, std::vector<clKnownGuest>(),
                                  withRules ? &stays : nullptr);
            if (withRules)
                results->rules = clResMarkDetails::readRules(stays);
        }))
        m_reader = reader;
}

clGridSideReads::~clGridSideReads()
{
    if (m_reader)
        m_reader->wait();
}

std::shared_ptr<clResMarkDetails::Rules> clGridSideReads::takeRules()
{
    if (!m_reader)
        return nullptr;
    m_reader->wait();
    return std::move(m_results->rules);
}

void clGridSideReads::copyDays(const std::vector<std::unique_ptr<clDay>> &days)
{
    if (!m_reader)
        return;
    m_reader->wait();
    for (size_t i = 0; i < days.size() && i < m_results->days.size(); ++i) {
        clDay &to = *days[i];
        const clDay &read = *m_results->days[i];
        to.note = read.note;
        to.priceGroup = read.priceGroup;
        to.persons = read.persons;
        to.freeBeds = read.freeBeds;
        to.freeExtraBeds = read.freeExtraBeds;
    }
}
