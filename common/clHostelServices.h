#pragma once

#include "moCommon.h"

#include <QDate>
#include <QString>

#include <memory>

class QComboBox;

// What the service object reads from the hostel's local replica and asks of
// its server. The data layer implements it and installs it when clDB is
// made (moCommon::setHostelServices); the service object's members of the
// same names hand the calls on.
class clHostelServices
{
public:
    virtual ~clHostelServices();

    // The lookup lists of the hostel, without the booking channels (they
    // have a loader of their own).
    virtual std::shared_ptr<moCommon::LookupLists> readLookupLists(
        int hostelId, const QVector<QColor> &palette) = 0;
    // Reads the hostel's name and number from the station's login and
    // stores them in the service object.
    virtual void loadHostelIdentity() = 0;
    virtual QDate businessDate() = 0;
    virtual bool ShowMinDateMessage(const QDate &date) = 0;
    virtual bool ShowMaxDateMessage(const QDate &date) = 0;
    virtual QString guestFieldColumn(const QString &settingName) = 0;
    virtual QString guestFieldKey(const QString &settingName) = 0;
    virtual QString guestFieldLabel(const QString &settingName) = 0;
    virtual QString matchSettingRule(const QString &settingName, const QString &value) = 0;
    // Called with a guest number of 1 or more.
    virtual void MailReservation(int reservationNumber, int guestId) = 0;

    virtual QString checkForUpdate(int detail, QString &message) = 0;
    virtual int FillTokenCombo(QComboBox *box, const QString &reservationNumber) = 0;
    virtual int FillCardCombo(QComboBox *box, const QString &reservationNumber) = 0;
};
