#pragma once

#include "clDict.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class clDB;
class clRemoteDB;
class clTestDB;

// A station's data layer with its server link, pointed at a server host and
// trusting the given certificate authority through the settings file, the
// way a user's installation does. The hostel login is stored in the local
// database.
class clNetLink
{
public:
    clNetLink(const QString &hostPort, const QString &caFile, const QString &loginName,
              const QString &password);
    ~clNetLink();

    clDB *db() const;
    clRemoteDB *remote() const;

    QList<clDict> queueRows() const;
    QList<clDict> errorRows() const;

    // Questions put through the message function, answered by the given
    // button code.
    void answerQuestions(int button);
    QStringList questions() const { return *m_questions; }

private:
    std::unique_ptr<clTestDB> m_test;
    std::shared_ptr<QStringList> m_questions;
};
