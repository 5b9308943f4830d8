#include "clDB.h"

#include <QSettings>

// The demonstration account is the same on every installation; the settings
// file may name another password for a server that uses one.
QString clDB::demoPassword() const
{
    const QString builtIn = QStringLiteral("QZRV");
    if (!m_pSettings)
        return builtIn;
    return m_pSettings->value(QStringLiteral("Parameter/DemoPassword"), builtIn).toString();
}
