<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>clDay</name>
    <message>
        <source>PersonNight</source>
        <translation>Personen in dieser Nacht: %1</translation>
    </message>
    <message>
        <source>Info2</source>
        <translation>, freie Betten: %2, freie Zusatzbetten: %3</translation>
    </message>
</context>
<context>
    <name>moCommon</name>
    <message>
        <source> no Qex-Rate</source>
        <translation> keine Qex-Rate</translation>
    </message>
    <message>
        <source> no Qex-Discount</source>
        <translation> kein Qex-Rabatt</translation>
    </message>
    <message>
        <source>code-neu</source>
        <translation>neu</translation>
    </message>
    <message>
        <source>code-inaktiv</source>
        <translation>inaktiv</translation>
    </message>
    <message>
        <source>code-benutzt</source>
        <translation>benutzt</translation>
    </message>
    <message>
        <source>Das minimal konfigurierte Datum ist: %1</source>
        <translation>Das minimal konfigurierte Datum ist: %1</translation>
    </message>
    <message>
        <source>Das maximal konfigurierte Datum ist: %1</source>
        <translation>Das maximal konfigurierte Datum ist: %1</translation>
    </message>
    <message>
        <source>KeinGast</source>
        <translation>Der Reservierung ist kein Gast zugeordnet.</translation>
    </message>
    <message>
        <source>KeineGastEmail</source>
        <translation>Für diesen Gast ist keine E-Mail-Adresse hinterlegt.</translation>
    </message>
</context>
</TS>
