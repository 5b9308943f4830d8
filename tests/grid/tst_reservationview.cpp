/*
 * Tests the reservation grid widget over the fixture house: column spans of bars, painted colours,
 * mouse drag selection, day steps from keys and the wheel, column widths, opening a reservation by
 * number and refreshes. initTestCase opens and fills one test database that every test function
 * shares. init builds a fresh window with model, view and selection model before each function,
 * and cleanup destroys them and removes the time-shift setting. Tests check painting by rendering
 * the viewport or header into an image and sampling pixels, and check emitted signals with
 * QSignalSpy.
 */
#include "ReservationModel.h"
#include "ReservationSelectionModel.h"
#include "ReservationView.h"
#include "clCellFrame.h"
#include "clDB.h"
#include "clGridFixture.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QApplication>
#include <QScopeGuard>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// The grid as the main window sets it up: model, view and selection model
// over the fixture house, shown offscreen.
class tst_ReservationView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void spansFollowTheBars();
    void barsAreDrawnInTheirColour();
    void reminderBarIsReadableInEveryColourMode_data();
    void reminderBarIsReadableInEveryColourMode();
    void labelCacheIsClearedOnResize();
    void dragOverFreeCellsSelectsRectangle();
    void dragAcrossABarKeepsFreeCellsOnly();
    void pressOnABarSelectsOneCell();
    void moveToReservation();
    void keysStepThroughNights_data();
    void keysStepThroughNights();
    void wheelStepsThroughNights();
    void arrowsGoNightByNightThroughBars();
    void narrowDaysKeepTheirDate();
    void bedNamesShowWhole();
    void namesColumnFollowsTheNames();
    void openReservationNumber_data();
    void openReservationNumber();
    void rowsFillTheViewWithoutInformation();
    void shiftAndReload();
    void spansFollowARefreshOfTheModel();
    void headerMarksTheBusinessDay_data();
    void headerMarksTheBusinessDay();

private:
    // Centre of the cell's visual rectangle; for a spanned cell that rectangle covers the whole
    // span, so the point can lie in a later column.
    QPoint cellCenter(int row, int column) const;
    void drag(const QPoint &from, const QPoint &to);

    // Owned here: created in initTestCase, deleted in cleanupTestCase, and shared by every test
    // function, so data one test changes is seen by the next unless it is undone.
    clTestDB *m_test = nullptr;
    // Parent of the model and view, so resetting it deletes the model, the view and the selection
    // model parented to the view.
    std::unique_ptr<QWidget> m_window;
    ReservationModel *m_model = nullptr;
    ReservationView *m_view = nullptr;
    ReservationSelectionModel *m_selection = nullptr;
};

// The fixture is filled once for the whole run, not per test function.
void tst_ReservationView::initTestCase()
{
    m_test = new clTestDB(clTestDB::WithReplica);
    QVERIFY(m_test->isOpen());
    QVERIFY(clGridFixture::fillAll(*m_test));
}

void tst_ReservationView::init()
{
    m_window = std::make_unique<QWidget>();
    // The model is loaded before the view info is set, and it must be the view's model before the
    // selection model over it is installed, because Qt ignores a selection model whose model
    // differs from the view's.
    m_model = new ReservationModel(m_window.get());
    m_model->loadAll();
    clViewInfo view = m_model->viewInfo();
    // A fixed start date and night count make column indices stable: column 0 holds the names and
    // columns 1 to ViewNights hold the nights.
    view.setStartDate(clGridFixture::viewStart());
    view.setNights(clGridFixture::ViewNights);
    m_model->SetViewInfo(view);
    m_view = new ReservationView(m_window.get());
    m_view->setModel(m_model);
    m_selection = new ReservationSelectionModel(m_model, m_view);
    m_view->setSelectionModel(m_selection);
    m_view->updateSpans();
    m_view->resize(700, 200);
    m_window->resize(700, 200);
    m_window->show();
    // Waits until the window is exposed, so visualRect and rendering work on a laid-out view.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_ReservationView::cleanup()
{
    m_window.reset();
    // Removes the time shift that headerMarksTheBusinessDay may insert; in every other test this
    // deletes nothing.
    m_test->db()->ExecSQL(QStringLiteral("DELETE FROM thostelsetting WHERE key=?"),
                          {QStringLiteral("FindResColorTimeshift")});
}

void tst_ReservationView::cleanupTestCase()
{
    delete m_test;
}

QPoint tst_ReservationView::cellCenter(int row, int column) const
{
    return m_view->visualRect(m_model->index(row, column)).center();
}

void tst_ReservationView::drag(const QPoint &from, const QPoint &to)
{
    // Mouse events go to the viewport, where the item view receives them.
    QWidget *viewport = m_view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    // The view makes the cell under the mouse current after it selected, so
    // the selection follows one move behind, as a real drag's many moves do.
    for (int i = 0; i < 2; ++i) {
        // The event's button is NoButton while buttons() holds LeftButton, which is how Qt reports
        // a move during a drag.
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

void tst_ReservationView::spansFollowTheBars()
{
    // A span of 1 means the cell is not spanned; (0, 1) covers two nights and (3, 3) covers the
    // four nights of columns 3 to 6.
    QCOMPARE(m_view->columnSpan(0, 1), 2);
    QCOMPARE(m_view->columnSpan(3, 3), 4);
    QCOMPARE(m_view->columnSpan(2, 4), 1);
    QCOMPARE(m_view->columnSpan(1, 1), 1);
}

void tst_ReservationView::barsAreDrawnInTheirColour()
{
    // Renders the viewport offscreen so the test can read the painted pixels.
    QImage image(m_view->viewport()->size(), QImage::Format_ARGB32);
    m_view->viewport()->render(&image);
    // 31004 (female, gender mode) spans columns 3 to 6 of row 3.
    const QRect bar = m_view->visualRect(m_model->index(3, 3));
    // More than three column widths proves the bar's rectangle is spanned.
    QVERIFY(bar.width() > 3 * m_view->columnWidth(3));
    // Samples near the bar's right edge and top, away from the label text.
    QCOMPARE(image.pixelColor(bar.right() - 3, bar.top() + 2), QColor(Qt::black));
    const QRect free = m_view->visualRect(m_model->index(1, 1));
    QCOMPARE(image.pixelColor(free.center()), QColor(Qt::white));
    const QRect ann = m_view->visualRect(m_model->index(0, 1));
    // The row 0 bar is expected in gender colour 0.
    QCOMPARE(image.pixelColor(ann.right() - 3, ann.top() + 2), moCommon::genderColor(0));
}

void tst_ReservationView::reminderBarIsReadableInEveryColourMode_data()
{
    QTest::addColumn<int>("mode");
    // One row for each colour mode; the reminder label must stay readable in all of them.
    QTest::newRow("gender") << int(ReservationModel::GenderMode);
    QTest::newRow("arrival") << int(ReservationModel::ArrivalMode);
    QTest::newRow("channel") << int(ReservationModel::ChannelMode);
    QTest::newRow("agent") << int(ReservationModel::AgentMode);
    QTest::newRow("departure") << int(ReservationModel::DepartureMode);
}

void tst_ReservationView::reminderBarIsReadableInEveryColourMode()
{
    QFETCH(int, mode);
    m_model->setColorMode(mode);
    // 31004's reminder is due: its label carries the alarm clock, so it is
    // painted as rich text.
    const QModelIndex cell = m_model->index(3, 3);
    QVERIFY(cell.data().toString().contains(QLatin1String("alarmclock.png")));
    const QColor text = cell.data(Qt::ForegroundRole).value<QBrush>().color();
    const QColor background = cell.data(Qt::BackgroundRole).value<QBrush>().color();
    // If text and background colours were equal, the pixel count below could not tell them apart.
    QVERIFY(text != background);

    QImage image(m_view->viewport()->size(), QImage::Format_ARGB32);
    m_view->viewport()->render(&image);
    const QRect bar = m_view->visualRect(cell).adjusted(2, 2, -2, -2);
    // Counts pixels exactly in the text colour inside the bar, inset 2 px from its edges; more
    // than 20 shows the label was really drawn in that colour.
    int textPixels = 0;
    for (int y = bar.top(); y <= bar.bottom(); ++y)
        for (int x = bar.left(); x <= bar.right(); ++x)
            textPixels += image.pixelColor(x, y) == text;
    QVERIFY2(textPixels > 20, qPrintable(QStringLiteral("%1 pixels of %2 on %3")
                                             .arg(textPixels)
                                             .arg(text.name(), background.name())));
}

void tst_ReservationView::labelCacheIsClearedOnResize()
{
    QImage image(m_view->viewport()->size(), QImage::Format_ARGB32);
    m_view->viewport()->render(&image);
    // Rendering fills the delegate's label cache; the resize must empty it.
    QVERIFY(m_view->delegate()->cachedLabelCount() > 0);
    m_view->resize(640, 200);
    QCOMPARE(m_view->delegate()->cachedLabelCount(), 0);
}

void tst_ReservationView::dragOverFreeCellsSelectsRectangle()
{
    // Rows 0 to 1 by columns 4 to 6 give 2 × 3 = 6 free cells.
    drag(cellCenter(0, 4), cellCenter(1, 6));
    QCOMPARE(m_selection->selectedIndexes().size(), 6);
    QVERIFY(m_view->pressOnFreeCell());
}

void tst_ReservationView::dragAcrossABarKeepsFreeCellsOnly()
{
    // Rows 1 to 2, columns 4 to 5: 31005 starts in (2, 4).
    drag(cellCenter(1, 4), cellCenter(2, 5));
    QModelIndexList selected = m_selection->selectedIndexes();
    // Sorted so the comparison does not depend on the order of selection; the 2 × 2 rectangle
    // loses (2, 4), where the bar starts.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, (QModelIndexList{m_model->index(1, 4), m_model->index(1, 5),
                                        m_model->index(2, 5)}));
}

void tst_ReservationView::pressOnABarSelectsOneCell()
{
    // A drag that starts on a bar selects only that bar's cell, however far it moves.
    drag(cellCenter(0, 1), cellCenter(1, 4));
    QCOMPARE(m_selection->selectedIndexes().size(), 1);
    QVERIFY(!m_view->pressOnFreeCell());
}

void tst_ReservationView::moveToReservation()
{
    // Moves the start one day later; row 3's bar then starts at column 2 and spans 5, one more
    // than the 4 seen at column 3, since it had been cut off at the view's last night.
    m_view->MoveToRes(31004);
    QCOMPARE(m_model->viewInfo().startDate(), clGridFixture::viewStart().addDays(1));
    QCOMPARE(m_model->columnCount(), clGridFixture::ViewNights + 1);
    QCOMPARE(m_view->columnSpan(3, 2), 5);
    // An unknown number leaves the start date where it was.
    m_view->MoveToRes(99999);
    QCOMPARE(m_model->viewInfo().startDate(), clGridFixture::viewStart().addDays(1));
}

void tst_ReservationView::keysStepThroughNights_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("step");
    // Stored as int because the data columns are int.
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("ctrl left") << 5 << int(Qt::Key_Left) << ctrl << int(ReservationView::PreviousDay);
    QTest::newRow("ctrl right") << 5 << int(Qt::Key_Right) << ctrl << int(ReservationView::NextDay);
    QTest::newRow("ctrl page up") << 5 << int(Qt::Key_PageUp) << ctrl << int(ReservationView::PreviousPage);
    QTest::newRow("ctrl page down") << 5 << int(Qt::Key_PageDown) << ctrl << int(ReservationView::NextPage);
    QTest::newRow("home") << 5 << int(Qt::Key_Home) << 0 << int(ReservationView::Today);
    // Plain Left on column 1 and plain Right on column 6, the view's first and last nights, step
    // the days; the last two rows expect no step (-1).
    QTest::newRow("left at the first night") << 1 << int(Qt::Key_Left) << 0 << int(ReservationView::PreviousDay);
    QTest::newRow("right at the last night") << 6 << int(Qt::Key_Right) << 0 << int(ReservationView::NextDay);
    QTest::newRow("left inside") << 5 << int(Qt::Key_Left) << 0 << -1;
    QTest::newRow("right inside") << 4 << int(Qt::Key_Right) << 0 << -1;
}

void tst_ReservationView::keysStepThroughNights()
{
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, step);
    // Row 1 (bed 102) is free but for nights 2 and 3.
    m_view->setCurrentIndex(m_model->index(1, column));
    QSignalSpy steps(m_view, &ReservationView::signalDayStep);
    QTest::keyClick(m_view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // With no step expected, the cursor must have moved within the view instead.
    if (step < 0) {
        QCOMPARE(steps.count(), 0);
        QVERIFY(m_view->currentIndex().column() != column);
        return;
    }
    QCOMPARE(steps.count(), 1);
    QCOMPARE(steps.at(0).at(0).toInt(), step);
    // After a day step the current index stays on the same cell.
    QCOMPARE(m_view->currentIndex(), m_model->index(1, column));
}

// The arrow keys pass a bar one night per key and the bar stays the current
// cell, drawn as such, until its last night; only Left on the first night of
// the view moves the days.
void tst_ReservationView::arrowsGoNightByNightThroughBars()
{
    // Row 1 (bed 102): a bar over nights 2 and 3, free nights around it.
    const QModelIndex bar = m_model->index(1, 2);
    QCOMPARE(m_view->columnSpan(1, 2), 2);
    QSignalSpy steps(m_view, &ReservationView::signalDayStep);
    m_view->setFocus();
    m_view->setCurrentIndex(m_model->index(1, 4));
    const auto picture = [this] { return gridPicture(m_view->viewport()); };
    QVERIFY(hasCurrentCellFrame(picture(), m_view->visualRect(m_model->index(1, 4))));
    QVERIFY(!hasCurrentCellFrame(picture(), m_view->visualRect(bar)));

    // Each pair is a key and the night the cursor should reach: from night 4 left down to 1, then
    // right back to 4.
    const QList<QPair<int, int>> walk{{Qt::Key_Left, 3}, {Qt::Key_Left, 2}, {Qt::Key_Left, 1},
                                      {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 4}};
    for (const auto &step : walk) {
        QTest::keyClick(m_view, Qt::Key(step.first));
        const int night = step.second;
        // Nights 2 and 3 both show the bar's first cell, the index of the spanned item.
        const QModelIndex shown = night == 2 || night == 3 ? bar : m_model->index(1, night);
        QCOMPARE(m_view->currentIndex(), shown);
        QCOMPARE(m_view->cursorNight(), night);
        const QImage image = picture();
        QVERIFY2(hasCurrentCellFrame(image, m_view->visualRect(shown)), qPrintable(QString::number(night)));
        for (const QModelIndex &other : {bar, m_model->index(1, 1), m_model->index(1, 4)}) {
            if (other != shown)
                QVERIFY(!hasCurrentCellFrame(image, m_view->visualRect(other)));
        }
    }
    // No day step: Left stopped at night 1 and never went past it.
    QCOMPARE(steps.count(), 0);
    // Up and Down keep to the night: from night 2 of the bar down to bed 201,
    // whose bar over nights 2 and 3 becomes current there.
    QTest::keyClick(m_view, Qt::Key_Left);
    QTest::keyClick(m_view, Qt::Key_Left);
    QCOMPARE(m_view->cursorNight(), 2);
    QTest::keyClick(m_view, Qt::Key_Down);
    QCOMPARE(m_view->currentIndex(), m_model->index(2, 2));
    QCOMPARE(m_view->cursorNight(), 2);
    // Up comes back to row 1 on night 2, and Left then reaches night 1, column 1.
    QTest::keyClick(m_view, Qt::Key_Up);
    QTest::keyClick(m_view, Qt::Key_Left);
    QCOMPARE(m_view->currentIndex(), m_model->index(1, 1));
    QCOMPARE(steps.count(), 0);
    // Left on the first night now steps the days.
    QTest::keyClick(m_view, Qt::Key_Left);
    QCOMPARE(steps.count(), 1);
}

// However narrow the grid, a day's header shows its whole date; the grid
// scrolls instead.
void tst_ReservationView::narrowDaysKeepTheirDate()
{
    // At 160 px the nights cannot all fit; ViewInfoChanged recomputes the widths and QTRY_VERIFY
    // waits until the scroll bar has a range.
    m_window->resize(160, 200);
    m_view->resize(160, 200);
    m_view->ViewInfoChanged();
    QTRY_VERIFY(m_view->horizontalScrollBar()->maximum() > 0);
    const QFontMetrics metrics = m_view->horizontalHeader()->fontMetrics();
    for (int column = 1; column < m_model->columnCount(); ++column) {
        // The header text up to its first space is taken as the date.
        const QString date = m_model->headerText(column).section(QLatin1Char(' '), 0, 0);
        QVERIFY2(m_view->columnWidth(column) >= metrics.horizontalAdvance(date) + 4, qPrintable(date));
    }
}

// A bed's name with its remark ("201 A (window)") keeps its last character
// clear of the thick line right of the names.
void tst_ReservationView::bedNamesShowWhole()
{
    clViewInfo view = m_model->viewInfo();
    // Bed info on; spans, repaint and processed events let the names' column adapt before it is
    // measured.
    view.showBedInfo = true;
    m_model->SetViewInfo(view);
    m_view->updateSpans();
    m_view->viewport()->update();
    QApplication::processEvents();
    bool remarkShown = false;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex name = m_model->index(row, 0);
        const QString text = name.data().toString();
        remarkShown = remarkShown || text.contains(QLatin1Char('('));
        const QFontMetrics metrics(name.data(Qt::FontRole).value<QFont>());
        // The style's text margins on both sides, and the line.
        QVERIFY2(m_view->columnWidth(0) >= metrics.horizontalAdvance(text) + 2 * 3 + 2, qPrintable(text));
    }
    // At least one name showed a remark, otherwise the width check would prove little.
    QVERIFY(remarkShown);
}

// The names' column fits the names shown now: longer names widen it, shorter
// ones narrow it again, and so does a font of the view's own.
void tst_ReservationView::namesColumnFollowsTheNames()
{
    // Switches bed info, repaints, processes events and returns the names' column width.
    const auto shownWidth = [this](bool withInfo) {
        clViewInfo view = m_model->viewInfo();
        view.showBedInfo = withInfo;
        m_model->SetViewInfo(view);
        m_view->viewport()->update();
        QApplication::processEvents();
        return m_view->columnWidth(0);
    };
    const int plain = shownWidth(false);
    const int withInfo = shownWidth(true);
    QVERIFY(withInfo > plain);
    // Switching back gives the earlier width again, so the column narrows as well as widens.
    QCOMPARE(shownWidth(false), plain);
    QCOMPARE(shownWidth(true), withInfo);

    // The view's font reaches the names where the model gives none of its
    // own; the width is measured again either way.
    QFont larger = m_view->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    m_view->setFont(larger);
    m_view->viewport()->update();
    QApplication::processEvents();
    // With a doubled font the width must equal the size hint measured again for column 0.
    QCOMPARE(m_view->columnWidth(0), m_view->sizeHintForColumn(0));
}

void tst_ReservationView::wheelStepsThroughNights()
{
    QSignalSpy steps(m_view, &ReservationView::signalDayStep);
    const QPointF at = cellCenter(1, 4);
    const auto turn = [this, at](QPoint angle, Qt::KeyboardModifiers modifiers) {
        // No pixel delta, only the angle delta, so only the angle counts.
        QWheelEvent wheel(at, m_view->viewport()->mapToGlobal(at.toPoint()), QPoint(), angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view->viewport(), &wheel);
    };
    // Shift with the vertical wheel: down gives NextDay and up gives PreviousDay.
    turn(QPoint(0, -120), Qt::ShiftModifier);
    turn(QPoint(0, 120), Qt::ShiftModifier);
    // A horizontal turn of -120 gives NextDay; the first +60 alone gives no step, so the count is
    // 3.
    turn(QPoint(-120, 0), Qt::NoModifier);
    // A fine wheel steps once its turns add up to a notch.
    turn(QPoint(60, 0), Qt::NoModifier);
    QCOMPARE(steps.count(), 3);
    // The second +60 completes 120 and gives PreviousDay, the fourth step.
    turn(QPoint(60, 0), Qt::NoModifier);
    // A plain wheel scrolls the rows as before.
    turn(QPoint(0, -120), Qt::NoModifier);
    QList<int> taken;
    for (const QList<QVariant> &step : steps)
        taken << step.at(0).toInt();
    QCOMPARE(taken, (QList<int>{ReservationView::NextDay, ReservationView::PreviousDay,
                                ReservationView::NextDay, ReservationView::PreviousDay}));
}

void tst_ReservationView::openReservationNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("opened");
    // The expected reservation number, or 0 when nothing must open: 0, -3, "12a" and "" open
    // nothing, while -2 opens because it is added first.
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("-3") << "-3" << 0;
    QTest::newRow("-2, booked offline") << "-2" << -2;
    QTest::newRow("12a") << "12a" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("31002") << "31002" << 31002;
}

void tst_ReservationView::openReservationNumber()
{
    QFETCH(QString, text);
    QFETCH(int, opened);
    // A reservation booked offline is held by the replica alone.
    const auto dropOffline = qScopeGuard(
        [this] { m_test->db()->ExecSQL(QStringLiteral("DELETE FROM treservation WHERE res_nr<0")); });
    if (opened < 0)
        QVERIFY(clGridFixture::addReservation(*m_test, 5990, opened, clGridFixture::viewStart().addDays(3), 2));
    QSignalSpy edits(m_view, &ReservationView::signalEditReservation);
    m_view->openReservationNumber(text);
    // Exactly one edit signal when a reservation should open, none otherwise.
    QCOMPARE(edits.count(), opened ? 1 : 0);
    if (opened) {
        QCOMPARE(edits.at(0).at(0).toInt(), opened);
        // Opening a reservation leaves the view's start date where it was.
        QCOMPARE(m_model->viewInfo().startDate(), clGridFixture::viewStart());
    }
}

void tst_ReservationView::rowsFillTheViewWithoutInformation()
{
    clViewInfo view = m_model->viewInfo();
    // With information off, rows are fitted to the height: (300 - 20) / 4 = 70 px each.
    view.showInfos = false;
    m_model->SetViewInfo(view);
    m_view->resize(700, 300);
    m_view->fitRowHeights();
    QCOMPARE(m_view->rowHeight(0), (300 - 20) / 4);
    // Without information a booked cell's text is a single space.
    QCOMPARE(m_model->index(0, 1).data().toString(), QStringLiteral(" "));
}

void tst_ReservationView::shiftAndReload()
{
    QSignalSpy resized(m_view, &ReservationView::signalColumnResized);
    // One day earlier, the row 0 bar starts at column 1 with span 3 instead of 2, so it reaches
    // back to that earlier day.
    m_view->shiftStartDay(-1);
    QCOMPARE(m_model->viewInfo().startDate(), clGridFixture::viewStart().addDays(-1));
    QCOMPARE(m_view->columnSpan(0, 1), 3);
    // Reloading the view info must keep the spans.
    m_view->ViewInfoChanged();
    QCOMPARE(m_view->columnSpan(0, 1), 3);
    // Resizing a header section must emit signalColumnResized.
    m_view->horizontalHeader()->resizeSection(3, 77);
    QVERIFY(!resized.isEmpty());
}

void tst_ReservationView::spansFollowARefreshOfTheModel()
{
    clDB *db = m_test->db();
    // Deleting person 7101's nights clears the bar; the model refresh alone updates the view's
    // spans.
    QVERIFY(db->ExecSQL(QStringLiteral("DELETE FROM tbelegung WHERE id_person=7101")));
    m_model->RefreshData();
    QCOMPARE(m_view->columnSpan(0, 1), 1);
    // Four nights from two days before the view start cover only its first two nights, so the bar
    // at column 1 spans 2.
    QVERIFY(clGridFixture::addNights(*m_test, 7101, 101, clGridFixture::viewStart().addDays(-2), 4));
    m_view->RefreshData(false);
    QCOMPARE(m_view->columnSpan(0, 1), 2);
    // Colours and the selection change no span.
    m_model->setColorMode(ReservationModel::ArrivalMode);
    QCOMPARE(m_view->columnSpan(0, 1), 2);
}

void tst_ReservationView::headerMarksTheBusinessDay_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<int>("todayColumn");
    // The view starts the day before today.
    QTest::newRow("today") << QString() << 2;
    QTest::newRow("the business day is still yesterday") << QStringLiteral("86400") << 1;
}

void tst_ReservationView::headerMarksTheBusinessDay()
{
    QFETCH(QString, shift);
    QFETCH(int, todayColumn);
    // isNull, not isEmpty, tells the "today" row apart.
    if (!shift.isNull())
        QVERIFY(m_test->insert(QStringLiteral("thostelsetting"),
                               {{"key", QStringLiteral("FindResColorTimeshift")}, {"value", shift}}));
    QHeaderView *header = m_view->horizontalHeader();
    QImage image(header->size(), QImage::Format_ARGB32);
    header->render(&image);
    const QColor today(232, 108, 108);
    for (int column = 1; column <= clGridFixture::ViewNights; ++column) {
        // Samples each night's section in its middle, 2 px from the top.
        const QPoint inside(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 2);
        // Exactly the expected column has the today colour.
        QCOMPARE(image.pixelColor(inside) == today, column == todayColumn);
    }
}

QTEST_MAIN(tst_ReservationView)
#include "tst_reservationview.moc"
