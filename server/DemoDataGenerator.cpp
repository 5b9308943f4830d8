/*
 * Writes the fixed setup of one demo hostel into the database: the hostel row, configuration texts
 * and settings, login levels and users with their row hashes, rights, rooms and beds, price,
 * extras and online day groups, a calendar, prices, contingents, extras, payment types, channels,
 * agents, rates, countries, document templates and the guest detail model. generate() runs one
 * writer per area in a fixed order and stops at the first failure, with no rollback of rows
 * already written. Most row ids come from id() applied to fixed offsets, so an offset used in one
 * writer is how another writer refers to that row (categories at 21, rooms at 101, groups at 31 to
 * 53, agents at 91). Nothing here is random: the output depends only on the profile and on
 * m_today, which places the calendar, the fair days and every timestamp.
 */
#include "DemoDataGenerator.h"

#include "DemoAccounts.h"
#include "DocumentEndpoints.h"
#include "SqlHelper.h"
#include "UserHashes.h"

#include <QDateTime>
#include <QMap>
#include <QSqlRecord>
#include <QStringList>

namespace server {

namespace {

// Stored as the art value of ttexte rows that hold option lists for guest detail fields; each such
// row is keyed by a field id in id_element and a language in id_sprache.
const QString detailTypeMarker = QStringLiteral("qeh.hostel.guestfield.options");

// Hostel-owned guest detail types; the global ones are 1 (e-mail) and 2 (card).
const int documentTypeId = 3;
// Field ids come from a type id as type * 10 + field, so the document type's first field is 3 * 10
// + 1 = 31; writeSettings and writeGuestModel both compute them this way.
const int addressTypeId = 4;

// One login level; offset goes through id() to form db_loginlevel_id and is also how users and
// rights refer to the level, while pos is written as the level's order.
struct LevelSpec
{
    int offset;
    int pos;
    const char *de;
    const char *en;
    const char *fr;
};
// Offsets and positions run 1 to 3 together, so the manager level has both offset 3 and pos 3.
const LevelSpec levels[] = {
    {1, 1, "Nachtdienst", "Night shift", "Service de nuit"},
    {2, 2, "Rezeption", "Front desk", "Réception"},
    {3, 3, "Leitung", "Manager", "Direction"},
};

// Pairs a right's name with the level offset whose id is handed to UserHashes::rightSetting.
struct RightSpec
{
    const char *right;
    int levelOffset;
};
// The front desk (level 2) lacks the last three.
const RightSpec rights[] = {
    {"StartUp", 1},     {"ShowResGuest", 1}, {"SaveResGuest", 1},     {"ChangeView", 2},
    {"CreateReports", 2}, {"SaveFKey", 3},   {"ShowCC", 3},           {"ChangePaymentTime", 3},
};

// The id is written as land_id directly, without id(), so every hostel shares these country ids.
struct CountrySpec
{
    int id;
    const char *iso;
    const char *abk;
    const char *de;
    const char *en;
};
// Only the first three ids get a position of their own in writeCountries; the last entry has an
// empty short code.
const CountrySpec countries[] = {
    {1, "DEU", "DE", "Deutschland", "Germany"},   {2, "AUT", "AT", "Österreich", "Austria"},
    {3, "CHE", "CH", "Schweiz", "Switzerland"},   {4, "FRA", "FR", "Frankreich", "France"},
    {5, "ITA", "IT", "Italien", "Italy"},         {6, "ESP", "ES", "Spanien", "Spain"},
    {7, "NLD", "NL", "Niederlande", "Netherlands"}, {8, "GBR", "GB", "Vereinigtes Königreich", "United Kingdom"},
    {9, "USA", "US", "Vereinigte Staaten", "United States"}, {10, "IRL", "IE", "Irland", "Ireland"},
    {11, "POL", "PL", "Polen", "Poland"},         {12, "CZE", "CZ", "Tschechien", "Czechia"},
    {13, "DNK", "DK", "Dänemark", "Denmark"},     {14, "SWE", "SE", "Schweden", "Sweden"},
    {15, "NOR", "NO", "Norwegen", "Norway"},      {16, "BEL", "BE", "Belgien", "Belgium"},
    {17, "PRT", "PT", "Portugal", "Portugal"},    {18, "AUS", "AU", "Australien", "Australia"},
    {19, "CAN", "CA", "Kanada", "Canada"},        {20, "JPN", "JP", "Japan", "Japan"},
    {21, "BRA", "BR", "Brasilien", "Brazil"},     {22, "XKX", "", "Kosovo", "Kosovo"},
};

// The id is written as buchungskanal_id directly; ownHostel decides whether the row carries this
// hostel's id or 0.
struct ChannelSpec
{
    int id;
    bool ownHostel;
    const char *de;
    const char *en;
};
// 5 and 6 mark extensions, 9 is the default of new reservations.
const ChannelSpec channels[] = {
    {1, false, "Persönlich", "Walk-in"},      {2, false, "Telefon", "Phone"},
    {3, false, "E-Mail", "E-mail"},           {4, false, "Webseite", "Website"},
    {5, false, "Verlängerung", "Extension"},  {6, false, "Verlängerung neue Betten", "Extension on new beds"},
    {7, true, "Buchungsportal", "Booking portal"}, {8, true, "Reisebüro", "Travel agency"},
    {9, false, "Direkt", "Direct"},
};

// One extra with its tzusatzleistung columns; standardCents is the price in extras group 41 and
// summerCents the price in group 42.
struct ExtraSpec
{
    int offset;
    const char *name;
    const char *code;
    int defType;
    int defCount;
    const char *modifier;
    int onlineType;
    int standardCents;
    int summerCents; // 0: no price in the summer group
};

// Formats cents as euros with two decimals: 650 gives "6.50" and 1005 gives "10.05".
QString centsText(int value)
{
    return QStringLiteral("%1.%2").arg(value / 100).arg(value % 100, 2, 10, QLatin1Char('0'));
}

// Rounds half up to a multiple of ten cents: 3187.5 becomes 318.75 + 0.5 = 319.25, truncated to
// 319, times 10 gives 3190.
int roundToTenCents(double value)
{
    return static_cast<int>(value / 10.0 + 0.5) * 10;
}

// Months June to September inclusive count as summer.
bool isSummer(const QDate &day)
{
    return day.month() >= 6 && day.month() <= 9;
}

// A night is a weekend night when it starts on a Friday or a Saturday.
bool isWeekendNight(const QDate &day)
{
    return day.dayOfWeek() == Qt::Friday || day.dayOfWeek() == Qt::Saturday;
}

// Turns a value into a type-tagged text: a bool becomes "b:1" or "b:0", an int "i:" and its
// number, and anything else the string form with its length, so "Dorms" becomes s:5:"Dorms"; the
// length counts QString characters, not bytes.
QString serialised(const QVariant &value)
{
    // Every serialised item, and the whole array in viewSetting, ends with this marker character.
    const QChar end(0x00A7);
    switch (value.type()) {
    case QVariant::Bool:
        return QStringLiteral("b:") + (value.toBool() ? QLatin1Char('1') : QLatin1Char('0')) + end;
    case QVariant::Int:
        return QStringLiteral("i:") + QString::number(value.toInt()) + end;
    // Keys reach this branch too, because viewSetting passes its QString keys wrapped in a
    // QVariant.
    default: {
        const QString text = value.toString();
        return QStringLiteral("s:%1:\"%2\"").arg(text.size()).arg(text) + end;
    }
    }
}

} // namespace

// Only stores its inputs; the profile is held by reference and has to outlive the generator.
DemoDataGenerator::DemoDataGenerator(const QSqlDatabase &db, const DemoHostelProfile &profile,
                                     const QDate &today)
    : m_db(db)
    , m_profile(profile)
    , m_today(today)
{
}

// Short-circuit && stops at the first writer that returns false; later writers refer to ids made
// by earlier ones, such as rights to login levels and rooms to price categories, so the order is
// kept.
bool DemoDataGenerator::generate()
{
    return writeHostel() && writeConfiguration() && writeSettings() && writeLoginLevels()
        && writeUsers() && writeRightSettings() && writeHouse() && writeDayGroups()
        && writeCalendar() && writeAgeCategoriesAndPrices() && writeContingents() && writeExtras()
        && writePaymentsAndChannels() && writeAgentsAndRates() && writeCountries()
        && writeTextBlocks() && writeGuestModel();
}

// Every row in this file goes through here; a false result aborts the writer that asked for it.
bool DemoDataGenerator::insert(const QString &table, const QList<QPair<QString, QVariant>> &columns)
{
    return SqlHelper::insert(m_db, table, columns);
}

// Settings are plain key/value rows with no hostel column.
bool DemoDataGenerator::setting(const QString &key, const QString &value)
{
    return insert(QStringLiteral("thostelsetting"), {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
}

bool DemoDataGenerator::writeHostel()
{
    // The profile name fills both the hostel and the name column.
    return insert(QStringLiteral("thostel"), {{QStringLiteral("hostel_id"), m_profile.hostelId},
                                              {QStringLiteral("hostel"), m_profile.name},
                                              {QStringLiteral("name"), m_profile.name},
                                              {QStringLiteral("login_name"), m_profile.loginName}});
}

// Writes configuration values by field and language, the display names of five of the text fields,
// and three languages; values with language 0 sit beside texts for languages 1 and 2, which are
// the ids given to the first two languages below.
bool DemoDataGenerator::writeConfiguration()
{
    struct Value
    {
        int field;
        int language;
        QString text;
    };
    const QVector<Value> values = {
        {12, 0, QStringLiteral("0")},          {27, 0, QStringLiteral("EUR %01.2f")},
        {83, 0, QStringLiteral("1")},          {95, 0, QStringLiteral("de,en,fr")},
        {99, 0, QStringLiteral("de")},         {119, 0, QStringLiteral("3")},
        {124, 0, QStringLiteral("1")},
        {48, 1, QStringLiteral("Vielen Dank für Ihre Gruppenbuchung.")},
        {48, 2, QStringLiteral("Thank you for your group booking.")},
        {49, 1, QStringLiteral("Bitte überweisen Sie die Anzahlung.")},
        {49, 2, QStringLiteral("Please transfer the deposit.")},
        {50, 1, QStringLiteral("Vom Bahnhof 5 Minuten zu Fuß.")},
        {50, 2, QStringLiteral("A five minute walk from the station.")},
        {70, 1, QStringLiteral("Ruhezeit ab 22 Uhr.")},
        {70, 2, QStringLiteral("Quiet hours start at 10 pm.")},
        {72, 1, QStringLiteral("Ihre Buchung wurde storniert.")},
        {72, 2, QStringLiteral("Your booking has been cancelled.")},
    };
    // Pre-incremented, so the 17 values get ids id(701) to id(717) in list order.
    int offset = 700;
    for (const Value &value : values) {
        if (!insert(QStringLiteral("tkonfig"), {{QStringLiteral("konfig_id"), id(++offset)},
                                                {QStringLiteral("id_hostel"), m_profile.hostelId},
                                                {QStringLiteral("id_feld"), value.field},
                                                {QStringLiteral("id_sprache"), value.language},
                                                {QStringLiteral("wert"), value.text}}))
            return false;
    }
    // Ids are kept as text in the list and converted with toInt when written; only fields 48, 49,
    // 50, 70 and 72 get names.
    const QVector<QStringList> fieldNames = {
        {QStringLiteral("48"), QStringLiteral("Gruppenbestätigung"), QStringLiteral("Group confirmation")},
        {QStringLiteral("49"), QStringLiteral("Anzahlung"), QStringLiteral("Deposit request")},
        {QStringLiteral("50"), QStringLiteral("Wegbeschreibung"), QStringLiteral("Directions")},
        {QStringLiteral("70"), QStringLiteral("Hausordnung"), QStringLiteral("House rules")},
        {QStringLiteral("72"), QStringLiteral("Stornobestätigung"), QStringLiteral("Cancellation")},
    };
    for (const QStringList &field : fieldNames) {
        if (!insert(QStringLiteral("tkonfig_feld"), {{QStringLiteral("konfig_feld_id"), field[0].toInt()},
                                                     {QStringLiteral("bezeichnung_de"), field[1]},
                                                     {QStringLiteral("bezeichnung_en"), field[2]}}))
            return false;
    }
    // Language ids 1 and 2 match the language numbers used by the per-language texts above and by
    // the template and option rows later on.
    const QVector<QStringList> languages = {
        {QStringLiteral("1"), QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("2"), QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("3"), QStringLiteral("fr"), QStringLiteral("Français")},
    };
    for (const QStringList &language : languages) {
        if (!insert(QStringLiteral("tsprache"), {{QStringLiteral("sprache_id"), language[0].toInt()},
                                                 {QStringLiteral("abk"), language[1]},
                                                 {QStringLiteral("bezeichnung"), language[2]}}))
            return false;
    }
    return true;
}

bool DemoDataGenerator::writeSettings()
{
    // Field ids of the document detail type start at 30, so the scanner settings point to fields
    // 31 to 34, which writeGuestModel labels gender, document type, expiry date and document
    // number.
    const int document = documentTypeId * 10;
    // Several values are ids of rows other writers create: rate id(301) is the first rate, payment
    // types id(81) and id(82) are the first two, id(403) is the check-out text block, and channel
    // 9 is the last channel; the view filter id(21),id(22) names the first two price categories.
    const QVector<QPair<QString, QString>> settings = {
        {QStringLiteral("FindResColorTimeshift"), QStringLiteral("21600")},
        {QStringLiteral("LockResGuests"), QStringLiteral("0")},
        {QStringLiteral("UseDefaultAgeCatPrice"), QStringLiteral("1")},
        {QStringLiteral("TestPaid"), QStringLiteral("1")},
        {QStringLiteral("NoShowAsk"), QStringLiteral("1")},
        {QStringLiteral("ForceCountry"), QStringLiteral("1")},
        {QStringLiteral("ForceEmail"), QStringLiteral("0")},
        {QStringLiteral("ForcePaymentType"), QStringLiteral("0")},
        {QStringLiteral("AskServiceDefault"), QStringLiteral("3")},
        {QStringLiteral("FmEdResSaveButton"), QStringLiteral("0")},
        {QStringLiteral("FmEdResShowBirthday"), QStringLiteral("1")},
        {QStringLiteral("DefBuchungskanal"), QStringLiteral("9")},
        {QStringLiteral("DefQexRate"), QString::number(id(301))},
        {QStringLiteral("DefPaymentType"), QString::number(id(81))},
        {QStringLiteral("DefChargePaymentType"), QString::number(id(82))},
        {QStringLiteral("CheckOutEMail"), QString::number(id(403))},
        {QStringLiteral("FindResContextMenuConfirmation"), QStringLiteral("1")},
        {QStringLiteral("DbLLevelLogout"), QStringLiteral("10")},
        {QStringLiteral("DbLLevelReservationEditLimit"), QStringLiteral("30")},
        {QStringLiteral("ForceMainGuestField1"), QStringLiteral("16")},
        {QStringLiteral("ScannerFieldGender"), QString::number(document + 1)},
        {QStringLiteral("ScannerFieldDocumentType"), QString::number(document + 2)},
        {QStringLiteral("ScannerFieldExpireDate"), QString::number(document + 3)},
        {QStringLiteral("SearchableGuestField"), QString::number(document + 4)},
        {QStringLiteral("ScannerFieldGenderMap"), QStringLiteral("M*=M\r\nF*=F\r\n*=X")},
        {QStringLiteral("ScannerFieldDocumentTypeMap"),
         QStringLiteral("TD3=Passport\r\nTD1=ID card\r\nID-*=ID card\r\n*=Other")},
        {QStringLiteral("view1"), viewSetting(QStringLiteral("Dorms"), -2, 21,
                                              QStringLiteral("%1,%2").arg(id(21)).arg(id(22)), false, false)},
        {QStringLiteral("view2"), viewSetting(QStringLiteral("Privates - room view"), -1, 28,
                                              QString(), true, false)},
        {QStringLiteral("view3"), viewSetting(QStringLiteral("Next 14 days"), 0, 14, QString(), false, false)},
    };
    // Stops at the first setting that fails to insert and reports false.
    for (const auto &entry : settings) {
        if (!setting(entry.first, entry.second))
            return false;
    }
    return true;
}

// Packs one calendar view into a serialised array of 13 key/value pairs; nights sets both the
// number of nights and the visible days, and a negative startOffset starts the view that many days
// earlier.
QString DemoDataGenerator::viewSetting(const QString &name, int startOffset, int nights,
                                       const QString &filter, bool roomView, bool roomList)
{
    // QMap keeps its keys sorted, so the pairs come out in alphabetical key order whatever the
    // order of the inserts below.
    QMap<QString, QVariant> view;
    view.insert(QStringLiteral("AnzahlNaechte"), nights);
    view.insert(QStringLiteral("ShowKat"), filter);
    view.insert(QStringLiteral("StartOffset"), startOffset);
    view.insert(QStringLiteral("ShowBedInfo"), true);
    view.insert(QStringLiteral("ShowInfos"), true);
    view.insert(QStringLiteral("RoomView"), roomView);
    view.insert(QStringLiteral("ShowMatratzen"), true);
    view.insert(QStringLiteral("UseRoomColor"), false);
    view.insert(QStringLiteral("Viewname"), name);
    view.insert(QStringLiteral("Zimmerlist"), roomList);
    view.insert(QStringLiteral("AnzBetten"), 20);
    view.insert(QStringLiteral("ColorSet"), 0);
    view.insert(QStringLiteral("VisibDays"), nights);
    // The header carries the pair count, 13 here, and the pairs follow in key order.
    QString text = QStringLiteral("a:%1:{").arg(view.size());
    for (auto it = view.constBegin(); it != view.constEnd(); ++it)
        text += serialised(it.key()) + serialised(it.value());
    return text + QLatin1Char('}') + QChar(0x00A7);
}

// Inserts each level, reads the stored row back, hashes it with UserHashes::levelRowHash and
// writes the hash into levelhash; a level whose row cannot be read back makes the whole writer
// fail.
bool DemoDataGenerator::writeLoginLevels()
{
    for (const LevelSpec &level : levels) {
        if (!insert(QStringLiteral("tdb_loginlevel"),
                    {{QStringLiteral("db_loginlevel_id"), id(level.offset)},
                     {QStringLiteral("id_hostel"), m_profile.hostelId},
                     {QStringLiteral("pos"), level.pos},
                     {QStringLiteral("bezeichnung_de"), QString::fromUtf8(level.de)},
                     {QStringLiteral("bezeichnung_en"), QString::fromUtf8(level.en)},
                     {QStringLiteral("bezeichnung_fr"), QString::fromUtf8(level.fr)}}))
            return false;
        // Reading the row back lets the hash cover every column as stored, including columns this
        // insert did not set.
        QSqlQuery row = SqlHelper::run(m_db, QStringLiteral("SELECT * FROM tdb_loginlevel WHERE db_loginlevel_id=?"),
                                       {id(level.offset)});
        if (!row.next())
            return false;
        const QString hash = UserHashes::levelRowHash(QString::number(id(level.offset)), row.record());
        // Releases the read result before the update runs on the same connection.
        row.finish();
        SqlHelper::run(m_db, QStringLiteral("UPDATE tdb_loginlevel SET levelhash=? WHERE db_loginlevel_id=?"),
                       {hash, id(level.offset)});
    }
    return true;
}

// Writes two users, one on the manager level (offset 3) and one on the front desk level (offset
// 2), with login data taken from DemoAccounts, then stamps each row's hash.
bool DemoDataGenerator::writeUsers()
{
    struct UserSpec
    {
        int offset;
        int levelOffset;
        QString login;
        QString password;
        QString name;
        QString keyId;
        int daysSinceChange;
        QStringList earlierPasswords;
    };
    // daysSinceChange dates back the last password change, and earlierPasswords feeds the password
    // history; only the front desk user has a history.
    const QVector<UserSpec> users = {
        {11, 3, DemoAccounts::managerLogin(), DemoAccounts::managerPassword(),
         QStringLiteral("Hanna Administrator"), DemoAccounts::administratorKeyId(), 20, {}},
        {12, 2, DemoAccounts::frontDeskLogin(), DemoAccounts::frontDeskPassword(),
         QStringLiteral("Jonas Frontdesk"), QString(), 85,
         {QStringLiteral("Desk#2025"), QStringLiteral("Desk#2024")}},
    };
    // A fixed 08:00 on m_today keeps the timestamps the same for the same day; the last connect is
    // written as exactly one day earlier.
    const QDateTime now(m_today, QTime(8, 0));
    for (const UserSpec &user : users) {
        QStringList history;
        // Each earlier password is stored in the same form as the current one, built from the
        // user's id and login, and the forms are joined with '-'.
        for (const QString &earlier : user.earlierPasswords)
            history << UserHashes::passwordForm(id(user.offset), user.login, earlier);
        // The hash is stamped only after a successful insert, because stampUserHash hashes the row
        // read back from the table.
        if (!insert(QStringLiteral("tdb_benutzer"),
                    {{QStringLiteral("db_benutzer_id"), id(user.offset)},
                     {QStringLiteral("id_hostel"), m_profile.hostelId},
                     {QStringLiteral("id_db_loginlevel"), id(user.levelOffset)},
                     {QStringLiteral("id_fw_gruppe"), 0},
                     {QStringLiteral("inactive"), 0},
                     {QStringLiteral("loginname"), user.login},
                     {QStringLiteral("pwd"), UserHashes::passwordForm(id(user.offset), user.login, user.password)},
                     {QStringLiteral("yubico"), user.keyId},
                     {QStringLiteral("name"), user.name},
                     {QStringLiteral("email"), user.login + QStringLiteral("@demo-hostel.example")},
                     {QStringLiteral("sprache"), QStringLiteral("en")},
                     {QStringLiteral("last_change"),
                      now.addDays(-user.daysSinceChange).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                     {QStringLiteral("last_connect"),
                      now.addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                     {QStringLiteral("pwdhistory"), history.join(QLatin1Char('-'))}})
            || !stampUserHash(id(user.offset)))
            return false;
    }
    return true;
}

// Reads the user row, computes UserHashes::userRowHash over the full record and writes it to the
// hash column; it returns false when the row is missing and otherwise whether the update query is
// active.
bool DemoDataGenerator::stampUserHash(int userId)
{
    QSqlQuery row = SqlHelper::run(m_db, QStringLiteral("SELECT * FROM tdb_benutzer WHERE db_benutzer_id=?"),
                                   {userId});
    if (!row.next())
        return false;
    const QString hash = UserHashes::userRowHash(row.record());
    row.finish();
    return SqlHelper::run(m_db, QStringLiteral("UPDATE tdb_benutzer SET hash=? WHERE db_benutzer_id=?"),
                          {hash, userId})
        .isActive();
}

// Each right becomes a setting named "DbLLevel" plus the right, for example DbLLevelShowCC with a
// value built from level id(3).
bool DemoDataGenerator::writeRightSettings()
{
    for (const RightSpec &right : rights) {
        if (!setting(QStringLiteral("DbLLevel") + QLatin1String(right.right),
                     UserHashes::rightSetting(id(right.levelOffset), QLatin1String(right.right))))
            return false;
    }
    return true;
}

// Writes one room group, then the price categories id(21 + c) in profile order, then the rooms
// id(101 + r) with positions 10, 20, 30 and so on, and below each room its beds.
bool DemoDataGenerator::writeHouse()
{
    if (!insert(QStringLiteral("tzimmer_gr"), {{QStringLiteral("zimmer_gr_id"), id(1)},
                                               {QStringLiteral("bezeichnung"), QStringLiteral("House")}}))
        return false;
    for (int c = 0; c < m_profile.categories.size(); ++c) {
        const auto &category = m_profile.categories[c];
        if (!insert(QStringLiteral("tpreiskat"), {{QStringLiteral("preiskat_id"), id(21 + c)},
                                                  {QStringLiteral("id_hostel"), m_profile.hostelId},
                                                  {QStringLiteral("bezeichnung"), category.name},
                                                  {QStringLiteral("farbe"), category.colour},
                                                  {QStringLiteral("pos"), c + 1}}))
            return false;
    }
    const QStringList remarks = {QStringLiteral("window"), QStringLiteral("lower bunk"),
                                 QStringLiteral("next to the bathroom")};
    // Bed offsets run on across rooms: a first room with 4 beds and 1 mattress gets id(201) to
    // id(205), and the next room starts at id(206).
    int bedOffset = 200;
    for (int r = 0; r < m_profile.rooms.size(); ++r) {
        const auto &room = m_profile.rooms[r];
        if (!insert(QStringLiteral("tzimmer"), {{QStringLiteral("zimmer_id"), id(101 + r)},
                                                {QStringLiteral("id_zimmer_gr"), id(1)},
                                                {QStringLiteral("id_preiskat"), id(21 + room.category)},
                                                {QStringLiteral("bezeichnung"), room.name},
                                                {QStringLiteral("pos"), (r + 1) * 10},
                                                {QStringLiteral("farbe"), room.colour},
                                                {QStringLiteral("geschlecht"), room.gender}}))
            return false;
        // The first room.beds places are regular beds and the remaining room.mattresses places are
        // mattresses; each place gets the letter 'A' + b within its room.
        for (int b = 0; b < room.beds + room.mattresses; ++b) {
            ++bedOffset;
            const bool mattress = b >= room.beds;
            // A remark goes only on the first regular bed of every third room, counting from the
            // first.
            const QString remark = !mattress && b == 0 && r % 3 == 0 ? remarks[r % remarks.size()] : QString();
            // The flag is set on one place only, the second bed of the second room.
            if (!insert(QStringLiteral("tbett"), {{QStringLiteral("bett_id"), id(bedOffset)},
                                                  {QStringLiteral("id_zimmer"), id(101 + r)},
                                                  {QStringLiteral("buchstabe"), QString(QChar('A' + b))},
                                                  {QStringLiteral("matratze"), mattress ? 1 : 0},
                                                  {QStringLiteral("flag"), r == 1 && b == 1 ? 1 : 0},
                                                  {QStringLiteral("bemerkung"), remark}}))
                return false;
        }
    }
    return true;
}

bool DemoDataGenerator::writeDayGroups()
{
    struct Group
    {
        const char *table;
        const char *key;
        int offset;
        const char *name;
        int colour;
    };
    // Offsets 31 to 34 are the price groups, 41 and 42 the extras groups and 51 to 53 the online
    // groups that the calendar, prices, extras and contingents refer to; a colour of 0 is written
    // as it stands.
    const Group groups[] = {
        {"tpreis_gr", "preis_gr_id", 31, "Low season", 0xA0C8F0},
        {"tpreis_gr", "preis_gr_id", 32, "High season", 0xF0B478},
        {"tpreis_gr", "preis_gr_id", 33, "Weekend", 0xC8A0F0},
        {"tpreis_gr", "preis_gr_id", 34, "Trade fair {}/()=", 0},
        {"tzusatz_gr", "zusatz_gr_id", 41, "Extras standard", 0x96D2AA},
        {"tzusatz_gr", "zusatz_gr_id", 42, "Extras summer", 0xF0DC82},
        {"tonline_gr", "online_gr_id", 51, "Online open", 0x82C8DC},
        {"tonline_gr", "online_gr_id", 52, "Online weekend", 0xDC96B4},
        {"tonline_gr", "online_gr_id", 53, "Online closed", 0},
    };
    for (const Group &group : groups) {
        QList<QPair<QString, QVariant>> columns = {{QLatin1String(group.key), id(group.offset)},
                                                   {QStringLiteral("bezeichnung"), QLatin1String(group.name)},
                                                   {QStringLiteral("farbe"), group.colour}};
        // Only price groups carry the hostel column.
        if (QLatin1String(group.table) == QLatin1String("tpreis_gr"))
            columns.append({QStringLiteral("id_hostel"), m_profile.hostelId});
        if (!insert(QLatin1String(group.table), columns))
            return false;
    }
    return true;
}

// Picks a day's price group relative to m_today: days 21 to 25 ahead use the fair group even in
// summer, otherwise summer wins over weekend, so a Friday in July gets id(32) and a Friday in
// March gets id(33).
int DemoDataGenerator::priceGroupOf(const QDate &day) const
{
    const qint64 offset = m_today.daysTo(day);
    if (offset >= 21 && offset <= 25)
        return id(34);
    if (isSummer(day))
        return id(32);
    return isWeekendNight(day) ? id(33) : id(31);
}

// Writes one tdatum row per day from firstDay(m_today) to lastDay(m_today), with ids from
// id(10001) on and the day stored as a yyyyMMdd integer.
bool DemoDataGenerator::writeCalendar()
{
    // Notes are keyed by day offset from m_today; a note appears only if its offset lies within
    // the written range, and every other day gets an empty note.
    const QMap<int, QString> notes = {
        {-10, QStringLiteral("Fire drill 10:00")},
        {3, QStringLiteral("School group arriving")},
        {21, QStringLiteral("Trade fair")},
        {40, QStringLiteral("Closed floor 2")},
    };
    int offset = 10000;
    for (QDate day = firstDay(m_today); day <= lastDay(m_today); day = day.addDays(1)) {
        const int priceGroup = priceGroupOf(day);
        // Fair days close online booking; otherwise Friday and Saturday nights use the online
        // weekend group and all other days the open group.
        const int onlineGroup = priceGroup == id(34) ? id(53) : (isWeekendNight(day) ? id(52) : id(51));
        if (!insert(QStringLiteral("tdatum"),
                    {{QStringLiteral("datum_id"), id(++offset)},
                     {QStringLiteral("datum"), day.toString(QStringLiteral("yyyyMMdd")).toInt()},
                     {QStringLiteral("id_zimmer_gr"), id(1)},
                     {QStringLiteral("id_preis_gr"), priceGroup},
                     {QStringLiteral("id_zusatz_gr"), isSummer(day) ? id(42) : id(41)},
                     {QStringLiteral("id_online_gr"), onlineGroup},
                     {QStringLiteral("bemerkung"), notes.value(static_cast<int>(m_today.daysTo(day)))}}))
            return false;
    }
    return true;
}

// Writes four age categories and then one price per price group, category, occupancy and age
// category, as the category's bed price times the group, occupancy and age factors, rounded to ten
// cents.
bool DemoDataGenerator::writeAgeCategoriesAndPrices()
{
    struct AgeSpec
    {
        int offset;
        const char *name;
        const char *abk;
        double factor;
    };
    // The infant category has no price in the fair group, so the default
    // age category's price applies there.
    const AgeSpec ages[] = {
        {61, "Adult", "ADU", 1.0},
        {62, "Child", "CHD", 0.6},
        {63, "Youth", "YTH", 0.85},
        {64, "(Infant)", "INF", 0.0},
    };
    // The fair group costs 1.6 times the low season price and the summer group 1.25 times.
    const QMap<int, double> groupFactors = {{id(31), 1.0}, {id(32), 1.25}, {id(33), 1.15}, {id(34), 1.6}};
    int pos = 0;
    for (const AgeSpec &age : ages) {
        if (!insert(QStringLiteral("talterskat"), {{QStringLiteral("alterskat_id"), id(age.offset)},
                                                   {QStringLiteral("id_hostel"), m_profile.hostelId},
                                                   {QStringLiteral("bezeichnung"), QLatin1String(age.name)},
                                                   {QStringLiteral("abk"), QLatin1String(age.abk)},
                                                   {QStringLiteral("pos"), ++pos}}))
            return false;
    }
    for (auto group = groupFactors.constBegin(); group != groupFactors.constEnd(); ++group) {
        for (int c = 0; c < m_profile.categories.size(); ++c) {
            const auto &category = m_profile.categories[c];
            // Dorm categories get only occupancy 0; private categories get occupancies 0 to 3.
            const int maxPersons = category.privateRoom ? 3 : 0;
            for (int occupancy = 0; occupancy <= maxPersons; ++occupancy) {
                // Booked whole by one person, a private room costs more per person.
                const double occupancyFactor = occupancy == 1 ? 1.5 : 1.0;
                for (const AgeSpec &age : ages) {
                    // The infant factor 0 gives a price of 0.00 in the first three groups; in the
                    // fair group the row is skipped, as the comment above the age list explains.
                    if (age.factor == 0.0 && group.key() == id(34))
                        continue;
                    // A bed price of 2000 cents in high season, booked alone, for a youth: 2000 *
                    // 1.25 * 1.5 * 0.85 = 3187.5, rounded to 3190, written as "31.90".
                    const int price = roundToTenCents(category.bedPriceCents * group.value()
                                                      * occupancyFactor * age.factor);
                    if (!insert(QStringLiteral("tpreis"), {{QStringLiteral("id_preis_gr"), group.key()},
                                                           {QStringLiteral("id_preiskat"), id(21 + c)},
                                                           {QStringLiteral("belegung"), occupancy},
                                                           {QStringLiteral("id_alterskat"), id(age.offset)},
                                                           {QStringLiteral("preis"), centsText(price)}}))
                        return false;
                }
            }
        }
    }
    return true;
}

// Ids start at id(601) and follow category order: a dorm category gets a two-night minimum in the
// online weekend group and then a three-night minimum in the closed group, and a private category
// gets only the latter, so dorm, dorm, private gives 601 to 605.
bool DemoDataGenerator::writeContingents()
{
    int offset = 600;
    for (int c = 0; c < m_profile.categories.size(); ++c) {
        const bool dorm = !m_profile.categories[c].privateRoom;
        if (dorm && !insert(QStringLiteral("tkontingent"), {{QStringLiteral("kontingent_id"), id(++offset)},
                                                             {QStringLiteral("id_online_gr"), id(52)},
                                                             {QStringLiteral("id_preiskat"), id(21 + c)},
                                                             {QStringLiteral("min_nacht"), 2}}))
            return false;
        if (!insert(QStringLiteral("tkontingent"), {{QStringLiteral("kontingent_id"), id(++offset)},
                                                    {QStringLiteral("id_online_gr"), id(53)},
                                                    {QStringLiteral("id_preiskat"), id(21 + c)},
                                                    {QStringLiteral("min_nacht"), 3}}))
            return false;
    }
    return true;
}

bool DemoDataGenerator::writeExtras()
{
    // Modifiers are text lines of key=value, split by CRLF when there is more than one; they name
    // the adult and youth age categories and the first agent by their ids.
    const QString adultsAndYouth = QStringLiteral("ConnectedAgecategories=%1,%2").arg(id(61)).arg(id(63));
    const QString lateCheckout = QStringLiteral("MinNights=2\r\nConnectedAgent=%1").arg(id(91));
    // The byte arrays live until the end of the function, so the constData pointers kept in the
    // ExtraSpec entries stay valid while the loop writes them.
    const QByteArray adultsAndYouthText = adultsAndYouth.toUtf8();
    const QByteArray lateCheckoutText = lateCheckout.toUtf8();
    // Offsets 71 to 76 give the extras ids; a summer price of 0 means the extra has no row in the
    // summer group.
    const ExtraSpec extras[] = {
        {71, "Breakfast", "BF", 3, 1, "", 0, 650, 750},
        {72, "Linen", "LI", 2, 1, "", 0, 300, 300},
        {73, "City tax", "TX", 3, 1, adultsAndYouthText.constData(), 0, 250, 300},
        {74, "Parking", "PK", 1, 0, "LimitNightsMax=3", 0, 800, 1000},
        {75, "Towel", "TW", 2, 0, "", 3, 150, 150},
        {76, "Late check-out", "LC", 0, 0, lateCheckoutText.constData(), 0, 1000, 0},
    };
    int pos = 0;
    for (const ExtraSpec &extra : extras) {
        if (!insert(QStringLiteral("tzusatzleistung"),
                    {{QStringLiteral("zusatzleistung_id"), id(extra.offset)},
                     {QStringLiteral("bezeichnung"), QLatin1String(extra.name)},
                     {QStringLiteral("kuerzel"), QLatin1String(extra.code)},
                     {QStringLiteral("pos"), ++pos},
                     {QStringLiteral("def_type"), extra.defType},
                     {QStringLiteral("def_anz"), extra.defCount},
                     {QStringLiteral("anz_modifier"), QString::fromUtf8(extra.modifier)},
                     {QStringLiteral("online_type"), extra.onlineType}}))
            return false;
        // A price of 0 or less writes no price row for that group.
        const QVector<QPair<int, int>> groupPrices = {{id(41), extra.standardCents}, {id(42), extra.summerCents}};
        for (const auto &price : groupPrices) {
            if (price.second > 0
                && !insert(QStringLiteral("tzusatz_preis"), {{QStringLiteral("id_zusatz_gr"), price.first},
                                                             {QStringLiteral("id_zusatzleistung"), id(extra.offset)},
                                                             {QStringLiteral("preis"), centsText(price.second)}}))
                return false;
        }
    }
    return true;
}

bool DemoDataGenerator::writePaymentsAndChannels()
{
    // Payment types get ids id(81) to id(85) and positions 1 to 5 in list order.
    const QStringList paymentTypes = {QStringLiteral("Cash"), QStringLiteral("Card"),
                                      QStringLiteral("Bank transfer"), QStringLiteral("Voucher"),
                                      QStringLiteral("(internal)")};
    for (int p = 0; p < paymentTypes.size(); ++p) {
        if (!insert(QStringLiteral("tzahlungsart"), {{QStringLiteral("zahlungsart_id"), id(81 + p)},
                                                     {QStringLiteral("bezeichnung"), paymentTypes[p]},
                                                     {QStringLiteral("pos"), p + 1}}))
            return false;
    }
    // Channel ids are written without id(); only the two hostel-owned channels carry the hostel's
    // id, the rest carry 0.
    for (const ChannelSpec &channel : channels) {
        if (!insert(QStringLiteral("tbuchungskanal"),
                    {{QStringLiteral("buchungskanal_id"), channel.id},
                     {QStringLiteral("id_hostel"), channel.ownHostel ? m_profile.hostelId : 0},
                     {QStringLiteral("bezeichnung_de"), QString::fromUtf8(channel.de)},
                     {QStringLiteral("bezeichnung_en"), QString::fromUtf8(channel.en)}}))
            return false;
    }
    return true;
}

bool DemoDataGenerator::writeAgentsAndRates()
{
    struct AgentSpec
    {
        const char *code;
        const char *name;
        int interface;
        int colour;
    };
    const AgentSpec agents[] = {
        {"BKP", "Bookportal", 1, 0x1E64C8},
        {"HWX", "Hostelwix", 0, 0xE67814},
        {"TRV", "Travelmix", 0, 0},
        {"SCH", "School trips office", 0, 0x28A050},
    };
    // The bound 4 has to stay equal to the number of entries in agents; each agent id(91 + a) gets
    // one contract id(95 + a) with the same position order and the agent's colour.
    for (int a = 0; a < 4; ++a) {
        if (!insert(QStringLiteral("tagent"), {{QStringLiteral("agent_id"), id(91 + a)},
                                               {QStringLiteral("code"), QLatin1String(agents[a].code)},
                                               {QStringLiteral("bezeichnung"), QLatin1String(agents[a].name)},
                                               {QStringLiteral("interface"), agents[a].interface}})
            || !insert(QStringLiteral("tvertrag"), {{QStringLiteral("vertrag_id"), id(95 + a)},
                                                    {QStringLiteral("id_agent"), id(91 + a)},
                                                    {QStringLiteral("pos"), a + 1},
                                                    {QStringLiteral("farbe"), agents[a].colour}}))
            return false;
    }
    const QStringList rates = {QStringLiteral("Flexible"), QStringLiteral("Non-refundable"),
                               QStringLiteral("Early bird")};
    // Rates get ids id(301) to id(303); the first is the default rate named in the settings.
    for (int r = 0; r < rates.size(); ++r) {
        if (!insert(QStringLiteral("tcondition"), {{QStringLiteral("condition_id"), id(301 + r)},
                                                   {QStringLiteral("bezeichnung"), rates[r]}}))
            return false;
    }
    const QVector<QPair<QString, QString>> codes = {{QStringLiteral("SPRING10"), QStringLiteral("neu")},
                                                    {QStringLiteral("STAFF"), QStringLiteral("inaktiv")},
                                                    {QStringLiteral("WINTER5"), QStringLiteral("benutzt")}};
    // Codes have no id or hostel column; their status is written as the plain text given.
    for (const auto &code : codes) {
        if (!insert(QStringLiteral("tcode"), {{QStringLiteral("code"), code.first},
                                              {QStringLiteral("status"), code.second}}))
            return false;
    }
    return true;
}

bool DemoDataGenerator::writeCountries()
{
    // Writes all countries, then gives country ids 1 to 3 the positions 1 to 3 for this hostel.
    for (const CountrySpec &country : countries) {
        if (!insert(QStringLiteral("tland"), {{QStringLiteral("land_id"), country.id},
                                              {QStringLiteral("name_de"), QString::fromUtf8(country.de)},
                                              {QStringLiteral("name_en"), QString::fromUtf8(country.en)},
                                              {QStringLiteral("abk"), QLatin1String(country.abk)},
                                              {QStringLiteral("iso"), QLatin1String(country.iso)}}))
            return false;
    }
    for (int pos = 1; pos <= 3; ++pos) {
        if (!insert(QStringLiteral("tlandpos"), {{QStringLiteral("id_land"), pos},
                                                 {QStringLiteral("id_hostel"), m_profile.hostelId},
                                                 {QStringLiteral("pos"), pos}}))
            return false;
    }
    return true;
}

// Writes five document templates, titles per language for four of them, and three guest categories
// with ids id(501) to id(503).
bool DemoDataGenerator::writeTextBlocks()
{
    struct BlockSpec
    {
        int offset;
        int language;
        int kinds; // bit 1 PDF, bit 2 e-mail
        const char *title;
    };
    // A language of -1 offers the template in every language, and kinds 3 sets both bits, PDF and
    // e-mail; each title holds three parts separated by "::".
    const BlockSpec blocks[] = {
        {401, -1, 3, "Booking confirmation::Confirmation::Booking confirmation"},
        {402, -1, 2, "Deposit request::Deposit::Deposit request"},
        {403, -1, 2, "Check-out thanks::Thanks::Check-out e-mail"},
        {404, -1, 1, "Invoice::Invoice::Invoice"},
        {405, 1, 3, "Buchungsbestätigung::Bestätigung::Buchungsbestätigung"},
    };
    int pos = 0;
    for (const BlockSpec &block : blocks) {
        if (!insert(QStringLiteral("tonline_block"), {{QStringLiteral("online_block_id"), id(block.offset)},
                                                      {QStringLiteral("id_hostel"), m_profile.hostelId},
                                                      {QStringLiteral("id_sprache"), block.language},
                                                      {QStringLiteral("selvarin"), block.kinds},
                                                      {QStringLiteral("pos"), ++pos},
                                                      {QStringLiteral("titel"), QString::fromUtf8(block.title)}}))
            return false;
    }
    // The templates offered in every language print their title in the
    // document's language.
    const QVector<QPair<int, QStringList>> titles = {
        {401, {QStringLiteral("Buchungsbestätigung"), QStringLiteral("Booking confirmation")}},
        {404, {QStringLiteral("Rechnung"), QStringLiteral("Invoice")}},
        {402, {QStringLiteral("Anzahlungsanforderung"), QStringLiteral("Deposit request")}},
        {403, {QStringLiteral("Dank zum Check-out"), QStringLiteral("Check-out thanks")}},
    };
    // Title rows take ids in list order, two per template: template 401 gets 811 and 812, 404 gets
    // 813 and 814, 402 gets 815 and 816, 403 gets 817 and 818; template 405 gets none.
    int text = 810;
    for (const auto &title : titles) {
        for (int language = 1; language <= 2; ++language) {
            if (!insert(QStringLiteral("ttexte"), {{QStringLiteral("texte_id"), id(++text)},
                                                   {QStringLiteral("id_hostel"), m_profile.hostelId},
                                                   {QStringLiteral("art"), DocumentEndpoints::templateTitleKind()},
                                                   {QStringLiteral("id_element"), id(title.first)},
                                                   {QStringLiteral("id_sprache"), language},
                                                   {QStringLiteral("text"), title.second[language - 1]}}))
                return false;
        }
    }
    // Guest categories are hostel-bound and get positions 1 to 3.
    const QStringList categories = {QStringLiteral("Regular guest"), QStringLiteral("Group leader"),
                                    QStringLiteral("Blacklist")};
    for (int c = 0; c < categories.size(); ++c) {
        if (!insert(QStringLiteral("tkat_gast"), {{QStringLiteral("kat_gast_id"), id(501 + c)},
                                                  {QStringLiteral("id_hostel"), m_profile.hostelId},
                                                  {QStringLiteral("bezeichnung"), categories[c]},
                                                  {QStringLiteral("pos"), c + 1}}))
            return false;
    }
    return true;
}

// Writes four guest detail types, two with hostel 0 and two owned by this hostel, each with six
// German and six English field labels and a per-field crypt flag, then option lists for the
// document type's gender and document type fields.
bool DemoDataGenerator::writeGuestModel()
{
    struct TypeSpec
    {
        int id;
        int hostel;
        int pos;
        QString titleDe;
        QStringList labelsDe;
        QString titleEn;
        QStringList labelsEn;
        int cryptField; // 0: none
    };
    // Each label list needs exactly six entries, empty ones included, because the loop below reads
    // index k - 1 for k up to 6; only the card type sets a crypt field, its third field.
    const QVector<TypeSpec> types = {
        {1, 0, 0, QStringLiteral("Kontakt"),
         {QStringLiteral("Telefon"), {}, {}, {}, {}, QStringLiteral("E-Mail")},
         QStringLiteral("Contact"),
         {QStringLiteral("Phone"), {}, {}, {}, {}, QStringLiteral("E-mail")}, 0},
        {2, 0, 0, QStringLiteral("Zahlungskarte"),
         {QStringLiteral("Marke"), QStringLiteral("Inhaber"), QStringLiteral("Nummer"),
          QStringLiteral("Gültig bis"), {}, {}},
         QStringLiteral("Payment card"),
         {QStringLiteral("Brand"), QStringLiteral("Holder"), QStringLiteral("Number"),
          QStringLiteral("Expiry"), {}, {}}, 3},
        {documentTypeId, m_profile.hostelId, 1, QStringLiteral("Ausweis"),
         {QStringLiteral("Geschlecht"), QStringLiteral("Dokumentart"), QStringLiteral("Gültig bis"),
          QStringLiteral("Dokumentnummer"), {}, {}},
         QStringLiteral("Document"),
         {QStringLiteral("Gender"), QStringLiteral("Document type"), QStringLiteral("Expiry date"),
          QStringLiteral("Document number"), {}, {}}, 0},
        {addressTypeId, m_profile.hostelId, 2, QStringLiteral("Adresse"),
         {QStringLiteral("Straße"), QStringLiteral("PLZ"), QStringLiteral("Ort"), {}, {}, {}},
         QStringLiteral("Address"),
         {QStringLiteral("Street"), QStringLiteral("Postcode"), QStringLiteral("City"), {}, {}, {}}, 0},
    };
    for (const TypeSpec &type : types) {
        QList<QPair<QString, QVariant>> columns = {{QStringLiteral("detailtyp_id"), type.id},
                                                   {QStringLiteral("id_hostel"), type.hostel},
                                                   {QStringLiteral("pos"), type.pos},
                                                   {QStringLiteral("titel_de"), type.titleDe},
                                                   {QStringLiteral("titel_en"), type.titleEn}};
        // Field k produces the columns bezk_de, bezk_en and cryptk, and the crypt flag is 1 only
        // where k equals cryptField, so a cryptField of 0 marks no field.
        for (int k = 1; k <= 6; ++k) {
            columns.append({QStringLiteral("bez%1_de").arg(k), type.labelsDe[k - 1]});
            columns.append({QStringLiteral("bez%1_en").arg(k), type.labelsEn[k - 1]});
            columns.append({QStringLiteral("crypt%1").arg(k), type.cryptField == k ? 1 : 0});
        }
        if (!insert(QStringLiteral("tdetailtyp"), columns))
            return false;
    }
    // Options are lines of value=label separated by newlines for language 1, while the English
    // document-type list gives the values alone.
    const QVector<QPair<int, QStringList>> options = {
        {documentTypeId * 10 + 1, {QStringLiteral("M=männlich\nF=weiblich\nX=divers"),
                                 QStringLiteral("M=male\nF=female\nX=diverse")}},
        {documentTypeId * 10 + 2, {QStringLiteral("Passport=Reisepass\nID card=Personalausweis\nOther=Sonstiges"),
                                 QStringLiteral("Passport\nID card\nOther")}},
    };
    // Option rows take ids id(801) to id(804), which stay below the template title ids that start
    // at id(811).
    int offset = 800;
    for (const auto &option : options) {
        for (int language = 1; language <= 2; ++language) {
            if (!insert(QStringLiteral("ttexte"), {{QStringLiteral("texte_id"), id(++offset)},
                                                   {QStringLiteral("id_hostel"), m_profile.hostelId},
                                                   {QStringLiteral("art"), detailTypeMarker},
                                                   {QStringLiteral("id_element"), option.first},
                                                   {QStringLiteral("id_sprache"), language},
                                                   {QStringLiteral("text"), option.second[language - 1]}}))
                return false;
        }
    }
    // Reached only when every type and option row was written.
    return true;
}

} // namespace server
