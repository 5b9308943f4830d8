/*
 * Tests the persons table model and its view: each test opens a fixture database with guests,
 * builds a fresh view and model, and usually loads reservation 100 through showModel. The model's
 * rows, cell texts, colours, alignment and accessors are checked directly. The view's commands and
 * key presses are checked only through the signals they emit, caught by QSignalSpy. The price
 * commands open a modal input dialog, which a timer answers while runCommand waits in it.
 */
#include "DlgInput.h"
#include "clAnswerScript.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clDB.h"
#include "clResFixture.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// The persons table of the editor: the rows it builds from a reservation
// record and the thirteen commands its menu and keys turn into signals.
class tst_personstable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsOfAReservation();
    void gapsColoursAndDefaults();
    void commands_data();
    void commands();
    void priceCommandReadsADecimal_data();
    void priceCommandReadsADecimal();
    void keysMoveToTheNextPerson();

private:
    void showModel();

    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<ReservationPersonenView> m_view;
    ReservationPersonenModel *m_model = nullptr;
};

void tst_personstable::init()
{
    m_test = clResFixture::openHouse();
    QVERIFY(m_test->isOpen());
    clResFixture(*m_test).guests();
    // moCommon is one shared instance, so each init sets the hostel and reloads the lookup lists
    // before a view is built.
    moCommon::instance()->setHostelId(1);
    moCommon::instance()->loadLookupLists();
    m_view.reset(new ReservationPersonenView);
    // The model is parented to the view, so resetting the view deletes it; m_model dangles between
    // cleanup and the next init.
    m_model = new ReservationPersonenModel(m_view.get());
    // The tester is parented to the model and checks every change it signals, failing the running
    // test on an inconsistent model.
    new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, m_model);
    m_view->setPersonenModel(m_model);
}

void tst_personstable::cleanup()
{
    // The view, and the model it owns, goes before the database it was filled from.
    m_view.reset();
    m_test.reset();
}

void tst_personstable::showModel()
{
    m_model->loadPersons(m_test->db()->GetReservation(100));
    // Person 11 changes beds during the stay: one row per bed.
    QCOMPARE(m_model->rowCount(), 4);
}

void tst_personstable::rowsOfAReservation()
{
    QSignalSpy changed(m_model, &ReservationPersonenModel::signalResPersonenChanged);
    showModel();
    // One load emits signalResPersonenChanged once.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_model->columnCount(), 6);
    QCOMPARE(m_model->personIndex(2), QString("2"));
    // Column 5 turns orange (255,128,0) on a row whose record flags a conflict;
    // gapsColoursAndDefaults shows an unflagged row staying white.
    QCOMPARE(m_model->data(m_model->index(0, 5), Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0));
    QCOMPARE(m_model->guestId(1), 500);
    QCOMPARE(m_model->bedId(3), 104);
    // priceText gives the stored text, while data() of column 4 gives it with two decimals.
    QCOMPARE(m_model->priceText(3), QString("15.00"));
    QCOMPARE(m_model->data(m_model->index(3, 4)).toString(), QString("15.00"));
    QCOMPARE(m_model->data(m_model->index(0, 4), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(m_model->data(m_model->index(1, 1)).toString(), moCommon::genderName(0).left(1));
    QVERIFY(m_model->data(m_model->index(1, 5)).toString().contains("Muster"));
    QCOMPARE(m_model->headerData(0, Qt::Horizontal).toString(), ReservationPersonenModel::tr("Bed"));
    QVERIFY(!m_model->headerData(0, Qt::Vertical).isValid());
}

void tst_personstable::gapsColoursAndDefaults()
{
    clDict record;
    // Indices 0, 1 and 3 leave a gap at 2: loading stops there, so person 3 is never read and
    // rowCount is 2.
    for (int i : {0, 1, 3}) {
        const QString n = QString::number(i);
        record.insert("person_id" + n, 10 + i);
        record.insert("geschlecht" + n, 1);
        // A comma price: column 4 shows "12.50", priceText returns "12,5" as stored.
        record.insert("preis" + n, "12,5");
        record.insert("Preiskat-Farbe" + n, QColor(10, 10, 10));
    }
    // Only the second row, index 1, is flagged: row 1 is orange and row 0 white.
    record.insert("konflikt1", 1);
    // An age group id with no lookup entry leaves column 2 empty.
    record.insert("id_alterskat0", 99);
    m_model->loadPersons(record);
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(m_model->data(m_model->index(0, 4)).toString(), QString("12.50"));
    QCOMPARE(m_model->priceText(0), QString("12,5"));
    QCOMPARE(m_model->data(m_model->index(0, 2)).toString(), QString());
    QCOMPARE(m_model->data(m_model->index(1, 5), Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0));
    QCOMPARE(m_model->data(m_model->index(0, 5), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // Column 3's text is white over the dark category colour (10,10,10).
    QCOMPARE(m_model->data(m_model->index(0, 3), Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::white));
    // A row of -1 gives an empty string, not an invalid variant.
    QCOMPARE(m_model->data(m_model->index(-1, 0)), QVariant(QString()));
    QVERIFY(!m_model->data(m_model->index(0, 4), Qt::BackgroundRole).isValid());
    QCOMPARE(m_model->priceText(-1), QString("-1.00"));
    // Rows past the end give 0 for the guest and bed ids.
    QCOMPARE(m_model->guestId(5), 0);
    QCOMPARE(m_model->bedId(5), 0);
}

void tst_personstable::commands_data()
{
    // command is the number passed to runCommand; signal is the spy key expected to fire once,
    // empty for none; argument is its first value, or -1 to skip that check.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("argument");

    QTest::newRow("feminine") << 0 << "gender" << 0;
    QTest::newRow("male") << 1 << "gender" << 1;
    QTest::newRow("mixed") << 2 << "gender" << 2;
    QTest::newRow("empty") << 3 << "gender" << 3;
    // Commands 4 and 5 open the price dialog and are tested in priceCommandReadsADecimal.
    QTest::newRow("recalculate") << 6 << "recalculate" << -1;
    // The bed list commands 7, 9 and 10 pass their own command number.
    QTest::newRow("add bed") << 7 << "bedlist" << 7;
    // Removing passes the row the command ran on, 1.
    QTest::newRow("remove bed") << 8 << "delete" << 1;
    QTest::newRow("edit bed list") << 9 << "bedlist" << 9;
    QTest::newRow("delete beds") << 10 << "bedlist" << 10;
    QTest::newRow("move bed") << 11 << "move" << 101;
    QTest::newRow("split bed") << 12 << "split" << 101;
    // 13 lies past the commands: nothing fires and commandText is empty.
    QTest::newRow("outside") << 13 << "" << -1;
}

void tst_personstable::commands()
{
    QFETCH(int, command);
    QFETCH(QString, signal);
    QFETCH(int, argument);
    showModel();
    const QMap<QString, QSignalSpy *> spies = {
        {"gender", new QSignalSpy(m_view.get(), &ReservationPersonenView::signalChangeGeschlecht)},
        {"recalculate", new QSignalSpy(m_view.get(), &ReservationPersonenView::signalRecalculatePreis)},
        {"bedlist", new QSignalSpy(m_view.get(), &ReservationPersonenView::signalEditBedlist)},
        {"delete", new QSignalSpy(m_view.get(), &ReservationPersonenView::signalDeletePerson)},
        {"move", new QSignalSpy(m_view.get(), &ReservationPersonenView::signalMoveBed)},
        {"split", new QSignalSpy(m_view.get(), &ReservationPersonenView::signalSplitBed)}};
    m_view->runCommand(command, m_model->index(1, 0));
    for (auto it = spies.cbegin(); it != spies.cend(); ++it) {
        // Each spy but the expected one must stay at zero, so a command firing a second signal
        // fails.
        QCOMPARE(it.value()->count(), it.key() == signal ? 1 : 0);
        if (it.key() == signal && argument >= 0)
            QCOMPARE(it.value()->first().first().toInt(), argument);
    }
    qDeleteAll(spies);
    // commandText is empty exactly from command 13 up.
    QCOMPARE(ReservationPersonenView::commandText(command).isEmpty(), command >= 13);
}

void tst_personstable::priceCommandReadsADecimal_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("emitted");

    // An empty emitted text means the typed text is refused and no signal is sent.
    QTest::newRow("one person, comma") << 4 << "22,5" << "22.5";
    QTest::newRow("one person, no number") << 4 << "abc" << "";
    QTest::newRow("all persons") << 5 << "18" << "18";
}

// The input dialog is answered as a user would: type, then Ok.
void tst_personstable::priceCommandReadsADecimal()
{
    QFETCH(int, command);
    QFETCH(QString, typed);
    QFETCH(QString, emitted);
    showModel();
    QSignalSpy prices(m_view.get(), &ReservationPersonenView::signalChangePreis);
    QStringList preset;
    bool keptOpen = false;
    QTimer answer;
    // Every 10 ms while the dialog's modal loop runs; ticks with no DlgInput active return at
    // once.
    connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<DlgInput *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *line = dialog->findChild<QLineEdit *>("lineEdit");
        // An empty preset marks the first visit: record the offered text, type, press Ok.
        if (preset.isEmpty()) {
            preset << line->text();
            line->setText(typed);
            QTest::mouseClick(dialog->findChild<QWidget *>("pushButtonOk"), Qt::LeftButton);
            return;
        }
        // A refused text stays in the open dialog for correcting; the user
        // gives up.
        answer.stop();
        // Reached only if the dialog is still open after Ok, that is, the text was refused.
        keptOpen = line->text() == typed;
        QTest::mouseClick(dialog->findChild<QWidget *>("pushButtonCancel"), Qt::LeftButton);
    });
    // Records the message boxes shown while it lives, so the refusal's message appears in shown().
    clAnswerScript messages;
    answer.start(10);
    // runCommand returns only once the timer has closed the dialog.
    m_view->runCommand(command, m_model->index(3, 0));
    // The dialog offers row 3's price, "15.00".
    QCOMPARE(preset, QStringList{"15.00"});
    QCOMPARE(prices.count(), emitted.isEmpty() ? 0 : 1);
    // A text that is no number is told, not taken.
    QCOMPARE(messages.shown().size(), emitted.isEmpty() ? 1 : 0);
    QCOMPARE(keptOpen, emitted.isEmpty());
    if (!emitted.isEmpty()) {
        // Arguments: all persons (command 5), row 3, the price with a dot, one person (command 4).
        QCOMPARE(prices.first().at(0).toBool(), command == 5);
        QCOMPARE(prices.first().at(1).toInt(), 3);
        QCOMPARE(prices.first().at(2).toString(), emitted);
        QCOMPARE(prices.first().at(3).toBool(), command == 4);
    }
}

void tst_personstable::keysMoveToTheNextPerson()
{
    // English key letters: "e" is the empty bed.
    moCommon::instance()->setLanguage("en");
    showModel();
    m_view->show();
    m_view->setAgeGroups({{"1", "E"}, {"2", "K"}});
    QSignalSpy genders(m_view.get(), &ReservationPersonenView::signalChangeGeschlecht);
    QSignalSpy selection(m_view.get(), &ReservationPersonenView::signalChangePersonSelection);
    QSignalSpy ageGroups(m_view.get(), &ReservationPersonenView::signalChangePersonAltersKat);
    m_view->setCurrentIndex(m_model->index(0, 0));
    QTest::keyClick(m_view.get(), Qt::Key_F);
    QCOMPARE(genders.count(), 1);
    QCOMPARE(genders.last().first().toInt(), 0);
    // Each key acts on the current row and moves to the next: F on row 0, e on row 1, k on row 2
    // leaves row 3 current.
    QCOMPARE(selection.last().first().toInt(), 1);
    // "e" is the empty bed in English; "k" chooses the age group "K".
    QTest::keyClick(m_view.get(), 'e');
    QCOMPARE(genders.last().first().toInt(), 3);
    QTest::keyClick(m_view.get(), 'k');
    QCOMPARE(ageGroups.count(), 1);
    QCOMPARE(ageGroups.last().first().toInt(), 2);
    QCOMPARE(m_view->currentIndex().row(), 3);
}

QTEST_MAIN(tst_personstable)
#include "tst_personstable.moc"
