#pragma once

#include "clDict.h"

#include <QObject>
#include <QString>

class QComboBox;
class clDB;

// Booking confirmations: fetches a reservation's confirmation from the
// server ("getconfirmation.php") in the station's language and opens it as
// PDF, copies it to the clipboard, opens it as HTML in the browser or prints
// the PDF silently.
// Holds no state; the update thread keeps one for its online bookings.
class clPrint : public QObject
{
    Q_OBJECT

public:
    enum OutputKind {
        OutputNo = 0,
        OutputPdf = 1,
        OutputClipboard = 2,
        OutputBrowser = 3,
        OutputPrinter = 4,
    };

    clPrint() = default;

    // Lets the update pass print online bookings' confirmations (and prune
    // the old PDF files first); the program calls it once at start.
    static void installForUpdatePass();

    static QString OutputKindText(int kind);
    static void fillOutputKindCombo(QComboBox *box);

    void PrintConfirmation(int reservationNumber, int kind, int onlineBlockId,
                           const QString &actionText, bool withRecord,
                           const QString &formerArrival, bool prune);

    // Deletes the oldest of this program's own documents of the extension
    // ("*_confirmation.<ext>", "*_list.<ext>") when the folder holds more
    // than 20 files and more than 20 of them; at most 11 per call. Returns
    // the number deleted.
    static int pruneOutputFiles(const QString &folder, const QString &extension);

    // "yyyyMMdd-hhmmss-zzz_<kind>.<extension>" at the current local time.
    static QString outputFileName(const QString &extension,
                                  const QString &kind = QStringLiteral("confirmation"));
    // The hostel's languages (ids 1 to 3 of "tsprache") that documents are
    // written in, by name: those whose code is German or English, the only
    // languages the server writes.
    static QString printedLanguagesQuery();

    // A document template's title as a list offers it and the printed
    // document is headed with: the hostel's text for the template in the
    // program's language, else its text in another language the documents
    // are written in (the document is then written in that language), else
    // its stored title without the mail subject after "::".
    static QString templateTitle(clDB &db, const QVariant &templateId, const QString &storedTitle);

    // Whether the saved file starts as a document of the extension must.
    static bool holdsDocument(const QString &path, const QString &extension);

private:
    static QVariant stationLanguage(clDB &db);
    static bool documentText(const clDict &reply, QString &text);
    void deliverHtml(const clDict &request, const QString &folder);
    void deliverPdf(const clDict &request, const QString &folder, int kind);
};
