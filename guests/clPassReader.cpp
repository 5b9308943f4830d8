#include "clPassReader.h"

#include "DlgInput.h"
#include "clDB.h"
#include "clMrzZone.h"
#include "clRemoteDB.h"
#include "clUserIdentity.h"
#include "moCommon.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString mappingValueName = QStringLiteral("passreaderMapping");
const QChar lineBreak = QLatin1Char('\n');
const int calibrationLength = 90;
const int calibrationGroupLength = 4;
const int calibrationGroupPositions[] = {40, 45};

// Pairs of (received, expected), read from the stored text. A trailing
// character without a partner can only come from an edit outside the
// program; it is left out.
QHash<QChar, QChar> readPairs(const QString &mapping, bool inverse)
{
    QHash<QChar, QChar> pairs;
    for (int i = 0; i + 1 < mapping.size(); i += 2) {
        if (inverse)
            pairs.insert(mapping.at(i + 1), mapping.at(i));
        else
            pairs.insert(mapping.at(i), mapping.at(i + 1));
    }
    return pairs;
}

QString translate(const QString &text, const QString &mapping, bool inverse)
{
    if (mapping.isEmpty())
        return text;
    const QHash<QChar, QChar> pairs = readPairs(mapping, inverse);
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == lineBreak)
            result += c;
        else if (pairs.contains(c))
            result += pairs.value(c);
    }
    return result;
}

bool calibrationGroupsMatch(const QString &scanText)
{
    const QString first = scanText.left(calibrationGroupLength);
    for (const int position : calibrationGroupPositions) {
        if (scanText.mid(position, calibrationGroupLength) != first)
            return false;
    }
    return true;
}

QString storedMapping()
{
    clDB *db = clDB::instance();
    return db ? db->GetValue(mappingValueName) : QString();
}

const QString scanEndpoint = QStringLiteral("parsescantext.php");

int stationCountryId(const QString &isoCode)
{
    clDB *db = clDB::instance();
    return db ? db->QueryValue(QStringLiteral("SELECT land_id FROM tland WHERE iso=?"), {isoCode})
                    .toInt()
              : 0;
}

clRemoteDB *onlineServer()
{
    clDB *db = clDB::instance();
    return db && db->m_pRemoteDB && db->m_pRemoteDB->IsOnline(0) ? db->m_pRemoteDB : nullptr;
}

clDict senderFields()
{
    const clUserIdentity *user = clUserIdentity::current();
    return {{QStringLiteral("id_db_benutzer"), user ? user->GetUserId() : 0},
            {QStringLiteral("id_hostel"), moCommon::instance()->hostelId()}};
}

// Every match of pattern replaced by as many dots as it has characters.
QString masked(const QString &text, const QRegularExpression &pattern)
{
    QString result = text;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result.replace(match.capturedStart(), match.capturedLength(),
                       QString(match.capturedLength(), QLatin1Char('.')));
    }
    return result;
}

// Runs of 14 digits and more (card numbers typed into the reader's field by
// mistake) never leave the station.
QString maskedForServer(const QString &text)
{
    static const QRegularExpression digitRun(QStringLiteral("(\\d{14,})"));
    return masked(text, digitRun);
}

bool takeServerParse(const clDict &reply, clPassDataDict &data)
{
    if (reply.value(QStringLiteral("res")).toString() != QLatin1String("ok")
        || reply.contains(QStringLiteral("error")) || !reply.contains(QStringLiteral("parsedata")))
        return false;
    const QStringList keys = reply.value(QStringLiteral("parsedatakeys")).toString().split(QLatin1Char(','));
    const QStringList values = reply.value(QStringLiteral("parsedata")).toString().split(QLatin1Char(','));
    // A reply whose lists do not pair up cannot say which value is which.
    if (keys.size() != values.size())
        return false;
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys.at(i) == QLatin1String("passland") ? QStringLiteral("wohnland")
                                                                     : keys.at(i);
        data.insert(key, values.at(i));
    }
    return true;
}

// The report names the status and the parse's trace; the scan goes with it
// only with every digit masked, since it holds a guest's document data.
void reportUnreadable(const QString &text, int status, const QString &trace)
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    static const QRegularExpression digit(QStringLiteral("\\d"));
    db->LogError(QStringLiteral("PassReader"), status,
                 (trace.isEmpty() ? QStringLiteral("no layout") : trace) + QLatin1Char('\n')
                     + masked(text, digit));
}

} // namespace

namespace clPassReader {

bool checkDigit(const QString &text, QChar check)
{
    return clMrzZone::checkDigit(text, check);
}

int parseMrz(const QString &text, clPassDataDict &data, QString *trace)
{
    return clMrzZone::parse(text, data, trace, stationCountryId);
}

QDate birthDate(const QString &zoneDate, const QDate &today)
{
    bool ok = false;
    zoneDate.toInt(&ok);
    if (!ok || zoneDate.size() != 6)
        return QDate();
    int year = 1900 + zoneDate.leftRef(2).toInt();
    if (today.year() - year > 99)
        year += 100;
    // Built from its parts after the century is settled, so that a birthday
    // on 29 February 2000 is not lost to the non-leap year 1900.
    return QDate(year, zoneDate.midRef(2, 2).toInt(), zoneDate.midRef(4, 2).toInt());
}

QMap<QString, QString> scannerDetailFields(const clPassDataDict &data)
{
    moCommon *common = moCommon::instance();
    const struct
    {
        const char *setting;
        const char *map; // null: the value goes in as the zone has it
        const char *key;
    } fields[] = {{"ScannerFieldGender", "ScannerFieldGenderMap", "geschlecht"},
                  {"ScannerFieldExpireDate", nullptr, "ablaufdatum"},
                  {"ScannerFieldDocumentType", "ScannerFieldDocumentTypeMap", "dokumenttyp"}};
    QMap<QString, QString> values;
    for (const auto &field : fields) {
        const QString column = common->guestFieldColumn(QLatin1String(field.setting));
        if (column.isEmpty())
            continue;
        const QString value = data.value(QLatin1String(field.key)).toString();
        values.insert(column, field.map ? common->matchSettingRule(QLatin1String(field.map), value)
                                        : value);
    }
    return values;
}

int processScan(clPassDataDict &data, const QString &message, const QString &title)
{
    QString typed;
    if (DlgInput::ask(DlgInput::Scan, typed, title, message, QString()) == DlgInput::Cancelled)
        return ScanNone;
    const QString text = applyMapping(typed);
    if (text.trimmed().isEmpty())
        return ScanNone;
    QString trace;
    const int status = parseMrz(text, data, &trace);
    clRemoteDB *server = onlineServer();
    if (status == 0) {
        if (server && !trace.isEmpty()) {
            clDict fields = senderFields();
            fields.insert(QStringLiteral("scanstat"), trace);
            server->SendRequest(scanEndpoint, fields, false, false, QString(), true);
        }
        return ScanRead;
    }
    if (server) {
        clDict fields = senderFields();
        fields.insert(QStringLiteral("scannertext"), maskedForServer(text));
        if (takeServerParse(server->SendRequest(scanEndpoint, fields), data))
            return ScanRead;
    }
    reportUnreadable(text, status, trace);
    return ScanUnreadable;
}

QString cleanMrzText(const QString &text, QString &log)
{
    return clMrzZone::cleanText(text, log);
}

bool isScanText(const QString &text)
{
    if (!text.endsWith(lineBreak))
        return false;
    QString log;
    const QString cleaned = cleanMrzText(text, log);
    if (cleaned.isEmpty() || log.contains(QLatin1String("pad")))
        return false;
    static const QRegularExpression documentStart(QStringLiteral("^[PIAC]"));
    return documentStart.match(cleaned).hasMatch();
}

QString testCardText()
{
    return QStringLiteral("<<<<XXXABCDEFGH<<IJKLMNOPQ<RSTUVWXYZ<<<<<<<<\n"
                          "<<<<9876543210XXX0102037<04050620123456789<1\n");
}

bool mappingFromScan(const QString &scanText, QString &mapping)
{
    if (scanText.size() != calibrationLength || !calibrationGroupsMatch(scanText))
        return false;
    const QString card = testCardText();
    QMap<QChar, QChar> pairs; // ordered by the received character's code unit
    const int length = qMin(scanText.size(), card.size());
    for (int i = 0; i < length; ++i) {
        if (card.at(i) != lineBreak)
            pairs.insert(scanText.at(i), card.at(i));
    }
    mapping.clear();
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        mapping += it.key();
        mapping += it.value();
    }
    return true;
}

int buildMapping(const QString &scanText)
{
    QString mapping;
    if (!mappingFromScan(scanText, mapping))
        return 10;
    if (clDB *db = clDB::instance())
        db->SetValue(mappingValueName, mapping);
    return 0;
}

int calibrate(const QString &scanText)
{
    return buildMapping(scanText);
}

QString mapText(const QString &text, const QString &mapping)
{
    return translate(text, mapping, false);
}

QString inverseMapText(const QString &text, const QString &mapping)
{
    return translate(text, mapping, true);
}

QString applyMapping(const QString &text)
{
    return mapText(text, storedMapping());
}

QString applyInverseMapping(const QString &text)
{
    return inverseMapText(text, storedMapping());
}

} // namespace clPassReader
