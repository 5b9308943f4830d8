#include "DlgEditReservation.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

// Two persons booked through the booking interface for two nights, which
// paid 85.20 for them (21.30 a person and night, 15 percent commission,
// 12.78); a third person joined the stay later and pays the tables' prices.
// The hostel scales the interface's prices by its own net for the stay
// against the interface's: the net of the persons the interface paid for,
// not hers.
class tst_interfacescaledreprice : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void scaledPaymentLeavesHerOnTheTables();
};

void tst_interfacescaledreprice::scaledPaymentLeavesHerOnTheTables()
{
    const int day = 340;
    const QDate arrival = m_station->firstDay().addDays(day);
    const int resNr = clEditorDriver::interfacePaidStay(*m_station, day, {"21.30", "21.30", QString()});
    QVERIFY(resNr > 0);
    const int joinedBed = db()->GetReservation(resNr).value("id_bett2").toInt();
    QVERIFY(joinedBed > 0);
    const auto unscale = qScopeGuard([this] { db()->ExecSQL("DELETE FROM tkonfig WHERE id_feld=83"); });
    QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO tkonfig (id_hostel, id_feld, wert) VALUES (?, 83, '1')",
                          {moCommon::instance()->hostelId()}));

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clEditorDriver::setNights(editor, 1);
    // (85.20 - 12.78 + 2 * 12.78) / 2 = 48.99 for the two persons, scaled
    // by their own 85.20 against the interface's 85.20; her night from the
    // tables.
    const QString expected =
        clDecimalString::roundDefault(clDecimalString::add("48.99", m_station->serverTablePrice(joinedBed, arrival)));
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), expected);
    QCOMPARE(netSavedByOk(editor, resNr), expected);
}

QTEST_MAIN(tst_interfacescaledreprice)
#include "tst_interfacescaledreprice.moc"
