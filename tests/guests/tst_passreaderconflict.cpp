/*
 * Drives DlgPassReaderConflict::execConflict, which shows scanned passport data beside a stored
 * guest and returns whether the pass data was chosen. execConflict blocks in a modal loop, so
 * runConflict first starts a timer. The timer's callback waits for the modal dialog, reads the
 * three labels of each compared row into Shown, then ends the dialog with the test's action. The
 * tests check which rows are red, the texts shown in both columns, and the result for each way of
 * closing.
 */
#include "DlgPassReaderConflict.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Label-name parts for each compared row, in the order in which Shown records its values.
const QStringList rowNames = {"name", "vorname", "geburtsdatum", "geschlecht",
                              "nationalitaet", "passnummer", "passland", "ablaufdatum"};

// The scan uses its own keys ("vornamen", "wohnland", "dokumenttyp"), which differ from the guest
// keys. Its dates have six digits, while the stored birth date has eight.
const clPassDataDict scanned = {{"name", "Huber"},         {"vornamen", "Lukas Johann"},
                                {"geburtsdatum", "991231"}, {"geschlecht", "M"},
                                {"nationalitaet", 2},       {"wohnland", 3},
                                {"passnummer", "AUT:K7Q30915"}, {"ablaufdatum", "290630"},
                                {"dokumenttyp", "ID"}};

// The stored guest that matches the scan on every compared row.
clGuestDict matchingGuest()
{
    // There is no sex or expiry entry, so those cells show empty in the guest column.
    return {{"name", "Huber"},        {"vorname", "Lukas Johann"}, {"geburtsdatum", "19991231"},
            {"id_passland", 2},       {"id_land", 3},              {"pass_nummer", "AUT:K7Q30915"}};
}

bool isRed(const QLabel *label)
{
    // A label counts as red only when its active WindowText colour is exactly Qt::red.
    return label->palette().color(QPalette::Active, QPalette::WindowText) == QColor(Qt::red);
}

struct Shown
{
    QStringList redRows;
    QStringList passValues;
    QStringList guestValues;
};

// Runs the dialog, records what it shows, then ends it with act.
bool runConflict(const clGuestDict &guest, Shown &shown,
                 const std::function<void(QDialog *)> &act)
{
    // The timer has no parent and deletes itself with deleteLater once the dialog is found. Until
    // then, each 10 ms tick returns early.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &shown, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopping before act keeps the callback from running again while the dialog closes.
        timer->stop();
        timer->deleteLater();
        for (const QString &row : rowNames) {
            const auto *caption = dialog->findChild<QLabel *>("label_" + row);
            const auto *pass = dialog->findChild<QLabel *>("label_" + row + "_pass");
            const auto *stored = dialog->findChild<QLabel *>("label_" + row + "_gast");
            // A row counts as differing only when its caption, pass and stored labels are all red.
            if (isRed(caption) && isRed(pass) && isRed(stored))
                shown.redRows << row;
            // Texts are recorded for every row, red or not, in rowNames order.
            shown.passValues << pass->text();
            shown.guestValues << stored->text();
        }
        act(dialog);
    });
    timer->start(10);
    // The timer fires inside the modal event loop of this blocking call.
    return DlgPassReaderConflict::execConflict(scanned, guest);
}

void click(QDialog *dialog, const char *button)
{
    dialog->findChild<QPushButton *>(QLatin1String(button))->click();
}

} // namespace

class tst_PassReaderConflict : public QObject
{
    Q_OBJECT

private slots:
    void differencesAreRed_data();
    void differencesAreRed();
    void valuesSideBySide();
    void choice_data();
    void choice();
};

void tst_PassReaderConflict::differencesAreRed_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("redRows");
    QTest::newRow("all agree") << "" << QVariant() << QStringList();
    // The name comparison is case-sensitive.
    QTest::newRow("name in other letter case") << "name" << QVariant("HUBER") << QStringList{"name"};
    // Only the digits the scan carries are compared, so a different century with the same day,
    // month and two-digit year is not a difference.
    QTest::newRow("other century, same digits")
        << "geburtsdatum" << QVariant("20991231") << QStringList();
    QTest::newRow("other birth day") << "geburtsdatum" << QVariant("19991230")
                                     << QStringList{"geburtsdatum"};
    QTest::newRow("nationality") << "id_passland" << QVariant(3) << QStringList{"nationalitaet"};
    // Changing id_land reddens the "passland" row, so that row compares the scan's residence
    // country with id_land.
    QTest::newRow("country of residence") << "id_land" << QVariant(2) << QStringList{"passland"};
    // An empty stored passport number counts as a difference.
    QTest::newRow("no passport number") << "pass_nummer" << QVariant("")
                                        << QStringList{"passnummer"};
}

void tst_PassReaderConflict::differencesAreRed()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    clGuestDict guest = matchingGuest();
    if (!key.isEmpty())
        guest.insert(key, value);
    Shown shown;
    runConflict(guest, shown, [](QDialog *dialog) { dialog->close(); });
    QTEST(shown.redRows, "redRows");
}

void tst_PassReaderConflict::valuesSideBySide()
{
    Shown shown;
    runConflict(matchingGuest(), shown, [](QDialog *dialog) { dialog->close(); });
    // The pass column shows dates as dd/MM/yyyy: 991231 reads 1999 and 290630 reads 2029.
    QCOMPARE(shown.passValues, (QStringList{"Huber", "Lukas Johann", "31/12/1999", "M", "2",
                                            "AUT:K7Q30915", "3", "30/06/2029"}));
    QCOMPARE(shown.guestValues,
             (QStringList{"Huber", "Lukas Johann", "31/12/1999", "", "2", "AUT:K7Q30915", "3", ""}));
}

void tst_PassReaderConflict::choice_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("usePassData");
    // Only the use-pass-data button yields true; the edit button, closing the window and Escape
    // all yield false.
    QTest::newRow("use passport data") << "pushButtonUsePassData" << true;
    QTest::newRow("edit guest data") << "pushButtonEditGuestData" << false;
    QTest::newRow("closed") << "" << false;
    QTest::newRow("escape") << "escape" << false;
}

void tst_PassReaderConflict::choice()
{
    QFETCH(QString, button);
    Shown shown;
    const bool used = runConflict(matchingGuest(), shown, [button](QDialog *dialog) {
        if (button == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (button.isEmpty())
            dialog->close();
        else
            click(dialog, qPrintable(button));
    });
    QTEST(used, "usePassData");
}

QTEST_MAIN(tst_PassReaderConflict)
#include "tst_passreaderconflict.moc"
