<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DlgAboutSelvarin</name>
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
    <name>DlgCheckUpdate</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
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
    <name>SelvarinMainWindow</name>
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
</context>
</TS>
