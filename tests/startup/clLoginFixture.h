#pragma once

#include <QString>
#include <QTemporaryDir>

class clDB;

// A data layer on a fresh replica in a temporary folder, with helpers that
// store login levels and users the way the server sends them (hashes set).
class clLoginFixture
{
public:
    clLoginFixture();
    ~clLoginFixture();

    clDB *db() const { return m_db; }
    bool isReady() const { return m_ready; }

    void addLevel(int id, int pos);
    // pwdForm: "plain" or "newer"
    void addUser(int id, const QString &loginName, const QString &password, int levelId,
                 const QString &pwdForm, const QString &yubico = QString());
    void setRightLevel(const QString &right, int levelId);
    // The staff both login tests start from: levels 10, 20 and 30 (positions
    // 1 to 3), "anna" (password "Secret 1", level 30, newer form) and "bert"
    // (password "plainpw", level 10, plain form, key "ccccccbert01").
    void addStaff();
    static QString levelHash(int id, int pos);

private:
    QTemporaryDir m_dir;
    clDB *m_db = nullptr;
    bool m_ready = false;
};
