#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgSplitReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clGroupMenu.h"
#include "clMoneyOracle.h"
#include "clReplayStation.h"
#include "modalDialogs.h"
#include "moCommon.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

// Two reservations of a group for the same three nights, each paid a
// deposit on a day of its own: the first holds a person whose prices were
// agreed night by night (30.00, 31.00, 35.00), the second a person at an
// agreed 24.00 a night and breakfast. The desk combines them in the group
// dialog and splits the combined stay again, by date after the first night,
// by persons or into single nights. Every part's person costs the mean of
// her own nights' prices, each payment stays one entry on the day it was
// taken, and the takings of those days and of today read as before.
class tst_combinethensplit : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void combinedThenSplitKeepsPricesAndPayments_data();
    void combinedThenSplitKeepsPricesAndPayments();

private:
    // The two reservations in one group; none when they could not be stored.
    QList<int> makePair(int dayOffset);
    // The group dialog beside an editor of resNr; none when not shown.
    DlgGroupingReservationBase *groupDialog(int resNr);
    // The price the server holds for the person on the bed, with two decimals.
    QString personPrice(int resNr, int bed) const;
    // Of the reservations given and those stored after number last, the
    // ones not cancelled.
    QList<int> activeOf(const QList<int> &numbers, int last) const;
    // The takings lists of the deposits' days and of today, each row
    // without the reservation it is booked on (a combination moves a
    // payment onto the combined reservation), and without the credit a
    // split moves to its parts, which the list prints as moved and leaves
    // out of its total.
    QList<QVector<QStringList>> takings() const;
};

namespace {

const clMoneyOracle::Nights agreedNights = {3000, 3100, 3500};
const qint64 flatNight = 2400;
// The deposits are dated apart: 2030-03-17 and two days later.
const qint64 firstTaken = 1900000000;
const qint64 secondTaken = firstTaken + 2 * 86400;

} // namespace

void tst_combinethensplit::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

QList<int> tst_combinethensplit::makePair(int dayOffset)
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict first = m_station->withPayment(m_station->newRecord(0, 1, dayOffset, 3, guest), "50.00", "deposit one");
    first.insert("preis0", "32.00");
    first.insert("pricePerNight0", "[30.00,31.00,35.00]");
    clDict second = m_station->withPayment(m_station->newRecord(1, 1, dayOffset, 3, guest), "40.00", "deposit two");
    second.insert("preis0", "24.00");
    second.insert("p_datum0", QString::number(secondTaken));
    second.insert("zusatzleistung_id0",
                  m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'"));
    second.insert("z_anzahl0", "3");
    const QList<int> pair = {db()->UpdateReservation(first, 0), db()->UpdateReservation(second, 0)};
    if (pair.contains(0) || pair.contains(-1))
        return {};
    const int head = db()->GetReservation(pair.first()).value("reservation_id").toInt();
    for (int number : pair) {
        clReservationDict record = db()->GetReservation(number);
        record.insert("id_parent", head);
        if (db()->UpdateReservation(record, 0) != number)
            return {};
    }
    return pair;
}

DlgGroupingReservationBase *tst_combinethensplit::groupDialog(int resNr)
{
    DlgEditReservation *editor = m_editors->open(resNr);
    if (editor)
        clEditorDriver::showGroupDialog(editor);
    return editor ? editor->groupingDialog() : nullptr;
}

QString tst_combinethensplit::personPrice(int resNr, int bed) const
{
    return m_station
        ->serverValue("SELECT printf('%.2f', p.preis) FROM tperson p JOIN tbelegung b ON b.id_person=p.person_id"
                      " JOIN treservation r ON r.reservation_id=p.id_reservation WHERE r.res_nr=? AND b.id_bett=?",
                      {resNr, bed})
        .toString();
}

QList<int> tst_combinethensplit::activeOf(const QList<int> &numbers, int last) const
{
    QList<int> active;
    for (const QString &number :
         m_station->serverValue("SELECT group_concat(res_nr, ' ') FROM treservation WHERE status<>5 AND res_nr>?",
                                {last})
             .toString()
             .split(' ', Qt::SkipEmptyParts))
        active << number.toInt();
    for (int number : numbers) {
        if (serverColumn(number, "status").toInt() != 5)
            active << number;
    }
    return active;
}

QList<QVector<QStringList>> tst_combinethensplit::takings() const
{
    const auto day = [](qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds).date(); };
    QList<QVector<QStringList>> lists;
    for (const QDate &taken : {day(firstTaken), day(secondTaken), QDate::currentDate()}) {
        QVector<QStringList> rows;
        for (QStringList row : m_station->serverPaymentsList(taken)) {
            row.removeAt(1);
            if (row.value(2) != QLatin1String("Credit moved"))
                rows << row;
        }
        lists << rows;
    }
    return lists;
}

void tst_combinethensplit::combinedThenSplitKeepsPricesAndPayments_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("mode");
    // The persons the parts hold together: each part of a split by date or
    // into nights holds both.
    QTest::addColumn<int>("placedPersons");
    QTest::newRow("by date") << 200 << "radioButtonAnkunft" << 4;
    QTest::newRow("by persons") << 210 << "radioButtonPersonen" << 2;
    QTest::newRow("into nights") << 220 << "radioButtonEveryNight" << 6;
}

void tst_combinethensplit::combinedThenSplitKeepsPricesAndPayments()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, mode);
    QFETCH(int, placedPersons);
    const QList<int> pair = makePair(dayOffset);
    QCOMPARE(pair.size(), 2);
    const QList<int> beds = m_station->beds().mid(0, 2);
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    const QList<QVector<QStringList>> takenBefore = takings();

    DlgGroupingReservationBase *dialog = groupDialog(pair.first());
    QVERIFY(dialog);
    dialog->tableViewReservationGroup()->selectAll();
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    clGroupMenu::choose(dialog, pair.first(), DlgGroupingReservationBase::tr("Combine"));
    const auto last = [this] { return m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt(); };
    QList<int> members = activeOf(pair, last());
    QCOMPARE(members.size(), 1);
    const int combined = members.first();
    QCOMPARE(serverPaid(combined), QStringLiteral("90.00"));
    QCOMPARE(personPrice(combined, beds.at(0)), clMoneyOracle::text(clMoneyOracle::mean(agreedNights)));
    QCOMPARE(personPrice(combined, beds.at(1)), clMoneyOracle::text(flatNight));
    QVERIFY(takings() == takenBefore);
    m_editors->closeAll();

    dialog = groupDialog(combined);
    QVERIFY(dialog);
    whenShown<DlgSplitReservation>([mode, arrival](DlgSplitReservation *split) {
        split->findChild<QRadioButton *>(mode)->setChecked(true);
        if (mode == QLatin1String("radioButtonAnkunft"))
            split->findChild<clDateEditWithPopup *>("dateEditAnkunft")->setDate(arrival.addDays(1));
        QTest::mouseClick(split->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
    });
    const int lastBefore = last();
    clGroupMenu::choose(dialog, combined, DlgGroupingReservationBase::tr("Split"));
    members = activeOf({combined}, lastBefore);
    QVERIFY(members.size() > 1);

    qint64 paid = 0;
    int placed = 0;
    for (int member : qAsConst(members)) {
        const clMoneyOracle::Stay stay = clMoneyOracle(*m_station).stay(member);
        const int first = int(arrival.daysTo(stay.arrival));
        const QString agreed = personPrice(member, beds.at(0));
        const QString flat = personPrice(member, beds.at(1));
        placed += (agreed.isEmpty() ? 0 : 1) + (flat.isEmpty() ? 0 : 1);
        if (!agreed.isEmpty())
            QCOMPARE(agreed, clMoneyOracle::text(clMoneyOracle::mean(agreedNights.mid(first, stay.nights))));
        if (!flat.isEmpty())
            QCOMPARE(flat, clMoneyOracle::text(flatNight));
        paid += clMoneyOracle(*m_station).payments(member);
    }
    QCOMPARE(placed, placedPersons);
    QCOMPARE(clMoneyOracle::text(paid), QStringLiteral("90.00"));
    QVERIFY(takings() == takenBefore);
    m_station->answers().answers.clear();
}

QTEST_MAIN(tst_combinethensplit)
#include "tst_combinethensplit.moc"
