/*
 * Tests clPrint::PrintConfirmation against a clTestServer started once for all tests. initTestCase
 * picks a reservation number from hostel 44. init opens a fresh online clNetLink, clears the
 * server journal and installs a fresh clRecordingDesk, so the opened, printed and copied lists
 * start empty for each test; cleanup uninstalls the desk. Each test prints with one output kind
 * and then checks the desk's lists, the confirmation files in the link's local folder and the
 * getconfirmation.php requests in the journal. The language tests switch the program language
 * through moCommon and restore it after the call.
 */
#include "DbConnection.h"
#include "SqlHelper.h"
#include "clDB.h"
#include "clDocumentDesk.h"
#include "clRecordingDesk.h"
#include "clNetLink.h"
#include "clPdfReader.h"
#include "clPrint.h"
#include "clRemoteDB.h"
#include "clTestServer.h"
#include "moCommon.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

// Booking confirmations fetched from the local booking server and handed to a
// recording desk instead of the shell, the printer and the clipboard.
class tst_Print : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pdfIsSavedAndOpened();
    void printerGetsTheSavedPdf();
    void htmlIsWrittenAsReceived();
    void clipboardGetsTheTextWithoutFormatOrFile();
    void nothingForKindZeroOrOfflineNumbers_data();
    void nothingForKindZeroOrOfflineNumbers();
    void fixedFieldsOverTheRecord();
    void failedTransfersLeaveNoFile_data();
    void failedTransfersLeaveNoFile();
    void offlineShowsTheNoticeOnly();
    void pruning_data();
    void pruning();
    void outputKinds();
    void confirmationInTheStationsLanguage_data();
    void confirmationInTheStationsLanguage();
    void offeredTemplateIsTheDocumentPrinted_data();
    void offeredTemplateIsTheDocumentPrinted();

private:
    QStringList folderFiles() const;
    // The program's languages 1 German, 2 English and 3 French in the
    // station's replica.
    void setStationLanguages();
    // A statement run on the server's hostel and on the station's replica.
    bool onBoth(const QString &sql, const QVariantList &values);

    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<clNetLink> m_link;
    clRecordingDesk m_desk;
    int m_resNr = 0;
};

void tst_Print::initTestCase()
{
    m_server.reset(new clTestServer);
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    // Reads the server's database for hostel 44 directly, not through the link, to find a
    // reservation that exists there.
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    m_resNr = server::SqlHelper::value(connection.db(),
                                       QStringLiteral("SELECT res_nr FROM treservation "
                                                      "WHERE status <> 5 ORDER BY res_nr LIMIT 1"))
                  .toInt();
    // Every test prints this reservation, so a database without one stops the whole case here.
    QVERIFY(m_resNr > 0);
}

void tst_Print::init()
{
    m_link.reset(new clNetLink(m_server->hostPort(), m_server->caFile(), QStringLiteral("demo"),
                               QStringLiteral("QZRV")));
    // The link is put online and checked, so confirmations go to the server rather than to the
    // offline notice.
    m_link->remote()->SetOnline();
    QVERIFY(m_link->remote()->IsOnline(0));
    // Cleared so that journal counts cover only the current test's requests.
    m_server->journal().clear();
    // A fresh desk drops the previous test's recordings; it is installed after the reset so the
    // desk records this test only.
    m_desk = clRecordingDesk();
    clDocumentDesk::install(&m_desk);
}

void tst_Print::cleanup()
{
    // Uninstalled before the link is released, so no output goes to the desk between tests.
    clDocumentDesk::install(nullptr);
    m_link.reset();
}

QStringList tst_Print::folderFiles() const
{
    // Lists the confirmation outputs in the data layer's local folder; the tests use it to show
    // that no file was written.
    return QDir(m_link->db()->m_LocalFolder)
        .entryList({QStringLiteral("*_confirmation.*")}, QDir::Files);
}

void tst_Print::pdfIsSavedAndOpened()
{
    clPrint().PrintConfirmation(m_resNr, clPrint::OutputPdf, 401, QString(), false, QString(), true);
    QCOMPARE(m_desk.opened.size(), 1);
    const QString path = m_desk.opened.first();
    QVERIFY(path.endsWith(QStringLiteral("_confirmation.pdf")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file must begin with the PDF header, not with an error page.
    QVERIFY(file.readAll().startsWith("%PDF-"));
    const auto sent = m_server->journal().entries(QStringLiteral("getconfirmation.php"));
    QCOMPARE(sent.size(), 1);
    // The PDF kind asks the server for format "pdf", and "lang" carries "de".
    QCOMPARE(sent.first().fields.value(QStringLiteral("format")), QStringLiteral("pdf"));
    QCOMPARE(sent.first().fields.value(QStringLiteral("lang")), QStringLiteral("de"));
}

void tst_Print::printerGetsTheSavedPdf()
{
    clPrint().PrintConfirmation(m_resNr, clPrint::OutputPrinter, 401, QStringLiteral("Neu"), false,
                                QString(), false);
    // For the printer kind the file is handed to the printer only, never opened, and it is still
    // on disk when printing is done.
    QVERIFY(m_desk.opened.isEmpty());
    QCOMPARE(m_desk.printed.size(), 1);
    QVERIFY(QFile::exists(m_desk.printed.first()));
}

void tst_Print::htmlIsWrittenAsReceived()
{
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    // The block is found by its title, starting with "Buchungs", rather than by a fixed id.
    const int germanBlock = server::SqlHelper::value(connection.db(),
                                                     QStringLiteral("SELECT online_block_id FROM tonline_block "
                                                                    "WHERE titel LIKE 'Buchungs%'"))
                                .toInt();
    QVERIFY(germanBlock > 0);
    clPrint().PrintConfirmation(m_resNr, clPrint::OutputBrowser, germanBlock, QStringLiteral("Storno ü"),
                                false, QStringLiteral("01.05.2026"), true);
    QCOMPARE(m_desk.opened.size(), 1);
    QVERIFY(m_desk.opened.first().endsWith(QStringLiteral("_confirmation.html")));
    QFile file(m_desk.opened.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is decoded as UTF-8, so the "ü" check shows that the action text came through in
    // that encoding.
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("Storno ü")));
    // The action text and the date passed to the call both appear in the written HTML.
    QVERIFY(html.contains(QStringLiteral("01.05.2026")));
}

void tst_Print::clipboardGetsTheTextWithoutFormatOrFile()
{
    clPrint().PrintConfirmation(m_resNr, clPrint::OutputClipboard, 401, QString(), false,
                                QString(), true);
    QCOMPARE(m_desk.copied.size(), 1);
    QVERIFY(m_desk.copied.first().contains(QString::number(m_resNr)));
    // The clipboard kind writes no file, and its request carries no "format" field.
    QVERIFY(folderFiles().isEmpty());
    const auto sent = m_server->journal().entries(QStringLiteral("getconfirmation.php"));
    QCOMPARE(sent.size(), 1);
    QVERIFY(!sent.first().fields.contains(QStringLiteral("format")));
}

void tst_Print::nothingForKindZeroOrOfflineNumbers_data()
{
    QTest::addColumn<int>("resNr");
    QTest::addColumn<int>("kind");
    // Kind 0, a negative number and a zero number each skip the request, and the user is asked
    // nothing.
    QTest::newRow("kind 0") << 1 << 0;
    QTest::newRow("offline number") << -3 << 1;
    QTest::newRow("no number") << 0 << 3;
}

void tst_Print::nothingForKindZeroOrOfflineNumbers()
{
    QFETCH(int, resNr);
    QFETCH(int, kind);
    clPrint().PrintConfirmation(resNr, kind, 401, QString(), false, QString(), true);
    QCOMPARE(m_server->journal().count(QStringLiteral("getconfirmation.php")), 0);
    QVERIFY(m_link->questions().isEmpty());
}

void tst_Print::fixedFieldsOverTheRecord()
{
    // A local treservation row with the same number and its own bemerkung. The request must take
    // bemerkung from this row, while the action text "A" and the date "x" given to the call go out
    // as aktion_bez and alte_ankunft.
    QVERIFY(m_link->db()->ExecSQL(
        QStringLiteral("INSERT INTO treservation (reservation_id, res_nr, bemerkung, ankunft) "
                       "VALUES (?, ?, 'vom Record', 20260501)"),
        {m_resNr, m_resNr}));
    clPrint().PrintConfirmation(m_resNr, clPrint::OutputClipboard, 401, QStringLiteral("A"), true,
                                QStringLiteral("x"), false);
    const auto sent = m_server->journal().entries(QStringLiteral("getconfirmation.php"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().fields.value(QStringLiteral("bemerkung")), QStringLiteral("vom Record"));
    QCOMPARE(sent.first().fields.value(QStringLiteral("res_nr")), QString::number(m_resNr));
    QCOMPARE(sent.first().fields.value(QStringLiteral("aktion_bez")), QStringLiteral("A"));
    QCOMPARE(sent.first().fields.value(QStringLiteral("alte_ankunft")), QStringLiteral("x"));
}

void tst_Print::failedTransfersLeaveNoFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("httpError");
    // Kinds as the row names give them: 1 pdf, 2 clipboard, 3 html, 4 printer.
    QTest::newRow("pdf, HTTP error") << 1 << true;
    QTest::newRow("printer, HTTP error") << 4 << true;
    QTest::newRow("html, HTTP error") << 3 << true;
    QTest::newRow("clipboard, HTTP error") << 2 << true;
    QTest::newRow("pdf, unknown reservation") << 1 << false;
    QTest::newRow("html, unknown reservation") << 3 << false;
}

void tst_Print::failedTransfersLeaveNoFile()
{
    QFETCH(int, kind);
    QFETCH(bool, httpError);
    int resNr = m_resNr;
    // Either the server answers getconfirmation.php with status 500, or the request names a number
    // the hostel does not have.
    if (httpError)
        m_server->faults().answerStatus(500, 1, QStringLiteral("getconfirmation.php"));
    else
        resNr = 987654;
    clPrint().PrintConfirmation(resNr, kind, 401, QString(), false, QString(), true);
    QVERIFY(m_desk.opened.isEmpty());
    QVERIFY(m_desk.printed.isEmpty());
    QVERIFY(m_desk.copied.isEmpty());
    // No failure may leave a half-written confirmation in the folder.
    QCOMPARE(folderFiles(), QStringList());
}

void tst_Print::offlineShowsTheNoticeOnly()
{
    m_link->remote()->SetOffline(QStringLiteral("test"), QString(), QString());
    // Cleared again after going offline, so the count covers only the print call.
    m_server->journal().clear();
    clPrint().PrintConfirmation(m_resNr, clPrint::OutputPdf, 401, QString(), false, QString(), true);
    QCOMPARE(m_server->journal().count(QStringLiteral("getconfirmation.php")), 0);
    // Offline, the only effect is one question shown to the user; nothing is sent and nothing is
    // opened.
    QCOMPARE(m_link->questions().size(), 1);
    QVERIFY(m_desk.opened.isEmpty());
}

void tst_Print::pruning_data()
{
    QTest::addColumn<int>("ownFiles");
    QTest::addColumn<int>("deleted");
    // Each row gives how many own PDFs are written and how many pruneOutputFiles must delete; the
    // deleted ones are the oldest.
    QTest::newRow("20 stay") << 20 << 0;
    QTest::newRow("21 lose the two oldest") << 21 << 2;
    QTest::newRow("25 leave 19") << 25 << 6;
    QTest::newRow("40 lose eleven") << 40 << 11;
}

void tst_Print::pruning()
{
    QFETCH(int, ownFiles);
    QTemporaryDir folder;
    // The files are dated from one day back, one second apart by index, so index order is age
    // order and file i is older than file i + 1.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    auto touch = [&folder](const QString &name, const QDateTime &time) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Written out first: a flush at close would stamp the file anew.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    // Someone else's PDF, older than all: never ours to delete.
    touch(QStringLiteral("manual.pdf"), base.addSecs(-100));
    // A non-PDF file, outside the "pdf" pruning.
    touch(QStringLiteral("notes.txt"), base.addSecs(-90));
    for (int i = 0; i < ownFiles; ++i) {
        // Own files alternate between the two output kinds, so both suffixes are pruned.
        const QString kind = i % 2 ? QStringLiteral("_list.pdf") : QStringLiteral("_confirmation.pdf");
        touch(QStringLiteral("file%1").arg(i, 3, 10, QLatin1Char('0')) + kind, base.addSecs(i));
        // HTML confirmations with the same times; pruning for "pdf" must leave all of them, as
        // checked at the end.
        touch(QStringLiteral("page%1_confirmation.html").arg(i), base.addSecs(i));
    }
    QTEST(clPrint::pruneOutputFiles(folder.path(), QStringLiteral("pdf")), "deleted");
    QFETCH(int, deleted);
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("manual.pdf"))));
    for (int i = 0; i < ownFiles; ++i) {
        const QString kind = i % 2 ? QStringLiteral("_list.pdf") : QStringLiteral("_confirmation.pdf");
        // Exactly the files with index below the deleted count are gone: for 21 files with 2
        // deleted, file000 and file001.
        QCOMPARE(QFile::exists(folder.filePath(QStringLiteral("file%1").arg(i, 3, 10, QLatin1Char('0')) + kind)),
                 i >= deleted);
    }
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.html")}, QDir::Files).size(), ownFiles);
}

void tst_Print::outputKinds()
{
    // An unknown kind gives an empty text.
    QCOMPARE(clPrint::OutputKindText(9), QString());
    QVERIFY(!clPrint::OutputKindText(clPrint::OutputPdf).isEmpty());
    QComboBox box;
    clPrint::fillOutputKindCombo(&box);
    // The combo holds 5 kinds when osId() is 3, and 4 otherwise.
    QCOMPARE(box.count(), osId() == 3 ? 5 : 4);
    // Entry 1 carries the text of kind 1, so the combo's index matches the kind number there.
    QCOMPARE(box.itemText(1), clPrint::OutputKindText(1));
}

void tst_Print::confirmationInTheStationsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("reservation");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("title");
    // "sent" is the station's language id for the program language (1 de, 2 en), and empty for
    // "it", which the station lacks. The server then writes English.
    QTest::newRow("German") << "de" << "1" << "Reservierung " << "Booking confirmation" << "Buchungsbestätigung";
    QTest::newRow("English") << "en" << "2" << "Reservation " << "Booking confirmation" << "Booking confirmation";
    QTest::newRow("a language the hostel lacks: English")
        << "it" << QString() << "Reservation " << "Booking confirmation" << "Booking confirmation";
    QTest::newRow("German invoice") << "de" << "1" << "Reservierung " << "Invoice" << "Rechnung";
    QTest::newRow("English invoice") << "en" << "2" << "Reservation " << "Invoice" << "Invoice";
}

// The request carries the hostel's language entry of the program's
// language, and the server writes the confirmation in it, its title too.
void tst_Print::confirmationInTheStationsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, sent);
    QFETCH(QString, reservation);
    QFETCH(QString, block);
    QFETCH(QString, title);
    // The hostel's template offered in every language, by the title it is
    // listed under.
    const int blockId = server::SqlHelper::value(
                            server::DbConnection(m_server->server().context().database().hostelPath(44)).db(),
                            QStringLiteral("SELECT online_block_id FROM tonline_block WHERE id_sprache < 0 "
                                           "AND titel LIKE ? || '::%'"),
                            {block})
                            .toInt();
    QVERIFY(blockId > 0);
    setStationLanguages();
    // The program language is set for the print call only and restored at once, so later tests run
    // in the usual language.
    const QString programLanguage = moCommon::instance()->language();
    moCommon::instance()->setLanguage(language);
    clPrint().PrintConfirmation(m_resNr, clPrint::OutputPdf, blockId, QString(), false, QString(), true);
    moCommon::instance()->setLanguage(programLanguage);

    const auto requests = m_server->journal().entries(QStringLiteral("getconfirmation.php"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().fields.value(QStringLiteral("sprache")), sent);
    // "lang" stays "de" whatever the program language; the language shows only in "sprache".
    QCOMPARE(requests.first().fields.value(QStringLiteral("lang")), QStringLiteral("de"));
    QCOMPARE(m_desk.opened.size(), 1);
    QFile file(m_desk.opened.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Text lines of the PDF's first page; the first line is the document's title.
    const QStringList lines = clPdfReader(file.readAll()).textLines(0);
    QVERIFY(lines.contains(reservation + QString::number(m_resNr)));
    QCOMPARE(lines.value(0), title);
}

void tst_Print::setStationLanguages()
{
    clDB *db = m_link->db();
    // Emptied first so that only these three languages exist and their ids are fixed.
    db->ExecSQL(QStringLiteral("DELETE FROM tsprache"));
    const QList<QVariantList> languages{{1, "de", "Deutsch"}, {2, "en", "English"}, {3, "fr", "Français"}};
    for (const QVariantList &entry : languages)
        QVERIFY(db->ExecSQL(QStringLiteral("INSERT INTO tsprache (sprache_id, abk, bezeichnung) VALUES (?, ?, ?)"),
                            entry));
}

bool tst_Print::onBoth(const QString &sql, const QVariantList &values)
{
    // Runs on the server's hostel 44 first; the station's replica gets the statement only when the
    // server's run succeeded.
    server::DbConnection connection(m_server->server().context().database().hostelPath(44));
    QSqlQuery query(connection.db());
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() && m_link->db()->ExecSQL(sql, values);
}

void tst_Print::offeredTemplateIsTheDocumentPrinted_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("german");
    const QString empty;
    QTest::newRow("German, both texts") << "de" << QStringList{"Anzahlung", "Deposit"} << "Anzahlung" << true;
    QTest::newRow("English, both texts") << "en" << QStringList{"Anzahlung", "Deposit"} << "Deposit" << false;
    // Printed in the language it has, under its own title, never as
    // another template.
    QTest::newRow("German, English text only") << "de" << QStringList{empty, "Deposit"} << "Deposit" << false;
    QTest::newRow("English, German text only") << "en" << QStringList{"Anzahlung", empty} << "Anzahlung" << true;
    QTest::newRow("German, no text") << "de" << QStringList{empty, empty} << "Late arrival" << true;
    QTest::newRow("English, no text") << "en" << QStringList{empty, empty} << "Late arrival" << false;
}

// The title a template list offers heads the document printed for it, and
// the document is written in the language of that title.
void tst_Print::offeredTemplateIsTheDocumentPrinted()
{
    QFETCH(QString, language);
    QFETCH(QStringList, titles);
    QFETCH(QString, offered);
    QFETCH(bool, german);
    setStationLanguages();
    // Block 490 is deleted on both sides before it is written, so each data row starts from the
    // same template.
    const int blockId = 490;
    QVERIFY(onBoth(QStringLiteral("DELETE FROM tonline_block WHERE online_block_id=?"), {blockId}));
    QVERIFY(onBoth(QStringLiteral("DELETE FROM ttexte WHERE id_element=?"), {blockId}));
    // A template for every language (id_sprache -1) whose titel is three parts joined by "::".
    QVERIFY(onBoth(QStringLiteral("INSERT INTO tonline_block (online_block_id, id_hostel, id_sprache, selvarin, pos, "
                                  "titel) VALUES (?, ?, -1, 3, 9, 'Late arrival::Late::Late arrival')"),
                   {blockId, moCommon::instance()->hostelId()}));
    for (int k = 0; k < titles.size(); ++k) {
        // Title k is stored for language k + 1, so index 0 is German and index 1 English. An empty
        // title gets no text row.
        if (!titles.at(k).isEmpty())
            QVERIFY(onBoth(QStringLiteral("INSERT INTO ttexte (texte_id, id_hostel, art, id_element, id_sprache, "
                                          "text) VALUES (?, ?, 'selvarin.confirmation.title', ?, ?, ?)"),
                           {4900 + k, moCommon::instance()->hostelId(), blockId, k + 1, titles.at(k)}));
    }
    const QString programLanguage = moCommon::instance()->language();
    moCommon::instance()->setLanguage(language);
    // The title the station's template list offers, computed from the replica under the language
    // just set.
    const QString listed = clPrint::templateTitle(*m_link->db(), blockId, "Late arrival::Late::Late arrival");
    clPrint().PrintConfirmation(m_resNr, clPrint::OutputPdf, blockId, QString(), false, QString(), true);
    moCommon::instance()->setLanguage(programLanguage);

    // The offered title must head the printed PDF, and the body must be German exactly when the
    // data row says so.
    QCOMPARE(listed, offered);
    QCOMPARE(m_desk.opened.size(), 1);
    QFile file(m_desk.opened.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = clPdfReader(file.readAll()).textLines(0);
    QCOMPARE(lines.value(0), offered);
    // The body's language is told by the word in front of the reservation number.
    QVERIFY(lines.contains((german ? "Reservierung " : "Reservation ") + QString::number(m_resNr)));
}

QTEST_MAIN(tst_Print)
#include "tst_print.moc"
