/*
 * Exercises several small dialogs against a fresh test database per test: the language choice, the
 * about dialog, the decrypt tool and the restoring of window geometry. Each database has the login
 * name riverside and a station name made of a short name, an underscore and a 32-character id.
 * Modal dialogs are driven by handlers armed with whenShown before the call that opens them. Every
 * message question is answered Ok while its text is recorded in m_questions, so tests can check
 * what the user was told. Only the tests that need them add users, and cleanup clears the provider
 * and the current identity before dropping the database.
 */
#include "DlgAboutSelvarin.h"
#include "DlgDecrypt.h"
#include "DlgLanguage.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clProgramLanguage.h"
#include "clTestDB.h"
#include "clTestIdentity.h"
#include "dialogChildren.h"
#include "modalDialogs.h"
#include "moCommon.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

namespace {
// The id part of the stored station name; the about dialog shows it apart from the name.
const QString stationId = QStringLiteral("0123456789abcdef0123456789abcdef");
}

// Language choice, about dialog, the decrypt tool's own access check and
// the window geometry the main window gets back on the offscreen screen.
class tst_SmallDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void languageChoice_data();
    void languageChoice();
    void languageChoiceByKeyboard_data();
    void languageChoiceByKeyboard();

    void aboutShowsTheStation();
    void aboutShowsTheBuildInTheUsersDateForm_data();
    void aboutShowsTheBuildInTheUsersDateForm();
    void aboutShowsAShortStationName_data();
    void aboutShowsAShortStationName();
    void aboutRenamesTheStation_data();
    void aboutRenamesTheStation();
    void aboutRightClickDoesNothing();
    void aboutLocalFolderCannotBeEdited();

    void decryptChecksTheRightItself_data();
    void decryptChecksTheRightItself();
    void decryptShowsPlainText();

    void geometryRestoredOnScreen_data();
    void geometryRestoredOnScreen();

private:
    // Valid only between init and cleanup, while m_test holds a database.
    clDB *db() const { return m_test->db(); }
    void addUsers();

    std::unique_ptr<clTestDB> m_test;
    // Texts of the message questions asked during the current test, cleared in init.
    QStringList m_questions;
};

void tst_SmallDialogs::init()
{
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    db()->SetValue(QStringLiteral("login_name"), QStringLiteral("riverside"));
    db()->SetValue(QStringLiteral("station_name"), QStringLiteral("Empfang_") + stationId);
    m_questions.clear();
    setMessageAnswerProvider([this](const clMessageQuestion &question) {
        m_questions << question.text;
        return int(QMessageBox::Ok);
    });
}

void tst_SmallDialogs::cleanup()
{
    setMessageAnswerProvider(clMessageAnswerProvider());
    // Clears the current identity so that no user carries over into the next test.
    clUserIdentity::setCurrent(nullptr);
    m_test.reset();
    QCOMPARE(dropUnusedAnswers(), 0);
}

// Level 2 is the highest, so without a setting every right needs it.
void tst_SmallDialogs::addUsers()
{
    // Users: 5 has level 2 and hostel 0, 6 has level 2 and hostel 44, 7 has level 1 and hostel 0.
    // In the decrypt test only user 5 opens the tool, so both level 2 and hostel 0 are needed.
    QVERIFY(m_test->insert("tdb_loginlevel", {{"db_loginlevel_id", 1}, {"pos", 1}}));
    QVERIFY(m_test->insert("tdb_loginlevel", {{"db_loginlevel_id", 2}, {"pos", 2}}));
    QVERIFY(m_test->insert("tdb_benutzer", {{"db_benutzer_id", 5}, {"id_hostel", 0}, {"id_db_loginlevel", 2}, {"loginname", "service"}}));
    QVERIFY(m_test->insert("tdb_benutzer", {{"db_benutzer_id", 6}, {"id_hostel", 44}, {"id_db_loginlevel", 2}, {"loginname", "manager"}}));
    QVERIFY(m_test->insert("tdb_benutzer", {{"db_benutzer_id", 7}, {"id_hostel", 0}, {"id_db_loginlevel", 1}, {"loginname", "helper"}}));
}

void tst_SmallDialogs::languageChoice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    // The results are 1 for English, 2 for German and 0 for no choice. Closing the window keeps
    // the preselected language, and an unknown language preselects nothing, so OK gives 0.
    QTest::newRow("English, OK") << "en" << "ok" << 1;
    QTest::newRow("English, Cancel") << "en" << "cancel" << 0;
    QTest::newRow("English, closed") << "en" << "close" << 1;
    QTest::newRow("German, closed") << "de" << "close" << 2;
    QTest::newRow("German, English ticked") << "de" << "english" << 1;
    QTest::newRow("unknown, OK") << "fr" << "ok" << 0;
}

void tst_SmallDialogs::languageChoice()
{
    QFETCH(QString, language);
    QFETCH(QString, action);
    QFETCH(int, result);
    const QString before = moCommon::instance()->language();
    moCommon::instance()->setLanguage(language);
    // The handler runs later, inside execSelectLanguage, so it captures action and language by
    // value.
    whenShown<DlgLanguage>([action, language](DlgLanguage *dialog) {
        QCOMPARE(child<QRadioButton>(dialog, "radioButtonEnglish")->isChecked(), language == "en");
        QCOMPARE(child<QRadioButton>(dialog, "radioButtonGerman")->isChecked(), language == "de");
        if (action == QLatin1String("close")) {
            dialog->close();
            return;
        }
        if (action == QLatin1String("english"))
            child<QRadioButton>(dialog, "radioButtonEnglish")->setChecked(true);
        child<QPushButton>(dialog, action == QLatin1String("cancel") ? "pushButtonCancel" : "pushButtonOk")->click();
    });
    QCOMPARE(DlgLanguage::execSelectLanguage(), result);
    moCommon::instance()->setLanguage(before);
}

void tst_SmallDialogs::languageChoiceByKeyboard_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("keys"); // d: down, u: up, r: Return, e: Escape
    QTest::addColumn<int>("result");
    QTest::newRow("German, Enter") << "de" << "r" << 2;
    QTest::newRow("German, down to English, Enter") << "de" << "dr" << 1;
    QTest::newRow("English, up to German, Enter") << "en" << "ur" << 2;
    QTest::newRow("English, Escape") << "en" << "e" << 0;
}

// The dialog opens on the language choice: the arrow keys choose, Enter
// takes the choice and Escape cancels.
void tst_SmallDialogs::languageChoiceByKeyboard()
{
    QFETCH(QString, language);
    QFETCH(QString, keys);
    QFETCH(int, result);
    const QString before = moCommon::instance()->language();
    moCommon::instance()->setLanguage(language);
    QString focused;
    whenShown<DlgLanguage>([keys, &focused](DlgLanguage *dialog) {
        // Waits for activation so the focus widget read next is the dialog's own.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWidget *focus = QApplication::focusWidget();
        focused = focus ? focus->objectName() : QString();
        for (const QChar key : keys) {
            // Falls back to the dialog when no widget has focus, so a key is still delivered.
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
            QTest::keyClick(target, key == 'd'   ? Qt::Key_Down
                                    : key == 'u' ? Qt::Key_Up
                                    : key == 'r' ? Qt::Key_Return
                                                 : Qt::Key_Escape);
        }
    });
    QCOMPARE(DlgLanguage::execSelectLanguage(), result);
    // Focus must start on the radio button of the current language.
    QCOMPARE(focused, language == "en" ? QString("radioButtonEnglish") : QString("radioButtonGerman"));
    moCommon::instance()->setLanguage(before);
}

void tst_SmallDialogs::aboutShowsTheStation()
{
    DlgAboutSelvarin dialog;
    // The name field shows only the part before the separator and id, the id has its own label,
    // and the field is disabled because no user with the right is set.
    QCOMPARE(child<QLabel>(&dialog, "labelLogin")->text(), QStringLiteral("riverside"));
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditStation")->text(), QStringLiteral("Empfang"));
    QCOMPARE(child<QLabel>(&dialog, "labelStationId")->text(), stationId);
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditLocalFolder")->text(), db()->m_LocalFolder);
    QVERIFY(child<QLabel>(&dialog, "labelVersion")->text().startsWith(QStringLiteral("Version ")));
    QVERIFY(!child<QLineEdit>(&dialog, "lineEditStation")->isEnabled());
}

void tst_SmallDialogs::aboutShowsTheBuildInTheUsersDateForm_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("built");
    // Both forms put the day before the month, and the seconds of the stamp are dropped.
    QTest::newRow("German") << "de" << ", erstellt am 05.12.2026 02:02";
    QTest::newRow("English") << "en" << " built 05/12/2026 02:02";
}

// The compiler's stamp ("Dec  5 2026") is read and shown in the date form
// of the user's language, as every date of the program.
void tst_SmallDialogs::aboutShowsTheBuildInTheUsersDateForm()
{
    QFETCH(QString, language);
    QFETCH(QString, built);
    // Loads the language for this scope; on failure the path it tried is printed.
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    moCommon *common = moCommon::instance();
    common->setBuildStamp("Dec  5 2026", "02:02:20");
    // The version strings are rebuilt after the stamp changes, otherwise the dialog would show the
    // earlier stamp.
    common->buildVersionStrings();
    DlgAboutSelvarin dialog;
    QCOMPARE(child<QLabel>(&dialog, "labelBuildTime")->text(), common->shortVersion() + built);
}

void tst_SmallDialogs::aboutShowsAShortStationName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    // A name without the separator and id is shown whole, even at 32 characters. With only the
    // separator and id, an empty name is shown.
    QTest::newRow("short, without an id") << "Empfang"
                                          << "Empfang";
    QTest::newRow("32 characters") << QString(32, QLatin1Char('x')) << QString(32, QLatin1Char('x'));
    QTest::newRow("separator and id only") << QString("_" + stationId) << QString();
    QTest::newRow("one-letter name") << QString("A_" + stationId) << "A";
}

void tst_SmallDialogs::aboutShowsAShortStationName()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    db()->SetValue(QStringLiteral("station_name"), stored);
    DlgAboutSelvarin dialog;
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditStation")->text(), name);
}

void tst_SmallDialogs::aboutRenamesTheStation_data()
{
    QTest::addColumn<int>("userId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A new name is stored joined to the id by a space. An empty or unchanged field leaves the
    // stored value as it was, and user 7 cannot edit at all.
    QTest::newRow("holder renames") << 5 << "Bar" << QString("Bar " + stationId);
    QTest::newRow("holder empties the field") << 5 << "" << QString("Empfang_" + stationId);
    QTest::newRow("holder keeps the name") << 5 << "Empfang" << QString("Empfang_" + stationId);
    QTest::newRow("user without the right") << 7 << "Bar" << QString("Empfang_" + stationId);
}

void tst_SmallDialogs::aboutRenamesTheStation()
{
    QFETCH(int, userId);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    addUsers();
    clTestIdentity user(userId, QString());
    DlgAboutSelvarin dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *station = child<QLineEdit>(&dialog, "lineEditStation");
    // The field is enabled only for user 5, the one holding the right.
    QCOMPARE(station->isEnabled(), userId == 5);
    if (station->isEnabled())
        station->setText(typed);
    // A click on a label reaches the dialog.
    QTest::mouseClick(child<QLabel>(&dialog, "labelVersion"), Qt::LeftButton);
    // The click closes the dialog, and the stored value is checked only after that close.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(db()->GetValue(QStringLiteral("station_name")), stored);
    const bool renamed = stored.startsWith(QStringLiteral("Bar"));
    // Only an actual rename asks a question, with exactly this text.
    QCOMPARE(m_questions, renamed ? QStringList({QStringLiteral("new StationName is 'Bar'")}) : QStringList());
}

void tst_SmallDialogs::aboutRightClickDoesNothing()
{
    DlgAboutSelvarin dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A right click inside the dialog and a left click on the station field both leave it open,
    // unlike a left click on a label.
    QTest::mouseClick(&dialog, Qt::RightButton, Qt::NoModifier, QPoint(5, 190));
    QVERIFY(dialog.isVisible());
    // The station field keeps its own clicks.
    QTest::mouseClick(child<QLineEdit>(&dialog, "lineEditStation"), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
}

void tst_SmallDialogs::aboutLocalFolderCannotBeEdited()
{
    DlgAboutSelvarin dialog;
    auto *folder = child<QLineEdit>(&dialog, "lineEditLocalFolder");
    // Both setText and typing are undone, and the field keeps showing m_LocalFolder.
    folder->setText(QStringLiteral("/tmp/elsewhere"));
    QCOMPARE(folder->text(), db()->m_LocalFolder);
    QTest::keyClicks(folder, QStringLiteral("xyz"));
    QCOMPARE(folder->text(), db()->m_LocalFolder);
}

void tst_SmallDialogs::decryptChecksTheRightItself_data()
{
    QTest::addColumn<int>("userId");
    QTest::addColumn<bool>("opens");
    // Only user 5 opens the tool: 6 has a hostel, 7 is at level 1, 9 is not in the table, and 0
    // means nobody. Each refusal asks exactly one question.
    QTest::newRow("nobody logged in") << 0 << false;
    QTest::newRow("service administrator with the right") << 5 << true;
    QTest::newRow("hostel user with the right") << 6 << false;
    QTest::newRow("without the right") << 7 << false;
    QTest::newRow("unknown user") << 9 << false;
}

void tst_SmallDialogs::decryptChecksTheRightItself()
{
    QFETCH(int, userId);
    QFETCH(bool, opens);
    addUsers();
    clTestIdentity user(userId, QString());
    bool opened = false;
    // showDialog returns at once when it refuses and only after the close
    // when it opens, so no waiting is needed either way.
    QTimer watcher;
    // Polls every 10 ms while showDialog runs its own event loop, and closes an active DlgDecrypt
    // as soon as it appears.
    connect(&watcher, &QTimer::timeout, [&opened] {
        if (auto *dialog = qobject_cast<DlgDecrypt *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->close();
        }
    });
    watcher.start(10);
    DlgDecrypt::showDialog();
    QCOMPARE(opened, opens);
    QCOMPARE(m_questions.size(), opens ? 0 : 1);
}

void tst_SmallDialogs::decryptShowsPlainText()
{
    DlgDecrypt dialog;
    auto *input = child<QPlainTextEdit>(&dialog, "cryptTextEdit");
    auto *plain = child<QPlainTextEdit>(&dialog, "decryptTextEdit");
    auto *inverse = child<QPlainTextEdit>(&dialog, "decryptInverseTextEdit");
    const QString cipher = db()->Encrypt(QStringLiteral("P<DEUMUSTERMANN"));
    // Confirms the input is in the encrypted form before it is decrypted.
    QVERIFY(cipher.startsWith(QStringLiteral("$@2$")));
    input->setPlainText(cipher);
    child<QPushButton>(&dialog, "pushButtonDecrypt")->click();
    QCOMPARE(plain->toPlainText(), QStringLiteral("P<DEUMUSTERMANN"));
    QCOMPARE(inverse->toPlainText(), QStringLiteral("P<DEUMUSTERMANN"));

    // Text that is not in the encrypted form passes through unchanged to both output fields.
    input->setPlainText(QStringLiteral("plain text"));
    child<QPushButton>(&dialog, "pushButtonDecrypt")->click();
    QCOMPARE(plain->toPlainText(), QStringLiteral("plain text"));
    QCOMPARE(inverse->toPlainText(), QStringLiteral("plain text"));

    // An empty input clears only the deciphered field.
    input->clear();
    child<QPushButton>(&dialog, "pushButtonDecrypt")->click();
    QCOMPARE(plain->toPlainText(), QString());
    QCOMPARE(inverse->toPlainText(), QStringLiteral("plain text"));
}

void tst_SmallDialogs::geometryRestoredOnScreen_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("kept");
    // A stored rectangle is kept only when it lies fully inside the available area. Otherwise the
    // window is moved or resized, but it still ends up inside that area.
    QTest::newRow("inside the screen") << QRect(40, 60, 300, 200) << true;
    QTest::newRow("right of the screen") << QRect(5000, 60, 300, 200) << false;
    QTest::newRow("below the screen") << QRect(40, 5000, 300, 200) << false;
    QTest::newRow("left of the screen") << QRect(-900, 60, 300, 200) << false;
    QTest::newRow("larger than the screen") << QRect(0, 0, 9000, 9000) << false;
}

void tst_SmallDialogs::geometryRestoredOnScreen()
{
    QFETCH(QRect, stored);
    QFETCH(bool, kept);
    // Not maximized, so the stored rectangle is used. The key prefix matches the name passed to
    // restoreWindowGeometry.
    db()->SetValue(QStringLiteral("fmMain.IsMaximized"), QStringLiteral("0"));
    db()->SetValue(QStringLiteral("fmMain.Left"), QString::number(stored.left()));
    db()->SetValue(QStringLiteral("fmMain.Top"), QString::number(stored.top()));
    db()->SetValue(QStringLiteral("fmMain.Width"), QString::number(stored.width()));
    db()->SetValue(QStringLiteral("fmMain.Height"), QString::number(stored.height()));
    QMainWindow window;
    restoreWindowGeometry(&window, QStringLiteral("fmMain"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(area.contains(QRect(window.pos(), window.size())),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window.x()).arg(window.y())
                            .arg(window.width()).arg(window.height())));
    // The rectangle is kept only when the position and the size both match.
    QCOMPARE(window.pos() == stored.topLeft() && window.size() == stored.size(), kept);
}

QTEST_MAIN(tst_SmallDialogs)
#include "tst_smalldialogs.moc"
