#include "thEditResPersonenViewActions.h"

#include "clCurrentUser.h"
#include "clDB.h"
#include "clExtraQuantities.h"
#include "clKeyIndex.h"
#include "clMutexGuard.h"
#include "clWaitGuard.h"
#include "editorRecordKeys.h"

#include <QEventLoop>

namespace {

using editorRecordKeys::bedOf;
using editorRecordKeys::isSavedNumber;
using editorRecordKeys::personIdKey;

const QStringList paymentKeys = {QStringLiteral("p_art"), QStringLiteral("p_artbez"), QStringLiteral("p_datum"),
                                 QStringLiteral("p_betrag"), QStringLiteral("p_text"), QStringLiteral("zahlung_id")};

} // namespace

thEditResPersonenViewActions::PersonKey
thEditResPersonenViewActions::PersonKey::of(const clReservationDict &record, int index)
{
    const QString i = QString::number(index);
    PersonKey key;
    key.personId = record.value(personIdKey + i).toInt();
    key.bedId = bedOf(record, i);
    return key;
}

int thEditResPersonenViewActions::PersonKey::indexIn(const clReservationDict &record) const
{
    for (clKeyIndex i; record.contains(personIdKey + i.text()); i++) {
        const int id = record.value(personIdKey + i.text()).toInt();
        if (personId != 0 ? id == personId : id == 0 && bedOf(record, i.text()) == bedId)
            return i.number();
    }
    return -1;
}

thEditResPersonenViewActions::thEditResPersonenViewActions()
{
    start(QThread::InheritPriority);
}

thEditResPersonenViewActions::~thEditResPersonenViewActions()
{
    stop();
}

void thEditResPersonenViewActions::setContext(clDB *db)
{
    clMutexGuard guard(&m_lock);
    m_db = db;
}

void thEditResPersonenViewActions::enqueue(const clReservationDict &record, int index,
                                           const clReservationDict &base)
{
    Request request;
    request.record = record;
    request.base = base;
    request.person = PersonKey::of(record, index);
    clMutexGuard guard(&m_lock);
    if (m_stopped)
        return;
    request.sequence = ++m_lastSequence;
    request.earlier = m_notTaken;
    m_notTaken.append(request.sequence);
    m_queue.append(request);
    m_wakeUp.wakeOne();
}

QList<thEditResPersonenViewActions::Outcome>
thEditResPersonenViewActions::takeOutcomes(clReservationDict &lastStored)
{
    clMutexGuard guard(&m_lock);
    const QList<Outcome> outcomes = m_newOutcomes;
    m_newOutcomes.clear();
    // What the editor takes now is in its record from here on; removals
    // queued later need not apply it to their copies.
    for (int taken = outcomes.size(); taken > 0 && !m_notTaken.isEmpty(); --taken)
        m_notTaken.removeFirst();
    lastStored = m_hasStored ? m_lastStored : clReservationDict();
    m_hasStored = false;
    m_lastStored.clear();
    return outcomes;
}

void thEditResPersonenViewActions::stop()
{
    bool saving = false;
    {
        clMutexGuard guard(&m_lock);
        if (m_stopped)
            return;
        m_stopped = true;
        saving = m_saving;
        m_queue.clear();
        Request request;
        request.stop = true;
        m_queue.append(request);
        m_wakeUp.wakeOne();
    }
    // An idle worker ends without the GUI thread. Served events would only
    // drop the keys the user types into other windows meanwhile (a closed
    // editor goes a few seconds after its close, while the user works in
    // the next one).
    if (saving && isRunning()) {
        const clWaitGuard guard(tr("Waiting for the persons to be saved"));
        QEventLoop loop;
        connect(this, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        if (isRunning())
            loop.exec();
    }
    wait();
}

bool thEditResPersonenViewActions::isStopped()
{
    clMutexGuard guard(&m_lock);
    return m_stopped;
}

bool thEditResPersonenViewActions::isBusy()
{
    clMutexGuard guard(&m_lock);
    return !m_stopped && (m_saving || !m_queue.isEmpty() || !m_newOutcomes.isEmpty());
}

void thEditResPersonenViewActions::run()
{
    clMutexGuard guard(&m_lock);
    for (;;) {
        while (m_queue.isEmpty())
            m_wakeUp.wait(&m_lock);
        Request request = m_queue.takeFirst();
        if (request.stop) {
            if (m_db)
                m_db->CloseThreadConnection();
            return;
        }
        for (int sequence : qAsConst(request.earlier)) {
            const Outcome done = m_outcomes.value(sequence);
            const int index = done.removed ? done.person.indexIn(request.record) : -1;
            if (index >= 0)
                removePerson(request.record, index);
        }
        if (m_savedResNr != 0 && m_savedResNr == request.record.value(QStringLiteral("res_nr")).toInt()) {
            if (m_savedChangeTime > request.record.value(QStringLiteral("last_update")).toString()) {
                request.record.insert(QStringLiteral("last_update"), m_savedChangeTime);
                request.base = m_lastSaved;
            }
            clDB::AdoptPaymentNumbers(request.record, m_lastSaved);
        }
        clDB *db = m_db;
        m_saving = true;
        guard.unlock();
        const Outcome outcome = saveAction(db, request);
        guard.relock();
        m_saving = false;
        m_outcomes.insert(request.sequence, outcome);
        m_newOutcomes.append(outcome);
        if (outcome.removed && request.record.contains(QStringLiteral("res_nr"))) {
            m_lastStored = request.record;
            m_hasStored = true;
            m_lastSaved = request.record;
            m_savedResNr = request.record.value(QStringLiteral("res_nr")).toInt();
            m_savedChangeTime = request.record.value(QStringLiteral("last_update")).toString();
        }
        if (m_queue.isEmpty())
            emit signalAllActionsDone();
    }
}

bool thEditResPersonenViewActions::removePerson(clReservationDict &record, int index)
{
    const clReservationDict before = record;
    clDB::RemovePerson(record, index);
    return clExtraQuantities::followRemovedPerson(before, record);
}

// A person already gone from the copy (removed twice) counts as removed
// without another save. A refused save, or one the server held for another
// station's change, leaves the person where it was. The
// request's record becomes the reservation as stored, with the payments as
// this save sent and numbered them, or empty when nothing was stored.
thEditResPersonenViewActions::Outcome thEditResPersonenViewActions::saveAction(clDB *db,
                                                                               Request &request)
{
    Outcome outcome;
    outcome.person = request.person;
    outcome.resNr = request.record.value(QStringLiteral("res_nr")).toInt();
    const int index = request.person.indexIn(request.record);
    if (!db || index < 0) {
        outcome.removed = index < 0;
        request.record.clear();
        return outcome;
    }
    clReservationDict &record = request.record;
    removePerson(record, index);
    const clCurrentUser::Granted granted;
    const int number = db->UpdateReservationUnlessChanged(record, outcome.held, request.base);
    if (!isSavedNumber(number)) {
        record.clear();
        return outcome;
    }
    outcome.removed = true;
    // The persons as stored, with their numbers and beds; the save's change
    // time is newer than the replica's until the next update pass.
    const clReservationDict sent = record;
    record = db->GetReservation(number);
    record.insert(QStringLiteral("last_update"), sent.value(QStringLiteral("last_update")));
    for (clKeyIndex k; record.contains(paymentKeys.first() + k.text()) || sent.contains(paymentKeys.first() + k.text());
         k++) {
        for (const QString &key : paymentKeys) {
            if (sent.contains(key + k.text()))
                record.insert(key + k.text(), sent.value(key + k.text()));
            else
                record.remove(key + k.text());
        }
    }
    return outcome;
}
