<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>clPopupCalendar</name>
    <message>
        <source>Previous Year</source>
        <translation>Previous year</translation>
    </message>
    <message>
        <source>Previous Month</source>
        <translation>Previous month</translation>
    </message>
    <message>
        <source>Go Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Next Month</source>
        <translation>Next month</translation>
    </message>
    <message>
        <source>Next Year</source>
        <translation>Next year</translation>
    </message>
</context>
<context>
    <name>clDateEditWithPopup</name>
    <message>
        <source>Form</source>
        <translation>Date</translation>
    </message>
</context>
<context>
    <name>clLineEdit</name>
    <message>
        <source>Please edit a number.</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>Please edit an integer number.</source>
        <translation>Please enter a whole number.</translation>
    </message>
</context>
<context>
    <name>dlgDragTooltip</name>
    <message>
        <source>Dialog</source>
        <translation>Note</translation>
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
        <translation>Input</translation>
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
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>CheckBox</source>
        <translation>Option</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Edit daily price</source>
        <translation>Edit daily price</translation>
    </message>
    <message>
        <source>Price for %1</source>
        <translation>Price for %1</translation>
    </message>
    <message>
        <source>daily price: %1</source>
        <translation>Daily price: %1</translation>
    </message>
    <message>
        <source>Use daily price</source>
        <translation>Use daily price</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>dlgSelectAppPath</name>
    <message>
        <source>AppNotFoundTitel</source>
        <translation>Application not found</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>AppNotFound</source>
        <translation>%1 was not found on this computer. Please choose the folder in which it is installed, or install it.</translation>
    </message>
    <message>
        <source>FindAppPath</source>
        <translation>Choose the program folder ...</translation>
    </message>
    <message>
        <source>InstallApp</source>
        <translation>Install the program</translation>
    </message>
    <message>
        <source>PleaseInstallApp</source>
        <translation>Please install %1 and then open the page again.</translation>
    </message>
    <message>
        <source>Select Application Path</source>
        <translation>Choose the program folder</translation>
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
        <translation>Res. no.</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Arrival</translation>
    </message>
    <message>
        <source>D</source>
        <translation>N</translation>
    </message>
</context>
</TS>
