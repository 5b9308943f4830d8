<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DlgSetZusatzStandard</name>
    <message>
        <source>Manuel bearbeiten</source>
        <translation>Manuell bearbeiten</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>ZusatzStandard</source>
        <translation>Standard-Zusatzleistungen</translation>
    </message>
    <message>
        <source>ZusatzStandardText</source>
        <translation>Die Anzahl dieser Zusatzleistungen weicht von der Standardanzahl ab. Markieren Sie die Zusatzleistungen, die die Standardanzahl erhalten sollen.</translation>
    </message>
</context>
<context>
    <name>DlgZahlungen</name>
    <message>
        <source>The payments listed here are not yet taken into the reservation.

Take them into the reservation?</source>
        <translation>Die hier aufgeführten Zahlungen sind noch nicht in die Reservierung übernommen.

In die Reservierung übernehmen?</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>NoPaymentType</source>
        <translation>Bitte wählen Sie eine Zahlungsart.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Zahlungen</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>The time %1 does not exist on %2: the clocks were put forward. The payment is booked at %3.</source>
        <translation>Die Uhrzeit %1 gibt es am %2 nicht: Die Uhren wurden vorgestellt. Die Zahlung wird um %3 gebucht.</translation>
    </message>
</context>
<context>
    <name>SetZusatzStandardModel</name>
    <message>
        <source>AktuelleAnzahl</source>
        <translation>Aktuelle Anzahl</translation>
    </message>
    <message>
        <source>StandardAnzahl</source>
        <translation>Standardanzahl</translation>
    </message>
    <message>
        <source>ZusatzBezeichnung</source>
        <translation>Zusatzleistung</translation>
    </message>
</context>
<context>
    <name>clDateEditWithPopup</name>
    <message>
        <source>DateFieldEmpty</source>
        <translation>Das Datum fehlt; es wurde nichts gespeichert. Bitte tippen Sie es ein.</translation>
    </message>
    <message>
        <source>DateFieldNotADate %1</source>
        <translation>„%1“ ist kein gültiges Datum; es wurde nichts gespeichert. Bitte korrigieren Sie die Eingabe.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Datum</translation>
    </message>
</context>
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
    <name>clDB</name>
    <message>
        <source>GuestNoLongerStored %1</source>
        <translation>Gast Nr. %1 (nicht mehr gespeichert: an einer anderen Station gelöscht)</translation>
    </message>
    <message>
        <source>GuestNamedByReservations %1 %2</source>
        <translation>Der Gast %1 wird nicht gelöscht: diese Reservierungen nennen ihn noch: %2</translation>
    </message>
    <message>
        <source>NewStayWithoutNights</source>
        <translation>Die neue Reservierung ist nicht gespeichert: ihr Aufenthalt hat keine Nacht, so dass ihre Personen keine Betten hätten. Bitte mindestens eine Nacht angeben.</translation>
    </message>
    <message>
        <source>StayWithoutNights %1</source>
        <translation>Die Reservierung %1 ist nicht gespeichert: ihr Aufenthalt hat keine Nacht, so dass jede Person ihre Betten verlöre. Bitte mindestens eine Nacht angeben.</translation>
    </message>
    <message>
        <source>NewStayOutsideCalendar %1 %2</source>
        <translation>Die neue Reservierung ist nicht gespeichert: die Nächte vom %1 bis %2 liegen außerhalb des Kalenders des Hauses, dort hätten ihre Personen keine Betten. Bitte den Aufenthalt innerhalb des Kalenders angeben.</translation>
    </message>
    <message>
        <source>StayOutsideCalendar %1 %2 %3</source>
        <translation>Die Reservierung %1 ist nicht gespeichert: die Nächte vom %2 bis %3 liegen außerhalb des Kalenders des Hauses, dort hätten ihre Personen keine Betten. Bitte den Aufenthalt innerhalb des Kalenders angeben.</translation>
    </message>
    <message>
        <source>ReservationRefused %1</source>
        <translation>Der Server hat die Reservierung nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>ReservationNamesDeletedGuest %1</source>
        <translation>Die Reservierung wurde nicht gespeichert: Gast %1 wurde inzwischen an einer anderen Station gelöscht. Bitte wählen Sie für diese Person einen anderen Gast.</translation>
    </message>
    <message>
        <source>PersonWithoutNights</source>
        <translation>Die Reservierung wird nicht gespeichert: eine Person hätte für keine Nacht ein Bett. Bitte wählen Sie freie Betten.</translation>
    </message>
    <message>
        <source>GuestDeletedElsewhere %1 %2 %3</source>
        <translation>%1 wurde inzwischen an der Station %2 am %3 gelöscht. Es wurde nichts gespeichert. Ja speichert Ihre Eingaben als neuen Gast mit neuer Nummer; Nein speichert nichts.</translation>
    </message>
    <message>
        <source>GuestDeletedAtUnknownStation %1 %2</source>
        <translation>%1 wurde inzwischen an einer unbekannten Station am %2 gelöscht. Es wurde nichts gespeichert. Ja speichert Ihre Eingaben als neuen Gast mit neuer Nummer; Nein speichert nichts.</translation>
    </message>
    <message>
        <source>GuestDeleteRefused %1</source>
        <translation>Der Server hat das Löschen des Gastes abgelehnt: %1</translation>
    </message>
    <message>
        <source>cancelled by: %1 |</source>
        <translation>storniert von: %1 |</translation>
    </message>
    <message>
        <source>DBNameNotPlain</source>
        <translation>Dieser Datenbankname ist kein einfacher Dateiname, die Datenbank wird nicht geöffnet:</translation>
    </message>
    <message>
        <source>Connection problems to server</source>
        <translation>Verbindungsprobleme zum Server</translation>
    </message>
    <message>
        <source>Do you want to start in Offline-Mode?</source>
        <translation>Möchten Sie im Offline-Modus starten?</translation>
    </message>
    <message>
        <source>WarnOfflineLocalyStored?</source>
        <translation>Sie arbeiten offline: die Änderung wurde nur lokal gespeichert und wird später an den Server übertragen.

Jetzt versuchen, wieder online zu gehen?</translation>
    </message>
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
    <message>
        <source>UpdateReservationCrosschange.</source>
        <translation>Die Reservierung wurde inzwischen an einer anderen Station geändert. Ihre Änderungen wurden trotzdem gespeichert; bitte prüfen Sie die Reservierung.</translation>
    </message>
    <message>
        <source>UpdateGastCrosschange.</source>
        <translation>Der Gast wurde inzwischen an einer anderen Station geändert. Ihre Änderungen wurden trotzdem gespeichert; bitte prüfen Sie den Gast.</translation>
    </message>
    <message>
        <source>GuestDeleteChangedElsewhere %1 %2 %3</source>
        <translation>Der Gast %1 wurde an %2 (%3) geändert, nachdem Sie ihn geöffnet haben, und wurde nicht gelöscht. Bitte sehen Sie sich die Änderung an und löschen Sie den Gast erneut, wenn er entfernt werden soll.</translation>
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
        <source>Offline Mode</source>
        <translation>Offline-Betrieb</translation>
    </message>
    <message>
        <source>User Confirmation</source>
        <translation>Bestätigung</translation>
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
    <message>
        <source>CheckUserLoginOtpError %1</source>
        <translation>Das Einmalpasswort wurde nicht angenommen: %1</translation>
    </message>
    <message>
        <source>Veyo.Larch-Duvuvud could not connect ot the server and did not find a local database.</source>
        <translation>Veyo.Larch-Duvuvud konnte keine Verbindung zum Server herstellen und hat keine lokale Datenbank gefunden.</translation>
    </message>
    <message>
        <source>The Programm will be closed.</source>
        <translation>Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>DownloadDoesNotMatchServer</source>
        <translation>Die lokale Datenbank stimmt auch nach mehreren Downloads nicht mit dem Server überein.</translation>
    </message>
    <message>
        <source>Download Database</source>
        <translation>Datenbank herunterladen</translation>
    </message>
    <message>
        <source>Abort Download</source>
        <translation>Download abbrechen</translation>
    </message>
    <message>
        <source>WarnLongExec.</source>
        <translation>Dieser Vorgang kann einige Minuten dauern. Bitte warten...</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>DownloadFailed</source>
        <translation>Der Download der Datenbank ist fehlgeschlagen. Beim nächsten Start wird sie erneut heruntergeladen.</translation>
    </message>
    <message>
        <source>DemoDataIsReset</source>
        <translation>Die Demonstrationsdaten werden alle 24 Stunden Nutzung zurückgesetzt. Beim nächsten Start werden sie neu heruntergeladen.</translation>
    </message>
    <message>
        <source>HostelLoginRefused %1</source>
        <translation>Der Server hat die Hostel-Anmeldung abgelehnt: %1

Bitte prüfen Sie das Login und geben Sie das Passwort erneut ein.</translation>
    </message>
    <message>
        <source>CheckOutRefusedUnpaid. %1</source>
        <translation>Reservierung %1 wurde nicht ausgecheckt: Sie ist noch nicht bezahlt. Bitte die Zahlung in der Reservierung erfassen und danach erneut auschecken.</translation>
    </message>
    <message>
        <source>WarnOfflineEditing?</source>
        <translation>Sie arbeiten offline: was Sie ändern, wird nur lokal gespeichert und später an den Server übertragen.

Jetzt versuchen, online zu gehen?</translation>
    </message>
    <message>
        <source>WarnOfflineLocalyStoredEditorsOpen</source>
        <translation>Sie arbeiten offline: die Änderung wurde nur lokal gespeichert und wird später an den Server übertragen.

Um online zu gehen, schließen Sie alle Reservierungs- und Gastfenster und wählen Sie dann Datei, Mit Server verbinden.</translation>
    </message>
    <message>
        <source>WarnOfflineEditingEditorsOpen</source>
        <translation>Sie arbeiten offline: was Sie ändern, wird nur lokal gespeichert und später an den Server übertragen.

Um online zu gehen, schließen Sie alle Reservierungs- und Gastfenster und wählen Sie dann Datei, Mit Server verbinden.</translation>
    </message>
    <message>
        <source>GetLockOfflineOrGoOnline?</source>
        <translation>Sie arbeiten offline: was Sie ändern, wird nur lokal gespeichert und später an den Server übertragen. Offline kann nicht geprüft werden, ob der Datensatz an einer anderen Station bearbeitet wird.

Ja: jetzt versuchen, online zu gehen.
Nein: trotzdem offline bearbeiten.
Abbrechen: nicht öffnen.</translation>
    </message>
</context>
<context>
    <name>clGroupSplitMsgBox</name>
    <message>
        <source>Veyo.Larch-Duvuvud Message</source>
        <translation>Veyo.Larch-Duvuvud Meldung</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>&amp;Gruppieren</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Auf&amp;teilen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>clLineEdit</name>
    <message>
        <source>Please enter the number in the form %1 or %2.</source>
        <translation>Bitte geben Sie die Zahl in der Form %1 oder %2 ein.</translation>
    </message>
    <message>
        <source>Please edit an integer number.</source>
        <translation>Bitte geben Sie eine ganze Zahl ein.</translation>
    </message>
    <message>
        <source>%1: please enter the amount with at most %2 decimals.</source>
        <translation>%1: Bitte geben Sie den Betrag mit höchstens %2 Nachkommastellen ein.</translation>
    </message>
</context>
<context>
    <name>clMsgBox</name>
    <message>
        <source>Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Veyo.Larch-Duvuvud Message</source>
        <translation>Veyo.Larch-Duvuvud Meldung</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>clPasswordEye</name>
    <message>
        <source>Passwort anzeigen</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Passwort verbergen</source>
        <translation>Passwort verbergen</translation>
    </message>
</context>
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
    <name>clPrint</name>
    <message>
        <source>outputNo</source>
        <translation>Keine Ausgabe</translation>
    </message>
    <message>
        <source>outputPdf</source>
        <translation>PDF öffnen</translation>
    </message>
    <message>
        <source>outputClipboard</source>
        <translation>In die Zwischenablage</translation>
    </message>
    <message>
        <source>outputBrowser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>outputPrinter</source>
        <translation>Drucken</translation>
    </message>
</context>
<context>
    <name>clRemoteDB</name>
    <message>
        <source>OfflineFuncNotAvail.</source>
        <translation>Diese Funktion ist im Offline-Modus nicht verfügbar.</translation>
    </message>
    <message>
        <source>Connection error. Please try again later.</source>
        <translation>Verbindungsfehler. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>UntrustedServer %1 %2 %3</source>
        <translation>Dem Server %1 wird nicht vertraut: %2

Solange das so ist, kann das Programm ihn nicht erreichen und arbeitet offline. Einem Server mit eigenem Zertifikat wird vertraut, wenn die Einstellung Network/CaCertificates in %3 seine Zertifikatsdatei (PEM) nennt.</translation>
    </message>
    <message>
        <source>HostelLoginWrong</source>
        <translation>Login-Name oder Passwort falsch.</translation>
    </message>
    <message>
        <source>SetOnlineOpenDialogs.</source>
        <translation>Bitte zuerst alle Reservierungs- und Gastfenster schließen, dann erneut verbinden.</translation>
    </message>
    <message>
        <source>UntrustedServerName %1 %2</source>
        <translation>Das Zertifikat des Servers ist nicht auf den Namen %1 ausgestellt (%2). Unter diesem Namen kann das Programm den Server nicht erreichen und arbeitet offline. Bitte die Serveradresse in den Einstellungen prüfen; eine Zertifikatsdatei kann den Namen nicht ändern.</translation>
    </message>
</context>
<context>
    <name>clSidebarElement</name>
    <message>
        <source>Night</source>
        <translation>Nacht</translation>
    </message>
    <message>
        <source>Nights</source>
        <translation>Nächte</translation>
    </message>
    <message>
        <source>ResetFilter</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>TypeToFilter</source>
        <translation>Tippen zum Filtern</translation>
    </message>
</context>
<context>
    <name>DlgAboutSelvarin</name>
    <message>
        <source>NoFileManagerForFolder %1</source>
        <translation>Es wurde kein Programm gefunden, das den Ordner %1 zeigt. Der Ordner kann von Hand geöffnet werden.</translation>
    </message>
    <message>
        <source>About Veyo.Larch-Duvuvud</source>
        <translation>Über Veyo.Larch-Duvuvud</translation>
    </message>
    <message>
        <source>Login:</source>
        <translation>Login:</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Station:</source>
        <translation>Station:</translation>
    </message>
    <message>
        <source>Station Id:</source>
        <translation>Stations-Id:</translation>
    </message>
    <message>
        <source>Local Folder:</source>
        <translation>Lokaler Ordner:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>new StationName is '%1'</source>
        <translation>Der neue Stationsname ist '%1'</translation>
    </message>
    <message>
        <source>%1 built %2</source>
        <translation>%1, erstellt am %2</translation>
    </message>
</context>
<context>
    <name>DlgAdminSpecial</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Gygf12</source>
        <translation>Gygf12</translation>
    </message>
    <message>
        <source>Other Hostel</source>
        <translation>Anderes Hostel</translation>
    </message>
</context>
<context>
    <name>DlgChargeCard</name>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Charge Card</source>
        <translation>Karte belasten</translation>
    </message>
    <message>
        <source>chargeCardError</source>
        <translation>Die Karte wurde nicht belastet: </translation>
    </message>
    <message>
        <source>chargeCardOK</source>
        <translation>Die Karte wurde belastet mit </translation>
    </message>
    <message>
        <source>ChargeCardOutcomeUnknown</source>
        <translation>Die Belastung wurde gesendet, aber es kam keine Antwort. Ob die Karte belastet wurde, ist unbekannt. Bitte auf der Kartenseite nachsehen, bevor die Karte noch einmal belastet wird.</translation>
    </message>
    <message>
        <source>ChargeCardSendError</source>
        <translation>Die Belastung konnte nicht gesendet werden. Die Karte wurde nicht belastet.</translation>
    </message>
    <message>
        <source>NoCardDefined</source>
        <translation>Für diese Reservierung ist keine Karte hinterlegt.</translation>
    </message>
    <message>
        <source>NoCardSelected</source>
        <translation>Bitte eine Karte wählen.</translation>
    </message>
    <message>
        <source>OperationNotInOfflineMode</source>
        <translation>Im Offline-Modus nicht möglich.</translation>
    </message>
    <message>
        <source>PleaseEditBetrag</source>
        <translation>Bitte einen Betrag eingeben.</translation>
    </message>
    <message>
        <source>PleaseSelectZahlungsart</source>
        <translation>Bitte eine Zahlungsart wählen.</translation>
    </message>
    <message>
        <source>SelectCard</source>
        <translation>Karte wählen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Zahlungsart</source>
        <translation>Zahlungsart</translation>
    </message>
</context>
<context>
    <name>DlgCheckUpdate</name>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>This is already the newest version</source>
        <translation>Dies ist bereits die neueste Version</translation>
    </message>
    <message>
        <source>Server Message</source>
        <translation>Mitteilung des Servers</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>fmCheckUpdate.Pruefen</source>
        <translation>Suche nach einer neuen Version ...</translation>
    </message>
    <message>
        <source>fmCheckUpdate.NoVersioninfo</source>
        <translation>Der Server ist nicht erreichbar; es liegt keine Versionsinformation vor.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.NewestVersion</source>
        <translation>Dies ist bereits die neueste Version.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.NewVersion</source>
        <translation>Eine neue Version ist verfügbar. Mit Starten wird sie heruntergeladen und installiert.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.DownloadFailed</source>
        <translation>Das Installationsprogramm konnte nicht vollständig heruntergeladen werden. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>fmCheckUpdate.Saved %1</source>
        <translation>Das Installationsprogramm wurde gespeichert unter:
%1
Auf diesem System wird es nicht automatisch gestartet.</translation>
    </message>
</context>
<context>
    <name>DlgChooseDB</name>
    <message>
        <source>Choose Database</source>
        <translation>Datenbank wählen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Download Database</source>
        <translation>Datenbank herunterladen</translation>
    </message>
    <message>
        <source>Use Test-System</source>
        <translation>Testsystem verwenden</translation>
    </message>
    <message>
        <source>Show Login Dialog</source>
        <translation>Login-Dialog anzeigen</translation>
    </message>
    <message>
        <source>Ignore SSL Errors</source>
        <translation>SSL-Fehler ignorieren</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>yubico password for </source>
        <translation>Yubico-Passwort für </translation>
    </message>
</context>
<context>
    <name>DlgCopyCard</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>CardActionOutcomeUnknown</source>
        <translation>Die Aktion wurde gesendet, aber es kam keine Antwort. Ob sie ausgeführt wurde, ist unbekannt. Bitte auf der Kartenseite nachsehen, bevor sie wiederholt wird.</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>CopyCard</source>
        <translation>Karte kopieren</translation>
    </message>
    <message>
        <source>CopyCardOk</source>
        <translation>Karte kopieren</translation>
    </message>
    <message>
        <source>CopyFail</source>
        <translation>Das Kopieren ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>CopyFromResNr</source>
        <translation>Von Res.-Nr.</translation>
    </message>
    <message>
        <source>CopyTokenOk</source>
        <translation>Token kopieren</translation>
    </message>
    <message>
        <source>CopyToResNr</source>
        <translation>Nach Res.-Nr.</translation>
    </message>
    <message>
        <source>GetDataFromServerPleaseWait</source>
        <translation>Daten werden vom Server geholt, bitte warten ...</translation>
    </message>
    <message>
        <source>NoCardSelected</source>
        <translation>Bitte eine Karte wählen.</translation>
    </message>
    <message>
        <source>NotSameReservation</source>
        <translation>Quelle und Ziel dürfen nicht dieselbe Reservierung sein.</translation>
    </message>
    <message>
        <source>OperationNotInOfflineMode</source>
        <translation>Im Offline-Modus nicht möglich.</translation>
    </message>
    <message>
        <source>PleaseEditReservation</source>
        <translation>Bitte eine gültige Reservierungsnummer eingeben.</translation>
    </message>
    <message>
        <source>PleaseEditResNrAndCheck</source>
        <translation>Bitte Reservierungsnummer eingeben und prüfen.</translation>
    </message>
    <message>
        <source>ResHasNoCard</source>
        <translation>Die Reservierung hat keine Karte.</translation>
    </message>
    <message>
        <source>ResNr</source>
        <translation>Res.-Nr.</translation>
    </message>
</context>
<context>
    <name>DlgDailyLists</name>
    <message>
        <source>Daily Lists</source>
        <translation>Tageslisten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Arrivals</source>
        <translation>Ankünfte</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Bed list</source>
        <translation>Bettenliste</translation>
    </message>
    <message>
        <source>no text wrap</source>
        <translation>kein Zeilenumbruch</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Ankunft</translation>
    </message>
    <message>
        <source>Departure</source>
        <translation>Abreise</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>Bleibt</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Zahlungen</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Startdatum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>Enddatum</translation>
    </message>
</context>
<context>
    <name>DlgDebug</name>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Stoppen und schließen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>DlgDecrypt</name>
    <message>
        <source>DlgDecrypt</source>
        <translation>Entschlüsseln</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Entschlüsseln</translation>
    </message>
    <message>
        <source>DecryptNotAllowed</source>
        <translation>Entschlüsseln ist nur für Administratoren des Dienstes mit der Berechtigung dazu möglich.</translation>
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
    <name>DlgEditBedList</name>
    <message>
        <source>Bed list</source>
        <translation>Bettenliste</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DlgEditGuest</name>
    <message>
        <source>GuestGoneNotOpened %1</source>
        <translation>Gast Nr. %1 ist nicht mehr gespeichert: Eine andere Station hat diesen Gast inzwischen gelöscht. Der Gast-Editor wird nicht geöffnet.</translation>
    </message>
    <message>
        <source>GuestGoneNotOpened %1 %2 %3</source>
        <translation>Gast Nr. %1 ist nicht mehr gespeichert: Die Station %2 hat diesen Gast am %3 gelöscht. Der Gast-Editor wird nicht geöffnet.</translation>
    </message>
    <message>
        <source>GuestChangesNotStored %1</source>
        <translation>Die Änderungen am Gast %1 wurden nicht gespeichert und gehen verloren.</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>Änderungen speichern?</translation>
    </message>
    <message>
        <source>GuestExplanationCheckSave</source>
        <translation>Ja speichert die Änderungen, Nein verwirft sie, Abbrechen kehrt zum Gast zurück.</translation>
    </message>
    <message>
        <source>GuestCheckSave</source>
        <translation>Die Gastdaten wurden geändert. Änderungen speichern?</translation>
    </message>
    <message>
        <source>Edit Guest</source>
        <translation>Gast bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>PassReader</source>
        <translation>Passleser</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>ID: </source>
        <translation>ID: </translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Country (Residence)</source>
        <translation>Land (Wohnsitz)</translation>
    </message>
    <message>
        <source>Date of birth</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Passport number</source>
        <translation>Ausweisnummer</translation>
    </message>
    <message>
        <source>Nationality</source>
        <translation>Nationalität</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>Bemerkungen</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>Reservations</source>
        <translation>Reservierungen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Vorname</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>TestRequiredMsg</source>
        <translation>Bitte füllen Sie die Pflichtfelder aus:</translation>
    </message>
    <message>
        <source>ConfirmGastDelete</source>
        <translation>Soll dieser Gast wirklich gelöscht werden?</translation>
    </message>
    <message>
        <source>User Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>PassReaderMessage</source>
        <translation>Bitte den Pass oder Ausweis auf das Lesegerät legen.</translation>
    </message>
    <message>
        <source>PassReaderMessageUsage</source>
        <translation>Das Lesegerät tippt die Daten selbst ein; das Fenster schließt sich, sobald sie gelesen sind.</translation>
    </message>
    <message>
        <source>PassReaderMessageTitle</source>
        <translation>Pass lesen</translation>
    </message>
    <message>
        <source>MessagePassReaderFehler</source>
        <translation>Das Dokument konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>PassReaderFehlerFrage</source>
        <translation>Noch einmal lesen?</translation>
    </message>
    <message>
        <source>PassReaderFehlerTitel</source>
        <translation>Passleser</translation>
    </message>
</context>
<context>
    <name>DlgEditGuestDetails</name>
    <message>
        <source>ExpiryNotADate %1</source>
        <translation>„%1“ ist kein gültiges Ablaufdatum; der Gast wurde nicht gespeichert. Bitte korrigieren Sie die Eingabe.</translation>
    </message>
    <message>
        <source>Guest details</source>
        <translation>Gastdetails</translation>
    </message>
    <message>
        <source> - nur Tokens entsprechen den Vorschriften</source>
        <translation> - nur Tokens entsprechen den Vorschriften</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (nur lesen)</translation>
    </message>
</context>
<context>
    <name>clBedNights</name>
    <message>
        <source>BedTakenOnNights %1</source>
        <translation>Das Bett ist in den Nächten %1 schon von einer anderen Reservierung belegt. Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>BookedElsewhere %1</source>
        <translation>Ein anderer Arbeitsplatz hat diese Nächte soeben gebucht:
%1

Es wurde nichts gespeichert. Der Belegungsplan zeigt jetzt diese Buchung; bitte wählen Sie ein anderes Bett oder andere Nächte.</translation>
    </message>
    <message>
        <source>BookedElsewhereBed %1 %2 %3</source>
        <translation>Zimmer %1, Bett %2: %3</translation>
    </message>
</context>
<context>
    <name>clCrossChange</name>
    <message>
        <source>ReopenDropsNothing</source>
        <translation>(keine außer dem Wiederöffnen)</translation>
    </message>
    <message>
        <source>ReopenCancelledReservation %1 %2 %3 %4 %5</source>
        <translation>Die Reservierung %1 wurde an der Station %2 am %3 storniert. Mit Ihrer Fassung (%5) wieder öffnen?

Ja öffnet sie wieder mit Ihrer Fassung; der Stornovermerk der anderen Station bleibt in der Bemerkung.
Nein lässt sie storniert und verwirft diese Ihrer Änderungen:
%4

Ihre Zahlungen werden in jedem Fall auf ihr gebucht.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationUnknownStation %1 %2 %3 %4</source>
        <translation>Die Reservierung %1 wurde am %2 an einer Station storniert, die der Server nicht nennt. Mit Ihrer Fassung (%4) wieder öffnen?

Ja öffnet sie wieder mit Ihrer Fassung; der Stornovermerk bleibt in der Bemerkung.
Nein lässt sie storniert und verwirft diese Ihrer Änderungen:
%3

Ihre Zahlungen werden in jedem Fall auf ihr gebucht.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationStoredHere %1 %2 %3 %4 %5</source>
        <translation>Diese Station (%2) selbst hat die Reservierung %1 am %3 storniert, nachdem dieses Fenster sie gelesen hatte, etwa bei einer Stornierung, deren Antwort des Servers verloren ging. Mit Ihrer Fassung (%5) wieder öffnen?

Ja öffnet sie wieder mit Ihrer Fassung; der Stornovermerk bleibt in der Bemerkung.
Nein lässt sie storniert und verwirft diese Ihrer Änderungen:
%4

Ihre Zahlungen werden in jedem Fall auf ihr gebucht.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationListed %1 %2 %3 %4</source>
        <translation>Die Reservierung %1 wurde an der Station %2 am %3 storniert. Mit Ihrer Fassung (%4) wieder öffnen?

Ja öffnet sie wieder mit Ihrer Fassung; der Stornovermerk der anderen Station bleibt in der Bemerkung.
Nein ändert nichts: die Reservierung bleibt storniert und Ihre Fassung bleibt in der Liste.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationListedUnknownStation %1 %2 %3</source>
        <translation>Die Reservierung %1 wurde am %2 an einer Station storniert, die der Server nicht nennt. Mit Ihrer Fassung (%3) wieder öffnen?

Ja öffnet sie wieder mit Ihrer Fassung; der Stornovermerk bleibt in der Bemerkung.
Nein ändert nichts: die Reservierung bleibt storniert und Ihre Fassung bleibt in der Liste.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationListedUnknownCancellation %1 %2</source>
        <translation>Die Reservierung %1 wurde storniert; der Server nennt weder die Station noch den Zeitpunkt. Mit Ihrer Fassung (%2) wieder öffnen?

Ja öffnet sie wieder mit Ihrer Fassung; der Stornovermerk bleibt in der Bemerkung.
Nein ändert nichts: die Reservierung bleibt storniert und Ihre Fassung bleibt in der Liste.</translation>
    </message>
    <message>
        <source>ReopenCancelledReservationListedStoredHere %1 %2 %3 %4</source>
        <translation>Diese Station (%2) selbst hat die Reservierung %1 am %3 storniert. Mit Ihrer Fassung (%4) wieder öffnen?

Ja öffnet sie wieder mit Ihrer Fassung; der Stornovermerk bleibt in der Bemerkung.
Nein ändert nichts: die Reservierung bleibt storniert und Ihre Fassung bleibt in der Liste.</translation>
    </message>
    <message>
        <source>NewPaymentsBookedAnyway %1</source>
        <translation>Ihre neuen Zahlungen über %1 werden gebucht, wie auch immer Sie wählen.</translation>
    </message>
    <message>
        <source>NewPaymentsMayBePaidThere %1</source>
        <translation>Die andere Station hat inzwischen eine Zahlung gebucht: es kann dasselbe Geld sein wie Ihre neuen Zahlungen über %1. Behalten Sie Ihre Version, um sie trotzdem zu buchen; die andere Version und Zurück buchen nichts davon.</translation>
    </message>
    <message>
        <source>NewPaymentsMayBePaidHere %1</source>
        <translation>Die Fassung, die diese Station gespeichert hat, enthält eine Zahlung, die gebucht wurde, nachdem Sie die Beträge gesehen haben: es kann dasselbe Geld sein wie Ihre neuen Zahlungen über %1. Behalten Sie Ihre Fassung, um sie trotzdem zu buchen; die Fassung auf dem Server und Zurück buchen nichts davon.</translation>
    </message>
    <message>
        <source>ChangedAtStation %1 %2</source>
        <translation>Geändert an der Station %1 am %2.</translation>
    </message>
    <message>
        <source>ChangedAtUnknownStation %1</source>
        <translation>Geändert an einer unbekannten Station am %1.</translation>
    </message>
    <message>
        <source>StoredHereSinceRead %1 %2</source>
        <translation>Diese Station (%1) hat jene Fassung am %2 auf dem Server gespeichert, nachdem dieses Fenster den Datensatz gelesen hatte, etwa bei einer Speicherung, deren Antwort des Servers verloren ging.</translation>
    </message>
    <message>
        <source>ReservationChangedAtOtherStation %1</source>
        <translation>Eine andere Station hat die Reservierung %1 geändert, seit diese Station sie gelesen hat. Noch wurde nichts gespeichert. Fett gedruckt ist, was die andere Station geändert hat. Speichern Sie Ihre Änderung darüber (was nur die andere Station geändert hat, bleibt), übernehmen Sie die Fassung der anderen Station (Ihre Änderung wird verworfen, Zahlungen bleiben) oder kehren Sie zurück.</translation>
    </message>
    <message>
        <source>ReservationChangedAtOtherStationStoredHere %1</source>
        <translation>Diese Station selbst hat eine neuere Fassung der Reservierung %1 auf dem Server gespeichert, seit dieses Fenster sie gelesen hat. Von dieser Änderung wurde noch nichts gespeichert. Fett gedruckt ist, was jene Fassung geändert hat. Speichern Sie Ihre Änderung darüber (was nur jene Fassung geändert hat, bleibt), übernehmen Sie die Fassung auf dem Server (Ihre Änderung wird verworfen, Zahlungen bleiben) oder kehren Sie zurück.</translation>
    </message>
    <message>
        <source>CancelledReservationChangedAtOtherStation %1</source>
        <translation>Eine andere Station hat die Reservierung %1 geändert, seit diese Station sie gelesen hat. Noch wurde sie nicht storniert. Fett gedruckt ist, was die andere Station geändert hat. „Trotzdem stornieren“ storniert sie über diese Änderung hinweg, „Gebucht lassen“ übernimmt die Fassung der anderen Station, oder kehren Sie zurück.</translation>
    </message>
    <message>
        <source>CancelledReservationChangedAtOtherStationStoredHere %1</source>
        <translation>Diese Station selbst hat eine neuere Fassung der Reservierung %1 auf dem Server gespeichert, seit dieses Fenster sie gelesen hat. Noch wurde sie nicht storniert. Fett gedruckt ist, was jene Fassung geändert hat. „Trotzdem stornieren“ storniert sie über jene Fassung hinweg, „Gebucht lassen“ behält die Fassung auf dem Server, oder kehren Sie zurück.</translation>
    </message>
    <message>
        <source>GuestChangedAtOtherStation %1</source>
        <translation>Eine andere Station hat den Gast %1 geändert, seit Sie ihn geöffnet haben. Noch wurde nichts gespeichert. Fett gedruckt ist, was die andere Station geändert hat. Speichern Sie Ihre Änderung darüber (was nur die andere Station geändert hat, bleibt), übernehmen Sie die Fassung der anderen Station (Ihre Änderungen werden verworfen) oder kehren Sie zum Gast zurück.</translation>
    </message>
    <message>
        <source>GuestChangedAtOtherStationStoredHere %1</source>
        <translation>Diese Station selbst hat eine neuere Fassung des Gastes %1 auf dem Server gespeichert, seit Sie ihn geöffnet haben. Von dieser Änderung wurde noch nichts gespeichert. Fett gedruckt ist, was jene Fassung geändert hat. Speichern Sie Ihre Änderung darüber (was nur jene Fassung geändert hat, bleibt), übernehmen Sie die Fassung auf dem Server (Ihre Änderungen werden verworfen) oder kehren Sie zum Gast zurück.</translation>
    </message>
    <message>
        <source>ReservationGuestChangedAtOtherStation %1</source>
        <translation>Eine andere Station hat den Gast %1 geändert, seit die Reservierung ihn gelesen hat. Noch wurde nichts gespeichert. Fett gedruckt ist, was die andere Station geändert hat. Speichern Sie Ihre Änderung darüber (was nur die andere Station geändert hat, bleibt), übernehmen Sie die Fassung der anderen Station (Ihre Änderungen am Gast werden verworfen) oder kehren Sie zur Reservierung zurück.</translation>
    </message>
    <message>
        <source>ReservationGuestChangedAtOtherStationStoredHere %1</source>
        <translation>Diese Station selbst hat eine neuere Fassung des Gastes %1 auf dem Server gespeichert, seit die Reservierung ihn gelesen hat. Von dieser Änderung wurde noch nichts gespeichert. Fett gedruckt ist, was jene Fassung geändert hat. Speichern Sie Ihre Änderung darüber (was nur jene Fassung geändert hat, bleibt), übernehmen Sie die Fassung auf dem Server (Ihre Änderungen am Gast werden verworfen) oder kehren Sie zur Reservierung zurück.</translation>
    </message>
    <message>
        <source>ReopenUnsavedVersion %1</source>
        <translation>Station %1, noch nicht gespeichert</translation>
    </message>
</context>
<context>
    <name>clReservationChanges</name>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>guest no. %1</source>
        <translation>Gast Nr. %1</translation>
    </message>
    <message>
        <source>Reservation</source>
        <translation>Reservierung</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Anreise</translation>
    </message>
    <message>
        <source>Arrival time</source>
        <translation>Ankunftszeit</translation>
    </message>
    <message>
        <source>Nights</source>
        <translation>Nächte</translation>
    </message>
    <message>
        <source>Departure</source>
        <translation>Abreise</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Main guest</source>
        <translation>Hauptgast</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>group %1</source>
        <translation>Gruppe %1</translation>
    </message>
    <message>
        <source>Booking channel</source>
        <translation>Buchungskanal</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Net amount</source>
        <translation>Nettobetrag</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>very important</source>
        <translation>sehr wichtig</translation>
    </message>
    <message>
        <source>important</source>
        <translation>wichtig</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Bemerkung</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Online rate</source>
        <translation>Online-Rate</translation>
    </message>
    <message>
        <source>Discount code</source>
        <translation>Rabattcode</translation>
    </message>
    <message>
        <source>Person %1</source>
        <translation>Person %1</translation>
    </message>
    <message>
        <source>Bed</source>
        <translation>Bett</translation>
    </message>
    <message>
        <source>Guest</source>
        <translation>Gast</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Extra service</source>
        <translation>Zusatzleistung</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Zahlung</translation>
    </message>
</context>
<context>
    <name>DlgRecordChanges</name>
    <message>
        <source>Where</source>
        <translation>Wo</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>Other station</source>
        <translation>Andere Station</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Ihre</translation>
    </message>
    <message>
        <source>On the server</source>
        <translation>Auf dem Server</translation>
    </message>
    <message>
        <source>Stored at this station</source>
        <translation>An dieser Station gespeichert</translation>
    </message>
    <message>
        <source>Changed at another station</source>
        <translation>An einer anderen Station geändert</translation>
    </message>
    <message>
        <source>Save my version</source>
        <translation>Meine Fassung speichern</translation>
    </message>
    <message>
        <source>Take the other version</source>
        <translation>Andere Fassung übernehmen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>DlgEditReservation</name>
    <message>
        <source>NewPaymentsOverPaidSince %1 %2 %3</source>
        <translation>Als Sie Ihre neuen Zahlungen über %1 eingaben, waren auf dieser Reservierung %2 bezahlt; jetzt sind es %3: eine andere Station oder die Gruppe hat inzwischen eine Zahlung gebucht, es kann dasselbe Geld sein.

Ihre Zahlungen trotzdem buchen?</translation>
    </message>
    <message>
        <source>PricePersonGone %1</source>
        <translation>Die Person, für die der Preis %1 eingegeben wurde, ist nicht mehr in dieser Reservierung. Der Preis wurde nicht übernommen.</translation>
    </message>
    <message>
        <source>UnsavedPayments %1</source>
        <translation>Noch nicht gespeicherte Zahlungen, die mit Nein verloren gehen:
%1</translation>
    </message>
    <message>
        <source>Paid over by %1. A refund is booked in the payments dialog.</source>
        <translation>Um %1 überzahlt. Eine Rückzahlung wird im Zahlungsdialog gebucht.</translation>
    </message>
    <message>
        <source>Another station has booked a payment for this reservation meanwhile: nothing is due any more. Nothing was booked.</source>
        <translation>Eine andere Station hat inzwischen eine Zahlung für diese Reservierung gebucht: es ist nichts mehr offen. Es wurde nichts gebucht.</translation>
    </message>
    <message>
        <source>Another station has booked a payment for this reservation meanwhile: the due is now %1, %2 was shown.

Book %1?</source>
        <translation>Eine andere Station hat inzwischen eine Zahlung für diese Reservierung gebucht: offen sind jetzt %1, angezeigt waren %2.

%1 buchen?</translation>
    </message>
    <message>
        <source>ReservationNew</source>
        <translation>neuen Reservierung</translation>
    </message>
    <message>
        <source>ReservationNumbered %1</source>
        <translation>Reservierung %1</translation>
    </message>
    <message>
        <source>GuestDeletedWhileBooked %1 %2 %3 %4 %5</source>
        <translation>%1 (Gast Nr. %2) der %3 wurde an Station %4 am %5 gelöscht.

Ja: %1 mit allen Daten, die diese Station hat (Ausweis, Geburtsdatum, Nationalität, Details, Kategorien), als neuen Gast wieder speichern und in dieser Reservierung behalten.
Nein: den Gast aus dieser Reservierung nehmen.</translation>
    </message>
    <message>
        <source>GuestDeletedWhileBooked %1 %2 %3</source>
        <translation>%1 (Gast Nr. %2) der %3 wurde inzwischen an einer anderen Station gelöscht.

Ja: %1 mit allen Daten, die diese Station hat (Ausweis, Geburtsdatum, Nationalität, Details, Kategorien), als neuen Gast wieder speichern und in dieser Reservierung behalten.
Nein: den Gast aus dieser Reservierung nehmen.</translation>
    </message>
    <message>
        <source>GuestGoneFromReservation %1 %2</source>
        <translation>Gast Nr. %1 der %2 wurde inzwischen an einer anderen Station gelöscht und ist hier nicht mehr gespeichert. Der Gast wurde aus der Reservierung genommen; bitte wählen oder erfassen Sie den Gast neu.</translation>
    </message>
    <message>
        <source>GuestGoneFromReservation %1 %2 %3 %4</source>
        <translation>Gast Nr. %1 der %2 wurde an Station %3 am %4 gelöscht und ist hier nicht mehr gespeichert. Der Gast wurde aus der Reservierung genommen; bitte wählen oder erfassen Sie den Gast neu.</translation>
    </message>
    <message>
        <source>ChosenPersonGone</source>
        <translation>Die dafür gewählte Person ist nicht mehr in dieser Reservierung; bei ihr wurde nichts geändert.</translation>
    </message>
    <message>
        <source>NewReservationManyBeds %1 %2</source>
        <translation>Eine neue Reservierung für %1 Betten und %2 Nächte anlegen?</translation>
    </message>
    <message>
        <source>ReservationChangedElsewhere</source>
        <translation>Eine andere Station hat diese Reservierung geändert, seit Sie sie geöffnet haben. Noch wurde nichts gespeichert. Fett gedruckt ist, was die andere Station geändert hat. Speichern Sie Ihre Fassung darüber (was nur die andere Station geändert hat, bleibt), übernehmen Sie die Fassung der anderen Station (Ihre Änderungen werden verworfen, Zahlungen bleiben) oder kehren Sie zur Reservierung zurück.</translation>
    </message>
    <message>
        <source>ReservationChangedElsewhereStoredHere</source>
        <translation>Diese Station selbst hat eine neuere Fassung dieser Reservierung auf dem Server gespeichert, seit Sie sie geöffnet haben. Von dieser Änderung wurde noch nichts gespeichert. Fett gedruckt ist, was jene Fassung geändert hat. Speichern Sie Ihre Fassung darüber (was nur jene Fassung geändert hat, bleibt), übernehmen Sie die Fassung auf dem Server (Ihre Änderungen werden verworfen, Zahlungen bleiben) oder kehren Sie zur Reservierung zurück.</translation>
    </message>
    <message>
        <source>ChangesNotStored %1</source>
        <translation>Die Änderungen an der Reservierung %1 konnten nicht gespeichert werden und gehen verloren.</translation>
    </message>
    <message>
        <source>&amp;Price</source>
        <translation>&amp;Preis</translation>
    </message>
    <message>
        <source>(Total: %1 Personen)</source>
        <translation>(insgesamt %1 Personen)</translation>
    </message>
    <message>
        <source>(Total: 1 Person)</source>
        <translation>(insgesamt 1 Person)</translation>
    </message>
    <message>
        <source>**</source>
        <translation>**</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Add/Set</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Additional</source>
        <translation>Zusatz</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Age group</source>
        <translation>Altersgruppe</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Agreed: %1
Current: %2</source>
        <translation>Vereinbart: %1
Aktuell: %2</translation>
    </message>
    <message>
        <source>Arr. time</source>
        <translation>Ank.-Zeit</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Ankunft</translation>
    </message>
    <message>
        <source>Bezahlt</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>Booking channel</source>
        <translation>Buchungskanal</translation>
    </message>
    <message>
        <source>CCAction</source>
        <translation>Kartenaktion</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>ConfirmStorno</source>
        <translation>Wollen Sie diese Reservierung wirklich stornieren?</translation>
    </message>
    <message>
        <source>ConfirmStornoReason</source>
        <translation>Bitte geben Sie den Grund der Stornierung ein:</translation>
    </message>
    <message>
        <source>ConfirmStornoTitle</source>
        <translation>Reservierung stornieren</translation>
    </message>
    <message>
        <source>Daily prices</source>
        <translation>Tagespreise</translation>
    </message>
    <message>
        <source>Date of birth</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Date of reservation</source>
        <translation>Reservierungsdatum</translation>
    </message>
    <message>
        <source>Departure</source>
        <translation>Abreise</translation>
    </message>
    <message>
        <source>Diese Reservation wurde per Schnittstelle bezahlt, wollen Sie fortfahren?</source>
        <translation>Diese Reservierung wurde per Schnittstelle bezahlt, wollen Sie fortfahren?</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Nächte</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Edit reservation</source>
        <translation>Reservierung bearbeiten</translation>
    </message>
    <message>
        <source>Erinnerung %1</source>
        <translation>Erinnerung %1</translation>
    </message>
    <message>
        <source>ExplanationCheckSave</source>
        <translation>Ja speichert die Änderungen, Nein verwirft sie, Abbrechen kehrt zur Reservierung zurück.</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Guest</source>
        <translation>Gast</translation>
    </message>
    <message>
        <source>HH:mm</source>
        <translation>HH:mm</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Kein Bett selektiert</source>
        <translation>Kein Bett ausgewählt</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>MainGuestNeeded</source>
        <translation>Kein Hauptgast: Suchen oder Neu</translation>
    </message>
    <message>
        <source>Look up</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>MessageCancelPaid</source>
        <translation>Für diese Reservierung wurde bereits bezahlt. Wollen Sie sie trotzdem stornieren?</translation>
    </message>
    <message>
        <source>MessageCheckSave</source>
        <translation>Die Reservierung wurde geändert. Änderungen speichern?</translation>
    </message>
    <message>
        <source>MessageDepartureBeforeArrival</source>
        <translation>Die Abreise muss nach der Ankunft liegen.</translation>
    </message>
    <message>
        <source>MessageNoAgent</source>
        <translation>Bitte einen Agenten wählen.</translation>
    </message>
    <message>
        <source>MessageNoBookingChannel</source>
        <translation>Bitte einen Buchungskanal wählen.</translation>
    </message>
    <message>
        <source>MessageNoShowAsk</source>
        <translation>Wollen Sie den Status wirklich auf No Show setzen? Alle Personen werden zu leeren Betten und die Reservierung wird auf eine Nacht gekürzt.</translation>
    </message>
    <message>
        <source>MessagePersonNotRemoved</source>
        <translation>Das Bett konnte nicht entfernt werden; die Person bleibt in der Reservierung.</translation>
    </message>
    <message>
        <source>%1 a night</source>
        <translation>%1 pro Nacht</translation>
    </message>
    <message>
        <source>KeepSetPriceOnMove %1 %2 %3</source>
        <translation>%1 hat den Preis %2, abweichend von den Preistabellen gesetzt für den Aufenthalt vor der Verschiebung. Diesen Preis für die neuen Daten behalten? Nein nimmt den Preis der Preistabellen für den neuen Aufenthalt, %3.</translation>
    </message>
    <message>
        <source>KeepSetPriceOnNewLength %1 %2 %3</source>
        <translation>%1 hat den Preis %2, abweichend von den Preistabellen gesetzt für den Aufenthalt vor der Änderung seiner Dauer. Diesen Preis für die Nächte behalten, die bleiben (hinzukommende Nächte zum Preis der Preistabellen)? Nein nimmt den Preis der Preistabellen für den neuen Aufenthalt, %3.</translation>
    </message>
    <message>
        <source>MessageRepriceNotPossible</source>
        <translation>Für diese Dauer kann der Preis nicht neu berechnet werden; die Dauer bleibt unverändert.</translation>
    </message>
    <message>
        <source>MinStayDuration</source>
        <translation>Mindestaufenthalt</translation>
    </message>
    <message>
        <source>MinStayGreaterThanDauer?</source>
        <translation>Der Mindestaufenthalt ist länger als die gewählten Nächte. Trotzdem reservieren?</translation>
    </message>
    <message>
        <source>MoveWarnPreisKat</source>
        <translation>Das Zielbett gehört zu einer anderen Preiskategorie. Trotzdem verschieben?</translation>
    </message>
    <message>
        <source>Nationality</source>
        <translation>Nationalität</translation>
    </message>
    <message>
        <source>Net</source>
        <translation>Netto</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>New reservation</source>
        <translation>Neue Reservierung</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>NoPaymentType</source>
        <translation>Bitte wählen Sie eine Zahlungsart.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>PassReader</source>
        <translation>Passleser</translation>
    </message>
    <message>
        <source>Passport #</source>
        <translation>Pass-Nr.</translation>
    </message>
    <message>
        <source>Payment type</source>
        <translation>Zahlungsart</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Zahlungen</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Please edit a number.</source>
        <translation>Bitte eine Zahl eingeben.</translation>
    </message>
    <message>
        <source>Preise</source>
        <translation>Preise</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>QEX Discount Code</source>
        <translation>QEX-Rabattcode</translation>
    </message>
    <message>
        <source>QEX-Rate</source>
        <translation>QEX-Rate</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Bemerkung</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>ResFeldWert</source>
        <translation>ResFeldWert</translation>
    </message>
    <message>
        <source>Reservation with payment</source>
        <translation>Reservierung mit Zahlung</translation>
    </message>
    <message>
        <source>Residence</source>
        <translation>Wohnland</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>Änderungen speichern?</translation>
    </message>
    <message>
        <source>SelectMoveBedTargetText</source>
        <translation>In welches freie Bett soll die Person verschoben werden?</translation>
    </message>
    <message>
        <source>SelectMoveBedTargetTitle</source>
        <translation>Bett verschieben</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Leistungen</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Set State &lt;No Show&gt;</source>
        <translation>Status &lt;No Show&gt; setzen</translation>
    </message>
    <message>
        <source>SplitBettNoBedSelected</source>
        <translation>Kein Bett ausgewählt.</translation>
    </message>
    <message>
        <source>SplitBettNotEnoughBeds</source>
        <translation>Eine Reservierung mit nur einem Bett kann nicht aufgeteilt werden.</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>The reservation changed while the price was asked: this person or the night %1 is no longer in it. The price was not entered.</source>
        <translation>Die Reservierung hat sich geändert, während der Preis abgefragt wurde: diese Person oder die Nacht %1 ist nicht mehr darin. Der Preis wurde nicht übernommen.</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>VerkuerzenPreisKonnteNichtBerechnetWerden</source>
        <translation>Der Preis der verkürzten Reservierung konnte nicht aus der Zahlung der Schnittstelle berechnet werden; er wird aus den Preistabellen berechnet.</translation>
    </message>
    <message>
        <source>Wichtig %1</source>
        <translation>Wichtig %1</translation>
    </message>
    <message>
        <source>more info1</source>
        <translation>Weitere Angabe 1</translation>
    </message>
    <message>
        <source>more info2</source>
        <translation>Weitere Angabe 2</translation>
    </message>
    <message>
        <source>noReservationPossible</source>
        <translation>Die Reservierung konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>reserve</source>
        <translation>Reserve</translation>
    </message>
    <message>
        <source>sehr Wichtig</source>
        <translation>sehr wichtig</translation>
    </message>
    <message>
        <source>sehr Wichtig %1</source>
        <translation>sehr wichtig %1</translation>
    </message>
    <message>
        <source>PassReaderMessage</source>
        <translation>Bitte den Pass oder Ausweis auf das Lesegerät legen.</translation>
    </message>
    <message>
        <source>PassReaderMessageUsage</source>
        <translation>Das Lesegerät tippt die Daten selbst ein; das Fenster schließt sich, sobald sie gelesen sind.</translation>
    </message>
    <message>
        <source>PassReaderMessageTitle</source>
        <translation>Pass lesen</translation>
    </message>
    <message>
        <source>MessagePassReaderFehler</source>
        <translation>Das Dokument konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>PassReaderFehlerFrage</source>
        <translation>Noch einmal lesen?</translation>
    </message>
    <message>
        <source>PassReaderFehlerTitel</source>
        <translation>Passleser</translation>
    </message>
    <message>
        <source>ActionChargeCard</source>
        <translation>Karte belasten</translation>
    </message>
    <message>
        <source>ActionNewCC</source>
        <translation>Neue Karte</translation>
    </message>
    <message>
        <source>ActionCopyCardFrom</source>
        <translation>Karte von anderer Reservierung kopieren</translation>
    </message>
    <message>
        <source>ActionCopyCardTo</source>
        <translation>Karte zu anderer Reservierung kopieren</translation>
    </message>
    <message>
        <source>ActionRemoveCard</source>
        <translation>Karte entfernen</translation>
    </message>
    <message>
        <source>ActionShowCCInfo</source>
        <translation>Kartendaten anzeigen</translation>
    </message>
    <message>
        <source>NoTokenExist</source>
        <translation>Kein Token vorhanden</translation>
    </message>
    <message>
        <source>ActionNewToken</source>
        <translation>Neues Token</translation>
    </message>
    <message>
        <source>ActionCopyTokenFrom</source>
        <translation>Token von anderer Reservierung kopieren</translation>
    </message>
    <message>
        <source>ActionCopyTokenTo</source>
        <translation>Token zu anderer Reservierung kopieren</translation>
    </message>
    <message>
        <source>ActionRemoveToken</source>
        <translation>Token entfernen</translation>
    </message>
    <message>
        <source>OperationNotInOfflineMode</source>
        <translation>Im Offline-Modus nicht möglich.</translation>
    </message>
    <message>
        <source>NoValidReservation</source>
        <translation>Die Reservierung ist nicht gültig: Sie braucht einen Hauptgast und darf nicht schreibgeschützt sein.</translation>
    </message>
    <message>
        <source>ChargeCardMustSaveRes</source>
        <translation>Vor dem Belasten der Karte muss die Reservierung gespeichert werden. Jetzt speichern?</translation>
    </message>
    <message>
        <source>ChargePaymentNotSaved</source>
        <translation>Die Karte wurde belastet, aber die Zahlung konnte nicht gespeichert werden. Bitte die Zahlung von Hand buchen: </translation>
    </message>
    <message>
        <source>ChargeBookedWhereTheGuestStays %1 %2</source>
        <translation>Eine andere Station hat diese Reservierung inzwischen mit Reservierung %2 kombiniert. Die %1 der Karte sind auf Reservierung %2 gebucht, wo der Gast jetzt wohnt.</translation>
    </message>
    <message>
        <source>ResHasNoPciProxyToken</source>
        <translation>Die Reservierung hat kein Karten-Token.</translation>
    </message>
    <message>
        <source>GetProxyLinkFail</source>
        <translation>Die Adresse der Kartenseite konnte nicht geholt werden.</translation>
    </message>
    <message>
        <source>ProxyTokenSelectTitle</source>
        <translation>Token wählen</translation>
    </message>
    <message>
        <source>ProxyTokenSelectText</source>
        <translation>Welche Kartendaten sollen angezeigt werden?</translation>
    </message>
    <message>
        <source>Cancel booking</source>
        <translation>Stornieren</translation>
    </message>
    <message>
        <source>Keep booking</source>
        <translation>Nicht stornieren</translation>
    </message>
    <message>
        <source>%1 (document)</source>
        <translation>%1 (Dok.)</translation>
    </message>
    <message>
        <source>Person no longer here</source>
        <translation>Person nicht mehr hier</translation>
    </message>
    <message>
        <source>Removed and stored: %1</source>
        <translation>Entfernt und gespeichert: %1</translation>
    </message>
    <message>
        <source>Split off into %1: %2</source>
        <translation>Abgeteilt in %1: %2</translation>
    </message>
    <message>
        <source>(credit of %1 moved there)</source>
        <translation>(Guthaben von %1 dorthin umgebucht)</translation>
    </message>
</context>
<context>
    <name>DlgFindGuest</name>
    <message>
        <source>GuestGoneFromList %1 %2</source>
        <translation>%1 (Gast Nr. %2) ist nicht mehr gespeichert: Eine andere Station hat diesen Gast inzwischen gelöscht. Die Liste wurde neu gesucht.</translation>
    </message>
    <message>
        <source>GuestGoneFromList %1 %2 %3 %4</source>
        <translation>%1 (Gast Nr. %2) ist nicht mehr gespeichert: Die Station %3 hat diesen Gast am %4 gelöscht. Die Liste wurde neu gesucht.</translation>
    </message>
    <message>
        <source>FindGuest</source>
        <translation>Gast suchen</translation>
    </message>
    <message>
        <source>Guest Details</source>
        <translation>Gastdaten</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Country (Residence)</source>
        <translation>Land (Wohnsitz)</translation>
    </message>
    <message>
        <source>Guest category</source>
        <translation>Gastkategorie</translation>
    </message>
    <message>
        <source>Feld 1</source>
        <translation>Feld 1</translation>
    </message>
    <message>
        <source>Feld 2</source>
        <translation>Feld 2</translation>
    </message>
    <message>
        <source>=</source>
        <translation>=</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>pbSelect</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>pbEdit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Res. no.</source>
        <translation>Res.-Nr.</translation>
    </message>
    <message>
        <source>passnummer</source>
        <translation>Ausweisnummer</translation>
    </message>
    <message>
        <source>bemerkung</source>
        <translation>Bemerkung</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>ConfirmGastDelete</source>
        <translation>Soll dieser Gast wirklich gelöscht werden?</translation>
    </message>
    <message>
        <source>User Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
</context>
<context>
    <name>DlgFindReservation</name>
    <message>
        <source>FindReservation</source>
        <translation>Reservierung suchen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Filter 1</source>
        <translation>Filter 1</translation>
    </message>
    <message>
        <source>Res. no.</source>
        <translation>Res.-Nr.</translation>
    </message>
    <message>
        <source>exact</source>
        <translation>exakt</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Bemerkung</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>First-Name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Match all conditions</source>
        <translation>Alle Bedingungen erfüllen</translation>
    </message>
    <message>
        <source>Match at least one condition</source>
        <translation>Mindestens eine Bedingung erfüllen</translation>
    </message>
    <message>
        <source>Filter 2</source>
        <translation>Filter 2</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Bookingchannel</source>
        <translation>Buchungskanal</translation>
    </message>
    <message>
        <source>Date Filter</source>
        <translation>Datumsfilter</translation>
    </message>
    <message>
        <source>Date from</source>
        <translation>Datum von</translation>
    </message>
    <message>
        <source>Date to</source>
        <translation>Datum bis</translation>
    </message>
    <message>
        <source>Ankunft</source>
        <translation>Ankunft</translation>
    </message>
    <message>
        <source>Abreise</source>
        <translation>Abreise</translation>
    </message>
    <message>
        <source>Res Datum</source>
        <translation>Res.-Datum</translation>
    </message>
    <message>
        <source>last update</source>
        <translation>Letzte Änderung</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source> 5 Years</source>
        <translation> 5 Jahre</translation>
    </message>
    <message>
        <source>this Year</source>
        <translation>Dieses Jahr</translation>
    </message>
    <message>
        <source>this Week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>pmStatusAlle</source>
        <translation>Alle Status</translation>
    </message>
    <message>
        <source>pmBookingChannelAlle</source>
        <translation>Alle Buchungskanäle</translation>
    </message>
</context>
<context>
    <name>DlgGroupingReservation</name>
    <message>
        <source>Add reservation</source>
        <translation>Reservierung hinzufügen</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Cancel (whole group)</source>
        <translation>Stornieren (ganze Gruppe)</translation>
    </message>
    <message>
        <source>ChargeCard</source>
        <translation>Karte belasten</translation>
    </message>
    <message>
        <source>Check-In (all)</source>
        <translation>Check-in (alle)</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Edit reservation group</source>
        <translation>Reservierungsgruppe bearbeiten</translation>
    </message>
    <message>
        <source>Group payment</source>
        <translation>Gruppenzahlung</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>Payment type</source>
        <translation>Zahlungsart</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
</context>
<context>
    <name>DlgGroupingReservationBase</name>
    <message>
        <source>Please enter the amount paid, above zero. A refund is booked in the member&apos;s payments.</source>
        <translation>Bitte den bezahlten Betrag eingeben, größer als null. Eine Rückzahlung wird in den Zahlungen der einzelnen Reservierung gebucht.</translation>
    </message>
    <message>
        <source>Another station booked a payment on the group while this one was booked. Nothing more was booked for these reservations:

%1

The group shows its dues as they stand now.</source>
        <translation>Eine andere Station hat eine Zahlung auf die Gruppe gebucht, während diese gebucht wurde. Für diese Reservierungen wurde nichts mehr gebucht:

%1

Die Gruppe zeigt ihre offenen Beträge, wie sie jetzt stehen.</translation>
    </message>
    <message>
        <source>Another station booked a payment on reservation %1 or cancelled it while the group's payment waited. Keep your version to book this payment as well; the other version and Back book nothing of it.</source>
        <translation>Eine andere Station hat auf Reservierung %1 eine Zahlung gebucht oder sie storniert, während die Zahlung der Gruppe wartete. Behalten Sie Ihre Fassung, um diese Zahlung zusätzlich zu buchen; die andere Fassung und Zurück buchen nichts davon.</translation>
    </message>
    <message>
        <source>GroupPaymentMetOwnVersion %1</source>
        <translation>Diese Station selbst hat eine neuere Fassung der Reservierung %1 gespeichert, während die Zahlung der Gruppe wartete, etwa bei einer Speicherung, deren Antwort verloren ging; sie kann eine Zahlung oder eine Stornierung enthalten. Behalten Sie Ihre Fassung, um diese Zahlung zusätzlich zu buchen; die Fassung auf dem Server und Zurück buchen nichts davon.</translation>
    </message>
    <message>
        <source>Another station changed reservation %1 while the group's payment moved its credit of %2; it may have given that credit back. Keep your version to move the credit all the same; the other version and Back move nothing.</source>
        <translation>Eine andere Station hat Reservierung %1 geändert, während die Zahlung der Gruppe ihr Guthaben von %2 verschob; sie hat dieses Guthaben vielleicht ausgezahlt. Behalten Sie Ihre Fassung, um das Guthaben trotzdem zu verschieben; die andere Fassung und Zurück verschieben nichts.</translation>
    </message>
    <message>
        <source>GroupCreditMetOwnVersion %1 %2</source>
        <translation>Diese Station selbst hat eine neuere Fassung der Reservierung %1 gespeichert, während die Zahlung der Gruppe ihr Guthaben von %2 verschob, etwa bei einer Speicherung, deren Antwort verloren ging; sie hat dieses Guthaben vielleicht ausgezahlt. Behalten Sie Ihre Fassung, um das Guthaben trotzdem zu verschieben; die Fassung auf dem Server und Zurück verschieben nichts.</translation>
    </message>
    <message>
        <source>Another station changed a member paid over while the group's payment moved its credit, and the credit stayed there. It was taken back from these reservations, which owe it again:

%1</source>
        <translation>Eine andere Station hat ein überzahltes Mitglied geändert, während die Zahlung der Gruppe sein Guthaben verschob, und das Guthaben blieb dort. Es wurde von diesen Reservierungen zurückgenommen, die es wieder schulden:

%1</translation>
    </message>
    <message>
        <source>The server did not store the member paid over, so the credit the group's payment moved stayed there. It was taken back from these reservations, which owe it again:

%1</source>
        <translation>Der Server hat das überzahlte Mitglied nicht gespeichert; das Guthaben, das die Zahlung der Gruppe verschob, blieb daher dort. Es wurde von diesen Reservierungen zurückgenommen, die es wieder schulden:

%1</translation>
    </message>
    <message>
        <source>The group's payment moved a credit to these reservations that the member paid over did not give, and it could not be taken back. They show it as paid although nobody paid it; please correct their payments:

%1</source>
        <translation>Die Zahlung der Gruppe hat diesen Reservierungen ein Guthaben gebucht, das das überzahlte Mitglied nicht abgegeben hat, und es konnte nicht zurückgenommen werden. Sie zeigen es als bezahlt, obwohl niemand es bezahlt hat; bitte berichtigen Sie ihre Zahlungen:

%1</translation>
    </message>
    <message>
        <source>The group's dues dropped to %1 while the card was charged. The charge of %2 exceeds them by %3, which is booked on reservation %4.</source>
        <translation>Die offenen Beträge der Gruppe sind auf %1 gesunken, während die Karte belastet wurde. Die Belastung von %2 übersteigt sie um %3; dieser Betrag wird auf Reservierung %4 gebucht.</translation>
    </message>
    <message>
        <source>Reservation %1 was cancelled at another station since the group was shown, maybe combined into another stay; the group no longer owes its due.

Charge the card for the other members?</source>
        <translation>Reservierung %1 wurde an einer anderen Station storniert, seit die Gruppe angezeigt wurde, vielleicht mit einem anderen Aufenthalt kombiniert; die Gruppe schuldet ihren offenen Betrag nicht mehr.

Die Karte für die anderen Mitglieder belasten?</translation>
    </message>
    <message>
        <source>Another station cancelled these reservations while the group&apos;s card was charged. The card&apos;s money for them is booked once:

%1</source>
        <translation>Eine andere Station hat diese Reservierungen storniert, während die Karte der Gruppe belastet wurde. Das Geld der Karte für sie ist einmal gebucht:

%1</translation>
    </message>
    <message>
        <source>%1 for reservation %2: booked on reservation %3, where the guest now stays</source>
        <translation>%1 für Reservierung %2: gebucht auf Reservierung %3, wo der Gast jetzt wohnt</translation>
    </message>
    <message>
        <source>%1 for reservation %2: booked on it as a credit; please refund it</source>
        <translation>%1 für Reservierung %2: dort als Guthaben gebucht; bitte erstatten</translation>
    </message>
    <message>
        <source>The group's dues changed while the payment waited: nothing is due any more. Nothing was booked.</source>
        <translation>Die offenen Beträge der Gruppe haben sich geändert, während die Zahlung wartete: es ist nichts mehr offen. Es wurde nichts gebucht.</translation>
    </message>
    <message>
        <source>The group's due changed to %1 while the payment waited; %2 was shown.

Book %1?</source>
        <translation>Der offene Betrag der Gruppe hat sich auf %1 geändert, während die Zahlung wartete; angezeigt war %2.

%1 buchen?</translation>
    </message>
    <message>
        <source>The group's due changed to %1 while the payment waited; %2 was shown.

Book the typed %3 all the same?</source>
        <translation>Der offene Betrag der Gruppe hat sich auf %1 geändert, während die Zahlung wartete; angezeigt war %2.

Die eingegebenen %3 trotzdem buchen?</translation>
    </message>
    <message>
        <source>RepriceNotSaved</source>
        <translation>konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>RepriceInterfaceNetZero</source>
        <translation>der Nettobetrag der Schnittstelle ist 0, der Preis kann nicht umgerechnet werden.</translation>
    </message>
    <message>
        <source>RepriceNotLoaded</source>
        <translation>konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>RepriceGroupMemberFailure %1 %2</source>
        <translation>Reservierung %1: %2</translation>
    </message>
    <message>
        <source>RepriceGroupFailed</source>
        <translation>Die Preise dieser Reservierungen wurden nicht neu berechnet; sie sind unverändert:</translation>
    </message>
    <message>
        <source>RepriceGroupQuestion %1</source>
        <translation>Die Preise von %1 Reservierungen der Gruppe werden aus den Preistabellen neu berechnet (per Schnittstelle bezahlte aus der Zahlung der Schnittstelle) und gespeichert. Von Hand vereinbarte Preise gehen dabei verloren. Stornierte und No-Show-Reservierungen behalten ihre Preise.

Fortfahren?</translation>
    </message>
    <message>
        <source>OperationNotInOfflineMode</source>
        <translation>Im Offline-Modus nicht möglich.</translation>
    </message>
    <message>
        <source>Reservation %1 already belongs to another group.

Do you want to add the whole group or split the reservation and add it to the current group?</source>
        <translation>Die Reservierung %1 gehört bereits zu einer anderen Gruppe.

Soll die ganze Gruppe hinzugefügt oder die Reservierung aus ihrer Gruppe gelöst und der aktuellen Gruppe hinzugefügt werden?</translation>
    </message>
    <message>
        <source>Bed[%1]: %2 != %3</source>
        <translation>Bett[%1]: %2 != %3</translation>
    </message>
    <message>
        <source>AgeCat[%1]: %2 != %3</source>
        <translation>Alterskat.[%1]: %2 != %3</translation>
    </message>
    <message>
        <source>Gender[%1]: %2 != %3</source>
        <translation>Geschlecht[%1]: %2 != %3</translation>
    </message>
    <message>
        <source>Check-in (all)</source>
        <translation>Check-in (alle)</translation>
    </message>
    <message>
        <source>Check-out (all)</source>
        <translation>Check-out (alle)</translation>
    </message>
    <message>
        <source>Combine</source>
        <translation>Zusammenführen</translation>
    </message>
    <message>
        <source>ConfirmStornoGroup</source>
        <translation>Wollen Sie wirklich alle %1 Reservierungen dieser Gruppe stornieren?</translation>
    </message>
    <message>
        <source>ConfirmStornoReason</source>
        <translation>Bitte geben Sie den Grund der Stornierung ein:</translation>
    </message>
    <message>
        <source>ConfirmStornoTitle</source>
        <translation>Gruppe stornieren</translation>
    </message>
    <message>
        <source>NoPaymentType</source>
        <translation>Bitte wählen Sie eine Zahlungsart.</translation>
    </message>
    <message>
        <source>Paid (group)</source>
        <translation>Bezahlt (Gruppe)</translation>
    </message>
    <message>
        <source>Recalculate all prices</source>
        <translation>Alle Preise neu berechnen</translation>
    </message>
    <message>
        <source>Separate</source>
        <translation>Abtrennen</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Aufteilen</translation>
    </message>
    <message>
        <source>The payment could not be stored for these reservations:

%1

Please book these amounts by hand.</source>
        <translation>Die Zahlung konnte für diese Reservierungen nicht gespeichert werden:

%1

Bitte buchen Sie diese Beträge von Hand.</translation>
    </message>
    <message>
        <source>Please select exactly 2 reservations.</source>
        <translation>Bitte genau 2 Reservierungen auswählen.</translation>
    </message>
    <message>
        <source>The selected reservations cannot be loaded.</source>
        <translation>Die ausgewählten Reservierungen können nicht geladen werden.</translation>
    </message>
    <message>
        <source>The selected reservations could not be combined.</source>
        <translation>Die ausgewählten Reservierungen konnten nicht zusammengelegt werden.</translation>
    </message>
    <message>
        <source>Start and end date are not the same 
OR </source>
        <translation>Anreise und Abreise sind nicht gleich 
ODER </translation>
    </message>
    <message>
        <source>start and end dates are not joining</source>
        <translation>die Aufenthalte schließen nicht aneinander an</translation>
    </message>
    <message>
        <source>the beds are not the same</source>
        <translation>die Betten sind nicht dieselben</translation>
    </message>
    <message>
        <source>age categories are not the same</source>
        <translation>die Alterskategorien sind nicht dieselben</translation>
    </message>
    <message>
        <source>genders are not the same</source>
        <translation>die Geschlechter sind nicht dieselben</translation>
    </message>
    <message>
        <source>The selected reservations cannot be combined.</source>
        <translation>Die ausgewählten Reservierungen können nicht zusammengelegt werden.</translation>
    </message>
    <message>
        <source>There is a problem combining the two reservations:</source>
        <translation>Beim Zusammenlegen der beiden Reservierungen gibt es ein Problem:</translation>
    </message>
    <message>
        <source>Do you want to inherit the values from the first reservation (by date) and continue?</source>
        <translation>Sollen die Werte der (nach Datum) ersten Reservierung übernommen werden und fortgefahren werden?</translation>
    </message>
    <message>
        <source>The combined reservation would have a negative price. Nothing was changed.</source>
        <translation>Die zusammengelegte Reservierung hätte einen negativen Preis. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>Step 1 of 3 failed: the combined reservation %1 could not be saved. Nothing was changed.</source>
        <translation>Schritt 1 von 3 fehlgeschlagen: Die zusammengelegte Reservierung %1 konnte nicht gespeichert werden. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>Step 2 of 3 failed: reservation %2 could not be cancelled. Reservation %1 holds the combined stay and the payments of %2.</source>
        <translation>Schritt 2 von 3 fehlgeschlagen: Reservierung %2 konnte nicht storniert werden. Reservierung %1 enthält den zusammengelegten Aufenthalt und die Zahlungen von %2.</translation>
    </message>
    <message>
        <source>Step 3 of 3 failed: the persons of reservation %1 could not take their beds and are listed as conflicts. Reservation %2 was cancelled.</source>
        <translation>Schritt 3 von 3 fehlgeschlagen: Die Personen der Reservierung %1 konnten ihre Betten nicht belegen und stehen in der Konfliktliste. Reservierung %2 wurde storniert.</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Cancel all</source>
        <translation>Alle stornieren</translation>
    </message>
    <message>
        <source>Keep bookings</source>
        <translation>Nicht stornieren</translation>
    </message>
    <message>
        <source>CombineNotDoneChangedElsewhere %1</source>
        <translation>Die Reservierungen wurden nicht zusammengelegt: Eine andere Station hat die Reservierung %1 geändert, und deren Fassung wurde übernommen. Nichts wurde verschoben; beide Reservierungen bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>CombineRefusedCancelled %1</source>
        <translation>Reservierung %1 ist storniert und wird nicht zusammengelegt: ihr Geld bleibt für ihre eigene Stornogebühr oder Erstattung. Nichts wurde geändert.</translation>
    </message>
</context>
<context>
    <name>DlgGroupingReservationQuer</name>
    <message>
        <source>Add reservation</source>
        <translation>Reservierung hinzufügen</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Cancel (whole group)</source>
        <translation>Stornieren (ganze Gruppe)</translation>
    </message>
    <message>
        <source>ChargeCard</source>
        <translation>Karte belasten</translation>
    </message>
    <message>
        <source>Check-In (all)</source>
        <translation>Check-in (alle)</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Edit reservation group</source>
        <translation>Reservierungsgruppe bearbeiten</translation>
    </message>
    <message>
        <source>Group payment</source>
        <translation>Gruppenzahlung</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>Payment type</source>
        <translation>Zahlungsart</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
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
        <translation>OK</translation>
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
    <name>DlgLanguage</name>
    <message>
        <source>Select Language</source>
        <translation>Sprache wählen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>Sprache wählen</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
</context>
<context>
    <name>DlgLocalSettings</name>
    <message>
        <source>Local settings</source>
        <translation>Lokale Einstellungen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Print online reservations on this station</source>
        <translation>Online-Reservierungen auf dieser Station drucken</translation>
    </message>
    <message>
        <source>Use custom external browser</source>
        <translation>Eigenen externen Browser verwenden</translation>
    </message>
    <message>
        <source>Path for AcroRd32.exe</source>
        <translation>Pfad für AcroRd32.exe</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Path for external browser executable</source>
        <translation>Pfad des externen Browsers</translation>
    </message>
    <message>
        <source>Update Channel</source>
        <translation>Update-Kanal</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Use a proxy server for the internet connection</source>
        <translation>Einen Proxy-Server für die Internetverbindung verwenden</translation>
    </message>
    <message>
        <source>Server (HTTP-Proxy)</source>
        <translation>Server (HTTP-Proxy)</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Tabellenansicht / Reservationsdialog</source>
        <translation>Tabellenansicht / Reservierungsdialog</translation>
    </message>
    <message>
        <source>Not selected reservations in gray</source>
        <translation>Nicht ausgewählte Reservierungen grau</translation>
    </message>
    <message>
        <source>Allow move fix reservations</source>
        <translation>Fixe Reservierungen verschieben erlauben</translation>
    </message>
    <message>
        <source>Show "Grouping reservation dialog" in landscape format</source>
        <translation>"Gruppenreservierung" im Querformat anzeigen</translation>
    </message>
    <message>
        <source>Tabellenansicht</source>
        <translation>Tabellenansicht</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>Use PassReader</source>
        <translation>Passleser verwenden</translation>
    </message>
    <message>
        <source>Install PassReader</source>
        <translation>Passleser installieren</translation>
    </message>
    <message>
        <source>Calib PassReader</source>
        <translation>Passleser kalibrieren</translation>
    </message>
    <message>
        <source>Zahlungsarten</source>
        <translation>Zahlungsarten</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Entschlüsseln</translation>
    </message>
    <message>
        <source>compact</source>
        <translation>kompakt</translation>
    </message>
    <message>
        <source>standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>large</source>
        <translation>groß</translation>
    </message>
    <message>
        <source>Port muss Zahl sein!</source>
        <translation>Der Port muss eine Zahl von 1 bis 65535 sein!</translation>
    </message>
    <message>
        <source>BrowserPathNotFound %1</source>
        <translation>Der Browser wurde nicht gefunden:
%1</translation>
    </message>
    <message>
        <source>Select Acrobat-Reader Executable</source>
        <translation>Acrobat Reader auswählen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Executables (*.exe)</source>
        <translation>Programme (*.exe)</translation>
    </message>
    <message>
        <source>Applications (*.app);;All files (*)</source>
        <translation>Programme (*.app);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Select Browser Executable</source>
        <translation>Browser auswählen</translation>
    </message>
    <message>
        <source>Nur auf Windows OS</source>
        <translation>Nur auf Windows verfügbar</translation>
    </message>
    <message>
        <source>PassReaderCalibMessageTitle</source>
        <translation>Passleser kalibrieren</translation>
    </message>
    <message>
        <source>PassReaderCalibMessage</source>
        <translation>Bitte die Testkarte durch den Passleser ziehen.</translation>
    </message>
</context>
<context>
    <name>dlgLogin</name>
    <message>
        <source>Hostel Login</source>
        <translation>Hostel-Anmeldung</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Station Name (to recognize this computer)</source>
        <translation>Stationsname (um diesen Computer zu erkennen)</translation>
    </message>
    <message>
        <source>Hostel Password</source>
        <translation>Hostel-Passwort</translation>
    </message>
    <message>
        <source>Internet connection settings ...</source>
        <translation>Einstellungen der Internetverbindung ...</translation>
    </message>
    <message>
        <source>Start DEMO-Version</source>
        <translation>DEMO-Version starten</translation>
    </message>
</context>
<context>
    <name>DlgPassReaderConflict</name>
    <message>
        <source>PassReaderConflict</source>
        <translation>Ausweisdaten weichen ab</translation>
    </message>
    <message>
        <source>Passdaten übernehmen</source>
        <translation>Passdaten übernehmen</translation>
    </message>
    <message>
        <source>Gastdaten bearbeiten</source>
        <translation>Gastdaten bearbeiten</translation>
    </message>
    <message>
        <source>Passdaten</source>
        <translation>Passdaten</translation>
    </message>
    <message>
        <source>Gastdaten</source>
        <translation>Gastdaten</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Vorname</source>
        <translation>Vorname</translation>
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
        <source>Nationalität</source>
        <translation>Nationalität</translation>
    </message>
    <message>
        <source>Passnummer</source>
        <translation>Passnummer</translation>
    </message>
    <message>
        <source>Passland</source>
        <translation>Passland</translation>
    </message>
    <message>
        <source>Ablaufdatum</source>
        <translation>Ablaufdatum</translation>
    </message>
</context>
<context>
    <name>DlgRemoveCard</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>CardActionOutcomeUnknown</source>
        <translation>Die Aktion wurde gesendet, aber es kam keine Antwort. Ob sie ausgeführt wurde, ist unbekannt. Bitte auf der Kartenseite nachsehen, bevor sie wiederholt wird.</translation>
    </message>
    <message>
        <source>NoCardSelected</source>
        <translation>Bitte eine Karte wählen.</translation>
    </message>
    <message>
        <source>OperationNotInOfflineMode</source>
        <translation>Im Offline-Modus nicht möglich.</translation>
    </message>
    <message>
        <source>PleaseSelectCardToRemove</source>
        <translation>Bitte die zu entfernende Karte wählen:</translation>
    </message>
    <message>
        <source>RemoveCard</source>
        <translation>Karte entfernen</translation>
    </message>
    <message>
        <source>RemoveCardOk</source>
        <translation>Karte entfernen</translation>
    </message>
    <message>
        <source>RemoveFail</source>
        <translation>Das Entfernen ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>ResHasNoCard</source>
        <translation>Die Reservierung hat keine Karte.</translation>
    </message>
</context>
<context>
    <name>DlgResolveConflicts</name>
    <message>
        <source>NoticeHoldsDataQuestion</source>
        <translation>Dieser Eintrag enthält die einzige Kopie der an dieser Station erfassten Buchung; der Server hat sie nicht gespeichert. „Verwerfen“ löscht diese Kopie endgültig. „Abbrechen“ behält den Eintrag in dieser Liste, damit die Buchung mit einem anderen Gast neu erfasst werden kann.</translation>
    </message>
    <message>
        <source>NoticeHoldsRefusedChangeQuestion</source>
        <translation>Dieser Eintrag enthält die einzige Kopie der an dieser Station erfassten Änderung dieser Reservierung; der Server hat sie abgelehnt. „Verwerfen“ löscht diese Kopie endgültig. „Abbrechen“ behält den Eintrag in dieser Liste, damit die Änderung neu erfasst werden kann.</translation>
    </message>
    <message>
        <source>NoticeHoldsRefusedBookingQuestion</source>
        <translation>Dieser Eintrag enthält die einzige Kopie der an dieser Station erfassten Buchung; der Server hat sie abgelehnt. „Verwerfen“ löscht diese Kopie endgültig. „Abbrechen“ behält den Eintrag in dieser Liste, damit die Buchung neu erfasst werden kann.</translation>
    </message>
    <message>
        <source>NoticeHoldsRefusedCancellationQuestion</source>
        <translation>Dieser Eintrag enthält die einzige Kopie der an dieser Station vorgenommenen Stornierung dieser Reservierung; der Server hat sie abgelehnt. „Verwerfen“ löscht diese Kopie endgültig. „Abbrechen“ behält den Eintrag in dieser Liste, damit die Reservierung erneut storniert werden kann.</translation>
    </message>
    <message>
        <source>NoticeHoldsRefusedGuestQuestion</source>
        <translation>Dieser Eintrag enthält die einzige Kopie der an dieser Station erfassten Änderung dieses Gastes; der Server hat sie abgelehnt. „Verwerfen“ löscht diese Kopie endgültig. „Abbrechen“ behält den Eintrag in dieser Liste, damit die Änderung neu erfasst werden kann.</translation>
    </message>
    <message>
        <source>NoticeHoldsRefusedChoiceQuestion</source>
        <translation>Dieser Eintrag enthält die Fassung dieser Station zu einer Wahl, die der Server abgelehnt hat; der Server behält, was er hat. „Verwerfen“ entfernt den Eintrag aus dieser Liste und ändert nichts auf dem Server. „Abbrechen“ behält den Eintrag in dieser Liste.</translation>
    </message>
    <message>
        <source>BedConflictEntry %1</source>
        <translation>Reservierung %1: Bett auch an anderer Station gebucht</translation>
    </message>
    <message>
        <source>BedConflictRefusedEntry %1 %2</source>
        <translation>Reservierung %1: Bett auch an anderer Station gebucht; erneut gesendet: %2</translation>
    </message>
    <message>
        <source>OfflineConflictNotStored</source>
        <translation>Der Server hat Ihre Fassung nicht gespeichert. Der Konflikt bleibt in der Liste.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Resolve conflicts</source>
        <translation>Konflikte lösen</translation>
    </message>
    <message>
        <source>BookHeldPaymentsAloneQuestion %1 %2</source>
        <translation>%2

Der Server hat die Änderung dieser Station wieder abgelehnt, deshalb sind Ihre Zahlungen von %1 auch nicht gebucht. Eine andere Station hat inzwischen eine Zahlung auf diese Reservierung gebucht, vielleicht dasselbe Geld. Ihre Zahlungen von %1 jetzt allein buchen? &quot;Nein&quot; bucht nichts. Die Änderung bleibt in jedem Fall in der Liste.</translation>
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
    <name>DlgSelectLocalDB</name>
    <message>
        <source>Veyo.Larch-Duvuvud - local database</source>
        <translation>Veyo.Larch-Duvuvud - lokale Datenbank</translation>
    </message>
    <message>
        <source>Remember this selection (do not ask again)</source>
        <translation>Diese Auswahl merken (nicht mehr fragen)</translation>
    </message>
    <message>
        <source>The selection can be changed with 'Select database...' in the start window.</source>
        <translation>Die Auswahl kann im Startfenster mit 'Datenbank wählen...' geändert werden.</translation>
    </message>
    <message>
        <source>New database...</source>
        <translation>Neue Datenbank...</translation>
    </message>
    <message>
        <source>Start demo version</source>
        <translation>Demoversion starten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Select the local database to start:</source>
        <translation>Lokale Datenbank zum Starten wählen:</translation>
    </message>
    <message>
        <source>(no hostel data yet)</source>
        <translation>(noch keine Hosteldaten)</translation>
    </message>
    <message>
        <source>Start link: -d %1</source>
        <translation>Startverknüpfung: -d %1</translation>
    </message>
    <message>
        <source>(default)</source>
        <translation>(Standard)</translation>
    </message>
    <message>
        <source>Default database (start without -d)</source>
        <translation>Standarddatenbank (Start ohne -d)</translation>
    </message>
    <message>
        <source>Start (%1)</source>
        <translation>Starten (%1)</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>New database</source>
        <translation>Neue Datenbank</translation>
    </message>
    <message>
        <source>Name of the new local database (letters, digits and '-'):</source>
        <translation>Name der neuen lokalen Datenbank (Buchstaben, Ziffern und '-'):</translation>
    </message>
    <message>
        <source>Invalid name for a local database.</source>
        <translation>Ungültiger Name für eine lokale Datenbank.</translation>
    </message>
    <message>
        <source>(new database)</source>
        <translation>(neue Datenbank)</translation>
    </message>
</context>
<context>
    <name>DlgServerMeldung</name>
    <message>
        <source>RestartAsksToSaveChanges</source>
        <translation>Offene Reservierungen mit ungespeicherten Änderungen fragen vorher, ob sie gespeichert werden sollen.</translation>
    </message>
    <message>
        <source>Server Message</source>
        <translation>Server-Meldung</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Server Meldung vom: </source>
        <translation>Server-Meldung vom: </translation>
    </message>
    <message>
        <source>'Jetzt' startet die Aktion sofort. Mit 'Später' wird dieser Dialog nochmals angezeigt.</source>
        <translation>'Jetzt' startet die Aktion sofort. Mit 'Später' wird dieser Dialog nochmals angezeigt.</translation>
    </message>
    <message>
        <source>Das System verlangt ein erneutes Herunterladen der lokalen Datenbank.</source>
        <translation>Das System verlangt ein erneutes Herunterladen der lokalen Datenbank.</translation>
    </message>
    <message>
        <source>Das System verlangt eine Überprüfung der Softwareversion.</source>
        <translation>Das System verlangt eine Überprüfung der Softwareversion.</translation>
    </message>
    <message>
        <source>Das System verlangt einen Neustart von Veyo.Larch-Duvuvud.</source>
        <translation>Das System verlangt einen Neustart von Veyo.Larch-Duvuvud.</translation>
    </message>
</context>
<context>
    <name>dlgSplash</name>
    <message>
        <source>Veyo.Larch-Duvuvud</source>
        <translation>Veyo.Larch-Duvuvud</translation>
    </message>
    <message>
        <source>Reload local data</source>
        <translation>Lokale Daten neu laden</translation>
    </message>
    <message>
        <source>Select database...</source>
        <translation>Datenbank wählen...</translation>
    </message>
    <message>
        <source>Starting Application...(load startup options)</source>
        <translation>Programm startet...(Startoptionen)</translation>
    </message>
    <message>
        <source>Load Database...(local)</source>
        <translation>Datenbank laden...(lokal)</translation>
    </message>
    <message>
        <source>Eine Instanz von Veyo.Larch-Duvuvud mit der gleichen Datenbank ist bereits geöffnet.</source>
        <translation>Eine Instanz von Veyo.Larch-Duvuvud mit der gleichen Datenbank ist bereits geöffnet.</translation>
    </message>
    <message>
        <source>InstanceLockFailed %1</source>
        <translation>Die Datenbank kann nicht für dieses Programm reserviert werden (%1). Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>LocalDbOpenFailed %1</source>
        <translation>Die lokale Datenbank %1 kann nicht geöffnet werden. Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>Try Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>Login Loop</source>
        <translation>Hostel-Anmeldung</translation>
    </message>
    <message>
        <source>Load Database...(remote)</source>
        <translation>Datenbank laden...(Server)</translation>
    </message>
    <message>
        <source>Initialize Database</source>
        <translation>Datenbank vorbereiten</translation>
    </message>
    <message>
        <source>Initialize Application</source>
        <translation>Programm vorbereiten</translation>
    </message>
    <message>
        <source>Load Application</source>
        <translation>Programm laden</translation>
    </message>
    <message>
        <source>Synchronize local Database</source>
        <translation>Lokale Datenbank abgleichen</translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation>Nach Updates suchen</translation>
    </message>
</context>
<context>
    <name>DlgSplitReservation</name>
    <message>
        <source>Split reservation</source>
        <translation>Reservierung teilen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Arrival date</source>
        <translation>Anreisedatum</translation>
    </message>
    <message>
        <source>Persons</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>Zimmer</translation>
    </message>
    <message>
        <source>Nights</source>
        <translation>Nächte</translation>
    </message>
    <message>
        <source>SplitMessageDate</source>
        <translation>Das Datum muss nach der Anreise und vor der Abreise liegen: Jeder Teil behält mindestens eine Nacht.</translation>
    </message>
    <message>
        <source>SplitMessageNight</source>
        <translation>Eine Reservierung mit einer Nacht kann nicht in Nächte geteilt werden.</translation>
    </message>
    <message>
        <source>SplitMessagePartProblem</source>
        <translation>Ein neuer Teil konnte nicht gespeichert werden. Die Teilung wurde zurückgenommen: Die Reservierung hat ihren Aufenthalt und ihre Personen wieder, die zuvor gespeicherten Teile wurden storniert.</translation>
    </message>
    <message>
        <source>SplitMessageSourceProblem</source>
        <translation>Die Reservierung konnte nicht gekürzt werden. Es wurde nichts geteilt; die Reservierung ist unverändert.</translation>
    </message>
    <message>
        <source>SplitMessageConflict %1</source>
        <translation>Die Reservierung wurde geteilt, aber die Personen der Teile %1 konnten ihre Betten nicht belegen und stehen in der Konfliktliste. Bitte die Betten im Editor zuweisen.</translation>
    </message>
    <message>
        <source>SplitMessageChangedElsewhere %1</source>
        <translation>Die Reservierung wurde nicht geteilt: Eine andere Station hat die Reservierung %1 geändert, und deren Fassung wurde übernommen. Die Teilung hat nichts angelegt und nichts geändert.</translation>
    </message>
</context>
<context>
    <name>DlgTableSettings</name>
    <message>
        <source>DeleteViewQuestion %1</source>
        <translation>Die gespeicherte Ansicht %1 löschen? Das Raster zeigt weiter, was es jetzt zeigt.</translation>
    </message>
    <message>
        <source>StartDateNotADate %1</source>
        <translation>„%1“ ist kein Datum. Bitte geben Sie den ersten Tag der Ansicht als Datum ein.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Current View:</source>
        <translation>Aktuelle Ansicht:</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Delete View</source>
        <translation>Ansicht löschen</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Tabellenansicht</translation>
    </message>
    <message>
        <source>Display additional beds</source>
        <translation>Zusatzbetten anzeigen</translation>
    </message>
    <message>
        <source>Display bed information</source>
        <translation>Bettinformationen anzeigen</translation>
    </message>
    <message>
        <source>Display reservation information</source>
        <translation>Reservierungsinformationen anzeigen</translation>
    </message>
    <message>
        <source>Display room colors</source>
        <translation>Zimmerfarben anzeigen</translation>
    </message>
    <message>
        <source>Number of days</source>
        <translation>Anzahl Tage</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Room View</source>
        <translation>Zimmeransicht</translation>
    </message>
    <message>
        <source>Room categories</source>
        <translation>Zimmerkategorien</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>Zimmer</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Startdatum</translation>
    </message>
    <message>
        <source>View:</source>
        <translation>Ansicht:</translation>
    </message>
    <message>
        <source>ViewNameWithoutPlace %1</source>
        <translation>Um die Ansicht "%1" zu speichern, bitte neben dem Namen ihren Platz (Funktionstaste) in der Liste wählen und erneut OK drücken. Ohne Namen wird die Ansicht nur angezeigt, nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>DlgUserLogin</name>
    <message>
        <source>rename the station</source>
        <translation>die Station umzubenennen</translation>
    </message>
    <message>
        <source>see card data</source>
        <translation>Kartendaten zu sehen</translation>
    </message>
    <message>
        <source>open the reports</source>
        <translation>die Berichte zu öffnen</translation>
    </message>
    <message>
        <source>store a view</source>
        <translation>eine Ansicht zu speichern</translation>
    </message>
    <message>
        <source>change the grid's view</source>
        <translation>die Ansicht des Belegungsplans zu ändern</translation>
    </message>
    <message>
        <source>save reservations and guests</source>
        <translation>Reservierungen und Gäste zu speichern</translation>
    </message>
    <message>
        <source>open reservations and guests</source>
        <translation>Reservierungen und Gäste zu öffnen</translation>
    </message>
    <message>
        <source>start the program</source>
        <translation>das Programm zu starten</translation>
    </message>
    <message>
        <source>ActionNotDone %1</source>
        <translation>Die Anmeldung wurde abgebrochen; ohne Anmeldung ist es nicht möglich, %1.</translation>
    </message>
    <message>
        <source>NoRightFor %1</source>
        <translation>Sie haben nicht das Recht, %1.</translation>
    </message>
    <message>
        <source>LoginFor %1</source>
        <translation>Bitte anmelden, um %1</translation>
    </message>
    <message>
        <source>User Login</source>
        <translation>Benutzeranmeldung</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Retype password</source>
        <translation>Passwort wiederholen</translation>
    </message>
    <message>
        <source>noPrivilege</source>
        <translation>Sie haben nicht die nötige Berechtigung für diese Funktion.</translation>
    </message>
    <message>
        <source>incorrectLogin</source>
        <translation>Benutzername oder Passwort falsch.</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>Dieser Benutzer ist gesperrt.</translation>
    </message>
    <message>
        <source>dbwrong</source>
        <translation>Die Benutzerdaten dieser Station sind beschädigt. Bitte wenden Sie sich an den Support.</translation>
    </message>
    <message>
        <source>yubicoOffline</source>
        <translation>Offline kann nicht mit dem Schlüssel angemeldet werden. Bitte melden Sie sich mit Benutzername und Passwort an.</translation>
    </message>
    <message>
        <source>PasswordExpired</source>
        <translation>Ihr Passwort ist abgelaufen. Bitte geben Sie ein neues Passwort ein.</translation>
    </message>
    <message>
        <source>PasswordSoonExpire</source>
        <translation>Ihr Passwort läuft in %1 Tag(en) ab. Bitte ändern Sie es bald.</translation>
    </message>
    <message>
        <source>ChangeError</source>
        <translation>Die beiden neuen Passwörter stimmen nicht überein.</translation>
    </message>
    <message>
        <source>ChangeErrorEmpty</source>
        <translation>Das neue Passwort darf nicht leer sein.</translation>
    </message>
    <message>
        <source>ChangeErrorRegular</source>
        <translation>Das Passwort braucht mindestens 12 Zeichen mit Ziffer, Klein- und Großbuchstabe und Sonderzeichen.</translation>
    </message>
    <message>
        <source>ChangeErrorHistory</source>
        <translation>Dieses Passwort wurde bereits verwendet.</translation>
    </message>
    <message>
        <source>ChangeError2</source>
        <translation>Das Passwort konnte nicht geändert werden (der Server ist nicht erreichbar oder hat die Änderung abgelehnt).</translation>
    </message>
    <message>
        <source>ConfirmChange</source>
        <translation>Das Passwort von %1 wurde geändert.</translation>
    </message>
    <message>
        <source>PasswordExpiredOffline</source>
        <translation>Ihr Passwort ist abgelaufen. Offline kann es nicht geändert werden: Sie sind angemeldet, und Ihre nächste Anmeldung im Online-Betrieb fragt nach einem neuen Passwort.</translation>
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
<context>
    <name>FindGuestResultateModel</name>
    <message>
        <source>headerNachname</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>headerVorname</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>headerLand</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>headerBemerkung</source>
        <translation>Bemerkung</translation>
    </message>
    <message>
        <source>headerGastKat</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>headerResno</source>
        <translation>Res.-Nr.</translation>
    </message>
</context>
<context>
    <name>FindReservationResultateModel</name>
    <message>
        <source>headerStatus</source>
        <translation>S</translation>
    </message>
    <message>
        <source>headerAgent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>headerResNo</source>
        <translation>Res.-Nr.</translation>
    </message>
    <message>
        <source>headerName</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>headerAnkunft</source>
        <translation>Ankunft</translation>
    </message>
    <message>
        <source>headerNights</source>
        <translation>Nächte</translation>
    </message>
    <message>
        <source>headerPersonen</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>headerBemerkung</source>
        <translation>Bemerkung</translation>
    </message>
</context>
<context>
    <name>moCommon</name>
    <message>
        <source>extend a reservation</source>
        <translation>eine Reservierung zu verlängern</translation>
    </message>
    <message>
        <source>book a new reservation</source>
        <translation>eine neue Reservierung anzulegen</translation>
    </message>
    <message>
        <source>open reservation %1</source>
        <translation>Reservierung %1 zu öffnen</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Provisorisch</source>
        <translation>Provisorisch</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>CheckIn</source>
        <translation>Eingecheckt</translation>
    </message>
    <message>
        <source>NoShow</source>
        <translation>Nicht erschienen</translation>
    </message>
    <message>
        <source>Storno</source>
        <translation>Storniert</translation>
    </message>
    <message>
        <source>CheckedOut</source>
        <translation>Ausgecheckt</translation>
    </message>
    <message>
        <source>feminin</source>
        <translation>weiblich</translation>
    </message>
    <message>
        <source>maskulin</source>
        <translation>männlich</translation>
    </message>
    <message>
        <source>mixed</source>
        <translation>gemischt</translation>
    </message>
    <message>
        <source>emptySex</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>We</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sa</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>So</translation>
    </message>
    <message>
        <source>progressiv</source>
        <translation>progressiv</translation>
    </message>
    <message>
        <source>standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>konservativ</source>
        <translation>konservativ</translation>
    </message>
    <message>
        <source> no Qex-Rate</source>
        <translation> keine QEX-Rate</translation>
    </message>
    <message>
        <source> no Qex-Discount</source>
        <translation> kein QEX-Rabatt</translation>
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
    <message>
        <source>NoBrowserStarted %1</source>
        <translation>Für %1 konnte kein Webbrowser gestartet werden. Bitte Chrome, Chromium, Edge, Brave oder Firefox installieren oder in den lokalen Einstellungen einen Browser wählen und es erneut versuchen.</translation>
    </message>
    <message>
        <source>NoBrowserForPage %1</source>
        <translation>Es wurde kein Webbrowser gefunden, der %1 öffnet. Bitte einen Webbrowser installieren oder die Adresse in einem Webbrowser öffnen.</translation>
    </message>
    <message>
        <source>NoProgramForFile %1</source>
        <translation>Es wurde kein Programm gefunden, das %1 öffnet. Die Datei liegt dort und kann von Hand geöffnet werden.</translation>
    </message>
    <message>
        <source>NoMailProgram %1</source>
        <translation>Es wurde kein E-Mail-Programm gefunden, um an %1 zu schreiben. Bitte die E-Mail mit dem eigenen E-Mail-Programm an diese Adresse schreiben.</translation>
    </message>
    <message>
        <source>ManualNotFound %1</source>
        <translation>Die Anleitung des Passlesers fehlt: %1
Sie gehört zum Programm und fehlt, wenn das Programm nicht vollständig installiert wurde. Installieren Sie das Programm neu oder legen Sie die Anleitung des Herstellers unter diesem Namen dorthin. Den Passleser kalibrieren können Sie auch ohne die Anleitung: Legen Sie die Testkarte des Herstellers auf.</translation>
    </message>
</context>
<context>
    <name>OnlineGruppenInfosModel</name>
    <message>
        <source>OnlineGruppe</source>
        <translation>Onlinegruppe</translation>
    </message>
    <message>
        <source>OnlineGruppeShort</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>PreisGruppe</source>
        <translation>Preisgruppe</translation>
    </message>
    <message>
        <source>PreisGruppeShort</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>ZusatzGruppe</source>
        <translation>Zusatzleistungsgruppe</translation>
    </message>
    <message>
        <source>ZusatzGruppeShort</source>
        <translation>Zusatz</translation>
    </message>
    <message>
        <source>%1 on %2: %3</source>
        <translation>%1 am %2: %3</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>&lt;p&gt;Qt is a C++ toolkit for cross-platform application development.&lt;/p&gt;&lt;p&gt;Qt provides single-source portability across all major desktop operating systems. It is also available for embedded Linux and other embedded and mobile operating systems.&lt;/p&gt;&lt;p&gt;Qt is available under multiple licensing options designed to accommodate the needs of our various users.&lt;/p&gt;&lt;p&gt;Qt licensed under our commercial license agreement is appropriate for development of proprietary/commercial software where you do not want to share any source code with third parties or otherwise cannot comply with the terms of GNU (L)GPL.&lt;/p&gt;&lt;p&gt;Qt licensed under GNU (L)GPL is appropriate for the development of Qt&amp;nbsp;applications provided you can comply with the terms and conditions of the respective licenses.&lt;/p&gt;&lt;p&gt;Please see &lt;a href=&quot;http://%2/&quot;&gt;%2&lt;/a&gt; for an overview of Qt licensing.&lt;/p&gt;&lt;p&gt;Copyright (C) %1 The Qt Company Ltd and other contributors.&lt;/p&gt;&lt;p&gt;Qt and the Qt logo are trademarks of The Qt Company Ltd.&lt;/p&gt;&lt;p&gt;Qt is The Qt Company Ltd product developed as an open source project. See &lt;a href=&quot;http://%3/&quot;&gt;%3&lt;/a&gt; for more information.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Qt ist ein C++-Toolkit für die plattformübergreifende Entwicklung von Anwendungen.&lt;/p&gt;&lt;p&gt;Qt macht ein Programm aus einem einzigen Quelltext auf allen großen Desktop-Betriebssystemen lauffähig. Es ist auch für eingebettetes Linux und andere eingebettete und mobile Betriebssysteme erhältlich.&lt;/p&gt;&lt;p&gt;Qt ist unter mehreren Lizenzen erhältlich, die den Bedürfnissen seiner verschiedenen Nutzer entgegenkommen.&lt;/p&gt;&lt;p&gt;Qt unter unserer kommerziellen Lizenz eignet sich für die Entwicklung proprietärer oder kommerzieller Software, deren Quelltext Sie nicht mit Dritten teilen wollen oder bei der Sie die Bedingungen der GNU (L)GPL nicht einhalten können.&lt;/p&gt;&lt;p&gt;Qt unter der GNU (L)GPL eignet sich für die Entwicklung von Qt-Anwendungen, sofern Sie die Bedingungen der jeweiligen Lizenzen einhalten können.&lt;/p&gt;&lt;p&gt;Einen Überblick über die Lizenzen von Qt finden Sie unter &lt;a href=&quot;http://%2/&quot;&gt;%2&lt;/a&gt;.&lt;/p&gt;&lt;p&gt;Copyright (C) %1 The Qt Company Ltd und andere Mitwirkende.&lt;/p&gt;&lt;p&gt;Qt und das Qt-Logo sind Marken der The Qt Company Ltd.&lt;/p&gt;&lt;p&gt;Qt ist ein Produkt der The Qt Company Ltd, entwickelt als Open-Source-Projekt. Weitere Informationen finden Sie unter &lt;a href=&quot;http://%3/&quot;&gt;%3&lt;/a&gt;.&lt;/p&gt;</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ReservationGroupModel</name>
    <message>
        <source>Arrival</source>
        <translation>Ankunft</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Res. no.</source>
        <translation>Res.-Nr.</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>ReservationModel</name>
    <message>
        <source>MarkedBedTip</source>
        <translation>Markiertes Bett: Ein Doppelklick auf den Namen setzt oder entfernt die Markierung.</translation>
    </message>
    <message>
        <source>move reservation %1</source>
        <translation>Reservierung %1 zu verschieben</translation>
    </message>
    <message>
        <source>this station</source>
        <translation>diese Station</translation>
    </message>
    <message>
        <source>GetLockOverride?</source>
        <translation>

Trotzdem verschieben?</translation>
    </message>
</context>
<context>
    <name>ReservationPersonenModel</name>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Bed</source>
        <translation>Bett</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Guest</source>
        <translation>Gast</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Room cat.</source>
        <translation>Zimmerkat.</translation>
    </message>
</context>
<context>
    <name>ReservationPersonenView</name>
    <message>
        <source>PricePersonGone %1</source>
        <translation>Die Person, für die der Preis %1 eingegeben wurde, ist nicht mehr in dieser Reservierung. Der Preis wurde nicht übernommen.</translation>
    </message>
    <message>
        <source>+ Add bed</source>
        <translation>+ Bett hinzufügen</translation>
    </message>
    <message>
        <source>- Remove bed</source>
        <translation>- Bett entfernen</translation>
    </message>
    <message>
        <source>Delete beds</source>
        <translation>Betten löschen</translation>
    </message>
    <message>
        <source>Edit bed list</source>
        <translation>Bettenliste bearbeiten</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Feminine</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation>Gemischt</translation>
    </message>
    <message>
        <source>Move bed</source>
        <translation>Bett verschieben</translation>
    </message>
    <message>
        <source>P All prices</source>
        <translation>P Alle Preise</translation>
    </message>
    <message>
        <source>Please edit a number.</source>
        <translation>Bitte eine Zahl eingeben.</translation>
    </message>
    <message>
        <source>Preis</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Preis1</source>
        <translation>Neuer Preis pro Nacht für diese Person:</translation>
    </message>
    <message>
        <source>Preis2</source>
        <translation>Neuer Preis pro Nacht für alle Personen:</translation>
    </message>
    <message>
        <source>Recalculate prices</source>
        <translation>Preise neu berechnen</translation>
    </message>
    <message>
        <source>Splite bed</source>
        <translation>Bett aufteilen</translation>
    </message>
    <message>
        <source>changeEmpty</source>
        <translation>Auch leere Betten</translation>
    </message>
    <message>
        <source>p Price</source>
        <translation>p Preis</translation>
    </message>
</context>
<context>
    <name>ReservationView</name>
    <message>
        <source>GridNightsTaken</source>
        <translation>Auf den gewählten Nächten ist ein Bett schon belegt. Bitte wählen Sie freie Zellen.</translation>
    </message>
    <message>
        <source>DragSourceChanged</source>
        <translation>Die Reservierung hat sich während des Ziehens geändert. Bitte noch einmal ziehen.</translation>
    </message>
    <message>
        <source>Alle Betten von gleicher Reservation&lt;br /&gt;und gleichem Zimmer verschieben.</source>
        <translation>Alle Betten von gleicher Reservierung&lt;br /&gt;und gleichem Zimmer verschieben.</translation>
    </message>
    <message>
        <source>gedrückt</source>
        <translation>gedrückt</translation>
    </message>
    <message>
        <source>Ein Bett verschieben.</source>
        <translation>Ein Bett verschieben.</translation>
    </message>
    <message>
        <source>DropWarnPreisKat</source>
        <translation>Das Zielbett gehört zu einer anderen Preiskategorie. Trotzdem verschieben?</translation>
    </message>
    <message>
        <source>DropErrorNichtGenugBetten</source>
        <translation>Im Zielzimmer sind nicht genug Betten frei.</translation>
    </message>
    <message>
        <source>DropWarn</source>
        <translation>Im Zielzimmer gibt es weniger reguläre Betten als Personen. Trotzdem verschieben?</translation>
    </message>
    <message>
        <source>DropError</source>
        <translation>Die Reservierung wurde nicht verschoben.</translation>
    </message>
    <message>
        <source>New reservation</source>
        <translation>Neue Reservierung</translation>
    </message>
    <message>
        <source>New reservation private</source>
        <translation>Neue Reservierung privat</translation>
    </message>
    <message>
        <source>New reservation (additional beds)</source>
        <translation>Neue Reservierung (Zusatzbetten)</translation>
    </message>
    <message>
        <source>Edit reservation</source>
        <translation>Reservierung bearbeiten</translation>
    </message>
    <message>
        <source>Check in</source>
        <translation>Einchecken</translation>
    </message>
    <message>
        <source>Check out</source>
        <translation>Auschecken</translation>
    </message>
    <message>
        <source>Check out Email</source>
        <translation>Auschecken mit E-Mail</translation>
    </message>
    <message>
        <source>SendGastEmail</source>
        <translation>E-Mail an den Gast</translation>
    </message>
    <message>
        <source>Context_EMail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Context_EMailConfirm</source>
        <translation>Bestätigung per E-Mail</translation>
    </message>
    <message>
        <source>Context_Pdf</source>
        <translation>PDF-Bestätigung</translation>
    </message>
    <message>
        <source>Extend reservation</source>
        <translation>Reservierung verlängern</translation>
    </message>
    <message>
        <source>Context_EMailTexts</source>
        <translation>E-Mail-Texte</translation>
    </message>
</context>
<context>
    <name>SelvarinMainWindow</name>
    <message>
        <source>ReplacedAtOtherStations %1</source>
        <translation>Eine andere Station hat ihre eigene Bemerkung statt einer dieser Station gewählt. Die Konfliktliste (Symbolleiste: Konflikt lösen) zeigt beide Bemerkungen; dort können Sie Ihre wiederherstellen:

%1</translation>
    </message>
    <message>
        <source>OfflineNoticesWaiting %1</source>
        <translation>Die Offline-Änderungen dieser Station wurden gesendet. Was aus einigen von ihnen wurde, sagt die Konfliktliste (Symbolleiste: Konflikt lösen); jede bleibt dort, bis Sie sie gelesen haben:

%1</translation>
    </message>
    <message>
        <source>ReopenedAtOtherStations %1</source>
        <translation>Eine andere Station hat wieder geöffnet, was diese Station storniert hatte. Die Konfliktliste (Symbolleiste: Konflikt lösen) zeigt es, bis Sie es gelesen haben:

%1</translation>
    </message>
    <message>
        <source>AdditionalBed</source>
        <translation>Zusatzbett</translation>
    </message>
    <message>
        <source>MarkedBed</source>
        <translation>Markiertes Bett</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Local settings</source>
        <translation>Lokale Einstellungen</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About Veyo.Larch-Duvuvud</source>
        <translation>Über Veyo.Larch-Duvuvud</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Über Qt</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Disconnect from server</source>
        <translation>Vom Server trennen</translation>
    </message>
    <message>
        <source>Connect to server</source>
        <translation>Mit Server verbinden</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>DEVELOPMENT</source>
        <translation>ENTWICKLUNG</translation>
    </message>
    <message>
        <source>Administration</source>
        <translation>Administration</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation>Ankunft</translation>
    </message>
    <message>
        <source>ArrivalToday</source>
        <translation>Ankunft heute</translation>
    </message>
    <message>
        <source>Arrivals</source>
        <translation>Ankünfte</translation>
    </message>
    <message>
        <source>ArrivedToday</source>
        <translation>Heute angekommen</translation>
    </message>
    <message>
        <source>Booking channel</source>
        <translation>Buchungskanal</translation>
    </message>
    <message>
        <source>CONFLICT</source>
        <translation>KONFLIKT</translation>
    </message>
    <message>
        <source>CheckedOut</source>
        <translation>Ausgecheckt</translation>
    </message>
    <message>
        <source>CheckinNotPayed</source>
        <translation>Eingecheckt, nicht bezahlt</translation>
    </message>
    <message>
        <source>CheckinPartialPayment</source>
        <translation>Eingecheckt, teilweise bezahlt</translation>
    </message>
    <message>
        <source>Create Reports</source>
        <translation>Berichte erstellen</translation>
    </message>
    <message>
        <source>Create view</source>
        <translation>Ansicht erstellen</translation>
    </message>
    <message>
        <source>Daily lists</source>
        <translation>Tageslisten</translation>
    </message>
    <message>
        <source>Default-View</source>
        <translation>Standardansicht</translation>
    </message>
    <message>
        <source>Departure</source>
        <translation>Abreise</translation>
    </message>
    <message>
        <source>DepartureToday</source>
        <translation>Abreise heute</translation>
    </message>
    <message>
        <source>Departures</source>
        <translation>Abreisen</translation>
    </message>
    <message>
        <source>Download database</source>
        <translation>Datenbank herunterladen</translation>
    </message>
    <message>
        <source>EmptyBooked</source>
        <translation>Leer gebucht</translation>
    </message>
    <message>
        <source>Enable drag</source>
        <translation>Verschieben erlauben</translation>
    </message>
    <message>
        <source>Find guest</source>
        <translation>Gast suchen</translation>
    </message>
    <message>
        <source>Find reservation</source>
        <translation>Reservierung suchen</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Glue dialog parts</source>
        <translation>Dialogteile zusammenfügen</translation>
    </message>
    <message>
        <source>Go to current day</source>
        <translation>Zum heutigen Tag</translation>
    </message>
    <message>
        <source>Guests</source>
        <translation>Gäste</translation>
    </message>
    <message>
        <source>InHouse</source>
        <translation>Im Haus</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Legende</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>Nächster Tag</translation>
    </message>
    <message>
        <source>Next days</source>
        <translation>Nächste Tage</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Normal/Fix</source>
        <translation>Normal/Fix</translation>
    </message>
    <message>
        <source>NotCheckedIn</source>
        <translation>Nicht eingecheckt</translation>
    </message>
    <message>
        <source>OFFLINE</source>
        <translation>OFFLINE</translation>
    </message>
    <message>
        <source>Online Documentation</source>
        <translation>Online-Dokumentation</translation>
    </message>
    <message>
        <source>OnlineGruppe</source>
        <translation>Onlinegruppe</translation>
    </message>
    <message>
        <source>OpenDialog</source>
        <translation>Offene Dialoge</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Andere</translation>
    </message>
    <message>
        <source>PreisGruppe</source>
        <translation>Preisgruppe</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation>Vorheriger Tag</translation>
    </message>
    <message>
        <source>Previous days</source>
        <translation>Vorherige Tage</translation>
    </message>
    <message>
        <source>Provisorisch</source>
        <translation>Provisorisch</translation>
    </message>
    <message>
        <source>Refresh data</source>
        <translation>Daten aktualisieren</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Reservations</source>
        <translation>Reservierungen</translation>
    </message>
    <message>
        <source>Resolve conflict</source>
        <translation>Konflikt lösen</translation>
    </message>
    <message>
        <source>SetOffline.</source>
        <translation>Die Verbindung zum Server ist unterbrochen. Das Programm arbeitet offline weiter.</translation>
    </message>
    <message>
        <source>Show prices of empty beds</source>
        <translation>Preise freier Betten anzeigen</translation>
    </message>
    <message>
        <source>Sidebars</source>
        <translation>Seitenleisten</translation>
    </message>
    <message>
        <source>Table Settings</source>
        <translation>Tabelleneinstellungen</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>ViewNotStored</source>
        <translation>Die Ansicht wurde nicht gespeichert: der Server hat sie nicht angenommen oder ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>ZusatzGruppe</source>
        <translation>Zusatzleistungsgruppe</translation>
    </message>
    <message>
        <source>Zwischen dem heutigen Datum und dem maximal konfigurierten Datum (%1) gibt es %2 nicht konfigurierte(n) Tag(e).</source>
        <translation>Zwischen dem heutigen Datum und dem maximal konfigurierten Datum (%1) gibt es %2 nicht konfigurierte(n) Tag(e).</translation>
    </message>
    <message>
        <source>SetOfflineAsked.</source>
        <translation>Das Programm ist wie gewünscht vom Server getrennt und arbeitet offline. Änderungen bleiben erhalten und werden gesendet, sobald wieder verbunden wird (Datei, Mit Server verbinden).</translation>
    </message>
    <message>
        <source>QuitWithQueuedChanges %1</source>
        <translation>Offline vorgenommene Änderungen, die den Server noch nicht erreicht haben: %1. Sie bleiben auf diesem Rechner gespeichert und werden gesendet, sobald das Programm das nächste Mal online startet (oder sofort, wenn vor dem Beenden wieder mit dem Server verbunden wird).</translation>
    </message>
    <message>
        <source>Closing application</source>
        <translation>Das Programm wird beendet</translation>
    </message>
    <message>
        <source>StartedOffline.</source>
        <translation>Der Server war nicht erreichbar. Das Programm arbeitet offline.</translation>
    </message>
    <message>
        <source>OfflineChoicesWaiting %1</source>
        <translation>Die Offline-Änderungen dieser Station wurden gesendet. Einige trafen auf Änderungen, die eine andere Station inzwischen an denselben Einträgen vorgenommen hat. Sie warten in der Konfliktliste auf Ihre Wahl (Symbolleiste: Konflikt lösen); bis dahin sind ihre Reservierungen im Belegungsplan markiert:

%1</translation>
    </message>
    <message>
        <source>Updating the occupancy plan ...</source>
        <translation>Belegungsplan wird aktualisiert ...</translation>
    </message>
</context>
<context>
    <name>thUpdate</name>
    <message>
        <source>updateAktionA</source>
        <translation>Neue Online-Buchung</translation>
    </message>
    <message>
        <source>updateAktionD</source>
        <translation>Online-Buchung gelöscht</translation>
    </message>
    <message>
        <source>updateAktionE</source>
        <translation>Online-Buchung geändert</translation>
    </message>
    <message>
        <source>updateAktionS</source>
        <translation>Online-Buchung storniert</translation>
    </message>
    <message>
        <source>Waiting for the local data to be brought up to date</source>
        <translation>Warten auf den Abgleich der lokalen Daten</translation>
    </message>
    <message>
        <source>Waiting for the update of the local data to end</source>
        <translation>Warten auf das Ende des Abgleichs der lokalen Daten</translation>
    </message>
</context>
<context>
    <name>clWaitNotice</name>
    <message>
        <source>Please wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>WaitFor %1</source>
        <translation>Um %1:</translation>
    </message>
    <message>
        <source>Waiting for %1 s (time-out after %2 s per attempt)</source>
        <translation>Wartet seit %1 s (Zeitlimit %2 s je Versuch)</translation>
    </message>
    <message>
        <source>Waiting for %1 s</source>
        <translation>Wartet seit %1 s</translation>
    </message>
</context>
<context>
    <name>clWaitGuard</name>
    <message>
        <source>Please wait</source>
        <translation>Bitte warten</translation>
    </message>
</context>
<context>
    <name>thEditResPersonenViewActions</name>
    <message>
        <source>Waiting for the persons to be saved</source>
        <translation>Warten auf das Speichern der Personen</translation>
    </message>
</context>
<context>
    <name>clSystemDocumentDesk</name>
    <message>
        <source>NoViewerForFile %1 %2</source>
        <translation>Es wurde kein Programm gefunden, um %1 zu öffnen. Die Datei ist im Ordner %2 gespeichert und kann dort geöffnet werden.</translation>
    </message>
    <message>
        <source>NoPrintProgramForFile %1 %2</source>
        <translation>Es konnte kein Programm zum Drucken von %1 gestartet werden. Die Datei ist im Ordner %2 gespeichert und kann dort gedruckt werden.</translation>
    </message>
</context>
<context>
    <name>clPassReader</name>
    <message>
        <source>PassReaderBirthDateDoubtful %1</source>
        <translation>Das Geburtsdatum im Dokument (%1) ist kein gültiges Datum.

Ja liest das Dokument noch einmal, Nein übernimmt es ohne Geburtsdatum.</translation>
    </message>
    <message>
        <source>PassReaderExpiryDoubtful %1</source>
        <translation>Das Ablaufdatum im Dokument (%1) liegt weiter voraus, als ein Pass oder Ausweis gültig ist; der Leser hat es vielleicht falsch gelesen.

Ja liest das Dokument noch einmal, Nein übernimmt es mit diesem Ablaufdatum.</translation>
    </message>
    <message>
        <source>PassReaderNamesDoubtful</source>
        <translation>Die Namen wurden vielleicht falsch gelesen (keine Prüfziffer deckt sie). Das Dokument noch einmal lesen? Mit Nein werden sie so übernommen:</translation>
    </message>
</context>
<context>
    <name>clOfflineConflict</name>
    <message>
        <source>OfflineConflictOverwrittenValues</source>
        <translation>Die Werte der anderen Station, jeweils gefolgt von dem dieser Station, der ihn ersetzt hat:</translation>
    </message>
    <message>
        <source>OfflineConflictTypedValuesUntimed %1</source>
        <translation>Erfasst an Station %1, Zeitpunkt nicht bekannt; jeweils der Wert vorher und wie erfasst:</translation>
    </message>
    <message>
        <source>OfflineConflictTypedValuesUnknownStation</source>
        <translation>Offline erfasst (Station und Zeitpunkt nicht bekannt); jeweils der Wert vorher und wie erfasst:</translation>
    </message>
    <message>
        <source>OfflineConflictTypedValues %1 %2</source>
        <translation>Erfasst an Station %1 am %2, jeweils der Wert vorher und wie erfasst:</translation>
    </message>
    <message>
        <source>OfflineConflictFieldValues %1 %2 %3</source>
        <translation>%1: „%2“ → „%3“</translation>
    </message>
    <message>
        <source>OfflineConflictHeldPayments</source>
        <translation>Mit dieser Reservierung erfasste Zahlungen, auf dem Server nicht gebucht; bitte buchen Sie sie mit der Reservierung erneut:</translation>
    </message>
    <message>
        <source>OfflineConflictHeldPayment %1 %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>OfflineConflictOtherVersionValues</source>
        <translation>Fassung der anderen Station:</translation>
    </message>
    <message>
        <source>OfflineConflictDuplicateDocuments %1 %2</source>
        <translation>Ausweisnummer des hier erfassten Gastes: %1; des Gastes, den der Server hatte: %2.</translation>
    </message>
    <message>
        <source>ChoiceKeepMine</source>
        <translation>Meine Fassung behalten</translation>
    </message>
    <message>
        <source>ChoicePutTheirsBack</source>
        <translation>Andere Fassung zurückholen</translation>
    </message>
    <message>
        <source>OfflineConflictServerChangedSince %1 %2 %3</source>
        <translation>%1: Seit Ihre frühere Antwort gespeichert wurde, hat die Station %2 am %3 die Reservierung geändert. Darüber wurde nichts gesendet. Der Eintrag steht wieder in der Liste; beide Antworten sind weiter möglich und gelten dann für die Fassung, die der Server jetzt hat. Bitte wählen Sie erneut.</translation>
    </message>
    <message>
        <source>OfflineConflictServerHoldsOther %1 %2 %3</source>
        <translation>%1: Seit der Eintrag in der Liste steht, hat die Station %2 am %3 eine andere Fassung dessen gespeichert, worüber Sie gewählt haben. Darüber wurde nichts gesendet. Der Eintrag steht wieder in der Liste, mit dieser Fassung als der anderen; bitte wählen Sie erneut.</translation>
    </message>
    <message>
        <source>OfflineConflictServerChangedSinceUnknownStation %1 %2</source>
        <translation>%1: Seit Ihre frühere Antwort gespeichert wurde, hat eine andere Station, die der Server nicht nennt, am %2 die Reservierung geändert. Darüber wurde nichts gesendet. Der Eintrag steht wieder in der Liste; beide Antworten sind weiter möglich und gelten dann für die Fassung, die der Server jetzt hat. Bitte wählen Sie erneut.</translation>
    </message>
    <message>
        <source>OfflineConflictServerHoldsOtherUnknownStation %1 %2</source>
        <translation>%1: Seit der Eintrag in der Liste steht, hat eine andere Station, die der Server nicht nennt, am %2 eine andere Fassung dessen gespeichert, worüber Sie gewählt haben. Darüber wurde nichts gesendet. Der Eintrag steht wieder in der Liste, mit dieser Fassung als der anderen; bitte wählen Sie erneut.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestGoneNow %1 %2 %3</source>
        <translation>%1 ist nicht mehr auf dem Server: Die Station %2 hat den Gast am %3 gelöscht (nennt sie diese Station, dann Ihre eigene frühere Wahl, deren Antwort verloren ging). Es wurde nichts gespeichert. Der Eintrag steht wieder in der Liste: Speichern Sie den Gast mit der behaltenen Fassung als neuen Gast wieder, oder lassen Sie ihn gelöscht.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestGoneNowUnknownStation %1 %2</source>
        <translation>%1 ist nicht mehr auf dem Server: Eine Station, die der Server nicht nennt, hat den Gast am %2 gelöscht (vielleicht Ihre eigene frühere Wahl, deren Antwort verloren ging). Es wurde nichts gespeichert. Der Eintrag steht wieder in der Liste: Speichern Sie den Gast mit der behaltenen Fassung als neuen Gast wieder, oder lassen Sie ihn gelöscht.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestGoneNowUnknownDeletion %1</source>
        <translation>%1 ist nicht mehr auf dem Server: Der Gast wurde gelöscht; der Server nennt weder die Station noch den Zeitpunkt (vielleicht Ihre eigene frühere Wahl, deren Antwort verloren ging). Es wurde nichts gespeichert. Der Eintrag steht wieder in der Liste: Speichern Sie den Gast mit der behaltenen Fassung als neuen Gast wieder, oder lassen Sie ihn gelöscht.</translation>
    </message>
    <message>
        <source>ChoiceLeaveDeleted</source>
        <translation>Gast gelöscht lassen</translation>
    </message>
    <message>
        <source>ChoiceStoreAsNewGuest</source>
        <translation>Als neuen Gast speichern</translation>
    </message>
    <message>
        <source>ChoiceKeepGuest</source>
        <translation>Gast behalten</translation>
    </message>
    <message>
        <source>ChoiceDeleteAnyway</source>
        <translation>Trotzdem löschen</translation>
    </message>
    <message>
        <source>ChoiceKeepReservation</source>
        <translation>Reservierung behalten</translation>
    </message>
    <message>
        <source>OfflineConflictDeletion %1</source>
        <translation>Reservierung %1: hier gelöscht, an anderer Station geändert</translation>
    </message>
    <message>
        <source>OfflineConflictDeletionText</source>
        <translation>Diese Station hat die Reservierung offline gelöscht, eine andere Station hat sie inzwischen geändert. Die Reservierung wurde nicht gelöscht. Fett gedruckt ist, was die andere Station geändert hat. „Trotzdem löschen“ löscht sie über diese Änderung hinweg; „Reservierung behalten“ behält die Fassung der anderen Station.</translation>
    </message>
    <message>
        <source>OfflineConflictDeletionSides %1 %2</source>
        <translation>Gespeichert an der anderen Station: %1. Offline gelöscht an dieser Station: %2.</translation>
    </message>
    <message>
        <source>OfflineConflictDeletedMeanwhile %1</source>
        <translation>%1 ist nicht mehr auf dem Server: Sie wurde gelöscht, durch das frühere „Trotzdem löschen“ dieser Station, dessen Antwort verloren ging, oder an einer anderen Station. Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>ChoiceDeleteGuestAnyway</source>
        <translation>Gast trotzdem löschen</translation>
    </message>
    <message>
        <source>ChoiceKeepCancelled</source>
        <translation>Storniert lassen</translation>
    </message>
    <message>
        <source>ChoiceOpenAgain</source>
        <translation>Wieder öffnen</translation>
    </message>
    <message>
        <source>ChoiceKeepBooked</source>
        <translation>Gebucht lassen</translation>
    </message>
    <message>
        <source>ChoiceCancelAnyway</source>
        <translation>Trotzdem stornieren</translation>
    </message>
    <message>
        <source>OfflineConflictReopenedThereText %1 %2</source>
        <translation>Diese Station hat die Reservierung storniert; Station %1 hat sie am %2 wieder geöffnet. Sie ist wieder gebucht, in der Fassung jener Station.</translation>
    </message>
    <message>
        <source>OfflineConflictReopenedThereTextUnknownStation %1</source>
        <translation>Diese Station hat die Reservierung storniert; eine andere Station, die der Server nicht nennt, hat sie am %1 wieder geöffnet. Sie ist wieder gebucht, in der Fassung jener Station.</translation>
    </message>
    <message>
        <source>OfflineConflictReopenedThereTextUnknownReopening</source>
        <translation>Diese Station hat die Reservierung storniert; eine andere Station, die der Server nicht nennt, hat sie wieder geöffnet; auch den Zeitpunkt nennt er nicht. Sie ist wieder gebucht, in der Fassung jener Station.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestKeptText %1 %2</source>
        <translation>Diese Station hat den Gast offline gelöscht. Der Server hat ihn behalten, weil die oben genannte Reservierung ihn nennt, gespeichert von Station %1 am %2; er ist wieder in der Gästeliste.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestKeptTextUnknownStation %1</source>
        <translation>Diese Station hat den Gast offline gelöscht. Der Server hat ihn behalten, weil die oben genannte Reservierung ihn nennt, gespeichert am %1 von einer Station, die der Server nicht nennt; er ist wieder in der Gästeliste.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestKeptText</source>
        <translation>Diese Station hat den Gast offline gelöscht. Der Server hat ihn behalten, weil die oben genannte Reservierung ihn nennt; er ist wieder in der Gästeliste.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestDeletedThereText</source>
        <translation>Diese Station hat den Gast offline geändert; eine andere Station hat ihn inzwischen gelöscht. Der Server hat nichts gespeichert. „Als neuen Gast speichern“ speichert Ihre Eingaben als neuen Gast mit neuer Nummer; mit „Gast gelöscht lassen“ werden Ihre Eingaben verworfen.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestLeftOutText</source>
        <translation>Die offline gespeicherte Änderung dieser Reservierung nennt einen Gast, den eine andere Station inzwischen gelöscht hat. Die Änderung wurde ohne diesen Gast gespeichert: die Person behält ihren bisherigen Gast. Bitte wählen Sie in der Reservierung einen anderen Gast.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestMissingText %1 %2</source>
        <translation>Die offline gespeicherte Reservierung (%1 Nächte, %2 Betten) nennt diesen Gast, den eine andere Station inzwischen gelöscht hat. Der Server hat die Reservierung nicht gespeichert. Bitte buchen Sie sie mit einem anderen Gast neu.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestDeletedThere %1</source>
        <translation>Gast %1: hier offline geändert, an anderer Station gelöscht</translation>
    </message>
    <message>
        <source>OfflineConflictCancelledThere %1 %2</source>
        <translation>Reservierung %1: hier geändert, an %2 storniert</translation>
    </message>
    <message>
        <source>OfflineConflictCancelledThereUnknownStation %1</source>
        <translation>Reservierung %1: hier geändert, an anderer Station storniert</translation>
    </message>
    <message>
        <source>OfflineConflictCancelledThereText</source>
        <translation>Diese Station hat die Reservierung offline geändert, eine andere Station hat sie inzwischen storniert. Sie bleibt storniert; Ihre Zahlungen sind auf ihr gebucht. Fett gedruckt ist, was die andere Station geändert hat. „Wieder öffnen“ öffnet sie mit Ihrer Fassung wieder (Sie werden noch einmal gefragt); „Storniert lassen“ lässt sie storniert.</translation>
    </message>
    <message>
        <source>OfflineConflictReopenedThere %1 %2</source>
        <translation>Reservierung %1: hier storniert, an Station %2 wieder offen</translation>
    </message>
    <message>
        <source>OfflineConflictReopenedThereUnknownStation %1</source>
        <translation>Reservierung %1: hier storniert, an einer anderen Station wieder offen</translation>
    </message>
    <message>
        <source>OfflineConflictGuestKept %1 %2</source>
        <translation>Gast %1 nicht gelöscht: Reservierung %2 nennt den Gast</translation>
    </message>
    <message>
        <source>OfflineConflictRefused %1 %2</source>
        <translation>Reservierung %1, Anreise %2: vom Server abgelehnt, nicht gespeichert</translation>
    </message>
    <message>
        <source>OfflineConflictRefusedText %1</source>
        <translation>Der Server hat die offline gespeicherte Reservierung nicht gespeichert. Grund des Servers: %1. Die Reservierung ist hier so aufgeführt, wie sie offline gespeichert wurde; bitte buchen Sie sie neu.</translation>
    </message>
    <message>
        <source>OfflineConflictStoredRefused %1 %2</source>
        <translation>Reservierung %1, Anreise %2: Änderung vom Server abgelehnt; die Reservierung bleibt gespeichert</translation>
    </message>
    <message>
        <source>OfflineConflictStoredCancellationRefused %1 %2</source>
        <translation>Reservierung %1, Anreise %2: Stornierung vom Server abgelehnt; die Reservierung bleibt gebucht</translation>
    </message>
    <message>
        <source>OfflineConflictStoredRefusedText %1</source>
        <translation>Der Server hat diese offline gespeicherte Änderung der Reservierung nicht gespeichert. Grund des Servers: %1. Die Reservierung selbst bleibt auf dem Server gespeichert; buchen Sie sie nicht neu. Die Änderung ist hier so aufgeführt, wie sie offline gespeichert wurde; bitte geben Sie sie in der Reservierung erneut ein, wenn sie noch gewünscht ist.</translation>
    </message>
    <message>
        <source>OfflineConflictCancellationRefusedText %1</source>
        <translation>Der Server hat die offline stornierte Reservierung nicht storniert. Grund des Servers: %1. Die Reservierung ist hier so aufgeführt, wie sie offline storniert wurde; bitte stornieren Sie sie erneut, falls sie noch storniert werden soll.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefused %1</source>
        <translation>Gast %1: vom Server abgelehnt, nicht gespeichert</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedText %1</source>
        <translation>Der Server hat die offline gespeicherte Änderung des Gastes nicht gespeichert. Grund des Servers: %1. Der Gast ist hier so aufgeführt, wie er offline gespeichert wurde; bitte geben Sie die Änderung erneut ein.</translation>
    </message>
    <message>
        <source>OfflineConflictKeepMineRefused %1 %2 %3</source>
        <translation>Der Server hat Ihre Wahl, die Fassung dieser Station zu behalten, abgelehnt und nichts davon gespeichert. Grund des Servers: %1. Der Server behält die Fassung von %2. Beide Fassungen bleiben hier aufgeführt, die dieser Station (%3) und die der anderen Station; Sie können erneut wählen.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestDeleteRefused %1 %2 %3</source>
        <translation>Der Server hat Ihre Wahl, den Gast trotzdem zu löschen, abgelehnt und nichts gelöscht. Grund des Servers: %1. Der Server behält die Fassung von %2. Beide Fassungen bleiben hier aufgeführt, die Löschung dieser Station (%3) und die Fassung der anderen Station; Sie können erneut wählen.</translation>
    </message>
    <message>
        <source>OfflineConflictMadeDeletion %1</source>
        <translation>Gast %1: hier erneut als neuer Gast gespeichert, nicht gelöscht</translation>
    </message>
    <message>
        <source>OfflineConflictMadeDeletionText</source>
        <translation>Nachdem eine andere Station den Gast gelöscht hatte, hat diese Station ihn erneut als neuen Gast gespeichert und dann gewählt, ihn gelöscht zu lassen. Der Server behält den Gast, wie diese Station ihn gespeichert hat. „Gast trotzdem löschen“ löscht den von dieser Station gespeicherten Gast; „Gast behalten“ behält diese Fassung und sendet nichts.</translation>
    </message>
    <message>
        <source>OfflineConflictMadeSides %1 %2</source>
        <translation>Als neuer Gast gespeichert: %1. Gewählt, den Gast gelöscht zu lassen: %2.</translation>
    </message>
    <message>
        <source>OfflineConflictMadeChangedThereText</source>
        <translation>Nachdem eine andere Station den Gast gelöscht hatte, hat diese Station ihn erneut als neuen Gast gespeichert und dann gewählt, ihn gelöscht zu lassen; eine andere Station hat ihn seither geändert, daher wurde er nicht gelöscht. Fett gedruckt ist, was die andere Station geändert hat. „Gast trotzdem löschen“ löscht ihn über diese Änderung hinweg; „Gast behalten“ behält die Fassung der anderen Station.</translation>
    </message>
    <message>
        <source>OfflineConflictMadeChangedSides %1 %2</source>
        <translation>Gespeichert an der anderen Station: %1. Gewählt, den Gast gelöscht zu lassen: %2.</translation>
    </message>
    <message>
        <source>OfflineConflictMadeDeleteRefused %1 %2 %3</source>
        <translation>Der Server hat abgelehnt, den von dieser Station erneut gespeicherten Gast zu löschen, und nichts gelöscht. Grund des Servers: %1. Der Server behält die Fassung von %2. Die Wahl dieser Station, den Gast gelöscht zu lassen (%3), bleibt hier aufgeführt; Sie können erneut wählen.</translation>
    </message>
    <message>
        <source>OfflineConflictDeleteRefused %1 %2 %3</source>
        <translation>Der Server hat Ihre Wahl, die Reservierung trotzdem zu löschen, abgelehnt und nichts gelöscht. Grund des Servers: %1. Der Server behält die Fassung von %2. Beide Fassungen bleiben hier aufgeführt, die Löschung dieser Station (%3) und die Fassung der anderen Station; Sie können erneut wählen.</translation>
    </message>
    <message>
        <source>OfflineConflictEarlierChoiceRefused %1 %2 %3</source>
        <translation>Der Server hat eine frühere Wahl von Ihnen in dieser Liste abgelehnt und nichts davon gespeichert. Grund des Servers: %1. Der Server behält die Fassung, die er hatte, die von %2. Die Fassung dieser Station (%3) ist hier nur zum Lesen aufgeführt; um sie zu speichern, geben Sie sie erneut ein.</translation>
    </message>
    <message>
        <source>OfflineConflictTakeTheirsRefused %1 %2 %3</source>
        <translation>Der Server hat Ihre Wahl, die andere Fassung (%2) zu übernehmen, abgelehnt und nichts gespeichert. Grund des Servers: %1. Der Server behält, was er vor dieser Wahl hatte. Beide Fassungen bleiben hier aufgeführt, die dieser Station (%3) und die der anderen Station; Sie können erneut wählen.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestMissing %1 %2</source>
        <translation>Anreise %1: Reservierung nicht gespeichert, Gast %2 an anderer Station gelöscht</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedLeftOut %1 %2</source>
        <translation>Reservierung %1: ohne Gast %2 gespeichert, vom Server abgelehnt</translation>
    </message>
    <message>
        <source>OfflineConflictGuestLeftOut %1 %2</source>
        <translation>Reservierung %1: ohne Gast %2 gespeichert, an anderer Station gelöscht</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedMissing %1 %2</source>
        <translation>Anreise %1: Reservierung nicht gesendet, Gast %2 vom Server abgelehnt</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedBookingText %1 %2 %3</source>
        <translation>Die offline gespeicherte Reservierung (%1 Nächte, %2 Betten) nennt einen neuen Gast, den der Server abgelehnt hat. Grund des Servers: %3. Damit sie nicht ohne ihren Gast gespeichert wird, wurde die Reservierung nicht gesendet; sie ist hier aufgeführt, wie sie offline gespeichert wurde, und der Gast daneben. Bitte geben Sie den Gast erneut ein und buchen Sie die Reservierung mit ihm neu, oder verwerfen Sie beide Einträge.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedCancelledText %1 %2</source>
        <translation>Die offline gespeicherte und offline stornierte Reservierung (%1 Nächte) nennt einen neuen Gast, den der Server abgelehnt hat. Grund des Servers: %2. Sie wurde nicht gesendet; sie ist hier aufgeführt, wie sie offline storniert wurde, und der Gast daneben. Es ist nichts neu zu buchen; verwerfen Sie den Eintrag, wenn Sie ihn nicht mehr brauchen.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestRefusedLeftOutText %1</source>
        <translation>Die offline gespeicherte Änderung dieser Reservierung nennt einen neuen Gast, den der Server abgelehnt hat. Grund des Servers: %1. Die Änderung wurde ohne diesen Gast gespeichert: die Person behält ihren bisherigen Gast. Bitte geben Sie den Gast erneut ein und wählen Sie ihn in der Reservierung.</translation>
    </message>
    <message>
        <source>OfflineConflictChange %1</source>
        <translation>Reservierung %1: auch an anderer Station geändert</translation>
    </message>
    <message>
        <source>OfflineConflictChangeCombined %1 %2</source>
        <translation>Reservierung %1 (aus %2 zusammengelegt): auch anderswo bezahlt</translation>
    </message>
    <message>
        <source>OfflineConflictChangeCombinedText %1</source>
        <translation>Diese Station hat offline Geld auf die Reservierung %1 gebucht, und eine andere Station hat inzwischen eine Zahlung darauf gebucht, die dasselbe Geld sein kann. Die Reservierung %1 wurde seither mit dieser zusammengelegt und storniert. Speichern Sie Ihre Fassung, um Ihre Zahlung auf diese Reservierung zu buchen, bei der der Gast jetzt ist; die Fassung der anderen Station bucht nichts davon.</translation>
    </message>
    <message>
        <source>OfflineConflictCreditSpentThere %1</source>
        <translation>Reservierung %1: ihr Guthaben wurde inzwischen an anderer Station ausgezahlt</translation>
    </message>
    <message>
        <source>OfflineConflictCreditSpentThereText %1 %2 %3 %4 %5</source>
        <translation>Offline hat diese Station (%2) ein Guthaben umgebucht: %1. Inzwischen hat eine andere Station (%3) auf diese Reservierung %4 gebucht; das Guthaben ist hier nicht mehr vorhanden. Es ist bei der anderen Reservierung angekommen, hat diese aber noch nicht verlassen.
Speichern Sie Ihre Fassung, um es trotzdem umzubuchen: diese Reservierung %5. Die andere Fassung und Zurück buchen nichts um: das Guthaben wird von der Reservierung zurückgenommen, bei der es angekommen ist.</translation>
    </message>
    <message>
        <source>OfflineConflictChangePaidThere %1</source>
        <translation>Reservierung %1: inzwischen an anderer Station bezahlt</translation>
    </message>
    <message>
        <source>OfflineConflictPaidThereText %1 %2 %3 %4 %5</source>
        <translation>Während diese Station offline Geld angenommen hat, hat eine andere Station eine Zahlung auf diese Reservierung gebucht, die dasselbe Geld sein kann.
Gebucht an der anderen Station (%1): %2.
Offline angenommen an dieser Station (%3), noch nicht gebucht: %4.
„Meine Fassung speichern“ bucht die Zahlung dieser Station zusätzlich; die Reservierung %5. „Andere Fassung übernehmen“ und „Zurück“ buchen nichts davon. Fett gedruckt ist, was die andere Station geändert hat.</translation>
    </message>
    <message>
        <source>OfflineConflictThenOwes %1</source>
        <translation>schuldet dann noch %1</translation>
    </message>
    <message>
        <source>OfflineConflictThenCredit %1</source>
        <translation>hat dann %1 Guthaben</translation>
    </message>
    <message>
        <source>OfflineConflictThenPaid</source>
        <translation>ist dann voll bezahlt</translation>
    </message>
    <message>
        <source>OfflineConflictCancellation %1</source>
        <translation>Reservierung %1: hier storniert, an anderer Station geändert</translation>
    </message>
    <message>
        <source>OfflineConflictOverwritten %1</source>
        <translation>Reservierung %1: Änderung anderer Station überschrieben</translation>
    </message>
    <message>
        <source>OfflineConflictDuplicate %1 %2</source>
        <translation>Gast %1: vielleicht derselbe wie Gast Nr. %2</translation>
    </message>
    <message>
        <source>OfflineConflictSides %1 %2</source>
        <translation>Gespeichert an der anderen Station: %1. Offline geändert an dieser Station: %2.</translation>
    </message>
    <message>
        <source>OfflineConflictChangeText</source>
        <translation>Diese Station hat die Reservierung offline geändert, eine andere Station inzwischen auch. Was nur hier geändert wurde, ist gespeichert; wo beide dasselbe Feld geändert haben (oder eine Seite storniert hat), gilt noch die Fassung der anderen Station. Fett gedruckt ist, was die andere Station geändert hat. Speichern Sie Ihre Fassung darüber oder behalten Sie die der anderen Station.</translation>
    </message>
    <message>
        <source>OfflineConflictCancellationText</source>
        <translation>Diese Station hat die Reservierung offline storniert, eine andere Station hat sie inzwischen geändert. Die Stornierung ist noch nicht gespeichert. Fett gedruckt ist, was die andere Station geändert hat. „Trotzdem stornieren“ storniert sie über diese Änderung hinweg; „Gebucht lassen“ behält die Fassung der anderen Station.</translation>
    </message>
    <message>
        <source>OfflineConflictOverwrittenText</source>
        <translation>Die Offline-Änderung oder Stornierung dieser Station wurde über eine Änderung gespeichert, die eine andere Station inzwischen gemacht hatte: Der Server hält Ihre Fassung. Fett gedruckt ist, was die andere Station geändert hatte. Behalten Sie Ihre Fassung oder holen Sie die Fassung der anderen Station zurück (eine stornierte Reservierung ist dann wieder offen).</translation>
    </message>
    <message>
        <source>OfflineConflictDuplicateText</source>
        <translation>Ein offline angelegter Gast wurde neu angelegt, obwohl der Server schon einen Gast mit gleichem Namen und Geburtsdatum, aber anderer Ausweisnummer hat. Prüfen Sie, ob es derselbe Gast ist.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestChange %1</source>
        <translation>Gast %1: auch an anderer Station geändert</translation>
    </message>
    <message>
        <source>OfflineConflictGuestChangeText</source>
        <translation>Diese Station hat den Gast offline geändert, eine andere Station inzwischen auch. Was nur hier geändert wurde, ist gespeichert; wo beide dasselbe Feld geändert haben, gilt noch die Fassung der anderen Station. Fett gedruckt ist, was die andere Station geändert hat. Speichern Sie Ihre Fassung darüber oder behalten Sie die der anderen Station.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestChangeRefused %1</source>
        <translation>Gast %1: vom Server abgelehnt, auch an anderer Station geändert</translation>
    </message>
    <message>
        <source>OfflineConflictGuestChangeRefusedText %1</source>
        <translation>Diese Station hat den Gast offline geändert, eine andere Station inzwischen auch. Der Server hat nichts von der Änderung dieser Station gespeichert: %1. Es gilt die Fassung der anderen Station. Fett gedruckt ist, was die andere Station geändert hat. Speichern Sie Ihre Fassung darüber, wenn der Server sie jetzt annimmt, oder behalten Sie die der anderen Station.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestDeletion %1</source>
        <translation>Gast %1: hier gelöscht, an anderer Station geändert</translation>
    </message>
    <message>
        <source>OfflineConflictGuestDeletionText</source>
        <translation>Diese Station hat den Gast offline gelöscht, eine andere Station hat ihn inzwischen geändert. Der Gast wurde nicht gelöscht. Fett gedruckt ist, was die andere Station geändert hat. „Gast trotzdem löschen“ löscht ihn über diese Änderung hinweg; „Gast behalten“ behält die Fassung der anderen Station.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestOverwritten %1</source>
        <translation>Gast %1: Änderung anderer Station überschrieben</translation>
    </message>
    <message>
        <source>OfflineConflictGuestOverwrittenText</source>
        <translation>Die Offline-Änderung des Gastes wurde gespeichert, aber der Server hatte inzwischen eine Änderung einer anderen Station, die dabei überschrieben wurde. Prüfen Sie den Gast.</translation>
    </message>
    <message>
        <source>OfflineConflictDeletedSides %1 %2</source>
        <translation>Gelöscht an der Station: %1. Offline geändert an dieser Station: %2.</translation>
    </message>
    <message>
        <source>OfflineConflictVersionSaved %1 %2</source>
        <translation>Station %1, gespeichert %2</translation>
    </message>
    <message>
        <source>OfflineConflictVersionUntimed %1</source>
        <translation>Station %1, Zeitpunkt nicht bekannt</translation>
    </message>
    <message>
        <source>OfflineConflictVersionUnknown</source>
        <translation>einer unbekannten Station, Zeitpunkt nicht bekannt</translation>
    </message>
    <message>
        <source>OfflineConflictVersionStationUnknown %1</source>
        <translation>einer unbekannten Station, gespeichert %1</translation>
    </message>
    <message>
        <source>OfflineConflictSendRefusedFor %1 %2</source>
        <translation>der Server lehnte sie ab (gesendet von %1); sein Grund: %2</translation>
    </message>
    <message>
        <source>OfflineConflictSendRefusedSenderUnknown %1</source>
        <translation>der Server lehnte sie ab (welche Station sie wann gesendet hat, ist nicht bekannt); sein Grund: %1</translation>
    </message>
    <message>
        <source>OfflineConflictSideUntimed %1</source>
        <translation>%1, Zeitpunkt nicht bekannt</translation>
    </message>
    <message>
        <source>OfflineConflictSideUnknown</source>
        <translation>Station und Zeitpunkt nicht bekannt</translation>
    </message>
    <message>
        <source>OfflineConflictSideStationUnknown %1</source>
        <translation>Station nicht bekannt, %1</translation>
    </message>
    <message>
        <source>OfflineConflictReplacedThere %1 %2</source>
        <translation>Reservierung %1: Ihre Bemerkung durch die Wahl der Station %2 ersetzt</translation>
    </message>
    <message>
        <source>OfflineConflictReplacedThereText %1 %2 %3 %4 %5 %6</source>
        <translation>Die Station %1 hat am %2 ihre eigene Bemerkung statt Ihrer gewählt. Der Server hält ihre Bemerkung:
„%3“
Ihre Bemerkung, gespeichert von der Station %4 am %5, lautete:
„%6“
„Meine Bemerkung wiederherstellen“ speichert Ihre Bemerkung wieder an Stelle der anderen; „Andere Bemerkung lassen“ behält die andere und speichert nichts.</translation>
    </message>
    <message>
        <source>OfflineConflictRemarkCancelledThere %1 %2</source>
        <translation>Reservierung %1: auch an der Station %2 storniert, Ihre Bemerkung nicht gespeichert</translation>
    </message>
    <message>
        <source>OfflineConflictRemarkCancelledThereText %1 %2 %3 %4 %5 %6</source>
        <translation>Die Station %1 hat die Reservierung am %2 storniert, bevor die Bemerkung, die Sie vor Ihrer eigenen Stornierung gespeichert haben, den Server erreichte. Sie bleibt storniert. Der Server hält die Bemerkung:
„%3“
Ihre Bemerkung, erfasst an der Station %4 am %5, ist nicht auf dem Server:
„%6“
„Meine Bemerkung wiederherstellen“ fügt Ihre Bemerkung unter der anderen an; „Andere Bemerkung lassen“ speichert nichts.</translation>
    </message>
    <message>
        <source>OfflineConflictGuestReplacedThere %1 %2</source>
        <translation>Gast %1: Ihre Bemerkung durch die Wahl der Station %2 ersetzt</translation>
    </message>
    <message>
        <source>OfflineConflictGuestReplacedThereText %1 %2 %3 %4 %5 %6</source>
        <translation>Die Station %1 hat am %2 ihre eigene Bemerkung zum Gast statt Ihrer gewählt. Der Server hält ihre Bemerkung:
„%3“
Ihre Bemerkung, gespeichert von der Station %4 am %5, lautete:
„%6“
„Meine Bemerkung wiederherstellen“ speichert Ihre Bemerkung wieder an Stelle der anderen; „Andere Bemerkung lassen“ behält die andere und speichert nichts.</translation>
    </message>
    <message>
        <source>ChoicePutMineBack</source>
        <translation>Meine Bemerkung wiederherstellen</translation>
    </message>
    <message>
        <source>ChoiceLeaveTheirs</source>
        <translation>Andere Bemerkung lassen</translation>
    </message>
    <message>
        <source>OfflineConflictChangeRefused %1</source>
        <translation>Reservierung %1: vom Server abgelehnt, auch an anderer Station geändert</translation>
    </message>
    <message>
        <source>OfflineConflictChangeRefusedText %1</source>
        <translation>Diese Station hat die Reservierung offline geändert, eine andere Station inzwischen auch. Der Server hat nichts von der Änderung dieser Station gespeichert: %1. Es gilt die Fassung der anderen Station. Fett gedruckt ist, was die andere Station geändert hat. &quot;Meine Fassung speichern&quot; speichert die Änderung dieser Station mit ihren Zahlungen, wenn der Server sie jetzt annimmt; &quot;Andere Fassung übernehmen&quot; behält die der anderen Station und bucht nichts von der Änderung oder den Zahlungen dieser Station.</translation>
    </message>
    <message>
        <source>OfflineConflictCreditOnCancelled %1 %2</source>
        <translation>Reservierung %1: %2 hier bezahlt, steht als Guthaben auf der stornierten Reservierung</translation>
    </message>
    <message>
        <source>OfflineConflictCreditOnCancelledText %1 %2 %3 %4</source>
        <translation>Die Zahlungen dieser Station von %1 (%4) sind auf diese Reservierung gebucht, die Station %2 storniert hat (%3). Für die stornierte Reservierung ist außer einer Stornogebühr nichts geschuldet: das Geld steht als Guthaben darauf. Bitte erstatten Sie es dem Gast im Zahlungsdialog oder buchen Sie es dort, wo es hingehört.</translation>
    </message>
    <message>
        <source>OfflineConflictCreditOnCancelledTextUnknownStation %1 %2 %3</source>
        <translation>Die Zahlungen dieser Station von %1 (%3) sind auf diese Reservierung gebucht, die eine andere Station storniert hat (%2; der Server nennt sie nicht). Für die stornierte Reservierung ist außer einer Stornogebühr nichts geschuldet: das Geld steht als Guthaben darauf. Bitte erstatten Sie es dem Gast im Zahlungsdialog oder buchen Sie es dort, wo es hingehört.</translation>
    </message>
    <message>
        <source>OfflineConflictCreditOnCancelledTextUnknownCancellation %1 %2</source>
        <translation>Die Zahlungen dieser Station von %1 (%2) sind auf diese Reservierung gebucht, die eine andere Station storniert hat (der Server nennt weder die Station noch den Zeitpunkt). Für die stornierte Reservierung ist außer einer Stornogebühr nichts geschuldet: das Geld steht als Guthaben darauf. Bitte erstatten Sie es dem Gast im Zahlungsdialog oder buchen Sie es dort, wo es hingehört.</translation>
    </message>
    <message>
        <source>OfflineConflictUngrouped %1</source>
        <translation>Reservierung %1: in keiner Gruppe gespeichert</translation>
    </message>
    <message>
        <source>OfflineConflictUngroupedText %1 %2</source>
        <translation>Der Kopf der Gruppe, Reservierung %1, wurde an dieser Station (%2) offline angelegt, und der Server hat keine Nummer von ihm genannt, unter der diese Reservierung ihm beitreten könnte: Er hat den Kopf abgelehnt, oder er ist von älterer Art und nennt sie nicht. Diese Reservierung wurde für sich gespeichert, in keiner Gruppe. Bitte fügen Sie sie im Gruppendialog wieder der Gruppe hinzu.</translation>
    </message>
</context>
<context>
    <name>clGuestMerge</name>
    <message>
        <source>Guest</source>
        <translation>Gast</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Birth date</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Document country</source>
        <translation>Ausweisland</translation>
    </message>
    <message>
        <source>Document number</source>
        <translation>Ausweisnummer</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>Bemerkungen</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
</context>
<context>
    <name>clResMarkBase</name>
    <message>
        <source>AwaitingChoice</source>
        <translation>wartet auf Ihre Wahl (Konflikt lösen)</translation>
    </message>
</context>
<context>
    <name>clServerWaitText</name>
    <message>
        <source>Downloading a file from the server</source>
        <translation>Eine Datei wird vom Server geladen</translation>
    </message>
    <message>
        <source>Testing the connection to the server</source>
        <translation>Die Verbindung zum Server wird geprüft</translation>
    </message>
    <message>
        <source>Waiting for the server</source>
        <translation>Warten auf den Server</translation>
    </message>
    <message>
        <source>Looking for a new program version</source>
        <translation>Es wird nach einer neuen Programmversion gesucht</translation>
    </message>
    <message>
        <source>Saving the bed's mark</source>
        <translation>Die Markierung des Bettes wird gespeichert</translation>
    </message>
    <message>
        <source>Saving the setting</source>
        <translation>Die Einstellung wird gespeichert</translation>
    </message>
    <message>
        <source>Opening the administration</source>
        <translation>Die Verwaltung wird geöffnet</translation>
    </message>
    <message>
        <source>Opening the page for the card's data</source>
        <translation>Die Seite für die Kartendaten wird geöffnet</translation>
    </message>
    <message>
        <source>Charging the card</source>
        <translation>Die Karte wird belastet</translation>
    </message>
    <message>
        <source>Working on the stored card</source>
        <translation>Die gespeicherte Karte wird bearbeitet</translation>
    </message>
    <message>
        <source>Loading the stored cards</source>
        <translation>Die gespeicherten Karten werden geladen</translation>
    </message>
    <message>
        <source>Reading the passport scan</source>
        <translation>Der Passscan wird gelesen</translation>
    </message>
    <message>
        <source>Sending the e-mail</source>
        <translation>Die E-Mail wird gesendet</translation>
    </message>
    <message>
        <source>Making the spreadsheet</source>
        <translation>Die Tabelle wird erstellt</translation>
    </message>
    <message>
        <source>Making the list</source>
        <translation>Die Liste wird erstellt</translation>
    </message>
    <message>
        <source>Making the confirmation</source>
        <translation>Die Bestätigung wird erstellt</translation>
    </message>
    <message>
        <source>Sending an error report</source>
        <translation>Ein Fehlerbericht wird gesendet</translation>
    </message>
    <message>
        <source>Checking the local data</source>
        <translation>Die lokalen Daten werden geprüft</translation>
    </message>
    <message>
        <source>Downloading the local data</source>
        <translation>Die lokalen Daten werden heruntergeladen</translation>
    </message>
    <message>
        <source>Bringing the local data up to date</source>
        <translation>Die lokalen Daten werden aktualisiert</translation>
    </message>
    <message>
        <source>Loading the list of hostels</source>
        <translation>Die Liste der Hostels wird geladen</translation>
    </message>
    <message>
        <source>Logging the station out</source>
        <translation>Die Station wird abgemeldet</translation>
    </message>
    <message>
        <source>Logging the station in</source>
        <translation>Die Station wird angemeldet</translation>
    </message>
    <message>
        <source>Changing the password</source>
        <translation>Das Passwort wird geändert</translation>
    </message>
    <message>
        <source>Checking the user login</source>
        <translation>Die Benutzeranmeldung wird geprüft</translation>
    </message>
    <message>
        <source>Telling the server which records this desk is editing</source>
        <translation>Dem Server wird mitgeteilt, welche Datensätze hier bearbeitet werden</translation>
    </message>
    <message>
        <source>Deleting the guest</source>
        <translation>Der Gast wird gelöscht</translation>
    </message>
    <message>
        <source>Saving the guest</source>
        <translation>Der Gast wird gespeichert</translation>
    </message>
    <message>
        <source>Cancelling the group's reservations</source>
        <translation>Die Reservierungen der Gruppe werden storniert</translation>
    </message>
    <message>
        <source>Cancelling the reservation</source>
        <translation>Die Reservierung wird storniert</translation>
    </message>
    <message>
        <source>Deleting the reservation</source>
        <translation>Die Reservierung wird gelöscht</translation>
    </message>
    <message>
        <source>Saving reservation %1</source>
        <translation>Die Reservierung %1 wird gespeichert</translation>
    </message>
    <message>
        <source>Deleting reservation %1</source>
        <translation>Die Reservierung %1 wird gelöscht</translation>
    </message>
    <message>
        <source>Cancelling reservation %1</source>
        <translation>Die Reservierung %1 wird storniert</translation>
    </message>
    <message>
        <source>Cancelling the group of reservation %1</source>
        <translation>Die Reservierungen der Gruppe von %1 werden storniert</translation>
    </message>
    <message>
        <source>Saving the reservation</source>
        <translation>Die Reservierung wird gespeichert</translation>
    </message>
</context>
<context>
    <name>clReservationSplitter</name>
    <message>
        <source>SplitReservationChangedAtOtherStation %1</source>
        <translation>Eine andere Station hat die Reservierung %1 geändert, seit diese Station sie gelesen hat. Noch wurde nichts geteilt. Fett gedruckt ist, was die andere Station geändert hat. Speichern Sie Ihre Fassung, um sie trotzdem zu teilen (was nur die andere Station geändert hat, bleibt), übernehmen Sie die Fassung der anderen Station (die Reservierung wird nicht geteilt) oder kehren Sie zurück.</translation>
    </message>
    <message>
        <source>SplitReservationChangedAtOtherStationStoredHere %1</source>
        <translation>Diese Station selbst hat eine neuere Fassung der Reservierung %1 auf dem Server gespeichert, seit dieses Fenster sie gelesen hat. Noch wurde nichts geteilt. Fett gedruckt ist, was jene Fassung geändert hat. Speichern Sie Ihre Fassung, um sie trotzdem zu teilen (was nur jene Fassung geändert hat, bleibt), übernehmen Sie die Fassung auf dem Server (die Reservierung wird nicht geteilt) oder kehren Sie zurück.</translation>
    </message>
</context>
<context>
    <name>clReservationCombine</name>
    <message>
        <source>combined with res_no : %1</source>
        <translation>kombiniert mit Res.-Nr. %1</translation>
    </message>
    <message>
        <source>CombinedReservationChangedAtOtherStation %1 %2</source>
        <translation>Eine andere Station hat die Reservierung %1 geändert, seit diese Station sie gelesen hat. Noch wurde nichts zusammengelegt. Fett gedruckt ist, was die andere Station geändert hat. Speichern Sie Ihre Fassung, um sie trotzdem mit der Reservierung %2 zusammenzulegen (was die andere Station geändert hat, kommt mit), übernehmen Sie die Fassung der anderen Station (die Reservierungen werden nicht zusammengelegt) oder kehren Sie zurück.</translation>
    </message>
    <message>
        <source>CombinedReservationChangedAtOtherStationStoredHere %1 %2</source>
        <translation>Diese Station selbst hat eine neuere Fassung der Reservierung %1 auf dem Server gespeichert, seit dieses Fenster sie gelesen hat. Noch wurde nichts zusammengelegt. Fett gedruckt ist, was jene Fassung geändert hat. Speichern Sie Ihre Fassung, um sie trotzdem mit der Reservierung %2 zusammenzulegen (was jene Fassung geändert hat, kommt mit), übernehmen Sie die Fassung auf dem Server (die Reservierungen werden nicht zusammengelegt) oder kehren Sie zurück.</translation>
    </message>
</context>
<context>
    <name>clDateLineEdit</name>
    <message>
        <source>DateWithoutYear %1</source>
        <translation>„%1“ hat kein Jahr. Bitte das Datum mit Jahr eingeben.</translation>
    </message>
    <message>
        <source>DateOutsideRange %1 %2 %3</source>
        <translation>Das Datum %1 liegt nicht zwischen %2 und %3. Bitte korrigieren Sie die Eingabe.</translation>
    </message>
    <message>
        <source>DateNotADate %1</source>
        <translation>„%1“ ist kein Datum. Bitte korrigieren Sie die Eingabe.</translation>
    </message>
</context>
<context>
    <name>clOfflineReplay</name>
    <message>
        <source>The server could not store these changes yet. They stay on this station and are sent again with the next connection:

%1</source>
        <translation>Der Server konnte diese Änderungen noch nicht speichern. Sie bleiben auf dieser Station und werden bei der nächsten Verbindung erneut gesendet:

%1</translation>
    </message>
</context>
<context>
    <name>clRecordNames</name>
    <message>
        <source>NumberedGuest %1</source>
        <translation>Nr. %1</translation>
    </message>
    <message>
        <source>NamedGuest %1 %2</source>
        <translation>%1 (Nr. %2)</translation>
    </message>
    <message>
        <source>NamedReservation %1 %2</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>NotStoredYet</source>
        <translation>(noch nicht gespeichert)</translation>
    </message>
    <message>
        <source>NamedNotStoredYet %1</source>
        <translation>%1 (noch nicht gespeichert)</translation>
    </message>
</context>
<context>
    <name>clConnectingDialog</name>
    <message>
        <source>Connecting</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Connecting to server %1</source>
        <translation>Verbindung zum Server %1 wird hergestellt</translation>
    </message>
</context>
<context>
    <name>clPaymentText</name>
    <message>
        <source>Moved to reservation %1</source>
        <translation>Übertragen auf Reservierung %1</translation>
    </message>
    <message>
        <source>Credit moved</source>
        <translation>Guthaben umgebucht</translation>
    </message>
</context>
<context>
    <name>clMovedCredit</name>
    <message>
        <source>Credit taken back</source>
        <translation>Guthaben zurückgenommen</translation>
    </message>
    <message>
        <source>Credit moved again</source>
        <translation>Guthaben erneut umgebucht</translation>
    </message>
    <message>
        <source>Split of reservation %1</source>
        <translation>Aufteilung der Reservierung %1</translation>
    </message>
    <message numerus="yes">
        <source>MovedCreditFrom %1 %2 %3 %n</source>
        <translation>
            <numerusform>%1 umgebucht von Reservierung %2 auf Reservierung %3</numerusform>
            <numerusform>%1 umgebucht von den Reservierungen %2 auf Reservierung %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>MovedCreditTo %1 %2 %3 %n</source>
        <translation>
            <numerusform>%1 umgebucht von Reservierung %2 auf Reservierung %3</numerusform>
            <numerusform>%1 umgebucht von Reservierung %2 auf die Reservierungen %3</numerusform>
        </translation>
    </message>
    <message>
        <source>MovedCreditNumbers %1 %2</source>
        <translation>%1 und %2</translation>
    </message>
</context>
</TS>
