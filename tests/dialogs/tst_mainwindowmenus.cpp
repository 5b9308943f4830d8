/*
 * Drives the real main window through its menu bar. Each test finds a menu entry by its visible
 * text, arms a handler with whenShown for the window it expects, triggers the entry and then
 * checks what was captured. One window and one test database are built once in initTestCase and
 * shared by every test, so state such as the current language carries from one test to the next.
 * Later tests therefore set the language they need, or look entries up through translate. Message
 * questions are answered with Ok by an installed provider, and after each test cleanup requires
 * dropUnusedAnswers() to report 0.
 */
#include "DlgAboutSelvarin.h"
#include "DlgCheckUpdate.h"
#include "DlgLanguage.h"
#include "DlgLocalSettings.h"
#include "SelvarinMainWindow.h"
#include "clMainWindowDialogs.h"
#include "clMessageQuestion.h"
#include "clTestDB.h"
#include "dialogChildren.h"
#include "modalDialogs.h"
#include "moCommon.h"
#include "shownDate.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The main window's Tools and Help entries open the start-up dialogs.
class tst_MainWindowMenus : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void initTestCase();
    void cleanupTestCase();

    void entries_data();
    void entries();
    void languageEntrySwitchesTheLanguage();
    void qtsOwnWindowsSpeakTheLanguage_data();
    void qtsOwnWindowsSpeakTheLanguage();
    void pagesWithoutABrowserSaySo();

private:
    // Finds a menu entry by exact text in the current language and returns null when none matches.
    QAction *action(const QString &text) const;

    // Declared before m_window, so on destruction the window goes before the database it uses, the
    // same order cleanupTestCase follows.
    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<SelvarinMainWindow> m_window;
};

void tst_MainWindowMenus::initTestCase()
{
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    // Set before the window is built so its menus carry the English texts that entries_data and
    // the next tests search for.
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    // Every message question gets Ok, so no question can block a test that does not expect one.
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::Ok); });
    m_window.reset(new SelvarinMainWindow);
    clMainWindowDialogs::connectTo(m_window.get());
    m_window->InitSelvarin();
}

void tst_MainWindowMenus::cleanupTestCase()
{
    // Teardown runs in reverse of setup: the window first, then the provider, then the database.
    m_window.reset();
    setMessageAnswerProvider(clMessageAnswerProvider());
    m_test.reset();
}

QAction *tst_MainWindowMenus::action(const QString &text) const
{
    // Searches only one level deep. Top-level actions without a menu are skipped, and submenus
    // inside a menu are not entered.
    for (QAction *menuAction : m_window->menuBar()->actions()) {
        if (!menuAction->menu())
            continue;
        for (QAction *entry : menuAction->menu()->actions()) {
            if (entry->text() == text)
                return entry;
        }
    }
    return nullptr;
}

void tst_MainWindowMenus::entries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("dialogClass");
    // The entry text is also the expected window title, since entries compares the title against
    // it.
    QTest::newRow("update check") << "Check for updates" << "DlgCheckUpdate";
    QTest::newRow("local settings") << "Local settings" << "DlgLocalSettings";
    QTest::newRow("about") << "About Veyo.Larch-Duvuvud" << "DlgAboutSelvarin";
}

void tst_MainWindowMenus::entries()
{
    QFETCH(QString, entry);
    QFETCH(QString, dialogClass);
    QAction *menuEntry = action(entry);
    QVERIFY(menuEntry);
    // Only the update-check row reads this spy. If nothing was emitted, value(0) on the empty list
    // gives an empty argument list, value(0) gives an invalid variant and toInt() gives 0, so the
    // comparison with 2 fails instead of crashing.
    QSignalSpy updateRequests(m_window.get(), &SelvarinMainWindow::signalCheckUpdateRequested);
    QString shown;
    QString title;
    // Armed before the trigger; the comparisons after trigger() rely on this handler having run by
    // the time trigger returns.
    whenShown<QDialog>([&shown, &title](QDialog *dialog) {
        // className() names the most-derived Q_OBJECT class, so a dialog of the wrong class fails
        // even when its title matches.
        shown = QString::fromLatin1(dialog->metaObject()->className());
        title = dialog->windowTitle();
        dialog->close();
    });
    menuEntry->trigger();
    QCOMPARE(shown, dialogClass);
    // Each window is titled like the entry that opens it.
    QCOMPARE(title, entry);
    if (dialogClass == QLatin1String("DlgCheckUpdate"))
        QCOMPARE(updateRequests.value(0).value(0).toInt(), 2);
}

void tst_MainWindowMenus::languageEntrySwitchesTheLanguage()
{
    // Found by its English text, which relies on English still being the language from
    // initTestCase.
    QAction *entry = action(QStringLiteral("Languages"));
    QVERIFY(entry);
    whenShown<DlgLanguage>([](DlgLanguage *dialog) {
        child<QRadioButton>(dialog, "radioButtonGerman")->setChecked(true);
        child<QPushButton>(dialog, "pushButtonOk")->click();
    });
    entry->trigger();
    // The language is switched by the dialog alone, and the next check shows the menu bar was
    // retranslated to match.
    QCOMPARE(moCommon::instance()->language(), QStringLiteral("de"));
    QVERIFY(action(QStringLiteral("Lokale Einstellungen")));

    // Translation must reach dialog titles as well as menu texts.
    QAction *update = action(QStringLiteral("Nach Updates suchen"));
    QVERIFY(update);
    QString title;
    whenShown<DlgCheckUpdate>([&title](DlgCheckUpdate *dialog) {
        title = dialog->windowTitle();
        dialog->close();
    });
    update->trigger();
    QCOMPARE(title, QStringLiteral("Nach Updates suchen"));
}

void tst_MainWindowMenus::qtsOwnWindowsSpeakTheLanguage_data()
{
    // The number is the id that loadLanguage takes; the rows pass 2 for German and 1 for English.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("aboutQt");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("lookIn");
    QTest::newRow("German") << 2 << QString::fromUtf8("Über Qt") << "Qt ist ein C++-Toolkit"
                            << "Lokale Einstellungen" << "Suchen in:";
    QTest::newRow("English") << 1 << "About Qt"
                             << "Qt is a C++ toolkit" << "Local settings" << "Look in:";
}

// Qt's own windows speak the program's language: the whole of "About Qt"
// and the file dialog of the local settings, whose files' dates are in the
// program's form and whose columns show their titles and entries whole.
void tst_MainWindowMenus::qtsOwnWindowsSpeakTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, aboutQt);
    QFETCH(QString, body);
    QFETCH(QString, settings);
    QFETCH(QString, lookIn);
    m_window->loadLanguage(language, false);
    // Restores id 1 on every exit, including an early return from a failed check, so the next
    // tests find English menus.
    const auto english = qScopeGuard([this] { m_window->loadLanguage(1, false); });

    QAction *about = action(aboutQt);
    QVERIFY(about);
    QString told;
    whenShown<QMessageBox>([&told](QMessageBox *box) {
        // Title, text and informative text are joined with '|'. The title is checked with
        // startsWith and the body anywhere in the string, and the whole string serves as the
        // failure message.
        told = box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') + box->informativeText();
        box->close();
    });
    about->trigger();
    QVERIFY2(told.startsWith(aboutQt + QLatin1Char('|')), qPrintable(told));
    QVERIFY2(told.contains(body), qPrintable(told));

    // The folder holds exactly one empty file, so the file dialog's list must show one row whose
    // date column equals this file's modification time in the program's date form.
    QTemporaryDir folder;
    QFile program(folder.filePath(QStringLiteral("AcroRd32.exe")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    const QString modified = shownDateTime(QFileInfo(program.fileName()).lastModified());
    QStringList seen;
    // The handlers are nested: the settings handler arms the file-dialog handler, then clicks the
    // browse button, which opens the file dialog inside that click.
    whenShown<DlgLocalSettings>([&folder, &seen](DlgLocalSettings *dialog) {
        child<QLineEdit>(dialog, "lineEditAcrobatPath")->setText(folder.path());
        whenShown<QFileDialog>([&seen](QFileDialog *files) {
            // Rejects the file dialog on every exit of the handler, including a failed QTRY check,
            // so it never stays open.
            const auto close = qScopeGuard([files] { files->reject(); });
            // The names lookInLabel and treeView belong to Qt's widget-based file dialog, so this
            // expects that dialog and not a native one.
            seen << files->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
            auto *details = files->findChild<QTreeView *>(QStringLiteral("treeView"));
            // QTRY_COMPARE retries because the file system model fills its rows asynchronously.
            QTRY_COMPARE(details->model()->rowCount(details->rootIndex()), 1);
            const QModelIndex row = details->model()->index(0, 0, details->rootIndex());
            // Column 0 of the file system model is the file name and column 3 the modification
            // date.
            seen << row.data().toString() << row.siblingAtColumn(3).data().toString();
            // The columns fit their contents once the view has laid out the
            // rows it was given.
            const auto cutColumns = [details, row] {
                QStringList cut;
                QHeaderView *header = details->header();
                for (int column = 0; column < header->count(); ++column) {
                    const QString title = details->model()->headerData(column, Qt::Horizontal).toString();
                    const QString entry = row.siblingAtColumn(column).data().toString();
                    // A column counts as cut when its section is narrower than either its title in
                    // the header font or the row's entry in the view font. For example, an 80 px
                    // section with a 95 px title is reported.
                    if (header->sectionSize(column) < header->fontMetrics().horizontalAdvance(title)
                        || header->sectionSize(column) < details->fontMetrics().horizontalAdvance(entry))
                        cut << title;
                }
                return cut;
            };
            QTRY_COMPARE(cutColumns(), QStringList());
        });
        child<QToolButton>(dialog, "toolButtonAcrobatPath")->click();
        dialog->close();
    });
    QAction *localSettings = action(settings);
    QVERIFY(localSettings);
    localSettings->trigger();
    // The order is fixed by the handler: the label text, then the file name, then the date.
    QCOMPARE(seen, (QStringList{lookIn, QStringLiteral("AcroRd32.exe"), modified}));
}

// Help's pages on a desktop without a browser: the user is told which page
// could not be opened, instead of nothing happening.
void tst_MainWindowMenus::pagesWithoutABrowserSaySo()
{
    QList<QUrl> asked;
    // Records each requested URL and reports failure, which is how the code sees a desktop without
    // a browser.
    moCommon::setDesktopOpener([&asked](const QUrl &url) {
        asked << url;
        return false;
    });
    QStringList told;
    setMessageAnswerProvider([&told](const clMessageQuestion &question) {
        told << question.text;
        return int(QMessageBox::Ok);
    });
    // Clears the opener and puts back the same Ok provider that initTestCase installed, so later
    // tests see the original setup.
    const auto restore = qScopeGuard([] {
        moCommon::setDesktopOpener(moCommon::DesktopOpener());
        setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::Ok); });
    });
    // Translated lookup finds the entry whatever language earlier tests left loaded.
    QAction *documentation = action(QCoreApplication::translate("SelvarinMainWindow", "Online Documentation"));
    QVERIFY(documentation);
    documentation->trigger();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(told, QStringList{moCommon::noBrowserText(asked.first().toString())});
    // The message must be translated text, not the untranslated key with the URL filled in.
    QVERIFY(told.first() != QStringLiteral("NoBrowserForPage %1").arg(asked.first().toString()));
}

void tst_MainWindowMenus::cleanup()
{
    // A test that leaves an answer unused fails here.
    QCOMPARE(dropUnusedAnswers(), 0);
}

QTEST_MAIN(tst_MainWindowMenus)
#include "tst_mainwindowmenus.moc"
