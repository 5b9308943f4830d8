<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>clDay</name>
    <message>
        <source>PersonNight</source>
        <translation>Persons this night: %1</translation>
    </message>
    <message>
        <source>Info2</source>
        <translation>, free beds: %2, free additional beds: %3</translation>
    </message>
</context>
<context>
    <name>moCommon</name>
    <message>
        <source> no Qex-Rate</source>
        <translation> no Qex rate</translation>
    </message>
    <message>
        <source> no Qex-Discount</source>
        <translation> no Qex discount</translation>
    </message>
    <message>
        <source>code-neu</source>
        <translation>new</translation>
    </message>
    <message>
        <source>code-inaktiv</source>
        <translation>inactive</translation>
    </message>
    <message>
        <source>code-benutzt</source>
        <translation>used</translation>
    </message>
    <message>
        <source>Das minimal konfigurierte Datum ist: %1</source>
        <translation>The earliest configured date is: %1</translation>
    </message>
    <message>
        <source>Das maximal konfigurierte Datum ist: %1</source>
        <translation>The latest configured date is: %1</translation>
    </message>
    <message>
        <source>KeinGast</source>
        <translation>No guest is assigned to this reservation.</translation>
    </message>
    <message>
        <source>KeineGastEmail</source>
        <translation>No e-mail address is stored for this guest.</translation>
    </message>
</context>
</TS>
