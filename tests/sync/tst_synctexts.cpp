/*
 * Checks that the texts of the sync code have translations in German and English and that the
 * server message dialog, the print output and the update thread show them translated.
 * everyKeyTranslated loads a clTestTranslator for each language and requires a non-empty text for
 * every entry of syncKeys. textsShown installs the translator, builds a DlgServerMeldung and
 * collects four visible texts, then removes the translator before comparing.
 */
#include "DlgServerMeldung.h"
#include "clPrint.h"
#include "clTestTranslator.h"
#include "thUpdate.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

namespace {
// Each entry pairs a translation context with a source text; a key not listed here is not checked
// for a translation.
const clTestTranslator::Key syncKeys[] = {
    {"clDB", "Veyo.Larch-Duvuvud could not connect ot the server and did not find a local database."},
    {"clDB", "The Programm will be closed."},
    {"clDB", "DownloadDoesNotMatchServer"},
    {"clDB", "Download Database"},
    {"clDB", "Abort Download"},
    {"clDB", "WarnLongExec."},
    {"clDB", "Download"},
    {"clDB", "DownloadFailed"},
    {"clDB", "DemoDataIsReset"},
    {"thUpdate", "updateAktionA"},
    {"thUpdate", "updateAktionD"},
    {"thUpdate", "updateAktionE"},
    {"thUpdate", "updateAktionS"},
    {"DlgServerMeldung", "Server Message"},
    {"DlgServerMeldung", "Now"},
    {"DlgServerMeldung", "Later"},
    {"DlgServerMeldung", "Ok"},
    {"DlgServerMeldung", "Server Meldung vom: "},
    {"DlgServerMeldung",
     "'Jetzt' startet die Aktion sofort. Mit 'Später' wird dieser Dialog nochmals angezeigt."},
    {"DlgServerMeldung", "Das System verlangt ein erneutes Herunterladen der lokalen Datenbank."},
    {"DlgServerMeldung", "Das System verlangt eine Überprüfung der Softwareversion."},
    {"DlgServerMeldung", "Das System verlangt einen Neustart von Veyo.Larch-Duvuvud."},
    {"clPrint", "outputNo"},
    {"clPrint", "outputPdf"},
    {"clPrint", "outputClipboard"},
    {"clPrint", "outputBrowser"},
    {"clPrint", "outputPrinter"},
};
}

// The texts of the download, the update pass, the server commands and the
// confirmations in German and English.
class tst_SyncTexts : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyTranslated_data();
    void everyKeyTranslated();
    void textsShown_data();
    void textsShown();
};

void tst_SyncTexts::everyKeyTranslated_data()
{
    QTest::addColumn<QString>("language");
    // One row per language, and each row loads its own translator.
    QTest::newRow("de") << "de";
    QTest::newRow("en") << "en";
}

void tst_SyncTexts::everyKeyTranslated()
{
    QFETCH(QString, language);
    clTestTranslator translator(language);
    // The translator's path is the failure message, so a file that fails to load names where it
    // was looked for.
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    for (const clTestTranslator::Key &key : syncKeys)
        QVERIFY2(!translator.text(key).isEmpty(), qPrintable(clTestTranslator::keyName(key)));
}

void tst_SyncTexts::textsShown_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected");
    // The order matches the list built below: the Now button, the Later button, the text for PDF
    // output and the text of update action "S".
    QTest::newRow("de") << "de" << QStringList{"Jetzt", "Später", "PDF öffnen", "Online-Buchung storniert"};
    QTest::newRow("en") << "en" << QStringList{"Now", "Later", "Open PDF", "Online booking cancelled"};
}

void tst_SyncTexts::textsShown()
{
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    clTestTranslator translator(language);
    QVERIFY(translator.isLoaded());
    // The translator is installed before the dialog is constructed, so texts set while the dialog
    // builds come out translated.
    translator.install();
    DlgServerMeldung dialog;
    // The buttons are found by object name, so the check depends on the names pushButtonNow and
    // pushButtonLater.
    const QStringList shown{dialog.findChild<QPushButton *>(QStringLiteral("pushButtonNow"))->text(),
                            dialog.findChild<QPushButton *>(QStringLiteral("pushButtonLater"))->text(),
                            clPrint::OutputKindText(clPrint::OutputPdf),
                            thUpdate::actionText(QStringLiteral("S"))};
    // The translator is removed before the compare because a failing QCOMPARE returns at once and
    // would otherwise leave it installed for the next row.
    translator.remove();
    QCOMPARE(shown, expected);
}

QTEST_MAIN(tst_SyncTexts)
#include "tst_synctexts.moc"
