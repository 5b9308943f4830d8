/*
 * Checks that every kind of kept conflict entry whose other side has no known station or time
 * reads in plain words, in English and in German. Each data row names a language and an entry;
 * toldInWords loads that language, builds the entry's text through listedText, and checks it.
 * listedText either stores a bed refusal, asks for the reopen question, or fills an offline
 * conflict with a station and time on this side only. All rows share one station and one
 * reservation, made once in initTestCase before any row runs.
 */
#include "clCrossChange.h"
#include "clDB.h"
#include "clLocalTransaction.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"

#include <QtTest>

#include <memory>

// Entries kept before the station and time of a send or a version were
// kept, and servers that do not say who stored a record, leave them
// unknown. The desk reads that in plain words, never "(unknown)" in
// brackets as if it were a station's name.
class tst_unknownstationtexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void toldInWords_data();
    void toldInWords();

private:
    // Every database call below goes through the replay station, so this is valid only between
    // initTestCase and cleanupTestCase.
    clDB *db() const { return m_station->db(); }
    QString listedText(const QString &entry);
    // Builds an entry of the given kind whose other side carries no station; when timed is false
    // it carries no time either.
    QString toldByServerNamingNobody(clOfflineConflict::Kind kind, bool timed);

    // Owns the replay station for the whole run; cleanupTestCase releases it.
    std::unique_ptr<clReplayStation> m_station;
    // Number of the reservation stored in initTestCase; stays 0 until then, and every entry except
    // the bed conflict reads it back.
    int m_number = 0;
};

void tst_unknownstationtexts::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
    QVERIFY(m_station->prepareTest());
    clReservationDict online = m_station->newRecord(0, 1, 14, 2);
    // UpdateReservation returns the stored number, and anything not above zero fails the run
    // before any row tries to read it.
    m_number = db()->UpdateReservation(online, 0);
    QVERIFY(m_number > 0);
    // Applied once, before any row reads the reservation back through GetReservation.
    m_station->applyServerChanges();
}

void tst_unknownstationtexts::cleanupTestCase()
{
    m_station.reset();
}

// The text the desk reads for an entry as this station kept it: a change
// whose replayed send the server refused, a choice it refused against a
// version nobody is named for, or a refused second send of a bed conflict.
QString tst_unknownstationtexts::listedText(const QString &entry)
{
    if (entry == "bed conflict") {
        // Emptying the table first leaves -7 as its only row, so the lookup below cannot pick up
        // an earlier refusal.
        db()->ExecSQL("DELETE FROM ltbedrefusal");
        db()->ExecSQL("INSERT INTO ltbedrefusal (res_nr, reason, told) VALUES (?, 'bed locked', 0)", {-7});
        // If no refusal comes back for -7, value yields an empty string and the row fails on its
        // expected text.
        return clOfflineConflict::bedConflictRefusals(*db()).value(-7);
    }
    if (entry == "reopen question")
        return clCrossChange::listedReopenQuestion(m_number, db()->GetReservation(m_number), QString(),
                                                   "2026-12-15 10:15:00", "desk1, 2026-12-15 09:30");
    const QMap<QString, clOfflineConflict::Kind> told = {{"reopened there", clOfflineConflict::ReopenedThere},
                                                         {"credit on cancelled", clOfflineConflict::CreditOnCancelled},
                                                         {"guest kept", clOfflineConflict::GuestKept},
                                                         {"guest gone", clOfflineConflict::GuestDeletedThere},
                                                         {"guest refused", clOfflineConflict::GuestRefused}};
    // Of an entry of an earlier form, which kept no time either.
    QString kindOf = entry;
    // For example, "credit on cancelled, earlier form" becomes "credit on cancelled" with timed
    // false, so its other side gets no time.
    const bool timed = !kindOf.endsWith(", earlier form");
    kindOf.remove(", earlier form");
    if (told.contains(kindOf))
        return toldByServerNamingNobody(told.value(kindOf), timed);
    // Any entry not matched above, such as "replayed send" or "refused choice", lands here as a
    // plain change conflict.
    clOfflineConflict kept;
    kept.kind = clOfflineConflict::Change;
    kept.number = m_number;
    kept.mine = db()->GetReservation(m_number);
    // The note makes this station's version differ from the server's copy read back on the next
    // line.
    kept.mine.insert("bemerkung", "here: late arrival");
    // The server's side gets no station and no time, so the text has to tell both as not known.
    kept.theirs = db()->GetReservation(m_number);
    kept.myStation = "desk1";
    kept.myTime = "2026-12-15 09:30:00";
    // Only the key of the refusal differs: a replayed send is refused under replay_refused, while
    // a refused choice is refused under error.
    if (entry == "replayed send")
        kept.refusal = {{"replay_refused", "bed locked"}};
    else
        kept.refusal = {{"error", "bed locked"}};
    return kept.explanation();
}

// An entry whose other side the server told without its station; of a
// guest's, the guest of the reservation. A guest's refused save kept
// before this station's name was kept with it names no station either.
QString tst_unknownstationtexts::toldByServerNamingNobody(clOfflineConflict::Kind kind, bool timed)
{
    clOfflineConflict kept;
    kept.kind = kind;
    kept.number = m_number;
    kept.mine = db()->GetReservation(m_number);
    // Starts as a copy of this side and then differs only by the two fields inserted below.
    kept.theirs = kept.mine;
    kept.theirs.insert(QStringLiteral("credit"), QStringLiteral("30.00"));
    kept.theirs.insert(QStringLiteral("error"), QStringLiteral("guest locked"));
    // An empty time stands for an entry of the earlier form, which kept none.
    kept.theirTime = timed ? "2026-12-15 10:15:00" : QString();
    // A guest's refused save is the only kind built with no station on this side either.
    kept.myStation = kind == clOfflineConflict::GuestRefused ? QString() : QStringLiteral("desk1");
    // A deleted guest is checked through the text listed again, not through the explanation.
    if (kind == clOfflineConflict::GuestDeletedThere)
        return kept.listedAgainText();
    return kept.explanation();
}

void tst_unknownstationtexts::toldInWords_data()
{
    // Each row gives a language, an entry for listedText, and a piece of text that must appear in
    // what the desk reads.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("told");
    QTest::newRow("replayed send, en")
        << "en" << "replayed send"
        << "the server refused it (which station sent it, and when, is not known); its reason: bed locked";
    QTest::newRow("replayed send, de")
        << "de" << "replayed send"
        << "der Server lehnte sie ab (welche Station sie wann gesendet hat, ist nicht bekannt); sein Grund: "
           "bed locked";
    QTest::newRow("bed conflict, en")
        << "en" << "bed conflict"
        << "the server refused it (which station sent it, and when, is not known); its reason: bed locked";
    QTest::newRow("bed conflict, de")
        << "de" << "bed conflict"
        << "der Server lehnte sie ab (welche Station sie wann gesendet hat, ist nicht bekannt); sein Grund: "
           "bed locked";
    QTest::newRow("refused choice, en") << "en" << "refused choice"
                                        << "The server keeps the version of an unknown station, time not known.";
    QTest::newRow("refused choice, de")
        << "de" << "refused choice"
        << "Der Server behält die Fassung von einer unbekannten Station, Zeitpunkt nicht bekannt.";
    // Uses the same entry as the refused choice rows and checks a different part of its text.
    QTest::newRow("other side, en") << "en" << "refused choice"
                                    << "Saved at the other station: station and time not known.";
    QTest::newRow("other side, de") << "de" << "refused choice"
                                    << "Gespeichert an der anderen Station: Station und Zeitpunkt nicht bekannt.";
    QTest::newRow("reopened there, en") << "en" << "reopened there"
        << "another station, which the server does not name, opened it again on";
    QTest::newRow("reopened there, de") << "de" << "reopened there"
        << "eine andere Station, die der Server nicht nennt, hat sie am";
    QTest::newRow("credit on cancelled, en") << "en" << "credit on cancelled"
        << "which another station cancelled (";
    QTest::newRow("credit on cancelled, de") << "de" << "credit on cancelled"
        << "die eine andere Station storniert hat (";
    QTest::newRow("guest kept, en") << "en" << "guest kept"
        << "by a station the server does not name;";
    QTest::newRow("guest kept, de") << "de" << "guest kept"
        << "von einer Station, die der Server nicht nennt;";
    QTest::newRow("guest gone, en") << "en" << "guest gone"
        << "a station the server does not name deleted the guest at";
    QTest::newRow("guest gone, de") << "de" << "guest gone"
        << "Eine Station, die der Server nicht nennt, hat den Gast am";
    QTest::newRow("guest refused, en") << "en" << "guest refused"
        << "Typed offline (station and time not known)";
    QTest::newRow("guest refused, de") << "de" << "guest refused"
        << "Offline erfasst (Station und Zeitpunkt nicht bekannt)";
    // Earlier-form rows expect the missing time to be told in words as well, not left out of the
    // sentence.
    QTest::newRow("reopened there, earlier form, en") << "en" << "reopened there, earlier form"
        << "another station, which the server does not name, opened it again; the server names no time either.";
    QTest::newRow("reopened there, earlier form, de") << "de" << "reopened there, earlier form"
        << "die der Server nicht nennt, hat sie wieder geöffnet; auch den Zeitpunkt nennt er nicht.";
    QTest::newRow("credit on cancelled, earlier form, en") << "en" << "credit on cancelled, earlier form"
        << "which another station cancelled (the server names neither the station nor the time).";
    QTest::newRow("credit on cancelled, earlier form, de") << "de" << "credit on cancelled, earlier form"
        << "die eine andere Station storniert hat (der Server nennt weder die Station noch den Zeitpunkt).";
    QTest::newRow("reopen question, en") << "en" << "reopen question"
        << "at a station the server does not name. Open it again";
    QTest::newRow("reopen question, de") << "de" << "reopen question"
        << "an einer Station storniert, die der Server nicht nennt. Mit Ihrer Fassung";
}

void tst_unknownstationtexts::toldInWords()
{
    QFETCH(QString, language);
    QFETCH(QString, entry);
    QFETCH(QString, told);
    // Kept for the whole row; the German rows depend on the texts below coming out in the row's
    // language while this object lives.
    const clProgramLanguage speaking(language);
    // On failure, the language file's path is printed.
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const QString text = listedText(entry);
    // Brackets around an unknown name are refused in both languages, whatever the row.
    QVERIFY2(!text.contains("(unknown)") && !text.contains("(unbekannt)"), qPrintable(text));
    // Doubled spaces, spaces before punctuation, and empty brackets are what a missing station or
    // time leaves when it is dropped from a sentence without rewording it.
    for (const char *gap : {"  ", " .", " ,", " ;", "( ", "()"})
        QVERIFY2(!text.contains(gap), qPrintable(text));
    // Only a piece of the text is checked, so each row stays valid if the rest of the sentence is
    // worded differently.
    QVERIFY2(text.contains(told), qPrintable(text));
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_unknownstationtexts)
#include "tst_unknownstationtexts.moc"
