/*
 * Passes text to the local database's cipher; while that database is closed, both return empty
 * text.
 */
#include "clDB.h"

#include "clLocalDB.h"

QString clDB::Encrypt(const QString &text)
{
    return isLocalDBOpen() ? m_pLocalDB->Encrypt(text) : QString();
}

QString clDB::Decrypt(const QString &text)
{
    return isLocalDBOpen() ? m_pLocalDB->Decrypt(text) : QString();
}
