// A passport or identity card read with the reader for the selected person:
// the document's data go into that person's guest, another stored guest with
// the same document, or a new guest, which is saved and linked at once.
#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "clDB.h"
#include "clMsgBox.h"
#include "clPassReader.h"
#include "moCommon.h"

namespace {

const QString guestKey = QStringLiteral("id_gast");

QString text(const clDict &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A guest without a stored document is the same person when country and
// names agree; one with a document only when it is this document.
bool isSameGuest(const clPassDataDict &scan, const clGuestDict &guest)
{
    const bool sameCountry = scan.value(QStringLiteral("wohnland")).toInt()
                             == guest.value(QStringLiteral("id_land")).toInt();
    if (text(guest, "pass_nummer").isEmpty()) {
        return sameCountry && sameText(text(guest, "name"), text(scan, "name"))
               && sameText(text(guest, "vorname"), text(scan, "vornamen"));
    }
    return sameCountry && text(guest, "pass_nummer") == text(scan, "passnummer");
}

QString likeText(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('%'), QLatin1String("\\%"));
    value.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return value;
}

// Another stored guest who holds this document, 0 when there is none.
int guestWithDocument(const clPassDataDict &scan)
{
    return clDB::instance()
        ->QueryValue(QStringLiteral("SELECT gast_id FROM tgast WHERE pass_nummer=? "
                                    "AND vorname LIKE ? ESCAPE '\\' AND name LIKE ? ESCAPE '\\'"),
                     {text(scan, "passnummer"), likeText(text(scan, "vornamen")),
                      likeText(text(scan, "name"))})
        .toInt();
}

} // namespace

void DlgEditReservation::on_pushButtonPassReader_clicked()
{
    const QString index = selectedPersonIndex();
    const int guestId = index.isEmpty() ? 0 : record.value(guestKey + index).toInt();
    if (guestId <= 0)
        return;
    clDB *db = clDB::instance();
    // A hostel that keeps every stay as a guest of its own never matches.
    const bool alwaysNewGuest =
        db->QueryValue(QStringLiteral("SELECT wert FROM tkonfig WHERE id_hostel=? AND id_feld=12"),
                       {moCommon::instance()->hostelId()})
            .toInt()
        != 0;
    const QString message = tr("PassReaderMessage") + QLatin1Char('\n') + tr("PassReaderMessageUsage");
    clPassDataDict scan;
    bool read = false;
    for (;;) {
        const int result = clPassReader::processScan(scan, message, tr("PassReaderMessageTitle"));
        if (result == clPassReader::ScanNone)
            return;
        read = result == clPassReader::ScanRead;
        if (read
            || showMessage(tr("MessagePassReaderFehler") + QLatin1Char('\n') + tr("PassReaderFehlerFrage"),
                           QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                           tr("PassReaderFehlerTitel"), QMessageBox::No)
                   != QMessageBox::Yes)
            break;
    }
    if (read) {
        const clGuestDict guest = db->GetGast(guestId);
        const bool same = !alwaysNewGuest && isSameGuest(scan, guest);
        const int found = alwaysNewGuest || same ? 0 : guestWithDocument(scan);
        applyScan(scan, guest, same, found);
    }
    const int current = record.value(guestKey + index).toInt();
    QStringList missing;
    QString missingText;
    if (read && db->TestGuestData(db->GetGast(current), missingText, missing))
        return;
    moCommon::instance()->EditGuestDlg(holder(), nullptr, current, QString(), QString(), 0, missing);
}

void DlgEditReservation::applyScan(const clPassDataDict &scan, const clGuestDict &guest,
                                   bool sameGuest, int foundGuestId)
{
    clDB *db = clDB::instance();
    clGuestDict target;
    if (foundGuestId >= 1)
        target = db->GetGast(foundGuestId);
    else if (sameGuest)
        target = guest;
    else
        target = {{QStringLiteral("gast_id"), 0}, {QStringLiteral("bemerkungen"), QString()}};
    target.insert(QStringLiteral("vorname"), text(scan, "vornamen"));
    target.insert(QStringLiteral("name"), text(scan, "name"));
    target.insert(QStringLiteral("id_land"), scan.value(QStringLiteral("wohnland")).toInt());
    const QDate birth = clPassReader::birthDate(text(scan, "geburtsdatum"));
    if (birth.isValid())
        target.insert(QStringLiteral("geburtsdatum"), birth.toString(QStringLiteral("yyyyMMdd")));
    target.insert(QStringLiteral("pass_nummer"), text(scan, "passnummer"));
    target.insert(QStringLiteral("id_passland"), scan.value(QStringLiteral("nationalitaet")).toInt());
    const QMap<QString, QString> details = clPassReader::scannerDetailFields(scan);
    for (auto it = details.cbegin(); it != details.cend(); ++it)
        target.insert(it.key(), it.value());

    const int saved = db->UpdateGast(target);
    if (saved != 0)
        record.insert(guestKey + selectedPersonIndex(), saved);
    showMainGuest();
    refreshPersons();
    buildCardMenu();
    setModified();
}
