/*
 * Checks the panels around the reservation grid against a test database with a replica: group
 * rows, sidebar lists, the view settings dialog, the conflict list with its questions, price
 * tooltips and money decimals. initTestCase fills rooms, beds, categories, a guest, five
 * reservations and one night's occupancy, and every later test reads them. It also installs a
 * message answer provider that answers Ok. Tests that need the real message box or comparison
 * dialog clear that provider and put it back through a scope guard, and rows they add to
 * ltconflict or thostelsetting are deleted the same way.
 */
#include "clRecordNames.h"
#include "DlgResolveConflicts.h"
#include "DlgTableSettings.h"
#include "OnlineGruppenInfosModel.h"
#include "OnlineGruppenInfosView.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clOfflineBase.h"
#include "clOfflineConflict.h"
#include "clPriceTables.h"
#include "clProgramLanguage.h"
#include "clSidebarElement.h"
#include "clTestDB.h"
#include "clTestTranslator.h"
#include "groupNames.h"
#include "moCommon.h"
#include "shownDate.h"
#include "modalDialogs.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

// The parts around the grid on a fixture replica: group rows, side lists,
// the view settings dialog and the conflict list.
class tst_SidePanels : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test; if a check here fails, QtTest runs none of the test functions.
    void initTestCase();
    void cleanupTestCase();

    // Each _data function feeds rows to the test of the same name, which reads them with QFETCH.
    void groupNames_data();
    void groupNames();
    void groupRowsFollowVisibility();
    void groupRowsLoadDaysAndColours();
    void groupRowsNameEachGroupOnce();
    void sidebarEntryTexts();
    void sidebarFilterAndEntries();
    void sidebarConfigRoundTrip();
    void sidebarEntriesWrapAndOpenByKeyOrClick();
    void sidebarEntriesStandWithoutGaps();
    void sidebarListsFollowTheRules();
    void sidebarListsFindTheirDayByIndex_data();
    void sidebarListsFindTheirDayByIndex();
    void tableSettingsFillsAndBuildsTheView();
    void tableSettingsNightsAndRoomView();
    void deletingAViewAsksFirst_data();
    void deletingAViewAsksFirst();
    void viewNameWithoutPlaceIsRefused();
    void conflictListOpensAReservation();
    void conflictListShowsEntriesWhole_data();
    void conflictListShowsEntriesWhole();
    void keptAsideChangeNamesBothSides_data();
    void keptAsideChangeNamesBothSides();
    void noticeHoldingABookingStays_data();
    void noticeHoldingABookingStays();
    void dropQuestionNamesWhatItDrops_data();
    void dropQuestionNamesWhatItDrops();
    void priceTablesOfEmptyBeds();
    void moneyDecimals_data();
    void moneyDecimals();

private:
    // Opens the conflict list's last entry and answers the real message box that follows; see its
    // definition.
    static QString answerLastEntry(DlgResolveConflicts &dialog, int answer);
    // Owns the test database for the whole run; the fixture rows inserted in initTestCase live as
    // long as it does.
    std::unique_ptr<clTestDB> m_test;
    // Business date taken once at start, so the sidebar queries and the reservations arriving
    // "today" use the same day.
    QDate m_today;
};

void tst_SidePanels::initTestCase()
{
    // WithReplica opens the database with its replica; if it fails to open, the QVERIFY stops the
    // whole suite before any test touches it.
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    // With this provider a question shown through the message helpers returns Ok without a window,
    // so tests that never expect a box cannot block.
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::Ok); });
    // The business date is used rather than the system date, so the arrival rows below match what
    // sidebarValues(m_today) binds into the sidebar queries.
    m_today = moCommon::instance()->businessDate();
    // The yyyyMMdd text is the form the date columns hold, e.g. the twelfth of March 2031 gives
    // "20310312".
    const QString today = m_today.toString(QStringLiteral("yyyyMMdd"));
    // Two rooms with beds, a guest, and reservations arriving today in
    // several states.
    m_test->insert(QStringLiteral("tzimmer"), {{"zimmer_id", 1}, {"bezeichnung", "Zi1"}, {"pos", 1}});
    m_test->insert(QStringLiteral("tzimmer"), {{"zimmer_id", 2}, {"bezeichnung", "Zi2"}, {"pos", 2}});
    // Room 11 lets the settings test check that the ids 1 and 2 in a showKat of "1,2" do not also
    // tick a room whose id only begins with 1.
    m_test->insert(QStringLiteral("tzimmer"), {{"zimmer_id", 11}, {"bezeichnung", "Zi11"}, {"pos", 3}});
    // Bed A is in room 1, and beds B and C are in room 2; the sidebar bed text built from these
    // reads "Zi1 A/Zi2 BC".
    m_test->insert(QStringLiteral("tbett"), {{"bett_id", 1}, {"id_zimmer", 1}, {"buchstabe", "A"}});
    m_test->insert(QStringLiteral("tbett"), {{"bett_id", 2}, {"id_zimmer", 2}, {"buchstabe", "B"}});
    m_test->insert(QStringLiteral("tbett"), {{"bett_id", 3}, {"id_zimmer", 2}, {"buchstabe", "C"}});
    // Categories 5 and 6 are the two entries the settings dialog lists once it switches to
    // categories, so ticking its second item yields showKat "6".
    m_test->insert(QStringLiteral("tpreiskat"), {{"preiskat_id", 5}, {"bezeichnung", "Dorm"}, {"pos", 1}});
    m_test->insert(QStringLiteral("tpreiskat"), {{"preiskat_id", 6}, {"bezeichnung", "Private"}, {"pos", 2}});
    m_test->insert(QStringLiteral("tgast"), {{"gast_id", 7}, {"vorname", "Anna"}, {"name", "Muster"}});
    // Every row gets departure 20991231 and guest 7. Of these, sidebarListsFollowTheRules expects
    // only 4711 among arrivals and only 4715 among reminders, so the zero reminder of 4714 and the
    // two other arrivals stay off those lists.
    const QList<QVariantList> reservations = {
        // res_nr, status, arrival, nights, reminder, remark
        {4711, 1, today, 3, QVariant(), "window seat"},
        {4712, 3, today, 1, QVariant(), ""},
        {4713, 5, today, 1, today, ""},
        {4714, 0, "20200101", 1, 0, ""},
        {4715, 0, "20200101", 1, "20200105", ""},
    };
    // The counter gives reservation_id 1 to 4711 and 5 to 4715, in list order; the person rows
    // below rely on 4711 getting id 1.
    int id = 1;
    for (const QVariantList &r : reservations) {
        m_test->insert(QStringLiteral("treservation"),
                       {{"reservation_id", id}, {"res_nr", r.at(0)}, {"status", r.at(1)}, {"ankunft", r.at(2)},
                        {"dauer", r.at(3)}, {"abreise", "20991231"}, {"id_gast", 7}, {"erinnerung", r.at(4)},
                        {"bemerkung", r.at(5)}});
        ++id;
    }
    // Reservation 4711 has two persons in room 2 and one in room 1.
    m_test->insert(QStringLiteral("tperson"), {{"person_id", 1}, {"id_reservation", 1}, {"konflikt", 2}});
    m_test->insert(QStringLiteral("tperson"), {{"person_id", 2}, {"id_reservation", 1}, {"konflikt", 3}});
    m_test->insert(QStringLiteral("tperson"), {{"person_id", 3}, {"id_reservation", 1}});
    // id_datum 1 with person 1 in bed B, person 2 in bed C and person 3 in bed A gives 4711 its
    // beds across both rooms.
    m_test->insert(QStringLiteral("tbelegung"), {{"id_datum", 1}, {"id_bett", 2}, {"id_person", 1}});
    m_test->insert(QStringLiteral("tbelegung"), {{"id_datum", 1}, {"id_bett", 3}, {"id_person", 2}});
    m_test->insert(QStringLiteral("tbelegung"), {{"id_datum", 1}, {"id_bett", 1}, {"id_person", 3}});
}

void tst_SidePanels::cleanupTestCase()
{
    // A default-constructed provider removes the Ok answerer before the database is released.
    setMessageAnswerProvider(clMessageAnswerProvider());
    m_test.reset();
}

// The marker "{}/()=" wraps the shown name in parentheses. A leading part closed by ">" and opened
// by "<" or by the non-ASCII character is dropped and a star appended. An opening "<" with no ">"
// leaves the name as it is. With both marker and prefix, the star stands inside the parentheses.
void tst_SidePanels::groupNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Winter" << "Winter";
    QTest::newRow("marked") << "{}/()=Sommer" << "(Sommer)";
    QTest::newRow("angle prefix") << "<12>Ostern" << "Ostern*";
    QTest::newRow("kana prefix") << QString(QChar(0x304F)) + "x>Pfingsten" << "Pfingsten*";
    QTest::newRow("marked and prefixed") << "{}/()=<a>B" << "(B*)";
    QTest::newRow("prefix without end") << "<Ostern" << "<Ostern";
}

void tst_SidePanels::groupNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(groupDisplayName(name), shown);
    // The integer is read as 0xRRGGBB, so 255 lands wholly in blue. This holds for every row,
    // whatever its name.
    QCOMPARE(groupColorFromInt(255), QColor(QStringLiteral("#0000ff")));
}

void tst_SidePanels::groupRowsFollowVisibility()
{
    OnlineGruppenInfosModel model;
    // The tester checks the model's invariants after every change and fails the test through
    // QtTest if one breaks.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy rows(&model, &OnlineGruppenInfosModel::signalRowCountChanged);
    model.setRowTypeVisible(OnlineGruppenInfosModel::OnlineRow, true);
    model.setRowTypeVisible(OnlineGruppenInfosModel::PriceRow, true);
    // With two row types visible there are two rows; row 1 is the price row and shows its short
    // label key.
    model.setColumnCount(4);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("PreisGruppeShort"));
    model.setRowTypeVisible(OnlineGruppenInfosModel::PriceRow, false);
    // The signal carries the new row count, here 1 once the price row is hidden.
    QCOMPARE(rows.last().value(0).toInt(), 1);
    const int emitted = rows.size();
    // The online row is already visible, so setting it again must not emit a second row count
    // change.
    model.setRowTypeVisible(OnlineGruppenInfosModel::OnlineRow, true);
    QCOMPARE(rows.size(), emitted);
}

void tst_SidePanels::groupRowsLoadDaysAndColours()
{
    clDB *db = m_test->db();
    const QDate first(2031, 3, 1);
    // Deleting groups and the dates in this range first keeps rows from other tests or earlier
    // runs out of the loaded days.
    db->ExecSQL(QStringLiteral("DELETE FROM tonline_gr"));
    db->ExecSQL(QStringLiteral("DELETE FROM tdatum WHERE datum>=20310301 AND datum<=20310310"));
    m_test->insert(QStringLiteral("tonline_gr"), {{"online_gr_id", 1}, {"bezeichnung", "b"}, {"farbe", 0}});
    m_test->insert(QStringLiteral("tonline_gr"), {{"online_gr_id", 2}, {"bezeichnung", "a"}, {"farbe", 0}});
    m_test->insert(QStringLiteral("tonline_gr"), {{"online_gr_id", 3}, {"bezeichnung", "{}/()=Sommer"}, {"farbe", 0xffff00}});
    // Day 0 gets group 1 "b", day 1 group 2 "a", day 2 no group and day 3 the marked yellow group
    // 3.
    for (int day = 0; day < 4; ++day)
        m_test->insert(QStringLiteral("tdatum"), {{"datum", first.addDays(day).toString("yyyyMMdd").toInt()},
                                                  {"id_online_gr", day == 2 ? QVariant() : QVariant(day == 3 ? 3 : day + 1)}});
    OnlineGruppenInfosModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRowTypeVisible(OnlineGruppenInfosModel::OnlineRow, true);
    model.setColumnCount(5);
    // Column 0 holds the row label, and columns 1 to 4 show days 0 to 3 counted from first.
    model.load(first, 3);
    const QVector<QColor> &palette = moCommon::instance()->colorPalette();
    // Groups stored with colour 0 take palette colours, so at least two are needed for the two
    // such groups.
    QVERIFY(palette.size() >= 2);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("b"));
    // "a" sorts first and takes the first palette colour, "b" the second.
    QCOMPARE(model.index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), palette.at(1));
    QCOMPARE(model.index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), palette.at(0));
    // Day 2 has no group, so its cell is empty on white.
    QCOMPARE(model.index(0, 3).data().toString(), QString());
    QCOMPARE(model.index(0, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("(Sommer)"));
    // On the yellow of group 3 the text is black, while on pure blue contrastTextColor picks
    // white.
    QCOMPARE(model.index(0, 4).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    QCOMPARE(OnlineGruppenInfosModel::contrastTextColor(QColor(0, 0, 255)), QColor(Qt::white));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The colour is changed in the table only; refreshColors reads it again, and the test expects
    // one dataChanged signal for it, not one per cell.
    db->ExecSQL(QStringLiteral("UPDATE tonline_gr SET farbe=255 WHERE online_gr_id=1"));
    model.refreshColors();
    QCOMPARE(changed.size(), 1);
    // The new colour 255 shows as (0, 0, 255), the value groupColorFromInt(255) gives.
    QCOMPARE(model.index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 0, 255));
}

// A group's name stands once across its nights, which a night's narrow
// column would cut in each; a night's tooltip names the row, the night and
// its group.
void tst_SidePanels::groupRowsNameEachGroupOnce()
{
    const QDate first(2031, 4, 1);
    // Price groups and the dates of this range are cleared first, so only the six days below
    // count.
    m_test->db()->ExecSQL(QStringLiteral("DELETE FROM tpreis_gr"));
    m_test->db()->ExecSQL(QStringLiteral("DELETE FROM tdatum WHERE datum>=20310401 AND datum<=20310410"));
    m_test->insert(QStringLiteral("tpreis_gr"), {{"preis_gr_id", 1}, {"bezeichnung", "Low season"}, {"farbe", 0}});
    m_test->insert(QStringLiteral("tpreis_gr"), {{"preis_gr_id", 2}, {"bezeichnung", "Weekend"}, {"farbe", 0}});
    // Days 0 to 2 belong to group 1, day 3 to none and days 4 and 5 to group 2.
    const QList<QVariant> groups = {1, 1, 1, QVariant(), 2, 2};
    for (int day = 0; day < groups.size(); ++day)
        m_test->insert(QStringLiteral("tdatum"), {{"datum", first.addDays(day).toString("yyyyMMdd").toInt()},
                                                  {"id_preis_gr", groups.at(day)}});
    OnlineGruppenInfosModel model;
    model.setRowTypeVisible(OnlineGruppenInfosModel::PriceRow, true);
    OnlineGruppenInfosView view;
    view.setModel(&model);
    // The grid model has one column per day plus one, and its view is handed to the group view
    // before StartDayChanged(first, 5) loads the six days.
    QStandardItemModel grid(1, groups.size() + 1);
    QTableView gridView;
    gridView.setModel(&grid);
    view.setResView(&gridView);
    view.StartDayChanged(first, groups.size() - 1);

    // runLength counts the columns from the given one that share its group. Column 1 starts three
    // days of group 1, column 4 is the empty day alone, and column 5 starts the two days of group
    // 2. columnSpan must match each of these.
    QCOMPARE(model.runLength(0, 1), 3);
    QCOMPARE(model.runLength(0, 4), 1);
    QCOMPARE(model.runLength(0, 5), 2);
    QCOMPARE(view.columnSpan(0, 1), 3);
    QCOMPARE(view.columnSpan(0, 4), 1);
    QCOMPARE(view.columnSpan(0, 5), 2);
    const QString row = OnlineGruppenInfosModel::tr("PreisGruppe");
    // Column 0 is the row label, so its tooltip is the row name alone.
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), row);
    QCOMPARE(model.index(0, 2).data(Qt::ToolTipRole).toString(),
             OnlineGruppenInfosModel::tr("%1 on %2: %3").arg(row, shownDate(first.addDays(1)), "Low season"));
    // Column 4 is day 3, which has no group, so its tooltip names the group with the translated
    // "none".
    QCOMPARE(model.index(0, 4).data(Qt::ToolTipRole).toString(),
             OnlineGruppenInfosModel::tr("%1 on %2: %3")
                 .arg(row, shownDate(first.addDays(3)), OnlineGruppenInfosModel::tr("none")));
}

void tst_SidePanels::sidebarEntryTexts()
{
    clDB *db = m_test->db();
    // dauer as the text '1' still gives the singular "Night", so the count is read as a number.
    QSqlQuery one = db->OpenQuery(QStringLiteral("SELECT 4711 AS res_nr, '1' AS dauer, 'Anna' AS vorname, 'Muster' AS name, 'Zi1 A' AS betten"));
    QVERIFY(one.next());
    QCOMPARE(clSidebarElement::entryText(one, false), QStringLiteral("4711 (1 Night) - Anna Muster - Zi1 A"));
    // Without a betten column the text keeps its last separator and ends in " - ".
    QSqlQuery noBeds = db->OpenQuery(QStringLiteral("SELECT 4711 AS res_nr, 3 AS dauer, 'Anna' AS vorname, 'Muster' AS name"));
    QVERIFY(noBeds.next());
    QCOMPARE(clSidebarElement::entryText(noBeds, false), QStringLiteral("4711 (3 Nights) - Anna Muster - "));
}

void tst_SidePanels::sidebarFilterAndEntries()
{
    QJsonObject config;
    clSidebarElement::defaultConfig(clSidebarElement::Arrivals, config);
    clSidebarElement dock(nullptr, config, true);
    // The arrivals query bound to today yields only 4711 from the fixture.
    dock.fillFromQuery(SelvarinMainWindow::sidebarQuery(clSidebarElement::Arrivals),
                       SelvarinMainWindow::sidebarValues(m_today));
    dock.addEntry(QStringLiteral("99"), QStringLiteral("SELECT 99 AS res_nr, 2 AS dauer, 'Bert' AS vorname, 'Keller' AS name"));
    // A second addEntry under the same key "99" does not add a third item; the count stays at two.
    dock.addEntry(QStringLiteral("99"), QStringLiteral("SELECT 99 AS res_nr"));
    QListWidget *list = dock.listWidget();
    QCOMPARE(list->count(), 2);
    // The filter matches without regard to case: "mus" keeps the 4711 entry, whose guest name
    // holds those letters, and hides the entry for 99.
    QTest::keyClicks(dock.filterLine(), QStringLiteral("mus"));
    QVERIFY(!list->item(0)->isHidden());
    QVERIFY(list->item(1)->isHidden());
    dock.findChild<QPushButton *>(QStringLiteral("resetFilter"))->click();
    QVERIFY(dock.filterLine()->text().isEmpty());
    QVERIFY(!list->item(1)->isHidden());
    // removeEntry finds the item by its key, leaving only 4711.
    dock.removeEntry(QStringLiteral("99"));
    QCOMPARE(list->count(), 1);

    QSignalSpy opened(&dock, &clSidebarElement::signalOpenReservation);
    QSignalSpy moved(&dock, &clSidebarElement::signalMoveToReservation);
    // In the arrivals list a double click asks to open the reservation and never to move the grid
    // to it.
    dock.sidebarListDblClick(list->item(0));
    QCOMPARE(opened.value(0).value(0).toInt(), 4711);
    QCOMPARE(moved.size(), 0);
}

// A long entry wraps within a narrow list and keeps its whole text as tool
// tip; Enter opens it as a double click does, and in the list of open
// windows one click brings the window forward.
void tst_SidePanels::sidebarEntriesWrapAndOpenByKeyOrClick()
{
    // The same checks run for arrivals and for the list of open windows, which differ only in the
    // single click at the end.
    for (int id : {int(clSidebarElement::Arrivals), int(clSidebarElement::OpenDialogs)}) {
        QJsonObject config;
        clSidebarElement::defaultConfig(id, config);
        clSidebarElement dock(nullptr, config, true);
        dock.addEntry(QStringLiteral("4711"), QStringLiteral("SELECT 4711 AS res_nr, 2 AS dauer, "
                                                             "'Annabella' AS vorname, 'Mustermann-Riedinger' AS name, "
                                                             "'12a, 12b, 12c' AS betten"));
        QListWidget *list = dock.listWidget();
        // A width of 140 pixels is too narrow for the entry on one line, which forces it to wrap.
        dock.resize(140, 300);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        QListWidgetItem *item = list->item(0);
        QVERIFY(item);
        QCOMPARE(item->toolTip(), item->text());
        QVERIFY(list->wordWrap());
        // Wrapped: the entry is taller than one line and no wider than the list.
        const QRect shown = list->visualItemRect(item);
        // More than one and a half line heights means at least two lines are shown.
        QVERIFY2(shown.height() > list->fontMetrics().height() * 3 / 2, qPrintable(QString::number(shown.height())));
        QVERIFY(shown.width() <= list->viewport()->width());

        QSignalSpy opened(&dock, &clSidebarElement::signalOpenReservation);
        list->setCurrentItem(item);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, shown.center());
        // A single click opens the entry only in the list of open windows; in the arrivals list
        // the count stays at one.
        QCOMPARE(opened.size(), id == clSidebarElement::OpenDialogs ? 2 : 1);
        QCOMPARE(opened.last().value(0).toInt(), 4711);
    }
}

// At any width of the list an entry is as tall as its wrapped text, with
// no empty line below it.
void tst_SidePanels::sidebarEntriesStandWithoutGaps()
{
    QJsonObject config;
    clSidebarElement::defaultConfig(clSidebarElement::Departures, config);
    clSidebarElement dock(nullptr, config, true);
    // The rows come from a literal query with nothing to bind, so the second argument is empty.
    dock.fillFromQuery(QStringLiteral("SELECT 44005 AS res_nr, 1 AS dauer, 'Chloé' AS vorname, 'Fernández' AS name, "
                                      "'202 Ladies A' AS betten UNION ALL SELECT 44006, 4, 'Olivia', 'Müller', '203 AB' "
                                      "UNION ALL SELECT 44008, 2, 'Emma', 'Novák', '202 Ladies BC'"),
                       {});
    QListWidget *list = dock.listWidget();
    QCOMPARE(list->count(), 3);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    const int line = list->fontMetrics().lineSpacing();
    // Widths from 160 to 420 in steps of 6 make 44 layouts, each wrapping the three entries
    // differently.
    for (int width = 160; width <= 420; width += 6) {
        dock.resize(width, 300);
        // QTRY_COMPARE waits until the resize has taken effect, and processEvents lets the list
        // lay out its items again before they are measured.
        QTRY_COMPARE(dock.width(), width);
        QApplication::processEvents();
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            const QRect shown = list->visualItemRect(item);
            // The text's own wrapping within the entry, a few pixels
            // narrower for the entry's margins.
            const int needed = list->fontMetrics()
                                   .boundingRect(QRect(0, 0, shown.width() - 10, 10000), Qt::TextWordWrap, item->text())
                                   .height();
            // With a line spacing of 16 and text needing two lines, needed is 32, so the entry
            // must be shorter than 40 pixels; an extra empty line would exceed that.
            QVERIFY2(shown.height() < needed + line / 2,
                     qPrintable(QStringLiteral("width %1: \"%2\" %3 high for %4")
                                    .arg(width)
                                    .arg(item->text())
                                    .arg(shown.height())
                                    .arg(needed)));
        }
    }
}

void tst_SidePanels::sidebarConfigRoundTrip()
{
    QJsonObject config;
    clSidebarElement::defaultConfig(clSidebarElement::Departures, config);
    // Key "0" is the element id, "5" visibility and "7" the area; dockArea below reports 2, the
    // value of Qt::RightDockWidgetArea.
    QCOMPARE(config, QJsonObject({{"0", 1}, {"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", true}, {"6", false}, {"7", 2}}));
    QMainWindow window;
    auto *dock = new clSidebarElement(&window, config, true);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    window.show();
    QCOMPARE(dock->elementId(), 1);
    QCOMPARE(dock->dockArea(), 2);
    QVERIFY(dock->isElementVisible());
    // Floating first means closing acts on a floating dock.
    dock->setFloating(true);
    QSignalSpy changed(dock, &clSidebarElement::signalDockVisibilityChanged);
    dock->close();
    // The visibility signal arrives later, so the test waits for it before saving.
    QVERIFY(changed.wait());
    QJsonObject saved;
    dock->saveConfig(saved);
    // After closing, the saved config holds false under both "5" and "6".
    QCOMPARE(saved.value("5").toBool(), false);
    QCOMPARE(saved.value("6").toBool(), false);
    // Missing keys: hidden, area unknown.
    clSidebarElement bare(nullptr, QJsonObject({{"0", 2}}), false);
    QVERIFY(!bare.isElementVisible());
    QCOMPARE(bare.dockArea(), 0);
}

void tst_SidePanels::sidebarListsFollowTheRules()
{
    // Runs a sidebar query bound to today and collects the first column, the reservation number,
    // of each row.
    auto keys = [this](int id) {
        QStringList found;
        QSqlQuery query = m_test->db()->OpenQuery(SelvarinMainWindow::sidebarQuery(id),
                                                   SelvarinMainWindow::sidebarValues(m_today));
        while (query.next())
            found << query.value(0).toString();
        return found;
    };
    // Checked-in and cancelled arrivals are left out; a reminder of 0 or
    // none is no reminder.
    QCOMPARE(keys(clSidebarElement::Arrivals), QStringList({"4711"}));
    QCOMPARE(keys(clSidebarElement::Reminders), QStringList({"4715"}));
    // The arrival row's bed text joins rooms with "/" and lists each room's bed letters after its
    // name, so 4711's three persons give "Zi1 A/Zi2 BC".
    QSqlQuery beds = m_test->db()->OpenQuery(SelvarinMainWindow::sidebarQuery(clSidebarElement::Arrivals),
                                               SelvarinMainWindow::sidebarValues(m_today));
    QVERIFY(beds.next());
    QCOMPARE(clSidebarElement::entryText(beds, false), QStringLiteral("4711 (3 Nights) - Anna Muster - Zi1 A/Zi2 BC"));
}

void tst_SidePanels::sidebarListsFindTheirDayByIndex_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("index");
    QTest::newRow("arrivals") << int(clSidebarElement::Arrivals) << "treservation_ankunft";
    QTest::newRow("departures") << int(clSidebarElement::Departures) << "treservation_abreise";
    QTest::newRow("reminders") << int(clSidebarElement::Reminders) << "treservation_erinnerung";
}

// Every update pass runs the lists again: on a large hostel a pass over all
// reservations each time is felt.
void tst_SidePanels::sidebarListsFindTheirDayByIndex()
{
    QFETCH(int, list);
    QFETCH(QString, index);
    // EXPLAIN QUERY PLAN returns SQLite's plan rows without running the query. A "SEARCH" step
    // uses an index, and a "SCAN" step reads the whole table.
    QSqlQuery plan = m_test->db()->OpenQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + SelvarinMainWindow::sidebarQuery(list),
                                              SelvarinMainWindow::sidebarValues(m_today));
    QStringList steps;
    while (plan.next())
        steps << plan.value(QStringLiteral("detail")).toString();
    // The word boundaries match the table name but not index names such as treservation_ankunft,
    // where the underscore continues the word. If no step names the table, value(0) is empty and
    // the check fails.
    const QString reservations = steps.filter(QRegularExpression(QStringLiteral("\\btreservation\\b"))).value(0);
    QVERIFY2(reservations.startsWith(QStringLiteral("SEARCH")) && reservations.contains(index), qPrintable(steps.join(" | ")));
}

void tst_SidePanels::tableSettingsFillsAndBuildsTheView()
{
    clViewInfo view;
    // With zimmerlist set, showKat is read as room ids, so rooms 1 and 2 start ticked.
    view.zimmerlist = true;
    view.showKat = QStringLiteral("1,2");
    view.viewName = QStringLiteral("Lobby");
    DlgTableSettings dialog;
    dialog.setViewInfo(view);
    auto *rooms = dialog.findChild<QListWidget *>(QStringLiteral("listWidgetRooms"));
    QCOMPARE(rooms->count(), 3);
    QCOMPARE(rooms->item(0)->checkState(), Qt::Checked);
    QCOMPARE(rooms->item(1)->checkState(), Qt::Checked);
    // Room 11 is not ticked by the id 1.
    QCOMPARE(rooms->item(2)->checkState(), Qt::Unchecked);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("lineEditCurrentView"))->text(), QStringLiteral("Lobby"));
    // Nobody is logged in: no view number to choose.
    QVERIFY(!dialog.findChild<QComboBox *>(QStringLiteral("comboBoxViews"))->isEnabled());
    // The combo holds 19 entries whether or not it is enabled.
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("comboBoxViews"))->count(), 19);

    // Choosing categories reloads the list with the two fixture categories, and the room ids from
    // showKat tick none of them.
    dialog.findChild<QRadioButton *>(QStringLiteral("radioButtonRoomCat"))->setChecked(true);
    QCOMPARE(rooms->count(), 2);
    // The ids 1 and 2 name rooms, no category: none is ticked.
    QCOMPARE(rooms->item(0)->checkState(), Qt::Unchecked);
    rooms->item(1)->setCheckState(Qt::Checked);
    QSignalSpy set(&dialog, &DlgTableSettings::signalSetViewInfo);
    // OK emits signalSetViewInfo once, with the built view first and the chosen view number
    // second.
    dialog.findChild<QPushButton *>(QStringLiteral("buttonOk"))->click();
    QCOMPARE(set.size(), 1);
    const clViewInfo built = set.value(0).value(0).value<clViewInfo>();
    QCOMPARE(built.showKat, QStringLiteral("6"));
    QVERIFY(!built.zimmerlist);
    QCOMPARE(set.value(0).value(1).toInt(), 0);
    // The test expects the name "Lobby" set on the input view not to come back in the built view.
    QVERIFY(built.viewName.isEmpty());
}

void tst_SidePanels::viewNameWithoutPlaceIsRefused()
{
    QStringList told;
    // This provider records each question's text and still answers Ok, so the refusal can be
    // checked without a window.
    setMessageAnswerProvider([&told](const clMessageQuestion &question) {
        told << question.text;
        return int(QMessageBox::Ok);
    });
    DlgTableSettings dialog;
    dialog.setViewInfo(clViewInfo());
    dialog.show();
    // As a user who may store views meets it.
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditViewName"));
    // Both the name field and the view combo are enabled by hand, as they are for a user who may
    // store views.
    name->setEnabled(true);
    dialog.findChild<QComboBox *>(QStringLiteral("comboBoxViews"))->setEnabled(true);
    QTest::keyClicks(name, QStringLiteral("Lobby"));
    QSignalSpy set(&dialog, &DlgTableSettings::signalSetViewInfo);
    dialog.findChild<QPushButton *>(QStringLiteral("buttonOk"))->click();
    // The recording provider is swapped out right after the click and before any check. If a check
    // fails and returns, no provider that holds a reference to the local list stays installed.
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::Ok); });
    // A name with no view number chosen is refused: nothing is emitted, the dialog stays open and
    // exactly one message names the view.
    QCOMPARE(set.size(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(told, QStringList{DlgTableSettings::tr("ViewNameWithoutPlace %1").arg("Lobby")});
    // Once index 3 is chosen, the same name is accepted and stored under number 3.
    dialog.findChild<QComboBox *>(QStringLiteral("comboBoxViews"))->setCurrentIndex(3);
    dialog.findChild<QPushButton *>(QStringLiteral("buttonOk"))->click();
    QCOMPARE(set.size(), 1);
    QCOMPARE(set.value(0).value(1).toInt(), 3);
    QCOMPARE(set.value(0).value(0).value<clViewInfo>().viewName, QStringLiteral("Lobby"));
}

void tst_SidePanels::deletingAViewAsksFirst_data()
{
    // addLanguageKeyRows supplies the language and key columns that the test fetches.
    addLanguageKeyRows();
}

// Space on "Delete View" asks before a stored view is deleted; the key
// pressed by habit on the real question, in either language, keeps it.
void tst_SidePanels::deletingAViewAsksFirst()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    // Loads the program language for the row, so the real question shows in that language.
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    clViewInfo view;
    view.viewName = QStringLiteral("Lobby");
    // A stored view under key "view3" makes entry 3 of the combo deletable; the guard below
    // removes the row however the test ends.
    m_test->insert(QStringLiteral("thostelsetting"), {{"key", "view3"}, {"value", view.toMap()}});
    const auto removeView = qScopeGuard([this] { m_test->db()->ExecSQL(QStringLiteral("DELETE FROM thostelsetting WHERE key='view3'")); });
    // The empty provider lets the real QMessageBox appear; the guard puts the Ok answerer back on
    // every exit.
    setMessageAnswerProvider({});
    const auto restore = qScopeGuard([] { setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::Ok); }); });
    DlgTableSettings dialog;
    dialog.setViewInfo(clViewInfo());
    dialog.show();
    auto *views = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxViews"));
    views->setEnabled(true);
    views->setCurrentIndex(3);
    QSignalSpy deleted(&dialog, &DlgTableSettings::signalResetViewInfo);
    auto *remove = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonDeleteView"));
    QVERIFY(remove->isEnabled());
    QString asked;
    // When the box appears, the handler records its text and presses the row's key on whatever
    // widget holds focus in the box.
    whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        QTest::keyClick(box->focusWidget(), static_cast<Qt::Key>(key));
    });
    remove->setFocus();
    // Space on the focused button triggers it as a user does, which shows the question.
    QTest::keyClick(remove, Qt::Key_Space);
    QCOMPARE(asked, DlgTableSettings::tr("DeleteViewQuestion %1").arg(views->itemText(3)));
    QCOMPARE(deleted.size(), 0);
    // The test expects no registered handler left unused after this step.
    QCOMPARE(dropUnusedAnswers(), 0);

    // Clicking Ok on the real box is the one answer that deletes; the signal carries view number
    // 3.
    whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    remove->click();
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted.value(0).value(0).toInt(), 3);
}

void tst_SidePanels::tableSettingsNightsAndRoomView()
{
    clViewInfo view;
    // 150 nights must come through as they are, in a spin box ranging from 1 to MaxNights.
    view.setNights(150);
    view.roomView = true;
    view.showMatratzen = true;
    DlgTableSettings dialog;
    dialog.setViewInfo(view);
    auto *nights = dialog.findChild<QSpinBox *>(QStringLiteral("spinNbDays"));
    QCOMPARE(nights->value(), 150);
    QCOMPARE(nights->minimum(), 1);
    QCOMPARE(nights->maximum(), clViewInfo::MaxNights);
    auto *addBeds = dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxDispAddBeds"));
    QVERIFY(addBeds->isChecked());
    // In room view the additional beds box is disabled though checked; leaving room view enables
    // it, and entering room view again unchecks it.
    QVERIFY(!addBeds->isEnabled());
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxRoomView"))->setChecked(false);
    QVERIFY(addBeds->isEnabled());
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxRoomView"))->setChecked(true);
    QVERIFY(!addBeds->isChecked());
    // The start date reads in the program's date form, with or without
    // leading zeros.
    const QString language = moCommon::instance()->language();
    // In German, 5.3.2025 is day 5 of March; day 35 does not exist and gives an invalid date.
    moCommon::instance()->setLanguage(QStringLiteral("de"));
    QCOMPARE(DlgTableSettings::parseStartDate(QStringLiteral("5.3.2025")), QDate(2025, 3, 5));
    QVERIFY(!DlgTableSettings::parseStartDate(QStringLiteral("35.3.2025")).isValid());
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    // In English the date is day/month/year with optional leading zeros, and the dotted German
    // form is rejected.
    QCOMPARE(DlgTableSettings::parseStartDate(QStringLiteral("05/03/2025")), QDate(2025, 3, 5));
    QCOMPARE(DlgTableSettings::parseStartDate(QStringLiteral("5/3/2025")), QDate(2025, 3, 5));
    QVERIFY(!DlgTableSettings::parseStartDate(QStringLiteral("5.3.2025")).isValid());
    // The language read before the checks is restored, so later tests start from the same setting.
    moCommon::instance()->setLanguage(language);
}

void tst_SidePanels::conflictListOpensAReservation()
{
    DlgResolveConflicts dialog;
    // The fixture alone gives exactly one entry, naming reservation 4711 through clRecordNames.
    QCOMPARE(dialog.entries(),
             QStringList({DlgResolveConflicts::tr("BedConflictEntry %1")
                              .arg(clRecordNames::reservation(*m_test->db(), 4711))}));
    QSignalSpy opened(&dialog, &DlgResolveConflicts::signalOpenReservation);
    auto *open = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOpen"));
    // With nothing selected, Open emits nothing.
    open->click();
    QCOMPARE(opened.size(), 0);
    auto *list = dialog.findChild<QListView *>(QStringLiteral("listViewConflicts"));
    // Entries cannot be edited in place, so a double click cannot turn into editing their text.
    QVERIFY(!(list->model()->flags(list->model()->index(0, 0)) & Qt::ItemIsEditable));
    list->setCurrentIndex(list->model()->index(0, 0));
    open->click();
    QCOMPARE(opened.value(0).value(0).toInt(), 4711);
}

void tst_SidePanels::conflictListShowsEntriesWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << QStringLiteral("de");
    QTest::newRow("en") << QStringLiteral("en");
}

// Every kind of kept-aside change, as the list shows it to the user.
void tst_SidePanels::conflictListShowsEntriesWhole()
{
    QFETCH(QString, language);
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    // One ltconflict row is inserted per kind from 0 to ReopenedThere, each with its own element
    // 104711 plus kind.
    for (int kind = 0; kind <= int(clOfflineConflict::ReopenedThere); ++kind)
        QVERIFY(m_test->insert(QStringLiteral("ltconflict"), {{"kind", kind}, {"element", 104711 + kind},
                                                             {"other", 204711}}));
    const auto forget = qScopeGuard([this] { m_test->db()->ExecSQL(QStringLiteral("DELETE FROM ltconflict")); });
    DlgResolveConflicts dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QListView *>(QStringLiteral("listViewConflicts"));
    // One row per inserted kind plus the fixture's bed conflict entry gives ReopenedThere + 2.
    QCOMPARE(list->model()->rowCount(), int(clOfflineConflict::ReopenedThere) + 2);
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        // Each entry's size hint must fit the viewport width, so no text is cut at the right edge.
        QVERIFY2(list->viewport()->width() >= list->sizeHintForIndex(index).width(),
                 qPrintable(index.data().toString()));
    }
}

void tst_SidePanels::keptAsideChangeNamesBothSides_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theirStamp");
    QTest::addColumn<QString>("myStamp");
    QTest::addColumn<QString>("dateFormat");
    // The zoned stamps carry an offset or Z. The local forms have no zone and are read as local
    // time.
    const QString zoned = "2026-12-13T09:41:07.250+01:00";
    const QString zonedMine = "2026-12-13T08:12:00.000Z";
    // As earlier versions kept them: local times, formatted.
    const QString local = "2026-12-13 09:41:07";
    const QString localMine = "2026-12-13 09:12:00";
    QTest::newRow("de, stamps with zone") << "de" << zoned << zonedMine << "dd.MM.yyyy";
    QTest::newRow("en, stamps with zone") << "en" << zoned << zonedMine << "dd/MM/yyyy";
    QTest::newRow("de, local times of earlier versions") << "de" << local << localMine << "dd.MM.yyyy";
    QTest::newRow("en, local times of earlier versions") << "en" << local << localMine << "dd/MM/yyyy";
}

// The comparison of a kept-aside change names the station and time of each
// version above its column, in the real dialog, and its explanation names
// them too: the times in the local time zone, written as the program's
// language writes a date.
void tst_SidePanels::keptAsideChangeNamesBothSides()
{
    QFETCH(QString, language);
    QFETCH(QString, theirStamp);
    QFETCH(QString, myStamp);
    QFETCH(QString, dateFormat);
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    // Both the translator and the program's date language follow the row; the guard returns the
    // language to English.
    moCommon::instance()->setLanguage(language);
    const auto english = qScopeGuard([] { moCommon::instance()->setLanguage("en"); });
    QVERIFY(m_test->insert(QStringLiteral("ltconflict"),
                           {{"kind", 0}, {"element", 104711}, {"their_station", "desk2"},
                            {"their_time", theirStamp}, {"my_station", "desk1"}, {"my_time", myStamp}}));
    const auto forget = qScopeGuard([this] { m_test->db()->ExecSQL(QStringLiteral("DELETE FROM ltconflict")); });
    // Computes the expected text the way the dialog should. It reads ISO with milliseconds first
    // and falls back to the plain form, then converts to local time. For example, the local form
    // under de gives "13.12.2026 09:41".
    const auto shown = [&dateFormat](const QString &stamp) {
        QDateTime time = QDateTime::fromString(stamp, Qt::ISODateWithMs);
        if (!time.isValid())
            time = QDateTime::fromString(stamp, "yyyy-MM-dd hh:mm:ss");
        return time.toLocalTime().toString(dateFormat + " hh:mm");
    };
    const QString theirs = shown(theirStamp);
    const QString mine = shown(myStamp);
    // A date of 10 characters, a space and hh:mm make 16, which shows that both stamps parsed.
    QVERIFY2(theirs.size() == 16 && mine.size() == 16, qPrintable(theirs + '|' + mine));
    const clMessageAnswerProvider script = messageAnswerProvider();
    setMessageAnswerProvider(clMessageAnswerProvider());
    const auto restore = qScopeGuard([&script] { setMessageAnswerProvider(script); });
    DlgResolveConflicts dialog;
    auto *list = dialog.findChild<QListView *>(QStringLiteral("listViewConflicts"));
    // Row 0 is the fixture's bed conflict, so row 1 is the change inserted here.
    list->setCurrentIndex(list->model()->index(1, 0));
    QStringList headers;
    QString explanation;
    // Clicking Open blocks in the modal comparison dialog. This zero-time timer runs inside that
    // dialog's event loop, waits for the modal widget, reads its headers and explanation, then
    // closes it with Back so the click returns.
    QTimer::singleShot(0, this, [&headers, &explanation] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *changes = QApplication::activeModalWidget();
        auto *table = changes->findChild<QTableWidget *>(QStringLiteral("tableWidgetChanges"));
        for (int column = 0; column < table->columnCount(); ++column)
            headers << table->horizontalHeaderItem(column)->text();
        explanation = changes->findChild<QLabel *>(QStringLiteral("labelExplanation"))->text();
        changes->findChild<QPushButton *>(QStringLiteral("pushButtonBack"))->click();
    });
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOpen"))->click();
    QCOMPARE(headers.size(), 5);
    // Columns 3 and 4 name the two versions, and each header ends with a new line, the station and
    // the local time.
    QVERIFY2(headers.at(3).endsWith("\ndesk2, " + theirs), qPrintable(headers.join('|')));
    QVERIFY2(headers.at(4).endsWith("\ndesk1, " + mine), qPrintable(headers.join('|')));
    QVERIFY2(explanation.contains(theirs) && explanation.contains(mine), qPrintable(explanation));
    // An ISO date in the explanation means a stamp was shown unconverted.
    QVERIFY2(!explanation.contains("2026-12-13"), qPrintable(explanation));
}

void tst_SidePanels::noticeHoldingABookingStays_data()
{
    addLanguageKeyRows();
}

// The notice of a booking the server refused for a guest deleted elsewhere
// holds the only copy of it: the keys pressed by habit on its question, in
// either language, keep it listed, and only "Discard" drops it.
void tst_SidePanels::noticeHoldingABookingStays()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    // A GuestMissing notice for element 104712, with 77 as the other id.
    QVERIFY(m_test->insert(QStringLiteral("ltconflict"),
                           {{"kind", int(clOfflineConflict::GuestMissing)}, {"element", 104712}, {"other", 77},
                            {"my_station", "desk1"}, {"my_time", "2026-12-13T08:12:00.000Z"}}));
    const auto forget = qScopeGuard([this] { m_test->db()->ExecSQL(QStringLiteral("DELETE FROM ltconflict")); });
    DlgResolveConflicts dialog;
    // The count includes the fixture's bed conflict entry.
    const int entries = dialog.entries().size();
    const QString asked = answerLastEntry(dialog, key);
    QVERIFY2(asked.endsWith(DlgResolveConflicts::tr("NoticeHoldsDataQuestion")), qPrintable(asked));
    // After the habitual key the entry stays listed and its row stays in ltconflict.
    QCOMPARE(dialog.entries().size(), entries);
    QCOMPARE(m_test->db()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM ltconflict")).toInt(), 1);

    // Only the Discard button drops both the listed entry and its row.
    answerLastEntry(dialog, QMessageBox::Discard);
    QCOMPARE(dialog.entries().size(), entries - 1);
    QCOMPARE(m_test->db()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM ltconflict")).toInt(), 0);
}

// Opens the list's last entry and answers its real question with the key
// pressed, or with the button named by a QMessageBox button; its text.
QString tst_SidePanels::answerLastEntry(DlgResolveConflicts &dialog, int answer)
{
    // The current provider is saved and cleared so the real box appears, and the guard restores it
    // on return.
    const clMessageAnswerProvider script = messageAnswerProvider();
    setMessageAnswerProvider(clMessageAnswerProvider());
    const auto restore = qScopeGuard([&script] { setMessageAnswerProvider(script); });
    auto *list = dialog.findChild<QListView *>(QStringLiteral("listViewConflicts"));
    // The last row is the entry inserted by the calling test, since the fixture's entry comes
    // first.
    list->setCurrentIndex(list->model()->index(dialog.entries().size() - 1, 0));
    QString asked;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        // A value equal to QMessageBox::Discard clicks that button; any other value is sent as a
        // key to the box's focus widget.
        if (answer == QMessageBox::Discard)
            box->button(QMessageBox::Discard)->click();
        else
            QTest::keyClick(box->focusWidget(), static_cast<Qt::Key>(answer));
    });
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOpen"))->click();
    // Empty if no box appeared.
    return asked;
}

void tst_SidePanels::dropQuestionNamesWhatItDrops_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("status");
    // What the question must name, and what it must not.
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("notNamed");

    const int refused = int(clOfflineConflict::Refused);
    QTest::newRow("en, booking naming a deleted guest")
        << "en" << int(clOfflineConflict::GuestMissing) << -3 << 0 << "with another guest" << "refused";
    QTest::newRow("en, refused change") << "en" << refused << 104712 << 0 << "change of this reservation"
                                        << "another guest";
    QTest::newRow("en, refused booking") << "en" << refused << -4 << 0 << "booking" << "another guest";
    QTest::newRow("en, refused cancellation") << "en" << refused << 104712 << 5 << "cancellation of this reservation"
                                              << "another guest";
    QTest::newRow("en, refused guest change") << "en" << int(clOfflineConflict::GuestRefused) << 77 << 0
                                              << "change of this guest" << "another guest";
    QTest::newRow("de, booking naming a deleted guest")
        << "de" << int(clOfflineConflict::GuestMissing) << -3 << 0 << "mit einem anderen Gast" << "abgelehnt";
    QTest::newRow("de, refused change") << "de" << refused << 104712 << 0 << "Änderung dieser Reservierung"
                                        << "anderen Gast";
    QTest::newRow("de, refused booking") << "de" << refused << -4 << 0 << "Buchung" << "anderen Gast";
    QTest::newRow("de, refused cancellation") << "de" << refused << 104712 << 5
                                              << "Stornierung dieser Reservierung" << "anderen Gast";
    QTest::newRow("de, refused guest change") << "de" << int(clOfflineConflict::GuestRefused) << 77 << 0
                                              << "Änderung dieses Gastes" << "anderen Gast";
}

// The question before a notice that holds the only copy of what this
// station typed is dropped says what Discard deletes: a booking to be typed
// again with another guest only where its guest was deleted elsewhere.
void tst_SidePanels::dropQuestionNamesWhatItDrops()
{
    QFETCH(QString, language);
    QFETCH(int, kind);
    QFETCH(int, element);
    QFETCH(int, status);
    QFETCH(QString, named);
    QFETCH(QString, notNamed);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    // mine packs the row's status with an arrival date, and theirs packs the server's error text,
    // so the question has content to describe.
    QVERIFY(m_test->insert(QStringLiteral("ltconflict"),
                           {{"kind", kind}, {"element", element}, {"other", 0},
                            {"mine", clOfflineBase::pack({{"status", status}, {"ankunft", "20261213"}})},
                            {"theirs", clOfflineBase::pack({{"error", "closed for the season"}})},
                            {"my_station", "desk1"}, {"my_time", "2026-12-13T08:12:00.000Z"}}));
    const auto forget = qScopeGuard([this] { m_test->db()->ExecSQL(QStringLiteral("DELETE FROM ltconflict")); });
    DlgResolveConflicts dialog;
    // Escape answers the box, and section(-1) keeps the text after the last blank line, where the
    // question stands.
    const QString asked = answerLastEntry(dialog, Qt::Key_Escape).section(QStringLiteral("\n\n"), -1);
    QVERIFY2(asked.contains(named) && !asked.contains(notNamed), qPrintable(asked));
    // Escape must leave the notice in place.
    QCOMPARE(m_test->db()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM ltconflict")).toInt(), 1);
}

void tst_SidePanels::priceTablesOfEmptyBeds()
{
    moCommon *common = moCommon::instance();
    common->setHostelName(QStringLiteral("Harbour House"));
    common->setHostelId(1);
    m_test->insert(QStringLiteral("talterskat"), {{"alterskat_id", 1}, {"bezeichnung", "Adult"}, {"pos", 1}});
    // The second age category has an empty name, so the tooltip leaves out its prices.
    m_test->insert(QStringLiteral("talterskat"), {{"alterskat_id", 2}, {"bezeichnung", ""}, {"pos", 2}});
    // The lookup lists are loaded after the age categories are inserted, so both are included.
    common->loadLookupLists();
    m_test->insert(QStringLiteral("tpreis_gr"), {{"preis_gr_id", 3}, {"id_hostel", 1}, {"bezeichnung", "{}/()=Summer"}});
    m_test->insert(QStringLiteral("tpreiskat"), {{"preiskat_id", 8}, {"id_hostel", 1}, {"bezeichnung", "Dorm <b>"}, {"pos", 3}});
    // The columns are age category, occupancy and price: two prices for adults at occupancy 1 and
    // 2, and one for the unnamed category.
    for (const QVariantList &price : QList<QVariantList>{{1, 1, "20"}, {1, 2, "18.5"}, {2, 1, "10"}})
        m_test->insert(QStringLiteral("tpreis"), {{"id_preis_gr", 3}, {"id_preiskat", 8}, {"id_alterskat", price.at(0)},
                                                  {"belegung", price.at(1)}, {"preis", price.at(2)}});
    clPriceTables tables;
    tables.load({3, 3});
    // Age categories without a name are left out; names are escaped.
    QCOMPARE(tables.toolTip(3, 8), QStringLiteral("<span style=\"color:black;\">(Summer) / Dorm &lt;b&gt;:<br>"
                                                  "Adult(1): 20.00<br>Adult(2): 18.50</span>"));
    // A category without prices in the group still names both.
    QCOMPARE(tables.toolTip(3, 5), QStringLiteral("<span style=\"color:black;\">(Summer) / :</span>"));
}

void tst_SidePanels::moneyDecimals_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("decimals");
    // The decimals are the digits after the point in the printf-style spec, e.g. "%01.3f" gives 3.
    // Without a point, or with an empty format, the count is 2.
    QTest::newRow("two words") << "EUR %01.2f" << 2;
    QTest::newRow("three decimals") << "CHF %01.3f" << 3;
    QTest::newRow("one word") << "%01.2f" << 2;
    QTest::newRow("no point") << "EUR %d" << 2;
    QTest::newRow("empty") << "" << 2;
}

void tst_SidePanels::moneyDecimals()
{
    QFETCH(QString, format);
    QFETCH(int, decimals);
    QCOMPARE(SelvarinMainWindow::moneyDecimalsOf(format), decimals);
}

// QTEST_MAIN builds the application and runs the private slots in the order they are declared; the
// moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tst_SidePanels)
#include "tst_sidepanels.moc"
