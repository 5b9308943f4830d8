#include "clEditorTestCase.h"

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
