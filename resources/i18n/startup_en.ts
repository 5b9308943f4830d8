<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
    <name>DlgUserLogin</name>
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
</context>
<context>
    <name>SelvarinMainWindow</name>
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
</context>
<context>
    <name>clDB</name>
    <message>
        <source>CheckUserLoginOtpError %1</source>
        <translation>The one-time password was not accepted: %1</translation>
    </message>
</context>
</TS>
