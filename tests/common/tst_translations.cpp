#include "DlgDebug.h"
#include "clGroupSplitMsgBox.h"
#include "clMsgBox.h"
#include "clTestTranslator.h"
#include "moCommon.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

using Key = clTestTranslator::Key;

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
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    for (const Key &key : commonKeys) {
        QVERIFY2(!translator.text(key).isEmpty(), qPrintable(clTestTranslator::keyName(key)));
    }
}

void tst_Translations::textsShown_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("de") << "de"
                        << QStringList{"Eingecheckt", "männlich", "Di", "konservativ",
                                       "Veyo.Larch-Duvuvud Meldung", "Abbrechen", "Aufteilen",
                                       "Stoppen und schließen"};
    QTest::newRow("en") << "en"
                        << QStringList{"Checked in", "male", "Tu", "conservative",
                                       "Veyo.Larch-Duvuvud Message", "Cancel", "Split",
                                       "Stop and Close"};
}

void tst_Translations::textsShown()
{
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    clTestTranslator translator(language);
    QVERIFY(translator.isLoaded());
    translator.install();

    clMsgBox message(QStringLiteral("x"), QMessageBox::Warning, QMessageBox::Cancel, QString(), 0);
    clGroupSplitMsgBox groupSplit(QStringLiteral("x"), QMessageBox::Question, QString(), 2);
    QString splitText;
    for (QAbstractButton *button : groupSplit.box().buttons()) {
        if (groupSplit.box().buttonRole(button) == QMessageBox::ActionRole)
            splitText = button->text();
    }
    DlgDebug window;
    const QStringList shown{
        moCommon::statusName(3, false, false),
        moCommon::genderName(1),
        moCommon::dayName(2),
        moCommon::updateChannelName(2, false),
        clMsgBox::defaultTitle(),
        message.box().button(QMessageBox::Cancel)->text(),
        splitText,
        window.findChild<QPushButton *>(QStringLiteral("pushButtonStop"))->text()};
    translator.remove();
    QCOMPARE(shown, expected);
}

QTEST_MAIN(tst_Translations)
#include "tst_translations.moc"
