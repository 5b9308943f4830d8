// A passport or identity card read with the reader for the selected person:
// the document's data go into that person's guest, another stored guest with
// the same document, or a new guest. The guest is written with the
// reservation, so that a cancelled editor leaves nothing behind.
#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"
#include "editorRecordKeys.h"

#include "DlgEditGstPtr.h"
#include "DlgEditGuest.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clMsgBox.h"
#include "clPassReader.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QSqlQuery>

namespace {

using editorRecordKeys::guestKey;

QString text(const clDict &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

QString birthDateKey(const clPassDataDict &scan)
{
    const QDate birth = clPassReader::birthDate(text(scan, "geburtsdatum"));
    return birth.isValid() ? dateKeyText(birth) : QString();
}

bool sameNames(const clDict &guest, const clPassDataDict &scan)
{
    return clPassReader::nameFitsZone(text(guest, "name"), text(scan, "name"))
           && clPassReader::nameFitsZone(text(guest, "vorname"), text(scan, "vornamen"));
}

// A guest with a stored document is the same person only with this
// document; one without, when the names agree and so does the birth date
// (or, where none is stored, the country).
bool isSameGuest(const clPassDataDict &scan, const clGuestDict &guest)
{
    const bool sameCountry = scan.value(QStringLiteral("wohnland")).toInt()
                             == guest.value(QStringLiteral("id_land")).toInt();
    if (!text(guest, "pass_nummer").isEmpty())
        return sameCountry && clPassReader::sameDocumentNumber(text(guest, "pass_nummer"), text(scan, "passnummer"));
    const QString birth = text(guest, "geburtsdatum");
    const bool knownBirth = birth.size() == 8;
    return sameNames(guest, scan) && (knownBirth ? birth == birthDateKey(scan) : sameCountry);
}

// Another stored guest of this document, with or without the state's
// prefix in front of the number, or (holding no number) of these names and
// this birth date; 0 when there is none.
int guestWithDocument(const clPassDataDict &scan)
{
    clDB *db = clDB::instance();
    const QString number = text(scan, "passnummer");
    const QString bare = number.section(QLatin1Char(':'), -1);
    QSqlQuery candidates = db->OpenQuery(
        QStringLiteral("SELECT gast_id, name, vorname, pass_nummer, geburtsdatum FROM tgast"
                       " WHERE pass_nummer IN (?, ?) OR (pass_nummer='' AND geburtsdatum=?)"
                       " ORDER BY gast_id"),
        {number, bare, birthDateKey(scan).isEmpty() ? QVariant() : QVariant(birthDateKey(scan))});
    while (candidates.next()) {
        const clDict guest = {{QStringLiteral("name"), candidates.value(1)},
                              {QStringLiteral("vorname"), candidates.value(2)}};
        const QString stored = candidates.value(3).toString();
        if ((stored.isEmpty() || clPassReader::sameDocumentNumber(stored, number)) && sameNames(guest, scan))
            return candidates.value(0).toInt();
    }
    return 0;
}

// The persons table's line for a guest not yet stored, as the stored ones
// are summed up: names, country of residence, then the passport country.
QString shortInfo(const clGuestDict &guest)
{
    clDB *db = clDB::instance();
    const auto abbreviation = [db](const QVariant &country) {
        return db->QueryValue(QStringLiteral("SELECT abk FROM tland WHERE land_id=?"), {country}).toString();
    };
    return text(guest, "name") + QStringLiteral(", ") + text(guest, "vorname") + QStringLiteral(", ")
           + abbreviation(guest.value(QStringLiteral("id_land")))
           + (text(guest, "pass_nummer").trimmed().isEmpty() ? QStringLiteral(" - ") : QStringLiteral(" # "))
           + abbreviation(guest.value(QStringLiteral("id_passland")));
}

} // namespace

void DlgEditReservation::on_pushButtonPassReader_clicked()
{
    const QString selected = selectedPersonIndex();
    if (selected.isEmpty() || record.value(guestKey + selected).toInt() <= 0)
        return;
    const ChosenPerson chosen = choosePerson(selected);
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
    // The reader's dialog and the server's parse are waits: the person is
    // found again by what it is, not where it stood.
    const QString index = findChosenPerson(chosen);
    if (index.isEmpty())
        return;
    if (!read) {
        editScannedGuest(index, record.value(guestKey + index).toInt(), nullptr, {});
        return;
    }
    const clGuestDict guest = personGuest(index);
    const bool same = !alwaysNewGuest && isSameGuest(scan, guest);
    const int found = alwaysNewGuest || same ? 0 : guestWithDocument(scan);
    applyScan(index, scan, guest, same, found);

    QStringList missing;
    QString missingText;
    const clGuestDict scanned = scannedGuest(index);
    if (db->TestGuestData(scanned, missingText, missing))
        return;
    // The guest editor takes the document and asks for what it lacks; the
    // guest is stored when the user saves it there.
    scannedGuests.remove(index);
    refreshPersons();
    editScannedGuest(index, scanned.value(QStringLiteral("gast_id")).toInt(), &scan, missing);
}

void DlgEditReservation::applyScan(const QString &index, const clPassDataDict &scan, const clGuestDict &guest,
                                   bool sameGuest, int foundGuestId)
{
    clDB *db = clDB::instance();
    clGuestDict target;
    clGuestDict base;
    if (foundGuestId >= 1) {
        target = db->GetGast(foundGuestId);
        base = target;
    } else if (sameGuest) {
        target = guest;
        // A second scan of the person goes into the same stored guest.
        base = scannedGuest(index).isEmpty() ? guest : scannedGuests.value(index).base;
    } else {
        // Every detail field present (empty), so that the test of the
        // hostel's mandatory data sees what is missing.
        target = db->GetGast(0);
        target.insert(QStringLiteral("gast_id"), 0);
        target.insert(QStringLiteral("bemerkungen"), QString());
    }
    target.insert(QStringLiteral("vorname"), clPassReader::keptName(text(target, "vorname"), text(scan, "vornamen")));
    target.insert(QStringLiteral("name"), clPassReader::keptName(text(target, "name"), text(scan, "name")));
    target.insert(QStringLiteral("id_land"), scan.value(QStringLiteral("wohnland")).toInt());
    const QString birth = birthDateKey(scan);
    if (!birth.isEmpty())
        target.insert(QStringLiteral("geburtsdatum"), birth);
    target.insert(QStringLiteral("pass_nummer"), text(scan, "passnummer"));
    target.insert(QStringLiteral("id_passland"), scan.value(QStringLiteral("nationalitaet")).toInt());
    for (const auto keys : {clPassReader::ReadingKeys, clPassReader::WritingKeys}) {
        const QMap<QString, QString> details = clPassReader::scannerDetailFields(scan, keys);
        for (auto it = details.cbegin(); it != details.cend(); ++it)
            target.insert(it.key(), it.value());
    }

    if (foundGuestId >= 1)
        record.insert(guestKey + index, foundGuestId);
    scannedGuests.insert(index, {target, record.value(guestKey + index).toInt(), base});
    showMainGuest();
    refreshPersons();
    buildCardMenu();
    setModified();
}

clGuestDict DlgEditReservation::scannedGuest(const QString &index) const
{
    const auto scanned = scannedGuests.constFind(index);
    if (scanned == scannedGuests.cend() || record.value(guestKey + index).toInt() != scanned->linkedGuest)
        return clGuestDict();
    return scanned->guest;
}

// A guest deleted at another station is shown as the editor last read her.
clGuestDict DlgEditReservation::personGuest(const QString &index) const
{
    const clGuestDict scanned = scannedGuest(index);
    if (!scanned.isEmpty())
        return scanned;
    const int guest = record.value(guestKey + index).toInt();
    return isGoneGuest(guest) ? knownGuests.value(guest) : clDB::instance()->GetGast(guest);
}

// The persons the scans waiting for the save were made for, by the rows
// they are kept under: a removal renumbers the persons.
QMap<QString, thEditResPersonenViewActions::PersonKey> DlgEditReservation::scanOwners() const
{
    QMap<QString, thEditResPersonenViewActions::PersonKey> owners;
    for (auto it = scannedGuests.cbegin(); it != scannedGuests.cend(); ++it)
        owners.insert(it.key(), thEditResPersonenViewActions::PersonKey::of(record, it.key().toInt()));
    return owners;
}

// Each scan under its person's row in the record as it is now; the scan of a
// person no longer in it goes with her. Onto a version read again, each scan
// links its person to the guest it went into, as it did on the version
// scanned.
void DlgEditReservation::keepScansWithTheirOwners(const QMap<QString, thEditResPersonenViewActions::PersonKey> &owners,
                                                  bool relink)
{
    const QMap<QString, ScannedGuest> scans = scannedGuests;
    scannedGuests.clear();
    for (auto it = scans.cbegin(); it != scans.cend(); ++it) {
        const int index = owners.contains(it.key()) ? owners.value(it.key()).indexIn(record) : -1;
        if (index < 0)
            continue;
        scannedGuests.insert(intToText(index), it.value());
        if (relink)
            record.insert(guestKey + intToText(index), it->linkedGuest);
    }
}

QMap<QString, QString> DlgEditReservation::scannedGuestTexts() const
{
    QMap<QString, QString> texts;
    for (auto it = scannedGuests.cbegin(); it != scannedGuests.cend(); ++it) {
        const clGuestDict guest = scannedGuest(it.key());
        if (!guest.isEmpty())
            texts.insert(it.key(), shortInfo(guest));
    }
    return texts;
}

// Saving the reservation saves the scanned guests first and links each to
// its person; a guest the data layer refused leaves the person's former one,
// and what was typed for it stays for the next save (the guest was deleted
// at another station and the user kept the input, say), unless the user took
// the other station's version. Each save may wait for the server and for the
// user's answer: the person is looked up again after it.
void DlgEditReservation::storeScannedGuests()
{
    QList<QPair<thEditResPersonenViewActions::PersonKey, ScannedGuest>> guests;
    for (auto it = scannedGuests.cbegin(); it != scannedGuests.cend(); ++it) {
        const clGuestDict guest = scannedGuest(it.key());
        if (!guest.isEmpty())
            guests.append({thEditResPersonenViewActions::PersonKey::of(record, it.key().toInt()),
                           {guest, it->linkedGuest, it->base}});
    }
    scannedGuests.clear();
    const QVariant shown = record.value(QStringLiteral("res_nr"));
    for (auto &entry : guests) {
        bool tookTheirs = false;
        const int saved = storePersonGuest(entry.second.guest, entry.second.base, &tookTheirs);
        const int index = entry.first.indexIn(record);
        if (index < 0 || record.value(QStringLiteral("res_nr")) != shown)
            continue;
        if (saved != 0)
            record.insert(guestKey + intToText(index), saved);
        else if (!tookTheirs)
            scannedGuests.insert(intToText(index), entry.second);
    }
}

// A stored guest goes with the version the editor read (base) and the hold:
// another station's change since is asked about, as in the guest editor,
// never overwritten unseen. Taken, the other version is in the replica,
// where the persons table reads it. A guest deleted at another station is
// told about at once and, if the user wants, stored again as a new guest
// with all the editor knows of her and the input, which the reservation
// then names wherever it named her. 0 when nothing was stored.
int DlgEditReservation::storePersonGuest(clGuestDict &guest, const clGuestDict &base, bool *tookTheirs)
{
    clDB *db = clDB::instance();
    const int number = guest.value(QStringLiteral("gast_id")).toInt();
    withKnownFields(guest);
    if (isGoneGuest(number))
        return restoreDeletedGuest(number, guest);
    if (number <= 0 || base.isEmpty())
        return db->UpdateGast(guest);
    const int saved = clCrossChange::storeGuest(*db, guest, base, clCrossChange::reservationGuestExplanation(base),
                                                this, tookTheirs);
    // The server no longer had her, and the user stored her again.
    if (saved > 0 && saved != number) {
        knownGuests.insert(saved, guest);
        replaceGuest(number, saved);
    }
    return saved;
}

void DlgEditReservation::editScannedGuest(const QString &index, int guestId, const clPassDataDict *scan,
                                          const QStringList &missing)
{
    moCommon *common = moCommon::instance();
    const int open = common->guestHolders().size();
    common->EditGuestDlg(holder(), nullptr, guestId, QString(), QString(), 0, missing);
    const QList<DlgEditGstPtr *> holders = common->guestHolders();
    if (holders.size() <= open || !holders.last()->editor())
        return;
    DlgEditGuest *editor = holders.last()->editor();
    if (guestId == 0)
        newGuestTargets.append({editor, choosePerson(index)});
    if (scan)
        editor->fillFromPassData(*scan);
}
