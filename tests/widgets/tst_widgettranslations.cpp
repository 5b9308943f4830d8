/*
 * Checks the shared widgets' translations by loading a clTestTranslator per language and reading
 * texts by context and source key. Every key in widgetKeys must give a non-empty text in "de" and
 * "en", and the keys that take an argument must keep their "%1" marker. A DlgInput built while the
 * German translator is installed must show the German text on its Cancel button.
 */
#include "DlgInput.h"
#include "clTestTranslator.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

namespace {

using Key = clTestTranslator::Key;

// Every text of the shared widgets and dialogs.
const Key widgetKeys[] = {
    {"clPopupCalendar", "Previous Year"}, {"clPopupCalendar", "Previous Month"},
    {"clPopupCalendar", "Go Today"}, {"clPopupCalendar", "Next Month"},
    {"clPopupCalendar", "Next Year"}, {"clDateEditWithPopup", "Form"},
    {"clLineEdit", "Please enter the number in the form %1 or %2."}, {"clLineEdit", "Please edit an integer number."},
    {"clLineEdit", "%1: please enter the amount with at most %2 decimals."},
    {"dlgDragTooltip", "Dialog"}, {"dlgDragTooltip", "TextLabel"},
    {"DlgInput", "DlgInput"}, {"DlgInput", "Ok"}, {"DlgInput", "Cancel"}, {"DlgInput", "Text"},
    {"DlgInput", "Manual"}, {"DlgInput", "CheckBox"},
    {"QObject", "Edit daily price"}, {"QObject", "Price for %1"}, {"QObject", "daily price: %1"},
    {"QObject", "Use daily price"}, {"QObject", "Ok"}, {"QObject", "Cancel"},
    {"dlgSelectAppPath", "AppNotFoundTitel"}, {"dlgSelectAppPath", "Cancel"},
    {"dlgSelectAppPath", "AppNotFound"}, {"dlgSelectAppPath", "FindAppPath"},
    {"dlgSelectAppPath", "InstallApp"}, {"dlgSelectAppPath", "PleaseInstallApp"},
    {"dlgSelectAppPath", "Select Application Path"},
    {"EditGuestReservationsModel", "S"}, {"EditGuestReservationsModel", "Res. no."},
    {"EditGuestReservationsModel", "Arrival"}, {"EditGuestReservationsModel", "D"},
};

} // namespace

class tst_WidgetTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyTranslated_data();
    void everyKeyTranslated();
    void placeholdersKept();
    void inputDialogShowsGerman();
};

void tst_WidgetTranslations::everyKeyTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << "de";
    QTest::newRow("en") << "en";
}

// Runs once for each language row. A failed load reports the translator's path, and a missing text
// reports the key by name, so the failure points at the file or entry to fix.
void tst_WidgetTranslations::everyKeyTranslated()
{
    QFETCH(QString, language);
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    for (const Key &key : widgetKeys) {
        QVERIFY2(!translator.text(key).isEmpty(), qPrintable(clTestTranslator::keyName(key)));
    }
}

void tst_WidgetTranslations::placeholdersKept()
{
    // Loops over both languages inline rather than through data rows, so the first missing marker
    // stops the whole check.
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        clTestTranslator translator(language);
        QVERIFY(translator.isLoaded());
        // These four keys carry "%1" in their source text, and the translated text must still
        // contain it in each language.
        for (const Key &key : {Key{"dlgSelectAppPath", "AppNotFound"},
                               Key{"dlgSelectAppPath", "PleaseInstallApp"},
                               Key{"QObject", "Price for %1"}, Key{"QObject", "daily price: %1"}})
            QVERIFY2(translator.text(key).contains("%1"), key.source);
    }
}

void tst_WidgetTranslations::inputDialogShowsGerman()
{
    clTestTranslator translator(QStringLiteral("de"));
    QVERIFY(translator.isLoaded());
    translator.install();
    DlgInput dialog(DlgInput::Line);
    // The translator is removed right after the dialog is built, yet the German text is expected
    // afterwards, so the dialog must take its texts when it is constructed.
    translator.remove();
    QCOMPARE(dialog.findChild<QPushButton *>("pushButtonCancel")->text(), QString("Abbrechen"));
}

QTEST_MAIN(tst_WidgetTranslations)
#include "tst_widgettranslations.moc"
