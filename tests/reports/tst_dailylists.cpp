/*
 * Drives the daily-lists dialog against a local test booking server and checks both what each
 * click sends and the PDF or spreadsheet that comes back. initTestCase starts the server once and
 * picks a busy arrival day from its database. init gives each test a new network link, a fixed set
 * of three languages, an empty request journal, a recording document desk and a permission object,
 * and cleanup uninstalls them again. Each test sets tabs, combo boxes, dates and check boxes by
 * object name and clicks a button, then reads the server's request journal, the files the desk
 * recorded or the database itself. Helpers inflate xlsx archives with zlib, read the first sheet
 * with its shared texts and number formats, and compute expected bed occupants and sums with SQL.
 * Several tests edit the database; some restore it with scope guards, while prepareEdgeValues and
 * the bed-list tests leave their edits in place.
 */
#include "DbConnection.h"
#include "DlgDailyLists.h"
#include "FaultInjector.h"
#include "RequestJournal.h"
#include "SqlHelper.h"
#include "clDB.h"
#include "clDocumentDesk.h"
#include "clRecordingDesk.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clTestServer.h"
#include "clDecimalString.h"
#include "clPdfReader.h"
#include "clPrint.h"
#include "clUserIdentity.h"
#include "moCommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

#include <array>
#include <ctime>
#include <zlib.h>

#include "clDateEditWithPopup.h"
#include "clDateTyping.h"

// The daily lists as the front desk fetches them: the dialog's buttons send
// the current tab to the local booking server, the file lands in the local
// folder and goes to a recording desk instead of the desktop's program.
class tst_DailyLists : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once, then init, each slot and cleanup in declaration order. A
    // slot ending in _data runs first and fills the rows its namesake reads with QFETCH, and the
    // test then runs once per row. Choices the dialog keeps between instances therefore pass from
    // one slot to the next in this order.
    void initTestCase();
    void init();
    void cleanup();

    void arrivalListIsSavedAndOpened_data();
    void arrivalListIsSavedAndOpened();
    void bedAndPaymentListsSendTheirOptions();
    void paymentsListHoldsThePaymentsOfTheWindow();
    void eachPaymentPrintsInOneDaysList();
    void noRequestOfflineOrWithoutTheRight_data();
    void noRequestOfflineOrWithoutTheRight();
    void aRefusalIsNotOpened();
    void paymentWindowStaysWithinTwoDays();
    void choicesComeBackAfterClosing();
    void listsStartInTheProgramsLanguage_data();
    void listsStartInTheProgramsLanguage();
    void halfTypedDateIsNoChoiceOnClosing_data();
    void halfTypedDateIsNoChoiceOnClosing();
    void onlyLanguagesThatPrintAreOffered_data();
    void onlyLanguagesThatPrintAreOffered();
    void secondClickDuringAFetchStartsNoOther_data();
    void secondClickDuringAFetchStartsNoOther();
    void printedListsReadAsAPersonWritesThem_data();
    void printedListsReadAsAPersonWritesThem();
    void typedDateGoesToTheServer_data();
    void typedDateGoesToTheServer();
    void everyScriptPrintsAsWritten();
    void bedListTitleNamesWhatItLists_data();
    void bedListTitleNamesWhatItLists();
    void spreadsheetCountsAreNumbers();
    void spreadsheetDatesAreDates_data();
    void spreadsheetDatesAreDates();
    void bedListsNameWhoSleepsInEachBed_data();
    void bedListsNameWhoSleepsInEachBed();
    void arrivalsCountThePersonsNotTheEmptyBeds_data();
    void arrivalsCountThePersonsNotTheEmptyBeds();
    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();

private:
    // Permission object installed as the current identity by init. Every right the dialog checks
    // is appended to asked, and the answer is whatever granting holds, so a test can refuse the
    // right and also see which rights were asked for, in order. The id and the password value are
    // fixed empty answers.
    struct User : clUserIdentity
    {
        int GetUserId() const override { return 0; }
        QString GetPwdCrypt() const override { return QString(); }
        bool CheckPrivilege(const QString &right) override
        {
            asked << right;
            return granting;
        }
        // init resets this to true before each test; only the refusing rows of
        // noRequestOfflineOrWithoutTheRight set it to false.
        bool granting = true;
        QStringList asked;
    };

    // A spreadsheet's cell as the spreadsheet program reads it.
    struct SheetCell
    {
        // For a number cell, the raw <v> text, such as a date's day count. For a shared-text cell,
        // the string looked up by index. Empty when the cell has no <v> element.
        QString text;
        // True when the cell has no t attribute, which is how the sheet marks numeric cells, dates
        // included.
        bool number = false;
        // Format code of the cell's style, found through styles.xml. It is empty for shared-text
        // cells and for styles whose numFmtId has no numFmt entry, such as built-in formats.
        QString format;
    };
    using Sheet = QVector<QVector<SheetCell>>;

    static QMap<QString, QByteArray> unzipped(const QByteArray &zip);
    static QByteArray unzippedText(const QByteArray &zip);
    static Sheet sheetOf(const QByteArray &workbook);
    QMap<QString, QString> bedGuests(const QDate &day, const QString &resNr);
    void prepareEdgeValues();
    QByteArray fetchedFile(int tab, int languageIndex, const QDate &day, const char *button);
    clPdfReader fetchedPdf(int tab, int languageIndex, const QDate &day);
    QByteArray fetchedSheet(int tab, const QDate &day);
    static void checkFonts(const clPdfReader &pdf);
    void checkTable(const clPdfTable &table, const QStringList &header, const QVector<int> &amounts);
    // Finds a dialog child by object name and type. Q_ASSERT is compiled out when QT_NO_DEBUG is
    // defined, so only debug builds stop at a wrong name or type.
    template <typename T>
    static T *child(QWidget *dialog, const char *name)
    {
        T *widget = dialog->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(widget);
        return widget;
    }

    // Created once in initTestCase and kept for the whole run. Its database is the one every test
    // queries and edits through DbConnection, and its journal and faults hold what it received and
    // how it answers.
    std::unique_ptr<clTestServer> m_server;
    // Recreated in init and reset in cleanup, so each test starts with its own link, set online by
    // init, whose local database init fills with languages.
    std::unique_ptr<clNetLink> m_link;
    // Files the dialog opens are recorded in its opened list. init, fetchedFile and the
    // confirmation loop assign a new recorder, so opened holds only the files of the current step.
    clRecordingDesk m_desk;
    User m_user;
    // Set by initTestCase: the latest arrival day of a reservation whose guest name is letters
    // only and which has a bed on that day. The next two fields hold that reservation's number and
    // its guest's name column.
    QDate m_busyDay;
    QString m_resNr;
    QString m_guestName;
};

// Every member of the archive inflated, by its name.
QMap<QString, QByteArray> tst_DailyLists::unzipped(const QByteArray &zip)
{
    // Every ZIP header field is stored little-endian; these read one at a byte offset into the
    // archive.
    const auto u16 = [&zip](int at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&zip](int at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    // The end-of-central-directory record, searched from the back. An archive without it gives an
    // empty map.
    const int end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    QMap<QString, QByteArray> members;
    // Offset 16 of that record holds where the central directory starts, and offset 10 holds the
    // total number of entries the loop walks.
    int entry = int(u32(end + 16));
    // Each central entry gives the method at offset 10, the compressed size at 20, the
    // uncompressed size at 24, the name length at 28 and the local header's offset at 42. The name
    // itself starts at 46.
    for (int i = 0; i < u16(end + 10); ++i) {
        const int method = u16(entry + 10);
        const int packed = int(u32(entry + 20));
        const int size = int(u32(entry + 24));
        const int local = int(u32(entry + 42));
        const QString name = QString::fromUtf8(zip.mid(entry + 46, u16(entry + 28)));
        // Data begins after the 30-byte local header and that header's own name and extra field,
        // whose lengths sit at 26 and 28 and may differ from the central entry's. Example: a local
        // header at 0 with a 19-byte name and no extra field puts the data at 49.
        const int data = local + 30 + u16(local + 26) + u16(local + 28);
        // Steps to the next entry: 46 fixed bytes plus this entry's name, extra field and comment
        // lengths.
        entry += 46 + u16(entry + 28) + u16(entry + 30) + u16(entry + 32);
        // Method 0 means stored, so the bytes are taken as they are, cut to the recorded size.
        if (method == 0) {
            members.insert(name, zip.mid(data, size));
            continue;
        }
        // Any other method is treated as deflate and inflated into a buffer of the uncompressed
        // size the directory records.
        QByteArray out(size, '\0');
        z_stream stream{};
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData() + data));
        stream.avail_in = uInt(packed);
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(size);
        // Negative window bits select raw deflate without the zlib header, the form ZIP members
        // use. If setup fails, the whole result is an empty map, and members read so far are
        // dropped.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return {};
        // Z_FINISH inflates the whole member in one call, since both buffers hold all of it.
        inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        members.insert(name, out);
    }
    return members;
}

// Joins every member in QMap key order, so one search covers shared strings, sheets and the other
// parts alike. Member names are not added; a path turns up only where another member's content
// mentions it.
QByteArray tst_DailyLists::unzippedText(const QByteArray &zip)
{
    QByteArray text;
    for (const QByteArray &member : unzipped(zip))
        text += member;
    return text;
}

// The first sheet's rows as the spreadsheet program reads them: shared texts
// looked up, each number with the format its cell shows it in.
tst_DailyLists::Sheet tst_DailyLists::sheetOf(const QByteArray &workbook)
{
    // The archive is inflated once, and the three parts below are read from it by their paths; a
    // missing part reads as empty XML.
    const QMap<QString, QByteArray> members = unzipped(workbook);
    // Shared texts: each si element starts a new entry, and each t inside it is appended, so a
    // text split into formatted runs comes back whole. A text cell's <v> holds an index into this
    // list.
    QStringList texts;
    QXmlStreamReader shared(members.value(QStringLiteral("xl/sharedStrings.xml")));
    while (!shared.atEnd()) {
        if (shared.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (shared.name() == QLatin1String("si"))
            texts << QString();
        else if (shared.name() == QLatin1String("t") && !texts.isEmpty())
            texts.last() += shared.readElementText();
    }
    // Custom numFmt elements map format ids to codes. Each xf inside cellXfs then gets, in order,
    // the code of its numFmtId, so a position in styleFormats is the s attribute of a cell.
    QMap<int, QString> formatCodes;
    QStringList styleFormats;
    QXmlStreamReader styles(members.value(QStringLiteral("xl/styles.xml")));
    // Only xf elements inside cellXfs count. xf elements under cellStyleXfs come earlier and would
    // shift the indexes.
    bool inCellStyles = false;
    while (!styles.atEnd()) {
        const QXmlStreamReader::TokenType token = styles.readNext();
        // The end of cellXfs is checked before end elements are skipped below; otherwise the flag
        // would never clear.
        if (token == QXmlStreamReader::EndElement && styles.name() == QLatin1String("cellXfs"))
            inCellStyles = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (styles.name() == QLatin1String("numFmt"))
            formatCodes.insert(styles.attributes().value(QStringLiteral("numFmtId")).toInt(),
                               styles.attributes().value(QStringLiteral("formatCode")).toString());
        else if (styles.name() == QLatin1String("cellXfs"))
            inCellStyles = true;
        else if (inCellStyles && styles.name() == QLatin1String("xf"))
            styleFormats << formatCodes.value(styles.attributes().value(QStringLiteral("numFmtId")).toInt());
    }
    Sheet sheet;
    QXmlStreamReader cells(members.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Points to the most recently started cell, so the next <v> fills that cell.
    SheetCell *cell = nullptr;
    while (!cells.atEnd()) {
        if (cells.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Cells are appended in document order, and their r attributes are not read. Column
        // indexes in the tests therefore count the cells present in a row, so a cell the file
        // leaves out would shift the rest to the left.
        if (cells.name() == QLatin1String("row")) {
            sheet.append(QVector<SheetCell>());
        } else if (cells.name() == QLatin1String("c") && !sheet.isEmpty()) {
            sheet.last().append(SheetCell());
            cell = &sheet.last().last();
            // Example: <c s="3"><v>45000</v></c> gives number true, text 45000 and the fourth xf's
            // format. <c t="s"><v>7</v></c> gives the eighth shared text and no format.
            cell->number = cells.attributes().value(QStringLiteral("t")).isEmpty();
            cell->format = styleFormats.value(cells.attributes().value(QStringLiteral("s")).toInt());
            if (cells.attributes().value(QStringLiteral("t")) == QLatin1String("s"))
                cell->format.clear();
        } else if (cells.name() == QLatin1String("v") && cell) {
            const QString value = cells.readElementText();
            cell->text = cell->number ? value : texts.value(value.toInt());
        }
    }
    return sheet;
}

void tst_DailyLists::initTestCase()
{
    // Central European time with its daylight saving, without a zone database.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // tzset makes the new TZ apply within this process, so the seconds the tests compute with
    // QDateTime and the dialog's own follow the same zone.
    tzset();
    // Started once for the run. If it fails to start, the check stops the class with the server's
    // error text.
    m_server.reset(new clTestServer);
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    // Picks the latest arrival whose reservation status is not 5 and whose guest name holds only
    // ASCII letters and spaces, with a bed occupancy dated on that arrival day. The name filter
    // lets later checks compare through toLatin1, and the occupancy puts the reservation on both
    // the arrival and the bed lists.
    QSqlQuery busy = server::SqlHelper::run(
        connection.db(),
        QStringLiteral("SELECT r.ankunft, r.res_nr, g.name FROM treservation r "
                       "JOIN tgast g ON g.gast_id = r.id_gast WHERE r.status <> 5 "
                       "AND g.name NOT GLOB '*[^A-Za-z ]*' AND EXISTS (SELECT 1 FROM tperson p "
                       "JOIN tbelegung b ON b.id_person = p.person_id JOIN tdatum d ON d.datum_id = b.id_datum "
                       "WHERE p.id_reservation = r.reservation_id AND d.datum = r.ankunft) "
                       "ORDER BY r.ankunft DESC LIMIT 1"));
    QVERIFY(busy.next());
    // Arrival dates are read as yyyyMMdd text; a value in any other form gives an invalid date,
    // which fails the last check.
    m_busyDay = QDate::fromString(busy.value(0).toString(), QStringLiteral("yyyyMMdd"));
    m_resNr = busy.value(1).toString();
    m_guestName = busy.value(2).toString();
    QVERIFY(m_busyDay.isValid());
}

void tst_DailyLists::init()
{
    // A new link for every test, dropped again in cleanup.
    m_link.reset(new clNetLink(m_server->hostPort(), m_server->caFile(), QStringLiteral("demo"),
                               QStringLiteral("QZRV")));
    // The link must be online before each test; the offline rows of
    // noRequestOfflineOrWithoutTheRight switch it off again.
    m_link->remote()->SetOnline();
    QVERIFY(m_link->remote()->IsOnline(0));
    clDB *db = m_link->db();
    // The language table is replaced by exactly German, English and French with ids 1, 2 and 3. So
    // a sprache value of 1 means German and 2 means English, and French is there to show it is not
    // offered.
    db->ExecSQL(QStringLiteral("DELETE FROM tsprache"));
    const QList<QVariantList> languages{{1, "de", "Deutsch"}, {2, "en", "English"}, {3, "fr", "Français"}};
    for (const QVariantList &language : languages)
        QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO tsprache (sprache_id, abk, bezeichnung) VALUES (?, ?, ?)"),
                            language));
    // English by default; tests that switch the program language rely on this reset before the
    // next one.
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    m_server->journal().clear();
    // A new recorder, so opened starts empty; installing it sends the dialog's opened files there.
    m_desk = clRecordingDesk();
    clDocumentDesk::install(&m_desk);
    m_user.granting = true;
    m_user.asked.clear();
    // The user grants everything and has asked for nothing until a test changes that.
    clUserIdentity::setCurrent(&m_user);
}

void tst_DailyLists::cleanup()
{
    // Reverse of init: the identity and the desk are uninstalled before the link goes.
    clUserIdentity::setCurrent(nullptr);
    clDocumentDesk::install(nullptr);
    m_link.reset();
}

void tst_DailyLists::arrivalListIsSavedAndOpened_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("extension");
    // Both buttons request the same arrival list. The preview goes to getreport.php and returns a
    // PDF, while the spreadsheet goes to getexcel.php and returns an xlsx.
    QTest::newRow("preview") << "pushButtonPreview" << "getreport.php" << "pdf";
    QTest::newRow("excel") << "pushButtonExcel" << "getexcel.php" << "xlsx";
}

void tst_DailyLists::arrivalListIsSavedAndOpened()
{
    QFETCH(QString, button);
    QFETCH(QString, endpoint);
    QFETCH(QString, extension);
    DlgDailyLists dialog;
    // Tab 0 is the arrival list.
    child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
    child<clDateEditWithPopup>(&dialog, "dateEditGuestListDate")->setDate(m_busyDay);
    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);

    // The journal records each request the server received, by endpoint. Exactly one entry means
    // the click sent exactly one request.
    const auto sent = m_server->journal().entries(endpoint);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().fields.value(QStringLiteral("report")), QStringLiteral("8"));
    // sprache 2 is English, the program language set by init. startdatum goes as dd.MM.yyyy
    // whatever the language.
    QCOMPARE(sent.first().fields.value(QStringLiteral("sprache")), QStringLiteral("2"));
    QCOMPARE(sent.first().fields.value(QStringLiteral("startdatum")),
             m_busyDay.toString(QStringLiteral("dd.MM.yyyy")));
    // The right is asked for once, by its name, for this click.
    QCOMPARE(m_user.asked, QStringList{QStringLiteral("CreateReports")});

    QCOMPARE(m_desk.opened.size(), 1);
    const QFileInfo saved(m_desk.opened.first());
    // The file is saved in the link's local folder under a name of 8, 6 and 3 digits, then _list
    // and the extension. For example, 12345678-123456-123_list.pdf matches.
    QCOMPARE(saved.absolutePath(), QDir(m_link->db()->m_LocalFolder).absolutePath());
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(
                                    QStringLiteral("\\d{8}-\\d{6}-\\d{3}_list\\.") + extension))
                 .match(saved.fileName())
                 .hasMatch(),
             qPrintable(saved.fileName()));
    QFile file(saved.absoluteFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QByteArray text = bytes;
    // A PDF must have its header and end marker and is read back as plain text. An xlsx is a ZIP
    // archive starting with a local header, and its members are inflated and joined.
    if (extension == QLatin1String("pdf")) {
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        text = clPdfReader(bytes).plainText().toUtf8();
    } else {
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        text = unzippedText(bytes);
        // Either the sheet's path, as another member names it, or the sheet's data element must be
        // there.
        QVERIFY(text.contains("xl/worksheets/sheet1.xml") || text.contains("<sheetData>"));
    }
    // The English title writes the date as dd/MM/yyyy, unlike the dd.MM.yyyy sent to the server.
    QVERIFY(text.contains("Arrival list " + m_busyDay.toString(QStringLiteral("dd/MM/yyyy")).toLatin1()));
    QVERIFY(text.contains(m_resNr.toLatin1()));
    QVERIFY(text.contains(m_guestName.toLatin1()));
}

void tst_DailyLists::bedAndPaymentListsSendTheirOptions()
{
    DlgDailyLists dialog;
    child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
    // Index 0 is Deutsch, so the bed list goes out with sprache 1 and German movement words.
    child<QComboBox>(&dialog, "comboBoxBedListLanguage")->setCurrentIndex(0);
    child<clDateEditWithPopup>(&dialog, "dateEditBedListDate")->setDate(m_busyDay);
    child<QCheckBox>(&dialog, "checkBoxBedListStay")->setChecked(false);
    // Stay off and no-wrap on, which must go out as stay 0 and singleLine 1.
    child<QCheckBox>(&dialog, "checkBoxBedListNoTextWrap")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonPreview"), Qt::LeftButton);

    child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(2);
    // A window across the autumn change of daylight saving in Central Europe
    // has a different offset at each end.
    const QDate start(2026, 10, 24);
    // From 24 Oct 06:30 to 26 Oct 22:00. The clock shows 63.5 hours between them, but with the
    // summer offset at the start and the winter offset at the end 64.5 hours pass. So the expected
    // seconds only match if each end is converted with its own offset.
    child<clDateEditWithPopup>(&dialog, "dateEditPaymentsStartDate")->setDate(start);
    child<clDateEditWithPopup>(&dialog, "dateEditPaymentsEndDate")->setDate(start.addDays(2));
    child<QTimeEdit>(&dialog, "timeEditPaymentsStartTime")->setTime(QTime(6, 30));
    child<QTimeEdit>(&dialog, "timeEditPaymentsEndTime")->setTime(QTime(22, 0));
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonExcel"), Qt::LeftButton);

    // The bed list was previewed and the payments exported, so each endpoint saw exactly one
    // request.
    const auto beds = m_server->journal().entries(QStringLiteral("getreport.php"));
    QCOMPARE(beds.size(), 1);
    // The movement labels go as texts in the list's language, and singleLine follows the no-wrap
    // box.
    const QMap<QString, QString> expectedBeds{
        {"report", "9"}, {"sprache", "1"}, {"startdatum", m_busyDay.toString("dd.MM.yyyy")},
        {"arrival", "1"}, {"departure", "1"}, {"stay", "0"}, {"singleLine", "1"},
        {"arrivalText", "Ankunft"}, {"departureText", "Abreise"}, {"stayText", "Bleibt"},
        {"roomChangeText", "Zi wechsel"}};
    for (auto it = expectedBeds.cbegin(); it != expectedBeds.cend(); ++it)
        QCOMPARE(beds.first().fields.value(it.key()), it.value());

    const auto payments = m_server->journal().entries(QStringLiteral("getexcel.php"));
    QCOMPARE(payments.size(), 1);
    // Payments stay on sprache 2, because only the bed list's combo was changed, and singleLine is
    // 0 since its no-wrap box was not set here. The window goes both as local text and as epoch
    // seconds.
    const QMap<QString, QString> expectedPayments{
        {"report", "10"}, {"sprache", "2"}, {"singleLine", "0"},
        {"string_startzeit", "2026-10-24 06:30:00"}, {"string_endzeit", "2026-10-26 22:00:00"},
        {"startzeit", QString::number(QDateTime(start, QTime(6, 30)).toSecsSinceEpoch())},
        {"endzeit", QString::number(QDateTime(start.addDays(2), QTime(22, 0)).toSecsSinceEpoch())}};
    for (auto it = expectedPayments.cbegin(); it != expectedPayments.cend(); ++it)
        QCOMPARE(payments.first().fields.value(it.key()), it.value());
    // Both files were opened, the bed list first since it was clicked first.
    QCOMPARE(m_desk.opened.size(), 2);
    QFile bedList(m_desk.opened.first());
    QVERIFY(bedList.open(QIODevice::ReadOnly));
    const clPdfReader pdf(bedList.readAll());
    // German title with a dd.MM.yyyy date.
    QCOMPARE(pdf.textLines(0).value(0), "Bettenliste " + m_busyDay.toString(QStringLiteral("dd.MM.yyyy")));
    const clPdfTable table = pdf.table();
    QStringList numbers;
    QStringList movements;
    // Body rows start at 1. Column 2 holds the reservation number and column 6 the movement word,
    // so the busy reservation shows Ankunft, and with stay unchecked no row says Bleibt.
    for (int row = 1; row < table.rows.size(); ++row) {
        numbers << table.rowTexts(row).value(2);
        movements << table.rowTexts(row).value(6);
    }
    QVERIFY(numbers.contains(m_resNr));
    QVERIFY(movements.contains(QStringLiteral("Ankunft")));
    QVERIFY(!movements.contains(QStringLiteral("Bleibt")));
}

void tst_DailyLists::paymentsListHoldsThePaymentsOfTheWindow()
{
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    // The latest payment in the database and its reservation. datum is epoch seconds and is turned
    // into a local day below.
    QSqlQuery paid = server::SqlHelper::run(
        connection.db(), QStringLiteral("SELECT z.datum, r.res_nr FROM tzahlung z JOIN treservation r "
                                        "ON r.reservation_id = z.id_reservation ORDER BY z.datum DESC LIMIT 1"));
    QVERIFY(paid.next());
    const QDate day = QDateTime::fromSecsSinceEpoch(paid.value(0).toLongLong()).date();
    DlgDailyLists dialog;
    child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(2);
    child<clDateEditWithPopup>(&dialog, "dateEditPaymentsStartDate")->setDate(day);
    // A one-day window at the times the dialog shows; the title check expects the start at 00:00.
    child<clDateEditWithPopup>(&dialog, "dateEditPaymentsEndDate")->setDate(day.addDays(1));
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonExcel"), Qt::LeftButton);
    QCOMPARE(m_desk.opened.size(), 1);
    QFile file(m_desk.opened.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = unzippedText(file.readAll());
    QVERIFY(text.contains("<t>Payments " + day.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + " 00:00 - "));
    // The reservation number must be a cell value (<v>), that is, stored as a number and not as
    // shared text.
    QVERIFY(text.contains("<v>" + paid.value(1).toByteArray() + "</v>"));
}

// The payments lists of days in a row, each with its default window from
// 00:00 to the next day's 00:00, across the spring change of daylight
// saving: a payment at midnight, at midday and in the last second of a day
// prints in exactly one list, and each list's total is that of its own
// payments.
void tst_DailyLists::eachPaymentPrintsInOneDaysList()
{
    // With the TZ of initTestCase, the spring change falls on first.addDays(1), 30 Mar 2031, so
    // that day's window from 00:00 to the next 00:00 lasts 23 hours.
    const QDate first(2031, 3, 29);
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    const QSqlDatabase db = connection.db();
    // Local midnights as epoch seconds. (-1, 4) spans 28 Mar 00:00 to 2 Apr 00:00 and must hold no
    // payment, so only the ones inserted below can print.
    const auto windowSeconds = [&first](int fromDay, int toDay) {
        return QVariantList{QDateTime(first.addDays(fromDay), QTime(0, 0)).toSecsSinceEpoch(),
                            QDateTime(first.addDays(toDay), QTime(0, 0)).toSecsSinceEpoch()};
    };
    QCOMPARE(server::SqlHelper::value(db, QStringLiteral("SELECT COUNT(*) FROM tzahlung WHERE datum >= ? AND datum < ?"),
                                      windowSeconds(-1, 4))
                 .toInt(),
             0);
    const auto removeOurs = [&db] {
        server::SqlHelper::run(db, QStringLiteral("DELETE FROM tzahlung WHERE text LIKE 'boundary %'"));
    };
    // removeOurs runs when the guard leaves scope, also after a failed check returns early, and
    // deletes every payment labelled boundary.
    const auto removeAtTheEnd = qScopeGuard(removeOurs);
    struct Payment
    {
        int day;
        QTime time;
        QString amount;
    };
    // For days 0 and 1 there is a payment at the day's first second, at midday and at its last
    // second, and one more at the midnight starting day 2. Labels boundary 0 to boundary 6 follow
    // the vector index.
    const QVector<Payment> payments{{0, QTime(0, 0), "10.01"},     {0, QTime(12, 0), "20.02"},
                                    {0, QTime(23, 59, 59), "30.03"}, {1, QTime(0, 0), "40.04"},
                                    {1, QTime(12, 0), "50.05"},    {1, QTime(23, 59, 59), "60.06"},
                                    {2, QTime(0, 0), "70.07"}};
    for (int i = 0; i < payments.size(); ++i) {
        const Payment &payment = payments.at(i);
        // Each payment is inserted for the busy reservation, with payment type 1 and its label as
        // text.
        QVERIFY(server::SqlHelper::run(
                    db, QStringLiteral("INSERT INTO tzahlung (id_reservation, id_zahlungsart, datum, betrag, text) "
                                       "SELECT reservation_id, 1, ?, ?, ? FROM treservation WHERE res_nr=?"),
                    {QDateTime(first.addDays(payment.day), payment.time).toSecsSinceEpoch(), payment.amount,
                     QStringLiteral("boundary %1").arg(i), m_resNr})
                    .isActive());
    }

    QMap<QString, int> listsOfPayment;
    // Days -1 and 3 hold none of these payments and must print an empty list with a total of 0.00.
    for (int day = -1; day <= 3; ++day) {
        // Tab 2 is the payments list, fetched in English (index 1) with the day's default window.
        const clPdfTable table = fetchedPdf(2, 1, first.addDays(day)).table();
        QStringList expected;
        QString expectedSum = QStringLiteral("0.00");
        for (int i = 0; i < payments.size(); ++i) {
            if (payments.at(i).day != day)
                continue;
            expected << QStringLiteral("boundary %1").arg(i);
            // Expected totals: 10.01 + 20.02 + 30.03 = 60.06 for day 0, 150.15 for day 1 and 70.07
            // for day 2.
            expectedSum = clDecimalString::add(expectedSum, payments.at(i).amount);
        }
        QStringList printed;
        // Rows between the header (row 0) and the total (last row). Column 5 holds the label and
        // column 4 the amount.
        for (int row = 1; row + 1 < table.rows.size(); ++row) {
            printed << table.rowTexts(row).value(5);
            ++listsOfPayment[printed.last()];
        }
        QCOMPARE(printed, expected);
        QCOMPARE(table.rowTexts(table.rows.size() - 1).value(4), expectedSum);
    }
    // Seven distinct labels, each printed once: none is lost at a window edge and none appears in
    // two lists.
    QCOMPARE(listsOfPayment.size(), payments.size());
    for (auto it = listsOfPayment.cbegin(); it != listsOfPayment.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
}

void tst_DailyLists::noRequestOfflineOrWithoutTheRight_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("granting");
    // The number of questions the link showed: one offline notice when offline, and none when only
    // the right is missing.
    QTest::addColumn<int>("messages");
    QTest::newRow("offline") << true << true << 1;
    QTest::newRow("without the right") << false << false << 0;
    QTest::newRow("offline without the right: the offline notice only") << true << false << 1;
}

void tst_DailyLists::noRequestOfflineOrWithoutTheRight()
{
    QFETCH(bool, offline);
    QFETCH(bool, granting);
    QFETCH(int, messages);
    // Offline rows switch the link off after init set it online.
    if (offline)
        m_link->remote()->SetOffline(QStringLiteral("test"), QString(), QString());
    m_user.granting = granting;
    m_server->journal().clear();
    DlgDailyLists dialog;
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonPreview"), Qt::LeftButton);
    // No request either way. asked stays empty exactly when offline, so the online state is
    // checked before the right is asked for.
    QCOMPARE(m_server->journal().count(QStringLiteral("getreport.php")), 0);
    QCOMPARE(m_link->questions().size(), messages);
    QCOMPARE(m_user.asked.isEmpty(), offline);
    QVERIFY(m_desk.opened.isEmpty());
    // No file named *_list.* was saved in the local folder.
    QCOMPARE(QDir(m_link->db()->m_LocalFolder).entryList({QStringLiteral("*_list.*")}, QDir::Files),
             QStringList());
}

void tst_DailyLists::aRefusalIsNotOpened()
{
    // The server answers getreport.php with status 500, and the dialog must neither open a file
    // nor keep one.
    m_server->faults().answerStatus(500, 1, QStringLiteral("getreport.php"));
    DlgDailyLists dialog;
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonPreview"), Qt::LeftButton);
    QVERIFY(m_desk.opened.isEmpty());
    QCOMPARE(QDir(m_link->db()->m_LocalFolder).entryList({QStringLiteral("*_list.*")}, QDir::Files),
             QStringList());
}

void tst_DailyLists::paymentWindowStaysWithinTwoDays()
{
    DlgDailyLists dialog;
    auto *start = child<clDateEditWithPopup>(&dialog, "dateEditPaymentsStartDate");
    auto *end = child<clDateEditWithPopup>(&dialog, "dateEditPaymentsEndDate");
    // A new dialog opens with a one-day payments window.
    QCOMPARE(end->date(), start->date().addDays(1));
    // Across the spring change of daylight saving two days are 47 hours.
    const QDate spring(2026, 3, 28);
    start->setDate(spring);
    // The limit counts days, not hours: an end at start plus two is kept although the span is 47
    // hours.
    end->setDate(spring.addDays(2));
    QCOMPARE(start->date(), spring);
    // Moving the end five days out pulls the start along to end minus two, spring plus 3.
    end->setDate(spring.addDays(5));
    QCOMPARE(start->date(), spring.addDays(3));
    // A start after the end pushes the end to start plus one, spring plus 8.
    start->setDate(spring.addDays(7));
    QCOMPARE(end->date(), spring.addDays(8));
    // An end on the start's day keeps the start where it is.
    end->setDate(spring.addDays(7));
    QCOMPARE(start->date(), spring.addDays(7));
    // An end before the start pulls the start to end minus one, spring plus 5.
    end->setDate(spring.addDays(6));
    QCOMPARE(start->date(), spring.addDays(5));
}

void tst_DailyLists::onlyLanguagesThatPrintAreOffered_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("chosen");
    // The program language decides which entry is current.
    QTest::newRow("German program") << "de" << "Deutsch";
    QTest::newRow("English program") << "en" << "English";
}

// The hostel also knows French, which no list is printed in: it is not
// offered, as it would print an English list.
void tst_DailyLists::onlyLanguagesThatPrintAreOffered()
{
    QFETCH(QString, program);
    QFETCH(QString, chosen);
    moCommon::instance()->setLanguage(program);
    DlgDailyLists dialog;
    // Each of the three combos offers exactly German and English, each with its tsprache id as
    // item data, and leaves out French. The current entry follows the program language.
    for (const char *name : {"comboBoxGuestListLanguage", "comboBoxBedListLanguage", "comboBoxPaymentsLanguage"}) {
        const QComboBox *list = child<QComboBox>(&dialog, name);
        QStringList offered;
        for (int entry = 0; entry < list->count(); ++entry)
            offered << list->itemText(entry) + QLatin1Char('=') + list->itemData(entry).toString();
        QCOMPARE(offered, (QStringList{QStringLiteral("Deutsch=1"), QStringLiteral("English=2")}));
        QCOMPARE(list->currentText(), chosen);
    }
}

void tst_DailyLists::choicesComeBackAfterClosing()
{
    {
        DlgDailyLists dialog;
        // Tab 2 and English are not set in this slot; they are what the dialog holds after the
        // earlier slots, run in declaration order.
        QCOMPARE(child<QTabWidget>(&dialog, "tabWidget")->currentIndex(), 2);
        QCOMPARE(child<QComboBox>(&dialog, "comboBoxGuestListLanguage")->currentText(),
                 QStringLiteral("English"));
        child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
        child<QComboBox>(&dialog, "comboBoxBedListLanguage")->setCurrentIndex(0);
        // Values that differ from the defaults, so their return shows they were kept: the bed list
        // in German three days ahead, arrivals unchecked and the payments end at 18:45.
        child<clDateEditWithPopup>(&dialog, "dateEditBedListDate")->setDate(QDate::currentDate().addDays(3));
        child<QCheckBox>(&dialog, "checkBoxBedListArrival")->setChecked(false);
        child<QTimeEdit>(&dialog, "timeEditPaymentsEndTime")->setTime(QTime(18, 45));
        // Cancel closes the dialog, and the choices made so far are still kept.
        QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonCancel"), Qt::LeftButton);
    }
    DlgDailyLists dialog;
    QCOMPARE(child<QTabWidget>(&dialog, "tabWidget")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(&dialog, "comboBoxBedListLanguage")->currentIndex(), 0);
    QCOMPARE(child<clDateEditWithPopup>(&dialog, "dateEditBedListDate")->date(),
             QDate::currentDate().addDays(3));
    QVERIFY(!child<QCheckBox>(&dialog, "checkBoxBedListArrival")->isChecked());
    // Departure was not touched and stays checked.
    QVERIFY(child<QCheckBox>(&dialog, "checkBoxBedListDeparture")->isChecked());
    QCOMPARE(child<QTimeEdit>(&dialog, "timeEditPaymentsEndTime")->time(), QTime(18, 45));
}

void tst_DailyLists::listsStartInTheProgramsLanguage_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");
    // The language before, the language now, the entry every combo must show, and the sprache id
    // the print must send.
    QTest::newRow("English, then German") << "en" << "de" << "Deutsch" << "1";
    QTest::newRow("German, then English") << "de" << "en" << "English" << "2";
}

// The lists were looked at and one printed while the program spoke one
// language, and the window was closed without a language picked. When the
// program speaks the other language, every tab starts in that one and
// prints in it.
void tst_DailyLists::listsStartInTheProgramsLanguage()
{
    QFETCH(QString, before);
    QFETCH(QString, now);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    const QStringList lists{"comboBoxGuestListLanguage", "comboBoxBedListLanguage", "comboBoxPaymentsLanguage"};
    moCommon::instance()->setLanguage(before);
    {
        DlgDailyLists dialog;
        auto *tabs = child<QTabWidget>(&dialog, "tabWidget");
        // Each tab is shown and the bed list printed while every combo stays on its default, so no
        // language counts as picked.
        for (int tab : {0, 1, 2})
            tabs->setCurrentIndex(tab);
        tabs->setCurrentIndex(1);
        QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonPreview"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonCancel"), Qt::LeftButton);
    }
    // Only the request made under the new program language is counted.
    m_server->journal().clear();
    moCommon::instance()->setLanguage(now);
    DlgDailyLists dialog;
    for (const QString &name : lists)
        QCOMPARE(child<QComboBox>(&dialog, qPrintable(name))->currentText(), shown);
    child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonPreview"), Qt::LeftButton);
    const auto asked = m_server->journal().entries(QStringLiteral("getreport.php"));
    QCOMPARE(asked.size(), 1);
    // The arrival list goes out in the new language: 1 for German, 2 for English.
    QCOMPARE(asked.first().fields.value("sprache"), sent);
}

void tst_DailyLists::halfTypedDateIsNoChoiceOnClosing_data()
{
    QTest::addColumn<QString>("language");
    // For German a day alone, for English a day and month; both leave the date unfinished.
    QTest::addColumn<QString>("typedFormat"); // the start of the day a week after the chosen one
    QTest::newRow("de: day") << "de" << "d";
    QTest::newRow("en: day and month") << "en" << "d/M";
}

// The bed list's day is chosen, half of another day is typed over it, and
// another window comes up; the lists are closed from there. The typing was
// never finished: the lists open again on the day chosen.
void tst_DailyLists::halfTypedDateIsNoChoiceOnClosing()
{
    QFETCH(QString, language);
    QFETCH(QString, typedFormat);
    // Kept for the whole test: the locale the typed text is read in.
    const clDateTyping::LanguageLocale locale(language);
    const QDate chosen = QDate::currentDate().addDays(3);
    {
        DlgDailyLists dialog;
        child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
        // The window must be shown and active so the field can take focus and key presses.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *date = child<clDateEditWithPopup>(&dialog, "dateEditBedListDate");
        date->setDate(chosen);
        QLineEdit *text = clDateTyping::textOf(date);
        text->setFocus(Qt::TabFocusReason);
        // Ctrl+A selects the field's text so the typed keys replace it.
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        // A day a week after the chosen one, so the unfinished text differs from it; for example,
        // chosen 10 then typed 17.
        const QString typed = chosen.addDays(7).toString(typedFormat);
        QTest::keyClicks(text, typed);
        QWidget other;
        // Focus moves to another window while the text is still unfinished.
        QVERIFY(clDateTyping::showAnotherWindow(other));
        QCOMPARE(text->text(), typed);
        // Guards the test itself: if the field's date still equalled the chosen day here, the last
        // comparison would pass whatever the dialog saved.
        QVERIFY2(date->date() != chosen, "the half date reads as no date: the test sees nothing");
        dialog.close();
    }
    DlgDailyLists dialog;
    QCOMPARE(child<clDateEditWithPopup>(&dialog, "dateEditBedListDate")->date(), chosen);
}

void tst_DailyLists::tabFollowsReadingOrder_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("fields");
    const QStringList buttons{"pushButtonPreview", "pushButtonExcel", "pushButtonCancel"};
    // Expected stops for each tab: its fields row by row, then the three buttons all tabs share.
    QTest::newRow("arrivals") << 0 << QStringList{"comboBoxGuestListLanguage", "dateEditGuestListDate"} + buttons;
    QTest::newRow("bed list") << 1
                              << QStringList{"comboBoxBedListLanguage", "checkBoxBedListNoTextWrap",
                                             "dateEditBedListDate", "checkBoxBedListArrival",
                                             "checkBoxBedListDeparture", "checkBoxBedListStay"} +
                                     buttons;
    QTest::newRow("payments") << 2
                              << QStringList{"comboBoxPaymentsLanguage", "checkBoxPaymentsNoTextWrap",
                                             "dateEditPaymentsStartDate", "timeEditPaymentsStartTime",
                                             "dateEditPaymentsEndDate", "timeEditPaymentsEndTime"} +
                                     buttons;
}

// From the tab bar, Tab visits the fields of the open tab row by row, the
// dates included, then the buttons, and comes back to the tab bar.
void tst_DailyLists::tabFollowsReadingOrder()
{
    QFETCH(int, tab);
    QFETCH(QStringList, fields);
    DlgDailyLists dialog;
    auto *tabs = child<QTabWidget>(&dialog, "tabWidget");
    tabs->setCurrentIndex(tab);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The walk starts on the tab bar, and QTRY waits until focus is inside the tab widget.
    tabs->setFocus();
    QTRY_VERIFY(tabs->isAncestorOf(QApplication::focusWidget()));
    // A time field takes Tab for its minutes first, as Qt's time fields do.
    QStringList visited;
    // At most 40 presses; the walk ends as soon as the last recorded stop is the tab widget again.
    // On the first pass, visited.value(-1) is an empty string.
    for (int step = 0; step < 40 && visited.value(visited.size() - 1) != QLatin1String("tabWidget"); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        // A focused inner part, such as the line edit inside a date or time field, is walked up to
        // the listed field holding it or to the tab widget. An unlisted widget inside the tab
        // widget therefore counts as the tab widget and ends the walk early, and one outside both
        // gives an empty name.
        while (now && !fields.contains(now->objectName()) && now != tabs)
            now = now->parentWidget();
        const QString name = now ? now->objectName() : QString();
        // Repeated stops on one field collapse into one, which absorbs a time field's second stop
        // for its minutes.
        if (visited.value(visited.size() - 1) != name)
            visited << name;
    }
    QCOMPARE(visited, fields + QStringList{"tabWidget"});
}

void tst_DailyLists::secondClickDuringAFetchStartsNoOther_data()
{
    QTest::addColumn<QString>("second");
    // The second click lands either on the button already busy or on the spreadsheet button.
    QTest::newRow("the same button") << "pushButtonPreview";
    QTest::newRow("the other button") << "pushButtonExcel";
}

// The server is slow with the list: the buttons are off until it is there,
// and a click meanwhile fetches nothing more.
void tst_DailyLists::secondClickDuringAFetchStartsNoOther()
{
    QFETCH(QString, second);
    DlgDailyLists dialog;
    dialog.show();
    child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
    child<clDateEditWithPopup>(&dialog, "dateEditGuestListDate")->setDate(m_busyDay);
    // The next getreport.php answer is held back by 800 ms, which leaves time for a second click.
    m_server->faults().delayAnswer(800, 1, QStringLiteral("getreport.php"));
    bool enabledMeanwhile = true;
    // Polls every 10 ms and can only fire while the first click's fetch keeps the event loop
    // running. Once the server reports a held request, it stops itself, records whether the second
    // button was enabled and clicks it.
    QTimer duringFetch;
    connect(&duringFetch, &QTimer::timeout, [&] {
        if (m_server->faults().delayedRequests() == 0)
            return;
        duringFetch.stop();
        QPushButton *button = child<QPushButton>(&dialog, second.toLatin1().constData());
        enabledMeanwhile = button->isEnabled();
        QTest::mouseClick(button, Qt::LeftButton);
    });
    duringFetch.start(10);
    // Returns when the fetch is done; the second click happens during it.
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonPreview"), Qt::LeftButton);

    // A timer still active here means no held request was ever seen, so no second click was made.
    QVERIFY(!duringFetch.isActive());
    QVERIFY(!enabledMeanwhile);
    // One report request and no spreadsheet request means the second click fetched nothing. Both
    // buttons are enabled again afterwards.
    QCOMPARE(m_server->journal().entries(QStringLiteral("getreport.php")).size(), 1);
    QCOMPARE(m_server->journal().entries(QStringLiteral("getexcel.php")).size(), 0);
    QCOMPARE(m_desk.opened.size(), 1);
    QVERIFY(child<QPushButton>(&dialog, "pushButtonPreview")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "pushButtonExcel")->isEnabled());
}

// The busy day's arrival gets a long guest name with umlauts, an arrival
// time and payments with the widest amount and cents; every other arrival
// of the day has no time.
void tst_DailyLists::prepareEdgeValues()
{
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    const QSqlDatabase db = connection.db();
    // The day as a yyyyMMdd integer, the form the arrival column is matched with; 14 July 2025
    // gives 20250714.
    const int day = m_busyDay.toString(QStringLiteral("yyyyMMdd")).toInt();
    // Every arrival of the day gets '00:00:00', which the arrival list must print as an empty
    // cell. Only the busy reservation then gets 14:30.
    QVERIFY(server::SqlHelper::run(db, QStringLiteral("UPDATE treservation SET ankunftszeit='00:00:00' WHERE ankunft=?"),
                                   {day}).isActive());
    QVERIFY(server::SqlHelper::run(db, QStringLiteral("UPDATE treservation SET ankunftszeit='14:30:00' WHERE res_nr=?"),
                                   {m_resNr}).isActive());
    // A long hyphenated name with umlauts checks whole cells and the encoding; it prints as
    // Müller-Lüdenscheid, Anna-Maria Theresia.
    QVERIFY(server::SqlHelper::run(db, QStringLiteral("UPDATE tgast SET name='Müller-Lüdenscheid', "
                                                      "vorname='Anna-Maria Theresia' WHERE gast_id="
                                                      "(SELECT id_gast FROM treservation WHERE res_nr=?)"),
                                   {m_resNr}).isActive());
    // The reservation and the one arriving last before it form a group.
    QVERIFY(server::SqlHelper::run(
                db, QStringLiteral("UPDATE treservation SET id_parent=(SELECT reservation_id FROM treservation"
                                   " WHERE res_nr=?) WHERE res_nr=? OR res_nr=(SELECT res_nr FROM treservation"
                                   " WHERE status<>5 AND res_nr<>? ORDER BY ankunft DESC, res_nr LIMIT 1)"),
                {m_resNr, m_resNr, m_resNr})
                .isActive());
    // Earlier 'edge' payments are deleted first, so each call leaves exactly the two below; the
    // updates above give the same result when repeated.
    QVERIFY(server::SqlHelper::run(db, QStringLiteral("DELETE FROM tzahlung WHERE text='edge'")).isActive());
    // 1234.56 at 09:05 is the widest amount and 0.01 at 23:59 the smallest, both within the busy
    // day's default payments window.
    for (const auto &payment : {qMakePair(QTime(9, 5), QStringLiteral("1234.56")),
                                qMakePair(QTime(23, 59), QStringLiteral("0.01"))}) {
        QVERIFY(server::SqlHelper::run(
                    db, QStringLiteral("INSERT INTO tzahlung (id_reservation, id_zahlungsart, datum, betrag, text) "
                                       "SELECT reservation_id, 1, ?, ?, 'edge' FROM treservation WHERE res_nr=?"),
                    {QDateTime(m_busyDay, payment.first).toSecsSinceEpoch(), payment.second, m_resNr})
                    .isActive());
    }
}

// Sets the language and the day on every tab, not only the one clicked, so one call shape serves
// all three lists. The payments window runs from the day to the next day at the times the dialog
// shows.
QByteArray tst_DailyLists::fetchedFile(int tab, int languageIndex, const QDate &day, const char *button)
{
    DlgDailyLists dialog;
    child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(tab);
    for (const char *list : {"comboBoxGuestListLanguage", "comboBoxBedListLanguage", "comboBoxPaymentsLanguage"})
        child<QComboBox>(&dialog, list)->setCurrentIndex(languageIndex);
    child<clDateEditWithPopup>(&dialog, "dateEditGuestListDate")->setDate(day);
    child<clDateEditWithPopup>(&dialog, "dateEditBedListDate")->setDate(day);
    child<clDateEditWithPopup>(&dialog, "dateEditPaymentsStartDate")->setDate(day);
    child<clDateEditWithPopup>(&dialog, "dateEditPaymentsEndDate")->setDate(day.addDays(1));
    // A new recorder, so value(0) is this click's file. If none was opened, the path is empty, the
    // open fails and an empty array comes back.
    m_desk = clRecordingDesk();
    QTest::mouseClick(child<QPushButton>(&dialog, button), Qt::LeftButton);
    QFile file(m_desk.opened.value(0));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

clPdfReader tst_DailyLists::fetchedPdf(int tab, int languageIndex, const QDate &day)
{
    // Presses the preview button, so the bytes are the printed PDF.
    return clPdfReader(fetchedFile(tab, languageIndex, day, "pushButtonPreview"));
}

// Every cell one whole text; each amount column's total the sum of its rows.
void tst_DailyLists::checkTable(const clPdfTable &table, const QStringList &header, const QVector<int> &amounts)
{
    // At least a header, one body row and the total row.
    QVERIFY(table.rows.size() > 2);
    QCOMPARE(table.rowTexts(0), header);
    // Every cell, the header and the total included, holds at most one text piece, so no text was
    // wrapped or split.
    for (int row = 0; row < table.rows.size(); ++row) {
        for (int column = 0; column < header.size(); ++column)
            QVERIFY2(table.cellTexts(row, column).size() <= 1, qPrintable(table.rowTexts(row).join(" | ")));
    }
    // Each amount column's body rows, from row 1 to the second last, are added as decimal strings
    // and must equal the total row after roundDefault. For example, 1234.56 and 0.01 give 1234.57.
    for (int column : amounts) {
        QString sum = QStringLiteral("0.00");
        for (int row = 1; row + 1 < table.rows.size(); ++row)
            sum = clDecimalString::add(sum, table.cellTexts(row, column).value(0));
        QCOMPARE(table.cellTexts(table.rows.size() - 1, column), QStringList{clDecimalString::roundDefault(sum)});
    }
}

void tst_DailyLists::printedListsReadAsAPersonWritesThem_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("arrivalsHeader");
    QTest::addColumn<QStringList>("paymentsHeader");
    // Language index, the date form, the three title prefixes, and the header cells of the arrival
    // and payments tables.
    QTest::newRow("German") << 0 << "dd.MM.yyyy" << QStringList{"Ankunftsliste ", "Bettenliste ", "Zahlungen "}
                            << QStringList{"Res.-Nr.", "Gast", "Ankunftszeit", "Nächte", "Abreise", "Personen",
                                           "Total", "Bezahlt", "Offen", "Gruppe: offen", "Bemerkung"}
                            << QStringList{"Zeit", "Res.-Nr.", "Gast", "Zahlungsart", "Betrag", "Text"};
    QTest::newRow("English") << 1 << "dd/MM/yyyy" << QStringList{"Arrival list ", "Bed list ", "Payments "}
                             << QStringList{"Res. no.", "Guest", "Arrival time", "Nights", "Departure", "Persons",
                                            "Total", "Paid", "Due", "Group: due", "Remark"}
                             << QStringList{"Time", "Res. no.", "Guest", "Payment type", "Amount", "Text"};
}

// The three lists as printed, read back: whole cells, totals that are the
// sums of the rows and of what the server holds, dates and times as a person
// writes them in the list's language.
void tst_DailyLists::printedListsReadAsAPersonWritesThem()
{
    QFETCH(int, language);
    QFETCH(QString, dateFormat);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, arrivalsHeader);
    QFETCH(QStringList, paymentsHeader);
    // Edge values first: the long name, one arrival time and the two edge payments on the busy
    // day.
    prepareEdgeValues();
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    const QString guest = QStringLiteral("Müller-Lüdenscheid, Anna-Maria Theresia");
    const QString day = m_busyDay.toString(dateFormat);

    const clPdfReader arrivals = fetchedPdf(0, language, m_busyDay);
    QCOMPARE(arrivals.textLines(0).value(0), titles.at(0) + day);
    const clPdfTable arrivalTable = arrivals.table();
    // Columns 6, 7 and 8 are total, paid and due, and each must add up to its total row.
    checkTable(arrivalTable, arrivalsHeader, {6, 7, 8});
    QString paidOnTheDay = QStringLiteral("0.00");
    QString groupCell;
    for (int row = 1; row + 1 < arrivalTable.rows.size(); ++row) {
        const QStringList cells = arrivalTable.rowTexts(row);
        if (cells.at(0) == m_resNr)
            groupCell = cells.at(9);
        // Paid is recomputed from every payment the database holds for the row's reservation, not
        // only those of the day.
        QSqlQuery payments = server::SqlHelper::run(
            connection.db(), QStringLiteral("SELECT z.betrag FROM tzahlung z JOIN treservation r "
                                            "ON r.reservation_id = z.id_reservation WHERE r.res_nr = ?"),
            {cells.at(0)});
        QString paid = QStringLiteral("0.00");
        while (payments.next())
            paid = clDecimalString::add(paid, payments.value(0).toString());
        paidOnTheDay = clDecimalString::add(paidOnTheDay, paid);
        QCOMPARE(cells.at(7), clDecimalString::roundDefault(paid));
        // Due is total minus paid, rounded the same way as the printed values.
        QCOMPARE(cells.at(8), clDecimalString::roundDefault(clDecimalString::subtract(cells.at(6), cells.at(7))));
        // Only the busy reservation has an arrival time; every other arrival of the day prints an
        // empty cell.
        QCOMPARE(cells.at(2), cells.at(0) == m_resNr ? QStringLiteral("14:30") : QString());
        if (cells.at(0) == m_resNr)
            QCOMPARE(cells.at(1), guest);
        // Column 4, the departure, must be a date in the list's own form.
        QVERIFY(QDate::fromString(cells.at(4), dateFormat).isValid());
    }
    // The paid total is the sum of what each listed reservation has paid in all.
    QCOMPARE(arrivalTable.rowTexts(arrivalTable.rows.size() - 1).at(7), clDecimalString::roundDefault(paidOnTheDay));
    // A member's row names its group and what the group owes in all: its
    // own due and its partner's, read from the partner's arrival list.
    QSqlQuery partner = server::SqlHelper::run(
        connection.db(), QStringLiteral("SELECT res_nr, ankunft FROM treservation WHERE res_nr<>? AND id_parent="
                                        "(SELECT id_parent FROM treservation WHERE res_nr=?)"),
        {m_resNr, m_resNr});
    // The partner is the other reservation sharing the busy reservation's parent, as
    // prepareEdgeValues set it.
    QVERIFY(partner.next());
    QString groupDue = QStringLiteral("0.00");
    // Each member's due is read from the arrival list of its own arrival day. For example, due
    // 50.00 here and 20.00 on the partner's list give '<resNr>: 70.00' in the group cell.
    for (const auto &member : {qMakePair(m_resNr, m_busyDay),
                               qMakePair(partner.value(0).toString(),
                                         QDate::fromString(partner.value(1).toString(), "yyyyMMdd"))}) {
        const clPdfTable list = fetchedPdf(0, language, member.second).table();
        for (int row = 1; row + 1 < list.rows.size(); ++row) {
            if (list.rowTexts(row).at(0) == member.first)
                groupDue = clDecimalString::add(groupDue, list.rowTexts(row).at(8));
        }
    }
    // The group cell names the parent reservation's number, then what the whole group owes.
    QCOMPARE(groupCell, QStringLiteral("%1: %2").arg(m_resNr, clDecimalString::roundDefault(groupDue)));

    const clPdfReader beds = fetchedPdf(1, language, m_busyDay);
    QCOMPARE(beds.textLines(0).value(0), titles.at(1) + day);
    const clPdfTable bedTable = beds.table();
    QVERIFY(bedTable.rows.size() > 1);
    bool found = false;
    for (int row = 1; row < bedTable.rows.size(); ++row) {
        const QStringList cells = bedTable.rowTexts(row);
        for (int column = 0; column < cells.size(); ++column)
            QVERIFY(bedTable.cellTexts(row, column).size() <= 1);
        QVERIFY(QDate::fromString(cells.at(4), dateFormat).isValid());
        QVERIFY(QDate::fromString(cells.at(5), dateFormat).isValid());
        if (cells.at(2) == m_resNr) {
            found = true;
            // The guest column names who sleeps in that bed, keyed room|bed as bedGuests builds
            // the map.
            QCOMPARE(cells.at(3), bedGuests(m_busyDay, m_resNr).value(cells.at(0) + QLatin1Char('|') + cells.at(1)));
            QCOMPARE(cells.at(4), day);
        }
    }
    QVERIFY(found);

    const clPdfReader payments = fetchedPdf(2, language, m_busyDay);
    // The title states the whole window, both days in the list's form and both times as 00:00.
    QCOMPARE(payments.textLines(0).value(0),
             titles.at(2) + day + " 00:00 - " + m_busyDay.addDays(1).toString(dateFormat) + " 00:00");
    const clPdfTable paymentTable = payments.table();
    checkTable(paymentTable, paymentsHeader, {4});
    // The payments held for the day's window, in the order the list prints them: by time, then by
    // payment id.
    QSqlQuery held = server::SqlHelper::run(
        connection.db(), QStringLiteral("SELECT z.datum, r.res_nr, z.betrag FROM tzahlung z JOIN treservation r "
                                        "ON r.reservation_id = z.id_reservation WHERE z.datum >= ? AND z.datum < ? "
                                        "ORDER BY z.datum, z.zahlung_id"),
        {QDateTime(m_busyDay, QTime(0, 0)).toSecsSinceEpoch(),
         QDateTime(m_busyDay.addDays(1), QTime(0, 0)).toSecsSinceEpoch()});
    QString heldSum = QStringLiteral("0.00");
    int row = 1;
    for (; held.next(); ++row) {
        const QStringList cells = paymentTable.rowTexts(row);
        // Each time prints as the list's date form followed by hh:mm, in local time.
        QCOMPARE(cells.at(0), QDateTime::fromSecsSinceEpoch(held.value(0).toLongLong()).toString(dateFormat + " hh:mm"));
        QCOMPARE(cells.at(1), held.value(1).toString());
        if (cells.at(1) == m_resNr)
            QCOMPARE(cells.at(2), guest);
        QCOMPARE(cells.at(4), clDecimalString::roundDefault(held.value(2).toString()));
        heldSum = clDecimalString::add(heldSum, held.value(2).toString());
    }
    // No extra printed rows: the total row comes right after the last held payment.
    QCOMPARE(row, paymentTable.rows.size() - 1);
    QCOMPARE(paymentTable.rowTexts(row).at(4), clDecimalString::roundDefault(heldSum));
}

// Each list's date as the front desk types it, in both languages: the list
// asked of the server is the one of the typed day.
void tst_DailyLists::typedDateGoesToTheServer_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("keys");
    // Data slots run after initTestCase, so m_busyDay is set by now.
    const QDate day = m_busyDay;
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        const QByteArray tag = language.toLatin1();
        // German separates with '.', English with '/'.
        const QString separator = language == QLatin1String("de") ? "." : "/";
        // The rows type the whole date with separators, the digits only, the day alone, a click on
        // the day section with two digits, and a two-digit year on the bed list.
        QTest::addRow("%s: guests, whole date", tag.constData())
            << language << "dateEditGuestListDate" << int(clDateTyping::SelectAll)
            << day.toString("dd" + separator + "MM" + separator + "yyyy");
        QTest::addRow("%s: guests, digits only", tag.constData())
            << language << "dateEditGuestListDate" << int(clDateTyping::SelectAll) << day.toString("ddMMyyyy");
        QTest::addRow("%s: guests, day only", tag.constData())
            << language << "dateEditGuestListDate" << int(clDateTyping::SelectAll) << day.toString("d");
        QTest::addRow("%s: guests, click the day", tag.constData())
            << language << "dateEditGuestListDate" << int(clDateTyping::ClickDay) << day.toString("dd");
        QTest::addRow("%s: beds, two-digit year", tag.constData())
            << language << "dateEditBedListDate" << int(clDateTyping::SelectAll)
            << day.toString("d" + separator + "M" + separator + "yy");
    }
}

void tst_DailyLists::typedDateGoesToTheServer()
{
    QFETCH(QString, language);
    QFETCH(QString, field);
    QFETCH(int, entry);
    QFETCH(QString, keys);
    // Kept for the whole test: the typed keys are read in this language's locale.
    const clDateTyping::LanguageLocale locale(language);
    DlgDailyLists dialog;
    const bool guests = field == QLatin1String("dateEditGuestListDate");
    child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(guests ? 0 : 1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *date = child<clDateEditWithPopup>(&dialog, field.toLatin1().constData());
    // Another day of the same month, so that a day alone names the busy day.
    date->setDate(QDate(m_busyDay.year(), m_busyDay.month(), m_busyDay.day() == 1 ? 2 : 1));
    // The field starts on another day of the same month. For example, with the busy day on 14 July
    // the field starts on 1 July, and typing 14 alone must give 14 July.
    clDateTyping::type(date, clDateTyping::Entry(entry), keys, true);
    QCOMPARE(date->date(), m_busyDay);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButtonPreview")), Qt::LeftButton);

    const auto sent = m_server->journal().entries(QStringLiteral("getreport.php"));
    QCOMPARE(sent.size(), 1);
    // Whatever the typing language, the server receives the day as dd.MM.yyyy.
    QCOMPARE(sent.first().fields.value(QStringLiteral("startdatum")), m_busyDay.toString(QStringLiteral("dd.MM.yyyy")));
}

// Fonts a reader finds in the file: all embedded, each with its map back to
// the characters.
void tst_DailyLists::checkFonts(const clPdfReader &pdf)
{
    // The PDF must use fonts, and the failure message lists any font that is not embedded.
    QVERIFY(!pdf.fonts().isEmpty());
    QVERIFY2(pdf.fontsNotEmbedded().isEmpty(), qPrintable(pdf.fontsNotEmbedded().join(QLatin1Char('\n'))));
}

// Guests called Dvořák Łukasz, Ólafsdóttir, Παπαδόπουλος, Иванов and Şahin,
// with a remark of dashes and quotes, arrive on one day and pay: the three
// lists and each guest's confirmation, read back by a PDF reader, show every
// name and remark as the server holds it, in embedded fonts, and their pages
// render with their rules.
void tst_DailyLists::everyScriptPrintsAsWritten()
{
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    const QSqlDatabase db = connection.db();
    // Five names in Latin with diacritics, Greek and Cyrillic, each with a first name in the same
    // script.
    const QVector<QPair<QString, QString>> names{{"Dvořák", "Łukasz"},
                                                 {"Ólafsdóttir", "Guðrún"},
                                                 {"Παπαδόπουλος", "Γιώργος"},
                                                 {"Иванов", "Сергей"},
                                                 {"Şahin", "Ayşe"}};
    // One remark with an en dash, German low and high quotes, English double quotes and single
    // quotes.
    const QString remark = QStringLiteral("7 Uhr – Größe M „Zimmer zum Hof“ “late” ‘sí’");
    // The demo's day with the most guests arriving into their beds.
    QSqlQuery arrivals = server::SqlHelper::run(
        db, QStringLiteral("WITH arriving AS (SELECT r.ankunft, r.res_nr, r.id_gast FROM treservation r "
                           "WHERE r.status <> 5 AND r.res_nr <> ? AND r.id_gast > 0 AND EXISTS (SELECT 1 "
                           "FROM tperson p JOIN tbelegung b ON b.id_person = p.person_id "
                           "JOIN tdatum d ON d.datum_id = b.id_datum "
                           "WHERE p.id_reservation = r.reservation_id AND d.datum = r.ankunft)) "
                           "SELECT ankunft, res_nr, id_gast FROM arriving WHERE ankunft = (SELECT ankunft "
                           "FROM arriving GROUP BY ankunft ORDER BY COUNT(DISTINCT id_gast) DESC, ankunft DESC "
                           "LIMIT 1) ORDER BY res_nr"),
        {m_resNr});
    // guestOf maps a reservation number to the name it gets. renamed keeps the guest ids already
    // used, since one guest can hold several reservations and renaming it twice would overwrite
    // its first name.
    QMap<QString, QPair<QString, QString>> guestOf;
    QSet<int> renamed;
    QDate day;
    // Rows come ordered by res_nr. The first reservation of each new guest takes the next name
    // until all five are given, and every row carries the same chosen day.
    while (arrivals.next() && guestOf.size() < names.size()) {
        if (renamed.contains(arrivals.value(2).toInt()))
            continue;
        day = QDate::fromString(arrivals.value(0).toString(), QStringLiteral("yyyyMMdd"));
        renamed << arrivals.value(2).toInt();
        guestOf.insert(arrivals.value(1).toString(), names.at(guestOf.size()));
    }
    // The chosen day must have at least five distinct guests.
    QCOMPARE(guestOf.size(), names.size());
    // The demo's names and remarks come back after the test.
    QVector<QVariantList> before;
    // Saves the name, first name, remark and number of each reservation for the restore guard.
    for (const QString &resNr : guestOf.keys()) {
        QSqlQuery held = server::SqlHelper::run(
            db, QStringLiteral("SELECT g.name, g.vorname, r.bemerkung, r.res_nr FROM treservation r "
                               "JOIN tgast g ON g.gast_id = r.id_gast WHERE r.res_nr = ?"),
            {resNr});
        QVERIFY(held.next());
        before << QVariantList{held.value(0), held.value(1), held.value(2), held.value(3)};
    }
    // Runs on every exit: it puts the names and remarks back and deletes the payments that carry
    // this remark.
    const auto restore = qScopeGuard([&db, &before, &remark] {
        for (const QVariantList &held : qAsConst(before)) {
            server::SqlHelper::run(db, QStringLiteral("UPDATE tgast SET name = ?, vorname = ? WHERE gast_id = "
                                                      "(SELECT id_gast FROM treservation WHERE res_nr = ?)"),
                                   {held.at(0), held.at(1), held.at(3)});
            server::SqlHelper::run(db, QStringLiteral("UPDATE treservation SET bemerkung = ? WHERE res_nr = ?"),
                                   {held.at(2), held.at(3)});
        }
        server::SqlHelper::run(db, QStringLiteral("DELETE FROM tzahlung WHERE text = ?"), {remark});
    });
    int minute = 0;
    for (auto guest = guestOf.cbegin(); guest != guestOf.cend(); ++guest) {
        QVERIFY(server::SqlHelper::run(db, QStringLiteral("UPDATE tgast SET name = ?, vorname = ? WHERE gast_id = "
                                                          "(SELECT id_gast FROM treservation WHERE res_nr = ?)"),
                                       {guest.value().first, guest.value().second, guest.key()})
                    .isActive());
        QVERIFY(server::SqlHelper::run(db, QStringLiteral("UPDATE treservation SET bemerkung = ? WHERE res_nr = ?"),
                                       {remark, guest.key()})
                    .isActive());
        // One payment of 10.00 per guest at 10:00, 10:01 and so on, with the remark as its text.
        QVERIFY(server::SqlHelper::run(
                    db, QStringLiteral("INSERT INTO tzahlung (id_reservation, id_zahlungsart, datum, betrag, text) "
                                       "SELECT reservation_id, 1, ?, '10.00', ? FROM treservation WHERE res_nr = ?"),
                    {QDateTime(day, QTime(10, minute++)).toSecsSinceEpoch(), remark, guest.key()})
                    .isActive());
    }
    // The guest as the lists print it: name, a comma, then the first name.
    const auto printedName = [&guestOf](const QString &resNr) {
        return guestOf.value(resNr).first + QStringLiteral(", ") + guestOf.value(resNr).second;
    };
    // Each list: the columns of the reservation number, the guest and the
    // remark, and each of our reservations found there.
    const QVector<std::array<int, 3>> columns{{0, 1, 10}, {2, 3, -1}, {1, 2, 5}};
    // columns gives for each tab the reservation, guest and remark columns: arrivals 0, 1 and 10;
    // beds 2, 3 and none (-1); payments 1, 2 and the text column 5. The lists are fetched in
    // German, index 0.
    for (int tab = 0; tab < 3; ++tab) {
        const clPdfReader pdf = fetchedPdf(tab, 0, day);
        checkFonts(pdf);
        const clPdfTable table = pdf.table();
        QSet<QString> found;
        for (int row = 1; row < table.rows.size(); ++row) {
            const QStringList cells = table.rowTexts(row);
            const QString resNr = cells.value(columns.at(tab).at(0));
            if (!guestOf.contains(resNr))
                continue;
            // The bed list names who sleeps in the bed.
            QCOMPARE(cells.value(columns.at(tab).at(1)),
                     tab == 1 ? bedGuests(day, resNr).value(cells.at(0) + QLatin1Char('|') + cells.at(1))
                              : printedName(resNr));
            // The payments list also holds the demo's own payments.
            const int remarkColumn = columns.at(tab).at(2);
            // A row counts as found when its remark matches or when the list has no remark column.
            // A payments row of one of these reservations with another text is passed over, but an
            // arrivals row with another remark fails.
            if (remarkColumn < 0 || cells.value(remarkColumn) == remark)
                found << resNr;
            else if (tab == 0)
                QCOMPARE(cells.value(remarkColumn), remark);
        }
        // Each renamed reservation appears; several bed rows of one reservation count once.
        QCOMPARE(found.size(), guestOf.size());
    }
    for (auto guest = guestOf.cbegin(); guest != guestOf.cend(); ++guest) {
        m_desk = clRecordingDesk();
        // The confirmation is printed to PDF for the reservation number read as an int, and the
        // desk records the file.
        clPrint().PrintConfirmation(guest.key().toInt(), clPrint::OutputPdf, 401, QString(), false, QString(), true);
        QCOMPARE(m_desk.opened.size(), 1);
        QFile file(m_desk.opened.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const clPdfReader pdf(file.readAll());
        checkFonts(pdf);
        const QString written = guest.value().second + QLatin1Char(' ') + guest.value().first;
        // The name, written as first name, a space, then the name, must stand on exactly one line
        // of page 0 and appear in the text.
        QVERIFY2(pdf.textLines(0).filter(written).size() == 1, qPrintable(pdf.textLines(0).join(QLatin1Char('\n'))));
        QVERIFY(pdf.plainText().contains(written));
    }
}

void tst_DailyLists::bedListTitleNamesWhatItLists_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("arrival");
    QTest::addColumn<bool>("departure");
    QTest::addColumn<bool>("stay");
    QTest::addColumn<QString>("title");
    // Every movement checked, or arrivals with departures, keeps the general bed list title.
    QTest::newRow("German, all beds") << 0 << true << true << true << "Bettenliste ";
    // Departures alone take the movement word the rows carry as their title.
    QTest::newRow("German, departures only") << 0 << false << true << false << "Abreise ";
    QTest::newRow("German, arrivals and departures") << 0 << true << true << false << "Bettenliste ";
    QTest::newRow("English, departures only") << 1 << false << true << false << "Departure ";
    // Stays alone keep the general title.
    QTest::newRow("English, stays only") << 1 << false << false << true << "Bed list ";
}

// A bed list of the day's departures alone is a list of departures, titled
// with the word its rows carry.
void tst_DailyLists::bedListTitleNamesWhatItLists()
{
    QFETCH(int, language);
    QFETCH(bool, arrival);
    QFETCH(bool, departure);
    QFETCH(bool, stay);
    QFETCH(QString, title);
    DlgDailyLists dialog;
    child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
    child<QComboBox>(&dialog, "comboBoxBedListLanguage")->setCurrentIndex(language);
    child<clDateEditWithPopup>(&dialog, "dateEditBedListDate")->setDate(m_busyDay);
    child<QCheckBox>(&dialog, "checkBoxBedListArrival")->setChecked(arrival);
    child<QCheckBox>(&dialog, "checkBoxBedListDeparture")->setChecked(departure);
    child<QCheckBox>(&dialog, "checkBoxBedListStay")->setChecked(stay);
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonPreview"), Qt::LeftButton);
    QCOMPARE(m_desk.opened.size(), 1);
    QFile file(m_desk.opened.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const clPdfReader pdf(file.readAll());
    QCOMPARE(pdf.textLines(0).value(0),
             title + m_busyDay.toString(language == 0 ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd/MM/yyyy")));
}

QByteArray tst_DailyLists::fetchedSheet(int tab, const QDate &day)
{
    // The English spreadsheet of a tab, all members joined into one text.
    return unzippedText(fetchedFile(tab, 1, day, "pushButtonExcel"));
}

// Reservation numbers, nights and persons are numbers in the spreadsheet,
// not texts: no text of the arrival list is a whole number, and each list's
// reservation number is a cell's value.
void tst_DailyLists::spreadsheetCountsAreNumbers()
{
    prepareEdgeValues();
    const QByteArray arrivals = fetchedSheet(0, m_busyDay);
    // In the arrivals workbook the reservation number is a cell value.
    QVERIFY(arrivals.contains("<v>" + m_resNr.toLatin1() + "</v>"));
    // No <t> element holds only digits, so no whole number was stored as text. On failure the
    // message shows the first match.
    QVERIFY2(!QRegularExpression(QStringLiteral("<t>\\d+</t>")).match(QString::fromUtf8(arrivals)).hasMatch(),
             qPrintable(QRegularExpression(QStringLiteral("<t>\\d+</t>")).match(QString::fromUtf8(arrivals)).captured()));
    // The bed and payments sheets hold the number as a value and never as a shared text.
    for (int tab : {1, 2}) {
        const QByteArray sheet = fetchedSheet(tab, m_busyDay);
        QVERIFY(sheet.contains("<v>" + m_resNr.toLatin1() + "</v>"));
        QVERIFY(!sheet.contains("<t>" + m_resNr.toLatin1() + "</t>"));
    }
}

void tst_DailyLists::spreadsheetDatesAreDates_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("dateFormat");
    // Spreadsheet format codes, in which mm is the month here. The English slash is escaped so it
    // prints as itself.
    QTest::newRow("German") << 0 << "dd.mm.yyyy";
    QTest::newRow("English") << 1 << "dd\\/mm\\/yyyy";
}

// The spreadsheets hold their dates and payment times as dates, shown in
// the list's form, so that a spreadsheet program sorts and counts with them.
void tst_DailyLists::spreadsheetDatesAreDates()
{
    QFETCH(int, language);
    QFETCH(QString, dateFormat);
    prepareEdgeValues();
    // Days as a spreadsheet counts them.
    const auto serial = [](const QDate &day) { return QString::number(QDate(1899, 12, 30).daysTo(day)); };
    // The first row whose cell at column holds text. When there is none, it returns an empty row,
    // which the size checks after each call catch.
    const auto rowWith = [](const Sheet &sheet, int column, const QString &text) {
        for (const QVector<SheetCell> &row : sheet) {
            if (row.size() > column && row.at(column).text == text)
                return row;
        }
        return QVector<SheetCell>();
    };
    const auto fetched = [this, language](int tab) {
        return sheetOf(fetchedFile(tab, language, m_busyDay, "pushButtonExcel"));
    };

    // Bed list: reservation number in column 2, arrival date in column 4 and departure in column
    // 5.
    const QVector<SheetCell> beds = rowWith(fetched(1), 2, m_resNr);
    QVERIFY(beds.size() > 5);
    // The date's serial is its day count from 30 Dec 1899; 1 March 1900, for example, is 61.
    QCOMPARE(beds.at(4).text, serial(m_busyDay));
    for (int column : {4, 5}) {
        QVERIFY(beds.at(column).number);
        QCOMPARE(beds.at(column).format, dateFormat);
    }
    const QVector<SheetCell> arrivals = rowWith(fetched(0), 0, m_resNr);
    QVERIFY(arrivals.size() > 4);
    QVERIFY(arrivals.at(4).number);
    QCOMPARE(arrivals.at(4).format, dateFormat);
    // The arrival list's departure in column 4 holds the same serial as the bed list's departure.
    QCOMPARE(arrivals.at(4).text, beds.at(5).text);
    // The payment of 1234.56 at 09:05 of the day.
    const QVector<SheetCell> payment = rowWith(fetched(2), 4, QStringLiteral("1234.56"));
    // The row of the edge payment, found by its amount in column 4.
    QVERIFY(payment.size() > 1);
    QVERIFY(payment.at(0).number);
    QCOMPARE(payment.at(0).format, dateFormat + " hh:mm");
    // The date plus the fraction of the day: 09:05 is 545/1440, about 0.378472. QCOMPARE compares
    // doubles fuzzily.
    QCOMPARE(payment.at(0).text.toDouble(), serial(m_busyDay).toDouble() + (9 * 60 + 5) / 1440.0);
}

// Who sleeps in each bed of the reservation the night of the day, by room
// and bed: the person's own guest, the reservation's where it has none.
QMap<QString, QString> tst_DailyLists::bedGuests(const QDate &day, const QString &resNr)
{
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    // One row per bed that a person of the reservation occupies on the day: room name, bed letter,
    // the person's guest and the reservation's guest.
    QSqlQuery beds = server::SqlHelper::run(
        connection.db(),
        QStringLiteral("SELECT z.bezeichnung, b.buchstabe, p.id_gast, r.id_gast FROM tbelegung bl "
                       "JOIN tdatum d ON d.datum_id = bl.id_datum JOIN tbett b ON b.bett_id = bl.id_bett "
                       "JOIN tzimmer z ON z.zimmer_id = b.id_zimmer JOIN tperson p ON p.person_id = bl.id_person "
                       "JOIN treservation r ON r.reservation_id = p.id_reservation "
                       "WHERE d.datum = ? AND r.res_nr = ?"),
        {day.toString(QStringLiteral("yyyyMMdd")).toInt(), resNr});
    // Returns 'name, vorname' of a guest id.
    const auto name = [&connection](const QVariant &guest) {
        return server::SqlHelper::value(connection.db(),
                                        QStringLiteral("SELECT name || ', ' || vorname FROM tgast WHERE gast_id = ?"),
                                        {guest});
    };
    QMap<QString, QString> guests;
    while (beds.next()) {
        // If the lookup by the person's guest is null, the reservation's guest is named instead.
        const QVariant own = name(beds.value(2));
        // Keyed room|bed; a later row with the same key replaces the earlier one.
        guests.insert(beds.value(0).toString() + QLatin1Char('|') + beds.value(1).toString(),
                      (own.isNull() ? name(beds.value(3)) : own).toString());
    }
    return guests;
}

void tst_DailyLists::bedListsNameWhoSleepsInEachBed_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("German") << 0;
    QTest::newRow("English") << 1;
}

// A reservation of three beds whose first two persons have guests of their
// own: each bed prints who sleeps in it, the third the reservation's guest,
// in the PDF and in the spreadsheet.
void tst_DailyLists::bedListsNameWhoSleepsInEachBed()
{
    QFETCH(int, language);
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    const QSqlDatabase db = connection.db();
    // The latest reservation-day with exactly three distinct persons in beds, leaving out persons
    // whose geschlecht is 3.
    QSqlQuery stay = server::SqlHelper::run(
        db, QStringLiteral("SELECT r.res_nr, d.datum, r.reservation_id FROM tbelegung bl "
                           "JOIN tdatum d ON d.datum_id = bl.id_datum JOIN tperson p ON p.person_id = bl.id_person "
                           "JOIN treservation r ON r.reservation_id = p.id_reservation WHERE r.status <> 5 "
                           "AND p.geschlecht <> 3 GROUP BY r.reservation_id, d.datum HAVING COUNT(DISTINCT p.person_id) = 3 "
                           "ORDER BY d.datum DESC LIMIT 1"));
    QVERIFY(stay.next());
    const QString resNr = stay.value(0).toString();
    const QDate day = QDate::fromString(stay.value(1).toString(), QStringLiteral("yyyyMMdd"));
    const QVariant reservationId = stay.value(2);
    QSqlQuery persons = server::SqlHelper::run(
        db, QStringLiteral("SELECT person_id FROM tperson WHERE id_reservation = ? AND geschlecht <> 3 "
                           "ORDER BY person_id"),
        {reservationId});
    const QStringList ownGuests{QStringLiteral("Berger|Tomás"), QStringLiteral("Øvergaard-Ilić|Zoë")};
    // The first two persons get newly inserted guests, whose ids are read back as the highest
    // gast_id. Any other person gets id_gast 0, so it has no guest of its own.
    for (int person = 0; persons.next(); ++person) {
        QVariant guest = 0;
        if (person < ownGuests.size()) {
            QVERIFY(server::SqlHelper::run(db, QStringLiteral("INSERT INTO tgast (id_hostel, name, vorname) "
                                                              "VALUES (44, ?, ?)"),
                                           {ownGuests.at(person).section('|', 0, 0),
                                            ownGuests.at(person).section('|', 1)})
                        .isActive());
            guest = server::SqlHelper::value(db, QStringLiteral("SELECT max(gast_id) FROM tgast"));
        }
        QVERIFY(server::SqlHelper::run(db, QStringLiteral("UPDATE tperson SET id_gast = ? WHERE person_id = ?"),
                                       {guest, persons.value(0)})
                    .isActive());
    }
    const QMap<QString, QString> expected = bedGuests(day, resNr);
    // Three beds: the reservation's guest appears once, in the third bed, and both new names
    // appear.
    QCOMPARE(expected.size(), 3);
    QCOMPARE(expected.values().count(server::SqlHelper::value(
                 db, QStringLiteral("SELECT name || ', ' || vorname FROM tgast g JOIN treservation r "
                                    "ON r.id_gast = g.gast_id WHERE r.res_nr = ?"), {resNr}).toString()),
             1);
    QVERIFY2(expected.values().contains(QStringLiteral("Berger, Tomás")), qPrintable(expected.values().join(" / ")));
    QVERIFY(expected.values().contains(QStringLiteral("Øvergaard-Ilić, Zoë")));

    // The PDF bed list's room, bed, reservation and guest columns (0 to 3) must give the same map.
    const clPdfTable table = fetchedPdf(1, language, day).table();
    QMap<QString, QString> printed;
    for (int row = 1; row < table.rows.size(); ++row) {
        const QStringList cells = table.rowTexts(row);
        if (cells.value(2) == resNr)
            printed.insert(cells.at(0) + QLatin1Char('|') + cells.at(1), cells.at(3));
    }
    QCOMPARE(printed, expected);

    // The spreadsheet must match too, with the cells counted in the order the row holds them.
    const Sheet sheet = sheetOf(fetchedFile(1, language, day, "pushButtonExcel"));
    QMap<QString, QString> listed;
    for (const QVector<SheetCell> &row : sheet) {
        if (row.size() > 3 && row.at(2).text == resNr)
            listed.insert(row.at(0).text + QLatin1Char('|') + row.at(1).text, row.at(3).text);
    }
    QCOMPARE(listed, expected);
}

void tst_DailyLists::arrivalsCountThePersonsNotTheEmptyBeds_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("emptyBeds");
    QTest::addColumn<QString>("persons");
    // PDF and spreadsheet rows: no empty bed, one empty bed, and both beds empty.
    QTest::newRow("PDF: two persons") << "pushButtonPreview" << 0 << "2";
    QTest::newRow("PDF: a person and an empty bed") << "pushButtonPreview" << 1 << "1";
    QTest::newRow("PDF: a room sold whole without persons") << "pushButtonPreview" << 2 << "";
    QTest::newRow("spreadsheet: a person and an empty bed") << "pushButtonExcel" << 1 << "1";
    QTest::newRow("spreadsheet: a room sold whole without persons") << "pushButtonExcel" << 2 << "";
}

// A stay of two beds, some kept as empty beds: the arrival list counts the
// persons who come; of beds all empty it names no persons (as the stay's
// confirmation does) rather than telling the desk that nobody comes.
void tst_DailyLists::arrivalsCountThePersonsNotTheEmptyBeds()
{
    QFETCH(QString, button);
    QFETCH(int, emptyBeds);
    QFETCH(QString, persons);
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    const QSqlDatabase db = connection.db();
    // The latest reservation other than m_resNr whose status is neither 4 nor 5 and which has
    // exactly two person rows.
    QSqlQuery stay = server::SqlHelper::run(
        db, QStringLiteral("SELECT r.res_nr, r.ankunft, r.reservation_id FROM treservation r "
                           "WHERE r.status NOT IN (4, 5) AND r.res_nr <> ? AND (SELECT COUNT(*) FROM tperson p "
                           "WHERE p.id_reservation = r.reservation_id) = 2 ORDER BY r.ankunft DESC, r.res_nr LIMIT 1"),
        {m_resNr});
    QVERIFY(stay.next());
    const QString resNr = stay.value(0).toString();
    const QDate day = QDate::fromString(stay.value(1).toString(), QStringLiteral("yyyyMMdd"));
    QSqlQuery beds = server::SqlHelper::run(
        db, QStringLiteral("SELECT person_id FROM tperson WHERE id_reservation = ? ORDER BY person_id"),
        {stay.value(2)});
    // The first 2 - emptyBeds persons get geschlecht 1 and the rest 3. emptyBeds 0 gives 1, 1; 1
    // gives 1, 3; 2 gives 3, 3. The count expected is the persons with 1, and an empty cell when
    // there are none.
    for (int bed = 0; beds.next(); ++bed) {
        QVERIFY(server::SqlHelper::run(db, QStringLiteral("UPDATE tperson SET geschlecht = ? WHERE person_id = ?"),
                                       {bed < 2 - emptyBeds ? 1 : 3, beds.value(0)})
                    .isActive());
    }

    // A text no cell holds, so a reservation missing from the list fails the comparison and cannot
    // pass as an empty count.
    QString printed = QStringLiteral("(not listed)");
    // The English arrival list of the stay's arrival day, from the button of the row.
    const QByteArray file = fetchedFile(0, 1, day, qPrintable(button));
    if (button == QLatin1String("pushButtonPreview")) {
        const clPdfTable table = clPdfReader(file).table();
        for (int row = 1; row < table.rows.size(); ++row) {
            if (table.rowTexts(row).value(0) == resNr)
                printed = table.rowTexts(row).value(5);
        }
    } else {
        for (const QVector<SheetCell> &row : sheetOf(file)) {
            if (row.size() > 5 && row.at(0).text == resNr)
                printed = row.at(5).text;
        }
    }
    QCOMPARE(printed, persons);
}

// Creates the QApplication the widgets need, then runs the slots.
QTEST_MAIN(tst_DailyLists)
#include "tst_dailylists.moc"
