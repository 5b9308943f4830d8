#include "clDB.h"
#include "clKeyIndex.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"

#include <QtTest>

#include <memory>

// Keeping this station's version of a disputed field, as the conflict
// list's "Save my version" does, stores that field onto what the server
// holds now. A field this station changed offline, which the replay stored
// beside the listed one and the other desk changed again afterwards, is no
// part of the choice: the other desk's later value stays.
class tst_keepminekeepslaterchange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void reservationField_data();
    void reservationField();
    void guestField();

private:
    clDB *db() const { return m_station->db(); }
    QString extraKey(const clDict &record) const;
    void setField(clDict &record, const QString &field, const QString &value);
    QString fieldOnServer(int resNr, const QString &field);
    clOfflineConflict onlyConflict();

    std::unique_ptr<clReplayStation> m_station;
    int m_round = 0;
    int m_breakfast = 0;
};

void tst_keepminekeepslaterchange::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    m_breakfast = db()->QueryValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'").toInt();
    QVERIFY(m_breakfast > 0);
}

void tst_keepminekeepslaterchange::cleanupTestCase()
{
    m_station.reset();
}

void tst_keepminekeepslaterchange::init()
{
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
}

QString tst_keepminekeepslaterchange::extraKey(const clDict &record) const
{
    for (clKeyIndex j; record.contains("zusatzleistung_id" + j.text()); j++) {
        if (record.value("zusatzleistung_id" + j.text()).toInt() == m_breakfast)
            return "z_anzahl" + j.text();
    }
    return QString();
}

// "breakfast": the quantity of breakfasts; otherwise a head column.
void tst_keepminekeepslaterchange::setField(clDict &record, const QString &field, const QString &value)
{
    const QString key = field == "breakfast" ? extraKey(record) : field;
    QVERIFY2(!key.isEmpty(), qPrintable(field));
    record.insert(key, value);
}

QString tst_keepminekeepslaterchange::fieldOnServer(int resNr, const QString &field)
{
    if (field != "breakfast")
        return m_station->serverValue(QString("SELECT IFNULL(%1, '') FROM treservation WHERE res_nr=?").arg(field), {resNr})
            .toString();
    return QString::number(m_station
                               ->serverValue("SELECT IFNULL(SUM(anzahl), 0) FROM tzusatz_x_reservation x"
                                             " JOIN treservation r ON x.id_reservation=r.reservation_id"
                                             " WHERE r.res_nr=? AND x.id_zusatzleistung=?",
                                             {resNr, m_breakfast})
                               .toDouble());
}

clOfflineConflict tst_keepminekeepslaterchange::onlyConflict()
{
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    return listed.size() == 1 ? listed.first() : clOfflineConflict();
}

void tst_keepminekeepslaterchange::reservationField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("mine");

    QTest::newRow("breakfasts") << "breakfast" << "6";
    QTest::newRow("arrival time") << "ankunftszeit" << "18:30:00";
}

// Two adults for two nights with four breakfasts; desk2 writes "remark B".
// Offline, this station writes "remark A" and orders two more breakfasts
// (or sets an arrival time). The replay stores the breakfasts and lists the
// remarks. Desk2 then puts the breakfasts back (the guests no longer want
// them). Keeping this station's remark must not bill those breakfasts
// again: either the remark goes onto desk2's latest version, or the entry
// is listed again against it.
void tst_keepminekeepslaterchange::reservationField()
{
    QFETCH(QString, field);
    QFETCH(QString, mine);

    clDict booked = m_station->newRecord(0, 2, 6 * ++m_round, 2);
    booked.insert("bemerkung", "booked online");
    booked.insert("zusatzleistung_id0", m_breakfast);
    booked.insert("z_anzahl0", 4);
    const int resNr = db()->UpdateReservation(booked, 0);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    const QString before = fieldOnServer(resNr, field);

    clDict theirs = db()->GetReservation(resNr);
    theirs.insert("bemerkung", "remark B");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    m_station->goOffline("internet down");
    clDict record = db()->GetReservation(resNr);
    record.insert("bemerkung", "remark A");
    setField(record, field, mine);
    clDB::MarkPaid(record);
    QCOMPARE(db()->UpdateReservation(record, 0), resNr);
    QVERIFY(m_station->reconnect());
    const clOfflineConflict listed = onlyConflict();
    QCOMPARE(int(listed.kind), int(clOfflineConflict::Change));
    const QString stored = fieldOnServer(resNr, field);
    QVERIFY2(stored == mine || stored == QString::number(mine.toDouble()), qPrintable(stored));

    m_station->applyServerChanges();
    clDict putBack = db()->GetReservation(resNr);
    setField(putBack, field, before);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", putBack)));
    QCOMPARE(fieldOnServer(resNr, field), before);

    listed.takeMine(*db());
    QVERIFY(m_station->remote()->IsOnline(0));
    QCOMPARE(fieldOnServer(resNr, field), before);
    const QList<clOfflineConflict> left = clOfflineConflict::all(*db());
    if (fieldOnServer(resNr, "bemerkung") != "remark A")
        QCOMPARE(left.size(), 1);
    else
        QCOMPARE(left.size(), 0);
}

// The same for a guest: this station writes "note A" and a birth date
// offline, desk2 "note B"; the replay stores the birth date and lists the
// notes; desk2 then puts the birth date back. Keeping this station's note
// leaves the birth date as desk2 left it.
void tst_keepminekeepslaterchange::guestField()
{
    clGuestDict guest = {{"gast_id", 0},           {"name", "Probegast"}, {"vorname", "Ilse"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", ""}, {"bemerkungen", "online"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr > 0);
    m_station->applyServerChanges();
    const auto onServer = [&](const QString &column) {
        return m_station->serverValue(QString("SELECT %1 FROM tgast WHERE gast_id=?").arg(column), {guestNr})
            .toString();
    };
    clGuestDict theirs = db()->withEncipheredFields(db()->GetGast(guestNr));
    theirs.insert("bemerkungen", "note B");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", theirs)));

    m_station->goOffline("internet down");
    clDict mine = db()->GetGast(guestNr);
    mine.insert("bemerkungen", "note A");
    mine.insert("geburtsdatum", "19790101");
    QCOMPARE(db()->UpdateGast(mine), guestNr);
    QVERIFY(m_station->reconnect());
    const clOfflineConflict listed = onlyConflict();
    QCOMPARE(int(listed.kind), int(clOfflineConflict::GuestChange));
    QCOMPARE(onServer("geburtsdatum"), QString("19790101"));

    m_station->applyServerChanges();
    clGuestDict putBack = db()->withEncipheredFields(db()->GetGast(guestNr));
    putBack.insert("geburtsdatum", "19800808");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", putBack)));
    QCOMPARE(onServer("geburtsdatum"), QString("19800808"));

    listed.takeMine(*db());
    QVERIFY(m_station->remote()->IsOnline(0));
    QCOMPARE(onServer("geburtsdatum"), QString("19800808"));
    const QList<clOfflineConflict> left = clOfflineConflict::all(*db());
    if (onServer("bemerkungen") != "note A")
        QCOMPARE(left.size(), 1);
    else
        QCOMPARE(left.size(), 0);
}

QTEST_MAIN(tst_keepminekeepslaterchange)
#include "tst_keepminekeepslaterchange.moc"
