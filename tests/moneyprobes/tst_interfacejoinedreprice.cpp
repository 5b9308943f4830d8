#include "DlgEditReservation.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QtTest>

// Two persons booked through the booking interface for two nights, which
// paid 85.20 for them (21.30 a person and night, 15 percent commission,
// 12.78); a third person joined the stay later and pays the tables' prices.
// Whatever the desk does to the stay's nights in the editor, she goes on
// paying the tables' prices of her nights, and the interface's two persons
// what the payment gives for theirs.
class tst_interfacejoinedreprice : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void joinedPersonStaysOnTheTables_data();
    void joinedPersonStaysOnTheTables();

private:
    static void setNights(DlgEditReservation *editor, int nights);
};

void tst_interfacejoinedreprice::setNights(DlgEditReservation *editor, int nights)
{
    auto *spin = editor->findChild<QSpinBox *>("spinBoxDuration");
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(nights));
    QTest::keyClick(spin, Qt::Key_Return);
}

void tst_interfacejoinedreprice::joinedPersonStaysOnTheTables_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("nightsFirst"); // 0: none
    QTest::addColumn<bool>("savedBetween");
    QTest::addColumn<int>("nights");
    QTest::addColumn<QString>("interfacePart");
    QTest::addColumn<bool>("scaled"); // the interface's prices scaled by the stay's net
    // Lengthened past the paid nights the tables price everyone; back on the
    // paid two nights the payment covers its two persons again, not her.
    QTest::newRow("lengthened, saved, shortened back") << 330 << 3 << true << 2 << "85.20" << false;
    QTest::newRow("lengthened and shortened back unsaved") << 335 << 3 << false << 2 << "85.20" << false;
    // Shortened to one night: (85.20 - 12.78 + 2 * 12.78) / 2 = 48.99 for
    // the two persons, her first night from the tables.
    QTest::newRow("shortened with interface prices scaled") << 340 << 0 << false << 1 << "48.99" << true;
}

void tst_interfacejoinedreprice::joinedPersonStaysOnTheTables()
{
    QFETCH(int, day);
    QFETCH(int, nightsFirst);
    QFETCH(bool, savedBetween);
    QFETCH(int, nights);
    QFETCH(QString, interfacePart);
    QFETCH(bool, scaled);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int resNr = clEditorDriver::interfacePaidStay(*m_station, day, {"21.30", "21.30", QString()});
    QVERIFY(resNr > 0);
    const int joinedBed = db()->GetReservation(resNr).value("id_bett2").toInt();
    QVERIFY(joinedBed > 0);
    const auto unscale = qScopeGuard([this] { db()->ExecSQL("DELETE FROM tkonfig WHERE id_feld=83"); });
    if (scaled) {
        QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO tkonfig (id_hostel, id_feld, wert) VALUES (?, 83, '1')",
                              {moCommon::instance()->hostelId()}));
    }

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    if (nightsFirst > 0)
        setNights(editor, nightsFirst);
    if (savedBetween) {
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
        QTRY_VERIFY(!editor->isVisible());
        QCOMPARE(serverColumn(resNr, "dauer").toInt(), nightsFirst);
        editor = m_editors->open(resNr);
        QVERIFY(editor);
    }
    setNights(editor, nights);
    QString expected = interfacePart;
    for (int night = 0; night < nights; ++night)
        expected = clDecimalString::add(expected, m_station->serverTablePrice(joinedBed, arrival.addDays(night)));
    expected = clDecimalString::roundDefault(expected);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), expected);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?", {resNr})
                 .toString(),
             expected);
}

QTEST_MAIN(tst_interfacejoinedreprice)
#include "tst_interfacejoinedreprice.moc"
