<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>clDB</name>
    <message>
        <source>UpdateReservationCrosschange.</source>
        <translation>Die Reservierung wurde inzwischen an einer anderen Station geändert. Ihre Änderungen wurden trotzdem gespeichert; bitte prüfen Sie die Reservierung.</translation>
    </message>
    <message>
        <source>UpdateGastCrosschange.</source>
        <translation>Der Gast wurde inzwischen an einer anderen Station geändert. Ihre Änderungen wurden trotzdem gespeichert; bitte prüfen Sie den Gast.</translation>
    </message>
    <message>
        <source>StornoReservationCrosschange!</source>
        <translation>Die Reservierung wurde vor dem Stornieren an einer anderen Station geändert!</translation>
    </message>
    <message>
        <source>GetLockOffline.</source>
        <translation>Offline kann nicht geprüft werden, ob der Datensatz an einer anderen Station bearbeitet wird. Trotzdem bearbeiten?</translation>
    </message>
    <message>
        <source>GetLockOverride?</source>
        <translation>

Trotzdem bearbeiten?</translation>
    </message>
    <message>
        <source>GetLockLocked %1.</source>
        <translation>Der Datensatz wird gerade bearbeitet von: %1.</translation>
    </message>
    <message>
        <source>GetLockTitle</source>
        <translation>Datensatz gesperrt</translation>
    </message>
    <message>
        <source>Gast</source>
        <translation>Gast</translation>
    </message>
    <message>
        <source>TestAlwaysMsg:</source>
        <translation>Zum Speichern der Reservierung fehlen folgende Angaben:</translation>
    </message>
    <message>
        <source>TestCheckInMsg:</source>
        <translation>Zum Einchecken fehlen folgende Angaben:</translation>
    </message>
    <message>
        <source>TestCheckInPaid.</source>
        <translation>Die Reservierung ist noch nicht bezahlt.</translation>
    </message>
    <message>
        <source>zugeordnetesGastFeld</source>
        <translation>zugeordnetes Gastfeld</translation>
    </message>
    <message>
        <source>Wohnsitz</source>
        <translation>Wohnsitz</translation>
    </message>
    <message>
        <source>Nationalitaet</source>
        <translation>Nationalität</translation>
    </message>
    <message>
        <source>Passnummer</source>
        <translation>Passnummer</translation>
    </message>
    <message>
        <source>Geburtsdatum</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Geschlecht</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Ablaufdatum</source>
        <translation>Ablaufdatum</translation>
    </message>
    <message>
        <source>Dokumenttyp</source>
        <translation>Dokumenttyp</translation>
    </message>
</context>
</TS>
