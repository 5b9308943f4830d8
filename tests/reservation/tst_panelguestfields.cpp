/*
 * Checks that a change to the person panel's birth date, country or nationality on a stored
 * reservation reaches the guest row on the booking server. Each data row makes a guest with
 * storeGuest in both the server and the local database, books her as the reservation's one person,
 * opens the editor, selects her row and changes one field. The editor is then closed with OK, or
 * with Escape and a scripted Yes, and serverGuest reads the changed column back from the server.
 * The name is read back too, so the save is seen to keep what the panel left alone.
 */
#include "DlgEditReservation.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateTyping.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The person panel's guest fields that are no line of text (the birth date,
// the country and the nationality) as a receptionist changes them, in either
// language, against the local booking server: what is changed there reaches
// the person's guest with the reservation's save, or the close asks.
class tst_panelguestfields : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void panelChangeIsStored_data();
    void panelChangeIsStored();

private:
    // Finds the window's child widget of the given type by object name; it gives null when no
    // child of that type has the name.
    template <class Widget>
    static Widget *field(QWidget *window, const char *name)
    {
        return window->findChild<Widget *>(QLatin1String(name));
    }
    int storeGuest(const QString &name, int birthDate);
    QString serverGuest(int guest, const QString &column) const;
};

// Makes a guest with the id after the server's highest and writes the same row to the booking
// server and the local database, country and nationality both 1, so the editor and the server
// agree on her. The local insert runs only if the server's succeeded; the id is returned when both
// did, else 0, which the test rejects. birthDate is a yyyymmdd number, as 19600301 for 1.3.1960.
int tst_panelguestfields::storeGuest(const QString &name, int birthDate)
{
    const int guest = m_station->serverValue("SELECT MAX(gast_id) + 1 FROM tgast").toInt();
    const QVariantList row = {guest, moCommon::instance()->hostelId(), name, "Jan", birthDate};
    const QString insert = "INSERT INTO tgast (gast_id, id_hostel, name, vorname, geburtsdatum, id_land, id_passland)"
                           " VALUES (?, ?, ?, ?, ?, 1, 1)";
    return m_station->serverExec(insert, row) && db()->ExecSQL(insert, row) ? guest : 0;
}

// Reads one column of the server's guest as text; IFNULL turns a null into an empty string, so a
// missing value fails against any expected one. column is put into the SQL text as it stands and
// must be a column name of tgast.
QString tst_panelguestfields::serverGuest(int guest, const QString &column) const
{
    return m_station->serverValue("SELECT IFNULL(" + column + ", '') FROM tgast WHERE gast_id=?", {guest}).toString();
}

void tst_panelguestfields::panelChangeIsStored_data()
{
    // Every row uses a different day offset, four days apart, so no two of the two-night stays
    // share a night.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("changed"); // the panel's field the receptionist changes
    QTest::addColumn<bool>("byEscape");   // else OK; Escape's question answered Yes
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de: birth date, OK") << "de" << "birth date" << false << 330;
    QTest::newRow("en: birth date, OK") << "en" << "birth date" << false << 334;
    QTest::newRow("de: birth date, Escape") << "de" << "birth date" << true << 338;
    QTest::newRow("en: nationality, OK") << "en" << "nationality" << false << 342;
    QTest::newRow("de: country, OK") << "de" << "country" << false << 346;
}

// A guest born 1.3.1960 on the reservation's one person. Her birth date
// typed as 3.4.1985 in the panel (or her nationality or country chosen
// anew), and the reservation closed with OK, or with Escape and Yes to its
// question: the server's guest has what was chosen.
void tst_panelguestfields::panelChangeIsStored()
{
    QFETCH(QString, language);
    QFETCH(QString, changed);
    QFETCH(bool, byEscape);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int guest = storeGuest("Panelfeld" + language, 19600301);
    QVERIFY(guest > 0);
    const int mainGuest = m_station
                              ->serverValue("SELECT MIN(id_gast) FROM tgastdetail WHERE id_detailtyp=1 AND "
                                            "feld6 LIKE '%@%'")
                              .toInt();
    clDict record = m_station->newRecord(10, 1, dayOffset, 2, mainGuest);
    // Person 0 of the record is the guest made above; the record's other values come from
    // newRecord.
    record.insert("id_gast0", guest);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    ReservationPersonenView *view = editor->personsTable();
    // A click on the first row's centre selects the person so the panel shows her; the name check
    // proves the panel holds the new guest before anything is changed.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(0, 0)).center());
    QCOMPARE(editor->selectedPersonRow(), 0);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPersonName")->text(), "Panelfeld" + language);

    QString column;
    QString expected;
    if (changed == "birth date") {
        QWidget *birth = field<QWidget>(editor, "dateEditPersonGeburtstag");
        QVERIFY(birth && birth->isVisible());
        // The date is typed in the language's own format, dots for German and slashes for English,
        // replacing the whole field, and the field must show it as typed before the close.
        const QString format = language == "de" ? "dd.MM.yyyy" : "dd/MM/yyyy";
        clDateTyping::type(birth, clDateTyping::SelectAll, QDate(1985, 4, 3).toString(format), true);
        QCOMPARE(clDateTyping::textOf(birth)->text(), QDate(1985, 4, 3).toString(format));
        column = "geburtsdatum";
        expected = "19850403";
    } else {
        auto *combo = field<QComboBox>(editor, changed == "country" ? "comboBoxPersonLand"
                                                                    : "comboBoxPersonNationalitaet");
        // More than two entries make sure Down from the current one lands on another; the new
        // entry's data is the id the server's column must then hold.
        QVERIFY(combo && combo->isVisible() && combo->count() > 2);
        combo->setFocus(Qt::TabFocusReason);
        const QString before = combo->currentData().toString();
        QTest::keyClick(combo, Qt::Key_Down);
        QVERIFY(combo->currentData().toString() != before);
        column = changed == "country" ? "id_land" : "id_passland";
        expected = combo->currentData().toString();
    }
    m_station->answers().questions.clear();
    if (byEscape) {
        // The answer must be in place before Escape is sent, since the question comes up while the
        // key is handled; the key goes to whatever widget has focus, as a user's would.
        m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    }
    // QTRY_VERIFY keeps the event loop running until the editor is gone, since the save and close
    // may finish after the click returns.
    QTRY_VERIFY(!editor->isVisible());
    if (byEscape) {
        bool asked = false;
        for (const clMessageQuestion &question : m_station->answers().shown())
            asked |= question.text.startsWith(DlgEditReservation::tr("MessageCheckSave"));
        QVERIFY2(asked, "Escape closed the editor without asking about the panel's change");
    }
    QCOMPARE(serverGuest(guest, column), expected);
    QCOMPARE(serverGuest(guest, "name"), "Panelfeld" + language);
}

QTEST_MAIN(tst_panelguestfields)
#include "tst_panelguestfields.moc"
