/*
 * Builds the station hash from login name, folder and a list of network interfaces. The list comes
 * from the platform or from an installed source, kept in a function-local static that interfaces()
 * and setInterfaceSource share.
 */
#include "clStationIdentity.h"

#include "moCommon.h"

#include <QNetworkInterface>

namespace {
clStationIdentity::InterfaceSource &installedSource()
{
    static clStationIdentity::InterfaceSource source;
    return source;
}
}

QString clStationIdentity::hash(const QString &loginName, const QString &folder,
                                const QList<Interface> &interfaces)
{
    QString text = loginName + folder;
    // The loop stops before the last entry, so with one interface or none only login name and
    // folder are hashed. Each included entry adds ;if:, its hardware address, -> and its first IP
    // when it has one.
    for (int i = 0; i + 1 < interfaces.size(); ++i) {
        const Interface &entry = interfaces.at(i);
        text += QStringLiteral(";if:") + entry.hardwareAddress + QStringLiteral("->");
        if (entry.hasAddress)
            text += entry.firstAddress;
    }
    return md5Hex(text);
}

QList<clStationIdentity::Interface> clStationIdentity::interfaces()
{
    const InterfaceSource &source = installedSource();
    // An empty std::function tests false, so an empty source falls back to the platform's list.
    return source ? source() : systemInterfaces();
}

void clStationIdentity::setInterfaceSource(const InterfaceSource &source)
{
    installedSource() = source;
}

QList<clStationIdentity::Interface> clStationIdentity::systemInterfaces()
{
    QList<Interface> result;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : all) {
        Interface entry;
        entry.hardwareAddress = networkInterface.hardwareAddress();
        const QList<QNetworkAddressEntry> addresses = networkInterface.addressEntries();
        entry.hasAddress = !addresses.isEmpty();
        if (entry.hasAddress)
            entry.firstAddress = addresses.first().ip().toString();
        result << entry;
    }
    return result;
}
