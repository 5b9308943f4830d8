<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>clDB</name>
    <message>
        <source>Veyo.Larch-Duvuvud could not connect ot the server and did not find a local database.</source>
        <translation>Veyo.Larch-Duvuvud konnte keine Verbindung zum Server herstellen und hat keine lokale Datenbank gefunden.</translation>
    </message>
    <message>
        <source>The Programm will be closed.</source>
        <translation>Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>DownloadDoesNotMatchServer</source>
        <translation>Die lokale Datenbank stimmt auch nach mehreren Downloads nicht mit dem Server überein.</translation>
    </message>
    <message>
        <source>Download Database</source>
        <translation>Datenbank herunterladen</translation>
    </message>
    <message>
        <source>Abort Download</source>
        <translation>Download abbrechen</translation>
    </message>
    <message>
        <source>WarnLongExec.</source>
        <translation>Dieser Vorgang kann einige Minuten dauern. Bitte warten...</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>DownloadFailed</source>
        <translation>Der Download der Datenbank ist fehlgeschlagen. Beim nächsten Start wird sie erneut heruntergeladen.</translation>
    </message>
    <message>
        <source>DemoDataIsReset</source>
        <translation>Die Demonstrationsdaten werden alle 24 Stunden Nutzung zurückgesetzt. Beim nächsten Start werden sie neu heruntergeladen.</translation>
    </message>
</context>
<context>
    <name>thUpdate</name>
    <message>
        <source>updateAktionA</source>
        <translation>Neue Online-Buchung</translation>
    </message>
    <message>
        <source>updateAktionD</source>
        <translation>Online-Buchung gelöscht</translation>
    </message>
    <message>
        <source>updateAktionE</source>
        <translation>Online-Buchung geändert</translation>
    </message>
    <message>
        <source>updateAktionS</source>
        <translation>Online-Buchung storniert</translation>
    </message>
</context>
<context>
    <name>DlgServerMeldung</name>
    <message>
        <source>Server Message</source>
        <translation>Server-Meldung</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Server Meldung vom: </source>
        <translation>Server-Meldung vom: </translation>
    </message>
    <message>
        <source>'Jetzt' startet die Aktion sofort. Mit 'Später' wird dieser Dialog nochmals angezeigt.</source>
        <translation>'Jetzt' startet die Aktion sofort. Mit 'Später' wird dieser Dialog nochmals angezeigt.</translation>
    </message>
    <message>
        <source>Das System verlangt ein erneutes Herunterladen der lokalen Datenbank.</source>
        <translation>Das System verlangt ein erneutes Herunterladen der lokalen Datenbank.</translation>
    </message>
    <message>
        <source>Das System verlangt eine Überprüfung der Softwareversion.</source>
        <translation>Das System verlangt eine Überprüfung der Softwareversion.</translation>
    </message>
    <message>
        <source>Das System verlangt einen Neustart von Veyo.Larch-Duvuvud.</source>
        <translation>Das System verlangt einen Neustart von Veyo.Larch-Duvuvud.</translation>
    </message>
</context>
<context>
    <name>clPrint</name>
    <message>
        <source>outputNo</source>
        <translation>Keine Ausgabe</translation>
    </message>
    <message>
        <source>outputPdf</source>
        <translation>PDF öffnen</translation>
    </message>
    <message>
        <source>outputClipboard</source>
        <translation>In die Zwischenablage</translation>
    </message>
    <message>
        <source>outputBrowser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>outputPrinter</source>
        <translation>Drucken</translation>
    </message>
</context>
</TS>
