#include "DlgEditReservation.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "clTestProbes.h"
#include "moCommon.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

// Two persons booked through the booking interface for two nights, which
// paid 85.20 for them (15 percent commission, 12.78); the hostel's own net
// for them is 85.20 (21.30 a person and night) or 93.72 (23.43). A third
// person joined the stay later and pays the tables' prices. The hostel
// scales the interface's prices by its own net for the stay against the
// interface's: the net of the persons the interface paid for, not hers.
// Shortened to one night and saved, or lengthened past the paid nights and
// saved, then back on the two nights the interface paid for, the two
// persons cost the hostel's own net for them again, to the cent.
class tst_interfacescaledreprice : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void scaledPaymentLeavesHerOnTheTables_data();
    void scaledPaymentLeavesHerOnTheTables();
};

void tst_interfacescaledreprice::scaledPaymentLeavesHerOnTheTables_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("booked");         // the hostel's price of a paid person's night
    QTest::addColumn<QList<int>>("nightsSaved"); // typed and saved by Ok in turn, each in the editor opened anew
    QTest::addColumn<QString>("paidPersons");    // what the two persons cost together at last
    QTest::addColumn<QString>("paid");           // what the interface paid, 15 percent commission in it
    QTest::addColumn<int>("kind");               // its kind of payment: -1, the commission withheld
    QTest::addColumn<QString>("recorded");       // the hostel's net as the booking recorded it; empty: as written
    // (85.20 - 12.78 + 2 * 12.78) / 2 = 48.99 for the two persons' night,
    // scaled by their own 85.20 against the interface's 85.20; by 93.72
    // against it, 53.889.
    QTest::newRow("one night") << 340 << "21.30" << QList<int>{1} << "48.99" << "85.20" << 1 << QString();
    QTest::newRow("hostel's own prices, one night") << 350 << "23.43" << QList<int>{1} << "53.89" << "85.20" << 1 << QString();
    if (clTestProbes::on("SHORTENED_AND_BACK")) {
        QTest::newRow("one night, saved, two again") << 345 << "21.30" << QList<int>{1, 2} << "85.20" << "85.20" << 1 << QString();
        QTest::newRow("hostel's own prices, one night, saved, two again")
            << 355 << "23.43" << QList<int>{1, 2} << "93.72" << "85.20" << 1 << QString();
        QTest::newRow("hostel's own prices, three nights, saved, two again")
            << 360 << "23.43" << QList<int>{3, 2} << "93.72" << "85.20" << 1 << QString();
    }
    if (clTestProbes::on("ROUNDED_SCALE")) {
        // 93.80 against 85.20 makes the night 53.935...: stored as 53.94, it
        // must not carry its rounding into the two nights given back.
        QTest::newRow("hostel's own prices of a rounded night, one night, saved, two again")
            << 365 << "23.45" << QList<int>{1, 2} << "93.80" << "85.20" << 1 << QString();
        QTest::newRow("hostel's own prices of another rounded night, one night, saved, two again")
            << 370 << "23.48" << QList<int>{1, 2} << "93.92" << "85.20" << 1 << QString();
    }
    if (clTestProbes::on("WITHHELD_COMMISSION")) {
        // The interface paid 100.00 and withheld its 15.00: the two persons'
        // two nights cost 85.00, scaled by the hostel's own 110.00 (27.50 a
        // person and night) against the 100.00 paid: 93.50.
        QTest::newRow("commission withheld, three nights, saved, two again")
            << 375 << "27.50" << QList<int>{3, 2} << "93.50" << "100.00" << -1 << QString();
        QTest::newRow("commission withheld, one night, saved, two again")
            << 380 << "27.50" << QList<int>{1, 2} << "93.50" << "100.00" << -1 << QString();
    }
    if (clTestProbes::on("RECORDED_NET")) {
        // The hostel's own 93.72 as the booking recorded it with a decimal
        // comma: the two persons' night is 53.89 all the same, not 93 against
        // 85.20 (53.48).
        QTest::newRow("recorded net with a decimal comma, one night")
            << 385 << "23.43" << QList<int>{1} << "53.89" << "85.20" << 1 << "93,72";
    }
}

void tst_interfacescaledreprice::scaledPaymentLeavesHerOnTheTables()
{
    QFETCH(int, day);
    QFETCH(QString, booked);
    QFETCH(QList<int>, nightsSaved);
    QFETCH(QString, paidPersons);
    QFETCH(QString, paid);
    QFETCH(int, kind);
    QFETCH(QString, recorded);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int resNr = clEditorDriver::interfacePaidStay(*m_station, day, {booked, booked, QString()}, paid);
    QVERIFY(resNr > 0);
    if (kind != 1) {
        const QString withheld = QStringLiteral("UPDATE tresfeldwert SET wert=replace(wert, '\"zahlungsart\":1',"
                                                " '\"zahlungsart\":' || ?) WHERE id_resfeldtyp=4 AND id_reservation=?");
        const QVariantList values = {kind, db()->GetReservation(resNr).value("reservation_id")};
        QVERIFY(m_station->serverExec(withheld, values));
        QVERIFY(db()->ExecSQL(withheld, values));
    }
    if (!recorded.isEmpty()) {
        const QVariant reservationId = db()->GetReservation(resNr).value("reservation_id");
        QString text = db()->QueryValue("SELECT wert FROM tresfeldwert WHERE id_resfeldtyp=4 AND id_reservation=?",
                                        {reservationId})
                           .toString();
        text.replace(QRegularExpression("\"hostelNetto\":\"[^\"]*\""), QString("\"hostelNetto\":\"%1\"").arg(recorded));
        const QString rewrite = "UPDATE tresfeldwert SET wert=? WHERE id_resfeldtyp=4 AND id_reservation=?";
        QVERIFY(m_station->serverExec(rewrite, {text, reservationId}));
        QVERIFY(db()->ExecSQL(rewrite, {text, reservationId}));
    }
    const int joinedBed = db()->GetReservation(resNr).value("id_bett2").toInt();
    QVERIFY(joinedBed > 0);
    const auto unscale = qScopeGuard([this] { db()->ExecSQL("DELETE FROM tkonfig WHERE id_feld=83"); });
    QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO tkonfig (id_hostel, id_feld, wert) VALUES (?, 83, '1')",
                          {moCommon::instance()->hostelId()}));

    // Her nights from the tables.
    QString expected = paidPersons;
    for (int night = 0; night < nightsSaved.last(); ++night)
        expected = clDecimalString::add(expected, m_station->serverTablePrice(joinedBed, arrival.addDays(night)));
    expected = clDecimalString::roundDefault(expected);
    QString saved;
    for (int nights : nightsSaved) {
        DlgEditReservation *editor = m_editors->open(resNr);
        QVERIFY(editor);
        clEditorDriver::setNights(editor, nights);
        if (nights == nightsSaved.last())
            QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), expected);
        saved = netSavedByOk(editor, resNr);
    }
    QCOMPARE(saved, expected);
}

QTEST_MAIN(tst_interfacescaledreprice)
#include "tst_interfacescaledreprice.moc"
