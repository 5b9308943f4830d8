/*
 * Computes the MD5 hex strings that the server shares with stations: the salted password form,
 * check hashes over user and login-level rows, and the setting value that names a level for a
 * right. All of these except rightSetting mix in the pepper. pepper() returns the built-in text
 * while no replacement is set.
 */
#include "UserHashes.h"

#include <QCryptographicHash>
#include <QSqlRecord>
#include <QVariant>

namespace server {

namespace {
QString &pepperText()
{
    // Written by setPepper and read by every pepper() call; the header asks for setPepper to run
    // before serving.
    static QString text;
    return text;
}
} // namespace

const QString &UserHashes::pepper()
{
    static const QString builtIn = QStringLiteral("kq4vmzt.r8wxnpe.h3jd");
    return pepperText().isEmpty() ? builtIn : pepperText();
}

void UserHashes::setPepper(const QString &text)
{
    pepperText() = text;
}

QString UserHashes::md5Hex(const QString &text)
{
    // Hashes the UTF-8 bytes and returns 32 lowercase hex characters, which is what the lowercase
    // patterns in UserLoginEndpoints expect.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString UserHashes::passwordForm(int userId, const QString &loginName, const QString &password)
{
    // The result is "G" plus 32 hex characters. The login name is used as given, so its case
    // changes the hash.
    return QStringLiteral("G")
        + md5Hex(md5Hex(loginName + pepper()) + password + QString::number(userId));
}

QString UserHashes::userRowHash(const QSqlRecord &userRow)
{
    auto text = [&userRow](const char *column) {
        return userRow.value(QLatin1String(column)).toString();
    };
    // Columns are joined in this fixed order with no separators. The hash column is left out, so
    // finishUserChange can store the result in the same row.
    return md5Hex(text("db_benutzer_id") + text("id_hostel") + text("id_db_loginlevel")
                  + pepper() + text("loginname") + text("inactive") + text("pwd")
                  + text("yubico") + text("pwdhistory"));
}

QString UserHashes::levelRowHash(const QString &levelId, const QSqlRecord &levelRow)
{
    auto text = [&levelRow](const char *column) {
        return levelRow.value(QLatin1String(column)).toString();
    };
    // levelId comes from the user's row, not from the level row's own id column.
    return md5Hex(levelId + text("id_hostel") + text("pos") + pepper() + text("bezeichnung_de")
                  + text("bezeichnung_en") + text("bezeichnung_fr"));
}

QString UserHashes::rightSetting(int levelId, const QString &right)
{
    const QString id = QString::number(levelId);
    // Uses no pepper. For level 3 and right "X" this is md5Hex("3DbLLevelX3").
    return md5Hex(id + QStringLiteral("DbLLevel") + right + id);
}

} // namespace server
