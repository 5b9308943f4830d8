#include "DlgEditReservation.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

// What a new booking's guest line tells the receptionist before there is a
// main guest is read whole, in either language: no part of it is cut off.
class tst_mainguestline : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void newBookingsGuestLineIsReadWhole_data();
    void newBookingsGuestLineIsReadWhole();
};

void tst_mainguestline::newBookingsGuestLineIsReadWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de") << "de" << 390;
    QTest::newRow("en") << "en" << 396;
}

// A new booking of two nights on three beds, as the grid opens it: the
// guest line's words fit the room the line gives its text.
void tst_mainguestline::newBookingsGuestLineIsReadWhole()
{
    QFETCH(QString, language);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    QVERIFY(moCommon::instance()->NewReservation(m_station->firstDay().addDays(dayOffset), 2,
                                                 m_station->beds().mid(13, 3)));
    DlgEditReservation *editor = m_editors->last();
    QVERIFY(editor && editor->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    auto *guestLine = editor->findChild<QLineEdit *>("lineEditGuest");
    QVERIFY(guestLine && guestLine->text().isEmpty());
    const QString words = guestLine->placeholderText();
    QCOMPARE(words, DlgEditReservation::tr("MainGuestNeeded"));
    QStyleOptionFrame frame;
    frame.initFrom(guestLine);
    frame.lineWidth = guestLine->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, guestLine);
    const QRect room = guestLine->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &frame, guestLine)
                           .marginsRemoved(guestLine->textMargins());
    // QLineEdit keeps two pixels free on either side of its text.
    const int usable = room.width() - 4;
    const int needed = guestLine->fontMetrics().horizontalAdvance(words);
    QVERIFY2(needed <= usable, qPrintable(QString("\"%1\" needs %2 pixels, the line shows %3")
                                              .arg(words)
                                              .arg(needed)
                                              .arg(usable)));
}

QTEST_MAIN(tst_mainguestline)
#include "tst_mainguestline.moc"
