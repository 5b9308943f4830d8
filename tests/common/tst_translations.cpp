/*
 * Checks translations in German and English. It verifies that every listed source text has a
 * translation, that translated texts reach the shown windows and message boxes, and that message
 * box buttons answer Alt with their underlined letter. It also checks that a language's texts
 * avoid given foreign or wrongly cased words, and that the login-cancelled message reads as a full
 * sentence. clTestTranslator loads one language's file and is active in the application only
 * between install and remove. textsShown and the login test remove it before comparing, so a
 * failed comparison does not leave it active.
 */
#include "DlgDebug.h"
#include "clGroupSplitMsgBox.h"
#include "clLanguageTexts.h"
#include "clMsgBox.h"
#include "clTestTranslator.h"
#include "moCommon.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

using Key = clTestTranslator::Key;

// Each key is a translation context and a source text; everyKeyTranslated requires a non-empty
// text for every one in each language.
const Key commonKeys[] = {
    {"moCommon", "Normal"},     {"moCommon", "Provisorisch"}, {"moCommon", "Fix"},
    {"moCommon", "CheckIn"},    {"moCommon", "NoShow"},       {"moCommon", "Storno"},
    {"moCommon", "CheckedOut"}, {"moCommon", "feminin"},      {"moCommon", "maskulin"},
    {"moCommon", "mixed"},      {"moCommon", "emptySex"},     {"moCommon", "Mo"},
    {"moCommon", "Tu"},         {"moCommon", "We"},           {"moCommon", "Th"},
    {"moCommon", "Fr"},         {"moCommon", "Sa"},           {"moCommon", "Su"},
    {"moCommon", "progressiv"}, {"moCommon", "standard"},     {"moCommon", "konservativ"},
    {"clMsgBox", "Veyo.Larch-Duvuvud Message"},               {"clMsgBox", "Ok"},
    {"clMsgBox", "Cancel"},     {"clMsgBox", "Yes"},          {"clMsgBox", "No"},
    {"clGroupSplitMsgBox", "Veyo.Larch-Duvuvud Message"},     {"clGroupSplitMsgBox", "Group"},
    {"clGroupSplitMsgBox", "Split"}, {"clGroupSplitMsgBox", "Cancel"},
    {"DlgDebug", "Debug"},      {"DlgDebug", "Stop and Close"}, {"DlgDebug", "Clear"},
};

} // namespace

class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyTranslated_data();
    void everyKeyTranslated();
    void textsShown_data();
    void textsShown();
    void messageButtonsHaveAccessKeys_data();
    void messageButtonsHaveAccessKeys();
    void wordsOfOneLanguage_data();
    void wordsOfOneLanguage();
    void loginCancelledSaysWhatIsNotDone_data();
    void loginCancelledSaysWhatIsNotDone();
};

void tst_Translations::everyKeyTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << "de";
    QTest::newRow("en") << "en";
}

void tst_Translations::everyKeyTranslated()
{
    QFETCH(QString, language);
    clTestTranslator translator(language);
    // The translator's file path is reported if loading fails.
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    for (const Key &key : commonKeys) {
        QVERIFY2(!translator.text(key).isEmpty(), qPrintable(clTestTranslator::keyName(key)));
    }
}

void tst_Translations::textsShown_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected");

    // Expected texts follow the order of the shown list below, with & marking each button's access
    // key.
    QTest::newRow("de") << "de"
                        << QStringList{"Eingecheckt", "männlich", "Di", "konservativ",
                                       "Veyo.Larch-Duvuvud Meldung", "&Abbrechen", "Auf&teilen",
                                       "Stoppen und schließen"};
    QTest::newRow("en") << "en"
                        << QStringList{"Checked in", "male", "Tu", "conservative",
                                       "Veyo.Larch-Duvuvud Message", "&Cancel", "&Split",
                                       "Stop and Close"};
}

void tst_Translations::textsShown()
{
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    // The debug window exists before the language is loaded, as with -debug.
    DlgDebug window;
    clTestTranslator translator(language);
    QVERIFY(translator.isLoaded());
    translator.install();
    // Open windows learn of a new language through a posted event.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

    clMsgBox message(QStringLiteral("x"), QMessageBox::Warning, QMessageBox::Cancel, QString(), 0);
    clGroupSplitMsgBox groupSplit(QStringLiteral("x"), QMessageBox::Question, QString(), 2);
    QString splitText;
    // The split button is picked out by its ActionRole; if several buttons had that role, the last
    // one would win.
    for (QAbstractButton *button : groupSplit.box().buttons()) {
        if (groupSplit.box().buttonRole(button) == QMessageBox::ActionRole)
            splitText = button->text();
    }
    // Status 3, gender 1, day 2 and update channel 2 are the entries the rows give names for, such
    // as Tu for day 2.
    const QStringList shown{
        moCommon::statusName(3, false, false),
        moCommon::genderName(1),
        moCommon::dayName(2),
        moCommon::updateChannelName(2, false),
        clMsgBox::defaultTitle(),
        message.box().button(QMessageBox::Cancel)->text(),
        splitText,
        window.findChild<QPushButton *>(QStringLiteral("pushButtonStop"))->text()};
    // Removed before comparing, because a failed QCOMPARE returns at once and would leave the
    // translator installed.
    translator.remove();
    QCOMPARE(shown, expected);
}

void tst_Translations::messageButtonsHaveAccessKeys_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("button");
    // Each row pairs a language with the letter underlined in that language's button text and the
    // button it should press; N serves No in both languages.
    QTest::newRow("de Ja") << "de" << int(Qt::Key_J) << int(QMessageBox::Yes);
    QTest::newRow("de Nein") << "de" << int(Qt::Key_N) << int(QMessageBox::No);
    QTest::newRow("de OK") << "de" << int(Qt::Key_O) << int(QMessageBox::Ok);
    QTest::newRow("de Abbrechen") << "de" << int(Qt::Key_A) << int(QMessageBox::Cancel);
    QTest::newRow("en Yes") << "en" << int(Qt::Key_Y) << int(QMessageBox::Yes);
    QTest::newRow("en No") << "en" << int(Qt::Key_N) << int(QMessageBox::No);
    QTest::newRow("en OK") << "en" << int(Qt::Key_O) << int(QMessageBox::Ok);
    QTest::newRow("en Cancel") << "en" << int(Qt::Key_C) << int(QMessageBox::Cancel);
}

// Alt and the underlined letter press a message box's button.
void tst_Translations::messageButtonsHaveAccessKeys()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    QFETCH(int, button);
    clTestTranslator translator(language);
    QVERIFY(translator.isLoaded());
    translator.install();
    clMsgBox message(QStringLiteral("x"), QMessageBox::Question,
                     QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No, QString(), 0);
    QMessageBox &box = message.box();
    box.show();
    // The key press reaches the button only once the box is the active window.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(&box, Qt::Key(key), Qt::AltModifier);
    // QTRY_COMPARE retries while events are processed, since the click may not be handled during
    // keyClick itself.
    QTRY_COMPARE(box.clickedButton(), box.button(QMessageBox::StandardButton(button)));
}

QTEST_MAIN(tst_Translations)
void tst_Translations::wordsOfOneLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("foreign");
    // German says "Reservierung"; both write the rate's name as "QEX".
    QTest::newRow("de: Reservierung") << "de" << "\\bReservations?\\b";
    QTest::newRow("de: QEX") << "de" << "\\bQex\\b";
    QTest::newRow("en: QEX") << "en" << "\\bQex\\b";
    // The button and the texts that name it say "OK" alike, as the message
    // boxes do.
    QTest::newRow("de: OK") << "de" << "\\bOk\\b";
    QTest::newRow("en: OK") << "en" << "\\bOk\\b";
}

void tst_Translations::wordsOfOneLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, foreign);
    // clLanguageTexts gives every text of a language; each is checked in turn, and the offending
    // text is printed on failure.
    const clLanguageTexts texts;
    QVERIFY(texts.isLoaded());
    const QRegularExpression word(foreign);
    for (const QString &text : texts.texts(language))
        QVERIFY2(!word.match(text).hasMatch(), qPrintable(text));
}

void tst_Translations::loginCancelledSaysWhatIsNotDone_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("said");
    // The German row shows the action placed mid-sentence, so the translation puts %1 where that
    // language needs it.
    QTest::newRow("de") << "de" << "Die Anmeldung wurde abgebrochen; ohne Anmeldung ist es nicht möglich, das Programm zu starten.";
    QTest::newRow("en") << "en" << "The login was cancelled, so you cannot start the program now.";
}

// The message after Escape in the user login at the start, as a person
// would say it.
void tst_Translations::loginCancelledSaysWhatIsNotDone()
{
    QFETCH(QString, language);
    QFETCH(QString, said);
    clTestTranslator translator(language);
    QVERIFY(translator.isLoaded());
    translator.install();
    // The action is translated on its own and put into the %1 of the sentence key, so both must be
    // translated in the same context.
    const QString action = QCoreApplication::translate("DlgUserLogin", "start the program");
    const QString text = QCoreApplication::translate("DlgUserLogin", "ActionNotDone %1").arg(action);
    translator.remove();
    QCOMPARE(text, said);
}

#include "tst_translations.moc"
