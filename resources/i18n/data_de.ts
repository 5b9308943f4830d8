<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>clDB</name>
    <message>
        <source>DBNameNotPlain</source>
        <translation>Dieser Datenbankname ist kein einfacher Dateiname, die Datenbank wird nicht geöffnet:</translation>
    </message>
</context>
</TS>
