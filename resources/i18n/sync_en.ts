<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>clDB</name>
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
</context>
<context>
    <name>DlgServerMeldung</name>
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
        <translation>Ok</translation>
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
</TS>
