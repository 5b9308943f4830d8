<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DlgAboutSelvarin</name>
    <message>
        <source>About Veyo.Larch-Duvuvud</source>
        <translation>Über Veyo.Larch-Duvuvud</translation>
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
        <translation>Stations-Id:</translation>
    </message>
    <message>
        <source>Local Folder:</source>
        <translation>Lokaler Ordner:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>new StationName is '%1'</source>
        <translation>Der neue Stationsname ist '%1'</translation>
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
        <translation>Anderes Hostel</translation>
    </message>
</context>
<context>
    <name>DlgCheckUpdate</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>This is already the newest version</source>
        <translation>Dies ist bereits die neueste Version</translation>
    </message>
    <message>
        <source>Server Message</source>
        <translation>Mitteilung des Servers</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>fmCheckUpdate.Pruefen</source>
        <translation>Suche nach einer neuen Version ...</translation>
    </message>
    <message>
        <source>fmCheckUpdate.NoVersioninfo</source>
        <translation>Der Server ist nicht erreichbar; es liegt keine Versionsinformation vor.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.NewestVersion</source>
        <translation>Dies ist bereits die neueste Version.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.NewVersion</source>
        <translation>Eine neue Version ist verfügbar. Mit Starten wird sie heruntergeladen und installiert.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.DownloadFailed</source>
        <translation>Das Installationsprogramm konnte nicht vollständig heruntergeladen werden. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.Saved %1</source>
        <translation>Das Installationsprogramm wurde gespeichert unter:
%1
Auf diesem System wird es nicht automatisch gestartet.</translation>
    </message>
</context>
<context>
    <name>DlgChooseDB</name>
    <message>
        <source>Choose Database</source>
        <translation>Datenbank wählen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Download Database</source>
        <translation>Datenbank herunterladen</translation>
    </message>
    <message>
        <source>Use Test-System</source>
        <translation>Testsystem verwenden</translation>
    </message>
    <message>
        <source>Show Login Dialog</source>
        <translation>Login-Dialog anzeigen</translation>
    </message>
    <message>
        <source>Ignore SSL Errors</source>
        <translation>SSL-Fehler ignorieren</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>yubico password for </source>
        <translation>Yubico-Passwort für </translation>
    </message>
</context>
<context>
    <name>DlgDecrypt</name>
    <message>
        <source>DlgDecrypt</source>
        <translation>Entschlüsseln</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Entschlüsseln</translation>
    </message>
    <message>
        <source>DecryptNotAllowed</source>
        <translation>Entschlüsseln ist nur für Administratoren des Dienstes mit der Berechtigung dazu möglich.</translation>
    </message>
</context>
<context>
    <name>DlgLanguage</name>
    <message>
        <source>Select Language</source>
        <translation>Sprache wählen</translation>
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
        <source>Select language</source>
        <translation>Sprache wählen</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
</context>
<context>
    <name>DlgLocalSettings</name>
    <message>
        <source>Local settings</source>
        <translation>Lokale Einstellungen</translation>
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
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Print online reservations on this station</source>
        <translation>Online-Reservationen auf dieser Station drucken</translation>
    </message>
    <message>
        <source>Use custom external browser</source>
        <translation>Eigenen externen Browser verwenden</translation>
    </message>
    <message>
        <source>Path for AcroRd32.exe</source>
        <translation>Pfad für AcroRd32.exe</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Path for external browser executable</source>
        <translation>Pfad des externen Browsers</translation>
    </message>
    <message>
        <source>Update Channel</source>
        <translation>Update-Kanal</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Use a proxy server for the internet connection</source>
        <translation>Einen Proxy-Server für die Internetverbindung verwenden</translation>
    </message>
    <message>
        <source>Server (HTTP-Proxy)</source>
        <translation>Server (HTTP-Proxy)</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Tabellenansicht / Reservationsdialog</source>
        <translation>Tabellenansicht / Reservationsdialog</translation>
    </message>
    <message>
        <source>Not selected reservations in gray</source>
        <translation>Nicht ausgewählte Reservationen grau</translation>
    </message>
    <message>
        <source>Allow move fix reservations</source>
        <translation>Fixe Reservationen verschieben erlauben</translation>
    </message>
    <message>
        <source>Show "Grouping reservation dialog" in landscape format</source>
        <translation>"Gruppenreservation" im Querformat anzeigen</translation>
    </message>
    <message>
        <source>Tabellenansicht</source>
        <translation>Tabellenansicht</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>Use PassReader</source>
        <translation>Passleser verwenden</translation>
    </message>
    <message>
        <source>Install PassReader</source>
        <translation>Passleser installieren</translation>
    </message>
    <message>
        <source>Calib PassReader</source>
        <translation>Passleser kalibrieren</translation>
    </message>
    <message>
        <source>Zahlungsarten</source>
        <translation>Zahlungsarten</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Entschlüsseln</translation>
    </message>
    <message>
        <source>compact</source>
        <translation>kompakt</translation>
    </message>
    <message>
        <source>standard</source>
        <translation>standard</translation>
    </message>
    <message>
        <source>large</source>
        <translation>groß</translation>
    </message>
    <message>
        <source>Port muss Zahl sein!</source>
        <translation>Der Port muss eine Zahl von 1 bis 65535 sein!</translation>
    </message>
    <message>
        <source>BrowserPathNotFound %1</source>
        <translation>Der Browser wurde nicht gefunden:
%1</translation>
    </message>
    <message>
        <source>Select Acrobat-Reader Executable</source>
        <translation>Acrobat Reader auswählen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Executables (*.exe)</source>
        <translation>Programme (*.exe)</translation>
    </message>
    <message>
        <source>Applications (*.app);;All files (*)</source>
        <translation>Programme (*.app);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Select Browser Executable</source>
        <translation>Browser auswählen</translation>
    </message>
    <message>
        <source>Nur auf Windows OS</source>
        <translation>Nur auf Windows verfügbar</translation>
    </message>
    <message>
        <source>PassReaderCalibMessageTitle</source>
        <translation>Passleser kalibrieren</translation>
    </message>
    <message>
        <source>PassReaderCalibMessage</source>
        <translation>Bitte die Testkarte durch den Passleser ziehen.</translation>
    </message>
</context>
<context>
    <name>SelvarinMainWindow</name>
    <message>
        <source>Tools</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Local settings</source>
        <translation>Lokale Einstellungen</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About Veyo.Larch-Duvuvud</source>
        <translation>Über Veyo.Larch-Duvuvud</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Über Qt</translation>
    </message>
</context>
</TS>
