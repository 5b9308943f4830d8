/*
 * Keeps a set of per-machine display options and program paths of moCommon in member fields,
 * backed by the local value store through localValue and setLocalValue. The load methods read
 * stored text into a field, and the Set methods write the store and then update the field. The
 * table view mode also sets the grid row height. The Acrobat and browser paths are cached in
 * fields after their first non-empty read. The Acrobat path falls back to the path registered with
 * the system when the stored one names no existing file.
 */
#include "moCommon.h"

#include "programPath.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// Without a data layer (tests of other parts, early start) values read as
// empty or 0 and writes are dropped, which gives the documented defaults.
int localValueInt(const QString &name)
{
    // QString::toInt gives 0 for empty or non-numeric text, so an unset value reads as 0.
    return moCommon::instance()->localValue(name).toInt();
}

QString switchText(bool on)
{
    // This is the text the readers expect: the load methods take any positive number as on, and
    // isBrowserPathEnabled accepts only "1".
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString registeredAcrobatPath()
{
    // The registry is read only when osId() returns 3; in every other case the path is empty.
    if (osId() != 3)
        return QString();
    QSettings registry(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\acrobat\\shell\\open\\command"),
        QSettings::NativeFormat);
    // The key's default value is a shell command, so only its program path is kept, for example
    // C:\a\b.exe from a command that begins with "C:\a\b.exe".
    return programPathFromCommand(registry.value(QStringLiteral("Default")).toString());
}

} // namespace

void moCommon::loadTableViewCompact()
{
    // Mode 1 gives a row height of 14 and -1 gives 34; 0 (which is also an unset value) and any
    // other number give 17.
    m_tableViewMode = localValueInt(QStringLiteral("tableviewcompact"));
    if (m_tableViewMode == 1)
        m_gridRowHeight = 14;
    else if (m_tableViewMode == -1)
        m_gridRowHeight = 34;
    else
        m_gridRowHeight = 17;
}

void moCommon::SetTableViewCompact(int mode)
{
    setLocalValue(QStringLiteral("tableviewcompact"), QString::number(mode));
    // Reloading after the write keeps the mode and the row height in step with the text just
    // stored.
    loadTableViewCompact();
}

void moCommon::loadNotSelectedResGray()
{
    // Any positive stored number counts as on, while empty, 0 or negative text counts as off.
    m_notSelectedResGray = localValueInt(QStringLiteral("notselectedresgray")) > 0;
}

void moCommon::loadShowEditResGroupingLandscape()
{
    m_showEditResGroupingLandscape =
        localValueInt(QStringLiteral("showeditresgroupinglandscape")) > 0;
}

void moCommon::loadAllowDragFixRes()
{
    m_allowDragFixRes = localValueInt(QStringLiteral("allowdragfixres")) > 0;
}

void moCommon::SetNotSelectedResGray(bool on)
{
    setLocalValue(QStringLiteral("notselectedresgray"), switchText(on));
    // The field is set directly rather than reloaded, so it holds the bool that was passed in.
    m_notSelectedResGray = on;
}

void moCommon::SetShowEditResGroupingLandscape(bool on)
{
    setLocalValue(QStringLiteral("showeditresgroupinglandscape"), switchText(on));
    m_showEditResGroupingLandscape = on;
}

void moCommon::SetAllowDragFixRes(bool on)
{
    setLocalValue(QStringLiteral("allowdragfixres"), switchText(on));
    m_allowDragFixRes = on;
}

void moCommon::SetAcrobatPath(const QString &path)
{
    m_acrobatPath = path;
    setLocalValue(QStringLiteral("acrobat_path"), path);
}

QString moCommon::acrobatPath()
{
    // Only a non-empty cache counts, so while the path is empty every call repeats the lookup.
    if (!m_acrobatPath.isEmpty())
        return m_acrobatPath;
    QString path = localValue(QStringLiteral("acrobat_path"));
    // A stored path is used only while that file exists; otherwise the registry is asked, which
    // may also give an empty path.
    if (!QFileInfo::exists(path))
        path = registeredAcrobatPath();
    // The path found is stored and cached, even when it is empty, which overwrites any stale
    // stored value.
    SetAcrobatPath(path);
    return path;
}

bool moCommon::isBrowserPathEnabled()
{
    // The value is read again on every call rather than cached; only the exact text "1" enables
    // it.
    m_browserPathEnabled = localValue(QStringLiteral("browser_path_enabled")) == QLatin1String("1");
    return m_browserPathEnabled;
}

void moCommon::SetBrowserPathEnabled(bool on)
{
    m_browserPathEnabled = on;
    setLocalValue(QStringLiteral("browser_path_enabled"), switchText(on));
}

QString moCommon::browserPath()
{
    // An empty stored path leaves the cache empty, so the store is read again on the next call.
    if (m_browserPath.isEmpty())
        m_browserPath = localValue(QStringLiteral("browser_path"));
    return m_browserPath;
}

void moCommon::SetBrowserPath(const QString &path)
{
    m_browserPath = path;
    setLocalValue(QStringLiteral("browser_path"), path);
}
