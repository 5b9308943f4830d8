/*
 * Loads and stores the program's INI settings and applies command-line options over them.
 * ReadSettings creates the QSettings object that all later writes use, fills the members from the
 * Parameter and Network groups, and passes language, host lists and the debug flag on to
 * m_pCommon. ParseCommandLine then walks every argument through applyArgument, which may override
 * the database name, debug flag, admin login, test flag and SSL setting, or reset them.
 * WriteSettings, SetProxy and SetLocalDB write back only a few keys, and only once ReadSettings
 * has created a writable settings object.
 */
#include "clDB.h"

#include "clFieldCipher.h"
#include "moCommon.h"

#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>

namespace {

// A comma-separated list in the INI file arrives as a list already; a single
// host as a text.
QStringList hostList(const QVariant &value)
{
    // Entries are trimmed and blank ones dropped, so a missing key or an empty value gives an
    // empty list, and " a, ,b" gives ["a", "b"].
    QStringList hosts;
    for (const QString &host : value.toStringList()) {
        if (!host.trimmed().isEmpty())
            hosts.append(host.trimmed());
    }
    return hosts;
}

} // namespace

QString clDB::settingsFileName()
{
    return QStringLiteral("velmarquist.ini");
}

QString clDB::defaultLocalFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The file path is built from m_LocalFolder as it stands before this call. A LocalDirectory value
// changes m_LocalFolder only afterwards, so it never moves the file read here.
void clDB::ReadSettings()
{
    m_pSettings = std::make_unique<QSettings>(
        m_LocalFolder + QLatin1Char('/') + settingsFileName(), QSettings::IniFormat);
    // The database name starts as the fixed default on every read; only a "-d" argument changes it
    // later.
    m_DBName = QStringLiteral("velmarquist");

    m_pSettings->beginGroup(QStringLiteral("Parameter"));
    m_bDebug = m_pSettings->value(QStringLiteral("debug"), false).toBool();
    m_AdmLogin = m_pSettings->value(QStringLiteral("admLogin")).toString();
    const QString localDirectory = m_pSettings->value(QStringLiteral("LocalDirectory")).toString();
    if (!localDirectory.isEmpty())
        m_LocalFolder = localDirectory;
    // Until its user chooses a language, the program speaks the system's.
    const QString language = m_pSettings->value(QStringLiteral("Language")).toString();
    // An empty Language value marks the language as not chosen. WriteSettings checks that mark, so
    // the system language is never saved as if the user had picked it.
    m_pCommon->setLanguageChosen(!language.isEmpty());
    m_pCommon->setLanguage(language.isEmpty() ? moCommon::systemLanguage() : language);
    m_LocalDB = m_pSettings->value(QStringLiteral("LocalDB")).toString();
    m_bLocalDBRemember = m_pSettings->value(QStringLiteral("LocalDBRemember"), false).toBool();
    // The select timeout defaults to 8 when the key is absent; a non-numeric value reads as 0
    // through toInt.
    m_LocalDBSelectTimeout = m_pSettings->value(QStringLiteral("LocalDBSelectTimeout"), 8).toInt();
    const QString cipherKey = m_pSettings->value(QStringLiteral("FieldCipherKey")).toString();
    m_pSettings->endGroup();

    // The cipher key is handed on only when the key is present. A key that setKeyMaterial refuses
    // is logged and otherwise left unused.
    if (!cipherKey.isEmpty() && !clFieldCipher::setKeyMaterial(cipherKey))
        m_pCommon->writeLog(QStringLiteral("Parameter/FieldCipherKey ignored: not 46 ASCII characters with digit vectors"));

    m_pSettings->beginGroup(QStringLiteral("Network"));
    m_ProxyServer = m_pSettings->value(QStringLiteral("ProxyServer")).toString();
    m_ProxyPort = m_pSettings->value(QStringLiteral("ProxyPort")).toString();
    m_bIgnoreSslErrors = m_pSettings->value(QStringLiteral("ignoreSslErrors"), false).toBool();
    m_pCommon->setServerHostLists(hostList(m_pSettings->value(QStringLiteral("ServerHosts"))),
                                  hostList(m_pSettings->value(QStringLiteral("TestServerHosts"))));
    m_pSettings->endGroup();

    // The test flag is never read from the file; only "-testDB" sets it.
    m_bTestDB = false;
    m_pCommon->SetDebug(m_bDebug);
}

void clDB::ParseCommandLine()
{
    // The loop starts at argv[0], the program name, which matches no option. applyArgument may
    // advance i past an option's value.
    for (int i = 0; i < m_argc; ++i)
        applyArgument(QString::fromLatin1(m_argv[i]), i);
    m_pCommon->SetDebug(m_bDebug);
}

// Applies one argument; options with a value advance index past it, so the
// value is never read as an option.
void clDB::applyArgument(const QString &argument, int &index)
{
    // hasNext is worked out before the index moves. A trailing "-d" is ignored, while a trailing
    // "-hostel" clears the admin login.
    const bool hasNext = index + 1 < m_argc;
    if (argument == QLatin1String("-d")) {
        if (hasNext) {
            m_DBName = QString::fromUtf8(m_argv[++index]);
            m_bDBNameGiven = true;
        }
    } else if (argument == QLatin1String("-debug")) {
        m_bDebug = true;
    } else if (argument == QLatin1String("-hostel")) {
        m_AdmLogin = hasNext ? QString::fromUtf8(m_argv[++index]) : QString();
    } else if (argument == QLatin1String("-testDB")) {
        m_bTestDB = true;
    } else if (argument == QLatin1String("-delay")) {
        // Blocks the calling thread for 10 seconds before the next argument is handled.
        QThread::sleep(10);
    } else if (argument == QLatin1String("-reset")) {
        // Only the fields named there are reset. Arguments before "-reset" are undone, and
        // arguments after it still apply.
        resetCommandLineDefaults();
    } else if (argument == QLatin1String("-version") || argument == QLatin1String("--version")) {
        // Quits after printing, so arguments that follow may have no effect.
        printVersionAndQuit();
    } else if (argument == QLatin1String("-ignoreSslError")) {
        m_bIgnoreSslErrors = true;
    }
    // "-noDBLock" is accepted and has no effect, like any unknown argument.
}

// The database name returns to the same fixed default that ReadSettings sets. LocalDB, the proxy
// and other file values are left untouched.
void clDB::resetCommandLineDefaults()
{
    m_DBName = QStringLiteral("velmarquist");
    m_bDBNameGiven = false;
    m_bDebug = false;
    m_AdmLogin.clear();
    m_bTestDB = false;
    m_bIgnoreSslErrors = false;
}

void clDB::printVersionAndQuit()
{
    const QString shortVersion = m_pCommon->shortVersion();
    // The short version goes to stdout without a newline and is flushed before Quit, then both
    // versions go to the warning log.
    fputs(shortVersion.toLatin1().constData(), stdout);
    fflush(stdout);
    qWarning("%s", qPrintable(shortVersion));
    qWarning("%s", qPrintable(m_pCommon->displayVersion()));
    m_pCommon->Quit();
}

void clDB::WriteSettings()
{
    // Without a settings object (ReadSettings not yet run) or with a read-only file, nothing is
    // written.
    if (!m_pSettings || !m_pSettings->isWritable())
        return;
    if (m_pCommon->languageChosen())
        m_pSettings->setValue(QStringLiteral("Parameter/Language"), m_pCommon->language());
    m_pSettings->setValue(QStringLiteral("Network/ProxyServer"), m_ProxyServer);
    m_pSettings->setValue(QStringLiteral("Network/ProxyPort"), m_ProxyPort);
    m_pSettings->sync();
}

void clDB::SetProxy(const QString &server, const QString &port, bool save)
{
    m_ProxyServer = server;
    m_ProxyPort = port;
    // With save false the values live only in memory, but any later WriteSettings call stores them
    // anyway.
    if (save)
        WriteSettings();
}

void clDB::SetLocalDB(const QString &name, bool remember)
{
    m_LocalDB = name;
    m_bLocalDBRemember = remember;
    // The members are updated before this check, so they hold for the session even when the file
    // cannot be written.
    if (!m_pSettings || !m_pSettings->isWritable())
        return;
    m_pSettings->setValue(QStringLiteral("Parameter/LocalDB"), name);
    m_pSettings->setValue(QStringLiteral("Parameter/LocalDBRemember"), remember);
    m_pSettings->sync();
}

// Accepts only a bare file name. Blank names, any "..", slashes, backslashes, colons and NUL
// characters are refused, so "hostel" passes, while "a/b" and "x..y" do not.
bool clDB::isPlainDatabaseName(const QString &name)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1String("..")))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':')) && !name.contains(QChar(0));
}
