<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>clDB</name>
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
</context>
</TS>
