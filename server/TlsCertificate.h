#pragma once

#include <QString>

namespace server {

// The server's certificate and key. Without files given in the options, a
// self-signed certificate for localhost and the listening address is made
// once with the openssl command in the data folder; stations trust it by
// naming cert.pem as their CA file.
class TlsCertificate
{
public:
    TlsCertificate(const QString &certificateFile, const QString &keyFile);

    static TlsCertificate inDataFolder(const QString &dataDir);

    // Creates the pair when neither file exists. False with errorString()
    // when openssl fails or only one of the files exists.
    bool ensure(const QString &address);

    QString certificateFile() const { return m_certificateFile; }
    QString keyFile() const { return m_keyFile; }
    QString errorString() const { return m_error; }

private:
    bool create(const QString &address);

    QString m_certificateFile;
    QString m_keyFile;
    QString m_error;
};

} // namespace server
