/*
 * Builds the single service object and the stateless helpers beside it. The constructor sets fonts
 * by screen resolution and starts both host lists from built-in entries. It then records the
 * version from the build number text and resets the hostel state. The version texts come later:
 * setBuildStamp must be called before buildVersionStrings for the build time to appear in them.
 */
#include "moCommon.h"

#include "clWaitGuard.h"
#include "version.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

namespace {

// Our own local booking server; the settings file may name others.
const QStringList builtInProductionHosts = {QStringLiteral("127.0.0.1:8443")};
const QStringList builtInTestHosts = {QStringLiteral("127.0.0.1:8443")};

// RGB triples that rebuildColorPalette reads row by row into m_colorPalette, so a colour's palette
// index is its position here.
const int colorPaletteValues[][3] = {
    {255, 128, 128}, {0, 255, 128},   {255, 255, 0},   {128, 255, 255}, {255, 40, 148},
    {128, 128, 192}, {0, 174, 87},    {0, 128, 255},   {255, 128, 0},   {159, 159, 0},
    {191, 96, 0},    {56, 21, 255},   {255, 83, 83},   {104, 162, 89},  {128, 0, 128},
    {61, 180, 180},  {80, 211, 103},  {51, 204, 255},  {255, 153, 0},   {255, 51, 153},
    {255, 204, 204}, {255, 255, 153}, {153, 255, 153}, {204, 255, 255}, {255, 153, 102},
    {255, 255, 51},  {51, 255, 255},  {153, 153, 255}, {255, 0, 0},     {255, 204, 102},
    {204, 102, 204}, {255, 102, 0},   {255, 204, 0},   {0, 204, 204},   {102, 51, 255},
    {153, 0, 0},     {204, 153, 51},  {0, 153, 0},     {51, 51, 180},   {153, 51, 153},
    {153, 51, 0},    {102, 102, 0},   {51, 102, 102},  {51, 51, 153},   {51, 0, 0},
    {102, 51, 51},   {0, 51, 0},      {0, 0, 102},     {51, 0, 51},
};

// The Arial dialog and grid fonts are drawn without antialiasing; the base font keeps the default
// strategy.
QFont unantialiasedFont(const QString &family, int pointSize)
{
    QFont font(family, pointSize);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

moCommon *moCommon::instance()
{
    // Created by the first call, which the application object makes in the
    // GUI thread before any other thread exists; never destroyed.
    static moCommon *common = new moCommon;
    return common;
}

moCommon::moCommon()
    : m_productionHosts(builtInProductionHosts)
    , m_testHosts(builtInTestHosts)
    , m_logReferenceMsecs(QDateTime::currentMSecsSinceEpoch())
{
    initFonts();
    // Both lists start with their built-in entries, so first() exists; the host stays the first
    // entry until setServerHostLists or a setter changes it.
    m_productionHost = m_productionHosts.first();
    m_testHost = m_testHosts.first();
    applyVersionRule(QStringLiteral(SELVARIN_BUILD_NUMBER_TEXT));
    resetState();
}

// The Windows families the program names are not shipped on Linux; the
// metric-compatible free families (fonts-liberation2, fonts-dejavu-core)
// stand in, so that texts keep the widths the layouts were made for.
void moCommon::initFonts()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Lucida Console Standard"), QStringLiteral("DejaVu Sans Mono"));
    QFont::insertSubstitution(QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    const QList<QScreen *> screens = QGuiApplication::screens();
    // With no screen the size is chosen as for 96 dots per inch, which gives 9 points.
    const qreal dotsPerInch = screens.isEmpty() ? 96.0 : screens.first()->logicalDotsPerInch();
    const int pointSize = fontPointSize(dotsPerInch);
    m_baseFont = QFont(QStringLiteral("Lucida Console Standard"), pointSize);
    m_dialogFont = unantialiasedFont(QStringLiteral("Arial"), pointSize);
    m_gridSmallFont = unantialiasedFont(QStringLiteral("Arial"), pointSize - 1);
    m_gridFont = m_dialogFont;
    m_gridLargeFont = unantialiasedFont(QStringLiteral("Arial"), pointSize + 3);
}

int moCommon::fontPointSize(qreal dotsPerInch)
{
    // Higher resolution gives a smaller size: 96 dpi gives 9, 120 gives 7 and 192 gives 5, while
    // exactly 100 or 180 falls to the larger size.
    if (dotsPerInch > 180)
        return 5;
    if (dotsPerInch > 100)
        return 7;
    return 9;
}

void moCommon::applyVersionRule(const QString &buildNumberText, int major, int minor, int patch)
{
    m_versionMajor = major;
    m_versionMinor = minor;
    m_versionPatch = patch;
    m_preReleaseSuffix = 0;
    // A build number of digits only is a clean build: "123" gives build 10123 with suffix 0, and
    // the version stays 7.26.2 by default.
    static const QRegularExpression plainNumber(QStringLiteral("^[0-9]+$"));
    if (plainNumber.match(buildNumberText).hasMatch()) {
        m_buildNumber = buildNumberText.toInt() + 10000;
        return;
    }
    // Otherwise the last character is dropped and the rest is read as the number, and the version
    // steps back one patch with a borrow. "123a" gives build 123, suffix 2 and 7.26.1, while 7.0.0
    // becomes 6.99.99.
    m_buildNumber = buildNumberText.left(buildNumberText.size() - 1).toInt();
    m_preReleaseSuffix = 2;
    if (--m_versionPatch < 0) {
        m_versionPatch = 99;
        if (--m_versionMinor < 0) {
            m_versionMinor = 99;
            --m_versionMajor;
        }
    }
}

void moCommon::buildVersionStrings()
{
    const QChar zero(QLatin1Char('0'));
    m_shortVersion = QStringLiteral("%1.%2.%3.%4")
                         .arg(m_versionMajor)
                         .arg(m_versionMinor)
                         .arg(m_versionPatch * 100 + m_preReleaseSuffix)
                         .arg(m_buildNumber);
    // Minor and patch are padded to two digits. On Linux "123a" reads "7.26.01.Build02.r123-L",
    // and a clean "123" reads "7.26.02.r10123-L".
    m_displayVersion = QStringLiteral("%1.%2.%3")
                           .arg(m_versionMajor)
                           .arg(m_versionMinor, 2, 10, zero)
                           .arg(m_versionPatch, 2, 10, zero);
    if (m_preReleaseSuffix > 0)
        m_displayVersion += QStringLiteral(".Build%1").arg(m_preReleaseSuffix, 2, 10, zero);
    m_displayVersion += QStringLiteral(".r%1-%2").arg(m_buildNumber).arg(osName(true));
    // Takes the stamp from setBuildStamp, so without that call the date and time stay empty.
    m_versionInfo = versionInfoText(m_buildDate, m_buildTime,
                                    QStringLiteral(SELVARIN_REPOSITORY_PATH));
}

void moCommon::setBuildStamp(const QString &date, const QString &time)
{
    m_buildDate = date;
    m_buildTime = time;
}

QString moCommon::versionInfoText(const QString &buildDate, const QString &buildTime,
                                  const QString &repositoryPath)
{
    QString info = buildDate + QLatin1Char(' ') + buildTime;
    // If the path holds no "tags", only the date and time are returned.
    const int tagsAt = repositoryPath.indexOf(QLatin1String("tags"));
    if (tagsAt < 0)
        return info;
    // The keyword text ends in "/version.h $" (12 characters); the tag lies
    // between "tags/" and that end.
    const int tagStart = tagsAt + 5;
    // For "x/tags/1.0/version.h $" (22 characters, "tags" at 2) the tag starts at 7 and is 22-12-7
    // = 3 long, giving "1.0"; qMax keeps a short path from producing a negative length.
    const int tagLength = qMax(0, repositoryPath.size() - 12 - tagStart);
    return info + QStringLiteral(" (") + repositoryPath.mid(tagStart, tagLength)
           + QLatin1Char(')');
}

void moCommon::resetState()
{
    rebuildColorPalette();
    m_hostelId = 0;
    m_quitting = false;
    m_printLocal = false;
    m_passReaderEnabled = false;
    m_hostelName.clear();
    m_language = QStringLiteral("en");
    m_languageChosen = false;
}

QString moCommon::systemLanguage()
{
    return QLocale::system().language() == QLocale::German ? QStringLiteral("de") : QStringLiteral("en");
}

void moCommon::rebuildColorPalette()
{
    // Cleared first, so rebuilding again never doubles the palette.
    m_colorPalette.clear();
    for (const auto &rgb : colorPaletteValues)
        m_colorPalette.append(QColor(rgb[0], rgb[1], rgb[2]));
}

void moCommon::Quit()
{
    // The flag is set before the event loop is told to end, so code that runs during shutdown sees
    // quitting().
    m_quitting = true;
    QCoreApplication::quit();
}

void moCommon::setMoneyFormat(int conversion, int decimals, const QString &fill, int minWidth)
{
    m_moneyConversion = conversion;
    m_moneyDecimals = decimals;
    m_moneyFill = fill;
    m_moneyMinWidth = minWidth;
}

void moCommon::setServerHostLists(const QStringList &productionHosts,
                                  const QStringList &testHosts)
{
    // An empty list keeps the current list and host; a new list also resets its host to its first
    // entry, replacing any host chosen before.
    if (!productionHosts.isEmpty()) {
        m_productionHosts = productionHosts;
        m_productionHost = productionHosts.first();
    }
    if (!testHosts.isEmpty()) {
        m_testHosts = testHosts;
        m_testHost = testHosts.first();
    }
}

QString moCommon::systemInfo()
{
    // Computed on the first call and kept for every later call.
    if (m_systemInfo.isEmpty()) {
        m_systemInfo = QSysInfo::currentCpuArchitecture() + QLatin1Char('/')
                       + QSysInfo::productType() + QLatin1Char('/')
                       + QSysInfo::productVersion() + QLatin1Char('/')
                       + QSysInfo::prettyProductName();
    }
    return m_systemInfo;
}

int osId()
{
#if defined(Q_OS_WIN)
    return 3;
#elif defined(Q_OS_MACOS)
    return 2;
#else
    return 1;
#endif
}

QString osName(bool shortName)
{
    // Indexed by osId, which returns only 1 to 3, so the empty first entry is never picked; the
    // short form is the first letter, such as "L".
    static const QString names[] = {QString(), QStringLiteral("Linux"), QStringLiteral("Mac"),
                                    QStringLiteral("Windows")};
    const QString &name = names[osId()];
    return shortName ? name.left(1) : name;
}

bool dbOptionDefault()
{
    return false;
}

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString filterNameChars(const QString &text)
{
    QString kept;
    // Works on whole code points, so a character outside the BMP is kept or dropped as one;
    // "Müller, Anna 2" becomes "MüllerAnna2".
    for (const uint c : text.toUcs4()) {
        const bool asciiName = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                               || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (asciiName || (c > 0x7f && QChar::isLetterOrNumber(c)))
            kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

bool inGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // False when no application object exists.
    return app && QThread::currentThread() == app->thread();
}

void waitWithEvents(int milliseconds, const QString &what)
{
    const clWaitGuard guard(what.isEmpty() ? QCoreApplication::translate("clWaitGuard", "Please wait")
                                           : what);
    QEventLoop loop;
    // The timer's context is the loop, so its quit ends this loop; exec returns once the time has
    // passed, and the guard ends with the function.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
