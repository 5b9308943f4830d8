#include "clDateEditWithPopup.h"
#include "clDateTyping.h"
#include "clMessageQuestion.h"
#include "clMsgBox.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QtTest>

// A birth date typed with a two-digit year, as a receptionist copies it
// from a card, into the field every window uses for a person's birth date.
// Its year lies behind: a day of this year's calendar that has not come yet
// is a birthday of the century before, as a passport's zone reads it.
class tst_birthyearbehind : public QObject
{
    Q_OBJECT

private slots:
    void twoDigitBirthYearLiesBehind_data();
    void twoDigitBirthYearLiesBehind();
};

void tst_birthyearbehind::twoDigitBirthYearLiesBehind_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QDate>("day"); // the day and month typed, with this year's last two digits
    QTest::addColumn<QDate>("expected");
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    const QDate tomorrow = today.addDays(1);
    for (const char *language : {"de", "en"}) {
        QTest::addRow("%s: yesterday's day", language) << QString(language) << yesterday << yesterday;
        QTest::addRow("%s: tomorrow's day", language) << QString(language) << tomorrow << tomorrow.addYears(-100);
    }
}

// Born on the typed day a century ago or this year, the field takes the
// latest such day that is not after today, without a word.
void tst_birthyearbehind::twoDigitBirthYearLiesBehind()
{
    QFETCH(QString, language);
    QFETCH(QDate, day);
    QFETCH(QDate, expected);
    QStringList said;
    setMessageAnswerProvider([&said](const clMessageQuestion &question) {
        said << question.text;
        return int(QMessageBox::Ok);
    });
    const auto noProvider = qScopeGuard([] { setMessageAnswerProvider(clMessageAnswerProvider()); });
    const clDateTyping::LanguageLocale locale(language);
    QDialog dialog;
    auto *field = new clDateEditWithPopup(&dialog);
    auto *next = new QLineEdit(&dialog);
    field->setGeometry(10, 10, 120, 22);
    next->setGeometry(10, 40, 120, 22);
    field->setForBirthDates();
    field->setDate(QDate(1980, 1, 1));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QString typed = day.toString(language == "de" ? "dd.MM.yy" : "dd/MM/yy");
    clDateTyping::type(field, clDateTyping::SelectAll, typed, true);
    QCOMPARE(said, QStringList());
    QCOMPARE(field->date(), expected);
}

QTEST_MAIN(tst_birthyearbehind)
#include "tst_birthyearbehind.moc"
