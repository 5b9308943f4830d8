/*
 * Qt Test case for the editor's price box on the fixture's reservation 100. init builds a fresh
 * house database with guests and a high edit limit, adds an extras link with quantity 0, loads the
 * lookup lists, and opens and shows the editor. One test recomputes net, extras, total and open
 * amount from the editor's record with exact decimal arithmetic and compares them with the
 * displayed, rounded fields. The other types a quantity into the extras table and checks whether
 * it was refused, stored, and reflected in the total.
 */
#include "DlgEditReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clResFixture.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

// The price box of the editor on a reservation with agreed nightly prices,
// a conflict, extras and payments: what it shows is the record's amounts
// added exactly, and a quantity typed into the extras table moves it.
class tst_editortotals : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void totalsOfAReservation();
    void typedExtraQuantity_data();
    void typedExtraQuantity();

private:
    QString shown(const char *name) const;
    void typeQuantity(int row, const QString &text);

    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<DlgEditReservation> m_editor;
};

void tst_editortotals::init()
{
    m_test = clResFixture::openHouse();
    QVERIFY(m_test->isOpen());
    clResFixture(*m_test).guests();
    // The fixture's stay lies in the past; it stays editable here.
    m_test->insert("thostelsetting", {{"key", "DbLLevelReservationEditLimit"}, {"value", "100000"}});
    m_test->insert("tzusatz_x_reservation", {{"id_reservation", 1}, {"id_zusatzleistung", 1}, {"anzahl", 0}});
    moCommon::instance()->setHostelId(1);
    moCommon::instance()->loadLookupLists();
    m_editor.reset(new DlgEditReservation);
    m_editor->openExisting(100);
    m_editor->show();
}

void tst_editortotals::cleanup()
{
    // The editor is destroyed before the database it reads from.
    m_editor.reset();
    m_test.reset();
}

QString tst_editortotals::shown(const char *name) const
{
    return m_editor->findChild<QLineEdit *>(QLatin1String(name))->text();
}

void tst_editortotals::totalsOfAReservation()
{
    const clReservationDict &record = m_editor->reservationRecord();
    const QString net = clDB::SumPersonPrices(record);
    QString extras = "0.00";
    // clKeyIndex walks the suffixes 0, 1, 2… until a zusatzleistung_id key is missing. Extras with
    // a quantity of zero or less add nothing.
    for (clKeyIndex j; record.contains("zusatzleistung_id" + j.text()); j++) {
        if (record.value("z_anzahl" + j.text()).toDouble() > 0)
            extras = clDecimalString::add(extras, clDecimalString::multiply(
                                                      record.value("z_anzahl" + j.text()).toString(),
                                                      record.value("z_preis" + j.text()).toString()));
    }
    const QString total = clDecimalString::add(net, extras);
    // Sums stay exact and only the displayed values are rounded, whereas openAmount is compared
    // unrounded.
    QCOMPARE(shown("lineEditPreiseNetto"), clDecimalString::roundDefault(net));
    QCOMPARE(shown("lineEditPreiseZusatz"), clDecimalString::roundDefault(extras));
    QCOMPARE(shown("lineEditPreiseTotal"), clDecimalString::roundDefault(total));
    // The fixture's payments add up to 35.00.
    QCOMPARE(shown("lineEditPreiseBezahlt"), QString("35.00"));
    QCOMPARE(shown("lineEditPreiseOffen"),
             clDecimalString::roundDefault(clDecimalString::subtract(total, "35.00")));
    QCOMPARE(m_editor->openAmount(), clDecimalString::subtract(total, "35.00"));
    // Loading and showing the totals must not mark the editor as modified.
    QVERIFY(!m_editor->isModified());
}

void tst_editortotals::typeQuantity(int row, const QString &text)
{
    auto *table = m_editor->findChild<QTableView *>("tableViewZusatzleistungen");
    const QModelIndex cell = table->model()->index(row, 1);
    const QPoint centre = table->visualRect(cell).center();
    // A click selects the cell, and the double click opens the delegate's QLineEdit inside the
    // viewport. selectAll makes the typed text replace the old quantity, and Return commits it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

void tst_editortotals::typedExtraQuantity_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused");

    // A comma decimal is stored with a point. Text and exponent notation are refused with a
    // message, and the stored quantity stays "0".
    QTest::newRow("comma") << "2,5" << "2.5" << false;
    QTest::newRow("no number") << "zwei" << "0" << true;
    QTest::newRow("exponent") << "1e3" << "0" << true;
}

void tst_editortotals::typedExtraQuantity()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    // The answer script records the refusal message shown for a bad quantity.
    clAnswerScript answers;
    const clReservationDict &record = m_editor->reservationRecord();
    int row = -1;
    // The key index of extra 1 is taken as its row in the table.
    for (clKeyIndex j; record.contains("zusatzleistung_id" + j.text()); j++) {
        if (record.value("zusatzleistung_id" + j.text()).toInt() == 1)
            row = j.number();
    }
    QVERIFY(row >= 0);
    const QString before = shown("lineEditPreiseTotal");
    typeQuantity(row, typed);
    // The table hands the typed text over once the event loop runs.
    QTRY_COMPARE(answers.shown().size() + int(m_editor->isModified()), 1);
    QCOMPARE(answers.shown().size(), refused ? 1 : 0);
    QCOMPARE(record.value("z_anzahl" + QString::number(row)).toString(), stored);
    QCOMPARE(m_editor->isModified(), !refused);
    if (refused) {
        QCOMPARE(shown("lineEditPreiseTotal"), before);
    } else {
        // An accepted quantity adds stored × price to the previous total, and the window title
        // gains " *".
        const QString line = clDecimalString::multiply(stored, record.value("z_preis" + QString::number(row)).toString());
        QCOMPARE(shown("lineEditPreiseTotal"),
                 clDecimalString::roundDefault(clDecimalString::add(before, line)));
        QVERIFY(m_editor->windowTitle().endsWith(" *"));
    }
}

QTEST_MAIN(tst_editortotals)
#include "tst_editortotals.moc"
