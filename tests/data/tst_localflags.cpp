/*
 * Qt Test cases for the local switches that moCommon keeps in clDB, for the window geometry
 * helpers and for programPathFromCommand. Most tests open a clTestDB first, then store or read
 * values through its db(). moCommon is one shared instance for the whole run, so its cached values
 * outlive each test. A load call must therefore come after the value is stored, because getters
 * such as gridRowHeight() return whatever the last load or setter left. The last test expects that
 * no clDB instance exists, and checks the defaults used then.
 */
#include "clDB.h"
#include "clTestDB.h"
#include "moCommon.h"
#include "programPath.h"

#include <QDialog>
#include <QtTest>


class tst_localflags : public QObject
{
    Q_OBJECT

private slots:
    void tableViewCompact_data();
    void tableViewCompact();
    void displaySwitches_data();
    void displaySwitches();
    void switchesAreStoredAsOneAndZero();
    void browserPath();
    void acrobatPathFromLocalValue();
    void programPathFromCommand_data();
    void programPathFromCommand();
    void geometryRoundTrip();
    void emptyNameUsesClassName();
    void maximizedWindowStaysMaximized();
    void withoutDataLayerDefaultsApply();
};

// Each row pairs a stored tableviewcompact text with its row height: only "-1" gives 34 and only
// "1" gives 14, while any other number or a missing value gives 17.
void tst_localflags::tableViewCompact_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("rowHeight");

    QTest::newRow("large") << "-1" << 34;
    QTest::newRow("compact") << "1" << 14;
    QTest::newRow("other") << "2" << 17;
    QTest::newRow("zero") << "0" << 17;
    // A null QString means the key is never written, so the load sees no value at all rather than
    // an empty one.
    QTest::newRow("missing") << QString() << 17;
}

void tst_localflags::tableViewCompact()
{
    QFETCH(QString, stored);
    QFETCH(int, rowHeight);

    clTestDB test;
    if (!stored.isNull())
        test.db()->SetValue(QStringLiteral("tableviewcompact"), stored);
    moCommon *common = moCommon::instance();
    common->loadTableViewCompact();
    QCOMPARE(common->gridRowHeight(), rowHeight);
    // The mode is the stored number itself; a missing value reads as QString().toInt(), which is
    // 0.
    QCOMPARE(common->tableViewMode(), stored.toInt());
}

void tst_localflags::displaySwitches_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("on");

    // Each switch gets the same five rows: any positive number turns it on, while zero, a negative
    // number or no value leaves it off.
    for (const char *name : {"notselectedresgray", "showeditresgroupinglandscape", "allowdragfixres"}) {
        const QString key = QLatin1String(name);
        QTest::addRow("%s 5", name) << key << "5" << true;
        QTest::addRow("%s 1", name) << key << "1" << true;
        QTest::addRow("%s 0", name) << key << "0" << false;
        QTest::addRow("%s -3", name) << key << "-3" << false;
        QTest::addRow("%s missing", name) << key << QString() << false;
    }
}

void tst_localflags::displaySwitches()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(bool, on);

    clTestDB test;
    if (!stored.isNull())
        test.db()->SetValue(name, stored);
    moCommon *common = moCommon::instance();
    // All three loads run in every row, so a switch that an earlier row turned on is read again
    // from the fresh database and cannot carry over in the shared instance.
    common->loadNotSelectedResGray();
    common->loadShowEditResGroupingLandscape();
    common->loadAllowDragFixRes();
    const QMap<QString, bool> flags{
        {QStringLiteral("notselectedresgray"), common->notSelectedResGray()},
        {QStringLiteral("showeditresgroupinglandscape"), common->showEditResGroupingLandscape()},
        {QStringLiteral("allowdragfixres"), common->allowDragFixRes()},
    };
    // Only the switch named by the row may be on; the other two must read false, which shows that
    // each load reads its own key.
    for (auto flag = flags.cbegin(); flag != flags.cend(); ++flag)
        QCOMPARE(flag.value(), flag.key() == name && on);
}

void tst_localflags::switchesAreStoredAsOneAndZero()
{
    clTestDB test;
    clDB *db = test.db();
    moCommon *common = moCommon::instance();
    // Setters write straight through to the database as "1" or "0" and also update the cached
    // value, so the getters below need no load call.
    common->SetNotSelectedResGray(true);
    common->SetShowEditResGroupingLandscape(false);
    common->SetAllowDragFixRes(true);
    common->SetTableViewCompact(-1);
    QCOMPARE(db->get_Value(QStringLiteral("notselectedresgray")), QStringLiteral("1"));
    QCOMPARE(db->get_Value(QStringLiteral("showeditresgroupinglandscape")), QStringLiteral("0"));
    QCOMPARE(db->get_Value(QStringLiteral("allowdragfixres")), QStringLiteral("1"));
    QCOMPARE(db->get_Value(QStringLiteral("tableviewcompact")), QStringLiteral("-1"));
    QVERIFY(common->notSelectedResGray());
    QVERIFY(!common->showEditResGroupingLandscape());
    // SetTableViewCompact(-1) updates the row height as well, giving the same 34 that a stored
    // "-1" gives after a load.
    QCOMPARE(common->gridRowHeight(), 34);
}

void tst_localflags::browserPath()
{
    clTestDB test;
    clDB *db = test.db();
    moCommon *common = moCommon::instance();
    common->SetBrowserPath(QStringLiteral("/usr/bin/firefox"));
    common->SetBrowserPathEnabled(true);
    QCOMPARE(db->get_Value(QStringLiteral("browser_path")), QStringLiteral("/usr/bin/firefox"));
    QCOMPARE(db->get_Value(QStringLiteral("browser_path_enabled")), QStringLiteral("1"));
    QCOMPARE(common->browserPath(), QStringLiteral("/usr/bin/firefox"));

    // The switch is read anew on every call; only exactly "1" is on.
    db->SetValue(QStringLiteral("browser_path_enabled"), QStringLiteral("2"));
    QVERIFY(!common->isBrowserPathEnabled());
    db->SetValue(QStringLiteral("browser_path_enabled"), QStringLiteral("1"));
    QVERIFY(common->isBrowserPathEnabled());
    // The shared instance keeps the path, so it is cleared before the next test.
    common->SetBrowserPath(QString());
}

void tst_localflags::acrobatPathFromLocalValue()
{
    clTestDB test;
    clDB *db = test.db();
    moCommon *common = moCommon::instance();
    // Clearing first makes the getter consult the stored value instead of a path cached by an
    // earlier call.
    common->SetAcrobatPath(QString());

    // An empty file is enough; only its existence at the stored path matters.
    const QString reader = QDir(test.folder()).filePath(QStringLiteral("AcroRd32.exe"));
    QFile file(reader);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    db->SetValue(QStringLiteral("acrobat_path"), reader);
    QCOMPARE(common->acrobatPath(), reader);

    // A stored path without a file is dropped; off Windows there is no
    // registry to ask, so the path stays empty until set.
    common->SetAcrobatPath(QString());
    db->SetValue(QStringLiteral("acrobat_path"), QStringLiteral("/nowhere/AcroRd32.exe"));
    // The check is skipped where osId() returns 3; elsewhere a stored path with no file is removed
    // from the database as well as from the result.
    if (osId() != 3) {
        QCOMPARE(common->acrobatPath(), QString());
        QCOMPARE(db->get_Value(QStringLiteral("acrobat_path")), QString());
    }
}

void tst_localflags::programPathFromCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path");

    // A quoted program path comes back without its quotes and without the options that follow it.
    QTest::newRow("quoted with options")
        << "\"C:\\Program Files\\Adobe\\AcroRd32.exe\" /u \"%1\"" << "C:\\Program Files\\Adobe\\AcroRd32.exe";
    // Without quotes the whole command comes back unchanged, options included.
    QTest::newRow("unquoted") << "C:\\Acrobat\\AcroRd32.exe /u" << "C:\\Acrobat\\AcroRd32.exe /u";
    QTest::newRow("empty") << "" << "";
}

void tst_localflags::programPathFromCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, path);
    QCOMPARE(::programPathFromCommand(command), path);
}

void tst_localflags::geometryRoundTrip()
{
    clTestDB test;
    QWidget saved;
    saved.setGeometry(60, 45, 320, 210);
    // Values are stored under the given name, a dot and the field, e.g. fmFindRes.Width = 320; the
    // widget is never shown.
    saveWindowGeometry(&saved, QStringLiteral("fmFindRes"));
    QCOMPARE(test.db()->get_Value(QStringLiteral("fmFindRes.IsMaximized")), QStringLiteral("0"));
    QCOMPARE(test.db()->get_LokalValue_Int(QStringLiteral("fmFindRes.Width")), 320);
    QCOMPARE(test.db()->get_LokalValue_Int(QStringLiteral("fmFindRes.Height")), 210);

    QWidget restored;
    restoreWindowGeometry(&restored, QStringLiteral("fmFindRes"));
    QCOMPARE(restored.size(), QSize(320, 210));
    QCOMPARE(restored.pos(), saved.pos());
}

void tst_localflags::emptyNameUsesClassName()
{
    clTestDB test;
    QDialog dialog;
    dialog.resize(200, 100);
    // With no name given, the class name becomes the key prefix, so every QDialog shares
    // QDialog.Width and QDialog.Height.
    saveWindowGeometry(&dialog);
    QCOMPARE(test.db()->get_LokalValue_Int(QStringLiteral("QDialog.Width")), 200);

    QDialog other;
    other.resize(10, 10);
    restoreWindowGeometry(&other);
    QCOMPARE(other.size(), QSize(200, 100));
}

void tst_localflags::maximizedWindowStaysMaximized()
{
    clTestDB test;
    // Only the maximized flag is stored for fmMain; there is no width or height.
    test.db()->SetValue(QStringLiteral("fmMain.IsMaximized"), QStringLiteral("1"));
    QWidget window;
    restoreWindowGeometry(&window, QStringLiteral("fmMain"));
    QVERIFY(window.windowState() & Qt::WindowMaximized);
}

void tst_localflags::withoutDataLayerDefaultsApply()
{
    // No clTestDB is created here, so no database instance may remain from the earlier tests.
    QVERIFY(!clDB::instance());
    moCommon *common = moCommon::instance();
    common->SetAllowDragFixRes(true);
    // Without a database the load falls back to off and overrides the true that was just set.
    common->loadAllowDragFixRes();
    QVERIFY(!common->allowDragFixRes());
    common->loadTableViewCompact();
    QCOMPARE(common->gridRowHeight(), 17);
    QWidget window;
    window.resize(123, 45);
    restoreWindowGeometry(&window, QStringLiteral("x"));
    // Restoring with nothing to read leaves the size that was set beforehand.
    QCOMPARE(window.size(), QSize(123, 45));
}

QTEST_MAIN(tst_localflags)
#include "tst_localflags.moc"
