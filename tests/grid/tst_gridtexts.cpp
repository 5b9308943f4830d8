/*
 * Checks that the German and the English catalogs give a non-empty text for each key the grid
 * looks up, and that the translated texts keep the placeholders the code fills in.
 * everyKeyTranslated_data supplies one row per language. everyKeyTranslated loads a
 * clTestTranslator for that language and fails with the catalog path when loading fails. It then
 * walks gridKeys and names the key of any empty text.
 */
#include "clTestTranslator.h"

#include <QtTest>

namespace {

using Key = clTestTranslator::Key;

// Context and source text pairs. A text the grid starts using belongs here, so that a missing
// translation fails the test.
const Key gridKeys[] = {
    {"clDay", "PersonNight"},
    {"clDay", "Info2"},
    {"moCommon", " no Qex-Rate"},
    {"moCommon", " no Qex-Discount"},
    {"moCommon", "code-neu"},
    {"moCommon", "code-inaktiv"},
    {"moCommon", "code-benutzt"},
    {"moCommon", "Das minimal konfigurierte Datum ist: %1"},
    {"moCommon", "Das maximal konfigurierte Datum ist: %1"},
    {"moCommon", "KeinGast"},
    {"moCommon", "KeineGastEmail"},
};

} // namespace

class tst_GridTexts : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyTranslated_data();
    void everyKeyTranslated();
};

void tst_GridTexts::everyKeyTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << "de";
    QTest::newRow("en") << "en";
}

void tst_GridTexts::everyKeyTranslated()
{
    QFETCH(QString, language);
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    for (const Key &key : gridKeys) {
        QVERIFY2(!translator.text(key).isEmpty(), qPrintable(clTestTranslator::keyName(key)));
    }
    // The day tooltip fills persons, free beds and free additional beds into
    // the two texts together.
    const QString tip
        = translator.text("clDay", "PersonNight") + translator.text("clDay", "Info2");
    // A placeholder may sit in either of the two texts, so each one is searched in the joined
    // string.
    for (const char *placeholder : {"%1", "%2", "%3"})
        QVERIFY2(tip.contains(QLatin1String(placeholder)), placeholder);
    for (const char *source :
         {"Das minimal konfigurierte Datum ist: %1", "Das maximal konfigurierte Datum ist: %1"})
        QVERIFY(translator.text("moCommon", source).contains(QLatin1String("%1")));
}

QTEST_GUILESS_MAIN(tst_GridTexts)
#include "tst_gridtexts.moc"
