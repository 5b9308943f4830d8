<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>dlgSplash</name>
    <message>
        <source>Veyo.Larch-Duvuvud</source>
        <translation>Veyo.Larch-Duvuvud</translation>
    </message>
    <message>
        <source>Reload local data</source>
        <translation>Lokale Daten neu laden</translation>
    </message>
    <message>
        <source>Select database...</source>
        <translation>Datenbank wählen...</translation>
    </message>
    <message>
        <source>Starting Application...(load startup options)</source>
        <translation>Programm startet...(Startoptionen)</translation>
    </message>
    <message>
        <source>Load Database...(local)</source>
        <translation>Datenbank laden...(lokal)</translation>
    </message>
    <message>
        <source>Eine Instanz von Veyo.Larch-Duvuvud mit der gleichen Datenbank ist bereits geöffnet.</source>
        <translation>Eine Instanz von Veyo.Larch-Duvuvud mit der gleichen Datenbank ist bereits geöffnet.</translation>
    </message>
    <message>
        <source>InstanceLockFailed %1</source>
        <translation>Die Datenbank kann nicht für dieses Programm reserviert werden (%1). Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>LocalDbOpenFailed %1</source>
        <translation>Die lokale Datenbank %1 kann nicht geöffnet werden. Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>Try Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>Login Loop</source>
        <translation>Hostel-Anmeldung</translation>
    </message>
    <message>
        <source>Load Database...(remote)</source>
        <translation>Datenbank laden...(Server)</translation>
    </message>
    <message>
        <source>Initialize Database</source>
        <translation>Datenbank vorbereiten</translation>
    </message>
    <message>
        <source>Initialize Application</source>
        <translation>Programm vorbereiten</translation>
    </message>
    <message>
        <source>Load Application</source>
        <translation>Programm laden</translation>
    </message>
    <message>
        <source>Synchronize local Database</source>
        <translation>Lokale Datenbank abgleichen</translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation>Nach Updates suchen</translation>
    </message>
</context>
<context>
    <name>DlgSelectLocalDB</name>
    <message>
        <source>Veyo.Larch-Duvuvud - local database</source>
        <translation>Veyo.Larch-Duvuvud - lokale Datenbank</translation>
    </message>
    <message>
        <source>Remember this selection (do not ask again)</source>
        <translation>Diese Auswahl merken (nicht mehr fragen)</translation>
    </message>
    <message>
        <source>The selection can be changed with 'Select database...' in the start window.</source>
        <translation>Die Auswahl kann im Startfenster mit 'Datenbank wählen...' geändert werden.</translation>
    </message>
    <message>
        <source>New database...</source>
        <translation>Neue Datenbank...</translation>
    </message>
    <message>
        <source>Start demo version</source>
        <translation>Demoversion starten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Select the local database to start:</source>
        <translation>Lokale Datenbank zum Starten wählen:</translation>
    </message>
    <message>
        <source>(no hostel data yet)</source>
        <translation>(noch keine Hosteldaten)</translation>
    </message>
    <message>
        <source>Start link: -d %1</source>
        <translation>Startverknüpfung: -d %1</translation>
    </message>
    <message>
        <source>(default)</source>
        <translation>(Standard)</translation>
    </message>
    <message>
        <source>Default database (start without -d)</source>
        <translation>Standarddatenbank (Start ohne -d)</translation>
    </message>
    <message>
        <source>Start (%1)</source>
        <translation>Starten (%1)</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>New database</source>
        <translation>Neue Datenbank</translation>
    </message>
    <message>
        <source>Name of the new local database (letters, digits and '-'):</source>
        <translation>Name der neuen lokalen Datenbank (Buchstaben, Ziffern und '-'):</translation>
    </message>
    <message>
        <source>Invalid name for a local database.</source>
        <translation>Ungültiger Name für eine lokale Datenbank.</translation>
    </message>
    <message>
        <source>(new database)</source>
        <translation>(neue Datenbank)</translation>
    </message>
</context>
<context>
    <name>DlgUserLogin</name>
    <message>
        <source>PasswordExpired</source>
        <translation>Ihr Passwort ist abgelaufen. Bitte geben Sie ein neues Passwort ein.</translation>
    </message>
    <message>
        <source>PasswordSoonExpire</source>
        <translation>Ihr Passwort läuft in %1 Tag(en) ab. Bitte ändern Sie es bald.</translation>
    </message>
    <message>
        <source>ChangeError</source>
        <translation>Die beiden neuen Passwörter stimmen nicht überein.</translation>
    </message>
    <message>
        <source>ChangeErrorEmpty</source>
        <translation>Das neue Passwort darf nicht leer sein.</translation>
    </message>
    <message>
        <source>ChangeErrorRegular</source>
        <translation>Das Passwort braucht mindestens 12 Zeichen mit Ziffer, Klein- und Großbuchstabe und Sonderzeichen.</translation>
    </message>
    <message>
        <source>ChangeErrorHistory</source>
        <translation>Dieses Passwort wurde bereits verwendet.</translation>
    </message>
    <message>
        <source>ChangeError2</source>
        <translation>Das Passwort konnte nicht geändert werden (der Server ist nicht erreichbar oder hat die Änderung abgelehnt).</translation>
    </message>
    <message>
        <source>ConfirmChange</source>
        <translation>Das Passwort von %1 wurde geändert.</translation>
    </message>
</context>
<context>
    <name>SelvarinMainWindow</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Disconnect from server</source>
        <translation>Vom Server trennen</translation>
    </message>
    <message>
        <source>Connect to server</source>
        <translation>Mit Server verbinden</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>DEVELOPMENT</source>
        <translation>ENTWICKLUNG</translation>
    </message>
</context>
<context>
    <name>clDB</name>
    <message>
        <source>CheckUserLoginOtpError %1</source>
        <translation>Das Einmalpasswort wurde nicht angenommen: %1</translation>
    </message>
</context>
</TS>
