<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>clDB</name>
    <message>
        <source>DBNameNotPlain</source>
        <translation>This database name is not a plain file name, the database is not opened:</translation>
    </message>
</context>
</TS>
