/*
 * Fetches a reservation's booking confirmation from the server and hands it to the document desk,
 * and keeps the output folder from growing without bound. PrintConfirmation checks its input and
 * the connection, builds one request and then branches by output kind: clipboard text goes
 * straight to the desk, HTML is written to a new file and opened, and a PDF is saved by the remote
 * request itself, checked by its first bytes, then opened or printed. pruneOutputFiles runs before
 * a file is written, unless the caller prunes separately as the update pass does. Every member
 * holds no state, so each call stands alone.
 */
#include "clPrint.h"

#include "clDB.h"
#include "clDocumentDesk.h"
#include "clRemoteDB.h"
#include "moCommon.h"
#include "thUpdate.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
// How many of the program's own documents per extension stay in the folder.
const int keptFiles = 20;
// Caps one prune call, so that a folder far over the limit is thinned over several calls.
const int maxDeletedBeyondLimit = 10;
const QString endpoint = QStringLiteral("getconfirmation.php");
// The network worker hands a failed transfer back as document text.
const QString transferFailure = QStringLiteral("Error: ");
}

void clPrint::installForUpdatePass()
{
    // The update thread gets pruning and printing as separate callbacks, so its print call passes
    // prune as false.
    thUpdate::ConfirmationPrinter printer;
    printer.pruneOutputFiles = [](const QString &folder) {
        pruneOutputFiles(folder, QStringLiteral("pdf"));
    };
    // A new clPrint each time: it holds no state, and this runs in the
    // update thread.
    printer.print = [](int resNr, int blockId, const QString &actionText, bool withRecord,
                       const QString &formerArrival) {
        clPrint().PrintConfirmation(resNr, OutputPrinter, blockId, actionText, withRecord,
                                    formerArrival, false);
    };
    thUpdate::setConfirmationPrinter(printer);
}

// Unknown kinds give an empty text.
QString clPrint::OutputKindText(int kind)
{
    switch (kind) {
    case OutputNo:
        return tr("outputNo");
    case OutputPdf:
        return tr("outputPdf");
    case OutputClipboard:
        return tr("outputClipboard");
    case OutputBrowser:
        return tr("outputBrowser");
    case OutputPrinter:
        return tr("outputPrinter");
    default:
        return QString();
    }
}

void clPrint::fillOutputKindCombo(QComboBox *box)
{
    box->clear();
    // The loop adds one entry per kind from OutputNo, so a combo index equals its OutputKind
    // value; outside Windows the list stops at OutputBrowser and silent printing is never offered.
    const int lastKind = osId() == windowsOsId ? OutputPrinter : OutputBrowser;
    for (int kind = OutputNo; kind <= lastKind; ++kind)
        box->addItem(OutputKindText(kind));
}

QString clPrint::outputFileName(const QString &extension, const QString &kind)
{
    // The date-time part is zero-padded from year down to milliseconds, so names sort by creation
    // time as text, and two files written within one millisecond would get the same name.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))
           + QLatin1Char('_') + kind + QLatin1Char('.') + extension;
}

int clPrint::pruneOutputFiles(const QString &folder, const QString &extension)
{
    // QDir::Time sorts newest first; Reversed makes the list start with the oldest, which is
    // deleted first.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    // A folder with at most 20 files of any kind is left alone without matching names.
    if (files.size() <= keptFiles)
        return 0;
    // Anchored, so only whole names ending in "_confirmation.<ext>" or "_list.<ext>" count; other
    // files in the folder are never deleted.
    const QRegularExpression own(QRegularExpression::anchoredPattern(
        QStringLiteral(".*_(confirmation|list)\\.") + QRegularExpression::escape(extension)));
    QFileInfoList matching;
    for (const QFileInfo &file : files) {
        if (own.match(file.fileName()).hasMatch())
            matching << file;
    }
    if (matching.size() <= keptFiles)
        return 0;
    const int limit = qMin(matching.size() - keptFiles, maxDeletedBeyondLimit);
    int count = 0;
    for (const QFileInfo &file : qAsConst(matching)) {
        QFile::remove(file.absoluteFilePath());
        if (++count > limit)
            break;
    }
    return count;
}

QString clPrint::printedLanguagesQuery()
{
    return QStringLiteral("SELECT * FROM tsprache WHERE sprache_id IN (1,2,3) AND abk IN ('de','en') "
                          "ORDER BY bezeichnung");
}

// The hostel's language entry of the program's language, as the daily lists
// choose theirs; none when the hostel has no such language.
QVariant clPrint::stationLanguage(clDB &db)
{
    // With no program language set, English is looked up.
    QString language = moCommon::instance()->language();
    if (language.isEmpty())
        language = QStringLiteral("en");
    // When several of the hostel's printed languages share the code, the one last by name is
    // chosen.
    return db.QueryValue(QStringLiteral("SELECT sprache_id FROM (") + printedLanguagesQuery()
                             + QStringLiteral(") WHERE abk=? ORDER BY bezeichnung DESC LIMIT 1"),
                         {language});
}

// The server heads the document with the template's title text in the
// asked language, else with its title text in a language it has (and
// writes the whole document in that one), else with the template's name.
QString clPrint::templateTitle(clDB &db, const QVariant &templateId, const QString &storedTitle)
{
    // "IS NOT ?" is false for the station's language and false sorts first, so its text wins;
    // otherwise the highest language id with a non-blank text is taken.
    const QString text = db.QueryValue(QStringLiteral("SELECT text FROM ttexte WHERE art='selvarin.confirmation.title'"
                                                      " AND id_element=? AND id_hostel=? AND trim(text)<>''"
                                                      " AND id_sprache IN (SELECT sprache_id FROM (")
                                           + printedLanguagesQuery()
                                           + QStringLiteral(")) ORDER BY id_sprache IS NOT ?, id_sprache DESC LIMIT 1"),
                                       {templateId, moCommon::instance()->hostelId(), stationLanguage(db)})
                             .toString()
                             .trimmed();
    // With no such text, a stored title "Welcome::Your booking" gives "Welcome".
    return text.isEmpty() ? storedTitle.section(QStringLiteral("::"), 0, 0) : text;
}

bool clPrint::documentText(const clDict &reply, QString &text)
{
    // Both a "res" of "ok" and a "rawData" entry are needed; otherwise text is left unchanged.
    if (reply.value(QStringLiteral("res")).toString() != QLatin1String("ok")
        || !reply.contains(QStringLiteral("rawData")))
        return false;
    text = reply.value(QStringLiteral("rawData")).toString();
    // Text starting with "Error: " has already been copied into text but is reported as no
    // document.
    return !text.startsWith(transferFailure);
}

// The server's spreadsheets are zipped workbooks.
bool clPrint::holdsDocument(const QString &path, const QString &extension)
{
    QFile file(path);
    // A file that cannot be opened counts as no document.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(5);
    // A PDF starts with "%PDF-"; every other extension is checked against the four-byte zip
    // header, as its workbooks are zipped.
    return extension == QLatin1String("pdf") ? start == "%PDF-" : start.startsWith("PK\x03\x04");
}

void clPrint::PrintConfirmation(int reservationNumber, int kind, int onlineBlockId,
                                const QString &actionText, bool withRecord,
                                const QString &formerArrival, bool prune)
{
    clDB *db = clDB::instance();
    // OutputNo and unknown kinds do nothing, and nothing is sent while the remote database is
    // absent or offline.
    if (reservationNumber < 1 || kind < OutputPdf || kind > OutputPrinter || !db
        || !db->m_pRemoteDB || !db->m_pRemoteDB->IsOnline(1))
        return;
    // Without the record, the request carries only the fields inserted below.
    clDict request = withRecord ? db->GetReservation(reservationNumber) : clDict();
    request.insert(QStringLiteral("lang"), QStringLiteral("de"));
    request.insert(QStringLiteral("hostel_id"), moCommon::instance()->hostelId());
    request.insert(QStringLiteral("res_nr"), reservationNumber);
    request.insert(QStringLiteral("aktion_bez"), actionText);
    request.insert(QStringLiteral("online_block_id"), onlineBlockId);
    request.insert(QStringLiteral("alte_ankunft"), formerArrival);
    const QVariant language = stationLanguage(*db);
    // The language field is left out when the hostel has no matching language, which leaves the
    // choice to the server.
    if (language.isValid())
        request.insert(QStringLiteral("sprache"), language);
    // Clipboard text needs no format and writes no file, so it returns before pruning.
    if (kind == OutputClipboard) {
        QString text;
        if (documentText(db->m_pRemoteDB->SendRequest(endpoint, request, false, true), text))
            clDocumentDesk::current().copyText(text);
        return;
    }
    const QString extension = kind == OutputBrowser ? QStringLiteral("html") : QStringLiteral("pdf");
    request.insert(QStringLiteral("format"), extension);
    // Pruning runs before the new file exists, so the document about to be written is never among
    // those deleted.
    if (prune)
        pruneOutputFiles(db->m_LocalFolder, extension);
    if (kind == OutputBrowser)
        deliverHtml(request, db->m_LocalFolder);
    else
        deliverPdf(request, db->m_LocalFolder, kind);
}

// Written as the server sent it (UTF-8), never through a local code page.
void clPrint::deliverHtml(const clDict &request, const QString &folder)
{
    QString text;
    if (!documentText(clDB::instance()->m_pRemoteDB->SendRequest(endpoint, request, false, true),
                      text))
        return;
    const QString path = folder + QLatin1Char('/') + outputFileName(QStringLiteral("html"));
    QFile file(path);
    // NewOnly refuses to overwrite a file of the same name; the document is then dropped.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    const QByteArray bytes = text.toUtf8();
    // A short write removes the partial file, so the desk only ever opens complete text.
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written) {
        file.remove();
        return;
    }
    clDocumentDesk::current().openFile(path);
}

// Only a complete PDF is opened or printed; whatever else arrived is deleted.
void clPrint::deliverPdf(const clDict &request, const QString &folder, int kind)
{
    const QString name = outputFileName(QStringLiteral("pdf"));
    const clDict reply =
        clDB::instance()->m_pRemoteDB->SendRequest(endpoint, request, false, false, name);
    // Without a reported path, the planned name in the folder is used, so the cleanup below can
    // still remove what may have been written there.
    const QString path = reply.contains(QStringLiteral("FileNativePath"))
                             ? QDir::fromNativeSeparators(
                                 reply.value(QStringLiteral("FileNativePath")).toString())
                             : folder + QLatin1Char('/') + name;
    // Any failure, a missing path or a file not starting as a PDF deletes the file.
    if (reply.value(QStringLiteral("res")).toString() != QLatin1String("ok")
        || !reply.contains(QStringLiteral("FileNativePath")) || !holdsDocument(path, QStringLiteral("pdf"))) {
        QFile::remove(path);
        return;
    }
    if (kind == OutputPdf)
        clDocumentDesk::current().openFile(path);
    else
        clDocumentDesk::current().printFile(path);
}
