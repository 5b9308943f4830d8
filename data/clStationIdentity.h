#pragma once

#include <QList>
#include <QString>

#include <functional>

// What makes a station recognisable to the server beside its chosen name: a
// hash over the hostel login, the local folder and the network hardware.
// The interface list can be replaced, so that the hash is testable on any
// machine.
class clStationIdentity
{
public:
    struct Interface
    {
        QString hardwareAddress;
        // The first address entry's IP as text; empty without an entry.
        QString firstAddress;
        bool hasAddress = false;
    };
    using InterfaceSource = std::function<QList<Interface>()>;

    // 32 lower-case hex digits over login name, folder and every interface
    // but the last of the list.
    static QString hash(const QString &loginName, const QString &folder,
                        const QList<Interface> &interfaces);

    // The platform's interfaces, or those of the installed source.
    static QList<Interface> interfaces();
    // Tests install a source of their own; an empty one restores the platform.
    static void setInterfaceSource(const InterfaceSource &source);

private:
    static QList<Interface> systemInterfaces();
};
