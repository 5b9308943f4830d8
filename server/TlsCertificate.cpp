/*
 * Keeps the paths of the server's certificate and key, and makes a self-signed pair with the
 * openssl command when neither file exists. ensure() either reuses both files, refuses a half
 * pair, or calls create(). create() builds the subjectAltName list from the listening address,
 * runs openssl req and waits up to one minute. Each failure leaves a message that errorString()
 * returns.
 */
#include "TlsCertificate.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>

namespace server {

namespace {
// One minute in milliseconds; if openssl takes longer, create() reports failure.
const int opensslTimeoutMs = 60000;
} // namespace

TlsCertificate::TlsCertificate(const QString &certificateFile, const QString &keyFile)
    : m_certificateFile(certificateFile)
    , m_keyFile(keyFile)
{
}

TlsCertificate TlsCertificate::inDataFolder(const QString &dataDir)
{
    return TlsCertificate(dataDir + QStringLiteral("/cert.pem"), dataDir + QStringLiteral("/key.pem"));
}

bool TlsCertificate::ensure(const QString &address)
{
    const bool haveCertificate = QFile::exists(m_certificateFile);
    const bool haveKey = QFile::exists(m_keyFile);
    if (haveCertificate && haveKey)
        return true;
    // A single file on its own is an error rather than a reason to regenerate, so an existing
    // certificate or key is never overwritten here.
    if (haveCertificate || haveKey) {
        m_error = QStringLiteral("only one of %1 and %2 exists").arg(m_certificateFile, m_keyFile);
        return false;
    }
    return create(address);
}

bool TlsCertificate::create(const QString &address)
{
    QString names = QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1");
    const QHostAddress host(address);
    if (!host.isNull() && host != QHostAddress(QHostAddress::LocalHost))
        names += QStringLiteral(",IP:") + host.toString();
    else if (host.isNull() && address != QLatin1String("localhost"))
        names += QStringLiteral(",DNS:") + address;

    QProcess openssl;
    // With the channels merged, readAll() after a failure returns openssl's error text together
    // with its ordinary output.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-sha256"), QStringLiteral("-days"), QStringLiteral("3650"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=Selvarin local booking server"),
                   QStringLiteral("-addext"), names, QStringLiteral("-keyout"), m_keyFile,
                   QStringLiteral("-out"), m_certificateFile});
    // This covers a process that did not start or timed out, one that crashed, and one that exited
    // with a nonzero code.
    if (!openssl.waitForFinished(opensslTimeoutMs) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAll())
                  + openssl.errorString();
        return false;
    }
    // -nodes writes the key without a passphrase, so the key file is limited to the owner. The
    // result of setPermissions is not checked.
    QFile::setPermissions(m_keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace server
