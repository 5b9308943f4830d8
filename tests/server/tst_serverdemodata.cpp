/*
 * Installs the demo data once, for a fixed day, into a temporary folder, then checks the demo
 * hostel's database. The checks cover the schema's tables, references between rows, a calendar
 * without gaps, stays, amounts and paid marks, group heads, rights and password hashes, and
 * repeatable generation. initTestCase must run first: it fills m_dataDir and opens m_demo, which
 * demo() and every later test use. Some tests read the server database or the second hostel's file
 * from the same folder. Others install again into sibling folders to compare dumps, or hash the
 * rows into a fingerprint.
 */
#include "DbConnection.h"
#include "DemoAccounts.h"
#include "DemoInstaller.h"
#include "ServerConfig.h"
#include "ServerContext.h"
#include "SqlHelper.h"
#include "UserHashes.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <numeric>

using server::DemoAccounts;
using server::SqlHelper;
using server::UserHashes;

namespace {

// Kept in byte order, as SQLite's ORDER BY name returns it. "tgast_x_kat" therefore comes before
// "tgastdetail", because '_' sorts before the lower-case letters.
const QStringList replicaTables = {
    "tagent", "talterskat", "tbelegung", "tbett", "tbuchungskanal", "tcode", "tcondition", "tdatum",
    "tdb_benutzer", "tdb_loginlevel", "tdetailtyp", "terror", "tgast", "tgast_x_kat", "tgastdetail",
    "thostel", "thostelsetting", "tkat_gast", "tkonfig", "tkonfig_feld", "tkontingent", "tland",
    "tlandpos", "tonline_block", "tonline_gr", "tperson", "tpreis", "tpreis_gr", "tpreiskat",
    "treservation", "tresfeldwert", "tsprache", "ttexte", "tvertrag", "tzahlung", "tzahlungsart",
    "tzimmer", "tzimmer_gr", "tzusatz_gr", "tzusatz_preis", "tzusatz_x_reservation", "tzusatzleistung",
};

const QStringList rightNames = {"StartUp", "ChangeView", "SaveFKey", "CreateReports",
                                "ShowResGuest", "SaveResGuest", "ShowCC", "ChangePaymentTime"};

// Turns a decimal text into whole cents, padding the fraction to two digits: "12.5" gives 1200 +
// 50 = 1250, and "7" gives 700 + 0.
int cents(const QString &amount)
{
    const QStringList parts = amount.split(QLatin1Char('.'));
    return parts[0].toInt() * 100 + parts.value(1).leftJustified(2, QLatin1Char('0')).toInt();
}

// Day keys are stored as yyyyMMdd; a value in any other form gives a null QDate.
QDate fromKey(const QVariant &key)
{
    return QDate::fromString(key.toString(), "yyyyMMdd");
}

} // namespace

class TestServerDemoData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void schemaHasEveryReplicaTable();
    void schemaLoadsWithTheSqliteShell();
    void clientTablesLoadNextToTheSchema();
    void calendarWithoutGaps_data();
    void calendarWithoutGaps();
    void bedNightsPointAtRows_data();
    void bedNightsPointAtRows();
    void personsHoldTheirBedsEveryNight();
    void noConflict();
    void reservationsAddUp();
    void paidMarkFollowsTheMoney();
    void groupsPointAtTheirHead();
    void everyStateAroundToday();
    void noStampAfterTheDemoStarts();
    void casesTheFrontDeskMeets_data();
    void casesTheFrontDeskMeets();
    void placeholdersHoldOnlyTheirBeds();
    void house();
    void userRowsVerify();
    void rights_data();
    void rights();
    void noSemicolonInAnyText();
    void sameDayGivesSameData();
    void sameDataWithEveryCompiler();
    void secondHostelAndAdministrator();

private:
    // Returns the demo hostel's file path, or an empty string when initialising the database or
    // installing fails.
    static QString install(const QString &folder, const QDate &today);
    static QString dump(const QString &path);
    static QString fingerprint(const QString &path);
    // Valid only after initTestCase has opened m_demo.
    QSqlDatabase &demo() { return m_demo->db(); }
    int requiredPos(const QString &right);
    int userPos(const QString &login);

    // The folder and every install in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // A fixed day makes every install reproducible; the tests measure calendar, arrivals and
    // stamps against it.
    QDate m_today = QDate(2026, 7, 15);
    QString m_dataDir;
    std::unique_ptr<server::DbConnection> m_demo;
};

QString TestServerDemoData::install(const QString &folder, const QDate &today)
{
    server::ServerConfig config;
    config.dataDir = folder;
    config.demoToday = today;
    server::ServerContext context(config);
    // The database must be initialised before the installer runs; either failure yields an empty
    // path.
    if (!context.database().initialise() || !server::DemoInstaller(context).install())
        return QString();
    return context.database().hostelPath(DemoAccounts::demoHostelId());
}

void TestServerDemoData::initTestCase()
{
    // The install goes into "a" so that later installs can use "b" and "c" next to it.
    m_dataDir = m_dir.path() + "/a";
    const QString path = install(m_dataDir, m_today);
    QVERIFY(!path.isEmpty());
    m_demo = std::make_unique<server::DbConnection>(path);
    QVERIFY(m_demo->isOpen());
}

void TestServerDemoData::schemaHasEveryReplicaTable()
{
    // The 't%' filter keeps to the replica tables and leaves out SQLite's own.
    QSqlQuery tables = SqlHelper::run(demo(), "SELECT name FROM sqlite_master WHERE type='table' "
                                              "AND name LIKE 't%' ORDER BY name");
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    QCOMPARE(names, replicaTables);
    // The error table ships empty.
    QCOMPARE(SqlHelper::value(demo(), "SELECT COUNT(*) FROM terror").toInt(), 0);
}

void TestServerDemoData::schemaLoadsWithTheSqliteShell()
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty())
        QSKIP("no sqlite3 shell");
    QProcess sqlite;
    // The schema file is taken from the source tree that the environment variable names.
    sqlite.setStandardInputFile(qEnvironmentVariable("SELVARIN_SOURCE_DIR") + "/server/replica-schema.sql");
    sqlite.start(shell, {m_dir.path() + "/shell.db"});
    QVERIFY(sqlite.waitForFinished(20000));
    QCOMPARE(sqlite.exitCode(), 0);
    // Any output on standard error fails the test, even with exit code 0.
    QCOMPARE(sqlite.readAllStandardError(), QByteArray());
    server::DbConnection loaded(m_dir.path() + "/shell.db");
    QCOMPARE(SqlHelper::value(loaded.db(), "SELECT COUNT(*) FROM sqlite_master WHERE type='table'").toInt(),
             replicaTables.size());
}

void TestServerDemoData::clientTablesLoadNextToTheSchema()
{
    QFile local(qEnvironmentVariable("SELVARIN_SOURCE_DIR") + "/server/client-local-tables.sql");
    QVERIFY(local.open(QIODevice::ReadOnly));
    server::DbConnection station(m_dir.path() + "/station.db");
    // The replica schema loads first, then the station's own tables on top of it.
    QVERIFY(SqlHelper::runScript(station.db(), server::ServerDatabase::replicaSchema()));
    QVERIFY(SqlHelper::runScript(station.db(), QString::fromUtf8(local.readAll())));
    // The station writes local values as VALUES(name, val).
    QVERIFY(SqlHelper::run(station.db(), "REPLACE INTO ltlokal VALUES(?, ?)", {"lastsync", "7"}).isActive());
    QCOMPARE(SqlHelper::value(station.db(), "SELECT COUNT(*) FROM sqlite_master WHERE type='table' "
                                            "AND name IN ('ltlokal','ltqueue','tlanguage')").toInt(), 3);
}

void TestServerDemoData::calendarWithoutGaps_data()
{
    QTest::addColumn<QString>("hostelFile");
    QTest::newRow("demo hostel") << QString("hostel-%1.db").arg(DemoAccounts::demoHostelId());
    QTest::newRow("second hostel") << QString("hostel-%1.db").arg(DemoAccounts::secondHostelId());
}

void TestServerDemoData::calendarWithoutGaps()
{
    QFETCH(QString, hostelFile);
    server::DbConnection hostel(m_dataDir + "/" + hostelFile);
    QSqlQuery days = SqlHelper::run(hostel.db(), "SELECT datum, id_preis_gr, id_zusatz_gr, id_online_gr, id_zimmer_gr "
                                                 "FROM tdatum ORDER BY datum");
    // The calendar runs from one year before m_today to two years after it, one row per day. Each
    // day must carry a positive id in all four group columns.
    QDate expected = m_today.addYears(-1);
    int count = 0;
    while (days.next()) {
        QCOMPARE(fromKey(days.value(0)), expected);
        for (int column = 1; column <= 4; ++column)
            QVERIFY(days.value(column).toInt() > 0);
        expected = expected.addDays(1);
        ++count;
    }
    QCOMPARE(expected.addDays(-1), m_today.addYears(2));
    // Three years from the first day to the last give more than 365 * 3 = 1095 rows.
    QVERIFY(count > 365 * 3);
}

void TestServerDemoData::bedNightsPointAtRows_data()
{
    QTest::addColumn<QString>("orphans");
    // Each query counts rows whose reference finds no row, so 0 means every reference resolves.
    QTest::newRow("bed") << "SELECT COUNT(*) FROM tbelegung LEFT JOIN tbett ON bett_id=id_bett WHERE bett_id IS NULL";
    QTest::newRow("day") << "SELECT COUNT(*) FROM tbelegung LEFT JOIN tdatum ON datum_id=id_datum WHERE datum_id IS NULL";
    QTest::newRow("person") << "SELECT COUNT(*) FROM tbelegung LEFT JOIN tperson ON person_id=id_person WHERE person_id IS NULL";
    QTest::newRow("reservation of person") << "SELECT COUNT(*) FROM tperson LEFT JOIN treservation ON reservation_id=id_reservation WHERE reservation_id IS NULL";
    QTest::newRow("room of bed") << "SELECT COUNT(*) FROM tbett LEFT JOIN tzimmer ON zimmer_id=id_zimmer WHERE zimmer_id IS NULL";
    QTest::newRow("category of room") << "SELECT COUNT(*) FROM tzimmer LEFT JOIN tpreiskat ON preiskat_id=id_preiskat WHERE preiskat_id IS NULL";
    QTest::newRow("guest of reservation") << "SELECT COUNT(*) FROM treservation LEFT JOIN tgast ON gast_id=id_gast WHERE gast_id IS NULL";
    QTest::newRow("payment type") << "SELECT COUNT(*) FROM tzahlung LEFT JOIN tzahlungsart ON zahlungsart_id=id_zahlungsart WHERE zahlungsart_id IS NULL";
    QTest::newRow("extra") << "SELECT COUNT(*) FROM tzusatz_x_reservation LEFT JOIN tzusatzleistung ON zusatzleistung_id=id_zusatzleistung WHERE zusatzleistung_id IS NULL";
    // Agent id 0 is allowed, so only nonzero ids must resolve.
    QTest::newRow("agent") << "SELECT COUNT(*) FROM treservation LEFT JOIN tagent ON agent_id=id_agent WHERE id_agent<>0 AND agent_id IS NULL";
}

void TestServerDemoData::bedNightsPointAtRows()
{
    QFETCH(QString, orphans);
    QCOMPARE(SqlHelper::value(demo(), orphans).toInt(), 0);
}

void TestServerDemoData::personsHoldTheirBedsEveryNight()
{
    // Each person in a reservation without conflict must have one bed-night per night of the stay.
    // With arrival d and dauer 3 those are d, d+1 and d+2, and departure is d+3.
    QSqlQuery persons = SqlHelper::run(demo(),
        "SELECT person_id, ankunft, abreise, dauer, COUNT(id_bett), MIN(datum), MAX(datum) FROM tperson "
        "JOIN treservation ON reservation_id=id_reservation LEFT JOIN tbelegung ON id_person=person_id "
        "LEFT JOIN tdatum ON datum_id=id_datum WHERE konflikt=0 GROUP BY person_id");
    int checked = 0;
    while (persons.next()) {
        const QDate arrival = fromKey(persons.value(1));
        QCOMPARE(persons.value(4).toInt(), persons.value(3).toInt());
        QCOMPARE(fromKey(persons.value(5)), arrival);
        QCOMPARE(fromKey(persons.value(6)), fromKey(persons.value(2)).addDays(-1));
        ++checked;
    }
    // More than 150 persons must have been checked, so the loop cannot pass on an empty set.
    QVERIFY(checked > 150);
}

// A fresh start shows no conflict: every person sleeps on a bed of its own.
void TestServerDemoData::noConflict()
{
    QCOMPARE(SqlHelper::value(demo(), "SELECT COUNT(*) FROM tperson WHERE konflikt<>0").toInt(), 0);
    // Every person holds at least one bed-night row.
    QCOMPARE(SqlHelper::value(demo(), "SELECT COUNT(*) FROM tperson WHERE NOT EXISTS "
                                      "(SELECT 1 FROM tbelegung WHERE id_person=person_id)")
                 .toInt(),
             0);
}

void TestServerDemoData::reservationsAddUp()
{
    QSqlQuery heads = SqlHelper::run(demo(), "SELECT reservation_id, ankunft, dauer, abreise, netto, status FROM treservation");
    int count = 0;
    while (heads.next()) {
        ++count;
        // Arrival plus dauer nights must give the departure day.
        QCOMPARE(fromKey(heads.value(1)).addDays(heads.value(2).toInt()), fromKey(heads.value(3)));
        // The net is the sum of every person's nightly prices, stored with
        // each bed the person holds.
        QSqlQuery persons = SqlHelper::run(demo(),
                                           "SELECT p.preis, (SELECT f.wert FROM tresfeldwert f WHERE"
                                           " f.id_reservation=p.id_reservation AND f.id_resfeldtyp=11 AND"
                                           " f.resfeldindex=(SELECT MIN(b.id_bett) FROM tbelegung b"
                                           " WHERE b.id_person=p.person_id)) FROM tperson p WHERE p.id_reservation=?",
                                           {heads.value(0)});
        int sum = 0;
        int personCount = 0;
        while (persons.next()) {
            const QString nights = persons.value(1).toString();
            // Without agreed prices a person pays the flat price on every night.
            if (nights.isEmpty()) {
                sum += cents(persons.value(0).toString()) * heads.value(2).toInt();
            } else {
                // The agreed text loses its first and last character and is split at commas,
                // giving one price per night; with 3 nights, 3 prices.
                const QStringList prices = nights.mid(1, nights.size() - 2).split(QLatin1Char(','));
                QCOMPARE(prices.size(), heads.value(2).toInt());
                for (const QString &price : prices)
                    sum += cents(price);
            }
            ++personCount;
        }
        // Status 5 reservations hold no persons and are not checked against their net.
        if (heads.value(5).toInt() == 5) {
            QCOMPARE(personCount, 0);
            continue;
        }
        QVERIFY(personCount > 0);
        QCOMPARE(cents(heads.value(4).toString()), sum);
    }
    // The demo holds between 140 and 160 reservations.
    QVERIFY(count >= 140 && count <= 160);
}

// The mark a reservation carries is the one the front desk's paid rule
// gives it, so that a save that changes nothing leaves it: paid when its
// payments cover what it owes, a total of nothing included. A cancelled
// reservation owes nothing (the demo books no cancellation charge). Each
// extra costs its quantity times the mean price of the stay's priced
// nights; the extras together are rounded to cents once.
void TestServerDemoData::paidMarkFollowsTheMoney()
{
    QSqlQuery heads = SqlHelper::run(demo(), "SELECT reservation_id, netto, status, bezahlt, ankunft, abreise, res_nr"
                                             " FROM treservation");
    int zeroTotals = 0;
    while (heads.next()) {
        const QVariant id = heads.value(0);
        qint64 owed = 0;
        // Status 5 reservations owe nothing.
        if (heads.value(2).toInt() != 5) {
            QSqlQuery extras = SqlHelper::run(
                demo(),
                "SELECT x.anzahl, SUM(CAST(ROUND(p.preis * 100) AS INTEGER)), COUNT(p.preis)"
                " FROM tzusatz_x_reservation x JOIN tdatum d ON d.datum>=? AND d.datum<?"
                " JOIN tzusatz_preis p ON p.id_zusatz_gr=d.id_zusatz_gr AND p.id_zusatzleistung=x.id_zusatzleistung"
                " WHERE x.id_reservation=? GROUP BY x.id_zusatzleistung",
                {heads.value(4), heads.value(5), id});
            // Quantities are halves: the sum of quantity * priceSum / nights
            // over a common denominator, rounded half up once.
            qint64 numerator = 0;
            qint64 denominator = 1;
            // The inner joins put at least one price in every group, so nights is never 0.
            // Example: quantity 1.5 gives 3 halves. Prices summing to 3000 cents over 2 nights
            // give common = lcm(1, 4) = 4 and numerator 3 * 3000 = 9000, so the extra adds 9000 /
            // 4 = 2250 cents.
            while (extras.next()) {
                const qint64 halves = qRound64(extras.value(0).toDouble() * 2);
                const qint64 nights = extras.value(2).toLongLong();
                const qint64 common = std::lcm(denominator, 2 * nights);
                numerator = numerator * (common / denominator) + halves * extras.value(1).toLongLong() * (common / (2 * nights));
                denominator = common;
            }
            // Adding half the denominator before dividing rounds half up for a non-negative
            // numerator.
            owed = cents(heads.value(1).toString()) + (numerator + denominator / 2) / denominator;
        }
        // Payments are summed in whole cents, and IFNULL gives 0 when there are none.
        const qint64 paid = SqlHelper::value(demo(),
                                             "SELECT IFNULL(SUM(CAST(ROUND(betrag * 100) AS INTEGER)), 0)"
                                             " FROM tzahlung WHERE id_reservation=?",
                                             {id})
                                .toLongLong();
        if (owed == 0)
            ++zeroTotals;
        // The paid mark must be set exactly when payments reach what is owed, a debt of 0
        // included.
        QVERIFY2(heads.value(3).toBool() == (paid >= owed),
                 qPrintable(QString("%1: owes %2, paid %3").arg(heads.value(6).toInt()).arg(owed).arg(paid)));
    }
    // At least one reservation owes nothing, so the zero-total case is exercised.
    QVERIFY(zeroTotals > 0);
}

void TestServerDemoData::groupsPointAtTheirHead()
{
    // Members are grouped by their head. The third column is the head's own id_parent, which must
    // equal the head's reservation id.
    QSqlQuery members = SqlHelper::run(demo(),
        "SELECT id_parent, COUNT(*), (SELECT id_parent FROM treservation h WHERE h.reservation_id=r.id_parent) "
        "FROM treservation r WHERE id_parent<>0 GROUP BY id_parent");
    int groups = 0;
    while (members.next()) {
        ++groups;
        QVERIFY(members.value(1).toInt() >= 3);
        QCOMPARE(members.value(2).toInt(), members.value(0).toInt());
    }
    // The demo holds exactly two groups, each with at least three members.
    QCOMPARE(groups, 2);
}

// The server takes a save as another station's change when its stamp lies
// after the one the station read; a demo stamp later than the first day's
// saves would hide them.
void TestServerDemoData::noStampAfterTheDemoStarts()
{
    // Stamps compare as text because yyyy-MM-dd text sorts in time order. An empty result fails
    // too.
    const QString start = m_today.toString(QStringLiteral("yyyy-MM-dd"));
    for (const char *statement : {"SELECT MAX(last_update) FROM treservation", "SELECT MAX(last_change) FROM tgast",
                                  "SELECT MAX(datetime(resdatum, 'unixepoch')) FROM treservation"}) {
        const QString latest = SqlHelper::value(demo(), statement).toString();
        QVERIFY2(!latest.isEmpty() && latest < start, qPrintable(QString::fromLatin1(statement) + ": " + latest));
    }
}

void TestServerDemoData::everyStateAroundToday()
{
    // Each status from 0 to 6 occurs at least once.
    for (int status = 0; status <= 6; ++status) {
        QVERIFY2(SqlHelper::value(demo(), "SELECT COUNT(*) FROM treservation WHERE status=?", {status}).toInt() > 0,
                 qPrintable(QString("state %1").arg(status)));
    }
    // Arrival and departure are stored as yyyyMMdd integers.
    const int today = m_today.toString("yyyyMMdd").toInt();
    // Today has arrivals with status below 3 and with status 3, and departures with status 3 and
    // with status 6.
    QVERIFY(SqlHelper::value(demo(), "SELECT COUNT(*) FROM treservation WHERE ankunft=? AND status<3", {today}).toInt() > 0);
    QVERIFY(SqlHelper::value(demo(), "SELECT COUNT(*) FROM treservation WHERE ankunft=? AND status=3", {today}).toInt() > 0);
    QVERIFY(SqlHelper::value(demo(), "SELECT COUNT(*) FROM treservation WHERE abreise=? AND status=3", {today}).toInt() > 0);
    QVERIFY(SqlHelper::value(demo(), "SELECT COUNT(*) FROM treservation WHERE abreise=? AND status=6", {today}).toInt() > 0);
    QVERIFY(SqlHelper::value(demo(), "SELECT COUNT(*) FROM treservation WHERE erinnerung IS NOT NULL").toInt() > 0);
    // Reminders occur, and none is stored as 0.
    QCOMPARE(SqlHelper::value(demo(), "SELECT COUNT(*) FROM treservation WHERE erinnerung=0").toInt(), 0);
}

void TestServerDemoData::casesTheFrontDeskMeets_data()
{
    QTest::addColumn<QString>("count");
    // Each query counts one kind of row that the front desk meets, and each count must be above 0.
    QTest::newRow("reservation over several rooms")
        << "SELECT COUNT(*) FROM (SELECT id_reservation FROM tperson JOIN tbelegung ON id_person=person_id "
           "JOIN tbett ON bett_id=id_bett GROUP BY id_reservation HAVING COUNT(DISTINCT id_zimmer)>1)";
    QTest::newRow("person on a mattress")
        << "SELECT COUNT(*) FROM tbelegung JOIN tbett ON bett_id=id_bett WHERE matratze=1";
    QTest::newRow("person changing beds")
        << "SELECT COUNT(*) FROM (SELECT id_person FROM tbelegung GROUP BY id_person HAVING COUNT(DISTINCT id_bett)>1)";
    QTest::newRow("group with a cancelled member")
        << "SELECT COUNT(*) FROM treservation WHERE id_parent<>0 AND status=5";
    QTest::newRow("extension on the same beds") << "SELECT COUNT(*) FROM treservation WHERE id_buchungskanal=5";
    QTest::newRow("extension on new beds") << "SELECT COUNT(*) FROM treservation WHERE id_buchungskanal=6";
    QTest::newRow("booked through an agent") << "SELECT COUNT(*) FROM treservation WHERE id_agent<>0";
    QTest::newRow("placeholder persons") << "SELECT COUNT(*) FROM tperson WHERE geschlecht=3";
    QTest::newRow("agreed nightly prices") << "SELECT COUNT(*) FROM tresfeldwert WHERE id_resfeldtyp=11";
    QTest::newRow("card tokens") << "SELECT COUNT(*) FROM tresfeldwert WHERE id_resfeldtyp=9";
    QTest::newRow("persons an interface paid for")
        << "SELECT COUNT(*) FROM tresfeldwert f JOIN tresfeldwert p ON p.id_reservation=f.id_reservation"
           " AND p.id_resfeldtyp=4 WHERE f.id_resfeldtyp=17";
    QTest::newRow("paid reservations") << "SELECT COUNT(*) FROM treservation WHERE bezahlt=1";
    // Quantities such as 1.5, the halves the paid check works with.
    QTest::newRow("fractional extras") << "SELECT COUNT(*) FROM tzusatz_x_reservation WHERE anzahl<>CAST(anzahl AS INTEGER)";
    // The doubled quote in the pattern matches one apostrophe.
    QTest::newRow("guest with an apostrophe") << "SELECT COUNT(*) FROM tgast WHERE name LIKE '%''%'";
}

void TestServerDemoData::casesTheFrontDeskMeets()
{
    QFETCH(QString, count);
    QVERIFY(SqlHelper::value(demo(), count).toInt() > 0);
}

// A room sold without persons holds its beds with placeholders: an empty
// bed has no guest and no age group (it is priced with the first one), as
// the front desk books it.
void TestServerDemoData::placeholdersHoldOnlyTheirBeds()
{
    QVERIFY(SqlHelper::value(demo(), "SELECT COUNT(*) FROM tperson WHERE geschlecht=3").toInt() > 0);
    // Placeholders carry guest id 0 and age group -1.
    QCOMPARE(SqlHelper::value(demo(), "SELECT COUNT(*) FROM tperson WHERE geschlecht=3"
                                      " AND (id_gast<>0 OR id_alterskat<>-1)")
                 .toInt(),
             0);
}

void TestServerDemoData::house()
{
    // The demo house has 12 rooms and 40 real beds, plus at least three mattresses; matratze holds
    // only 0 or 1.
    QCOMPARE(SqlHelper::value(demo(), "SELECT COUNT(*) FROM tzimmer").toInt(), 12);
    QCOMPARE(SqlHelper::value(demo(), "SELECT COUNT(*) FROM tbett WHERE matratze=0").toInt(), 40);
    QVERIFY(SqlHelper::value(demo(), "SELECT COUNT(*) FROM tbett WHERE matratze=1").toInt() >= 3);
    QCOMPARE(SqlHelper::value(demo(), "SELECT COUNT(*) FROM tbett WHERE matratze NOT IN (0, 1)").toInt(), 0);
    QVERIFY(SqlHelper::value(demo(), "SELECT COUNT(*) FROM tpreiskat WHERE farbe>0").toInt() >= 4);
    QCOMPARE(SqlHelper::value(demo(), "SELECT COUNT(*) FROM talterskat WHERE pos=1").toInt(), 1);
    QCOMPARE(SqlHelper::value(demo(), "SELECT login_name FROM thostel").toString(), DemoAccounts::demoHostelLogin());
    QCOMPARE(SqlHelper::value(demo(), "SELECT name FROM thostel").toString(), QStringLiteral("Lindenhof Hostel"));
}

void TestServerDemoData::userRowsVerify()
{
    // Recomputed here the way a station does, from the row texts, not
    // through the server's own hash code.
    const QString pepper = "kq4vmzt.r8wxnpe.h3jd";
    auto md5 = [](const QString &text) {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    };
    const QVector<QPair<QString, QString>> users = {{DemoAccounts::managerLogin(), DemoAccounts::managerPassword()},
                                                    {DemoAccounts::frontDeskLogin(), DemoAccounts::frontDeskPassword()}};
    for (const auto &user : users) {
        QSqlQuery row = SqlHelper::run(demo(), "SELECT * FROM tdb_benutzer WHERE loginname=?", {user.first});
        QVERIFY(row.next());
        auto field = [&row](const char *name) { return row.record().value(QLatin1String(name)).toString(); };
        // The row hash is the MD5 of the fields concatenated in exactly this order, with the
        // pepper after the login level; any change of order gives another hash.
        QCOMPARE(field("hash"), md5(field("db_benutzer_id") + field("id_hostel") + field("id_db_loginlevel") + pepper
                                    + field("loginname") + field("inactive") + field("pwd") + field("yubico")
                                    + field("pwdhistory")));
        // The stored password is "G" followed by MD5(MD5(login + pepper) + password + user id).
        QCOMPARE(field("pwd"), "G" + md5(md5(user.first + pepper) + user.second + field("db_benutzer_id")));
        const QString levelId = field("id_db_loginlevel");
        QSqlQuery level = SqlHelper::run(demo(), "SELECT * FROM tdb_loginlevel WHERE db_loginlevel_id=?", {levelId});
        QVERIFY(level.next());
        auto levelField = [&level](const char *name) { return level.record().value(QLatin1String(name)).toString(); };
        // The level hash is computed the same way from the level row's fields.
        QCOMPARE(levelField("levelhash"), md5(levelId + levelField("id_hostel") + levelField("pos") + pepper
                                              + levelField("bezeichnung_de") + levelField("bezeichnung_en")
                                              + levelField("bezeichnung_fr")));
    }
}

int TestServerDemoData::requiredPos(const QString &right)
{
    // The stations' rule: the first level by descending position whose
    // MD5(id + "DbLLevel" + right + id) equals the setting; else the highest.
    const QString setting = SqlHelper::value(demo(), "SELECT value FROM thostelsetting WHERE key=?",
                                             {"DbLLevel" + right}).toString();
    // Fallback when no level matches: the highest position.
    int required = SqlHelper::value(demo(), "SELECT max(pos) FROM tdb_loginlevel").toInt();
    QSqlQuery levels = SqlHelper::run(demo(), "SELECT db_loginlevel_id, pos FROM tdb_loginlevel ORDER BY pos DESC");
    while (levels.next()) {
        const QString id = levels.value(0).toString();
        // Both sides are upper-cased, so hex case does not matter. A missing setting is empty and
        // matches no level.
        if (UserHashes::md5Hex(id + "DbLLevel" + right + id).toUpper() == setting.toUpper())
            return levels.value(1).toInt();
    }
    return required;
}

int TestServerDemoData::userPos(const QString &login)
{
    // A user without a level, or a missing user, gives no position, which converts to 0.
    return SqlHelper::value(demo(), "SELECT pos FROM tdb_benutzer LEFT JOIN tdb_loginlevel "
                                    "ON id_db_loginlevel=db_loginlevel_id WHERE loginname=?", {login}).toInt();
}

void TestServerDemoData::rights_data()
{
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("frontDesk");
    for (const QString &right : rightNames) {
        // SaveFKey, ShowCC and ChangePaymentTime are for the manager alone; the front desk must
        // have every other right.
        const bool managerOnly = right == "SaveFKey" || right == "ShowCC" || right == "ChangePaymentTime";
        QTest::newRow(qPrintable(right)) << right << !managerOnly;
    }
}

void TestServerDemoData::rights()
{
    QFETCH(QString, right);
    QFETCH(bool, frontDesk);
    const int required = requiredPos(right);
    // The required position must belong to exactly one level.
    QVERIFY(SqlHelper::value(demo(), "SELECT COUNT(*) FROM tdb_loginlevel WHERE pos=?", {required}).toInt() == 1);
    QVERIFY(required <= userPos(DemoAccounts::managerLogin()));
    QCOMPARE(required <= userPos(DemoAccounts::frontDeskLogin()), frontDesk);
    // The setting names a level below the highest for shared rights, so
    // a match was found rather than the fallback.
    if (frontDesk)
        QVERIFY(required < 3);
}

void TestServerDemoData::noSemicolonInAnyText()
{
    // Stations split every server script at every ";".
    for (const QString &table : replicaTables) {
        QSqlQuery columns = SqlHelper::run(demo(), "SELECT name FROM pragma_table_info(?)", {table});
        while (columns.next()) {
            const QString column = columns.value(0).toString();
            // Table and column names cannot be bound and are inserted as text; they come from the
            // schema itself.
            const QString sql = QString("SELECT COUNT(*) FROM %1 WHERE %2 LIKE '%;%'").arg(table, column);
            QVERIFY2(SqlHelper::value(demo(), sql).toInt() == 0, qPrintable(table + "." + column));
        }
    }
}

QString TestServerDemoData::dump(const QString &path)
{
    server::DbConnection connection(path);
    QString text;
    for (const char *table : {"treservation", "tperson", "tbelegung", "tzahlung", "tresfeldwert", "tgast"}) {
        // Ordering by the first two columns makes the text independent of the order rows are
        // stored in.
        QSqlQuery rows = SqlHelper::run(connection.db(), QString("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
        while (rows.next()) {
            for (int c = 0; c < rows.record().count(); ++c)
                text += rows.value(c).toString() + '|';
            text += '\n';
        }
    }
    return text;
}

void TestServerDemoData::sameDayGivesSameData()
{
    // A second install for the same day goes into "b".
    const QString again = install(m_dir.path() + "/b", m_today);
    QVERIFY(!again.isEmpty());
    const QString first = dump(m_demo->db().databaseName());
    // More than 10000 characters, so two empty dumps cannot pass as equal.
    QVERIFY(first.size() > 10000);
    QCOMPARE(dump(again), first);
    const QString winter = install(m_dir.path() + "/c", QDate(2027, 1, 3));
    // Another day must give other data.
    QVERIFY(dump(winter) != first);
}

// The draws must not depend on an order of evaluation that C++ leaves to the
// compiler. A deliberate change of the generator records its new fingerprint.
// Times held as seconds since 1970 are left out: they follow the time zone.
QString TestServerDemoData::fingerprint(const QString &path)
{
    server::DbConnection connection(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const char *table : {"treservation", "tperson", "tbelegung", "tzahlung", "tgast", "tgastdetail"}) {
        QSqlQuery rows = SqlHelper::run(connection.db(), QString("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
        while (rows.next()) {
            const QSqlRecord record = rows.record();
            for (int c = 0; c < record.count(); ++c) {
                const QString column = QLatin1String(table) + '.' + record.fieldName(c);
                // These two columns hold seconds since 1970.
                if (column != "treservation.resdatum" && column != "tzahlung.datum")
                    hash.addData((rows.value(c).toString() + '|').toUtf8());
            }
            hash.addData("\n");
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

void TestServerDemoData::sameDataWithEveryCompiler()
{
    // The expected value is fixed; a new generator must record its new fingerprint here.
    QCOMPARE(fingerprint(m_demo->db().databaseName()), QStringLiteral("e8a02714d684746122a8218809614601"));
}

void TestServerDemoData::secondHostelAndAdministrator()
{
    // The server database lists both hostels and links the administrator to both.
    server::DbConnection main(m_dataDir + "/server.db");
    QCOMPARE(SqlHelper::value(main.db(), "SELECT COUNT(*) FROM shostel").toInt(), 2);
    QCOMPARE(SqlHelper::value(main.db(), "SELECT COUNT(*) FROM sadmin_hostel WHERE id_admin="
                                         "(SELECT admin_id FROM sadmin WHERE loginname=?)",
                              {DemoAccounts::administratorLogin()}).toInt(), 2);
    server::DbConnection second(m_dataDir + QString("/hostel-%1.db").arg(DemoAccounts::secondHostelId()));
    QCOMPARE(SqlHelper::value(second.db(), "SELECT login_name FROM thostel").toString(), DemoAccounts::secondHostelLogin());
    QVERIFY(SqlHelper::value(second.db(), "SELECT COUNT(*) FROM treservation").toInt() > 0);
    // The second hostel has 6 real beds.
    QCOMPARE(SqlHelper::value(second.db(), "SELECT COUNT(*) FROM tbett WHERE matratze=0").toInt(), 6);
}

// Runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestServerDemoData)
#include "tst_serverdemodata.moc"
