/*
 * Exercises the shared moCommon instance and the free helpers declared with it. It covers version
 * strings derived from a build number, font sizes chosen from screen density, MD5 and name
 * filtering, and platform and server-host values. It also covers state reset, a wait that keeps
 * events running, and window geometry saved to and restored from named local values. Every test
 * reaches the same instance, so tests that change the version or host lists set them back at the
 * end. The geometry tests route the local values into an in-memory map only for their own
 * duration.
 */
#include "moCommon.h"

#include <QDialog>
#include <QScreen>
#include <QtTest>

class tst_MoCommon : public QObject
{
    Q_OBJECT

private slots:
    void versionRule_data();
    void versionRule();
    void versionInfoText_data();
    void versionInfoText();
    void fontPointSize_data();
    void fontPointSize();
    void fontsFollowScreen();
    void md5Hex_data();
    void md5Hex();
    void filterNameChars_data();
    void filterNameChars();
    void platform();
    void systemInfoHasFourParts();
    void serverHosts();
    void resetState();
    void waitWithEventsProcessesEvents();
    void windowGeometryRoundTrip();
    void windowGeometryKeptOnScreen();
    void windowGeometryMaximized();
};

// Each row gives the build number text, the major, minor and patch it is applied to, and the two
// version strings and clean flag expected from them.
void tst_MoCommon::versionRule_data()
{
    QTest::addColumn<QString>("buildNumberText");
    QTest::addColumn<int>("patch");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("major");
    QTest::addColumn<QString>("shortVersion");
    QTest::addColumn<QString>("displayVersion");
    QTest::addColumn<bool>("clean");

    // A purely numeric build is clean. The third part is patch × 100 (2 → 200), the fourth is
    // 10000 + build (1187 → 11187), and the display form writes the patch with two digits before r
    // and that same number.
    QTest::newRow("plain number") << "1187" << 2 << 26 << 7 << "7.26.200.11187"
                                  << "7.26.02.r11187-L" << true;
    // A trailing letter makes the build not clean. The version steps back one patch (2 → 1), and
    // the third part becomes that patch × 100 + 2 (102). The fourth part is the bare number, and
    // the display form adds Build02.
    QTest::newRow("ends in a letter") << "1187M" << 2 << 26 << 7 << "7.26.102.1187"
                                      << "7.26.01.Build02.r1187-L" << false;
    // Stepping back from patch 0 borrows from minor, so 26.0 becomes 25.99 and the third part is
    // 99 × 100 + 2 = 9902. Only the digits before the letter (55) are kept.
    QTest::newRow("patch 0 wraps") << "55b" << 0 << 26 << 7 << "7.25.9902.55"
                                   << "7.25.99.Build02.r55-L" << false;
    // With minor 0 as well, the borrow reaches major, so 7.0.0 becomes 6.99.99.
    QTest::newRow("minor 0 wraps") << "55b" << 0 << 0 << 7 << "6.99.9902.55"
                                   << "6.99.99.Build02.r55-L" << false;
}

void tst_MoCommon::versionRule()
{
    QFETCH(QString, buildNumberText);
    QFETCH(int, patch);
    QFETCH(int, minor);
    QFETCH(int, major);
    moCommon *common = moCommon::instance();
    // buildVersionStrings runs after applyVersionRule, and the getters are read only after both.
    common->applyVersionRule(buildNumberText, major, minor, patch);
    common->buildVersionStrings();
    QTEST(common->shortVersion(), "shortVersion");
    QTEST(common->displayVersion(), "displayVersion");
    QTEST(common->isCleanBuild(), "clean");
    // Puts a plain build number back on the shared instance, through the one-argument form, so
    // this row's version is not seen by later tests.
    common->applyVersionRule(QStringLiteral("1187"));
}

void tst_MoCommon::versionInfoText_data()
{
    QTest::addColumn<QString>("repositoryPath");
    QTest::addColumn<QString>("expected");

    // A path under trunk adds nothing to the date and time. A path under tags appends the tag's
    // directory name in parentheses.
    QTest::newRow("trunk") << "$HeadURL: /trunk/Selvarin6/version.h $"
                           << "Nov  2 2026 10:56:38";
    QTest::newRow("tag") << "$HeadURL: /tags/7.26.2/version.h $"
                         << "Nov  2 2026 10:56:38 (7.26.2)";
}

void tst_MoCommon::versionInfoText()
{
    QFETCH(QString, repositoryPath);
    QFETCH(QString, expected);
    // The double space in the date text comes through unchanged, as the expected strings show.
    QCOMPARE(moCommon::versionInfoText(QStringLiteral("Nov  2 2026"),
                                       QStringLiteral("10:56:38"), repositoryPath),
             expected);
}

void tst_MoCommon::fontPointSize_data()
{
    QTest::addColumn<qreal>("dotsPerInch");
    QTest::addColumn<int>("pointSize");

    // The rows mark the bands: up to 100 dots per inch gives 9 points (72 included), 101 to 180
    // gives 7, and 181 and above gives 5.
    QTest::newRow("100") << qreal(100) << 9;
    QTest::newRow("101") << qreal(101) << 7;
    QTest::newRow("180") << qreal(180) << 7;
    QTest::newRow("181") << qreal(181) << 5;
    QTest::newRow("72") << qreal(72) << 9;
}

void tst_MoCommon::fontPointSize()
{
    QFETCH(qreal, dotsPerInch);
    QTEST(moCommon::fontPointSize(dotsPerInch), "pointSize");
}

void tst_MoCommon::fontsFollowScreen()
{
    moCommon *common = moCommon::instance();
    // The expected size is computed from the first screen's logical density, so every font of the
    // instance must have been sized from that same value.
    const int size =
        moCommon::fontPointSize(QGuiApplication::screens().first()->logicalDotsPerInch());
    QCOMPARE(common->baseFont().pointSize(), size);
    QCOMPARE(common->baseFont().family(), QStringLiteral("Lucida Console Standard"));
    QCOMPARE(common->dialogFont().pointSize(), size);
    // The grid fonts are sized relative to the base size: one point smaller, and three points
    // larger for the large grid font, which also has antialiasing turned off.
    QCOMPARE(common->gridSmallFont().pointSize(), size - 1);
    QCOMPARE(common->gridLargeFont().pointSize(), size + 3);
    QCOMPARE(common->gridFont(), common->dialogFont());
    QCOMPARE(common->gridLargeFont().styleStrategy(), QFont::NoAntialias);
    // Both row heights are fixed at 22, whatever the font size.
    QCOMPARE(common->gridRowHeight(), 22);
    QCOMPARE(common->dialogTableRowHeight(), 22);
}

void tst_MoCommon::md5Hex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Expected values are 32-character lowercase hexadecimal digests, and empty text still yields
    // one.
    QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
    // A non-ASCII character is hashed from its encoded bytes, so this row fixes which byte
    // encoding is hashed.
    QTest::newRow("utf-8 bytes") << QStringLiteral("\u00e4") << "8419b71c87a225a2c70b50486fbee545";
}

void tst_MoCommon::md5Hex()
{
    QFETCH(QString, text);
    QTEST(::md5Hex(text), "expected");
}

void tst_MoCommon::filterNameChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Spaces, parentheses and other punctuation are removed, while letters, digits, '_', '-' and
    // '.' stay. Non-ASCII letters are kept but '§' is dropped, so the filter tests for letters
    // rather than for ASCII.
    QTest::newRow("punctuation dropped") << "5.0 (rc1)!" << "5.0rc1";
    QTest::newRow("name characters kept") << "Ubuntu_22-04.x" << "Ubuntu_22-04.x";
    QTest::newRow("non-ASCII letters kept") << QStringLiteral("Z\u00fcrich \u00a7\u00e9")
                                            << QStringLiteral("Z\u00fcrich\u00e9");
    QTest::newRow("empty") << "" << "";
}

void tst_MoCommon::filterNameChars()
{
    QFETCH(QString, text);
    QTEST(::filterNameChars(text), "expected");
}

void tst_MoCommon::platform()
{
    // These values are fixed, so this test only passes on a Linux build.
    QCOMPARE(osId(), 1);
    QCOMPARE(osName(false), QStringLiteral("Linux"));
    QCOMPARE(osName(true), QStringLiteral("L"));
    QVERIFY(!dbOptionDefault());
}

void tst_MoCommon::systemInfoHasFourParts()
{
    // Only the first and last parts are checked against QSysInfo, and a second call must return
    // the same text.
    const QString info = moCommon::instance()->systemInfo();
    QVERIFY(info.startsWith(QSysInfo::currentCpuArchitecture() + QLatin1Char('/')));
    QVERIFY(info.endsWith(QLatin1Char('/') + QSysInfo::prettyProductName()));
    QCOMPARE(moCommon::instance()->systemInfo(), info);
}

void tst_MoCommon::serverHosts()
{
    moCommon *common = moCommon::instance();
    // Both hosts start out with the same value.
    QCOMPARE(common->productionHost(), QStringLiteral("127.0.0.1:8443"));
    QCOMPARE(common->testHost(), QStringLiteral("127.0.0.1:8443"));

    // Setting a production list makes its first entry the production host. The empty test list
    // leaves the test host as it was.
    common->setServerHostLists({QStringLiteral("a.example:443"), QStringLiteral("b.example")},
                               {});
    QCOMPARE(common->productionHost(), QStringLiteral("a.example:443"));
    QCOMPARE(common->productionHosts().size(), 2);
    QCOMPARE(common->testHost(), QStringLiteral("127.0.0.1:8443"));
    // Restores the one-entry default list for later tests.
    common->setServerHostLists({QStringLiteral("127.0.0.1:8443")}, {});
}

void tst_MoCommon::resetState()
{
    moCommon *common = moCommon::instance();
    // Sets every field that the checks after resetState look at, so each check shows a real
    // change.
    common->setHostelId(12);
    common->setHostelName(QStringLiteral("Haus"));
    common->setLanguage(QStringLiteral("de"));
    common->setPrintLocal(true);
    common->setPassReaderEnabled(true);
    QVERIFY(!common->isEnglish());
    common->resetState();
    QCOMPARE(common->hostelId(), 0);
    QVERIFY(common->hostelName().isEmpty());
    // After a reset the language is English again, the hostel is cleared, both flags are off and
    // the full 49-colour palette is in place.
    QCOMPARE(common->language(), QStringLiteral("en"));
    QVERIFY(common->isEnglish());
    QVERIFY(!common->printLocal());
    QVERIFY(!common->passReaderEnabled());
    QCOMPARE(common->colorPalette().size(), 49);
    QCOMPARE(common->colorPalette().at(11), QColor(56, 21, 255));
    QCOMPARE(common->colorPalette().at(48), QColor(51, 0, 51));
}

void tst_MoCommon::waitWithEventsProcessesEvents()
{
    bool fired = false;
    // The timer can fire only if waitWithEvents runs the event loop; a plain sleep would leave
    // fired false.
    QTimer::singleShot(10, [&fired] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    waitWithEvents(50);
    QVERIFY(fired);
    // The 45 ms threshold, rather than 50, allows for coarse timer resolution while still showing
    // that the wait lasted about its full length.
    QVERIFY(timer.elapsed() >= 45);
}

namespace {

// Local values held in memory in place of the data layer's table.
struct MemoryValues
{
    // Maps names to stored texts; QMap::value gives a default-constructed QString for a name never
    // written.
    QMap<QString, QString> values;

    void install()
    {
        // Both callbacks capture this, so the object must outlive every read or write made through
        // the singleton while it is installed.
        moCommon::instance()->setLocalValueAccess(
            [this](const QString &name) { return values.value(name); },
            [this](const QString &name, const QString &value) { values.insert(name, value); });
    }
    // Clearing the accessors on destruction stops the singleton from calling into a destroyed map.
    // Each test declares the store before its dialog, so the dialog is destroyed first.
    ~MemoryValues() { moCommon::instance()->setLocalValueAccess({}, {}); }
};

} // namespace

void tst_MoCommon::windowGeometryRoundTrip()
{
    MemoryValues store;
    store.install();
    QDialog dialog;
    dialog.setGeometry(120, 140, 300, 200);
    // Keys are the class name, a dot and the field name. Numbers are stored as decimal text and
    // the maximized state as 0 or 1.
    saveWindowGeometry(&dialog);
    QCOMPARE(store.values.value(QStringLiteral("QDialog.Width")), QStringLiteral("300"));
    QCOMPARE(store.values.value(QStringLiteral("QDialog.Height")), QStringLiteral("200"));
    QCOMPARE(store.values.value(QStringLiteral("QDialog.IsMaximized")), QStringLiteral("0"));

    QDialog other;
    // Restoring by the class name into a fresh dialog must reproduce both the size and the
    // position of the first dialog.
    restoreWindowGeometry(&other, QStringLiteral("QDialog"));
    QCOMPARE(other.size(), QSize(300, 200));
    QCOMPARE(other.pos(), dialog.pos());
}

void tst_MoCommon::windowGeometryKeptOnScreen()
{
    MemoryValues store;
    store.install();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A left edge 1000 pixels past the available area's right edge puts the window off screen.
    store.values.insert(QStringLiteral("W.Left"), QString::number(area.right() + 1000));
    store.values.insert(QStringLiteral("W.Top"), QString::number(area.top() + 10));
    store.values.insert(QStringLiteral("W.Width"), QStringLiteral("200"));
    store.values.insert(QStringLiteral("W.Height"), QStringLiteral("100"));

    QDialog dialog;
    restoreWindowGeometry(&dialog, QStringLiteral("W"));
    // The off-screen left edge is moved to the available area's left edge, while the in-range top
    // is kept.
    QCOMPARE(dialog.pos(), QPoint(area.left(), area.top() + 10));
    QCOMPARE(dialog.size(), QSize(200, 100));

    // With a stored width of 0, restore leaves the window where it is, as the unchanged 5,5
    // position shows.
    store.values.insert(QStringLiteral("W.Width"), QStringLiteral("0"));
    dialog.move(5, 5);
    restoreWindowGeometry(&dialog, QStringLiteral("W"));
    QCOMPARE(dialog.pos(), QPoint(5, 5));
}

void tst_MoCommon::windowGeometryMaximized()
{
    MemoryValues store;
    store.install();
    // Only the maximized flag is stored; no size or position is needed to maximize.
    store.values.insert(QStringLiteral("M.IsMaximized"), QStringLiteral("1"));
    QDialog dialog;
    restoreWindowGeometry(&dialog, QStringLiteral("M"));
    QVERIFY(dialog.isMaximized());
}

QTEST_MAIN(tst_MoCommon)
#include "tst_mocommon.moc"
