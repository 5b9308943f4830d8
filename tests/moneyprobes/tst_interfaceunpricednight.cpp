#include "DlgEditReservation.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "sqlText.h"

#include <QLineEdit>
#include <QtTest>

// A guest booked through the booking interface for two nights, of which
// the price tables price the first at nothing (the night has no prices):
// her agreed prices are 0.00 and 68.39. The interface paid 68.39 for her,
// its commission of 15 percent (10.26) in it. Shortened to the first night
// and saved, she holds what the interface's payment gives that night,
// (68.39 - 10.26 + 2 * 10.26) / 2 = 39.325, 39.33: an adult on a night
// without prices is not a child who stays free, and shares the payment.
class tst_interfaceunpricednight : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void shortenedOntoAnUnpricedNight();
};

void tst_interfaceunpricednight::shortenedOntoAnUnpricedNight()
{
    const int day = 40;
    const int resNr = clEditorDriver::interfacePaidStay(*m_station, day, {"[0.00,68.39]"}, "68.39");
    QVERIFY(resNr > 0);
    // The first night goes to a price group without prices.
    const QString unpriced = "UPDATE tdatum SET id_preis_gr=9990 WHERE datum=?";
    const QVariantList night = {dateKeyText(m_station->firstDay().addDays(day)).toInt()};
    QVERIFY(m_station->serverExec(unpriced, night));
    QVERIFY(db()->ExecSQL(unpriced, night));
    const int bed = db()->GetReservation(resNr).value("id_bett0").toInt();
    QVERIFY(m_station->serverTablePrice(bed, m_station->firstDay().addDays(day)).isEmpty());

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clEditorDriver::setNights(editor, 1);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), QString("39.33"));
    QCOMPARE(netSavedByOk(editor, resNr), QString("39.33"));
}

QTEST_MAIN(tst_interfaceunpricednight)
#include "tst_interfaceunpricednight.moc"
