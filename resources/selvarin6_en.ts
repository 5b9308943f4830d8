<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DlgSetZusatzStandard</name>
    <message>
        <source>Manuel bearbeiten</source>
        <translation>Edit manually</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ZusatzStandard</source>
        <translation>Default extras</translation>
    </message>
    <message>
        <source>ZusatzStandardText</source>
        <translation>The quantity of these extras differs from their default quantity. Tick the extras that shall take the default quantity.</translation>
    </message>
</context>
<context>
    <name>DlgZahlungen</name>
    <message>
        <source>The payments listed here are not yet taken into the reservation.

Take them into the reservation?</source>
        <translation>The payments listed here are not yet taken into the reservation.

Take them into the reservation?</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>NoPaymentType</source>
        <translation>Please choose a payment type.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Payments</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Store</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>The time %1 does not exist on %2: the clocks were put forward. The payment is booked at %3.</source>
        <translation>The time %1 does not exist on %2: the clocks were put forward. The payment is booked at %3.</translation>
    </message>
</context>
<context>
    <name>SetZusatzStandardModel</name>
    <message>
        <source>AktuelleAnzahl</source>
        <translation>Current quantity</translation>
    </message>
    <message>
        <source>StandardAnzahl</source>
        <translation>Default quantity</translation>
    </message>
    <message>
        <source>ZusatzBezeichnung</source>
        <translation>Extra</translation>
    </message>
</context>
<context>
    <name>clDateEditWithPopup</name>
    <message>
        <source>DateFieldEmpty</source>
        <translation>The date is missing; nothing was saved. Please type it.</translation>
    </message>
    <message>
        <source>DateFieldNotADate %1</source>
        <translation>"%1" is not a valid date; nothing was saved. Please correct it.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Date</translation>
    </message>
</context>
<context>
    <name>clDay</name>
    <message>
        <source>PersonNight</source>
        <translation>Persons this night: %1</translation>
    </message>
    <message>
        <source>Info2</source>
        <translation>, free beds: %2, free additional beds: %3</translation>
    </message>
</context>
<context>
    <name>clDB</name>
    <message>
        <source>GuestNoLongerStored %1</source>
        <translation>guest no. %1 (no longer stored: deleted at another station)</translation>
    </message>
    <message>
        <source>GuestNamedByReservations %1 %2</source>
        <translation>The guest %1 is not deleted: these reservations still name the guest: %2</translation>
    </message>
    <message>
        <source>NewStayWithoutNights</source>
        <translation>The new reservation is not saved: its stay has no night, so its persons would have no beds. Please give the stay at least one night.</translation>
    </message>
    <message>
        <source>StayWithoutNights %1</source>
        <translation>Reservation %1 is not saved: its stay has no night, so every person would lose their beds. Please give the stay at least one night.</translation>
    </message>
    <message>
        <source>NewStayOutsideCalendar %1 %2</source>
        <translation>The new reservation is not saved: the nights from %1 to %2 lie outside the hostel&apos;s calendar, where its persons would have no beds. Please keep the stay within the calendar.</translation>
    </message>
    <message>
        <source>StayOutsideCalendar %1 %2 %3</source>
        <translation>Reservation %1 is not saved: the nights from %2 to %3 lie outside the hostel&apos;s calendar, where its persons would have no beds. Please keep the stay within the calendar.</translation>
    </message>
    <message>
        <source>ReservationRefused %1</source>
        <translation>The server did not save the reservation: %1</translation>
    </message>
    <message>
        <source>ReservationNamesDeletedGuest %1</source>
        <translation>The reservation was not saved: guest %1 has been deleted at another station meanwhile. Please choose another guest for this person.</translation>
    </message>
    <message>
        <source>PersonWithoutNights</source>
        <translation>The reservation is not saved: a person would have no bed for any night. Please choose free beds.</translation>
    </message>
    <message>
        <source>GuestDeletedElsewhere %1 %2 %3</source>
        <translation>%1 was deleted meanwhile at station %2, on %3. Nothing was stored. Yes stores your input as a new guest with a new number; No stores nothing.</translation>
    </message>
    <message>
        <source>GuestDeletedAtUnknownStation %1 %2</source>
        <translation>%1 was deleted meanwhile at an unknown station, on %2. Nothing was stored. Yes stores your input as a new guest with a new number; No stores nothing.</translation>
    </message>
    <message>
        <source>GuestDeleteRefused %1</source>
        <translation>The server refused to delete the guest: %1</translation>
    </message>
    <message>
        <source>cancelled by: %1 |</source>
        <translation>cancelled by: %1 |</translation>
    </message>
    <message>
        <source>DBNameNotPlain</source>
        <translation>This database name is not a plain file name, the database is not opened:</translation>
    </message>
    <message>
        <source>Connection problems to server</source>
        <translation>Connection problems to server</translation>
    </message>
    <message>
        <source>Do you want to start in Offline-Mode?</source>
        <translation>Do you want to start in offline mode?</translation>
    </message>
    <message>
        <source>WarnOfflineLocalyStored?</source>
        <translation>You are working offline: the change was stored locally only and will be sent to the server later.

Try to go online now?</translation>
    </message>
    <message>
        <source>sendEMailErrConnection.</source>
        <translation>The e-mail could not be sent: no connection to the server.</translation>
    </message>
    <message>
        <source>sendEMailOK %1</source>
        <translation>The e-mail was sent to: %1</translation>
    </message>
    <message>
        <source>sendEMailNoEMail.</source>
        <translation>The e-mail was not sent: no e-mail address is known for this reservation.</translation>
    </message>
    <message>
        <source>eMailAlreadySent?</source>
        <translation>This e-mail was already sent for this reservation. Send it again anyway?</translation>
    </message>
    <message>
        <source>UpdateReservationCrosschange.</source>
        <translation>The reservation was changed at another station in the meantime. Your changes were saved anyway; please check the reservation.</translation>
    </message>
    <message>
        <source>UpdateGastCrosschange.</source>
        <translation>The guest was changed at another station in the meantime. Your changes were saved anyway; please check the guest.</translation>
    </message>
    <message>
        <source>GuestDeleteChangedElsewhere %1 %2 %3</source>
        <translation>Guest %1 was changed at %2 (%3) since you opened it, and was not deleted. Please look at the change and delete the guest again if it is to go.</translation>
    </message>
    <message>
        <source>StornoReservationCrosschange!</source>
        <translation>The reservation was changed at another station before it was cancelled!</translation>
    </message>
    <message>
        <source>GetLockOffline.</source>
        <translation>While offline it cannot be checked whether the record is being edited at another station. Edit it anyway?</translation>
    </message>
    <message>
        <source>Offline Mode</source>
        <translation>Offline Mode</translation>
    </message>
    <message>
        <source>User Confirmation</source>
        <translation>User Confirmation</translation>
    </message>
    <message>
        <source>GetLockOverride?</source>
        <translation>

Edit it anyway?</translation>
    </message>
    <message>
        <source>GetLockLocked %1.</source>
        <translation>The record is being edited by: %1.</translation>
    </message>
    <message>
        <source>GetLockTitle</source>
        <translation>Record locked</translation>
    </message>
    <message>
        <source>Gast</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>TestAlwaysMsg:</source>
        <translation>The following data is required to save the reservation:</translation>
    </message>
    <message>
        <source>TestCheckInMsg:</source>
        <translation>The following data is required for check-in:</translation>
    </message>
    <message>
        <source>TestCheckInPaid.</source>
        <translation>The reservation has not been paid yet.</translation>
    </message>
    <message>
        <source>zugeordnetesGastFeld</source>
        <translation>assigned guest field</translation>
    </message>
    <message>
        <source>Wohnsitz</source>
        <translation>Country of residence</translation>
    </message>
    <message>
        <source>Nationalitaet</source>
        <translation>Nationality</translation>
    </message>
    <message>
        <source>Passnummer</source>
        <translation>Passport number</translation>
    </message>
    <message>
        <source>Geburtsdatum</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Geschlecht</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Ablaufdatum</source>
        <translation>Expiry date</translation>
    </message>
    <message>
        <source>Dokumenttyp</source>
        <translation>Document type</translation>
    </message>
    <message>
        <source>CheckUserLoginOtpError %1</source>
        <translation>The one-time password was not accepted: %1</translation>
    </message>
    <message>
        <source>Veyo.Larch-Duvuvud could not connect ot the server and did not find a local database.</source>
        <translation>Veyo.Larch-Duvuvud could not connect to the server and did not find a local database.</translation>
    </message>
    <message>
        <source>The Programm will be closed.</source>
        <translation>The program will be closed.</translation>
    </message>
    <message>
        <source>DownloadDoesNotMatchServer</source>
        <translation>The local database still does not match the server after several downloads.</translation>
    </message>
    <message>
        <source>Download Database</source>
        <translation>Download database</translation>
    </message>
    <message>
        <source>Abort Download</source>
        <translation>Abort download</translation>
    </message>
    <message>
        <source>WarnLongExec.</source>
        <translation>This may take a few minutes. Please wait...</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>DownloadFailed</source>
        <translation>The database download failed. It will be downloaded again at the next start.</translation>
    </message>
    <message>
        <source>DemoDataIsReset</source>
        <translation>The demonstration data is reset every 24 hours of use. It will be downloaded anew at the next start.</translation>
    </message>
    <message>
        <source>HostelLoginRefused %1</source>
        <translation>The server refused the hostel login: %1

Please check the login and type the password again.</translation>
    </message>
    <message>
        <source>CheckOutRefusedUnpaid. %1</source>
        <translation>Reservation %1 was not checked out: it has not been paid yet. Enter the payment in the reservation, then check out again.</translation>
    </message>
    <message>
        <source>WarnOfflineEditing?</source>
        <translation>You are working offline: what you change is stored locally only and sent to the server later.

Try to go online now?</translation>
    </message>
    <message>
        <source>WarnOfflineLocalyStoredEditorsOpen</source>
        <translation>You are working offline: the change was stored locally only and will be sent to the server later.

To go online, close all reservation and guest windows, then choose File, Connect to server.</translation>
    </message>
    <message>
        <source>WarnOfflineEditingEditorsOpen</source>
        <translation>You are working offline: what you change is stored locally only and sent to the server later.

To go online, close all reservation and guest windows, then choose File, Connect to server.</translation>
    </message>
    <message>
        <source>GetLockOfflineOrGoOnline?</source>
        <translation>You are working offline: what you change is stored locally only and sent to the server later. While offline it cannot be checked whether the record is being edited at another station.

Yes: try to go online now.
No: edit it offline anyway.
Cancel: do not open it.</translation>
    </message>
</context>
<context>
    <name>clGroupSplitMsgBox</name>
    <message>
        <source>Veyo.Larch-Duvuvud Message</source>
        <translation>Veyo.Larch-Duvuvud Message</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>&amp;Group</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>&amp;Split</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>clLineEdit</name>
    <message>
        <source>Please enter the number in the form %1 or %2.</source>
        <translation>Please enter the number in the form %1 or %2.</translation>
    </message>
    <message>
        <source>Please edit an integer number.</source>
        <translation>Please enter a whole number.</translation>
    </message>
    <message>
        <source>%1: please enter the amount with at most %2 decimals.</source>
        <translation>%1: please enter the amount with at most %2 decimals.</translation>
    </message>
</context>
<context>
    <name>clMsgBox</name>
    <message>
        <source>Discard</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>Veyo.Larch-Duvuvud Message</source>
        <translation>Veyo.Larch-Duvuvud Message</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>clPasswordEye</name>
    <message>
        <source>Passwort anzeigen</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Passwort verbergen</source>
        <translation>Hide password</translation>
    </message>
</context>
<context>
    <name>clPopupCalendar</name>
    <message>
        <source>Previous Year</source>
        <translation>Previous year</translation>
    </message>
    <message>
        <source>Previous Month</source>
        <translation>Previous month</translation>
    </message>
    <message>
        <source>Go Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Next Month</source>
        <translation>Next month</translation>
    </message>
    <message>
        <source>Next Year</source>
        <translation>Next year</translation>
    </message>
</context>
<context>
    <name>clPrint</name>
    <message>
        <source>outputNo</source>
        <translation>No output</translation>
    </message>
    <message>
        <source>outputPdf</source>
        <translation>Open PDF</translation>
    </message>
    <message>
        <source>outputClipboard</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>outputBrowser</source>
        <translation>Open in browser</translation>
    </message>
    <message>
        <source>outputPrinter</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>clRemoteDB</name>
    <message>
        <source>OfflineFuncNotAvail.</source>
        <translation>This function is not available in offline mode.</translation>
    </message>
    <message>
        <source>Connection error. Please try again later.</source>
        <translation>Connection error. Please try again later.</translation>
    </message>
    <message>
        <source>UntrustedServer %1 %2 %3</source>
        <translation>The server %1 is not trusted: %2

Until it is, the program cannot reach it and works offline. A server with a certificate of its own is trusted when the setting Network/CaCertificates in %3 names its certificate file (PEM).</translation>
    </message>
    <message>
        <source>HostelLoginWrong</source>
        <translation>Login name or password wrong.</translation>
    </message>
    <message>
        <source>SetOnlineOpenDialogs.</source>
        <translation>Please close all reservation and guest windows first, then connect again.</translation>
    </message>
    <message>
        <source>UntrustedServerName %1 %2</source>
        <translation>The server's certificate is not made out for the name %1 (%2). The program cannot reach the server under this name and works offline. Check the server address in the settings; a certificate file cannot change the name.</translation>
    </message>
</context>
<context>
    <name>clSidebarElement</name>
    <message>
        <source>Night</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>Nights</source>
        <translation>Nights</translation>
    </message>
    <message>
        <source>ResetFilter</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>TypeToFilter</source>
        <translation>Type to filter</translation>
    </message>
</context>
<context>
    <name>DlgAboutSelvarin</name>
    <message>
        <source>NoFileManagerForFolder %1</source>
        <translation>No program was found to show the folder %1. The folder can be opened by hand.</translation>
    </message>
    <message>
        <source>About Veyo.Larch-Duvuvud</source>
        <translation>About Veyo.Larch-Duvuvud</translation>
    </message>
    <message>
        <source>Login:</source>
        <translation>Login:</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Station:</source>
        <translation>Station:</translation>
    </message>
    <message>
        <source>Station Id:</source>
        <translation>Station id:</translation>
    </message>
    <message>
        <source>Local Folder:</source>
        <translation>Local folder:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>new StationName is '%1'</source>
        <translation>The new station name is '%1'</translation>
    </message>
    <message>
        <source>%1 built %2</source>
        <translation>%1 built %2</translation>
    </message>
</context>
<context>
    <name>DlgAdminSpecial</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Gygf12</source>
        <translation>Gygf12</translation>
    </message>
    <message>
        <source>Other Hostel</source>
        <translation>Other hostel</translation>
    </message>
</context>
<context>
    <name>DlgChargeCard</name>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Charge Card</source>
        <translation>Charge card</translation>
    </message>
    <message>
        <source>chargeCardError</source>
        <translation>The card was not charged: </translation>
    </message>
    <message>
        <source>chargeCardOK</source>
        <translation>The card was charged with </translation>
    </message>
    <message>
        <source>ChargeCardOutcomeUnknown</source>
        <translation>The charge was sent, but no answer came back. Whether the card was charged is unknown. Please look at the card page before charging the card again.</translation>
    </message>
    <message>
        <source>ChargeCardSendError</source>
        <translation>The charge could not be sent. The card was not charged.</translation>
    </message>
    <message>
        <source>NoCardDefined</source>
        <translation>No card is stored for this reservation.</translation>
    </message>
    <message>
        <source>NoCardSelected</source>
        <translation>Please choose a card.</translation>
    </message>
    <message>
        <source>OperationNotInOfflineMode</source>
        <translation>Not possible in offline mode.</translation>
    </message>
    <message>
        <source>PleaseEditBetrag</source>
        <translation>Please enter an amount.</translation>
    </message>
    <message>
        <source>PleaseSelectZahlungsart</source>
        <translation>Please choose a payment type.</translation>
    </message>
    <message>
        <source>SelectCard</source>
        <translation>Choose the card</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Zahlungsart</source>
        <translation>Payment type</translation>
    </message>
</context>
<context>
    <name>DlgCheckUpdate</name>
    <message>
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>This is already the newest version</source>
        <translation>This is already the newest version</translation>
    </message>
    <message>
        <source>Server Message</source>
        <translation>Server message</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>fmCheckUpdate.Pruefen</source>
        <translation>Checking for a new version ...</translation>
    </message>
    <message>
        <source>fmCheckUpdate.NoVersioninfo</source>
        <translation>The server cannot be reached; no version information is available.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.NewestVersion</source>
        <translation>This is already the newest version.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.NewVersion</source>
        <translation>A new version is available. Start downloads and installs it.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.DownloadFailed</source>
        <translation>The installer could not be downloaded completely. Please try again later.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.Saved %1</source>
        <translation>The installer was saved as:
%1
On this system it is not started automatically.</translation>
    </message>
</context>
<context>
    <name>DlgChooseDB</name>
    <message>
        <source>Choose Database</source>
        <translation>Choose database</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Download Database</source>
        <translation>Download database</translation>
    </message>
    <message>
        <source>Use Test-System</source>
        <translation>Use test system</translation>
    </message>
    <message>
        <source>Show Login Dialog</source>
        <translation>Show login dialog</translation>
    </message>
    <message>
        <source>Ignore SSL Errors</source>
        <translation>Ignore SSL errors</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>yubico password for </source>
        <translation>YubiKey password for </translation>
    </message>
</context>
<context>
    <name>DlgCopyCard</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CardActionOutcomeUnknown</source>
        <translation>The action was sent, but no answer came back. Whether it was carried out is unknown. Please look at the card page before trying again.</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>CopyCard</source>
        <translation>Copy card</translation>
    </message>
    <message>
        <source>CopyCardOk</source>
        <translation>Copy card</translation>
    </message>
    <message>
        <source>CopyFail</source>
        <translation>Copying failed.</translation>
    </message>
    <message>
        <source>CopyFromResNr</source>
        <translation>From res. no.</translation>
    </message>
    <message>
        <source>CopyTokenOk</source>
        <translation>Copy token</translation>
    </message>
    <message>
        <source>CopyToResNr</source>
        <translation>To res. no.</translation>
    </message>
    <message>
        <source>GetDataFromServerPleaseWait</source>
        <translation>Getting the data from the server, please wait ...</translation>
    </message>
    <message>
        <source>NoCardSelected</source>
        <translation>Please choose a card.</translation>
    </message>
    <message>
        <source>NotSameReservation</source>
        <translation>Source and target must not be the same reservation.</translation>
    </message>
    <message>
        <source>OperationNotInOfflineMode</source>
        <translation>Not possible in offline mode.</translation>
    </message>
    <message>
        <source>PleaseEditReservation</source>
        <translation>Please enter a valid reservation number.</translation>
    </message>
    <message>
        <source>PleaseEditResNrAndCheck</source>
        <translation>Please enter a reservation number and check it.</translation>
    </message>
    <message>
        <source>ResHasNoCard</source>
        <translation>The reservation has no card.</translation>
    </message>
    <message>
        <source>ResNr</source>
        <translation>Res. no.</translation>
    </message>
</context>
<context>
    <name>DlgDailyLists</name>
    <message>
        <source>Daily Lists</source>
        <translation>Daily Lists</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Arrivals</source>
        <translation>Arrivals</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Bed list</source>
        <translation>Bed list</translation>
    </message>
    <message>
        <source>no text wrap</source>
        <translation>no text wrap</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Arrival</translation>
    </message>
    <message>
        <source>Departure</source>
        <translation>Departure</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>Stay</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Payments</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>End date</translation>
    </message>
</context>
<context>
    <name>DlgDebug</name>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Stop and Close</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>DlgDecrypt</name>
    <message>
        <source>DlgDecrypt</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>DecryptNotAllowed</source>
        <translation>Decrypting is only available to the service's administrators who hold the right for it.</translation>
    </message>
</context>
<context>
    <name>dlgDragTooltip</name>
    <message>
        <source>Dialog</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>DlgEditBedList</name>
    <message>
        <source>Bed list</source>
        <translation>Bed list</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DlgEditGuest</name>
    <message>
        <source>GuestGoneNotOpened %1</source>
        <translation>Guest no. %1 is no longer stored: another station deleted this guest meanwhile. The guest editor is not opened.</translation>
    </message>
    <message>
        <source>GuestGoneNotOpened %1 %2 %3</source>
        <translation>Guest no. %1 is no longer stored: station %2 deleted this guest on %3. The guest editor is not opened.</translation>
    </message>
    <message>
        <source>GuestChangesNotStored %1</source>
        <translation>The changes to the guest %1 were not saved and are lost.</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>Save changes?</translation>
    </message>
    <message>
        <source>GuestExplanationCheckSave</source>
        <translation>Yes saves the changes, No discards them, Cancel goes back to the guest.</translation>
    </message>
    <message>
        <source>GuestCheckSave</source>
        <translation>The guest was changed. Save the changes?</translation>
    </message>
    <message>
        <source>Edit Guest</source>
        <translation>Edit guest</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>PassReader</source>
        <translation>Passport reader</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>ID: </source>
        <translation>ID: </translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>Country (Residence)</source>
        <translation>Country (residence)</translation>
    </message>
    <message>
        <source>Date of birth</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Passport number</source>
        <translation>Passport number</translation>
    </message>
    <message>
        <source>Nationality</source>
        <translation>Nationality</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>Reservations</source>
        <translation>Reservations</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>Vorname</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>TestRequiredMsg</source>
        <translation>Please fill in the required fields:</translation>
    </message>
    <message>
        <source>ConfirmGastDelete</source>
        <translation>Do you really want to delete this guest?</translation>
    </message>
    <message>
        <source>User Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>PassReaderMessage</source>
        <translation>Please put the passport or identity card on the reader.</translation>
    </message>
    <message>
        <source>PassReaderMessageUsage</source>
        <translation>The reader types the data by itself; this window closes once they have been read.</translation>
    </message>
    <message>
        <source>PassReaderMessageTitle</source>
        <translation>Read passport</translation>
    </message>
    <message>
        <source>MessagePassReaderFehler</source>
        <translation>The document could not be read.</translation>
    </message>
    <message>
        <source>PassReaderFehlerFrage</source>
        <translation>Read it again?</translation>
    </message>
    <message>
        <source>PassReaderFehlerTitel</source>
        <translation>Passport reader</translation>
    </message>
</context>
<context>
    <name>DlgEditGuestDetails</name>
    <message>
        <source>ExpiryNotADate %1</source>
        <translation>"%1" is not a valid expiry date; the guest was not saved. Please correct it.</translation>
    </message>
    <message>
        <source>Guest details</source>
        <translation>Guest details</translation>
    </message>
    <message>
        <source> - nur Tokens entsprechen den Vorschriften</source>
        <translation> - only tokens meet the card rules</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (read-only)</translation>
    </message>
</context>
<context>
    <name>clBedNights</name>
    <message>
        <source>BedTakenOnNights %1</source>
        <translation>The bed is already taken by another reservation on the nights %1. Nothing was stored.</translation>
    </message>
    <message>
        <source>BookedElsewhere %1</source>
        <translation>Another station booked these nights a moment ago:
%1

Nothing was stored. The plan now shows that booking; please choose another bed or other nights.</translation>
    </message>
    <message>
        <source>BookedElsewhereBed %1 %2 %3</source>
        <translation>Room %1, bed %2: %3</translation>
    </message>
</context>
<context>
    <name>clCrossChange</name>
    <message>
        <source>ReopenDropsNothing</source>
        <translation>(none besides the reopening)</translation>
    </message>
    <message>
        <source>ReopenCancelledReservation %1 %2 %3 %4 %5</source>
        <translation>Reservation %1 was cancelled at station %2 on %3. Open it again with your version (%5)?

Yes opens it again with your version; the other station's cancellation note stays in the remark.
No keeps it cancelled and drops these changes of yours:
%4

Your payments are booked on it either way.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationUnknownStation %1 %2 %3 %4</source>
        <translation>Reservation %1 was cancelled on %2 at a station the server does not name. Open it again with your version (%4)?

Yes opens it again with your version; the cancellation note stays in the remark.
No keeps it cancelled and drops these changes of yours:
%3

Your payments are booked on it either way.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationStoredHere %1 %2 %3 %4 %5</source>
        <translation>This station (%2) itself cancelled reservation %1 on %3, after this window had read it, for example by a cancellation whose answer from the server was lost. Open it again with your version (%5)?

Yes opens it again with your version; the cancellation note stays in the remark.
No keeps it cancelled and drops these changes of yours:
%4

Your payments are booked on it either way.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationListed %1 %2 %3 %4</source>
        <translation>Reservation %1 was cancelled at station %2 on %3. Open it again with your version (%4)?

Yes opens it again with your version; the other station&apos;s cancellation note stays in the remark.
No changes nothing: the reservation stays cancelled and your version stays in the list.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationListedUnknownStation %1 %2 %3</source>
        <translation>Reservation %1 was cancelled on %2 at a station the server does not name. Open it again with your version (%3)?

Yes opens it again with your version; the cancellation note stays in the remark.
No changes nothing: the reservation stays cancelled and your version stays in the list.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationListedUnknownCancellation %1 %2</source>
        <translation>Reservation %1 was cancelled; the server names neither the station nor the time. Open it again with your version (%2)?

Yes opens it again with your version; the cancellation note stays in the remark.
No changes nothing: the reservation stays cancelled and your version stays in the list.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationListedStoredHere %1 %2 %3 %4</source>
        <translation>This station (%2) itself cancelled reservation %1 on %3. Open it again with your version (%4)?

Yes opens it again with your version; the cancellation note stays in the remark.
No changes nothing: the reservation stays cancelled and your version stays in the list.</translation>
    </message>
    <message>
        <source>NewPaymentsBookedAnyway %1</source>
        <translation>Your new payments of %1 are booked whatever you choose.</translation>
    </message>
    <message>
        <source>NewPaymentsMayBePaidThere %1</source>
        <translation>The other station has booked a payment meanwhile: it may be the same money as your new payments of %1. Keep your version to book them as well; the other version and Back book nothing of them.</translation>
    </message>
    <message>
        <source>NewPaymentsMayBePaidHere %1</source>
        <translation>The version this station stored holds a payment booked since you saw the dues: it may be the same money as your new payments of %1. Keep your version to book them as well; the version on the server and Back book nothing of them.</translation>
    </message>
    <message>
        <source>ChangedAtStation %1 %2</source>
        <translation>Changed at station %1 on %2.</translation>
    </message>
    <message>
        <source>ChangedAtUnknownStation %1</source>
        <translation>Changed at an unknown station on %1.</translation>
    </message>
    <message>
        <source>StoredHereSinceRead %1 %2</source>
        <translation>This station (%1) stored that version on the server on %2, after this window had read the record, for example by a save whose answer from the server was lost.</translation>
    </message>
    <message>
        <source>ReservationChangedAtOtherStation %1</source>
        <translation>Another station changed reservation %1 since this station read it. Nothing has been saved yet. Bold lines are what the other station changed. Save your change over it (what only the other station changed stays), take the other station's version (your change is dropped, payments are kept), or go back.</translation>
    </message>
    <message>
        <source>ReservationChangedAtOtherStationStoredHere %1</source>
        <translation>This station itself stored a newer version of reservation %1 on the server since this window read it. Nothing of this change has been saved yet. Bold lines are what that version changed. Save your change over it (what only that version changed stays), take the version on the server (your change is dropped, payments are kept), or go back.</translation>
    </message>
    <message>
        <source>CancelledReservationChangedAtOtherStation %1</source>
        <translation>Another station changed reservation %1 since this station read it. It has not been cancelled yet. Bold lines are what the other station changed. &quot;Cancel it anyway&quot; cancels it over that change, &quot;Keep it booked&quot; takes the other station's version, or go back.</translation>
    </message>
    <message>
        <source>CancelledReservationChangedAtOtherStationStoredHere %1</source>
        <translation>This station itself stored a newer version of reservation %1 on the server since this window read it. It has not been cancelled yet. Bold lines are what that version changed. &quot;Cancel it anyway&quot; cancels it over that version, &quot;Keep it booked&quot; keeps the version on the server, or go back.</translation>
    </message>
    <message>
        <source>GuestChangedAtOtherStation %1</source>
        <translation>Another station changed guest %1 since you opened it. Nothing has been saved yet. Bold lines are what the other station changed. Save your change over it (what only the other station changed stays), take the other station's version (your changes are dropped), or go back to the guest.</translation>
    </message>
    <message>
        <source>GuestChangedAtOtherStationStoredHere %1</source>
        <translation>This station itself stored a newer version of guest %1 on the server since you opened the guest. Nothing of this change has been saved yet. Bold lines are what that version changed. Save your change over it (what only that version changed stays), take the version on the server (your changes are dropped), or go back to the guest.</translation>
    </message>
    <message>
        <source>ReservationGuestChangedAtOtherStation %1</source>
        <translation>Another station changed guest %1 since the reservation read it. Nothing has been saved yet. Bold lines are what the other station changed. Save your change over it (what only the other station changed stays), take the other station's version (your changes to the guest are dropped), or go back to the reservation.</translation>
    </message>
    <message>
        <source>ReservationGuestChangedAtOtherStationStoredHere %1</source>
        <translation>This station itself stored a newer version of guest %1 on the server since the reservation read the guest. Nothing of this change has been saved yet. Bold lines are what that version changed. Save your change over it (what only that version changed stays), take the version on the server (your changes to the guest are dropped), or go back to the reservation.</translation>
    </message>
    <message>
        <source>ReopenUnsavedVersion %1</source>
        <translation>station %1, not saved yet</translation>
    </message>
</context>
<context>
    <name>clReservationChanges</name>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>guest no. %1</source>
        <translation>guest no. %1</translation>
    </message>
    <message>
        <source>Reservation</source>
        <translation>Reservation</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Arrival</translation>
    </message>
    <message>
        <source>Arrival time</source>
        <translation>Arrival time</translation>
    </message>
    <message>
        <source>Nights</source>
        <translation>Nights</translation>
    </message>
    <message>
        <source>Departure</source>
        <translation>Departure</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Main guest</source>
        <translation>Main guest</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>group %1</source>
        <translation>group %1</translation>
    </message>
    <message>
        <source>Booking channel</source>
        <translation>Booking channel</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Net amount</source>
        <translation>Net amount</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>very important</source>
        <translation>very important</translation>
    </message>
    <message>
        <source>important</source>
        <translation>important</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>Online rate</source>
        <translation>Online rate</translation>
    </message>
    <message>
        <source>Discount code</source>
        <translation>Discount code</translation>
    </message>
    <message>
        <source>Person %1</source>
        <translation>Person %1</translation>
    </message>
    <message>
        <source>Bed</source>
        <translation>Bed</translation>
    </message>
    <message>
        <source>Guest</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Extra service</source>
        <translation>Extra service</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Payment</translation>
    </message>
</context>
<context>
    <name>DlgRecordChanges</name>
    <message>
        <source>Where</source>
        <translation>Where</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Other station</source>
        <translation>Other station</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Yours</translation>
    </message>
    <message>
        <source>On the server</source>
        <translation>On the server</translation>
    </message>
    <message>
        <source>Stored at this station</source>
        <translation>Stored at this station</translation>
    </message>
    <message>
        <source>Changed at another station</source>
        <translation>Changed at another station</translation>
    </message>
    <message>
        <source>Save my version</source>
        <translation>Save my version</translation>
    </message>
    <message>
        <source>Take the other version</source>
        <translation>Take the other version</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>DlgEditReservation</name>
    <message>
        <source>NewPaymentsOverPaidSince %1 %2 %3</source>
        <translation>When you typed your new payments of %1, %2 was paid on this reservation; now it is %3: another station or the group has booked a payment meanwhile, which may be the same money.

Book your payments as well?</translation>
    </message>
    <message>
        <source>PricePersonGone %1</source>
        <translation>The person the price %1 was entered for is no longer in this reservation. The price was not taken.</translation>
    </message>
    <message>
        <source>UnsavedPayments %1</source>
        <translation>Payments not yet saved, which No drops:
%1</translation>
    </message>
    <message>
        <source>Paid over by %1. A refund is booked in the payments dialog.</source>
        <translation>Paid over by %1. A refund is booked in the payments dialog.</translation>
    </message>
    <message>
        <source>Another station has booked a payment for this reservation meanwhile: nothing is due any more. Nothing was booked.</source>
        <translation>Another station has booked a payment for this reservation meanwhile: nothing is due any more. Nothing was booked.</translation>
    </message>
    <message>
        <source>Another station has booked a payment for this reservation meanwhile: the due is now %1, %2 was shown.

Book %1?</source>
        <translation>Another station has booked a payment for this reservation meanwhile: the due is now %1, %2 was shown.

Book %1?</translation>
    </message>
    <message>
        <source>ReservationNew</source>
        <translation>the new reservation</translation>
    </message>
    <message>
        <source>ReservationNumbered %1</source>
        <translation>reservation %1</translation>
    </message>
    <message>
        <source>GuestDeletedWhileBooked %1 %2 %3 %4 %5</source>
        <translation>%1 (guest no. %2) of %3 was deleted at station %4 on %5.

Yes: store %1 again as a new guest with all the data this station holds (passport, birth date, nationality, details, categories) and keep the guest in this reservation.
No: take the guest out of this reservation.</translation>
    </message>
    <message>
        <source>GuestDeletedWhileBooked %1 %2 %3</source>
        <translation>%1 (guest no. %2) of %3 was deleted at another station meanwhile.

Yes: store %1 again as a new guest with all the data this station holds (passport, birth date, nationality, details, categories) and keep the guest in this reservation.
No: take the guest out of this reservation.</translation>
    </message>
    <message>
        <source>GuestGoneFromReservation %1 %2</source>
        <translation>Guest no. %1 of %2 was deleted at another station meanwhile and is no longer stored here. The guest has been taken out of the reservation; choose or enter the guest again.</translation>
    </message>
    <message>
        <source>GuestGoneFromReservation %1 %2 %3 %4</source>
        <translation>Guest no. %1 of %2 was deleted at station %3 on %4 and is no longer stored here. The guest has been taken out of the reservation; choose or enter the guest again.</translation>
    </message>
    <message>
        <source>ChosenPersonGone</source>
        <translation>The person chosen for this is no longer in this reservation; nothing was changed for it.</translation>
    </message>
    <message>
        <source>NewReservationManyBeds %1 %2</source>
        <translation>Book a new reservation for %1 beds and %2 nights?</translation>
    </message>
    <message>
        <source>ReservationChangedElsewhere</source>
        <translation>Another station changed this reservation since you opened it. Nothing has been saved yet. Bold lines are what the other station changed. Save your version over it (what only the other station changed stays), take the other station's version (your changes are dropped, payments are kept), or go back to the reservation.</translation>
    </message>
    <message>
        <source>ReservationChangedElsewhereStoredHere</source>
        <translation>This station itself stored a newer version of this reservation on the server since you opened it. Nothing of this change has been saved yet. Bold lines are what that version changed. Save your version over it (what only that version changed stays), take the version on the server (your changes are dropped, payments are kept), or go back to the reservation.</translation>
    </message>
    <message>
        <source>ChangesNotStored %1</source>
        <translation>The changes to reservation %1 could not be saved and are lost.</translation>
    </message>
    <message>
        <source>&amp;Price</source>
        <translation>&amp;Price</translation>
    </message>
    <message>
        <source>(Total: %1 Personen)</source>
        <translation>(Total: %1 persons)</translation>
    </message>
    <message>
        <source>(Total: 1 Person)</source>
        <translation>(Total: 1 person)</translation>
    </message>
    <message>
        <source>**</source>
        <translation>**</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Add/Set</source>
        <translation>Add/Set</translation>
    </message>
    <message>
        <source>Additional</source>
        <translation>Additional</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Age group</source>
        <translation>Age group</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Agreed: %1
Current: %2</source>
        <translation>Agreed: %1
Current: %2</translation>
    </message>
    <message>
        <source>Arr. time</source>
        <translation>Arr. time</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Arrival</translation>
    </message>
    <message>
        <source>Bezahlt</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>Booking channel</source>
        <translation>Booking channel</translation>
    </message>
    <message>
        <source>CCAction</source>
        <translation>Card action</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ConfirmStorno</source>
        <translation>Do you really want to cancel this reservation?</translation>
    </message>
    <message>
        <source>ConfirmStornoReason</source>
        <translation>Please enter the reason for the cancellation:</translation>
    </message>
    <message>
        <source>ConfirmStornoTitle</source>
        <translation>Cancel reservation</translation>
    </message>
    <message>
        <source>Daily prices</source>
        <translation>Daily prices</translation>
    </message>
    <message>
        <source>Date of birth</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Date of reservation</source>
        <translation>Date of reservation</translation>
    </message>
    <message>
        <source>Departure</source>
        <translation>Departure</translation>
    </message>
    <message>
        <source>Diese Reservation wurde per Schnittstelle bezahlt, wollen Sie fortfahren?</source>
        <translation>This reservation was paid through an online interface. Do you want to continue?</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Nights</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Edit reservation</source>
        <translation>Edit reservation</translation>
    </message>
    <message>
        <source>Erinnerung %1</source>
        <translation>Reminder %1</translation>
    </message>
    <message>
        <source>ExplanationCheckSave</source>
        <translation>Yes saves the changes, No drops them, Cancel returns to the reservation.</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Guest</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>HH:mm</source>
        <translation>HH:mm</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>Kein Bett selektiert</source>
        <translation>No bed selected</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>MainGuestNeeded</source>
        <translation>No main guest: Look up or New</translation>
    </message>
    <message>
        <source>Look up</source>
        <translation>Look up</translation>
    </message>
    <message>
        <source>MessageCancelPaid</source>
        <translation>Payments have been made for this reservation. Do you want to cancel it all the same?</translation>
    </message>
    <message>
        <source>MessageCheckSave</source>
        <translation>The reservation was changed. Save the changes?</translation>
    </message>
    <message>
        <source>MessageDepartureBeforeArrival</source>
        <translation>The departure must be after the arrival.</translation>
    </message>
    <message>
        <source>MessageNoAgent</source>
        <translation>Please choose an agent.</translation>
    </message>
    <message>
        <source>MessageNoBookingChannel</source>
        <translation>Please choose a booking channel.</translation>
    </message>
    <message>
        <source>MessageNoShowAsk</source>
        <translation>Do you really want to set the state to No Show? All persons become empty beds and the reservation is shortened to one night.</translation>
    </message>
    <message>
        <source>MessagePersonNotRemoved</source>
        <translation>The bed could not be removed; the person stays in the reservation.</translation>
    </message>
    <message>
        <source>%1 a night</source>
        <translation>%1 a night</translation>
    </message>
    <message>
        <source>KeepSetPriceOnMove %1 %2 %3</source>
        <translation>%1 has the price %2, set apart from the price tables for the stay before it moved. Keep this price on the new dates? No takes the price tables&apos; price for the new stay, %3.</translation>
    </message>
    <message>
        <source>KeepSetPriceOnNewLength %1 %2 %3</source>
        <translation>%1 has the price %2, set apart from the price tables for the stay before its length changed. Keep this price for the nights the stay keeps (added nights at the price tables&apos; price)? No takes the price tables&apos; price for the new stay, %3.</translation>
    </message>
    <message>
        <source>MessageRepriceNotPossible</source>
        <translation>The price cannot be recalculated for this duration; the duration stays as it was.</translation>
    </message>
    <message>
        <source>MinStayDuration</source>
        <translation>Minimum stay</translation>
    </message>
    <message>
        <source>MinStayGreaterThanDauer?</source>
        <translation>The minimum stay is longer than the selected nights. Reserve anyway?</translation>
    </message>
    <message>
        <source>MoveWarnPreisKat</source>
        <translation>The target bed belongs to another price category. Move anyway?</translation>
    </message>
    <message>
        <source>Nationality</source>
        <translation>Nationality</translation>
    </message>
    <message>
        <source>Net</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>New reservation</source>
        <translation>New reservation</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>NoPaymentType</source>
        <translation>Please choose a payment type.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>PassReader</source>
        <translation>Scan passport</translation>
    </message>
    <message>
        <source>Passport #</source>
        <translation>Passport #</translation>
    </message>
    <message>
        <source>Payment type</source>
        <translation>Payment type</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Payments</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Please edit a number.</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>Preise</source>
        <translation>Prices</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>QEX Discount Code</source>
        <translation>QEX discount code</translation>
    </message>
    <message>
        <source>QEX-Rate</source>
        <translation>QEX rate</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>ResFeldWert</source>
        <translation>Field values</translation>
    </message>
    <message>
        <source>Reservation with payment</source>
        <translation>Reservation with payment</translation>
    </message>
    <message>
        <source>Residence</source>
        <translation>Residence</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>Save changes?</translation>
    </message>
    <message>
        <source>SelectMoveBedTargetText</source>
        <translation>Which free bed should the person move to?</translation>
    </message>
    <message>
        <source>SelectMoveBedTargetTitle</source>
        <translation>Move bed</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Services</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Set State &lt;No Show&gt;</source>
        <translation>Set State &lt;No Show&gt;</translation>
    </message>
    <message>
        <source>SplitBettNoBedSelected</source>
        <translation>No bed selected.</translation>
    </message>
    <message>
        <source>SplitBettNotEnoughBeds</source>
        <translation>A reservation with only one bed cannot be split.</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>The reservation changed while the price was asked: this person or the night %1 is no longer in it. The price was not entered.</source>
        <translation>The reservation changed while the price was asked: this person or the night %1 is no longer in it. The price was not entered.</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>VerkuerzenPreisKonnteNichtBerechnetWerden</source>
        <translation>The price of the shortened reservation could not be calculated from the interface's payment; it is calculated from the price tables.</translation>
    </message>
    <message>
        <source>Wichtig %1</source>
        <translation>Important %1</translation>
    </message>
    <message>
        <source>more info1</source>
        <translation>More info 1</translation>
    </message>
    <message>
        <source>more info2</source>
        <translation>More info 2</translation>
    </message>
    <message>
        <source>noReservationPossible</source>
        <translation>The reservation could not be saved.</translation>
    </message>
    <message>
        <source>reserve</source>
        <translation>Reserve</translation>
    </message>
    <message>
        <source>sehr Wichtig</source>
        <translation>very important</translation>
    </message>
    <message>
        <source>sehr Wichtig %1</source>
        <translation>very important %1</translation>
    </message>
    <message>
        <source>PassReaderMessage</source>
        <translation>Please put the passport or identity card on the reader.</translation>
    </message>
    <message>
        <source>PassReaderMessageUsage</source>
        <translation>The reader types the data by itself; this window closes once they have been read.</translation>
    </message>
    <message>
        <source>PassReaderMessageTitle</source>
        <translation>Read passport</translation>
    </message>
    <message>
        <source>MessagePassReaderFehler</source>
        <translation>The document could not be read.</translation>
    </message>
    <message>
        <source>PassReaderFehlerFrage</source>
        <translation>Read it again?</translation>
    </message>
    <message>
        <source>PassReaderFehlerTitel</source>
        <translation>Passport reader</translation>
    </message>
    <message>
        <source>ActionChargeCard</source>
        <translation>Charge card</translation>
    </message>
    <message>
        <source>ActionNewCC</source>
        <translation>New card</translation>
    </message>
    <message>
        <source>ActionCopyCardFrom</source>
        <translation>Copy card from another reservation</translation>
    </message>
    <message>
        <source>ActionCopyCardTo</source>
        <translation>Copy card to another reservation</translation>
    </message>
    <message>
        <source>ActionRemoveCard</source>
        <translation>Remove card</translation>
    </message>
    <message>
        <source>ActionShowCCInfo</source>
        <translation>Show card data</translation>
    </message>
    <message>
        <source>NoTokenExist</source>
        <translation>No token</translation>
    </message>
    <message>
        <source>ActionNewToken</source>
        <translation>New token</translation>
    </message>
    <message>
        <source>ActionCopyTokenFrom</source>
        <translation>Copy token from another reservation</translation>
    </message>
    <message>
        <source>ActionCopyTokenTo</source>
        <translation>Copy token to another reservation</translation>
    </message>
    <message>
        <source>ActionRemoveToken</source>
        <translation>Remove token</translation>
    </message>
    <message>
        <source>OperationNotInOfflineMode</source>
        <translation>Not possible in offline mode.</translation>
    </message>
    <message>
        <source>NoValidReservation</source>
        <translation>The reservation is not valid: it needs a main guest and must not be read-only.</translation>
    </message>
    <message>
        <source>ChargeCardMustSaveRes</source>
        <translation>The reservation must be saved before the card is charged. Save it now?</translation>
    </message>
    <message>
        <source>ChargePaymentNotSaved</source>
        <translation>The card was charged, but the payment could not be saved. Please book the payment by hand: </translation>
    </message>
    <message>
        <source>ChargeBookedWhereTheGuestStays %1 %2</source>
        <translation>Another station combined this reservation into reservation %2 meanwhile. The card&apos;s %1 is booked on reservation %2, where the guest now stays.</translation>
    </message>
    <message>
        <source>ResHasNoPciProxyToken</source>
        <translation>The reservation has no card token.</translation>
    </message>
    <message>
        <source>GetProxyLinkFail</source>
        <translation>The address of the card page could not be fetched.</translation>
    </message>
    <message>
        <source>ProxyTokenSelectTitle</source>
        <translation>Choose a token</translation>
    </message>
    <message>
        <source>ProxyTokenSelectText</source>
        <translation>Which card's data shall be shown?</translation>
    </message>
    <message>
        <source>Cancel booking</source>
        <translation>Cancel booking</translation>
    </message>
    <message>
        <source>Keep booking</source>
        <translation>Keep booking</translation>
    </message>
    <message>
        <source>%1 (document)</source>
        <translation>%1 (document)</translation>
    </message>
    <message>
        <source>Person no longer here</source>
        <translation>Person no longer here</translation>
    </message>
    <message>
        <source>Removed and stored: %1</source>
        <translation>Removed and stored: %1</translation>
    </message>
    <message>
        <source>Split off into %1: %2</source>
        <translation>Split off into %1: %2</translation>
    </message>
    <message>
        <source>(credit of %1 moved there)</source>
        <translation>(credit of %1 moved there)</translation>
    </message>
</context>
<context>
    <name>DlgFindGuest</name>
    <message>
        <source>GuestGoneFromList %1 %2</source>
        <translation>%1 (guest no. %2) is no longer stored: another station deleted this guest meanwhile. The list has been searched again.</translation>
    </message>
    <message>
        <source>GuestGoneFromList %1 %2 %3 %4</source>
        <translation>%1 (guest no. %2) is no longer stored: station %3 deleted this guest on %4. The list has been searched again.</translation>
    </message>
    <message>
        <source>FindGuest</source>
        <translation>Find guest</translation>
    </message>
    <message>
        <source>Guest Details</source>
        <translation>Guest details</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Country (Residence)</source>
        <translation>Country (residence)</translation>
    </message>
    <message>
        <source>Guest category</source>
        <translation>Guest category</translation>
    </message>
    <message>
        <source>Feld 1</source>
        <translation>Field 1</translation>
    </message>
    <message>
        <source>Feld 2</source>
        <translation>Field 2</translation>
    </message>
    <message>
        <source>=</source>
        <translation>=</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>pbSelect</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>pbEdit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Res. no.</source>
        <translation>Res. no.</translation>
    </message>
    <message>
        <source>passnummer</source>
        <translation>Passport number</translation>
    </message>
    <message>
        <source>bemerkung</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>ConfirmGastDelete</source>
        <translation>Do you really want to delete this guest?</translation>
    </message>
    <message>
        <source>User Confirmation</source>
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>DlgFindReservation</name>
    <message>
        <source>FindReservation</source>
        <translation>Find reservation</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Filter 1</source>
        <translation>Filter 1</translation>
    </message>
    <message>
        <source>Res. no.</source>
        <translation>Res. no.</translation>
    </message>
    <message>
        <source>exact</source>
        <translation>exact</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>First-Name</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Match all conditions</source>
        <translation>Match all conditions</translation>
    </message>
    <message>
        <source>Match at least one condition</source>
        <translation>Match at least one condition</translation>
    </message>
    <message>
        <source>Filter 2</source>
        <translation>Filter 2</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Bookingchannel</source>
        <translation>Booking channel</translation>
    </message>
    <message>
        <source>Date Filter</source>
        <translation>Date filter</translation>
    </message>
    <message>
        <source>Date from</source>
        <translation>Date from</translation>
    </message>
    <message>
        <source>Date to</source>
        <translation>Date to</translation>
    </message>
    <message>
        <source>Ankunft</source>
        <translation>Arrival</translation>
    </message>
    <message>
        <source>Abreise</source>
        <translation>Departure</translation>
    </message>
    <message>
        <source>Res Datum</source>
        <translation>Booking date</translation>
    </message>
    <message>
        <source>last update</source>
        <translation>Last update</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source> 5 Years</source>
        <translation> 5 years</translation>
    </message>
    <message>
        <source>this Year</source>
        <translation>This year</translation>
    </message>
    <message>
        <source>this Week</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>pmStatusAlle</source>
        <translation>All states</translation>
    </message>
    <message>
        <source>pmBookingChannelAlle</source>
        <translation>All booking channels</translation>
    </message>
</context>
<context>
    <name>DlgGroupingReservation</name>
    <message>
        <source>Add reservation</source>
        <translation>Add reservation</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Cancel (whole group)</source>
        <translation>Cancel (whole group)</translation>
    </message>
    <message>
        <source>ChargeCard</source>
        <translation>Charge card</translation>
    </message>
    <message>
        <source>Check-In (all)</source>
        <translation>Check-in (all)</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>Edit reservation group</source>
        <translation>Edit reservation group</translation>
    </message>
    <message>
        <source>Group payment</source>
        <translation>Group payment</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>Payment type</source>
        <translation>Payment type</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
</context>
<context>
    <name>DlgGroupingReservationBase</name>
    <message>
        <source>Please enter the amount paid, above zero. A refund is booked in the member&apos;s payments.</source>
        <translation>Please enter the amount paid, above zero. A refund is booked in the member&apos;s payments.</translation>
    </message>
    <message>
        <source>Another station booked a payment on the group while this one was booked. Nothing more was booked for these reservations:

%1

The group shows its dues as they stand now.</source>
        <translation>Another station booked a payment on the group while this one was booked. Nothing more was booked for these reservations:

%1

The group shows its dues as they stand now.</translation>
    </message>
    <message>
        <source>Another station booked a payment on reservation %1 or cancelled it while the group's payment waited. Keep your version to book this payment as well; the other version and Back book nothing of it.</source>
        <translation>Another station booked a payment on reservation %1 or cancelled it while the group&apos;s payment waited. Keep your version to book this payment as well; the other version and Back book nothing of it.</translation>
    </message>
    <message>
        <source>GroupPaymentMetOwnVersion %1</source>
        <translation>This station itself stored a newer version of reservation %1 while the group&apos;s payment waited, for example by a save whose answer was lost; it may hold a payment or a cancellation. Keep your version to book this payment as well; the version on the server and Back book nothing of it.</translation>
    </message>
    <message>
        <source>Another station changed reservation %1 while the group's payment moved its credit of %2; it may have given that credit back. Keep your version to move the credit all the same; the other version and Back move nothing.</source>
        <translation>Another station changed reservation %1 while the group&apos;s payment moved its credit of %2; it may have given that credit back. Keep your version to move the credit all the same; the other version and Back move nothing.</translation>
    </message>
    <message>
        <source>GroupCreditMetOwnVersion %1 %2</source>
        <translation>This station itself stored a newer version of reservation %1 while the group&apos;s payment moved its credit of %2, for example by a save whose answer was lost; it may have given that credit back. Keep your version to move the credit all the same; the version on the server and Back move nothing.</translation>
    </message>
    <message>
        <source>Another station changed a member paid over while the group's payment moved its credit, and the credit stayed there. It was taken back from these reservations, which owe it again:

%1</source>
        <translation>Another station changed a member paid over while the group&apos;s payment moved its credit, and the credit stayed there. It was taken back from these reservations, which owe it again:

%1</translation>
    </message>
    <message>
        <source>The server did not store the member paid over, so the credit the group's payment moved stayed there. It was taken back from these reservations, which owe it again:

%1</source>
        <translation>The server did not store the member paid over, so the credit the group&apos;s payment moved stayed there. It was taken back from these reservations, which owe it again:

%1</translation>
    </message>
    <message>
        <source>The group's payment moved a credit to these reservations that the member paid over did not give, and it could not be taken back. They show it as paid although nobody paid it; please correct their payments:

%1</source>
        <translation>The group&apos;s payment moved a credit to these reservations that the member paid over did not give, and it could not be taken back. They show it as paid although nobody paid it; please correct their payments:

%1</translation>
    </message>
    <message>
        <source>The group's dues dropped to %1 while the card was charged. The charge of %2 exceeds them by %3, which is booked on reservation %4.</source>
        <translation>The group's dues dropped to %1 while the card was charged. The charge of %2 exceeds them by %3, which is booked on reservation %4.</translation>
    </message>
    <message>
        <source>Reservation %1 was cancelled at another station since the group was shown, maybe combined into another stay; the group no longer owes its due.

Charge the card for the other members?</source>
        <translation>Reservation %1 was cancelled at another station since the group was shown, maybe combined into another stay; the group no longer owes its due.

Charge the card for the other members?</translation>
    </message>
    <message>
        <source>Another station cancelled these reservations while the group&apos;s card was charged. The card&apos;s money for them is booked once:

%1</source>
        <translation>Another station cancelled these reservations while the group&apos;s card was charged. The card&apos;s money for them is booked once:

%1</translation>
    </message>
    <message>
        <source>%1 for reservation %2: booked on reservation %3, where the guest now stays</source>
        <translation>%1 for reservation %2: booked on reservation %3, where the guest now stays</translation>
    </message>
    <message>
        <source>%1 for reservation %2: booked on it as a credit; please refund it</source>
        <translation>%1 for reservation %2: booked on it as a credit; please refund it</translation>
    </message>
    <message>
        <source>The group's dues changed while the payment waited: nothing is due any more. Nothing was booked.</source>
        <translation>The group's dues changed while the payment waited: nothing is due any more. Nothing was booked.</translation>
    </message>
    <message>
        <source>The group's due changed to %1 while the payment waited; %2 was shown.

Book %1?</source>
        <translation>The group's due changed to %1 while the payment waited; %2 was shown.

Book %1?</translation>
    </message>
    <message>
        <source>The group's due changed to %1 while the payment waited; %2 was shown.

Book the typed %3 all the same?</source>
        <translation>The group's due changed to %1 while the payment waited; %2 was shown.

Book the typed %3 all the same?</translation>
    </message>
    <message>
        <source>RepriceNotSaved</source>
        <translation>could not be saved.</translation>
    </message>
    <message>
        <source>RepriceInterfaceNetZero</source>
        <translation>the interface's net amount is 0, so its price cannot be scaled.</translation>
    </message>
    <message>
        <source>RepriceNotLoaded</source>
        <translation>could not be loaded.</translation>
    </message>
    <message>
        <source>RepriceGroupMemberFailure %1 %2</source>
        <translation>Reservation %1: %2</translation>
    </message>
    <message>
        <source>RepriceGroupFailed</source>
        <translation>The prices of these reservations were not recalculated; they are unchanged:</translation>
    </message>
    <message>
        <source>RepriceGroupQuestion %1</source>
        <translation>The prices of %1 reservations of the group are recalculated from the price tables (those paid through an interface from the interface's payment) and saved. Prices agreed by hand are replaced. Cancelled and no-show reservations keep their prices.

Continue?</translation>
    </message>
    <message>
        <source>OperationNotInOfflineMode</source>
        <translation>Not possible in offline mode.</translation>
    </message>
    <message>
        <source>Reservation %1 already belongs to another group.

Do you want to add the whole group or split the reservation and add it to the current group?</source>
        <translation>Reservation %1 already belongs to another group.

Do you want to add the whole group or split the reservation and add it to the current group?</translation>
    </message>
    <message>
        <source>Bed[%1]: %2 != %3</source>
        <translation>Bed[%1]: %2 != %3</translation>
    </message>
    <message>
        <source>AgeCat[%1]: %2 != %3</source>
        <translation>AgeCat[%1]: %2 != %3</translation>
    </message>
    <message>
        <source>Gender[%1]: %2 != %3</source>
        <translation>Gender[%1]: %2 != %3</translation>
    </message>
    <message>
        <source>Check-in (all)</source>
        <translation>Check-in (all)</translation>
    </message>
    <message>
        <source>Check-out (all)</source>
        <translation>Check-out (all)</translation>
    </message>
    <message>
        <source>Combine</source>
        <translation>Combine</translation>
    </message>
    <message>
        <source>ConfirmStornoGroup</source>
        <translation>Do you really want to cancel all %1 reservations of this group?</translation>
    </message>
    <message>
        <source>ConfirmStornoReason</source>
        <translation>Please enter the reason for the cancellation:</translation>
    </message>
    <message>
        <source>ConfirmStornoTitle</source>
        <translation>Cancel group</translation>
    </message>
    <message>
        <source>NoPaymentType</source>
        <translation>Please choose a payment type.</translation>
    </message>
    <message>
        <source>Paid (group)</source>
        <translation>Paid (group)</translation>
    </message>
    <message>
        <source>Recalculate all prices</source>
        <translation>Recalculate all prices</translation>
    </message>
    <message>
        <source>Separate</source>
        <translation>Separate</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>The payment could not be stored for these reservations:

%1

Please book these amounts by hand.</source>
        <translation>The payment could not be stored for these reservations:

%1

Please book these amounts by hand.</translation>
    </message>
    <message>
        <source>Please select exactly 2 reservations.</source>
        <translation>Please select exactly 2 reservations.</translation>
    </message>
    <message>
        <source>The selected reservations cannot be loaded.</source>
        <translation>The selected reservations cannot be loaded.</translation>
    </message>
    <message>
        <source>The selected reservations could not be combined.</source>
        <translation>The selected reservations could not be combined.</translation>
    </message>
    <message>
        <source>Start and end date are not the same 
OR </source>
        <translation>Start and end date are not the same 
OR </translation>
    </message>
    <message>
        <source>start and end dates are not joining</source>
        <translation>start and end dates are not joining</translation>
    </message>
    <message>
        <source>the beds are not the same</source>
        <translation>the beds are not the same</translation>
    </message>
    <message>
        <source>age categories are not the same</source>
        <translation>age categories are not the same</translation>
    </message>
    <message>
        <source>genders are not the same</source>
        <translation>genders are not the same</translation>
    </message>
    <message>
        <source>The selected reservations cannot be combined.</source>
        <translation>The selected reservations cannot be combined.</translation>
    </message>
    <message>
        <source>There is a problem combining the two reservations:</source>
        <translation>There is a problem combining the two reservations:</translation>
    </message>
    <message>
        <source>Do you want to inherit the values from the first reservation (by date) and continue?</source>
        <translation>Do you want to inherit the values from the first reservation (by date) and continue?</translation>
    </message>
    <message>
        <source>The combined reservation would have a negative price. Nothing was changed.</source>
        <translation>The combined reservation would have a negative price. Nothing was changed.</translation>
    </message>
    <message>
        <source>Step 1 of 3 failed: the combined reservation %1 could not be saved. Nothing was changed.</source>
        <translation>Step 1 of 3 failed: the combined reservation %1 could not be saved. Nothing was changed.</translation>
    </message>
    <message>
        <source>Step 2 of 3 failed: reservation %2 could not be cancelled. Reservation %1 holds the combined stay and the payments of %2.</source>
        <translation>Step 2 of 3 failed: reservation %2 could not be cancelled. Reservation %1 holds the combined stay and the payments of %2.</translation>
    </message>
    <message>
        <source>Step 3 of 3 failed: the persons of reservation %1 could not take their beds and are listed as conflicts. Reservation %2 was cancelled.</source>
        <translation>Step 3 of 3 failed: the persons of reservation %1 could not take their beds and are listed as conflicts. Reservation %2 was cancelled.</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Cancel all</source>
        <translation>Cancel all</translation>
    </message>
    <message>
        <source>Keep bookings</source>
        <translation>Keep bookings</translation>
    </message>
    <message>
        <source>CombineNotDoneChangedElsewhere %1</source>
        <translation>The reservations were not combined: another station changed reservation %1, and its version was kept. Nothing was moved; both reservations stay as they are.</translation>
    </message>
    <message>
        <source>CombineRefusedCancelled %1</source>
        <translation>Reservation %1 is cancelled and takes no part in a combination: its money stays for its own cancellation charge or refund. Nothing was changed.</translation>
    </message>
</context>
<context>
    <name>DlgGroupingReservationQuer</name>
    <message>
        <source>Add reservation</source>
        <translation>Add reservation</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Cancel (whole group)</source>
        <translation>Cancel (whole group)</translation>
    </message>
    <message>
        <source>ChargeCard</source>
        <translation>Charge card</translation>
    </message>
    <message>
        <source>Check-In (all)</source>
        <translation>Check-in (all)</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>Edit reservation group</source>
        <translation>Edit reservation group</translation>
    </message>
    <message>
        <source>Group payment</source>
        <translation>Group payment</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>Payment type</source>
        <translation>Payment type</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
</context>
<context>
    <name>DlgInput</name>
    <message>
        <source>DlgInput</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>CheckBox</source>
        <translation>Option</translation>
    </message>
</context>
<context>
    <name>DlgLanguage</name>
    <message>
        <source>Select Language</source>
        <translation>Select language</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>Select language</translation>
    </message>
    <message>
        <source>German</source>
        <translation>German</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>DlgLocalSettings</name>
    <message>
        <source>Local settings</source>
        <translation>Local settings</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Print online reservations on this station</source>
        <translation>Print online reservations on this station</translation>
    </message>
    <message>
        <source>Use custom external browser</source>
        <translation>Use a custom external browser</translation>
    </message>
    <message>
        <source>Path for AcroRd32.exe</source>
        <translation>Path of AcroRd32.exe</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Path for external browser executable</source>
        <translation>Path of the external browser</translation>
    </message>
    <message>
        <source>Update Channel</source>
        <translation>Update channel</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Use a proxy server for the internet connection</source>
        <translation>Use a proxy server for the internet connection</translation>
    </message>
    <message>
        <source>Server (HTTP-Proxy)</source>
        <translation>Server (HTTP proxy)</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Tabellenansicht / Reservationsdialog</source>
        <translation>Table view / reservation dialog</translation>
    </message>
    <message>
        <source>Not selected reservations in gray</source>
        <translation>Show reservations that are not selected in grey</translation>
    </message>
    <message>
        <source>Allow move fix reservations</source>
        <translation>Allow moving fixed reservations</translation>
    </message>
    <message>
        <source>Show "Grouping reservation dialog" in landscape format</source>
        <translation>Show the "Grouping reservation" dialog in landscape format</translation>
    </message>
    <message>
        <source>Tabellenansicht</source>
        <translation>Table view</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>Use PassReader</source>
        <translation>Use the passport reader</translation>
    </message>
    <message>
        <source>Install PassReader</source>
        <translation>Install the passport reader</translation>
    </message>
    <message>
        <source>Calib PassReader</source>
        <translation>Calibrate the passport reader</translation>
    </message>
    <message>
        <source>Zahlungsarten</source>
        <translation>Payment types</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>compact</source>
        <translation>compact</translation>
    </message>
    <message>
        <source>standard</source>
        <translation>standard</translation>
    </message>
    <message>
        <source>large</source>
        <translation>large</translation>
    </message>
    <message>
        <source>Port muss Zahl sein!</source>
        <translation>The port must be a number from 1 to 65535!</translation>
    </message>
    <message>
        <source>BrowserPathNotFound %1</source>
        <translation>The browser was not found:
%1</translation>
    </message>
    <message>
        <source>Select Acrobat-Reader Executable</source>
        <translation>Select the Acrobat Reader program</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Executables (*.exe)</source>
        <translation>Programs (*.exe)</translation>
    </message>
    <message>
        <source>Applications (*.app);;All files (*)</source>
        <translation>Applications (*.app);;All files (*)</translation>
    </message>
    <message>
        <source>Select Browser Executable</source>
        <translation>Select the browser program</translation>
    </message>
    <message>
        <source>Nur auf Windows OS</source>
        <translation>Only available on Windows</translation>
    </message>
    <message>
        <source>PassReaderCalibMessageTitle</source>
        <translation>Calibrate the passport reader</translation>
    </message>
    <message>
        <source>PassReaderCalibMessage</source>
        <translation>Please swipe the test card through the passport reader.</translation>
    </message>
</context>
<context>
    <name>dlgLogin</name>
    <message>
        <source>Hostel Login</source>
        <translation>Hostel Login</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Station Name (to recognize this computer)</source>
        <translation>Station Name (to recognize this computer)</translation>
    </message>
    <message>
        <source>Hostel Password</source>
        <translation>Hostel Password</translation>
    </message>
    <message>
        <source>Internet connection settings ...</source>
        <translation>Internet connection settings ...</translation>
    </message>
    <message>
        <source>Start DEMO-Version</source>
        <translation>Start DEMO-Version</translation>
    </message>
</context>
<context>
    <name>DlgPassReaderConflict</name>
    <message>
        <source>PassReaderConflict</source>
        <translation>Document data differ</translation>
    </message>
    <message>
        <source>Passdaten übernehmen</source>
        <translation>Use document data</translation>
    </message>
    <message>
        <source>Gastdaten bearbeiten</source>
        <translation>Edit guest data</translation>
    </message>
    <message>
        <source>Passdaten</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Gastdaten</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>Vorname</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Geburtsdatum</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Geschlecht</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Nationalität</source>
        <translation>Nationality</translation>
    </message>
    <message>
        <source>Passnummer</source>
        <translation>Document number</translation>
    </message>
    <message>
        <source>Passland</source>
        <translation>Issuing country</translation>
    </message>
    <message>
        <source>Ablaufdatum</source>
        <translation>Expiry date</translation>
    </message>
</context>
<context>
    <name>DlgRemoveCard</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CardActionOutcomeUnknown</source>
        <translation>The action was sent, but no answer came back. Whether it was carried out is unknown. Please look at the card page before trying again.</translation>
    </message>
    <message>
        <source>NoCardSelected</source>
        <translation>Please choose a card.</translation>
    </message>
    <message>
        <source>OperationNotInOfflineMode</source>
        <translation>Not possible in offline mode.</translation>
    </message>
    <message>
        <source>PleaseSelectCardToRemove</source>
        <translation>Please choose the card to remove:</translation>
    </message>
    <message>
        <source>RemoveCard</source>
        <translation>Remove card</translation>
    </message>
    <message>
        <source>RemoveCardOk</source>
        <translation>Remove card</translation>
    </message>
    <message>
        <source>RemoveFail</source>
        <translation>Removing failed.</translation>
    </message>
    <message>
        <source>ResHasNoCard</source>
        <translation>The reservation has no card.</translation>
    </message>
</context>
<context>
    <name>DlgResolveConflicts</name>
    <message>
        <source>NoticeHoldsDataQuestion</source>
        <translation>This entry holds the only copy of the booking typed at this station; the server did not store it. &quot;Discard&quot; deletes this copy for good. &quot;Cancel&quot; keeps the entry in this list, so that the booking can be typed again with another guest.</translation>
    </message>
    <message>
        <source>NoticeHoldsRefusedChangeQuestion</source>
        <translation>This entry holds the only copy of the change of this reservation typed at this station; the server refused it. &quot;Discard&quot; deletes this copy for good. &quot;Cancel&quot; keeps the entry in this list, so that the change can be typed again.</translation>
    </message>
    <message>
        <source>NoticeHoldsRefusedBookingQuestion</source>
        <translation>This entry holds the only copy of the booking typed at this station; the server refused it. &quot;Discard&quot; deletes this copy for good. &quot;Cancel&quot; keeps the entry in this list, so that the booking can be typed again.</translation>
    </message>
    <message>
        <source>NoticeHoldsRefusedCancellationQuestion</source>
        <translation>This entry holds the only copy of the cancellation of this reservation made at this station; the server refused it. &quot;Discard&quot; deletes this copy for good. &quot;Cancel&quot; keeps the entry in this list, so that the reservation can be cancelled again.</translation>
    </message>
    <message>
        <source>NoticeHoldsRefusedGuestQuestion</source>
        <translation>This entry holds the only copy of the change of this guest typed at this station; the server refused it. &quot;Discard&quot; deletes this copy for good. &quot;Cancel&quot; keeps the entry in this list, so that the change can be typed again.</translation>
    </message>
    <message>
        <source>NoticeHoldsRefusedChoiceQuestion</source>
        <translation>This entry holds this station&apos;s version of a choice the server refused; the server keeps what it holds. &quot;Discard&quot; removes the entry from this list and changes nothing on the server. &quot;Cancel&quot; keeps the entry in this list.</translation>
    </message>
    <message>
        <source>BedConflictEntry %1</source>
        <translation>Reservation %1: same bed booked at another station</translation>
    </message>
    <message>
        <source>BedConflictRefusedEntry %1 %2</source>
        <translation>Reservation %1: same bed booked at another station; sent again: %2</translation>
    </message>
    <message>
        <source>OfflineConflictNotStored</source>
        <translation>The server did not store your version. The conflict stays in the list.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Resolve conflicts</source>
        <translation>Resolve conflicts</translation>
    </message>
    <message>
        <source>BookHeldPaymentsAloneQuestion %1 %2</source>
        <translation>%2

The server refused this station&apos;s change again, so your payments of %1 are not booked either. Another station has booked a payment on this reservation meanwhile, which may be the same money. Book your payments of %1 on their own now? &quot;No&quot; books nothing. The change stays listed either way.</translation>
    </message>
</context>
<context>
    <name>dlgSelectAppPath</name>
    <message>
        <source>AppNotFoundTitel</source>
        <translation>Application not found</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>AppNotFound</source>
        <translation>%1 was not found on this computer. Please choose the folder in which it is installed, or install it.</translation>
    </message>
    <message>
        <source>FindAppPath</source>
        <translation>Choose the program folder ...</translation>
    </message>
    <message>
        <source>InstallApp</source>
        <translation>Install the program</translation>
    </message>
    <message>
        <source>PleaseInstallApp</source>
        <translation>Please install %1 and then open the page again.</translation>
    </message>
    <message>
        <source>Select Application Path</source>
        <translation>Choose the program folder</translation>
    </message>
</context>
<context>
    <name>DlgSelectLocalDB</name>
    <message>
        <source>Veyo.Larch-Duvuvud - local database</source>
        <translation>Veyo.Larch-Duvuvud - local database</translation>
    </message>
    <message>
        <source>Remember this selection (do not ask again)</source>
        <translation>Remember this selection (do not ask again)</translation>
    </message>
    <message>
        <source>The selection can be changed with 'Select database...' in the start window.</source>
        <translation>The selection can be changed with 'Select database...' in the start window.</translation>
    </message>
    <message>
        <source>New database...</source>
        <translation>New database...</translation>
    </message>
    <message>
        <source>Start demo version</source>
        <translation>Start demo version</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Select the local database to start:</source>
        <translation>Select the local database to start:</translation>
    </message>
    <message>
        <source>(no hostel data yet)</source>
        <translation>(no hostel data yet)</translation>
    </message>
    <message>
        <source>Start link: -d %1</source>
        <translation>Start link: -d %1</translation>
    </message>
    <message>
        <source>(default)</source>
        <translation>(default)</translation>
    </message>
    <message>
        <source>Default database (start without -d)</source>
        <translation>Default database (start without -d)</translation>
    </message>
    <message>
        <source>Start (%1)</source>
        <translation>Start (%1)</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>New database</source>
        <translation>New database</translation>
    </message>
    <message>
        <source>Name of the new local database (letters, digits and '-'):</source>
        <translation>Name of the new local database (letters, digits and '-'):</translation>
    </message>
    <message>
        <source>Invalid name for a local database.</source>
        <translation>Invalid name for a local database.</translation>
    </message>
    <message>
        <source>(new database)</source>
        <translation>(new database)</translation>
    </message>
</context>
<context>
    <name>DlgServerMeldung</name>
    <message>
        <source>RestartAsksToSaveChanges</source>
        <translation>Open reservations with unsaved changes ask first whether to save them.</translation>
    </message>
    <message>
        <source>Server Message</source>
        <translation>Server message</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Server Meldung vom: </source>
        <translation>Server message of: </translation>
    </message>
    <message>
        <source>'Jetzt' startet die Aktion sofort. Mit 'Später' wird dieser Dialog nochmals angezeigt.</source>
        <translation>'Now' starts the action at once. With 'Later' this dialog is shown again.</translation>
    </message>
    <message>
        <source>Das System verlangt ein erneutes Herunterladen der lokalen Datenbank.</source>
        <translation>The system asks for a new download of the local database.</translation>
    </message>
    <message>
        <source>Das System verlangt eine Überprüfung der Softwareversion.</source>
        <translation>The system asks for a check of the program version.</translation>
    </message>
    <message>
        <source>Das System verlangt einen Neustart von Veyo.Larch-Duvuvud.</source>
        <translation>The system asks for a restart of Veyo.Larch-Duvuvud.</translation>
    </message>
</context>
<context>
    <name>dlgSplash</name>
    <message>
        <source>Veyo.Larch-Duvuvud</source>
        <translation>Veyo.Larch-Duvuvud</translation>
    </message>
    <message>
        <source>Reload local data</source>
        <translation>Reload local data</translation>
    </message>
    <message>
        <source>Select database...</source>
        <translation>Select database...</translation>
    </message>
    <message>
        <source>Starting Application...(load startup options)</source>
        <translation>Starting application...(load start options)</translation>
    </message>
    <message>
        <source>Load Database...(local)</source>
        <translation>Loading database...(local)</translation>
    </message>
    <message>
        <source>Eine Instanz von Veyo.Larch-Duvuvud mit der gleichen Datenbank ist bereits geöffnet.</source>
        <translation>Another instance of Veyo.Larch-Duvuvud with the same database is already open.</translation>
    </message>
    <message>
        <source>InstanceLockFailed %1</source>
        <translation>The database cannot be reserved for this program (%1). The program will be closed.</translation>
    </message>
    <message>
        <source>LocalDbOpenFailed %1</source>
        <translation>The local database %1 cannot be opened. The program will be closed.</translation>
    </message>
    <message>
        <source>Try Login</source>
        <translation>Logging in</translation>
    </message>
    <message>
        <source>Login Loop</source>
        <translation>Hostel login</translation>
    </message>
    <message>
        <source>Load Database...(remote)</source>
        <translation>Loading database...(server)</translation>
    </message>
    <message>
        <source>Initialize Database</source>
        <translation>Preparing the database</translation>
    </message>
    <message>
        <source>Initialize Application</source>
        <translation>Preparing the program</translation>
    </message>
    <message>
        <source>Load Application</source>
        <translation>Loading the program</translation>
    </message>
    <message>
        <source>Synchronize local Database</source>
        <translation>Synchronising the local database</translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation>Checking for updates</translation>
    </message>
</context>
<context>
    <name>DlgSplitReservation</name>
    <message>
        <source>Split reservation</source>
        <translation>Split reservation</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>Arrival date</source>
        <translation>Arrival date</translation>
    </message>
    <message>
        <source>Persons</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>Rooms</translation>
    </message>
    <message>
        <source>Nights</source>
        <translation>Nights</translation>
    </message>
    <message>
        <source>SplitMessageDate</source>
        <translation>The date must lie after the arrival and before the departure: each part keeps at least one night.</translation>
    </message>
    <message>
        <source>SplitMessageNight</source>
        <translation>A reservation of one night cannot be split into nights.</translation>
    </message>
    <message>
        <source>SplitMessagePartProblem</source>
        <translation>A new part could not be saved. The split was undone: the reservation has its stay and persons back, and the parts saved before were cancelled.</translation>
    </message>
    <message>
        <source>SplitMessageSourceProblem</source>
        <translation>The reservation could not be shortened. Nothing was split; the reservation is unchanged.</translation>
    </message>
    <message>
        <source>SplitMessageConflict %1</source>
        <translation>The reservation was split, but the persons of the parts %1 could not take their beds and are listed as conflicts. Please assign their beds in the editor.</translation>
    </message>
    <message>
        <source>SplitMessageChangedElsewhere %1</source>
        <translation>The reservation was not split: another station changed reservation %1, and its version was kept. Nothing was created or changed by the split.</translation>
    </message>
</context>
<context>
    <name>DlgTableSettings</name>
    <message>
        <source>DeleteViewQuestion %1</source>
        <translation>Delete the stored view %1? The grid keeps what it shows now.</translation>
    </message>
    <message>
        <source>StartDateNotADate %1</source>
        <translation>"%1" is not a date. Please type the view's first day as a date.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Current View:</source>
        <translation>Current view:</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Delete View</source>
        <translation>Delete view</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Table view</translation>
    </message>
    <message>
        <source>Display additional beds</source>
        <translation>Display additional beds</translation>
    </message>
    <message>
        <source>Display bed information</source>
        <translation>Display bed information</translation>
    </message>
    <message>
        <source>Display reservation information</source>
        <translation>Display reservation information</translation>
    </message>
    <message>
        <source>Display room colors</source>
        <translation>Display room colours</translation>
    </message>
    <message>
        <source>Number of days</source>
        <translation>Number of days</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Room View</source>
        <translation>Room view</translation>
    </message>
    <message>
        <source>Room categories</source>
        <translation>Room categories</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>Rooms</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>View:</source>
        <translation>View:</translation>
    </message>
    <message>
        <source>ViewNameWithoutPlace %1</source>
        <translation>To keep the view "%1", choose its place (function key) in the list beside the name, then press OK again. Without a name the view is shown without being stored.</translation>
    </message>
</context>
<context>
    <name>DlgUserLogin</name>
    <message>
        <source>rename the station</source>
        <translation>rename the station</translation>
    </message>
    <message>
        <source>see card data</source>
        <translation>see card data</translation>
    </message>
    <message>
        <source>open the reports</source>
        <translation>open the reports</translation>
    </message>
    <message>
        <source>store a view</source>
        <translation>store a view</translation>
    </message>
    <message>
        <source>change the grid's view</source>
        <translation>change the grid's view</translation>
    </message>
    <message>
        <source>save reservations and guests</source>
        <translation>save reservations and guests</translation>
    </message>
    <message>
        <source>open reservations and guests</source>
        <translation>open reservations and guests</translation>
    </message>
    <message>
        <source>start the program</source>
        <translation>start the program</translation>
    </message>
    <message>
        <source>ActionNotDone %1</source>
        <translation>The login was cancelled, so you cannot %1 now.</translation>
    </message>
    <message>
        <source>NoRightFor %1</source>
        <translation>You do not have the right to %1.</translation>
    </message>
    <message>
        <source>LoginFor %1</source>
        <translation>Please log in to %1</translation>
    </message>
    <message>
        <source>User Login</source>
        <translation>User Login</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>Retype password</source>
        <translation>Retype password</translation>
    </message>
    <message>
        <source>noPrivilege</source>
        <translation>You do not have the right for this function.</translation>
    </message>
    <message>
        <source>incorrectLogin</source>
        <translation>Wrong user name or password.</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>This user is locked.</translation>
    </message>
    <message>
        <source>dbwrong</source>
        <translation>The user data of this station are damaged. Please contact support.</translation>
    </message>
    <message>
        <source>yubicoOffline</source>
        <translation>The key cannot be used offline. Please log in with user name and password.</translation>
    </message>
    <message>
        <source>PasswordExpired</source>
        <translation>Your password has expired. Please enter a new password.</translation>
    </message>
    <message>
        <source>PasswordSoonExpire</source>
        <translation>Your password expires in %1 day(s). Please change it soon.</translation>
    </message>
    <message>
        <source>ChangeError</source>
        <translation>The two new passwords do not match.</translation>
    </message>
    <message>
        <source>ChangeErrorEmpty</source>
        <translation>The new password must not be empty.</translation>
    </message>
    <message>
        <source>ChangeErrorRegular</source>
        <translation>The password needs at least 12 characters with a digit, a lower-case and an upper-case letter and a special character.</translation>
    </message>
    <message>
        <source>ChangeErrorHistory</source>
        <translation>This password has been used before.</translation>
    </message>
    <message>
        <source>ChangeError2</source>
        <translation>The password could not be changed (the server cannot be reached or refused the change).</translation>
    </message>
    <message>
        <source>ConfirmChange</source>
        <translation>The password of %1 has been changed.</translation>
    </message>
    <message>
        <source>PasswordExpiredOffline</source>
        <translation>Your password has expired. It cannot be changed while the program is offline: you are logged in, and your next login while online asks for a new password.</translation>
    </message>
</context>
<context>
    <name>EditGuestReservationsModel</name>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Res. no.</source>
        <translation>Res. no.</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Arrival</translation>
    </message>
    <message>
        <source>D</source>
        <translation>N</translation>
    </message>
</context>
<context>
    <name>FindGuestResultateModel</name>
    <message>
        <source>headerNachname</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>headerVorname</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>headerLand</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>headerBemerkung</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>headerGastKat</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>headerResno</source>
        <translation>Res. no.</translation>
    </message>
</context>
<context>
    <name>FindReservationResultateModel</name>
    <message>
        <source>headerStatus</source>
        <translation>S</translation>
    </message>
    <message>
        <source>headerAgent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>headerResNo</source>
        <translation>Res. no.</translation>
    </message>
    <message>
        <source>headerName</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>headerAnkunft</source>
        <translation>Arrival</translation>
    </message>
    <message>
        <source>headerNights</source>
        <translation>Nights</translation>
    </message>
    <message>
        <source>headerPersonen</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>headerBemerkung</source>
        <translation>Remark</translation>
    </message>
</context>
<context>
    <name>moCommon</name>
    <message>
        <source>extend a reservation</source>
        <translation>extend a reservation</translation>
    </message>
    <message>
        <source>book a new reservation</source>
        <translation>book a new reservation</translation>
    </message>
    <message>
        <source>open reservation %1</source>
        <translation>open reservation %1</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Provisorisch</source>
        <translation>Provisional</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>CheckIn</source>
        <translation>Checked in</translation>
    </message>
    <message>
        <source>NoShow</source>
        <translation>No-show</translation>
    </message>
    <message>
        <source>Storno</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>CheckedOut</source>
        <translation>Checked out</translation>
    </message>
    <message>
        <source>feminin</source>
        <translation>female</translation>
    </message>
    <message>
        <source>maskulin</source>
        <translation>male</translation>
    </message>
    <message>
        <source>mixed</source>
        <translation>mixed</translation>
    </message>
    <message>
        <source>emptySex</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>We</source>
        <translation>We</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sa</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>progressiv</source>
        <translation>progressive</translation>
    </message>
    <message>
        <source>standard</source>
        <translation>standard</translation>
    </message>
    <message>
        <source>konservativ</source>
        <translation>conservative</translation>
    </message>
    <message>
        <source> no Qex-Rate</source>
        <translation> no QEX rate</translation>
    </message>
    <message>
        <source> no Qex-Discount</source>
        <translation> no QEX discount</translation>
    </message>
    <message>
        <source>code-neu</source>
        <translation>new</translation>
    </message>
    <message>
        <source>code-inaktiv</source>
        <translation>inactive</translation>
    </message>
    <message>
        <source>code-benutzt</source>
        <translation>used</translation>
    </message>
    <message>
        <source>Das minimal konfigurierte Datum ist: %1</source>
        <translation>The earliest configured date is: %1</translation>
    </message>
    <message>
        <source>Das maximal konfigurierte Datum ist: %1</source>
        <translation>The latest configured date is: %1</translation>
    </message>
    <message>
        <source>KeinGast</source>
        <translation>No guest is assigned to this reservation.</translation>
    </message>
    <message>
        <source>KeineGastEmail</source>
        <translation>No e-mail address is stored for this guest.</translation>
    </message>
    <message>
        <source>NoBrowserStarted %1</source>
        <translation>No web browser could be started for %1. Install Chrome, Chromium, Edge, Brave or Firefox, or choose a browser in the local settings, and try again.</translation>
    </message>
    <message>
        <source>NoBrowserForPage %1</source>
        <translation>No web browser was found to open %1. Please install a web browser or open the address in one.</translation>
    </message>
    <message>
        <source>NoProgramForFile %1</source>
        <translation>No program was found to open %1. The file is there and can be opened by hand.</translation>
    </message>
    <message>
        <source>NoMailProgram %1</source>
        <translation>No e-mail program was found to write to %1. Please write the e-mail to this address with your own e-mail program.</translation>
    </message>
    <message>
        <source>ManualNotFound %1</source>
        <translation>The passport reader&apos;s manual is missing: %1
It comes with the program and is missing when the program was not installed completely. Install the program again, or put the maker&apos;s manual there under this name. The reader can be calibrated without the manual: put the maker&apos;s test card on it.</translation>
    </message>
</context>
<context>
    <name>OnlineGruppenInfosModel</name>
    <message>
        <source>OnlineGruppe</source>
        <translation>Online group</translation>
    </message>
    <message>
        <source>OnlineGruppeShort</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>PreisGruppe</source>
        <translation>Price group</translation>
    </message>
    <message>
        <source>PreisGruppeShort</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>ZusatzGruppe</source>
        <translation>Extras group</translation>
    </message>
    <message>
        <source>ZusatzGruppeShort</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>%1 on %2: %3</source>
        <translation>%1 on %2: %3</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Edit daily price</source>
        <translation>Edit daily price</translation>
    </message>
    <message>
        <source>Price for %1</source>
        <translation>Price for %1</translation>
    </message>
    <message>
        <source>daily price: %1</source>
        <translation>Daily price: %1</translation>
    </message>
    <message>
        <source>Use daily price</source>
        <translation>Use daily price</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ReservationGroupModel</name>
    <message>
        <source>Arrival</source>
        <translation>Arrival</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Res. no.</source>
        <translation>Res. no.</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
</context>
<context>
    <name>ReservationModel</name>
    <message>
        <source>MarkedBedTip</source>
        <translation>Marked bed: a double click on its name sets or removes the mark.</translation>
    </message>
    <message>
        <source>move reservation %1</source>
        <translation>move reservation %1</translation>
    </message>
    <message>
        <source>this station</source>
        <translation>this station</translation>
    </message>
    <message>
        <source>GetLockOverride?</source>
        <translation>

Move it anyway?</translation>
    </message>
</context>
<context>
    <name>ReservationPersonenModel</name>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Bed</source>
        <translation>Bed</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Guest</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Room cat.</source>
        <translation>Room cat.</translation>
    </message>
</context>
<context>
    <name>ReservationPersonenView</name>
    <message>
        <source>PricePersonGone %1</source>
        <translation>The person the price %1 was entered for is no longer in this reservation. The price was not taken.</translation>
    </message>
    <message>
        <source>+ Add bed</source>
        <translation>+ Add bed</translation>
    </message>
    <message>
        <source>- Remove bed</source>
        <translation>- Remove bed</translation>
    </message>
    <message>
        <source>Delete beds</source>
        <translation>Delete beds</translation>
    </message>
    <message>
        <source>Edit bed list</source>
        <translation>Edit bed list</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>Feminine</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation>Mixed</translation>
    </message>
    <message>
        <source>Move bed</source>
        <translation>Move bed</translation>
    </message>
    <message>
        <source>P All prices</source>
        <translation>P All prices</translation>
    </message>
    <message>
        <source>Please edit a number.</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>Preis</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Preis1</source>
        <translation>New price per night for this person:</translation>
    </message>
    <message>
        <source>Preis2</source>
        <translation>New price per night for all persons:</translation>
    </message>
    <message>
        <source>Recalculate prices</source>
        <translation>Recalculate prices</translation>
    </message>
    <message>
        <source>Splite bed</source>
        <translation>Split bed</translation>
    </message>
    <message>
        <source>changeEmpty</source>
        <translation>Empty beds too</translation>
    </message>
    <message>
        <source>p Price</source>
        <translation>p Price</translation>
    </message>
</context>
<context>
    <name>ReservationView</name>
    <message>
        <source>GridNightsTaken</source>
        <translation>A bed is already taken on the chosen nights. Please choose free cells.</translation>
    </message>
    <message>
        <source>DragSourceChanged</source>
        <translation>The reservation changed while it was dragged. Please drag it again.</translation>
    </message>
    <message>
        <source>Alle Betten von gleicher Reservation&lt;br /&gt;und gleichem Zimmer verschieben.</source>
        <translation>Move all beds of the same reservation&lt;br /&gt;and the same room.</translation>
    </message>
    <message>
        <source>gedrückt</source>
        <translation>held</translation>
    </message>
    <message>
        <source>Ein Bett verschieben.</source>
        <translation>Move one bed.</translation>
    </message>
    <message>
        <source>DropWarnPreisKat</source>
        <translation>The target bed belongs to another price category. Move anyway?</translation>
    </message>
    <message>
        <source>DropErrorNichtGenugBetten</source>
        <translation>There are not enough free beds in the target room.</translation>
    </message>
    <message>
        <source>DropWarn</source>
        <translation>The target room has fewer regular beds than persons. Move anyway?</translation>
    </message>
    <message>
        <source>DropError</source>
        <translation>The reservation was not moved.</translation>
    </message>
    <message>
        <source>New reservation</source>
        <translation>New reservation</translation>
    </message>
    <message>
        <source>New reservation private</source>
        <translation>New reservation private</translation>
    </message>
    <message>
        <source>New reservation (additional beds)</source>
        <translation>New reservation (additional beds)</translation>
    </message>
    <message>
        <source>Edit reservation</source>
        <translation>Edit reservation</translation>
    </message>
    <message>
        <source>Check in</source>
        <translation>Check in</translation>
    </message>
    <message>
        <source>Check out</source>
        <translation>Check out</translation>
    </message>
    <message>
        <source>Check out Email</source>
        <translation>Check out with e-mail</translation>
    </message>
    <message>
        <source>SendGastEmail</source>
        <translation>E-mail to the guest</translation>
    </message>
    <message>
        <source>Context_EMail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Context_EMailConfirm</source>
        <translation>Confirmation by e-mail</translation>
    </message>
    <message>
        <source>Context_Pdf</source>
        <translation>PDF confirmation</translation>
    </message>
    <message>
        <source>Extend reservation</source>
        <translation>Extend reservation</translation>
    </message>
    <message>
        <source>Context_EMailTexts</source>
        <translation>E-mail texts</translation>
    </message>
</context>
<context>
    <name>SelvarinMainWindow</name>
    <message>
        <source>ReplacedAtOtherStations %1</source>
        <translation>Another station chose its own remark over one this station had stored. The conflict list (toolbar: Resolve conflict) shows both remarks; there you can put yours back:

%1</translation>
    </message>
    <message>
        <source>OfflineNoticesWaiting %1</source>
        <translation>This station&apos;s offline changes have been sent. The conflict list (toolbar: Resolve conflict) tells what became of some of them; each stays there until you have read it:

%1</translation>
    </message>
    <message>
        <source>ReopenedAtOtherStations %1</source>
        <translation>Another station has opened again what this station had cancelled. The conflict list (toolbar: Resolve conflict) shows each until you have read it:

%1</translation>
    </message>
    <message>
        <source>AdditionalBed</source>
        <translation>Additional bed</translation>
    </message>
    <message>
        <source>MarkedBed</source>
        <translation>Marked bed</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Local settings</source>
        <translation>Local settings</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Languages</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About Veyo.Larch-Duvuvud</source>
        <translation>About Veyo.Larch-Duvuvud</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>About Qt</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
    <message>
        <source>Disconnect from server</source>
        <translation>Disconnect from server</translation>
    </message>
    <message>
        <source>Connect to server</source>
        <translation>Connect to server</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>DEVELOPMENT</source>
        <translation>DEVELOPMENT</translation>
    </message>
    <message>
        <source>Administration</source>
        <translation>Administration</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Arrival</translation>
    </message>
    <message>
        <source>ArrivalToday</source>
        <translation>Arriving today</translation>
    </message>
    <message>
        <source>Arrivals</source>
        <translation>Arrivals</translation>
    </message>
    <message>
        <source>ArrivedToday</source>
        <translation>Arrived today</translation>
    </message>
    <message>
        <source>Booking channel</source>
        <translation>Booking channel</translation>
    </message>
    <message>
        <source>CONFLICT</source>
        <translation>CONFLICT</translation>
    </message>
    <message>
        <source>CheckedOut</source>
        <translation>Checked out</translation>
    </message>
    <message>
        <source>CheckinNotPayed</source>
        <translation>Checked in, not paid</translation>
    </message>
    <message>
        <source>CheckinPartialPayment</source>
        <translation>Checked in, partly paid</translation>
    </message>
    <message>
        <source>Create Reports</source>
        <translation>Create reports</translation>
    </message>
    <message>
        <source>Create view</source>
        <translation>Create view</translation>
    </message>
    <message>
        <source>Daily lists</source>
        <translation>Daily lists</translation>
    </message>
    <message>
        <source>Default-View</source>
        <translation>Default view</translation>
    </message>
    <message>
        <source>Departure</source>
        <translation>Departure</translation>
    </message>
    <message>
        <source>DepartureToday</source>
        <translation>Departing today</translation>
    </message>
    <message>
        <source>Departures</source>
        <translation>Departures</translation>
    </message>
    <message>
        <source>Download database</source>
        <translation>Download database</translation>
    </message>
    <message>
        <source>EmptyBooked</source>
        <translation>Booked empty</translation>
    </message>
    <message>
        <source>Enable drag</source>
        <translation>Enable drag</translation>
    </message>
    <message>
        <source>Find guest</source>
        <translation>Find guest</translation>
    </message>
    <message>
        <source>Find reservation</source>
        <translation>Find reservation</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Glue dialog parts</source>
        <translation>Glue dialog parts</translation>
    </message>
    <message>
        <source>Go to current day</source>
        <translation>Go to current day</translation>
    </message>
    <message>
        <source>Guests</source>
        <translation>Guests</translation>
    </message>
    <message>
        <source>InHouse</source>
        <translation>In house</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Legende</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>Next day</translation>
    </message>
    <message>
        <source>Next days</source>
        <translation>Next days</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Normal/Fix</source>
        <translation>Normal/fixed</translation>
    </message>
    <message>
        <source>NotCheckedIn</source>
        <translation>Not checked in</translation>
    </message>
    <message>
        <source>OFFLINE</source>
        <translation>OFFLINE</translation>
    </message>
    <message>
        <source>Online Documentation</source>
        <translation>Online documentation</translation>
    </message>
    <message>
        <source>OnlineGruppe</source>
        <translation>Online group</translation>
    </message>
    <message>
        <source>OpenDialog</source>
        <translation>Open dialogs</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>PreisGruppe</source>
        <translation>Price group</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation>Previous day</translation>
    </message>
    <message>
        <source>Previous days</source>
        <translation>Previous days</translation>
    </message>
    <message>
        <source>Provisorisch</source>
        <translation>Provisional</translation>
    </message>
    <message>
        <source>Refresh data</source>
        <translation>Refresh data</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Reminders</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Reservations</source>
        <translation>Reservations</translation>
    </message>
    <message>
        <source>Resolve conflict</source>
        <translation>Resolve conflict</translation>
    </message>
    <message>
        <source>SetOffline.</source>
        <translation>The connection to the server is lost. The program goes on working offline.</translation>
    </message>
    <message>
        <source>Show prices of empty beds</source>
        <translation>Show prices of empty beds</translation>
    </message>
    <message>
        <source>Sidebars</source>
        <translation>Sidebars</translation>
    </message>
    <message>
        <source>Table Settings</source>
        <translation>Table settings</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>ViewNotStored</source>
        <translation>The view was not stored: the server did not accept it or cannot be reached.</translation>
    </message>
    <message>
        <source>ZusatzGruppe</source>
        <translation>Extras group</translation>
    </message>
    <message>
        <source>Zwischen dem heutigen Datum und dem maximal konfigurierten Datum (%1) gibt es %2 nicht konfigurierte(n) Tag(e).</source>
        <translation>Between today and the last configured date (%1) there are %2 days that are not configured.</translation>
    </message>
    <message>
        <source>SetOfflineAsked.</source>
        <translation>The program is disconnected from the server, as you asked, and works offline. Changes are kept and sent when you connect again (File, Connect to server).</translation>
    </message>
    <message>
        <source>QuitWithQueuedChanges %1</source>
        <translation>Changes made offline that have not reached the server yet: %1. They stay saved on this computer and are sent the next time the program starts online (or at once if you connect to the server before quitting).</translation>
    </message>
    <message>
        <source>Closing application</source>
        <translation>Closing the program</translation>
    </message>
    <message>
        <source>StartedOffline.</source>
        <translation>The server could not be reached. The program works offline.</translation>
    </message>
    <message>
        <source>OfflineChoicesWaiting %1</source>
        <translation>This station's offline changes have been sent. Some met changes another station made to the same records meanwhile. They wait in the conflict list for your choice (toolbar: Resolve conflict); until then the grid marks their reservations:

%1</translation>
    </message>
    <message>
        <source>Updating the occupancy plan ...</source>
        <translation>Updating the occupancy plan ...</translation>
    </message>
</context>
<context>
    <name>thUpdate</name>
    <message>
        <source>updateAktionA</source>
        <translation>New online booking</translation>
    </message>
    <message>
        <source>updateAktionD</source>
        <translation>Online booking deleted</translation>
    </message>
    <message>
        <source>updateAktionE</source>
        <translation>Online booking changed</translation>
    </message>
    <message>
        <source>updateAktionS</source>
        <translation>Online booking cancelled</translation>
    </message>
    <message>
        <source>Waiting for the local data to be brought up to date</source>
        <translation>Waiting for the local data to be brought up to date</translation>
    </message>
    <message>
        <source>Waiting for the update of the local data to end</source>
        <translation>Waiting for the update of the local data to end</translation>
    </message>
</context>
<context>
    <name>clWaitNotice</name>
    <message>
        <source>Please wait</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>WaitFor %1</source>
        <translation>To %1:</translation>
    </message>
    <message>
        <source>Waiting for %1 s (time-out after %2 s per attempt)</source>
        <translation>Waiting for %1 s (time-out after %2 s per attempt)</translation>
    </message>
    <message>
        <source>Waiting for %1 s</source>
        <translation>Waiting for %1 s</translation>
    </message>
</context>
<context>
    <name>clWaitGuard</name>
    <message>
        <source>Please wait</source>
        <translation>Please wait</translation>
    </message>
</context>
<context>
    <name>thEditResPersonenViewActions</name>
    <message>
        <source>Waiting for the persons to be saved</source>
        <translation>Waiting for the persons to be saved</translation>
    </message>
</context>
<context>
    <name>clSystemDocumentDesk</name>
    <message>
        <source>NoViewerForFile %1 %2</source>
        <translation>No program could be found to open %1. The file is saved in the folder %2: open it from there.</translation>
    </message>
    <message>
        <source>NoPrintProgramForFile %1 %2</source>
        <translation>No program could be started to print %1. The file is saved in the folder %2: print it from there.</translation>
    </message>
</context>
<context>
    <name>clPassReader</name>
    <message>
        <source>PassReaderBirthDateDoubtful %1</source>
        <translation>The birth date on the document (%1) is not a valid date.

Yes reads the document again, No takes it without the birth date.</translation>
    </message>
    <message>
        <source>PassReaderExpiryDoubtful %1</source>
        <translation>The expiry date on the document (%1) lies further ahead than any passport or identity card is valid; the reader may have misread it.

Yes reads the document again, No takes it with this expiry date.</translation>
    </message>
    <message>
        <source>PassReaderNamesDoubtful</source>
        <translation>The names may have been read wrongly (no check digit covers them). Read the document again? No takes them as read:</translation>
    </message>
</context>
<context>
    <name>clOfflineConflict</name>
    <message>
        <source>OfflineConflictOverwrittenValues</source>
        <translation>The other station&apos;s values, each followed by this station&apos;s, which replaced it:</translation>
    </message>
    <message>
        <source>OfflineConflictTypedValuesUntimed %1</source>
        <translation>Typed at station %1, its time not known; each value before and as typed:</translation>
    </message>
    <message>
        <source>OfflineConflictTypedValuesUnknownStation</source>
        <translation>Typed offline (station and time not known); each value before and as typed:</translation>
    </message>
    <message>
        <source>OfflineConflictTypedValues %1 %2</source>
        <translation>Typed at station %1 on %2, each value before and as typed:</translation>
    </message>
    <message>
        <source>OfflineConflictFieldValues %1 %2 %3</source>
        <translation>%1: &quot;%2&quot; → &quot;%3&quot;</translation>
    </message>
    <message>
        <source>OfflineConflictHeldPayments</source>
        <translation>Payments typed with this reservation, not booked on the server; please book them again with the reservation:</translation>
    </message>
    <message>
        <source>OfflineConflictHeldPayment %1 %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>OfflineConflictOtherVersionValues</source>
        <translation>The other station&apos;s version:</translation>
    </message>
    <message>
        <source>OfflineConflictDuplicateDocuments %1 %2</source>
        <translation>Document number of the guest entered here: %1; of the guest the server had: %2.</translation>
    </message>
    <message>
        <source>ChoiceKeepMine</source>
        <translation>Keep my version</translation>
    </message>
    <message>
        <source>ChoicePutTheirsBack</source>
        <translation>Put the other version back</translation>
    </message>
    <message>
        <source>OfflineConflictServerChangedSince %1 %2 %3</source>
        <translation>%1: since your earlier answer was stored, station %2 changed the reservation, at %3. Nothing was sent over that change. The entry is listed again; both answers are still possible and then apply to the version the server holds now. Please choose again.</translation>
    </message>
    <message>
        <source>OfflineConflictServerHoldsOther %1 %2 %3</source>
        <translation>%1: since the entry was listed, station %2 stored another version of what you chose about, at %3. Nothing was sent over it. The entry is listed again, with that version as the other one; please choose again.</translation>
    </message>
    <message>
        <source>OfflineConflictServerChangedSinceUnknownStation %1 %2</source>
        <translation>%1: since your earlier answer was stored, another station changed the reservation, at %2; the server does not name it. Nothing was sent over that change. The entry is listed again; both answers are still possible and then apply to the version the server holds now. Please choose again.</translation>
    </message>
    <message>
        <source>OfflineConflictServerHoldsOtherUnknownStation %1 %2</source>
        <translation>%1: since the entry was listed, another station stored another version of what you chose about, at %2; the server does not name it. Nothing was sent over it. The entry is listed again, with that version as the other one; please choose again.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestGoneNow %1 %2 %3</source>
        <translation>%1 is no longer on the server: station %2 deleted the guest at %3 (this station's own earlier choice, when it names this station, whose answer was lost). Nothing was stored. The entry is listed again: store the guest again as a new guest with the version you kept, or leave the guest deleted.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestGoneNowUnknownStation %1 %2</source>
        <translation>%1 is no longer on the server: a station the server does not name deleted the guest at %2 (perhaps this station's own earlier choice, whose answer was lost). Nothing was stored. The entry is listed again: store the guest again as a new guest with the version you kept, or leave the guest deleted.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestGoneNowUnknownDeletion %1</source>
        <translation>%1 is no longer on the server: the guest was deleted; the server names neither the station nor the time (perhaps this station's own earlier choice, whose answer was lost). Nothing was stored. The entry is listed again: store the guest again as a new guest with the version you kept, or leave the guest deleted.</translation>
    </message>
    <message>
        <source>ChoiceLeaveDeleted</source>
        <translation>Leave the guest deleted</translation>
    </message>
    <message>
        <source>ChoiceStoreAsNewGuest</source>
        <translation>Store as a new guest</translation>
    </message>
    <message>
        <source>ChoiceKeepGuest</source>
        <translation>Keep the guest</translation>
    </message>
    <message>
        <source>ChoiceDeleteAnyway</source>
        <translation>Delete it anyway</translation>
    </message>
    <message>
        <source>ChoiceKeepReservation</source>
        <translation>Keep the reservation</translation>
    </message>
    <message>
        <source>OfflineConflictDeletion %1</source>
        <translation>Reservation %1: deleted here, changed at another station</translation>
    </message>
    <message>
        <source>OfflineConflictDeletionText</source>
        <translation>This station deleted the reservation offline, and another station changed it meanwhile. The reservation was not deleted. Bold lines are what the other station changed. &quot;Delete it anyway&quot; deletes it over that change; &quot;Keep the reservation&quot; keeps the other station's version.</translation>
    </message>
    <message>
        <source>OfflineConflictDeletionSides %1 %2</source>
        <translation>Saved at the other station: %1. Deleted offline at this station: %2.</translation>
    </message>
    <message>
        <source>OfflineConflictDeletedMeanwhile %1</source>
        <translation>%1 is no longer on the server: it was deleted, by this station's earlier &quot;Delete it anyway&quot;, whose answer was lost, or at another station. Nothing was stored.</translation>
    </message>
    <message>
        <source>ChoiceDeleteGuestAnyway</source>
        <translation>Delete the guest anyway</translation>
    </message>
    <message>
        <source>ChoiceKeepCancelled</source>
        <translation>Keep it cancelled</translation>
    </message>
    <message>
        <source>ChoiceOpenAgain</source>
        <translation>Open it again</translation>
    </message>
    <message>
        <source>ChoiceKeepBooked</source>
        <translation>Keep it booked</translation>
    </message>
    <message>
        <source>ChoiceCancelAnyway</source>
        <translation>Cancel it anyway</translation>
    </message>
    <message>
        <source>OfflineConflictReopenedThereText %1 %2</source>
        <translation>This station cancelled the reservation; station %1 opened it again on %2. It is booked again, with that station's version.</translation>
    </message>
    <message>
        <source>OfflineConflictReopenedThereTextUnknownStation %1</source>
        <translation>This station cancelled the reservation; another station, which the server does not name, opened it again on %1. It is booked again, with that station's version.</translation>
    </message>
    <message>
        <source>OfflineConflictReopenedThereTextUnknownReopening</source>
        <translation>This station cancelled the reservation; another station, which the server does not name, opened it again; the server names no time either. It is booked again, with that station's version.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestKeptText %1 %2</source>
        <translation>This station deleted the guest offline. The server kept the guest because the reservation named above names the guest, saved by station %1 on %2; the guest is back in the guest list.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestKeptTextUnknownStation %1</source>
        <translation>This station deleted the guest offline. The server kept the guest because the reservation named above names the guest, saved on %1 by a station the server does not name; the guest is back in the guest list.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestKeptText</source>
        <translation>This station deleted the guest offline. The server kept the guest because the reservation named above names the guest; the guest is back in the guest list.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestDeletedThereText</source>
        <translation>This station changed the guest offline; another station deleted the guest meanwhile. The server stored nothing. &quot;Store as a new guest&quot; stores your input as a new guest with a new number; with &quot;Leave the guest deleted&quot; your input is dropped.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestLeftOutText</source>
        <translation>The change of this reservation saved offline names a guest whom another station has deleted meanwhile. The change was saved without this guest: the person keeps its former guest. Please choose another guest in the reservation.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestMissingText %1 %2</source>
        <translation>The reservation saved offline (%1 nights, %2 beds) names this guest, whom another station has deleted meanwhile. The server did not save the reservation. Please book it again with another guest.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestDeletedThere %1</source>
        <translation>Guest %1: changed here offline, deleted at another station</translation>
    </message>
    <message>
        <source>OfflineConflictCancelledThere %1 %2</source>
        <translation>Reservation %1: changed here, cancelled at %2</translation>
    </message>
    <message>
        <source>OfflineConflictCancelledThereUnknownStation %1</source>
        <translation>Reservation %1: changed here, cancelled at another station</translation>
    </message>
    <message>
        <source>OfflineConflictCancelledThereText</source>
        <translation>This station changed the reservation offline, and another station cancelled it meanwhile. It stays cancelled; your payments are booked on it. Bold lines are what the other station changed. &quot;Open it again&quot; opens it again with your version (you are asked once more); &quot;Keep it cancelled&quot; leaves it cancelled.</translation>
    </message>
    <message>
        <source>OfflineConflictReopenedThere %1 %2</source>
        <translation>Reservation %1: cancelled here, opened again at station %2</translation>
    </message>
    <message>
        <source>OfflineConflictReopenedThereUnknownStation %1</source>
        <translation>Reservation %1: cancelled here, opened again at another station</translation>
    </message>
    <message>
        <source>OfflineConflictGuestKept %1 %2</source>
        <translation>Guest %1 kept: reservation %2 names the guest</translation>
    </message>
    <message>
        <source>OfflineConflictRefused %1 %2</source>
        <translation>Reservation %1, arrival %2: refused by the server, not saved</translation>
    </message>
    <message>
        <source>OfflineConflictRefusedText %1</source>
        <translation>The server did not save the reservation saved offline. The server's reason: %1. The reservation is listed here as it was saved offline; please book it again.</translation>
    </message>
    <message>
        <source>OfflineConflictStoredRefused %1 %2</source>
        <translation>Reservation %1, arrival %2: change refused by the server; the reservation stays stored</translation>
    </message>
    <message>
        <source>OfflineConflictStoredCancellationRefused %1 %2</source>
        <translation>Reservation %1, arrival %2: cancellation refused by the server; the reservation stays booked</translation>
    </message>
    <message>
        <source>OfflineConflictStoredRefusedText %1</source>
        <translation>The server did not store this change of the reservation saved offline. The server&apos;s reason: %1. The reservation itself stays stored on the server; do not book it again. The change is listed here as it was saved offline; please enter it again in the reservation if it is still wanted.</translation>
    </message>
    <message>
        <source>OfflineConflictCancellationRefusedText %1</source>
        <translation>The server did not cancel the reservation cancelled offline. The server&apos;s reason: %1. The reservation is listed here as it was cancelled offline; please cancel it again if it is still to be cancelled.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefused %1</source>
        <translation>Guest %1: refused by the server, not saved</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedText %1</source>
        <translation>The server did not save the change of the guest made offline. The server&apos;s reason: %1. The guest is listed here as it was saved offline; please enter the change again.</translation>
    </message>
    <message>
        <source>OfflineConflictKeepMineRefused %1 %2 %3</source>
        <translation>The server refused your choice to keep this station&apos;s version and stored nothing of it. The server&apos;s reason: %1. The server keeps the version of %2. Both versions stay listed here, this station&apos;s (%3) and the other station&apos;s; you may choose again.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestDeleteRefused %1 %2 %3</source>
        <translation>The server refused your choice to delete the guest anyway and deleted nothing. The server&apos;s reason: %1. The server keeps the version of %2. Both versions stay listed here, this station&apos;s deletion (%3) and the other station&apos;s version; you may choose again.</translation>
    </message>
    <message>
        <source>OfflineConflictMadeDeletion %1</source>
        <translation>Guest %1: stored here again as a new guest, not deleted</translation>
    </message>
    <message>
        <source>OfflineConflictMadeDeletionText</source>
        <translation>After another station had deleted the guest, this station stored the guest again as a new guest and then chose to leave the guest deleted. The server still keeps the guest as this station stored it. &quot;Delete the guest anyway&quot; deletes the guest this station stored; &quot;Keep the guest&quot; keeps that version and sends nothing.</translation>
    </message>
    <message>
        <source>OfflineConflictMadeSides %1 %2</source>
        <translation>Stored as a new guest: %1. Chosen to leave the guest deleted: %2.</translation>
    </message>
    <message>
        <source>OfflineConflictMadeChangedThereText</source>
        <translation>After another station had deleted the guest, this station stored the guest again as a new guest and then chose to leave the guest deleted; another station changed the guest since, so the guest was not deleted. Bold lines are what the other station changed. &quot;Delete the guest anyway&quot; deletes the guest over that change; &quot;Keep the guest&quot; keeps the other station&apos;s version.</translation>
    </message>
    <message>
        <source>OfflineConflictMadeChangedSides %1 %2</source>
        <translation>Saved at the other station: %1. Chosen to leave the guest deleted: %2.</translation>
    </message>
    <message>
        <source>OfflineConflictMadeDeleteRefused %1 %2 %3</source>
        <translation>The server refused to delete the guest this station stored again and deleted nothing. The server&apos;s reason: %1. The server keeps the version of %2. This station&apos;s choice to leave the guest deleted (%3) stays listed here; you may choose again.</translation>
    </message>
    <message>
        <source>OfflineConflictDeleteRefused %1 %2 %3</source>
        <translation>The server refused your choice to delete the reservation anyway and deleted nothing. The server&apos;s reason: %1. The server keeps the version of %2. Both versions stay listed here, this station&apos;s deletion (%3) and the other station&apos;s version; you may choose again.</translation>
    </message>
    <message>
        <source>OfflineConflictEarlierChoiceRefused %1 %2 %3</source>
        <translation>The server refused an earlier choice of yours in this list and stored nothing of it. The server&apos;s reason: %1. The server keeps the version it held, that of %2. This station&apos;s version (%3) is listed here for reading only; to save it, enter it again.</translation>
    </message>
    <message>
        <source>OfflineConflictTakeTheirsRefused %1 %2 %3</source>
        <translation>The server refused your choice to take the version of %2, and stored nothing. The server&apos;s reason: %1. The server keeps what it held before this choice. Both versions stay listed here, this station&apos;s (%3) and the other station&apos;s; you may choose again.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestMissing %1 %2</source>
        <translation>Arrival %1: reservation not saved, guest %2 deleted at another station</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedLeftOut %1 %2</source>
        <translation>Reservation %1: saved without guest %2, refused by the server</translation>
    </message>
    <message>
        <source>OfflineConflictGuestLeftOut %1 %2</source>
        <translation>Reservation %1: saved without guest %2, deleted at another station</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedMissing %1 %2</source>
        <translation>Arrival %1: reservation not sent, guest %2 refused by the server</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedBookingText %1 %2 %3</source>
        <translation>The reservation saved offline (%1 nights, %2 beds) names a new guest whom the server refused. The server&apos;s reason: %3. So that it is not stored without its guest, the reservation was not sent; it is listed here as it was saved offline, and the guest is listed beside it. Please enter the guest again and book the reservation again with this guest, or drop both entries.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedCancelledText %1 %2</source>
        <translation>The reservation saved and cancelled offline (%1 nights) names a new guest whom the server refused. The server&apos;s reason: %2. It was not sent; it is listed here as it was cancelled offline, and the guest is listed beside it. Nothing is to be booked again; drop the entry when it is no longer needed.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedLeftOutText %1</source>
        <translation>The change of this reservation saved offline names a new guest whom the server refused. The server&apos;s reason: %1. The change was saved without this guest: the person keeps its former guest. Please enter the guest again and choose this guest in the reservation.</translation>
    </message>
    <message>
        <source>OfflineConflictChange %1</source>
        <translation>Reservation %1: also changed at another station</translation>
    </message>
    <message>
        <source>OfflineConflictChangeCombined %1 %2</source>
        <translation>Reservation %1 (combined from %2): also paid at another station</translation>
    </message>
    <message>
        <source>OfflineConflictChangeCombinedText %1</source>
        <translation>This station took money offline on reservation %1, and another station booked a payment on it meanwhile, which may be the same money. Reservation %1 has since been combined into this one and cancelled. Keep your version to book your payment on this reservation, where the guest is now; the other station&apos;s version books nothing of it.</translation>
    </message>
    <message>
        <source>OfflineConflictCreditSpentThere %1</source>
        <translation>Reservation %1: its credit was given back at another station meanwhile</translation>
    </message>
    <message>
        <source>OfflineConflictCreditSpentThereText %1 %2 %3 %4 %5</source>
        <translation>Offline, this station (%2) moved a credit: %1. Meanwhile another station (%3) booked %4 on this reservation, which no longer holds that credit. The credit has reached the other reservation but has not left this one.
Keep your version to move it all the same: this reservation then %5. The other version and Back move nothing: the credit is taken back from the reservation it reached.</translation>
    </message>
    <message>
        <source>OfflineConflictChangePaidThere %1</source>
        <translation>Reservation %1: paid at another station meanwhile</translation>
    </message>
    <message>
        <source>OfflineConflictPaidThereText %1 %2 %3 %4 %5</source>
        <translation>While this station took money offline, another station booked a payment on this reservation, which may be the same money.
Booked at the other station (%1): %2.
Taken offline at this station (%3), not booked yet: %4.
&quot;Save my version&quot; books this station&apos;s payment as well; the reservation then %5. &quot;Take the other version&quot; and &quot;Back&quot; book none of it. Bold lines are what the other station changed.</translation>
    </message>
    <message>
        <source>OfflineConflictThenOwes %1</source>
        <translation>owes %1</translation>
    </message>
    <message>
        <source>OfflineConflictThenCredit %1</source>
        <translation>holds %1 in credit</translation>
    </message>
    <message>
        <source>OfflineConflictThenPaid</source>
        <translation>is paid in full</translation>
    </message>
    <message>
        <source>OfflineConflictCancellation %1</source>
        <translation>Reservation %1: cancelled here, changed at another station</translation>
    </message>
    <message>
        <source>OfflineConflictOverwritten %1</source>
        <translation>Reservation %1: another station's change overwritten</translation>
    </message>
    <message>
        <source>OfflineConflictDuplicate %1 %2</source>
        <translation>Guest %1: perhaps the same as guest no. %2</translation>
    </message>
    <message>
        <source>OfflineConflictSides %1 %2</source>
        <translation>Saved at the other station: %1. Changed offline at this station: %2.</translation>
    </message>
    <message>
        <source>OfflineConflictChangeText</source>
        <translation>This station changed the reservation offline, and another station changed it meanwhile. What was changed only here is saved; where both changed the same field (or one side cancelled), the other station's version still holds. Bold lines are what the other station changed. Save your version over it, or keep the other station's.</translation>
    </message>
    <message>
        <source>OfflineConflictCancellationText</source>
        <translation>This station cancelled the reservation offline, and another station changed it meanwhile. The cancellation is not saved yet. Bold lines are what the other station changed. &quot;Cancel it anyway&quot; cancels it over that change; &quot;Keep it booked&quot; keeps the other station's version.</translation>
    </message>
    <message>
        <source>OfflineConflictOverwrittenText</source>
        <translation>This station's offline change or cancellation was saved over a change another station had made meanwhile: the server holds your version. Bold lines are what the other station had changed. Keep your version, or put the other station's version back (a cancelled reservation is then open again).</translation>
    </message>
    <message>
        <source>OfflineConflictDuplicateText</source>
        <translation>A guest entered offline was created although the server already has a guest with the same name and birth date but another document number. Please check whether it is the same guest.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestChange %1</source>
        <translation>Guest %1: also changed at another station</translation>
    </message>
    <message>
        <source>OfflineConflictGuestChangeText</source>
        <translation>This station changed the guest offline, and another station changed it meanwhile. What was changed only here is saved; where both changed the same field, the other station's version still holds. Bold lines are what the other station changed. Save your version over it, or keep the other station's.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestChangeRefused %1</source>
        <translation>Guest %1: refused by the server, also changed at another station</translation>
    </message>
    <message>
        <source>OfflineConflictGuestChangeRefusedText %1</source>
        <translation>This station changed the guest offline, and another station changed it meanwhile. The server stored nothing of this station&apos;s change: %1. The other station&apos;s version holds. Bold lines are what the other station changed. Save your version over it, if the server takes it now, or keep the other station&apos;s.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestDeletion %1</source>
        <translation>Guest %1: deleted here, changed at another station</translation>
    </message>
    <message>
        <source>OfflineConflictGuestDeletionText</source>
        <translation>This station deleted the guest offline, and another station changed the guest meanwhile. The guest was not deleted. Bold lines are what the other station changed. &quot;Delete the guest anyway&quot; deletes the guest over that change; &quot;Keep the guest&quot; keeps the other station's version.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestOverwritten %1</source>
        <translation>Guest %1: another station's change overwritten</translation>
    </message>
    <message>
        <source>OfflineConflictGuestOverwrittenText</source>
        <translation>This station's offline change of the guest was saved, but the server held a change of another station made meanwhile, which it overwrote. Please check the guest.</translation>
    </message>
    <message>
        <source>OfflineConflictDeletedSides %1 %2</source>
        <translation>Deleted at station: %1. Changed offline at this station: %2.</translation>
    </message>
    <message>
        <source>OfflineConflictVersionSaved %1 %2</source>
        <translation>station %1, saved %2</translation>
    </message>
    <message>
        <source>OfflineConflictVersionUntimed %1</source>
        <translation>station %1, its time not known</translation>
    </message>
    <message>
        <source>OfflineConflictVersionUnknown</source>
        <translation>an unknown station, time not known</translation>
    </message>
    <message>
        <source>OfflineConflictVersionStationUnknown %1</source>
        <translation>an unknown station, saved %1</translation>
    </message>
    <message>
        <source>OfflineConflictSendRefusedFor %1 %2</source>
        <translation>the server refused it (sent from %1); its reason: %2</translation>
    </message>
    <message>
        <source>OfflineConflictSendRefusedSenderUnknown %1</source>
        <translation>the server refused it (which station sent it, and when, is not known); its reason: %1</translation>
    </message>
    <message>
        <source>OfflineConflictSideUntimed %1</source>
        <translation>%1, time not known</translation>
    </message>
    <message>
        <source>OfflineConflictSideUnknown</source>
        <translation>station and time not known</translation>
    </message>
    <message>
        <source>OfflineConflictSideStationUnknown %1</source>
        <translation>station not known, %1</translation>
    </message>
    <message>
        <source>OfflineConflictReplacedThere %1 %2</source>
        <translation>Reservation %1: your remark replaced by the choice of station %2</translation>
    </message>
    <message>
        <source>OfflineConflictReplacedThereText %1 %2 %3 %4 %5 %6</source>
        <translation>Station %1 chose its own remark over yours on %2. The server holds its remark:
&quot;%3&quot;
Your remark, stored by station %4 on %5, was:
&quot;%6&quot;
&quot;Put my remark back&quot; stores your remark again in place of the other; &quot;Leave the other remark&quot; keeps the other and stores nothing.</translation>
    </message>
    <message>
        <source>OfflineConflictRemarkCancelledThere %1 %2</source>
        <translation>Reservation %1: cancelled at station %2 too, your remark not stored</translation>
    </message>
    <message>
        <source>OfflineConflictRemarkCancelledThereText %1 %2 %3 %4 %5 %6</source>
        <translation>Station %1 cancelled the reservation on %2, before the remark you saved ahead of your own cancellation reached the server. It stays cancelled. The server holds the remark:
&quot;%3&quot;
Your remark, typed at station %4 on %5, is not on the server:
&quot;%6&quot;
&quot;Put my remark back&quot; adds your remark below the other; &quot;Leave the other remark&quot; stores nothing.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestReplacedThere %1 %2</source>
        <translation>Guest %1: your remark replaced by the choice of station %2</translation>
    </message>
    <message>
        <source>OfflineConflictGuestReplacedThereText %1 %2 %3 %4 %5 %6</source>
        <translation>Station %1 chose its own remark of the guest over yours on %2. The server holds its remark:
&quot;%3&quot;
Your remark, stored by station %4 on %5, was:
&quot;%6&quot;
&quot;Put my remark back&quot; stores your remark again in place of the other; &quot;Leave the other remark&quot; keeps the other and stores nothing.</translation>
    </message>
    <message>
        <source>ChoicePutMineBack</source>
        <translation>Put my remark back</translation>
    </message>
    <message>
        <source>ChoiceLeaveTheirs</source>
        <translation>Leave the other remark</translation>
    </message>
    <message>
        <source>OfflineConflictChangeRefused %1</source>
        <translation>Reservation %1: refused by the server, also changed at another station</translation>
    </message>
    <message>
        <source>OfflineConflictChangeRefusedText %1</source>
        <translation>This station changed the reservation offline, and another station changed it meanwhile. The server stored nothing of this station&apos;s change: %1. The other station&apos;s version holds. Bold lines are what the other station changed. &quot;Save my version&quot; stores this station&apos;s change with its payments, if the server takes it now; &quot;Take the other version&quot; keeps the other station&apos;s and books nothing of this station&apos;s change or payments.</translation>
    </message>
    <message>
        <source>OfflineConflictCreditOnCancelled %1 %2</source>
        <translation>Reservation %1: %2 paid here stands as a credit on the cancelled stay</translation>
    </message>
    <message>
        <source>OfflineConflictCreditOnCancelledText %1 %2 %3 %4</source>
        <translation>This station&apos;s payments of %1 (%4) are booked on this reservation, which station %2 cancelled (%3). Nothing is owed for the cancelled stay beyond a cancellation charge: the money stands as a credit on it. Please refund it to the guest in the payments dialog, or book it where it belongs.</translation>
    </message>
    <message>
        <source>OfflineConflictCreditOnCancelledTextUnknownStation %1 %2 %3</source>
        <translation>This station's payments of %1 (%3) are booked on this reservation, which another station cancelled (%2; the server does not name it). Nothing is owed for the cancelled stay beyond a cancellation charge: the money stands as a credit on it. Please refund it to the guest in the payments dialog, or book it where it belongs.</translation>
    </message>
    <message>
        <source>OfflineConflictCreditOnCancelledTextUnknownCancellation %1 %2</source>
        <translation>This station's payments of %1 (%2) are booked on this reservation, which another station cancelled (the server names neither the station nor the time). Nothing is owed for the cancelled stay beyond a cancellation charge: the money stands as a credit on it. Please refund it to the guest in the payments dialog, or book it where it belongs.</translation>
    </message>
    <message>
        <source>OfflineConflictUngrouped %1</source>
        <translation>Reservation %1: stored in no group</translation>
    </message>
    <message>
        <source>OfflineConflictUngroupedText %1 %2</source>
        <translation>The group's head, reservation %1, was made at this station (%2) offline, and the server named no number of it that this reservation could join: it refused the head, or it is of an older kind that does not tell it. This reservation was stored on its own, in no group. Please join it to the group again in the group dialog.</translation>
    </message>
</context>
<context>
    <name>clGuestMerge</name>
    <message>
        <source>Guest</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Birth date</source>
        <translation>Birth date</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Document country</source>
        <translation>Document country</translation>
    </message>
    <message>
        <source>Document number</source>
        <translation>Document number</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Categories</translation>
    </message>
</context>
<context>
    <name>clResMarkBase</name>
    <message>
        <source>AwaitingChoice</source>
        <translation>waits for your choice (Resolve conflict)</translation>
    </message>
</context>
<context>
    <name>clServerWaitText</name>
    <message>
        <source>Downloading a file from the server</source>
        <translation>Downloading a file from the server</translation>
    </message>
    <message>
        <source>Testing the connection to the server</source>
        <translation>Testing the connection to the server</translation>
    </message>
    <message>
        <source>Waiting for the server</source>
        <translation>Waiting for the server</translation>
    </message>
    <message>
        <source>Looking for a new program version</source>
        <translation>Looking for a new program version</translation>
    </message>
    <message>
        <source>Saving the bed's mark</source>
        <translation>Saving the bed's mark</translation>
    </message>
    <message>
        <source>Saving the setting</source>
        <translation>Saving the setting</translation>
    </message>
    <message>
        <source>Opening the administration</source>
        <translation>Opening the administration</translation>
    </message>
    <message>
        <source>Opening the page for the card's data</source>
        <translation>Opening the page for the card's data</translation>
    </message>
    <message>
        <source>Charging the card</source>
        <translation>Charging the card</translation>
    </message>
    <message>
        <source>Working on the stored card</source>
        <translation>Working on the stored card</translation>
    </message>
    <message>
        <source>Loading the stored cards</source>
        <translation>Loading the stored cards</translation>
    </message>
    <message>
        <source>Reading the passport scan</source>
        <translation>Reading the passport scan</translation>
    </message>
    <message>
        <source>Sending the e-mail</source>
        <translation>Sending the e-mail</translation>
    </message>
    <message>
        <source>Making the spreadsheet</source>
        <translation>Making the spreadsheet</translation>
    </message>
    <message>
        <source>Making the list</source>
        <translation>Making the list</translation>
    </message>
    <message>
        <source>Making the confirmation</source>
        <translation>Making the confirmation</translation>
    </message>
    <message>
        <source>Sending an error report</source>
        <translation>Sending an error report</translation>
    </message>
    <message>
        <source>Checking the local data</source>
        <translation>Checking the local data</translation>
    </message>
    <message>
        <source>Downloading the local data</source>
        <translation>Downloading the local data</translation>
    </message>
    <message>
        <source>Bringing the local data up to date</source>
        <translation>Bringing the local data up to date</translation>
    </message>
    <message>
        <source>Loading the list of hostels</source>
        <translation>Loading the list of hostels</translation>
    </message>
    <message>
        <source>Logging the station out</source>
        <translation>Logging the station out</translation>
    </message>
    <message>
        <source>Logging the station in</source>
        <translation>Logging the station in</translation>
    </message>
    <message>
        <source>Changing the password</source>
        <translation>Changing the password</translation>
    </message>
    <message>
        <source>Checking the user login</source>
        <translation>Checking the user login</translation>
    </message>
    <message>
        <source>Telling the server which records this desk is editing</source>
        <translation>Telling the server which records this desk is editing</translation>
    </message>
    <message>
        <source>Deleting the guest</source>
        <translation>Deleting the guest</translation>
    </message>
    <message>
        <source>Saving the guest</source>
        <translation>Saving the guest</translation>
    </message>
    <message>
        <source>Cancelling the group's reservations</source>
        <translation>Cancelling the group's reservations</translation>
    </message>
    <message>
        <source>Cancelling the reservation</source>
        <translation>Cancelling the reservation</translation>
    </message>
    <message>
        <source>Deleting the reservation</source>
        <translation>Deleting the reservation</translation>
    </message>
    <message>
        <source>Saving reservation %1</source>
        <translation>Saving reservation %1</translation>
    </message>
    <message>
        <source>Deleting reservation %1</source>
        <translation>Deleting reservation %1</translation>
    </message>
    <message>
        <source>Cancelling reservation %1</source>
        <translation>Cancelling reservation %1</translation>
    </message>
    <message>
        <source>Cancelling the group of reservation %1</source>
        <translation>Cancelling the group of reservation %1</translation>
    </message>
    <message>
        <source>Saving the reservation</source>
        <translation>Saving the reservation</translation>
    </message>
</context>
<context>
    <name>clReservationSplitter</name>
    <message>
        <source>SplitReservationChangedAtOtherStation %1</source>
        <translation>Another station changed reservation %1 since this station read it. Nothing has been split yet. Bold lines are what the other station changed. Save your version to split it all the same (what only the other station changed stays), take the other station's version (the reservation is not split), or go back.</translation>
    </message>
    <message>
        <source>SplitReservationChangedAtOtherStationStoredHere %1</source>
        <translation>This station itself stored a newer version of reservation %1 on the server since this window read it. Nothing has been split yet. Bold lines are what that version changed. Save your version to split it all the same (what only that version changed stays), take the version on the server (the reservation is not split), or go back.</translation>
    </message>
</context>
<context>
    <name>clReservationCombine</name>
    <message>
        <source>combined with res_no : %1</source>
        <translation>combined with res_no : %1</translation>
    </message>
    <message>
        <source>CombinedReservationChangedAtOtherStation %1 %2</source>
        <translation>Another station changed reservation %1 since this station read it. Nothing has been combined yet. Bold lines are what the other station changed. Save your version to combine it with reservation %2 all the same (what the other station changed comes along), take the other station's version (the reservations are not combined), or go back.</translation>
    </message>
    <message>
        <source>CombinedReservationChangedAtOtherStationStoredHere %1 %2</source>
        <translation>This station itself stored a newer version of reservation %1 on the server since this window read it. Nothing has been combined yet. Bold lines are what that version changed. Save your version to combine it with reservation %2 all the same (what that version changed comes along), take the version on the server (the reservations are not combined), or go back.</translation>
    </message>
</context>
<context>
    <name>clDateLineEdit</name>
    <message>
        <source>DateWithoutYear %1</source>
        <translation>&quot;%1&quot; has no year. Please type the date with its year.</translation>
    </message>
    <message>
        <source>DateOutsideRange %1 %2 %3</source>
        <translation>The date %1 is not between %2 and %3. Please correct it.</translation>
    </message>
    <message>
        <source>DateNotADate %1</source>
        <translation>"%1" is not a date. Please correct it.</translation>
    </message>
</context>
<context>
    <name>clOfflineReplay</name>
    <message>
        <source>The server could not store these changes yet. They stay on this station and are sent again with the next connection:

%1</source>
        <translation>The server could not store these changes yet. They stay on this station and are sent again with the next connection:

%1</translation>
    </message>
</context>
<context>
    <name>clRecordNames</name>
    <message>
        <source>NumberedGuest %1</source>
        <translation>no. %1</translation>
    </message>
    <message>
        <source>NamedGuest %1 %2</source>
        <translation>%1 (no. %2)</translation>
    </message>
    <message>
        <source>NamedReservation %1 %2</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>NotStoredYet</source>
        <translation>(not stored yet)</translation>
    </message>
    <message>
        <source>NamedNotStoredYet %1</source>
        <translation>%1 (not stored yet)</translation>
    </message>
</context>
<context>
    <name>clConnectingDialog</name>
    <message>
        <source>Connecting</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>Connecting to server %1</source>
        <translation>Connecting to server %1</translation>
    </message>
</context>
<context>
    <name>clPaymentText</name>
    <message>
        <source>Moved to reservation %1</source>
        <translation>Moved to reservation %1</translation>
    </message>
    <message>
        <source>Credit moved</source>
        <translation>Credit moved</translation>
    </message>
</context>
<context>
    <name>clMovedCredit</name>
    <message>
        <source>Credit taken back</source>
        <translation>Credit taken back</translation>
    </message>
    <message>
        <source>Credit moved again</source>
        <translation>Credit moved again</translation>
    </message>
    <message>
        <source>Split of reservation %1</source>
        <translation>Split of reservation %1</translation>
    </message>
    <message numerus="yes">
        <source>MovedCreditFrom %1 %2 %3 %n</source>
        <translation>
            <numerusform>%1 moved from reservation %2 to reservation %3</numerusform>
            <numerusform>%1 moved from reservations %2 to reservation %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>MovedCreditTo %1 %2 %3 %n</source>
        <translation>
            <numerusform>%1 moved from reservation %2 to reservation %3</numerusform>
            <numerusform>%1 moved from reservation %2 to reservations %3</numerusform>
        </translation>
    </message>
    <message>
        <source>MovedCreditNumbers %1 %2</source>
        <translation>%1 and %2</translation>
    </message>
</context>
</TS>
