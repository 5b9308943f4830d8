#pragma once

#include "clDict.h"
#include "clKeyIndex.h"
#include "sqlQueryReaders.h"
#include "sqlText.h"

#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QSet>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantList>

#include <atomic>
#include <memory>

class QSettings;
class clLocalDB;
class clRemoteDB;
class QComboBox;
class clBed;
class clDay;
class clViewInfo;
class moCommon;
class thUpdate;

// The one data-layer object of a run: settings file and command line, the
// local database and its query calls, local values and hostel settings, the
// field cipher, and (in further files named by concern) reservations, guests,
// prices, logins, locks and the server link's share.
//
// Query calls run on the calling thread's own connection and take values as
// bound parameters ("?" in the statement, the values in order). They return
// empty results when no local database is open and report a failed statement
// once, through LogError with the key "SQL".
class clDB : public QObject
{
    Q_OBJECT

public:
    clDB(int &argc, char **argv);
    ~clDB() override;

    // The object of the run, or null before it was created.
    static clDB *instance();

    static QString demoDBName();
    static QString passwordHashPrefix();
    static QString passwordHashText();

    // Settings file and command line (GUI thread)
    static QString settingsFileName();
    static QString defaultLocalFolder();
    void ReadSettings();
    void ParseCommandLine();
    void WriteSettings();
    void SetProxy(const QString &server, const QString &port, bool save);
    void SetLocalDB(const QString &name, bool remember);
    QSettings *settings() const { return m_pSettings.get(); }

    QString GetAdmLogin() const { return m_AdmLogin; }
    QString GetProxyServer() const { return m_ProxyServer; }
    QString GetProxyPort() const { return m_ProxyPort; }
    bool GetIgnoreSslErrors() const { return m_bIgnoreSslErrors; }
    void SetIgnoreSslErrors(bool on) { m_bIgnoreSslErrors = on; }

    // A database name is a plain file name: no folder separators, no "..",
    // not empty.
    static bool isPlainDatabaseName(const QString &name);

    // Local database
    bool OpenLocalDB(const QString &name, bool fresh, const QString &loginName,
                     const QString &password);
    bool isLocalDBOpen() const;
    clLocalDB *localDB() const { return m_pLocalDB; }

    // Query calls (any thread)
    QVariant QueryValue(const QString &statement, const QVariantList &values = QVariantList());
    clDict QueryRecord(const QString &statement, const QVariantList &values = QVariantList());
    void QueryKeyValueMap(const QString &statement, clDict &map,
                          const QVariantList &values = QVariantList());
    void QueryRowsMap(const QString &statement, clDict &map,
                      const QVariantList &values = QVariantList());
    // forwardOnly: for large results read once from start to end.
    QSqlQuery OpenQuery(const QString &statement, const QVariantList &values = QVariantList(),
                        bool forwardOnly = false);
    bool ExecSQL(const QString &statement, const QVariantList &values = QVariantList());
    bool LokalSQLMultiQuery(const QString &script);
    bool TableExists(const QString &table);
    void CloseThreadConnection();
    void ReportSqlError(const QString &label);
    // The same for an error text taken from another thread's connection.
    void ReportSqlError(const QString &label, const QString &error);
    // Clears the stored structure hashes, so the next synchronisation
    // downloads the whole database.
    void ResetStructureHash();

    // Database download and structure check (net/db_download.cpp)
    bool UpSync();
    void Get_Dump(bool keepHashes);
    void CheckDemoStart();

    // Update thread and timer (net/db_updatethread.cpp)
    void StartUpdateThread();
    int SlowDownUpdateTimer();
    void RestoreUpdateTimer();
    // Stops the update thread for good and waits for it (GUI thread in an
    // event loop).
    void StopUpdateThread();

    // Error reports to the server (key "SQL" for failed local statements).
    // requestKey: the key of a report that was queued before (an offline
    // reason); empty for a new report.
    void LogError(const QString &key, int code, const QString &text,
                  const QString &requestKey = QString());

    // Station login and offline prompts (db_stationlogin.cpp)
    QString CalcStationNameHash();
    bool StationLogin();
    int StationLoginOrOffline();
    void StartupLogin(bool loggedIn, bool showDialog, bool offline);
    bool AskStartOffline();
    bool AskOfflineOrQuit();
    void WarnOfflineStored();
    // Before an editor opens offline: nothing is stored yet, what will be
    // is stored locally only. Shares the warning's interval.
    void WarnOfflineEditing();
    void Logout();
    static QString stationBaseName(const QString &storedStationName);
    void storeErrorReport(const QString &key, int code, const QString &meldung,
                          const QString &requestKey);

    // Sends what was changed offline (db_offlinereplay.cpp).
    bool ReplayOfflineQueue();

    // Server services: mails, page addresses, hostel settings, bed flags
    // (db_serverservices.cpp).
    void SendBookingMail(int resNr, int languageId);
    void SendEmail(int resNr, const QString &table, int id);
    QString GetPciProxyUrl(const QString &resnr, const QString &typ, const QString &tokenindex);
    QString GetAdminUrl();
    // False when the server did not take the setting (offline or refused).
    bool UpdateSetting(const QString &key, const QString &value);
    // True when the server switched the flag.
    bool ToggleBedFlag(int bedId);
    static QString BlockTitleMailPart(const QString &title, const QString &known);
    QString SentMailTitles(const QString &sent);

    // Local values (ltlokal) and hostel settings (thostelsetting)
    QString get_Value(const QString &name);
    QString GetValue(QString name);
    int get_LokalValue_Int(const QString &name);
    void set_Value(const QString &name, const QString &value, bool encrypt);
    void SetValue(const QString &name, const QString &value);
    QString get_GlobalValue(const QString &key);
    clViewInfo GetViewInfo(int number);

    // Field cipher
    QString Encrypt(const QString &text);
    QString Decrypt(const QString &text);

    // The demonstration account's password, a setting (db_demoaccount.cpp).
    QString demoPassword() const;

    // User login, passwords and rights (db_userlogin.cpp)
    static QString HashText(const QString &text);
    static QString PasswordHash(const QString &userId, const QString &loginName,
                                const QString &password);
    int CheckUserLogin(const QString &user, const QString &password);
    bool UserHasRight(int userId, const QString &right);
    // A user of the service itself: one that belongs to no hostel and holds
    // the right "ShowCC".
    bool IsServiceAdministrator(int userId);
    bool UpdateUserPwd(int userId, const QString &newPassword);
    QString calcLineTdbBenutzerHash(const QString &column, const QVariant &value);
    bool lineTdbBenutzerOk(const QString &userId);
    void setLineTdbBenutzerHash(const QString &loginName);
    bool lineTdbLoginlevelOk(const QString &userId);

    // Settings text of views and list settings
    static QString SerializeSetting(const QVariant &value);
    static QVariant UnserializeSetting(QString &text);

    // Local queries for lists and counts (db_localqueries.cpp)
    bool IsBedFree(int bedId, const QDate &first, const QDate &end);
    bool CountConflicts();
    QDate GetArrival(int reservationNumber);
    bool HoldsReservation(int reservationNumber);
    // The first and last day of the local calendar. The update thread reads
    // them anew while the GUI thread asks; both go through the lock.
    void ReadDateRange();
    QDate firstDay() const;
    QDate lastDay() const;
    void LoadBookingChannels();
    void DeleteReservationLocal(int reservationNumber);
    void CleanOccupancy();
    void FillComboBox(QComboBox *box, const QString &sql, int keep, bool toolTips,
                      const QVariantList &values = QVariantList());
    // The same bed object stands in both lists; they share it.
    void GetBedList(QList<std::shared_ptr<clBed>> &rows, QList<std::shared_ptr<clBed>> &all,
                    const QDate &first, const QDate &end, const QString &filter, bool byRooms,
                    bool oneRowPerRoom, bool withMattresses);
    QString PaymentTypesSQL(bool allTypes);
    static QString cancelledByLine(const QString &user);
    static QStringList cancelledByMarkers();
    // Every country's name in the program's language, by its id.
    clDict CountryNames();
    static QString ListToText(const QStringList &items);
    // The title of the online block a reservation's type-1 field value names;
    // empty when it names none.
    QString GetOnlineBlockTitle(const QString &fieldValue);
    // The block id in such a field value, 0 when it holds none.
    static int OnlineBlockId(const QString &fieldValue);
    // Figures of one grid day: persons staying, note, price group, free beds.
    void GetDayInfo(clDay &day);

    // Reservation record (db_reservation.cpp)
    clReservationDict GetReservation(int resNr);
    static void RemovePerson(clReservationDict &record, int index);
    // Every key of a person entry (without its index).
    static const QStringList &personKeys();
    // The tresfeldwert type that marks, under the index of each person an
    // online interface booked (clPersonFieldIndex), the number of persons its
    // payment covers (the person's key "paidByInterface"). The mark goes
    // with the person.
    static constexpr int interfacePaidField = 17;
    // Payments of the record that have no number yet take the number of
    // the same payment (time, type, amount and text) in stored, each stored
    // payment once: a payment another save booked is not sent as new again.
    static void AdoptPaymentNumbers(clReservationDict &record, const clReservationDict &stored);

    // Saving a reservation, check-in and check-out (db_reservationsave.cpp)
    int UpdateReservation(clReservationDict &record, int mode);
    // As UpdateReservation, but asks the server to store nothing when another
    // station changed the reservation since the record's last_update: the
    // result is then 0 and held the server's answer, which carries the stamp
    // the reservation has now ("last_update") and the version the server
    // holds behind "server_", with the station that stored it
    // ("server_station"); empty otherwise. A server that does not know the
    // request saves anyway, and the notice after the save follows as with
    // UpdateReservation. base: the version the change started from (the
    // record the editor loaded); a save that ends offline keeps it for the
    // replay, so that what reached the replica meanwhile is not taken as
    // this change's.
    int UpdateReservationUnlessChanged(clReservationDict &record, clDict &held,
                                       const clReservationDict &base = clReservationDict());
    // Sets the paid mark from the record's total and the payments the
    // server holds once the record is written: the record's own and those
    // the replica holds for the reservation that the record lacks. Every
    // write of a reservation goes through it, as do the questions before a
    // check-in or check-out from the grid.
    void MarkPaidAsStored(clReservationDict &record);
    // The figures a save stores that derive from its inputs, computed at the
    // moment of storing: the net (as stored while its inputs are, see
    // NetAsStored) and the paid mark with the extras' prices of the stay
    // being stored.
    void StoreDerivedFigures(clReservationDict &record);
    bool CheckInReservation(int resNr);
    bool CheckOutReservation(int resNr);

    // Guest record (db_guest.cpp, db_guestsave.cpp)
    clGuestDict GetGast(int gastId);
    QString GetGastShortInfo(int gastId, bool shortForm);
    // A guest another station deleted meanwhile is not stored under a new
    // number unasked: the user is asked whether the input becomes a new
    // guest (result its number), else the result is 0.
    int UpdateGast(clGuestDict &record);
    // As UpdateGast, but asks the server to store nothing when another
    // station changed the guest since the record's last_change: the result
    // is then 0 and held the server's answer (its version behind "server_",
    // with "server_station"); empty otherwise.
    int UpdateGastUnlessChanged(clGuestDict &record, clDict &held, const clGuestDict &base = clGuestDict());
    // base: the guest as the caller read it (deciphered); without it the
    // replica's. A guest another station changed since is not deleted: the
    // user is told, or offline the replay lists it.
    bool DeleteGast(int gastId, const clGuestDict &base = clGuestDict());
    // Who deleted a guest the replica no longer holds, and when, as the
    // server names them ("deleted_by" as the station's name, "deleted_at");
    // empty when the station is offline or the server knows neither.
    clDict guestDeletion(int gastId);
    // The record as the server stores it: the detail fields the hostel keeps
    // enciphered (card numbers) in their enciphered form.
    clGuestDict withEncipheredFields(clGuestDict guest);
    // The guest field the hostel lets reservations be searched by, as detail
    // type × 10 + field number; 0 for none, and for a payment-card or
    // enciphered field, which is never searched.
    int searchableGuestField();

    // Prices (db_prices.cpp, db_pricelists.cpp)
    QString GetBedNightPrice(int bedId, const QDate &date, int ageCategory, int occupancy);
    // The price of one night that the server keeps for a stay: the mean of
    // its nightly prices in money decimals. The stay's amount stays their sum.
    static QString NightlyMean(const QString &total, int nights);
    // The list prices of the nights of a stay, summed exactly.
    QString GetStayTotal(int bedId, const QDate &arrival, int nights, int ageCategory,
                         int occupancy);
    // Their mean in money decimals: the price of one night as it is shown
    // and sent.
    QString GetStayPrice(int bedId, const QDate &arrival, int nights, int ageCategory,
                         int occupancy);
    QString GetPersonNightPrice(const clReservationDict &record, int index, int bedId,
                                const QDate &arrival, int nights, int ageCategory, int occupancy,
                                int pricedNights, int night, bool useList);
    QString CalcPersonPrices(clReservationDict &record, int index, int bedId,
                             const QDate &arrival, int nights, int ageCategory, int occupancy,
                             int pricedNights);
    void CalcReservationPrices(clReservationDict &record, int pricedNights);
    // A person without nightly prices whose price is the tables' mean over
    // the stay was priced by the tables: their nightly prices become its
    // list, so that a changed stay keeps them night by night.
    void TakeTablePricesAsAgreed(clReservationDict &record);
    // Sets every person's list price per night; returns the exact list
    // price of the whole stay.
    QString RecalcPersonPrices(clReservationDict &record);
    QString CalcGrossPrice(clReservationDict &record);
    // Person i's price for the whole stay, exact: the sum of the nightly
    // prices its price is the mean of, else the price times the nights.
    static QString PersonStayPrice(const clReservationDict &record, const QString &i);
    // The person's price night by night where its list gives every night of
    // the stay and matches its price; empty where the price counts for every
    // night.
    static QStringList PersonNightPrices(const clReservationDict &record, const QString &i);
    // The net of the stay, rounded once to money decimals.
    static QString SumPersonPrices(const clReservationDict &record);
    // The net of record as stored: stored's net while the persons, their
    // prices and the nights are as stored (older data and other programs
    // round otherwise, and money nobody touched must not change), else the
    // sum above.
    static QString NetAsStored(const clReservationDict &record, const clReservationDict &stored);
    // Turns the nightly prices of the extras that a query gave as
    // "z_preise" (texts joined by "|") into the shown mean "z_preis", their
    // sum "z_preisSumme" and their number "z_preisNaechte".
    static void TakeExtraNightPrices(clReservationDict &record);
    // The nightly prices of every extra of the record over the stay from
    // arrival to departure ("yyyyMMdd" as numbers), taken as above.
    void ReadExtraNightPrices(clReservationDict &record, int arrival, int departure);
    // The ticked extras, exact.
    static QString ExtrasTotal(const clReservationDict &record);
    // The net a record read from the replica or settled by the write
    // funnel carries; the sum above for one that has none.
    static QString NetOf(const clReservationDict &record);
    // What the record costs: its net (see NetOf) and the booked extras
    // (their sum rounded once to money); a cancelled one its cancellation
    // charge.
    static QString TotalAmount(const clReservationDict &record);
    // What a cancelled reservation is billed: the ticked extra that the
    // hostel setting "CancellationChargeExtra" names, rounded to money;
    // nothing without one.
    static QString CancellationCharge(const clReservationDict &record);
    // What the record leaves to pay: the total above less its payments.
    static QString OpenAmount(const clReservationDict &record);
    // Sets the paid mark from what the record leaves to pay, in money
    // decimals; every save that stores a total or a payment calls it last.
    static void MarkPaid(clReservationDict &record);
    static QStringList ParsePriceList(const QString &text);

    // Bed and occupancy tests (db_bedtests.cpp); the maps go from room id text
    // to a count.
    void SetPersonBed(clReservationDict &record, int index, int bedId, int guestId, int gender,
                      int ageCategory, int conflict);
    void CountRoomOccupancy(const clReservationDict &record, QMap<QString, int> &regularBeds,
                            QMap<QString, int> &persons, QMap<QString, int> &allEntries);
    static int PersonRoomOccupancy(const clReservationDict &record, const QString &index,
                                   const QMap<QString, int> &regularBeds,
                                   const QMap<QString, int> &persons,
                                   const QMap<QString, int> &allEntries);

    // Guest-data and check-in tests (db_guesttests.cpp)
    bool TestAlwaysMsg(const clReservationDict &record);
    bool TestCheckInMsg(const clReservationDict &record);
    bool TestGuestData(const clGuestDict &guest, QString &message, QStringList &missing);
    bool TestMainGuestFields(const clGuestDict &guest, QString &message, QStringList &missing);
    bool TestMainGuestFieldsCheckin(const clGuestDict &guest, QString &message,
                                    QStringList &missing);
    bool TestAssignedGuestField(const QString &key, const QString &prefix, QString &message,
                                QStringList &missing, QString &separator,
                                const clGuestDict &guest);
    static bool IsUnpaid(const clReservationDict &record);
    static bool TestPaidMsg(const clReservationDict &record, bool answer);
    static bool ReplyOk(const clDict &reply);
    // The server answered and refused for a business reason ("ok" with the
    // reason under "error"): nothing was stored, and the station stays online.
    static bool refusedForReason(const clDict &reply);
    // The server refused a save of a guest number it does not have (another
    // station deleted the guest): nothing was stored, and the station stays
    // online.
    static bool guestUnknown(const clDict &reply);
    // The server refused a reservation that names a guest it does not have
    // (another station deleted it): nothing was stored. The replay answers
    // so for a guest made here that the server refused (a negative number).
    static bool namesUnknownGuest(const clDict &reply);
    // "Name, first name" of a guest record, as the user typed it.
    static QString guestName(const clGuestDict &guest);
    // Every person of the record lies on a bed for at least one night, or
    // waits in conflict for one.
    static bool everyPersonHasNights(const clReservationDict &record);
    // Persons, stored or new, on a stay of no nights: they would lose every
    // bed night.
    static bool stayWithoutNights(const clReservationDict &record);
    // The nights of a stay with persons that the replica's calendar has no
    // day for, in order: the server refuses such a stay whole. Empty when
    // the replica holds no calendar at all (the server then decides).
    QList<QDate> nightsOutsideCalendar(const clReservationDict &record);

    // Cancelling reservations (db_storno.cpp)
    bool StornoReservation(int resNr, const QString &comment, const QString &lastUpdate);
    // As StornoReservation, but nothing is cancelled when another station
    // changed the reservation since lastUpdate: false, and held the server's
    // answer as with UpdateReservationUnlessChanged; empty otherwise. base is
    // the reservation as the user saw it when choosing to cancel: offline it
    // is what the replay measures the cancellation against.
    bool StornoReservationUnlessChanged(int resNr, const QString &comment, const QString &lastUpdate,
                                        clDict &held, const clReservationDict &base = clReservationDict());
    bool StornoReservationDefault(int resNr, const QString &lastUpdate,
                                  const clReservationDict &base = clReservationDict());
    // With held, the server cancels only the members (number to the change
    // stamp this station read) no other station changed since; held is then
    // the server's answer, which lists each member it left as "held" + k
    // with its version behind "held" + k + "_", and is empty when it left none.
    // bases: the members as the user saw them, which an offline
    // cancellation keeps as the versions it started from.
    bool StornoGroupReservation(int resNr, const QString &comment,
                                const QMap<int, QString> &members = QMap<int, QString>(), clDict *held = nullptr,
                                const QMap<int, clReservationDict> &bases = QMap<int, clReservationDict>());

    // Record locks (db_locks.cpp)
    bool ManageLock(bool get, const QString &table, int element);
    // The lock a window takes as it opens. Offline, when the offer to go
    // online is due as well, one question asks both: going online takes
    // the lock from the server, editing offline goes on without it.
    bool LockForEditing(const QString &table, int element);
    bool AskLockOverride(const QString &holder, const QString &question);

    // Members, open to the start sequence and the server link
    QString m_DBName;
    bool m_bDBNameGiven = false;
    QString m_LocalDB;
    bool m_bLocalDBRemember = false;
    int m_LocalDBSelectTimeout = 8;
    QString m_LocalFolder;
    QString m_PreviousFolder;
    QDateTime m_LastOfflineWarning;
    clRemoteDB *m_pRemoteDB = nullptr;
    thUpdate *m_pUpdateThread = nullptr;
    bool m_bTestDB = false;
    // Written by whichever thread logs the station in (the GUI thread or
    // the update thread), read by the other.
    std::atomic<int> m_stationLoginState{0};
    int m_UpdateInterval = 15000;
    int m_DownloadProgressStart = 5;
    QTimer m_UpdateTimer;
    bool m_bConflicts = false;
    bool m_bInLogError = false;
    moCommon *m_pCommon;
    int m_argc;
    char **m_argv;
    std::atomic<bool> m_bStationLoginBusy{false};
    bool m_bDebug = false;
    bool m_bIgnoreSslErrors = false;
    QString m_AdmLogin;
    QString m_ProxyServer;
    QString m_ProxyPort;
    std::unique_ptr<QSettings> m_pSettings;
    clLocalDB *m_pLocalDB = nullptr;

private:
    mutable QMutex m_dateRangeMutex;
    // Records this station edits without holding their lock (another
    // station's lock overridden, or taken over while offline): their lock is
    // never released from here.
    QMutex m_lockMutex;
    QSet<QString> m_locksNotHeld;
    void rememberLockNotHeld(const QString &table, int element, bool notHeld);
    bool forgetLockNotHeld(const QString &table, int element);
    // Asks whether to go online, at most once in the warning's interval;
    // while an editor is open, going online waits for it, so the user is
    // told the way instead (told) of asked what cannot be done.
    void askGoOnline(const QString &question, const QString &told);
    // True once in the warning's interval, which it starts again.
    bool offlineWarningDue();
    QDate m_FirstDay;
    QDate m_LastDay;

    void stopServerLink();
    void pointServerLink();
    void applyArgument(const QString &argument, int &index);
    void resetCommandLineDefaults();
    void printVersionAndQuit();
    void openLocalDatabase(const QString &loginName, const QString &password);
    void applyTestSystemFlag();
    void reopenFresh(const QString &loginName);
    int checkUserLoginRemote(const QString &user, const QString &password);
    int checkUserLoginLocal(const QString &user, const QString &password);
    void storeServerUserRow(const clDict &reply);
    clDict hostelLoginPreset();
    int storeReservation(clReservationDict &record, clDict *held,
                         const clReservationDict &base = clReservationDict());
    int storeGuest(clGuestDict &record, clDict *held, const clGuestDict &base = clGuestDict());
    int storeDeletedGuestAsNew(const clGuestDict &record, const clDict &reply);
    bool cancelReservation(int resNr, const QString &comment, const QString &lastUpdate, clDict *held,
                           const clReservationDict &base);
    void rememberStationName(QString stationName);
};
