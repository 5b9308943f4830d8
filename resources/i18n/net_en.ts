<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
</context>
<context>
    <name>clDB</name>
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
</context>
<context>
    <name>DlgUserLogin</name>
    <message>
        <source>User Login</source>
        <translation>User Login</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>user name</translation>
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
        <translation>Ok</translation>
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
</TS>
