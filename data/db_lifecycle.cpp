/*
 * Builds and tears down the registered clDB. The constructor makes this object the instance and
 * installs callbacks in moCommon, DlgInput and clRecordSource that call back into it; the
 * destructor stops its background work and removes those callbacks again.
 */
#include "clDB.h"

#include "DlgInput.h"
#include "clLocalDB.h"
#include "clRecordSource.h"
#include "clReplicaServices.h"
#include "moCommon.h"

#include <QSettings>

namespace {
clDB *s_instance = nullptr;
clReplicaServices s_hostelServices;
}

clDB::clDB(int &argc, char **argv)
    : m_DBName(QStringLiteral("velmarquist"))
    , m_pCommon(moCommon::instance())
    , m_argc(argc)
    , m_argv(argv)
{
    s_instance = this;
    m_pCommon->setLocalValueAccess(
        [this](const QString &name) { return get_Value(name); },
        [this](const QString &name, const QString &value) { SetValue(name, value); });
    DlgInput::setQueryListFiller(
        [this](QComboBox *box, const QString &sql) { FillComboBox(box, sql, 0, false); });
    clRecordSource source;
    source.openQuery = [this](const QString &statement, const QVariantList &values) {
        return OpenQuery(statement, values, true);
    };
    source.toggleBedFlag = [this](int bedId) { return ToggleBedFlag(bedId); };
    source.firstDay = [this] { return firstDay(); };
    source.lastDay = [this] { return lastDay(); };
    clRecordSource::install(source);
    m_pCommon->setHostelServices(&s_hostelServices);
}

clDB::~clDB()
{
    StopUpdateThread();
    stopServerLink();
    delete m_pLocalDB;
    m_pLocalDB = nullptr;
    // Only the registered instance clears the callbacks, so destroying any other clDB leaves the
    // hooks of the one in use.
    if (s_instance == this) {
        s_instance = nullptr;
        m_pCommon->setLocalValueAccess(moCommon::LocalValueReader(), moCommon::LocalValueWriter());
        DlgInput::setQueryListFiller(DlgInput::QueryListFiller());
        clRecordSource::install(clRecordSource());
        m_pCommon->setHostelServices(nullptr);
    }
}

// Null before the first construction and after the registered object is destroyed.
clDB *clDB::instance()
{
    return s_instance;
}

QString clDB::demoDBName()
{
    return QStringLiteral("velmarquist_DEMO");
}

QString clDB::passwordHashPrefix()
{
    return QStringLiteral("G");
}
