#include "DlgEditReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QtTest>

// The question a new booking shorter than the minimum stay asks, answered
// at the desk with Escape: Escape books nothing.
class tst_minimumstayescape : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void escapeBooksNothing_data();
    void escapeBooksNothing();
};

void tst_minimumstayescape::escapeBooksNothing_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de") << "de" << 360;
    QTest::newRow("en") << "en" << 366;
}

// Two nights on a bed whose contingent asks for at least five: the real
// question comes up and the receptionist presses Escape. No editor opens
// and the server holds no reservation on the bed and night.
void tst_minimumstayescape::escapeBooksNothing()
{
    QFETCH(QString, language);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    const int bed = m_station->beds().at(11);
    const QVariant category = db()->QueryValue("SELECT id_preiskat FROM tbett JOIN tzimmer ON id_zimmer=zimmer_id"
                                               " WHERE bett_id=?",
                                               {bed});
    const QVariant onlineGroup = db()->QueryValue("SELECT id_online_gr FROM tdatum WHERE datum=?",
                                                  {dateKeyText(arrival).toInt()});
    QVERIFY(db()->ExecSQL("INSERT INTO tkontingent (kontingent_id, id_online_gr, id_preiskat, min_nacht)"
                          " VALUES (9911, ?, ?, 5)",
                          {onlineGroup, category}));
    const QString question = DlgEditReservation::tr("MinStayGreaterThanDauer?");
    m_station->answers().keys.insert(question, Qt::Key_Escape);
    const int editorsBefore = moCommon::instance()->resHolders().size();

    const bool opened = moCommon::instance()->NewReservation(arrival, 2, {bed});
    QVERIFY(db()->ExecSQL("DELETE FROM tkontingent WHERE kontingent_id=9911"));
    m_station->answers().keys.remove(question);
    bool asked = false;
    for (const clMessageQuestion &shown : m_station->answers().shown())
        asked |= shown.text == question;
    QVERIFY(asked);
    QVERIFY(!opened);
    QCOMPARE(moCommon::instance()->resHolders().size(), editorsBefore);
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tbelegung JOIN tdatum ON datum_id=id_datum"
                               " WHERE id_bett=? AND datum=?",
                               {bed, dateKeyText(arrival).toInt()})
                 .toInt(),
             0);
}

QTEST_MAIN(tst_minimumstayescape)
#include "tst_minimumstayescape.moc"
