#include "DlgInput.h"

#include <QApplication>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace {

struct Key
{
    const char *context;
    const char *source;
};

// Every text of the shared widgets and dialogs.
const Key widgetKeys[] = {
    {"clPopupCalendar", "Previous Year"}, {"clPopupCalendar", "Previous Month"},
    {"clPopupCalendar", "Go Today"}, {"clPopupCalendar", "Next Month"},
    {"clPopupCalendar", "Next Year"}, {"clDateEditWithPopup", "Form"},
    {"clLineEdit", "Please edit a number."}, {"clLineEdit", "Please edit an integer number."},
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

QString qmPath(const QString &language)
{
    return QString::fromLocal8Bit(qgetenv("SELVARIN_BINARY_DIR")) + QStringLiteral("/bin/selvarin6_")
           + language + QStringLiteral(".qm");
}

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

void tst_WidgetTranslations::everyKeyTranslated()
{
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY2(translator.load(qmPath(language)), qPrintable(qmPath(language)));
    for (const Key &key : widgetKeys) {
        QVERIFY2(!translator.translate(key.context, key.source).isEmpty(),
                 qPrintable(QStringLiteral("%1 / %2").arg(QLatin1String(key.context),
                                                          QLatin1String(key.source))));
    }
}

void tst_WidgetTranslations::placeholdersKept()
{
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        QTranslator translator;
        QVERIFY(translator.load(qmPath(language)));
        for (const Key &key : {Key{"dlgSelectAppPath", "AppNotFound"},
                               Key{"dlgSelectAppPath", "PleaseInstallApp"},
                               Key{"QObject", "Price for %1"}, Key{"QObject", "daily price: %1"}})
            QVERIFY2(translator.translate(key.context, key.source).contains("%1"), key.source);
    }
}

void tst_WidgetTranslations::inputDialogShowsGerman()
{
    QTranslator translator;
    QVERIFY(translator.load(qmPath("de")));
    QApplication::installTranslator(&translator);
    DlgInput dialog(DlgInput::Line);
    QApplication::removeTranslator(&translator);
    QCOMPARE(dialog.findChild<QPushButton *>("pushButtonCancel")->text(), QString("Abbrechen"));
}

QTEST_MAIN(tst_WidgetTranslations)
#include "tst_widgettranslations.moc"
