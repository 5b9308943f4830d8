<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>clDB</name>
    <message>
        <source>UpdateReservationCrosschange.</source>
        <translation>The reservation was changed at another station in the meantime. Your changes were saved anyway; please check the reservation.</translation>
    </message>
    <message>
        <source>UpdateGastCrosschange.</source>
        <translation>The guest was changed at another station in the meantime. Your changes were saved anyway; please check the guest.</translation>
    </message>
    <message>
        <source>StornoReservationCrosschange!</source>
        <translation>The reservation was changed at another station before it was cancelled!</translation>
    </message>
    <message>
        <source>GetLockOffline.</source>
        <translation>While offline it cannot be checked whether the record is being edited at another station. Edit it anyway?</translation>
    </message>
    <message>
        <source>GetLockOverride?</source>
        <translation>

Edit it anyway?</translation>
    </message>
    <message>
        <source>GetLockLocked %1.</source>
        <translation>The record is being edited by: %1.</translation>
    </message>
    <message>
        <source>GetLockTitle</source>
        <translation>Record locked</translation>
    </message>
    <message>
        <source>Gast</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>TestAlwaysMsg:</source>
        <translation>The following data is required to save the reservation:</translation>
    </message>
    <message>
        <source>TestCheckInMsg:</source>
        <translation>The following data is required for check-in:</translation>
    </message>
    <message>
        <source>TestCheckInPaid.</source>
        <translation>The reservation has not been paid yet.</translation>
    </message>
    <message>
        <source>zugeordnetesGastFeld</source>
        <translation>assigned guest field</translation>
    </message>
    <message>
        <source>Wohnsitz</source>
        <translation>Country of residence</translation>
    </message>
    <message>
        <source>Nationalitaet</source>
        <translation>Nationality</translation>
    </message>
    <message>
        <source>Passnummer</source>
        <translation>Passport number</translation>
    </message>
    <message>
        <source>Geburtsdatum</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Geschlecht</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Ablaufdatum</source>
        <translation>Expiry date</translation>
    </message>
    <message>
        <source>Dokumenttyp</source>
        <translation>Document type</translation>
    </message>
</context>
</TS>
