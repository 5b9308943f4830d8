#pragma once

#include "clHostelServices.h"

// The hostel services of the data layer: lookup lists and hostel helpers
// read from the local replica (clReplicaServices.cpp), card lists and the
// update check asked of the server (clReplicaServices_server.cpp). clDB
// installs one in the service object while it exists.
class clReplicaServices : public clHostelServices
{
public:
    std::shared_ptr<moCommon::LookupLists> readLookupLists(
        int hostelId, const QVector<QColor> &palette) override;
    void loadHostelIdentity() override;
    QDate businessDate() override;
    bool ShowMinDateMessage(const QDate &date) override;
    bool ShowMaxDateMessage(const QDate &date) override;
    QString guestFieldColumn(const QString &settingName) override;
    QString guestFieldKey(const QString &settingName) override;
    QString guestFieldLabel(const QString &settingName) override;
    QString matchSettingRule(const QString &settingName, const QString &value) override;
    void MailReservation(int reservationNumber, int guestId) override;

    QString checkForUpdate(int detail, QString &message) override;
    int FillTokenCombo(QComboBox *box, const QString &reservationNumber) override;
    int FillCardCombo(QComboBox *box, const QString &reservationNumber) override;
};
