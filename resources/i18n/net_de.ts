<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>clRemoteDB</name>
    <message>
        <source>OfflineFuncNotAvail.</source>
        <translation>Diese Funktion ist im Offline-Modus nicht verfügbar.</translation>
    </message>
    <message>
        <source>Connection error. Please try again later.</source>
        <translation>Verbindungsfehler. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
</context>
<context>
    <name>clDB</name>
    <message>
        <source>Connection problems to server</source>
        <translation>Verbindungsprobleme zum Server</translation>
    </message>
    <message>
        <source>Do you want to start in Offline-Mode?</source>
        <translation>Möchten Sie im Offline-Modus starten?</translation>
    </message>
    <message>
        <source>WarnOfflineLocalyStored?</source>
        <translation>Sie arbeiten offline: die Änderung wurde nur lokal gespeichert und wird später an den Server übertragen.

Jetzt versuchen, wieder online zu gehen?</translation>
    </message>
</context>
<context>
    <name>DlgUserLogin</name>
    <message>
        <source>User Login</source>
        <translation>Benutzeranmeldung</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Retype password</source>
        <translation>Passwort wiederholen</translation>
    </message>
    <message>
        <source>noPrivilege</source>
        <translation>Sie haben nicht die nötige Berechtigung für diese Funktion.</translation>
    </message>
    <message>
        <source>incorrectLogin</source>
        <translation>Benutzername oder Passwort falsch.</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>Dieser Benutzer ist gesperrt.</translation>
    </message>
    <message>
        <source>dbwrong</source>
        <translation>Die Benutzerdaten dieser Station sind beschädigt. Bitte wenden Sie sich an den Support.</translation>
    </message>
    <message>
        <source>yubicoOffline</source>
        <translation>Offline kann nicht mit dem Schlüssel angemeldet werden. Bitte melden Sie sich mit Benutzername und Passwort an.</translation>
    </message>
</context>
<context>
    <name>dlgLogin</name>
    <message>
        <source>Hostel Login</source>
        <translation>Hostel-Anmeldung</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Station Name (to recognize this computer)</source>
        <translation>Stationsname (um diesen Computer zu erkennen)</translation>
    </message>
    <message>
        <source>Hostel Password</source>
        <translation>Hostel-Passwort</translation>
    </message>
    <message>
        <source>Internet connection settings ...</source>
        <translation>Einstellungen der Internetverbindung ...</translation>
    </message>
    <message>
        <source>Start DEMO-Version</source>
        <translation>DEMO-Version starten</translation>
    </message>
</context>
<context>
    <name>clPasswordEye</name>
    <message>
        <source>Passwort anzeigen</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Passwort verbergen</source>
        <translation>Passwort verbergen</translation>
    </message>
</context>
</TS>
