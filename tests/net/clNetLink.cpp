/*
 * Sets up a station's data layer against a test server and gives tests its local queue and error
 * rows and the questions it asks. The constructor writes the certificate authority file into the
 * settings file before the database reads its settings, then stores the login and opens the remote
 * link. From then on every question is answered No and its text recorded, until answerQuestions
 * picks another button. The destructor puts back a default answer provider.
 */
#include "clNetLink.h"

#include "clDB.h"
#include "clMessageQuestion.h"
#include "clRemoteDB.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>

clNetLink::clNetLink(const QString &hostPort, const QString &caFile, const QString &loginName,
                     const QString &password)
    : m_questions(std::make_shared<QStringList>())
{
    moCommon::instance()->setServerHostLists({hostPort}, {hostPort});
    moCommon::instance()->setQuitting(false);
    m_test.reset(new clTestDB(clTestDB::WithReplica, loginName, password));
    {
        QSettings ini(m_test->folder() + QStringLiteral("/velmarquist.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Network/CaCertificates"), caFile);
    }
    db()->ReadSettings();
    db()->set_Value(QStringLiteral("login_name"), loginName, false);
    db()->set_Value(QStringLiteral("passwort"), password, true);
    db()->SetValue(QStringLiteral("station_name"),
                   QStringLiteral("Empfang_") + db()->CalcStationNameHash());
    db()->m_pRemoteDB = new clRemoteDB(false);
    // Until a test chooses otherwise, every question gets No.
    answerQuestions(QMessageBox::No);
}

clNetLink::~clNetLink()
{
    setMessageAnswerProvider(clMessageAnswerProvider());
}

clDB *clNetLink::db() const
{
    return m_test->db();
}

clRemoteDB *clNetLink::remote() const
{
    return db()->m_pRemoteDB;
}

namespace {
// Each result row becomes a dict keyed by column name; a query with no rows gives an empty list.
QList<clDict> rowsOf(clDB *db, const QString &statement)
{
    QList<clDict> rows;
    QSqlQuery query = db->OpenQuery(statement);
    while (query.next()) {
        clDict row;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        rows << row;
    }
    return rows;
}
}

QList<clDict> clNetLink::queueRows() const
{
    return rowsOf(db(), QStringLiteral("SELECT id_element, action FROM ltqueue ORDER BY queue_id"));
}

QList<clDict> clNetLink::errorRows() const
{
    return rowsOf(db(), QStringLiteral("SELECT * FROM terror ORDER BY error_id"));
}

void clNetLink::answerQuestions(int button)
{
    // The lambda holds its own share of the list, so recording keeps working if the provider
    // outlives this object.
    std::shared_ptr<QStringList> questions = m_questions;
    setMessageAnswerProvider([questions, button](const clMessageQuestion &question) {
        *questions << question.text;
        return button;
    });
}
