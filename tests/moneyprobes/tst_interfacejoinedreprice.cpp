#include "DlgEditReservation.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clDateEditWithPopup.h"
#include "clReplayStation.h"
#include "clTestProbes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Persons booked through the booking interface for two nights, which paid
// for them (15 percent commission); a person who joined the stay later pays
// the tables' prices. Whatever the desk does to the stay's nights in the
// editor, she goes on paying the tables' prices of her nights, and the
// interface's persons what the payment gives for theirs.
class tst_interfacejoinedreprice : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void joinedPersonStaysOnTheTables_data();
    void joinedPersonStaysOnTheTables();
    void nobodyJoinedSharesWhatThePaymentGives_data();
    void nobodyJoinedSharesWhatThePaymentGives();

private:
    // The editor on the stay after each of the nights was set and saved by Ok
    // in turn; none when a save did not store its nights.
    DlgEditReservation *openAfterStays(int resNr, const QList<int> &savedStays);
};

DlgEditReservation *tst_interfacejoinedreprice::openAfterStays(int resNr, const QList<int> &savedStays)
{
    for (int stay : savedStays) {
        DlgEditReservation *editor = m_editors->open(resNr);
        if (!editor)
            return nullptr;
        clEditorDriver::setNights(editor, stay);
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
        if (!QTest::qWaitFor([editor] { return !editor->isVisible(); }) || serverColumn(resNr, "dauer").toInt() != stay)
            return nullptr;
    }
    return m_editors->open(resNr);
}

void tst_interfacejoinedreprice::joinedPersonStaysOnTheTables_data()
{
    QTest::addColumn<int>("day");
    // Each person's prices as booked ("tables": the joined person's tables
    // for those nights); empty: she joined later.
    QTest::addColumn<QStringList>("booked");
    QTest::addColumn<QList<int>>("savedStays"); // nights set and saved in turn
    QTest::addColumn<int>("unsavedStay");       // nights set before the last, unsaved; 0: none
    QTest::addColumn<int>("nights");
    // What the interface's persons cost for the last nights: 85.20 over the
    // paid two nights; (85.20 - 12.78 + 2 * 12.78) / 2 = 48.99 for one.
    QTest::addColumn<QString>("interfacePart");
    QTest::addColumn<int>("movedBy"); // days the arrival moves before the last nights are set
    const QStringList two = {"21.30", "21.30", QString()};
    // Lengthened past the paid nights the tables price everyone; back on the
    // paid two nights the payment covers its two persons again, not her.
    QTest::newRow("lengthened, saved, shortened back") << 330 << two << QList<int>{3} << 0 << 2 << "85.20" << 0;
    QTest::newRow("lengthened and shortened back unsaved") << 335 << two << QList<int>{} << 3 << 2 << "85.20" << 0;
    QTest::newRow("shortened, lengthened past the paid nights, back")
        << 340 << two << QList<int>{1, 3} << 0 << 2 << "85.20" << 0;
    QTest::newRow("three persons paid, lengthened, then one night")
        << 345 << QStringList{"14.20", "14.20", "14.20", QString()} << QList<int>{3} << 0 << 1 << "48.99" << 0;
    // Nothing but her number tells her from them.
    QTest::newRow("her tables are the interface's price")
        << 350 << QStringList{"tables", "tables", QString()} << QList<int>{3} << 0 << 2 << QString() << 0;
    // Taken out of a split and back, the paid persons come after her.
    QTest::newRow("paid persons numbered after her")
        << 355 << QStringList{QString(), "21.30", "21.30"} << QList<int>{3} << 0 << 1 << "48.99" << 0;
    if (clTestProbes::on("MOVED_LONGER_STAY")) {
        // Moved on the longer stay, every person is priced from the tables.
        QTest::newRow("lengthened, saved, moved a day, back") << 325 << two << QList<int>{3} << 0 << 2 << "85.20" << 1;
    }
}

void tst_interfacejoinedreprice::joinedPersonStaysOnTheTables()
{
    QFETCH(int, day);
    QFETCH(QStringList, booked);
    QFETCH(QList<int>, savedStays);
    QFETCH(int, unsavedStay);
    QFETCH(int, nights);
    QFETCH(QString, interfacePart);
    QFETCH(int, movedBy);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int joined = int(booked.indexOf(QString()));
    const int joinedBed = m_station->beds().at(3 + joined);
    QStringList tables;
    for (int night = 0; night < 2; ++night)
        tables << m_station->serverTablePrice(joinedBed, arrival.addDays(night));
    QString net = QStringLiteral("85.20");
    if (booked.contains(QStringLiteral("tables"))) {
        net = clDecimalString::multiply(clDecimalString::add(tables.at(0), tables.at(1)), QStringLiteral("2"));
        booked.replaceInStrings(QStringLiteral("tables"), QLatin1Char('[') + tables.join(QLatin1Char(','))
                                                                  + QLatin1Char(']'));
        interfacePart = net;
    }
    const int resNr = clEditorDriver::interfacePaidStay(*m_station, day, booked, net);
    QVERIFY(resNr > 0);
    QCOMPARE(db()->GetReservation(resNr).value("id_bett" + QString::number(joined)).toInt(), joinedBed);

    DlgEditReservation *editor = openAfterStays(resNr, savedStays);
    QVERIFY(editor);
    if (unsavedStay > 0)
        clEditorDriver::setNights(editor, unsavedStay);
    if (movedBy != 0)
        editor->findChild<clDateEditWithPopup *>("dateEditArrival")->setDate(arrival.addDays(movedBy));
    clEditorDriver::setNights(editor, nights);
    QString expected = interfacePart;
    for (int night = 0; night < nights; ++night)
        expected = clDecimalString::add(expected,
                                        m_station->serverTablePrice(joinedBed, arrival.addDays(movedBy + night)));
    expected = clDecimalString::roundDefault(expected);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), expected);
    QCOMPARE(netSavedByOk(editor, resNr), expected);
}

void tst_interfacejoinedreprice::nobodyJoinedSharesWhatThePaymentGives_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("persons");     // all booked by the interface, each at
    QTest::addColumn<QString>("booked");  // this price a night for the paid two nights
    QTest::addColumn<int>("kind");        // the record's zahlungsart
    QTest::addColumn<QString>("percent"); // its commission percent
    QTest::addColumn<QString>("commission");
    QTest::addColumn<QList<int>>("savedStays"); // nights set and saved in turn
    QTest::addColumn<int>("nights");            // nights set last, saved by Ok
    // What the hostel keeps of an interface's payment, net of its
    // commission, is shared by all the persons it booked.
    QTest::newRow("net of a fifth, five persons, lengthened and back")
        << 300 << 5 << "10.00" << -1 << "20" << "20.00" << QList<int>{3} << 2;
    QTest::newRow("net of commission, two persons, lengthened and back")
        << 305 << 2 << "21.30" << -1 << "15" << "12.78" << QList<int>{3} << 2;
    QTest::newRow("paid with commission, shortened") << 310 << 2 << "21.30" << 1 << "10" << "8.52" << QList<int>{} << 1;
    QTest::newRow("paid, negative commission, shortened")
        << 315 << 2 << "21.30" << 1 << "-5" << "0" << QList<int>{} << 1;
    QTest::newRow("paid with commission, five persons, lengthened, then one night")
        << 320 << 5 << "10.00" << 1 << "20" << "20.00" << QList<int>{3} << 1;
}

// Nobody joined: each of the interface's persons pays the same share of
// the payment for the nights kept, whatever the first nights' prices.
void tst_interfacejoinedreprice::nobodyJoinedSharesWhatThePaymentGives()
{
    QFETCH(int, day);
    QFETCH(int, persons);
    QFETCH(QString, booked);
    QFETCH(int, kind);
    QFETCH(QString, percent);
    QFETCH(QString, commission);
    QFETCH(QList<int>, savedStays);
    QFETCH(int, nights);
    using D = clDecimalString;
    const QString net = D::roundDefault(D::multiply(booked, QString::number(2 * persons)));
    const QStringList prices = QVector<QString>(persons, booked).toList();
    const int resNr = clEditorDriver::interfacePaidStay(*m_station, day, prices, net);
    QVERIFY(resNr > 0);
    const QString insert = QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                          " resfeldindex, wert) VALUES (?, 4, 0, ?)");
    const QVariantList values = {db()->GetReservation(resNr).value(QStringLiteral("reservation_id")),
                                 QStringLiteral("{\"zahlungsart\":%1,\"dauer\":2,\"netto\":\"%2\","
                                                "\"kommProzent\":%3,\"kommBetrag\":\"%4\"}")
                                     .arg(kind)
                                     .arg(net, percent, commission)};
    QVERIFY(m_station->serverExec(insert, values) && db()->ExecSQL(insert, values));

    // The payment's nightly price of each person for the nights kept.
    const QString n = QString::number(persons);
    QString each;
    if (nights < 2 && percent.toFloat() > 0.001f && percent.toFloat() < 45)
        each = D::add(D::divide(D::divide(D::subtract(net, commission), "2"), n),
                      D::divide(D::divide(commission, QString::number(nights)), n));
    else if (nights < 2)
        each = D::divide(D::divide(net, "2"), n);
    else
        each = D::divide(D::divide(kind == -1 ? D::subtract(net, commission) : net, "2"), n);
    const QString expected = D::roundDefault(D::multiply(each, QString::number(nights * persons)));

    DlgEditReservation *editor = openAfterStays(resNr, savedStays);
    QVERIFY(editor);
    clEditorDriver::setNights(editor, nights);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), expected);
    QCOMPARE(netSavedByOk(editor, resNr), expected);
}

QTEST_MAIN(tst_interfacejoinedreprice)
#include "tst_interfacejoinedreprice.moc"
