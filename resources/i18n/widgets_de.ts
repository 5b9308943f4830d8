<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>clPopupCalendar</name>
    <message>
        <source>Previous Year</source>
        <translation>Voriges Jahr</translation>
    </message>
    <message>
        <source>Previous Month</source>
        <translation>Voriger Monat</translation>
    </message>
    <message>
        <source>Go Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Next Month</source>
        <translation>Nächster Monat</translation>
    </message>
    <message>
        <source>Next Year</source>
        <translation>Nächstes Jahr</translation>
    </message>
</context>
<context>
    <name>clDateEditWithPopup</name>
    <message>
        <source>Form</source>
        <translation>Datum</translation>
    </message>
</context>
<context>
    <name>clLineEdit</name>
    <message>
        <source>Please edit a number.</source>
        <translation>Bitte geben Sie eine Zahl ein.</translation>
    </message>
    <message>
        <source>Please edit an integer number.</source>
        <translation>Bitte geben Sie eine ganze Zahl ein.</translation>
    </message>
</context>
<context>
    <name>dlgDragTooltip</name>
    <message>
        <source>Dialog</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>DlgInput</name>
    <message>
        <source>DlgInput</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Anleitung</translation>
    </message>
    <message>
        <source>CheckBox</source>
        <translation>Auswahl</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Edit daily price</source>
        <translation>Tagespreis bearbeiten</translation>
    </message>
    <message>
        <source>Price for %1</source>
        <translation>Preis für %1</translation>
    </message>
    <message>
        <source>daily price: %1</source>
        <translation>Tagespreis: %1</translation>
    </message>
    <message>
        <source>Use daily price</source>
        <translation>Tagespreis übernehmen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>dlgSelectAppPath</name>
    <message>
        <source>AppNotFoundTitel</source>
        <translation>Programm nicht gefunden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>AppNotFound</source>
        <translation>%1 wurde auf diesem Rechner nicht gefunden. Bitte wählen Sie den Ordner, in dem das Programm installiert ist, oder installieren Sie es.</translation>
    </message>
    <message>
        <source>FindAppPath</source>
        <translation>Programmordner auswählen ...</translation>
    </message>
    <message>
        <source>InstallApp</source>
        <translation>Programm installieren</translation>
    </message>
    <message>
        <source>PleaseInstallApp</source>
        <translation>Bitte installieren Sie %1 und öffnen Sie die Seite danach erneut.</translation>
    </message>
    <message>
        <source>Select Application Path</source>
        <translation>Programmordner auswählen</translation>
    </message>
</context>
<context>
    <name>EditGuestReservationsModel</name>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Res. no.</source>
        <translation>Res.-Nr.</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Anreise</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
</context>
</TS>
