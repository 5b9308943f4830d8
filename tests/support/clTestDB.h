#pragma once

#include "clDict.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class clDB;

// A data layer on a temporary local folder, for tests that need clDB:
//
//     clTestDB test;                          // empty local database
//     clTestDB test(clTestDB::WithReplica);   // fixture replica (clTestReplica)
//     QVERIFY(test.isOpen());
//     test.insert("thostelsetting", {{"key", "LockResGuests"}, {"value", "1"}});
//     QCOMPARE(test.db()->get_GlobalValue("LockResGuests"), QString("1"));
//
// The log of the run goes into the temporary folder. Only one clTestDB may
// exist at a time (clDB is the one object of a run); it is deleted with the
// helper, which removes the folder.
class clTestDB
{
public:
    enum Content { EmptyDatabase, WithReplica };

    explicit clTestDB(Content content = EmptyDatabase,
                      const QString &loginName = QString(),
                      const QString &password = QString(),
                      const QString &dbName = QStringLiteral("velmarquist"));
    ~clTestDB();

    bool isOpen() const;
    clDB *db() const { return m_db.get(); }
    QString folder() const { return m_folder.path(); }
    QString dbFile() const;

    // One fixture row, values bound; false (with a warning) when it fails.
    bool insert(const QString &table, const clDict &row);

    // The lines of the log files in the temporary folder (this helper's run).
    QStringList logLines() const;

private:
    QTemporaryDir m_folder;
    int m_argc = 1;
    char m_program[16] = "selvarin-test";
    char *m_argv[2] = {m_program, nullptr};
    std::unique_ptr<clDB> m_db;
};
