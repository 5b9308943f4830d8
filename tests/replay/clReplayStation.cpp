#include "clReplayStation.h"

#include "BookingServer.h"
#include "DemoAccounts.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clKeyIndex.h"
#include "clNetLink.h"
#include "clRemoteDB.h"
#include "clServerView.h"
#include "clTestServer.h"
#include "clTestUser.h"
#include "clUpdateWaiter.h"
#include "moCommon.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSqlQuery>
#include <QThread>

namespace {
const char *const copiedTables[] = {
    "thostel", "thostelsetting", "tzimmer", "tbett", "tpreiskat", "tdatum", "talterskat", "tpreis",
    "treservation", "tperson", "tbelegung", "tgast", "tdetailtyp", "tgastdetail", "tgast_x_kat",
    "tzahlungsart", "tzahlung", "tzusatzleistung", "tzusatz_preis", "tzusatz_x_reservation",
    "tbuchungskanal", "tland", "tonline_block", "tresfeldwert"};
}

clReplayStation::clReplayStation()
{
    m_server.reset(new clTestServer);
    if (!m_server->isRunning())
        return;
    const int hostel = server::DemoAccounts::demoHostelId();
    moCommon::instance()->setHostelId(hostel);
    m_view.reset(new clServerView(server(), hostel));
    if (!m_view->isOpen())
        return;
    m_link.reset(new clNetLink(hostPort(), m_server->caFile(), server::DemoAccounts::demoHostelLogin(),
                               server::DemoAccounts::demoHostelPassword()));
    useStationUser();
    m_answers.reset(new clAnswerScript);
    copyServerTables();
    m_view->skipChanges();
    // The server view's connection belongs to the GUI thread: a save in a
    // worker (the editor's person worker) has the pass run there.
    clUpdateWaiter::setWait([this] {
        QCoreApplication *application = QCoreApplication::instance();
        if (QThread::currentThread() == application->thread())
            applyServerChanges();
        else
            QMetaObject::invokeMethod(application, [this] { applyServerChanges(); },
                                      Qt::BlockingQueuedConnection);
    });

    QSqlQuery beds(m_view->database());
    beds.exec(QStringLiteral("SELECT bett_id FROM tbett WHERE matratze=0 ORDER BY bett_id LIMIT 8"));
    while (beds.next())
        m_beds.append(beds.value(0).toInt());
    m_firstDay = QDate::currentDate().addDays(500);
    m_ready = m_beds.size() == 8 && reconnect();
}

clReplayStation::~clReplayStation()
{
    clUpdateWaiter::setWait(clUpdateWaiter::Wait());
    m_answers.reset();
    m_user.reset();
    m_link.reset();
    m_view.reset();
    m_server.reset();
}

clDB *clReplayStation::db() const
{
    return m_link->db();
}

clRemoteDB *clReplayStation::remote() const
{
    return m_link->remote();
}

server::BookingServer &clReplayStation::server()
{
    return m_server->server();
}

server::RequestJournal &clReplayStation::journal()
{
    return m_server->journal();
}

server::FaultInjector &clReplayStation::faults()
{
    return m_server->faults();
}

QString clReplayStation::hostPort() const
{
    return m_server->hostPort();
}

QString clReplayStation::caFile() const
{
    return m_server->caFile();
}

void clReplayStation::useStationUser()
{
    m_user.reset();
    m_user.reset(new clTestUser(1, QStringLiteral("admin")));
}

// The user as the server knows it, with its stored password form, so that
// the server grants what the user's level holds.
void clReplayStation::useUser(const QString &loginName, bool mayChange)
{
    m_user.reset();
    const int id = serverValue(QStringLiteral("SELECT db_benutzer_id FROM tdb_benutzer WHERE loginname=?"),
                               {loginName})
                       .toInt();
    m_user.reset(new clTestUser(id, loginName, mayChange));
    m_user->pwdCrypt =
        serverValue(QStringLiteral("SELECT pwd FROM tdb_benutzer WHERE db_benutzer_id=?"), {id}).toString();
}

bool clReplayStation::prepareTest()
{
    useStationUser();
    m_answers->questions.clear();
    m_answers->answers.clear();
    return remote()->IsOnline(0) || reconnect();
}

void clReplayStation::stopServer()
{
    m_server->stop();
}

// The same port and data: the station finds its server where it was.
bool clReplayStation::startServer()
{
    return m_server->restart();
}

bool clReplayStation::reconnect()
{
    remote()->SetOnline();
    return remote()->IsOnline(0);
}

void clReplayStation::goOffline(const QString &reason)
{
    remote()->SetOffline(reason, QString(), QString());
}

void clReplayStation::applyServerChanges()
{
    m_view->applyChanges(db());
}

QVariant clReplayStation::serverValue(const QString &sql, const QVariantList &values)
{
    return m_view->value(sql, values);
}

bool clReplayStation::serverExec(const QString &sql, const QVariantList &values)
{
    return m_view->exec(sql, values);
}

QString clReplayStation::lockHolder(const QString &table, int id)
{
    return serverValue(QStringLiteral("SELECT station_name FROM slock WHERE table_name=? AND record_id=?"),
                       {table, id})
        .toString();
}

bool clReplayStation::lockElsewhere(int resNr)
{
    return serverExec(QStringLiteral("INSERT INTO slock (table_name, record_id, session_id, station_name,"
                                     " id_db_benutzer, since) VALUES ('treservation', ?, 'other', 'desk2', 0,"
                                     " '2026-01-01 10:00:00')"),
                      {resNr});
}

QStringList clReplayStation::queueRows() const
{
    QStringList rows;
    QSqlQuery query = db()->OpenQuery(QStringLiteral("SELECT action, id_element FROM ltqueue ORDER BY queue_id"));
    while (query.next())
        rows << query.value(0).toString() + query.value(1).toString();
    return rows;
}

QStringList clReplayStation::sent(const QString &field) const
{
    QStringList lines;
    for (const auto &entry : m_server->journal().entries()) {
        if (entry.method != QLatin1String("POST"))
            continue;
        lines << (field.isEmpty() ? entry.endpoint
                                  : entry.endpoint + QLatin1Char(' ') + field + QLatin1Char('=')
                                        + entry.fields.value(field));
    }
    return lines;
}

// The station starts from a copy of the hostel's tables, as a download gives it.
void clReplayStation::copyServerTables()
{
    db()->ExecSQL(QStringLiteral("ATTACH DATABASE ? AS srv"),
                  {server().context().database().hostelPath(server::DemoAccounts::demoHostelId())});
    for (const char *table : copiedTables) {
        db()->ExecSQL(QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(table)));
        db()->ExecSQL(QStringLiteral("INSERT INTO main.%1 SELECT * FROM srv.%1").arg(QLatin1String(table)));
    }
    db()->ExecSQL(QStringLiteral("DETACH DATABASE srv"));
}

clDict clReplayStation::newRecord(int bedIndex, int persons, int dayOffset, int nights, int guestId)
{
    const QDate arrival = m_firstDay.addDays(dayOffset);
    clDict record = {{QStringLiteral("res_nr"), 0},
                     {QStringLiteral("id_parent"), 0},
                     {QStringLiteral("id_gast"), guestId},
                     {QStringLiteral("ankunft"), dateKeyText(arrival)},
                     {QStringLiteral("dauer"), nights},
                     {QStringLiteral("abreise"), dateKeyText(arrival.addDays(nights))},
                     {QStringLiteral("status"), 0},
                     {QStringLiteral("id_buchungskanal"), 0},
                     {QStringLiteral("bezahlt"), 0},
                     {QStringLiteral("bemerkung"), QStringLiteral("offline day")}};
    for (int i = 0; i < persons; ++i) {
        db()->SetPersonBed(record, i, m_beds.at(bedIndex + i), guestId, -1, 1, 0);
        record.insert(QStringLiteral("preis") + QString::number(i), QStringLiteral("20.00"));
    }
    return record;
}

clDict clReplayStation::withPayment(clDict record, const QString &amount, const QString &text)
{
    clKeyIndex k;
    while (record.contains(QStringLiteral("p_art") + k.text()))
        k++;
    record.insert(QStringLiteral("p_art") + k.text(),
                  serverValue(QStringLiteral("SELECT MIN(zahlungsart_id) FROM tzahlungsart")));
    record.insert(QStringLiteral("p_datum") + k.text(), QStringLiteral("1900000000"));
    record.insert(QStringLiteral("p_betrag") + k.text(), amount);
    record.insert(QStringLiteral("p_text") + k.text(), text);
    return record;
}

QList<int> clReplayStation::demoReservations(int count)
{
    QList<int> numbers;
    QSqlQuery query(m_view->database());
    query.exec(QStringLiteral("SELECT res_nr FROM treservation WHERE status<>5 ORDER BY res_nr LIMIT %1").arg(count));
    while (query.next())
        numbers << query.value(0).toInt();
    return numbers;
}

QByteArray clReplayStation::fetchPage(const QString &url)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url, QUrl::StrictMode)};
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(ssl.caCertificates() + QSslCertificate::fromPath(m_server->caFile()));
    request.setSslConfiguration(ssl);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}
