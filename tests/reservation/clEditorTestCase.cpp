#include "clEditorTestCase.h"

#include "clDB.h"
#include "clEditorDriver.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QtTest>

clEditorTestCase::clEditorTestCase() = default;

clEditorTestCase::~clEditorTestCase() = default;

void clEditorTestCase::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    m_editors.reset(new clEditorDriver(*m_station));
}

void clEditorTestCase::cleanupTestCase()
{
    m_editors.reset();
    m_station.reset();
}

void clEditorTestCase::init()
{
    QVERIFY(m_station->prepareTest());
}

void clEditorTestCase::cleanup()
{
    m_editors->closeAll();
    QVERIFY(!moCommon::instance()->hasOpenEditDialogs());
}

clDB *clEditorTestCase::db() const
{
    return m_station->db();
}

QVariant clEditorTestCase::serverColumn(int resNr, const QString &column) const
{
    return m_station->serverValue("SELECT " + column + " FROM treservation WHERE res_nr=?", {resNr});
}

QList<int> clEditorTestCase::makeGroupOfThree(int dayOffset)
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    QList<int> numbers;
    for (int member = 0; member < 3; ++member) {
        clReservationDict record = m_station->newRecord(member, 1, dayOffset + member, 2, guest);
        numbers << db()->UpdateReservation(record, 0);
    }
    const int head = db()->GetReservation(numbers.first()).value("reservation_id").toInt();
    for (int number : numbers) {
        clReservationDict record = db()->GetReservation(number);
        record.insert("id_parent", head);
        if (db()->UpdateReservation(record, 0) != number)
            return {};
    }
    return numbers;
}
