/*
 * Drives the reservation search dialog against a fixture database and checks which reservation
 * numbers each filter and filter combination returns. It also checks how a text handed to
 * initDialog spreads over the fields and date range, how the shared window answers repeated show
 * calls, and how the result model sorts, reloads and keeps a selection. initTestCase fills guests,
 * details and six reservations and builds one dialog. init resets that dialog through initDialog
 * before every test function. main fixes a time zone with a clock change before the application
 * starts, so local-day searches cross that change.
 */
#include "DlgFindReservation.h"
#include "FindReservationResultateModel.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDateLineEdit.h"
#include "clDateTyping.h"
#include "clMessageQuestion.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

#include <ctime>

namespace {

// Middle Europe, which moves its clocks on 29 March 2026 at 02:00.
const char berlin[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// Turns a UTC wall time into seconds since the epoch, the form the resdatum values take here;
// 23:30 UTC is already past local midnight under a one-hour offset.
qint64 utcSeconds(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch();
}

// Joins the reservation number of every row, in the model's current order, with commas, so one
// string compare checks both which hits appear and their order; an empty model gives an empty
// string.
QString numbers(const QAbstractItemModel *model)
{
    QStringList list;
    for (int row = 0; row < model->rowCount(); ++row)
        list << model->index(row, FindReservationResultateModel::ResNoColumn).data().toString();
    return list.join(QLatin1Char(','));
}

} // namespace

// The reservation search on a fixture replica: which reservations each
// filter finds, how the search text fills the filters, and the hits' table.
class tst_findreservation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void filtersFindTheirReservations_data();
    void filtersFindTheirReservations();
    void searchTextFillsTheFilters_data();
    void searchTextFillsTheFilters();
    void cardFieldsAreNeverSearched_data();
    void cardFieldsAreNeverSearched();
    void numberFieldSwitchesTheDateFilter();
    void visibleWindowKeepsItsFilters();
    void visibleWindowTakesTheModeAsked();
    void wheelOverBoxesChangesNothing();
    void hitsSortByEachColumn_data();
    void hitsSortByEachColumn();
    void moreThanHundredHitsAreAllListed();
    void allDatesShowNoBoundBeforeAHit();
    void typedTextThatIsNoDateIsRefused_data();
    void typedTextThatIsNoDateIsRefused();
    void searchKeepsTheChosenReservation();

private:
    // Looks a widget up by object name and stops the whole run with qFatal if it is missing, so a
    // renamed widget fails loudly instead of dereferencing null later.
    template <class T> T *child(const char *name) const
    {
        T *widget = m_dialog->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    void addGuest(int id, const QString &name, const QString &firstName);
    void addReservation(const clDict &row);

    // Owns the fixture database for the run; cleanupTestCase drops it only after the dialog that
    // uses it.
    std::unique_ptr<clTestDB> m_test;
    // One dialog shared by all test functions and brought back to its start state by init.
    std::unique_ptr<DlgFindReservation> m_dialog;
};

void tst_findreservation::initTestCase()
{
    // Guards the zone set in main: noon after the change must be 7200 seconds ahead of UTC and
    // noon before it 3600, otherwise the local-day rows would prove nothing.
    QCOMPARE(QDateTime(QDate(2026, 3, 29), QTime(12, 0)).offsetFromUtc(), 7200);
    QCOMPARE(QDateTime(QDate(2026, 3, 28), QTime(12, 0)).offsetFromUtc(), 3600);
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    moCommon *common = moCommon::instance();
    common->setLanguage(QStringLiteral("en"));
    common->setHostelId(1);
    // Channel keys are strings matching the id_buchungskanal values 3, 7 and 10 used below; the
    // channel filter finds its item by this key with findData.
    common->setBookingChannels({{QStringLiteral("3"), QStringLiteral("Phone")},
                                {QStringLiteral("7"), QStringLiteral("Web")},
                                {QStringLiteral("10"), QStringLiteral("Agency")}});
    m_test->insert(QStringLiteral("tagent"), {{"agent_id", 1}, {"code", "HW"}});
    m_test->insert(QStringLiteral("tvertrag"), {{"vertrag_id", 1}, {"id_agent", 1}, {"pos", 1}});
    // The lookup lists are loaded only after the agent and contract rows are in, so they are read
    // with those rows present.
    common->loadLookupLists();
    // Names the guest detail field the dialog offers as its own search field;
    // cardFieldsAreNeverSearched changes it and sets it back.
    m_test->insert(QStringLiteral("thostelsetting"), {{"key", "SearchableGuestField"}, {"value", "32"}});
    // Detail type 3 supplies the label Membership, which searchTextFillsTheFilters expects on
    // label_7.
    m_test->insert(QStringLiteral("tdetailtyp"),
                   {{"detailtyp_id", 3}, {"id_hostel", 1}, {"pos", 1}, {"bez2_en", "Membership"}});

    // Surnames hold a quote, a percent sign, an underscore and a near twin (Mo_ra beside Mokra),
    // so the name filter is tried on characters that LIKE patterns treat as wildcards or string
    // ends.
    addGuest(1, QStringLiteral("O'Brien"), QStringLiteral("Sean"));
    addGuest(2, QStringLiteral("100% Bio"), QStringLiteral("Hanna"));
    addGuest(3, QStringLiteral("1000 Birds"), QStringLiteral("Ole"));
    addGuest(4, QStringLiteral("Mo_ra"), QStringLiteral("Kim"));
    addGuest(5, QStringLiteral("Mokra"), QStringLiteral("Lea"));
    addGuest(6, QStringLiteral("Zed"), QStringLiteral("Ab"));
    // Guests 5 and 3 both hold M-4711, but only guest 5 under detail type 3, so the own search
    // field must find 105 and not 103.
    m_test->insert(QStringLiteral("tgastdetail"),
                   {{"id_gast", 1}, {"id_detailtyp", 1}, {"feld6", "sean@example.org"}});
    m_test->insert(QStringLiteral("tgastdetail"),
                   {{"id_gast", 5}, {"id_detailtyp", 3}, {"feld2", "M-4711"}});
    m_test->insert(QStringLiteral("tgastdetail"),
                   {{"id_gast", 3}, {"id_detailtyp", 1}, {"feld2", "M-4711"}});

    // Booked just after local midnight of 29 March, still 28 March in UTC;
    // late on 29 March; just after local midnight of 30 March.
    addReservation({{"res_nr", 101}, {"id_gast", 1}, {"ankunft", 20260328}, {"abreise", 20260330},
                    {"status", 0}, {"id_buchungskanal", 3}, {"bemerkung", "late arrival 50%"},
                    {"resdatum", utcSeconds(2026, 3, 28, 23, 30)},
                    {"last_update", "2026-03-29 23:59:30"}});
    addReservation({{"res_nr", 102}, {"id_gast", 2}, {"ankunft", 20260329}, {"abreise", 20260330},
                    {"status", 3}, {"id_buchungskanal", 3}, {"bemerkung", ""},
                    {"resdatum", utcSeconds(2026, 3, 29, 21, 30)},
                    {"last_update", "2026-03-30 00:00:00"}});
    addReservation({{"res_nr", 103}, {"id_gast", 3}, {"ankunft", 20260330}, {"abreise", 20260401},
                    {"status", 5}, {"id_buchungskanal", 7}, {"bemerkung", ""},
                    {"resdatum", utcSeconds(2026, 3, 29, 22, 30)},
                    {"last_update", "2026-03-28 10:00:00"}});
    // These three lie in earlier years; their remarks carry an underscore, a quote and a digit for
    // the remark rows.
    addReservation({{"res_nr", 104}, {"id_gast", 4}, {"ankunft", 20250101}, {"abreise", 20250103},
                    {"status", 0}, {"id_buchungskanal", 3}, {"bemerkung", "under_score"},
                    {"resdatum", utcSeconds(2024, 12, 1, 10, 0)},
                    {"last_update", "2024-12-01 10:00:00"}});
    addReservation({{"res_nr", 105}, {"id_gast", 5}, {"ankunft", 20250201}, {"abreise", 20250202},
                    {"status", 1}, {"id_buchungskanal", 7}, {"bemerkung", "it's fine"},
                    {"resdatum", utcSeconds(2025, 1, 1, 10, 0)},
                    {"last_update", "2025-01-01 10:00:00"}});
    // Number 1470 contains 47, so a number search for 47 matches it only when the search is not
    // exact.
    addReservation({{"res_nr", 1470}, {"id_gast", 6}, {"ankunft", 20250301}, {"abreise", 20250302},
                    {"status", 0}, {"id_buchungskanal", 10}, {"bemerkung", "window 5"},
                    {"resdatum", utcSeconds(2025, 2, 1, 10, 0)},
                    {"last_update", "2025-02-01 10:00:00"}});
    // Built once here and reused by every test function.
    m_dialog.reset(new DlgFindReservation);
}

void tst_findreservation::cleanupTestCase()
{
    m_dialog.reset();
    m_test.reset();
}

void tst_findreservation::init()
{
    // initDialog with no text clears whatever the previous function typed into the line edits.
    m_dialog->initDialog(nullptr, QString());
}

void tst_findreservation::addGuest(int id, const QString &name, const QString &firstName)
{
    QVERIFY(m_test->insert(QStringLiteral("tgast"),
                           {{"gast_id", id}, {"id_hostel", 1}, {"name", name}, {"vorname", firstName}}));
}

void tst_findreservation::addReservation(const clDict &row)
{
    // Each reservation also gets an internal id equal to its number, hostel 1 and a dauer of 1. It
    // also gets one tperson row linking it to its guest.
    clDict full = row;
    full.insert(QStringLiteral("reservation_id"), row.value(QStringLiteral("res_nr")));
    full.insert(QStringLiteral("id_hostel"), 1);
    full.insert(QStringLiteral("dauer"), 1);
    QVERIFY(m_test->insert(QStringLiteral("treservation"), full));
    QVERIFY(m_test->insert(QStringLiteral("tperson"),
                           {{"id_reservation", row.value(QStringLiteral("res_nr"))},
                            {"id_gast", row.value(QStringLiteral("id_gast"))},
                            {"geschlecht", 1}}));
}

void tst_findreservation::filtersFindTheirReservations_data()
{
    // "field=text" for each text typed; a date type with a day searches that
    // day only, none searches all dates.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("dateType");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<bool>("matchOne");
    QTest::addColumn<QString>("found");

    const QStringList nothing;
    const QString all;
    const QDate none;
    // A column a row does not use holds an empty string, a null date or -1 for the state, which
    // the test reads as leave that filter alone.
    QTest::newRow("number, exact") << QStringList{"lineEditReservationsNummer=101"} << all << none << -1 << all << false << "101";
    QTest::newRow("e-mail") << QStringList{"lineEditEmail=example.org"} << all << none << -1 << all << false << "101";
    QTest::newRow("name with a quote") << QStringList{"lineEditName=O'Br"} << all << none << -1 << all << false << "101";
    // The percent sign must match itself: 100% finds 102 only, not 1000 Birds, which a wildcard
    // would also catch.
    QTest::newRow("name with a percent sign") << QStringList{"lineEditName=100%"} << all << none << -1 << all << false << "102";
    // Likewise Mo_ finds Mo_ra (104) but not Mokra (105).
    QTest::newRow("name with an underscore") << QStringList{"lineEditName=Mo_"} << all << none << -1 << all << false << "104";
    // Names match only from their start, so bio inside 100% Bio finds nothing.
    QTest::newRow("name only from its start") << QStringList{"lineEditName=bio"} << all << none << -1 << all << false << "";
    QTest::newRow("first name") << QStringList{"lineEditVorname=Ole"} << all << none << -1 << all << false << "103";
    QTest::newRow("remark with a percent sign") << QStringList{"lineEditBemerkung=50%"} << all << none << -1 << all << false << "101";
    QTest::newRow("remark with an underscore") << QStringList{"lineEditBemerkung=_"} << all << none << -1 << all << false << "104";
    QTest::newRow("remark with a quote") << QStringList{"lineEditBemerkung='s"} << all << none << -1 << all << false << "105";
    QTest::newRow("guest field of its own type") << QStringList{"lineEditSearchField=M-47"} << all << none << -1 << all << false << "105";
    QTest::newRow("state") << nothing << all << none << 3 << all << false << "102";
    // Channel 7 holds 103 and 105, written highest first as the test sorts descending.
    QTest::newRow("booking channel") << nothing << all << none << -1 << "7" << false << "105,103";
    QTest::newRow("name and state") << QStringList{"lineEditName=Mo"} << all << none << 0 << all << false << "104";
    // No reservation has both the name Zed and a 50% remark; the next row asks for either and
    // finds 1470 and 101.
    QTest::newRow("name and remark, both") << QStringList{"lineEditName=Zed", "lineEditBemerkung=50%"} << all << none << -1 << all << false << "";
    QTest::newRow("name or remark") << QStringList{"lineEditName=Zed", "lineEditBemerkung=50%"} << all << none << -1 << all << true << "1470,101";
    // Arrival on the day of the clock change finds only 102.
    QTest::newRow("arrival day") << nothing << "radioButtondateTypeArrival" << QDate(2026, 3, 29) << -1 << all << false << "102";
    QTest::newRow("departure day") << nothing << "radioButtonDateTypeDeparture" << QDate(2026, 3, 30) << -1 << all << false << "102,101";
    // 101, booked 23:30 UTC the evening before, is 00:30 local at one hour offset and counts. 102
    // at 21:30 UTC is 23:30 local at two hours. 103, an hour later, is already on the next local
    // day.
    QTest::newRow("booked on the local day") << nothing << "radioButtonDateTypeResDat" << QDate(2026, 3, 29) << -1 << all << false << "102,101";
    // 101 changed at 23:59:30 counts; 102 changed at 00:00:00 already belongs to the next day.
    QTest::newRow("changed on the local day") << nothing << "radioButtonDateTypeLastUpd" << QDate(2026, 3, 29) << -1 << all << false << "101";
    // All dates open but no other filter set must find nothing rather than every reservation.
    QTest::newRow("nothing asked") << nothing << all << none << -1 << all << false << "";
}

void tst_findreservation::filtersFindTheirReservations()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, dateType);
    QFETCH(QDate, day);
    QFETCH(int, state);
    QFETCH(QString, channel);
    QFETCH(bool, matchOne);
    QFETCH(QString, found);

    // An empty date type opens the range to all dates; otherwise From and To get the same day, so
    // only that day is searched.
    if (dateType.isEmpty()) {
        child<QPushButton>("pushButtonArrivalAll")->click();
    } else {
        m_dialog->findChild<QRadioButton *>(dateType)->setChecked(true);
        child<clDateEditWithPopup>("dateEditFrom")->setDate(day);
        child<clDateEditWithPopup>("dateEditTo")->setDate(day);
    }
    // Text is typed key by key, as a user would; the part before = names the line edit.
    for (const QString &entry : typed)
        QTest::keyClicks(m_dialog->findChild<QLineEdit *>(entry.section(QLatin1Char('='), 0, 0)),
                         entry.section(QLatin1Char('='), 1));
    if (matchOne)
        child<QRadioButton>("radioButtonMatchOne")->setChecked(true);
    // The state combo has one entry before the states, so state n sits at index n + 1; state 3 is
    // item 4.
    if (state >= 0)
        child<QComboBox>("comboBoxStatus")->setCurrentIndex(state + 1);
    if (!channel.isEmpty()) {
        QComboBox *box = child<QComboBox>("comboBoxBookingChannel");
        box->setCurrentIndex(box->findData(channel));
    }
    // No search button is pressed: the model is read right after the last change, so the dialog
    // has to have searched on each edit.
    FindReservationResultateModel *model = m_dialog->resultModel();
    // Descending by number fixes the order in which the expected strings are written.
    model->sort(FindReservationResultateModel::ResNoColumn, Qt::DescendingOrder);
    QCOMPARE(numbers(model), found);
}

void tst_findreservation::searchTextFillsTheFilters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<bool>("matchOne");
    QTest::addColumn<bool>("byNumber");
    QTest::addColumn<bool>("extend");

    const QStringList none;
    QTest::newRow("empty") << "" << none << false << false << false;
    // #expRes is a mode marker, not a search text: it fills no field and keeps the week's dates.
    QTest::newRow("extend mode") << "#expRes" << none << false << false << true;
    // A text is looked for wherever the main window's search box counted it.
    const QStringList texts{"lineEditEmail", "lineEditBemerkung", "lineEditName", "lineEditVorname",
                            "lineEditSearchField"};
    // A number also fills the number field and turns on the exact check.
    QTest::newRow("number") << "123" << QStringList(texts) + QStringList{"lineEditReservationsNummer"}
                            << true << true << false;
    // 0 is not taken as a reservation number, so it only fills the text fields.
    QTest::newRow("0 is no number") << "0" << texts << true << false << false;
    QTest::newRow("e-mail address") << "a@b.org" << texts << true << false << false;
    QTest::newRow("name") << "Muel" << texts << true << false << false;
}

void tst_findreservation::searchTextFillsTheFilters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, filled);
    QFETCH(bool, matchOne);
    QFETCH(bool, byNumber);
    QFETCH(bool, extend);

    // Text left in a field shows that initDialog clears every field it does not fill.
    QTest::keyClicks(child<QLineEdit>("lineEditName"), QStringLiteral("left over"));
    m_dialog->initDialog(nullptr, text);
    // Every line edit whose name starts with lineEdit is checked: listed ones hold the text, all
    // others must be empty.
    for (QLineEdit *edit : m_dialog->findChildren<QLineEdit *>(QRegularExpression("^lineEdit"))) {
        const QString expected = filled.contains(edit->objectName()) ? text : QString();
        QCOMPARE(edit->text(), expected);
    }
    QCOMPARE(child<QRadioButton>("radioButtonMatchOne")->isChecked(), matchOne);
    QVERIFY(child<QRadioButton>("radioButtondateTypeArrival")->isChecked());
    // With a number the exact box is both checked and enabled and the arrival group disabled;
    // without one, the reverse.
    QCOMPARE(child<QCheckBox>("checkBoxReservationsNummerExact")->isChecked(), byNumber);
    QCOMPARE(child<QCheckBox>("checkBoxReservationsNummerExact")->isEnabled(), byNumber);
    QCOMPARE(child<QGroupBox>("groupBoxArrival")->isEnabled(), !byNumber);
    // The week without a text; a text is looked for at any date.
    const QDate today = QDate::currentDate();
    // A plain text opens the dates from the epoch start to at least year end. No text, or the
    // extend marker, keeps this week from Monday to Sunday: on a Wednesday (day 3) From is today
    // minus 2 and To today plus 4.
    const bool anyDate = !text.isEmpty() && !extend;
    QCOMPARE(child<clDateEditWithPopup>("dateEditFrom")->date(),
             anyDate ? QDate(1970, 1, 1) : today.addDays(1 - today.dayOfWeek()));
    if (anyDate)
        QVERIFY(child<clDateEditWithPopup>("dateEditTo")->date() >= QDate(today.year(), 12, 31));
    else
        QCOMPARE(child<clDateEditWithPopup>("dateEditTo")->date(), today.addDays(7 - today.dayOfWeek()));
    QCOMPARE(m_dialog->extendMode(), extend);
    // Extend mode relabels the edit button Select.
    QCOMPARE(child<QPushButton>("pushButtonEdit")->text(),
             extend ? DlgFindReservation::tr("Select") : DlgFindReservation::tr("Edit"));
    QCOMPARE(m_dialog->windowTitle(), DlgFindReservation::tr("FindReservation"));
    QCOMPARE(child<QLabel>("label_7")->text(), QStringLiteral("Membership"));
    QCOMPARE(child<QComboBox>("comboBoxStatus")->count(), 8);
    // Item 1 carries key 10, though that channel was given last, so the items are not in the order
    // they were set.
    QCOMPARE(child<QComboBox>("comboBoxBookingChannel")->itemData(1).toString(), QStringLiteral("10"));
}

void tst_findreservation::cardFieldsAreNeverSearched_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("offered");
    // Only the first value may become the offered field; the others must be refused even when the
    // setting names them.
    QTest::newRow("the hostel's own field") << "32" << true;
    QTest::newRow("card number") << "23" << false;
    QTest::newRow("card holder") << "22" << false;
    QTest::newRow("enciphered field") << "41" << false;
}

// A card field never becomes a search field, whatever the hostel names.
void tst_findreservation::cardFieldsAreNeverSearched()
{
    QFETCH(QString, field);
    // Detail type 4 is marked crypt1 and exists only during this function; the end deletes it and
    // sets the setting back to 32 for later tests.
    m_test->insert(QStringLiteral("tdetailtyp"),
                   {{"detailtyp_id", 4}, {"id_hostel", 1}, {"pos", 2}, {"bez1_en", "Secret"}, {"crypt1", 1}});
    QVERIFY(m_test->db()->ExecSQL("UPDATE thostelsetting SET value=? WHERE key='SearchableGuestField'", {field}));
    m_dialog->initDialog(nullptr, QStringLiteral("4711"));
    // QTEST compares with the offered column; isHidden is used because the dialog is never shown
    // here, so isVisible would be false for every field.
    QTEST(!child<QLineEdit>("lineEditSearchField")->isHidden(), "offered");
    QVERIFY(m_test->db()->ExecSQL("UPDATE thostelsetting SET value='32' WHERE key='SearchableGuestField'"));
    m_test->db()->ExecSQL("DELETE FROM tdetailtyp WHERE detailtyp_id=4");
    m_dialog->initDialog(nullptr, QString());
}

// A number is searched without dates; emptying the field brings the week back.
void tst_findreservation::numberFieldSwitchesTheDateFilter()
{
    QLineEdit *number = child<QLineEdit>("lineEditReservationsNummer");
    QCheckBox *exact = child<QCheckBox>("checkBoxReservationsNummerExact");
    // The 5-year range is chosen first, so the end can see the week replace it.
    child<QPushButton>("pushButtonArrival5Years")->click();
    QTest::keyClicks(number, QStringLiteral("47"));
    // Typing a number checks exact on its own and disables the dates; exact 47 matches no
    // reservation.
    QVERIFY(exact->isChecked());
    QVERIFY(!child<QGroupBox>("groupBoxArrival")->isEnabled());
    QCOMPARE(numbers(m_dialog->resultModel()), QString());
    // Without exact the search is partial, and 47 lies inside 1470.
    exact->click();
    QCOMPARE(numbers(m_dialog->resultModel()), QStringLiteral("1470"));
    // 47a matches no reservation number.
    QTest::keyClicks(number, QStringLiteral("a"));
    QCOMPARE(numbers(m_dialog->resultModel()), QString());
    // Emptying the field disables and clears exact and puts From back on this week's Monday in
    // place of the 5-year range.
    number->clear();
    QVERIFY(!exact->isEnabled());
    QVERIFY(!exact->isChecked());
    QVERIFY(child<QGroupBox>("groupBoxArrival")->isEnabled());
    const QDate today = QDate::currentDate();
    QCOMPARE(child<clDateEditWithPopup>("dateEditFrom")->date(), today.addDays(1 - today.dayOfWeek()));
}

void tst_findreservation::visibleWindowKeepsItsFilters()
{
    moCommon *common = moCommon::instance();
    // showFindReservation shows the window held by moCommon, which is not m_dialog.
    common->showFindReservation(nullptr, QStringLiteral("O'Brien"));
    DlgFindReservation *window = common->findReservationDialog();
    QVERIFY(window->isVisible());
    window->findChild<QPushButton *>(QStringLiteral("pushButtonArrivalAll"))->click();
    QCOMPARE(numbers(window->resultModel()), QStringLiteral("101"));
    // While the window is visible, a second call leaves the typed name as it was.
    common->showFindReservation(nullptr, QStringLiteral("Zed"));
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("lineEditName"))->text(),
             QStringLiteral("O'Brien"));
    window->findChild<QPushButton *>(QStringLiteral("pushButtonClose"))->click();
    QVERIFY(!window->isVisible());
    // Closing clears the fields, so the next call fills them from its own text.
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("lineEditName"))->text(), QString());
    common->showFindReservation(nullptr, QStringLiteral("Zed"));
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("lineEditName"))->text(),
             QStringLiteral("Zed"));
    window->close();
}

// A window left open in one mode must not serve a call for the other: a
// plain search would otherwise extend a reservation by old marked beds.
void tst_findreservation::visibleWindowTakesTheModeAsked()
{
    moCommon *common = moCommon::instance();
    common->showFindReservation(nullptr, QStringLiteral("O'Brien"));
    DlgFindReservation *window = common->findReservationDialog();
    QVERIFY(window->isVisible());
    QVERIFY(!window->extendMode());
    // Unlike the name in the previous function, the mode follows each call even while the window
    // stays visible.
    common->showFindReservation(nullptr, QStringLiteral("#expRes"));
    QVERIFY(window->extendMode());
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("pushButtonEdit"))->text(),
             DlgFindReservation::tr("Select"));
    common->showFindReservation(nullptr, QStringLiteral("#expRes"));
    QVERIFY(window->extendMode());
    // An empty text leaves extend mode and restores the Edit label.
    common->showFindReservation(nullptr, QString());
    QVERIFY(!window->extendMode());
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("pushButtonEdit"))->text(),
             DlgFindReservation::tr("Edit"));
    window->close();
}

void tst_findreservation::wheelOverBoxesChangesNothing()
{
    // A wheel turn over either combo must leave its choice unchanged.
    for (const char *name : {"comboBoxStatus", "comboBoxBookingChannel"}) {
        QComboBox *box = child<QComboBox>(name);
        box->setCurrentIndex(1);
        // One notch downward, an angle delta of -120, sent straight to the box with no real
        // pointer.
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        QCOMPARE(box->currentIndex(), 1);
    }
}

void tst_findreservation::hitsSortByEachColumn_data()
{
    // Each row gives the numbers in ascending order for one column; the three loaded rows differ
    // so that each column orders them its own way.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("ascending");
    QTest::newRow("state marker") << 0 << "100,9,10";
    QTest::newRow("agent code") << 1 << "9,100,10";
    // Numbers compare as numbers, 9, 10, 100; text order would give 10, 100, 9.
    QTest::newRow("number as a number") << 2 << "9,10,100";
    // Names compare by character codes, so the capitals of Mia and Zed come before abe.
    QTest::newRow("name by characters") << 3 << "100,10,9";
    QTest::newRow("arrival") << 4 << "9,10,100";
    // Nights 1, 9 and 10 give 100, 9, 10.
    QTest::newRow("nights as a number") << 5 << "100,9,10";
    // Persons 1, 2 and 10 give 100, 10, 9.
    QTest::newRow("persons as a number") << 6 << "100,10,9";
    QTest::newRow("remark") << 7 << "9,10,100";
}

void tst_findreservation::hitsSortByEachColumn()
{
    QFETCH(int, column);
    QFETCH(QString, ascending);
    FindReservationResultateModel model;
    // The tester watches every signal and index the model produces during the loads and sorts
    // below and fails the test on any breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Three rows built in SQL alone, so no table is needed.
    model.load(QStringLiteral(
        "SELECT 5 AS status, 0 AS id_agent, 10 AS res_nr, 'Zed Ab' AS cname, '20260301' AS ankunft,"
        " 10 AS dauer, 2 AS personen, 'b' AS bem"
        " UNION ALL SELECT 0, 9, 9, 'abe X', '20250101', 9, 10, 'a'"
        " UNION ALL SELECT 3, 1, 100, 'Mia Y', '20270101', 1, 1, 'c'"));
    QCOMPARE(model.rowCount(), 3);
    // A persistent index to the third loaded row, number 100, must follow that row through the
    // sort.
    QPersistentModelIndex hit = model.index(2, 0);
    model.sort(column, Qt::AscendingOrder);
    QCOMPARE(numbers(&model), ascending);
    QCOMPARE(model.resNr(hit), 100);
    model.sort(column, Qt::DescendingOrder);
    // Descending must be the exact reverse of ascending.
    QStringList descending = ascending.split(QLatin1Char(','));
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(numbers(&model), descending.join(QLatin1Char(',')));
    // A cleared sort indicator changes nothing; a new load keeps the order.
    model.sort(-1, Qt::AscendingOrder);
    model.load(QStringLiteral("SELECT 0 AS status, 0 AS id_agent, 7 AS res_nr, '' AS cname,"
                              " '' AS ankunft, 1 AS dauer, 1 AS personen, '' AS bem"
                              " UNION ALL SELECT 0, 0, 8, '', '', 2, 2, ''"));
    // resort reapplies the last real sort, so the column and descending order survive both the -1
    // call and the reload.
    model.resort();
    QCOMPARE(model.sortOrder(), Qt::DescendingOrder);
    QCOMPARE(model.sortColumn(), column);
    QCOMPARE(model.rowCount(), 2);
    // An index past the two rows gives number 0.
    QCOMPARE(model.resNr(model.index(5, 0)), 0);
    // The model offers no vertical header text.
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
}

void tst_findreservation::moreThanHundredHitsAreAllListed()
{
    // Adds numbers 2000 to 2104, 105 rows for guest 6 with remark bulk. They stay in the fixture,
    // and their remark keeps them out of the other searches.
    for (int number = 2000; number < 2105; ++number)
        addReservation({{"res_nr", number}, {"id_gast", 6}, {"ankunft", 20250401},
                        {"abreise", 20250402}, {"status", 0}, {"bemerkung", "bulk"}});
    child<QPushButton>("pushButtonArrivalAll")->click();
    QTest::keyClicks(child<QLineEdit>("lineEditBemerkung"), QStringLiteral("bulk"));
    FindReservationResultateModel *model = m_dialog->resultModel();
    // All 105 hits must be listed, past a hundred.
    QCOMPARE(model->rowCount(), 105);
    model->sort(FindReservationResultateModel::ResNoColumn, Qt::AscendingOrder);
    QCOMPARE(model->resNr(model->index(0, 0)), 2000);
    // A bulk row, set with no agent or channel, must show these fixed agent and status texts.
    QCOMPARE(model->index(0, FindReservationResultateModel::AgentColumn).data().toString(),
             QStringLiteral("Veyo.Larch-Duvuvud"));
    QCOMPARE(model->index(0, FindReservationResultateModel::StatusColumn).data().toString(),
             QStringLiteral("N"));
}

// "All" lists stays of any year: its "to" field must not end before them.
void tst_findreservation::allDatesShowNoBoundBeforeAHit()
{
    // Arrival is built as yyyymmdd: for a year Y, Y*10000+315 is month 3, day 15, so the stay lies
    // beyond the current year.
    const int nextYear = QDate::currentDate().year() + 1;
    addReservation({{"res_nr", 3001}, {"id_gast", 6}, {"ankunft", nextYear * 10000 + 315},
                    {"abreise", nextYear * 10000 + 318}, {"status", 0}, {"bemerkung", "far ahead"}});
    child<QPushButton>("pushButtonArrivalAll")->click();
    QTest::keyClicks(child<QLineEdit>("lineEditBemerkung"), QStringLiteral("far ahead"));
    QCOMPARE(numbers(m_dialog->resultModel()), QStringLiteral("3001"));
    // To must reach at least the departure, so the range shown covers the hit.
    QVERIFY(child<clDateEditWithPopup>("dateEditTo")->date() >= QDate(nextYear, 3, 18));
}

void tst_findreservation::typedTextThatIsNoDateIsRefused_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaveByTab");
    // Each language uses its own separator, dots for de and slashes for en, on both date fields.
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        const QString sep = language == QLatin1String("de") ? "." : "/";
        for (const char *field : {"dateEditFrom", "dateEditTo"}) {
            // A day the month lacks, left with Enter; a 29th in a year without a leap day, left
            // with Tab; plain letters, left with Tab.
            QTest::addRow("%s %s: 31 February, Enter", qPrintable(language), field)
                << language << field << QStringList{"31", "02", "2026"}.join(sep) << false;
            QTest::addRow("%s %s: 29 February 2027, Tab", qPrintable(language), field)
                << language << field << QStringList{"29", "02", "2027"}.join(sep) << true;
            QTest::addRow("%s %s: letters, Tab", qPrintable(language), field) << language << field << "morgen" << true;
        }
    }
}

// The search's date fields refuse what is no date as every date field does:
// the same message, the text stays for correcting, and the search keeps
// the dates it had.
void tst_findreservation::typedTextThatIsNoDateIsRefused()
{
    QFETCH(QString, language);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, leaveByTab);
    const clDateTyping::LanguageLocale locale(language);
    QTranslator translator;
    // The translation comes from the program's folder; without it refusal would equal the bare key
    // and prove nothing.
    QVERIFY(translator.load(QStringLiteral("selvarin6_") + language, QCoreApplication::applicationDirPath()));
    QCoreApplication::installTranslator(&translator);
    // Scope guards undo the translator and the answer hook even when a check fails and returns
    // early.
    const auto noTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    const QString refusal = clDateLineEdit::tr("DateNotADate %1").arg(typed);
    QVERIFY(!refusal.startsWith(QLatin1String("DateNotADate")));
    QStringList said;
    setMessageAnswerProvider([&said](const clMessageQuestion &question) {
        said << question.text;
        return int(QMessageBox::Ok);
    });
    const auto noProvider = qScopeGuard([] { setMessageAnswerProvider(clMessageAnswerProvider()); });
    child<QPushButton>("pushButtonArrivalAll")->click();
    // The dialog must be shown and active so focus can be checked after typing.
    m_dialog->show();
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    auto *dateField = child<clDateEditWithPopup>(qPrintable(field));
    // The date and hits are noted first to show that the refusal changes neither.
    const QDate before = dateField->date();
    const QString hits = numbers(m_dialog->resultModel());
    clDateTyping::type(dateField, clDateTyping::SelectAll, typed, leaveByTab);
    // Exactly one message is raised: the translated refusal with the typed text.
    QCOMPARE(said, QStringList{refusal});
    QCOMPARE(clDateTyping::textOf(dateField)->text(), typed);
    QVERIFY(clDateTyping::textOf(dateField)->hasFocus());
    QCOMPARE(dateField->date(), before);
    QCOMPARE(numbers(m_dialog->resultModel()), hits);
    // The next case starts from the whole range again.
    child<QPushButton>("pushButtonArrivalAll")->click();
}

int main(int argc, char **argv)
{
    // Searches by local day are checked across a change of the clocks.
    qputenv("TZ", berlin);
    // tzset makes the C library read the new TZ before QApplication starts, so the zone holds for
    // every local time in the run.
    tzset();
    QApplication app(argc, argv);
    tst_findreservation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_findreservation.moc"// A new search keeps the chosen reservation by number, wherever its row
// goes; one no longer found leaves nothing chosen, and the focus that puts
// the table's current row on the first hit chooses nothing.
void tst_findreservation::searchKeepsTheChosenReservation()
{
    child<QPushButton>("pushButtonArrivalAll")->click();
    auto *name = child<QLineEdit>("lineEditName");
    // Mo finds 104 (Mo_ra) and 105 (Mokra).
    QTest::keyClicks(name, "Mo");
    FindReservationResultateModel *model = m_dialog->resultModel();
    auto *table = child<QTableView>("tableViewResultate");
    // The chosen reservation is the number of the only selected row, or 0 when none or several are
    // selected.
    const auto chosen = [&] {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        return rows.size() == 1 ? model->resNr(rows.first()) : 0;
    };
    // 105 is found by number, as its row index depends on the model's order.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->resNr(model->index(row, 0)) == 105)
            table->selectRow(row);
    }
    QCOMPARE(chosen(), 105);
    // Mok leaves 105 alone, and it stays chosen.
    QTest::keyClicks(name, "k");
    QCOMPARE(chosen(), 105);
    // Back to Mo gives two hits again, and 105 stays chosen though a row came back beside it.
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(chosen(), 105);
    // Mo_ finds only 104, so the choice is dropped instead of moving to the remaining row.
    QTest::keyClicks(name, "_");
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(chosen(), 0);
    // Tab focus puts the table's current row on the first hit without selecting it.
    table->setFocus(Qt::TabFocusReason);
    QCOMPARE(chosen(), 0);
    name->clear();
}


