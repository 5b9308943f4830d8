#include "DlgEditGstPtr.h"
#include "DlgEditGuest.h"
#include "DlgEditGuestDetails.h"
#include "DlgInput.h"
#include "DlgPassReaderConflict.h"
#include "clAnswerScript.h"
#include "clDateEditWithPopup.h"
#include "clDB.h"
#include "clPassReader.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clZoneMaker.h"
#include "moCommon.h"
#include "sqlText.h"

#include "BookingServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>
#include "shownDate.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A Dutch passport of our own with its check digits worked out by hand.
const QString passport = QStringLiteral("P<NLDVAN<DER<BERG<<JOHANNA<MARIA<<<<<<<<<<<<\n"
                                        "XR4711<<<9NLD0002299F3101159<<<<<<<<<<<<<<<2\n");

// The passport with one digit of its birth date changed: it cannot be read.
QString badPassport()
{
    QString text = passport;
    text[58] = QLatin1Char('1');
    return text;
}

// Hands each text to the reader's input dialogs in turn, as they open.
void eachScanDialog(const QStringList &typed, const std::function<void(DlgInput *, const QString &)> &answer)
{
    auto *timer = new QTimer;
    auto done = std::make_shared<QList<QPointer<DlgInput>>>();
    QObject::connect(timer, &QTimer::timeout, [timer, typed, answer, done] {
        auto *dialog = qobject_cast<DlgInput *>(QApplication::activeModalWidget());
        if (!dialog || done->contains(dialog))
            return;
        const QString text = typed.at(done->size());
        done->append(dialog);
        if (done->size() == typed.size()) {
            timer->stop();
            timer->deleteLater();
        }
        answer(dialog, text);
    });
    timer->start(10);
}

// Answers the reader's input dialogs in turn as the reader and the user
// would: each typed text goes in at once, then (when that dialog is still
// open) the button is pressed.
void answerScans(const QStringList &typed, const char *button)
{
    eachScanDialog(typed, [button](DlgInput *dialog, const QString &text) {
        if (!text.isEmpty())
            dialog->findChild<QTextEdit *>(QStringLiteral("textEdit"))->setPlainText(text);
        if (dialog->isVisible())
            dialog->findChild<QPushButton *>(QLatin1String(button))->click();
    });
}

// Types each text into the reader's input dialogs in turn, key by key as
// the reader does (a line break is the Return key), and presses Ok when the
// dialog has not ended by itself.
void typeScans(const QStringList &typed)
{
    eachScanDialog(typed, [](DlgInput *dialog, const QString &text) {
        auto *edit = dialog->findChild<QTextEdit *>(QStringLiteral("textEdit"));
        for (int i = 0; i < text.size() && dialog->isVisible(); ++i) {
            if (text.at(i) == QLatin1Char('\n'))
                QTest::keyClick(edit, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(text.at(i)), Qt::NoModifier);
        }
        if (dialog->isVisible())
            dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    });
}

void answerScan(const QString &typed, const char *button)
{
    answerScans(QStringList{typed}, button);
}

// Ends the conflict dialog with one of its buttons once it runs; the
// flag tells whether it ran, the list gets the passport's birth date,
// nationality and expiry date as shown.
QPointer<QTimer> answerConflict(const char *button, bool *shown, QStringList *passValues = nullptr)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button, shown, passValues] {
        auto *dialog = qobject_cast<DlgPassReaderConflict *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        *shown = true;
        for (const char *row : {"label_geburtsdatum_pass", "label_nationalitaet_pass", "label_ablaufdatum_pass"}) {
            if (passValues)
                *passValues << dialog->findChild<QLabel *>(QLatin1String(row))->text();
        }
        dialog->findChild<QPushButton *>(QLatin1String(button))->click();
    });
    timer->start(10);
    return timer;
}

template <class T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

int scan(const QString &typed, clPassDataDict &data, const char *button = "pushButtonOk")
{
    answerScan(typed, button);
    return clPassReader::processScan(data, QStringLiteral("Please scan"), QStringLiteral("Scan"));
}

} // namespace

// Scan processing of a station of the demo hostel against the real local
// booking server: the local parse, the server's parse and the error report.
class tst_PassScan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void localReadSendsStatistics();
    void serverReadsWhatTheStationCannot();
    void unreadableScanIsReportedWithoutDigits();
    void offlineUnreadableScanIsKeptForLater();
    void nothingScannedLeavesTheData_data();
    void nothingScannedLeavesTheData();
    void learnedMappingIsApplied();
    void editorTakesTheScan();
    void editorAsksOnAConflict_data();
    void editorAsksOnAConflict();
    void doubtfulNamesAreReadAgain_data();
    void doubtfulNamesAreReadAgain();
    void doubtfulBirthDateIsAsked_data();
    void doubtfulBirthDateIsAsked();
    void distantExpiryIsAsked_data();
    void distantExpiryIsAsked();
    void editorTakesTheSameNumberWithoutItsState();
    void conflictKeepsTheStoredGuest();
    void editorOffersAnotherTry();
    void damagedKeystrokesAreNotTaken_data();
    void damagedKeystrokesAreNotTaken();
    void refusedScanReadAgainIsSaved();

private:
    clDB *db() const { return m_station->db(); }
    QVariant mainValue(const QString &sql);
    DlgEditGuest *openEditor(int guestId);

    std::unique_ptr<clReplayStation> m_station;
};

void tst_PassScan::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_PassScan::cleanupTestCase()
{
    m_station.reset();
}

void tst_PassScan::init()
{
    if (!m_station->remote()->IsOnline(0))
        QVERIFY(m_station->reconnect());
    m_station->journal().clear();
}

void tst_PassScan::cleanup()
{
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (!holder->isClosed())
            holder->editor()->close();
    }
    m_station->answers().answers.clear();
    m_station->answers().questions.clear();
    db()->ExecSQL("UPDATE tland SET iso='NLD' WHERE land_id=7");
    db()->SetValue("passreaderMapping", QString());
}

QVariant tst_PassScan::mainValue(const QString &sql)
{
    QVariant value;
    {
        QSqlDatabase main = QSqlDatabase::addDatabase("QSQLITE", "tst_passscan_main");
        main.setDatabaseName(m_station->server().context().database().mainPath());
        if (main.open()) {
            QSqlQuery query(main);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase("tst_passscan_main");
    return value;
}

void tst_PassScan::localReadSendsStatistics()
{
    clPassDataDict data;
    QCOMPARE(scan(passport, data), int(clPassReader::ScanRead));
    QCOMPARE(data.value("name").toString(), QString("Van Der Berg"));
    QCOMPARE(data.value("wohnland").toInt(), 7);
    QCOMPARE(m_station->sent("scanstat"),
             QStringList{"parsescantext.php scanstat=TD3 P NLD len=90/2 fix=- cs=ok"});
    QCOMPARE(mainValue("SELECT source || ' ' || scanstat FROM sscanstat ORDER BY scanstat_id DESC"),
             QVariant("station TD3 P NLD len=90/2 fix=- cs=ok"));
}

// The station's country table lacks the issuing state; the server's has it.
// A card number typed before the zone never reaches the server.
void tst_PassScan::serverReadsWhatTheStationCannot()
{
    QVERIFY(db()->ExecSQL("UPDATE tland SET iso='XNL' WHERE iso='NLD'"));
    clPassDataDict data;
    QCOMPARE(scan("4111111111111111\n" + passport, data), int(clPassReader::ScanRead));
    QCOMPARE(data.value("wohnland").toString(), QString("7"));
    QCOMPARE(data.value("nationalitaet").toString(), QString("7"));
    QCOMPARE(data.value("passnummer").toString(), QString("NLD:XR4711"));
    QCOMPARE(data.value("vornamen").toString(), QString("Johanna Maria"));
    QVERIFY(!data.contains("passland"));
    const QStringList sent = m_station->sent("scannertext");
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.first().startsWith("parsescantext.php scannertext=................\n"),
             qPrintable(sent.first()));
    QVERIFY(!sent.first().contains("4111"));
    QCOMPARE(mainValue("SELECT source FROM sscanstat ORDER BY scanstat_id DESC"), QVariant("server"));
}

void tst_PassScan::unreadableScanIsReportedWithoutDigits()
{
    clPassDataDict data;
    QCOMPARE(scan(badPassport(), data), int(clPassReader::ScanUnreadable));
    QCOMPARE(m_station->sent().count("parsescantext.php"), 1);
    QCOMPARE(m_station->sent().count("logerror.php"), 1);
    QCOMPARE(mainValue("SELECT key || ' ' || code FROM serror ORDER BY error_id DESC"),
             QVariant("PassReader 11"));
    const QString report =
        mainValue("SELECT meldung FROM serror ORDER BY error_id DESC").toString();
    // Where the parse stopped and the zone's form, nothing of the guest.
    QVERIFY2(report.contains("TD3 P len=90/2 fix=- cs=err\nA<AAAAAA<AAA<AAAA<<AAAAAAA<AAAAA<<<"),
             qPrintable(report));
    QVERIFY2(report.contains("AA9999<<<9AAA9999999A9999999<<<"), qPrintable(report));
    for (const char *data : {"NLD", "BERG", "JOHANNA", "XR", "F3"})
        QVERIFY2(!report.contains(QLatin1String(data)), data);
    // What the local parse read stays in the record.
    QCOMPARE(data.value("name").toString(), QString("Van Der Berg"));
}

void tst_PassScan::offlineUnreadableScanIsKeptForLater()
{
    m_station->goOffline("test");
    clPassDataDict data;
    QCOMPARE(scan(badPassport(), data), int(clPassReader::ScanUnreadable));
    QVERIFY(m_station->sent().isEmpty());
    QCOMPARE(db()->QueryValue("SELECT code FROM terror WHERE key='PassReader' "
                              "ORDER BY error_id DESC").toString(),
             QString("11"));
}

void tst_PassScan::nothingScannedLeavesTheData_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::newRow("cancelled") << passport.left(20) << "pushButtonCancel";
    QTest::newRow("empty") << QString() << "pushButtonOk";
    QTest::newRow("blanks") << "  \n " << "pushButtonOk";
}

void tst_PassScan::nothingScannedLeavesTheData()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    clPassDataDict data{{"name", "Keep"}};
    QCOMPARE(scan(typed, data, qPrintable(button)), int(clPassReader::ScanNone));
    QCOMPARE(data, (clPassDataDict{{"name", "Keep"}}));
    QVERIFY(m_station->sent().isEmpty());
}

// A station whose keyboard layout swaps Y and Z, and types "-" for the filler.
void tst_PassScan::learnedMappingIsApplied()
{
    const auto typedOnStation = [](QString text) {
        for (QChar &c : text) {
            if (c == 'Y')
                c = 'Z';
            else if (c == 'Z')
                c = 'Y';
            else if (c == '<')
                c = '-';
        }
        return text;
    };
    QCOMPARE(clPassReader::calibrate(typedOnStation(clPassReader::testCardText())), 0);
    clPassDataDict data;
    answerScan(typedOnStation(passport), "pushButtonOk");
    QCOMPARE(clPassReader::processScan(data, "Please scan", "Scan"), int(clPassReader::ScanRead));
    QCOMPARE(data.value("vornamen").toString(), QString("Johanna Maria"));
    QCOMPARE(data.value("passnummer").toString(), QString("NLD:XR4711"));
}

DlgEditGuest *tst_PassScan::openEditor(int guestId)
{
    moCommon::instance()->setPassReaderEnabled(true);
    moCommon::instance()->EditGuestDlg(nullptr, nullptr, guestId, QString(), QString(), 0, {});
    const QList<DlgEditGstPtr *> holders = moCommon::instance()->guestHolders();
    return holders.isEmpty() ? nullptr : holders.last()->editor();
}

// A new guest takes the scan without a question; nothing is saved yet.
void tst_PassScan::editorTakesTheScan()
{
    DlgEditGuest *editor = openEditor(0);
    QVERIFY(editor);
    auto *button = child<QPushButton>(editor, "pushButtonPassReader");
    QVERIFY(button->isVisible() && button->isEnabled());
    const int guests = db()->QueryValue("SELECT COUNT(*) FROM tgast").toInt();
    answerScan(passport, "pushButtonOk");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(editor, "lineEditName")->text(), QString("Van Der Berg"));
    QCOMPARE(child<QLineEdit>(editor, "lineEditVorname")->text(), QString("Johanna Maria"));
    QCOMPARE(child<QLineEdit>(editor, "lineEditAusweisnummer")->text(), QString("NLD:XR4711"));
    QCOMPARE(child<QComboBox>(editor, "comboBoxLand")->currentData().toInt(), 7);
    QCOMPARE(child<QComboBox>(editor, "comboBoxNationalitaet")->currentData().toInt(), 7);
    QVERIFY(child<QCheckBox>(editor, "checkBoxGeburtstag")->isChecked());
    QCOMPARE(child<clDateEditWithPopup>(editor, "dateEditGeburtstag")->date(), QDate(2000, 2, 29));
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast").toInt(), guests);
    // Saved with Ok (the hostel asks for an e-mail address), the guest
    // reaches the server with the document's data.
    auto *email = qobject_cast<QLineEdit *>(editor->details()->fieldInput(5));
    QVERIFY(email);
    QTest::keyClicks(email, "johanna@example.org");
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(m_station->serverValue("SELECT name || '/' || vorname || '/' || geburtsdatum || '/' "
                                    "|| id_land || '/' || id_passland FROM tgast "
                                    "WHERE pass_nummer='NLD:XR4711'"),
             QVariant("Van Der Berg/Johanna Maria/20000229/7/7"));
}

void tst_PassScan::editorAsksOnAConflict_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("taken");
    QTest::newRow("use passport data") << "pushButtonUsePassData" << true;
    QTest::newRow("edit guest data") << "pushButtonEditGuestData" << false;
}

// A stored guest with another document: the user decides.
void tst_PassScan::editorAsksOnAConflict()
{
    QFETCH(QString, button);
    QFETCH(bool, taken);
    const int guestId = db()->QueryValue("SELECT gast_id FROM tgast WHERE name<>'' AND "
                                         "(pass_nummer<>'' AND id_land>=1 OR length(geburtsdatum)=8) "
                                         "ORDER BY gast_id LIMIT 1").toInt();
    QVERIFY(guestId > 0);
    const QString storedName = db()->GetGast(guestId).value("name").toString();
    DlgEditGuest *editor = openEditor(guestId);
    QVERIFY(editor);
    bool asked = false;
    const QByteArray buttonName = button.toLatin1();
    QStringList shown;
    QPointer<QTimer> conflict = answerConflict(buttonName.constData(), &asked, &shown);
    answerScan(passport, "pushButtonOk");
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonPassReader"), Qt::LeftButton);
    delete conflict;
    QVERIFY(asked);
    // Dates and countries read as a person reads them.
    const QString netherlands =
        db()->QueryValue("SELECT name_" + languageColumnSuffix(moCommon::instance()->language())
                         + " FROM tland WHERE iso IN ('NL', 'NLD')")
            .toString();
    QVERIFY(!netherlands.isEmpty());
    QCOMPARE(shown, (QStringList{shownDate(QDate(2000, 2, 29)), netherlands, shownDate(QDate(2031, 1, 15))}));
    QCOMPARE(child<QLineEdit>(editor, "lineEditName")->text(),
             taken ? QString("Van Der Berg") : storedName);
}

// A key dropped in the names leaves a zone whose digits check: the user
// sees the names and reads the document again, or takes it as it is.
void tst_PassScan::doubtfulNamesAreReadAgain_data()
{
    QString dropped = passport;
    dropped.remove(14, 1);
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("name");
    QTest::newRow("read again") << QStringList{dropped, passport} << int(QMessageBox::Yes) << "Van Der Berg";
    QTest::newRow("taken as read") << QStringList{dropped} << int(QMessageBox::No) << "Van Der Brg";
}

void tst_PassScan::doubtfulNamesAreReadAgain()
{
    QFETCH(QStringList, typed);
    QFETCH(int, answer);
    m_station->answers().answers.insert("PassReaderNamesDoubtful", QMessageBox::StandardButton(answer));
    clPassDataDict data;
    answerScans(typed, "pushButtonOk");
    QCOMPARE(clPassReader::processScan(data, "Please scan", "Scan"), int(clPassReader::ScanRead));
    QTEST(data.value("name").toString(), "name");
    QCOMPARE(m_station->answers().shown().size(), 1);
    QVERIFY(m_station->answers().shown().first().text.contains("Van Der Brg, Johanna Maria"));
    QCOMPARE(m_station->sent().count("parsescantext.php"), typed.size());
}

void tst_PassScan::doubtfulBirthDateIsAsked_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("taken");
    QTest::newRow("unknown day and month, taken without") << "850000" << int(QMessageBox::No) << "";
    QTest::newRow("swapped digits, taken without") << "851304" << int(QMessageBox::No) << "";
    QTest::newRow("swapped digits, read again") << "851304" << int(QMessageBox::Yes) << "000229";
}

// Check digits pass, yet the birth field is no date: the user is asked, as
// for doubtful names, and reads the document again or takes it without the
// birth date; it never becomes another date.
void tst_PassScan::doubtfulBirthDateIsAsked()
{
    QFETCH(QString, birth);
    QFETCH(int, answer);
    const clZoneData data{{"VAN", "DER", "BERG"}, {"JOHANNA"}, "XR4711", "NLD", "NLD", birth, 'F', "310115"};
    const QString doubtful = clZoneMaker::make("TD3", data, {{"NLD", 7}}).text;
    m_station->answers().answers.insert("PassReaderBirthDateDoubtful", QMessageBox::StandardButton(answer));
    clPassDataDict read;
    answerScans(answer == QMessageBox::Yes ? QStringList{doubtful, passport} : QStringList{doubtful}, "pushButtonOk");
    QCOMPARE(clPassReader::processScan(read, "Please scan", "Scan"), int(clPassReader::ScanRead));
    QTEST(read.value("geburtsdatum").toString(), "taken");
    QCOMPARE(m_station->answers().shown().size(), 1);
    QVERIFY(m_station->answers().shown().first().text.contains(birth));
}

void tst_PassScan::distantExpiryIsAsked_data()
{
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<int>("questions");
    const QDate today = QDate::currentDate();
    const QString inTenYears = today.addYears(10).toString("yyMMdd");
    QTest::newRow("ten years ahead, taken unasked") << 10 << int(QMessageBox::Yes) << inTenYears << 0;
    QTest::newRow("45 years ahead, read again") << 45 << int(QMessageBox::Yes) << "310115" << 1;
    QTest::newRow("45 years ahead, taken as it stands")
        << 45 << int(QMessageBox::No) << today.addYears(45).toString("yyMMdd") << 1;
}

// Every check digit passes, yet the expiry lies further ahead than any
// document is valid: the user is asked and reads the document again or
// takes it as it stands.
void tst_PassScan::distantExpiryIsAsked()
{
    QFETCH(int, years);
    QFETCH(int, answer);
    QFETCH(int, questions);
    const QString expiry = QDate::currentDate().addYears(years).toString("yyMMdd");
    const clZoneData data{{"VAN", "DER", "BERG"}, {"JOHANNA"}, "XR4711", "NLD", "NLD", "000229", 'F', expiry};
    const QString distant = clZoneMaker::make("TD3", data, {{"NLD", 7}}).text;
    m_station->answers().answers.insert("PassReaderExpiryDoubtful", QMessageBox::StandardButton(answer));
    clPassDataDict read;
    const bool readAgain = questions > 0 && answer == QMessageBox::Yes;
    answerScans(readAgain ? QStringList{distant, passport} : QStringList{distant}, "pushButtonOk");
    QCOMPARE(clPassReader::processScan(read, "Please scan", "Scan"), int(clPassReader::ScanRead));
    QTEST(read.value("ablaufdatum").toString(), "taken");
    QCOMPARE(int(m_station->answers().shown().size()), questions);
    if (!m_station->answers().shown().isEmpty()) {
        QVERIFY(m_station->answers().shown().first().text.contains("PassReaderExpiryDoubtful"));
        QVERIFY(m_station->answers().shown().first().text.contains(
            shownDate(QDate::currentDate().addYears(years))));
    }
}

// The stored number was typed without the issuing state, which the zone
// puts in front: it is the same document, taken without a question.
void tst_PassScan::editorTakesTheSameNumberWithoutItsState()
{
    const int guestId = db()->QueryValue("SELECT gast_id FROM tgast WHERE name<>'' ORDER BY gast_id LIMIT 1").toInt();
    QVERIFY(db()->ExecSQL("UPDATE tgast SET pass_nummer='XR4711', id_land=7 WHERE gast_id=?", {guestId}));
    DlgEditGuest *editor = openEditor(guestId);
    QVERIFY(editor);
    bool asked = false;
    QPointer<QTimer> conflict = answerConflict("pushButtonEditGuestData", &asked);
    answerScan(passport, "pushButtonOk");
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonPassReader"), Qt::LeftButton);
    delete conflict;
    QVERIFY(!asked);
    QCOMPARE(child<QLineEdit>(editor, "lineEditAusweisnummer")->text(), QString("NLD:XR4711"));
}

// Return in the conflict dialog keeps the stored guest; and taking the
// document keeps a stored name that the zone can only write plainly.
void tst_PassScan::conflictKeepsTheStoredGuest()
{
    const int guestId = db()->QueryValue("SELECT gast_id FROM tgast WHERE name<>'' ORDER BY gast_id LIMIT 1").toInt();
    QVERIFY(db()->ExecSQL("UPDATE tgast SET name=?, vorname='Johanna Maria', pass_nummer='OTHER1',"
                          " id_land=7 WHERE gast_id=?",
                          {QString::fromUtf8("van der Bérg"), guestId}));
    DlgEditGuest *editor = openEditor(guestId);
    QVERIFY(editor);
    auto *pressReturn = new QTimer;
    QObject::connect(pressReturn, &QTimer::timeout, [pressReturn] {
        auto *dialog = qobject_cast<DlgPassReaderConflict *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        pressReturn->deleteLater();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    pressReturn->start(10);
    answerScan(passport, "pushButtonOk");
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonPassReader"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(editor, "lineEditAusweisnummer")->text(), QString("OTHER1"));

    bool asked = false;
    QPointer<QTimer> conflict = answerConflict("pushButtonUsePassData", &asked);
    answerScan(passport, "pushButtonOk");
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonPassReader"), Qt::LeftButton);
    delete conflict;
    QVERIFY(asked);
    QCOMPARE(child<QLineEdit>(editor, "lineEditAusweisnummer")->text(), QString("NLD:XR4711"));
    QCOMPARE(child<QLineEdit>(editor, "lineEditName")->text(), QString::fromUtf8("van der Bérg"));
}

void tst_PassScan::editorOffersAnotherTry()
{
    DlgEditGuest *editor = openEditor(0);
    QVERIFY(editor);
    m_station->answers().answers.insert("PassReaderFehlerFrage", QMessageBox::Yes);
    answerScans({badPassport(), passport}, "pushButtonOk");
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonPassReader"), Qt::LeftButton);
    QCOMPARE(m_station->answers().shown().size(), 1);
    QVERIFY(m_station->answers().shown().first().text.contains("PassReaderFehlerFrage"));
    QCOMPARE(child<QLineEdit>(editor, "lineEditName")->text(), QString("Van Der Berg"));
}

namespace {

// A Dutch passport whose number holds an A, a K and a 0: a filler in their
// place leaves every check digit as it is.
clMadeZone numberPassport()
{
    const clZoneData data{{"VAN", "DER", "BERG"}, {"JOHANNA"}, "XA4711K0", "NLD", "NLD", "000229", 'F', "310115"};
    return clZoneMaker::make("TD3", data, {{"NLD", 7}});
}

} // namespace

void tst_PassScan::damagedKeystrokesAreNotTaken_data()
{
    const QString passport = numberPassport().text;
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("question");
    QString lowerCase = passport;
    lowerCase[46] = 'a';
    QString lookAlike = passport;
    lookAlike[51] = QChar(0x041A); // Cyrillic Ka
    QString fillerForAnA = passport;
    fillerForAnA[46] = '<';
    QString sex = passport;
    sex[65] = 'E';
    QString expiry = passport;
    expiry[68] = '<';
    QString name = passport;
    name[10] = 'e';
    QTest::newRow("lower case in the number") << QStringList{lowerCase} << "PassReaderFehlerFrage";
    QTest::newRow("look-alike in the number") << QStringList{lookAlike} << "PassReaderFehlerFrage";
    QTest::newRow("filler inside the number") << QStringList{fillerForAnA} << "PassReaderFehlerFrage";
    QTest::newRow("damaged sex") << QStringList{sex} << "PassReaderFehlerFrage";
    QTest::newRow("filler for a zero of the expiry") << QStringList{expiry} << "PassReaderFehlerFrage";
    QTest::newRow("lower case in the names") << QStringList{name, QString()} << "PassReaderNamesDoubtful";
    // No check digit covers the code and the issuing state.
    QTest::newRow("state swapped with the code's filler")
        << QStringList{clZoneMaker::withSwapped(passport, 1)} << "PassReaderFehlerFrage";
    QString fillerInState = passport;
    fillerInState[2] = '<';
    QTest::newRow("filler for the state's first letter") << QStringList{fillerInState} << "PassReaderFehlerFrage";
    const clZoneData oldGerman{{"SCHMIDT"}, {"KLARA"}, "L01X00T47", "D<<", "D<<", "850704", QChar(), "300704"};
    QTest::newRow("old German card's code swapped")
        << QStringList{clZoneMaker::withSwapped(clZoneMaker::make("ID-DEU", oldGerman, {{"DEU", 1}}).text, 2)}
        << "PassReaderFehlerFrage";
    const clZoneData distant{{"VAN", "DER", "BERG"}, {"JOHANNA"}, "XA4711K0", "NLD", "NLD", "000229", 'F', "720101"};
    QTest::newRow("distant expiry") << QStringList{clZoneMaker::make("TD3", distant, {{"NLD", 7}}).text, QString()}
                                    << "PassReaderExpiryDoubtful";
}

// The reader types a damaged zone into the new guest's editor: the user is
// told the document was not read, or asked about its names; declined, the
// editor holds none of it and nothing reaches the server.
void tst_PassScan::damagedKeystrokesAreNotTaken()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, question);
    DlgEditGuest *editor = openEditor(0);
    QVERIFY(editor);
    m_station->answers().answers.insert("PassReaderNamesDoubtful", QMessageBox::Yes);
    m_station->answers().answers.insert("PassReaderExpiryDoubtful", QMessageBox::Yes);
    // Asked about the names or the expiry, the user reads again and leaves
    // the input empty.
    typeScans(typed);
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonPassReader"), Qt::LeftButton);
    QCOMPARE(m_station->answers().shown().size(), 1);
    QVERIFY2(m_station->answers().shown().first().text.contains(question),
             qPrintable(m_station->answers().shown().first().text));
    for (const char *field : {"lineEditName", "lineEditVorname", "lineEditAusweisnummer"})
        QCOMPARE(child<QLineEdit>(editor, field)->text(), QString());
    QVERIFY(!child<QCheckBox>(editor, "checkBoxGeburtstag")->isChecked());
    QCOMPARE(m_station->sent().count("updategast.php"), 0);
}

// Told the scan was not read, the user reads the document again; the
// guest is saved with the document's number as the zone has it.
void tst_PassScan::refusedScanReadAgainIsSaved()
{
    const clMadeZone passport = numberPassport();
    QString lowerCase = passport.text;
    lowerCase[51] = 'k';
    DlgEditGuest *editor = openEditor(0);
    QVERIFY(editor);
    m_station->answers().answers.insert("PassReaderFehlerFrage", QMessageBox::Yes);
    typeScans({lowerCase, passport.text});
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonPassReader"), Qt::LeftButton);
    QCOMPARE(m_station->answers().shown().size(), 1);
    QCOMPARE(child<QLineEdit>(editor, "lineEditAusweisnummer")->text(), QString("NLD:XA4711K0"));
    auto *email = qobject_cast<QLineEdit *>(editor->details()->fieldInput(5));
    QVERIFY(email);
    QTest::keyClicks(email, "johanna@example.org");
    QTest::mouseClick(child<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE pass_nummer LIKE 'NLD:XA4711K%'"),
             QVariant(1));
    QCOMPARE(m_station->serverValue("SELECT name || '/' || vorname || '/' || geburtsdatum || '/' "
                                    "|| pass_nummer FROM tgast WHERE pass_nummer LIKE 'NLD:XA4711K%'"),
             QVariant("Van Der Berg/Johanna/20000229/NLD:XA4711K0"));
}

QTEST_MAIN(tst_PassScan)
#include "tst_passscan.moc"
