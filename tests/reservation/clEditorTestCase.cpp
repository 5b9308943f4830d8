/*
 * Base fixture for reservation editor tests. One replay station and one editor driver are built
 * per test program. Before each test the station is prepared, and after each test every editor is
 * destroyed and the registry is checked to be empty. The helpers create stays, groups and stored
 * cards, and read back values from the server's tables as formatted text.
 */
#include "clEditorTestCase.h"

#include "clDB.h"
#include "clEditorDriver.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QPushButton>
#include <QtTest>

clEditorTestCase::clEditorTestCase() = default;

clEditorTestCase::~clEditorTestCase() = default;

void clEditorTestCase::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    m_editors.reset(new clEditorDriver(*m_station));
}

void clEditorTestCase::cleanupTestCase()
{
    // The driver holds a reference to the station, so it is destroyed first.
    m_editors.reset();
    m_station.reset();
}

void clEditorTestCase::init()
{
    QVERIFY(m_station->prepareTest());
}

void clEditorTestCase::cleanup()
{
    m_editors->closeAll();
    // Fails the test if any editor is still registered after closeAll.
    QVERIFY(!moCommon::instance()->hasOpenEditDialogs());
}

clDB *clEditorTestCase::db() const
{
    return m_station->db();
}

QVariant clEditorTestCase::serverColumn(int resNr, const QString &column) const
{
    // The column text goes into the SQL unquoted, so it may be any expression over treservation.
    return m_station->serverValue("SELECT " + column + " FROM treservation WHERE res_nr=?", {resNr});
}

QString clEditorTestCase::netSavedByOk(QWidget *editor, int resNr) const
{
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
    // Returns an empty string if the editor is not hidden within qWaitFor's timeout. Otherwise the
    // net comes back with two decimals, so 85.2 reads "85.20".
    if (!QTest::qWaitFor([editor] { return !editor->isVisible(); }))
        return QString();
    return m_station->serverValue(QStringLiteral("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?"),
                                  {resNr})
        .toString();
}

int clEditorTestCase::makeStay(int bedIndex, int dayOffset, const QString &deposit)
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict record = m_station->newRecord(bedIndex, 1, dayOffset, 2, guest);
    if (!deposit.isEmpty())
        record = m_station->withPayment(record, deposit, "deposit");
    const int number = db()->UpdateReservation(record, 0);
    // A failed save reads as 0.
    return number > 0 ? number : 0;
}

QByteArray clEditorTestCase::storeCard(int resNr)
{
    m_station->useUser("admin", true);
    const QByteArray stored =
        m_station->submitForm("addstripecustomer.php", {{"res_nr", QString::number(resNr)}},
                              {{"cardholder", "Tess Tester"}, {"cardnumber", "5555555555554444"}, {"expiry", "11/29"}});
    // Brings the changes made on the server by the form into the local database.
    m_station->applyServerChanges();
    return stored;
}

QString clEditorTestCase::serverPaid(int resNr) const
{
    // With no payments IFNULL gives "0.00" rather than NULL.
    return m_station
        ->serverValue("SELECT printf('%.2f', IFNULL(SUM(betrag), 0)) FROM tzahlung JOIN treservation"
                      " ON id_reservation=reservation_id WHERE res_nr=?",
                      {resNr})
        .toString();
}

QString clEditorTestCase::serverCharges(int resNr) const
{
    return m_station
        ->serverValue("SELECT group_concat(paymenttype || '|' || betrag || '|' || ptext) FROM scharge WHERE res_nr=?",
                      {resNr})
        .toString();
}

QList<int> clEditorTestCase::makeGroupOfThree(int dayOffset)
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    QList<int> numbers;
    for (int member = 0; member < 3; ++member) {
        // Member n is placed on bed index n and starts n days after dayOffset.
        clReservationDict record = m_station->newRecord(member, 1, dayOffset + member, 2, guest);
        numbers << db()->UpdateReservation(record, 0);
    }
    const int head = db()->GetReservation(numbers.first()).value("reservation_id").toInt();
    for (int number : numbers) {
        clReservationDict record = db()->GetReservation(number);
        // The head also gets itself as its parent, and the whole list is dropped if any update
        // returns a different number.
        record.insert("id_parent", head);
        if (db()->UpdateReservation(record, 0) != number)
            return {};
    }
    return numbers;
}
