#include "DlgEditReservation.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"

#include <QLineEdit>
#include <QtTest>

// A price typed into the person panel and the editor then closed, by
// Escape or by the window's own button, before the field was left: the
// desk is asked about its change as about any other, or the price is
// stored; it is never dropped without a word.
class tst_typedpriceonclose : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void typedPriceIsNotDroppedOnClose_data();
    void typedPriceIsNotDroppedOnClose();
};

void tst_typedpriceonclose::typedPriceIsNotDroppedOnClose_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape") << 100 << true;
    QTest::newRow("window closed") << 110 << false;
}

// One person for two nights at 20.00 a night; 27.00 typed as her price.
void tst_typedpriceonclose::typedPriceIsNotDroppedOnClose()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, byEscape);
    const int resNr = makeStay(0, dayOffset);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    ReservationPersonenView *view = editor->personsTable();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    auto *price = editor->findChild<QLineEdit *>("lineEditPersonPrice");
    QCOMPARE(price->text(), QString("20.00"));
    QVERIFY(clEditorDriver::enterField(price, false));
    price->selectAll();
    QTest::keyClicks(price, "27");

    const int shownBefore = m_station->answers().shown().size();
    if (byEscape)
        QTest::keyClick(price, Qt::Key_Escape);
    else
        editor->close();

    bool asked = false;
    for (const clMessageQuestion &question : m_station->answers().shown().mid(shownBefore))
        asked = asked || question.text.contains(DlgEditReservation::tr("MessageCheckSave"));
    const QString stored = m_station
                               ->serverValue("SELECT printf('%.2f', p.preis) FROM tperson p JOIN treservation r ON "
                                             "p.id_reservation=r.reservation_id WHERE r.res_nr=?",
                                   {resNr})
                               .toString();
    QVERIFY2(asked || stored == "27.00", qPrintable(QStringLiteral("nothing asked, the server holds %1").arg(stored)));
}

QTEST_MAIN(tst_typedpriceonclose)
#include "tst_typedpriceonclose.moc"
