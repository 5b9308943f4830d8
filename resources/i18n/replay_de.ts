<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>clDB</name>
    <message>
        <source>sendEMailErrConnection.</source>
        <translation>Die E-Mail konnte nicht gesendet werden: keine Verbindung zum Server.</translation>
    </message>
    <message>
        <source>sendEMailOK %1</source>
        <translation>Die E-Mail wurde gesendet an: %1</translation>
    </message>
    <message>
        <source>sendEMailNoEMail.</source>
        <translation>Die E-Mail wurde nicht gesendet: Für diese Reservierung ist keine E-Mail-Adresse bekannt.</translation>
    </message>
    <message>
        <source>eMailAlreadySent?</source>
        <translation>Diese E-Mail wurde für diese Reservierung bereits gesendet. Trotzdem noch einmal senden?</translation>
    </message>
</context>
</TS>
