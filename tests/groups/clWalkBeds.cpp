/*
 * Drives the real editor and grid windows the way a receptionist does to move or tick beds, and
 * reads bed facts from the server through the station. The editor actions register a modal handler
 * before opening the person's menu. The handler picks the first bed of `wanted` that the dialog
 * lists and presses Ok, or presses Cancel when it lists none. It records the bed in a local that
 * the method returns. The price-category question is answered through the station's answer script,
 * keyed by the translated question text: the answer is set just before the action and removed
 * right after it.
 */
#include "clWalkBeds.h"

#include "DlgEditReservation.h"
#include "ReservationModel.h"
#include "ReservationPersonenView.h"
#include "ReservationView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clGridWindow.h"
#include "clReplayStation.h"
#include "sqlText.h"

#include <QApplication>
#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

clWalkBeds::clWalkBeds(clReplayStation &station)
    : m_station(station)
{
}

QList<int> clWalkBeds::freeBeds(const QDate &arrival, int nights) const
{
    // A bed is free only when no occupancy row falls on a date from arrival up to, but not
    // including, arrival plus nights. With arrival on day d and 2 nights, d and d+1 are checked
    // and d+2 is not. Date keys are compared as integers.
    QList<int> free;
    for (int bed : m_station.beds()) {
        const int taken = m_station
                              .serverValue("SELECT COUNT(*) FROM tbelegung JOIN tdatum ON id_datum=datum_id"
                                           " WHERE id_bett=? AND datum>=? AND datum<?",
                                           {bed, dateKeyText(arrival).toInt(),
                                            dateKeyText(arrival.addDays(nights)).toInt()})
                              .toInt();
        if (taken == 0)
            free << bed;
    }
    return free;
}

int clWalkBeds::roomOf(int bed) const
{
    return m_station.serverValue("SELECT id_zimmer FROM tbett WHERE bett_id=?", {bed}).toInt();
}

int clWalkBeds::priceCategoryOf(int bed) const
{
    return m_station
        .serverValue("SELECT id_preiskat FROM tbett JOIN tzimmer ON id_zimmer=zimmer_id WHERE bett_id=?", {bed})
        .toInt();
}

int clWalkBeds::moveInEditor(DlgEditReservation *editor, int bed, const QList<int> &wanted, int answer)
{
    // This stays 0 when the dialog finds none of the wanted beds.
    int chosen = 0;
    // A list that never came leaves no answer behind.
    QObject handlers;
    // `wanted` is copied into the handler and `chosen` is captured by reference. The order of
    // `wanted` is the order of preference: the first bed the combo lists wins.
    clEditorDriver::whenModal(&handlers, "DlgInput", [&chosen, wanted](QWidget *dialog) {
        auto *choice = dialog->findChild<QComboBox *>();
        for (int target : wanted) {
            const int entry = choice->findText(clEditorDriver::bedLabel(target));
            if (entry >= 0) {
                choice->setCurrentIndex(entry);
                chosen = target;
                break;
            }
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(chosen != 0 ? "pushButtonOk" : "pushButtonCancel"),
                          Qt::LeftButton);
    });
    // The answer must be in place before the menu action, because the question comes up during it.
    // It is removed afterwards so that a later question does not reuse it.
    m_station.answers().answers.insert(DlgEditReservation::tr("MoveWarnPreisKat"), answer);
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, bed), ReservationPersonenView::MoveBed);
    m_station.answers().answers.remove(DlgEditReservation::tr("MoveWarnPreisKat"));
    return chosen;
}

int clWalkBeds::tickInBedList(DlgEditReservation *editor, int bed, int command, const QList<int> &wanted)
{
    int ticked = 0;
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgEditBedList", [&ticked, wanted](QWidget *dialog) {
        auto *view = dialog->findChild<QTableView *>("tableViewBedList");
        for (int target : wanted) {
            // This searches column 0 for the exact bed label and returns at most one hit. Space on
            // the current index ticks that row.
            const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole,
                                                               clEditorDriver::bedLabel(target), 1, Qt::MatchExactly);
            if (found.isEmpty())
                continue;
            view->setCurrentIndex(found.first());
            QTest::keyClick(view, Qt::Key_Space);
            ticked = target;
            break;
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(ticked != 0 ? "pushButtonOk" : "pushButtonCancel"),
                          Qt::LeftButton);
    });
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, bed), command);
    return ticked;
}

// The bar is pressed as a user presses it; the view's own drag data is then
// carried over the target row and dropped there.
QString clWalkBeds::dragInGrid(int bed, const QDate &arrival, int target, int answer)
{
    // The server's changes reach the replica before the grid is built, so its bars and days match
    // the server.
    m_station.applyServerChanges();
    // The grid shows the days the replica has.
    m_station.db()->ReadDateRange();
    clGridWindow grid(QSize(1400, 900));
    grid.view()->enableDrag(true);
    if (!grid.showExposed())
        return QStringLiteral("the grid not shown");
    grid.showDay(arrival);
    ReservationModel *model = grid.model();
    ReservationView *view = grid.view();
    // The column is the number of days from the view's start to arrival, plus one. A view starting
    // the night before arrival gives 1 + 1 = 2.
    const int column = int(model->viewInfo().startDate().daysTo(arrival)) + 1;
    QModelIndex from;
    QModelIndex to;
    // Every row is scanned. If a bed had several rows, the last one would win.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->bedIdOfRow(row) == bed)
            from = model->index(row, column);
        if (model->bedIdOfRow(row) == target)
            to = model->index(row, column);
    }
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("no row for bed %1 or %2 from %3").arg(bed).arg(target).arg(arrival.toString(Qt::ISODate));
    view->scrollTo(from);
    const QPoint start = view->visualRect(from).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, start);
    // Qt starts a drag only on a cell the press allowed to be dragged.
    if (!(model->flags(from) & Qt::ItemIsDragEnabled))
        return QStringLiteral("no drag of the bar on bed %1 from %2").arg(bed).arg(arrival.toString(Qt::ISODate));
    // The unique_ptr owns the drag data; the enter, move and drop events only borrow it until this
    // method returns.
    std::unique_ptr<QMimeData> data(model->mimeData({from}));
    view->scrollTo(to);
    const QPoint end = view->visualRect(to).center();
    QDragEnterEvent enter(end, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(end, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &move);
    // A leave event clears the view's drag state when the move is refused, before the method
    // returns.
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(view->viewport(), &leave);
        return QStringLiteral("no drop offered on bed %1").arg(target);
    }
    // The answer is set only around the drop, which is where the price-category question can be
    // asked.
    m_station.answers().answers.insert(ReservationView::tr("DropWarnPreisKat"), answer);
    QDropEvent drop(end, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &drop);
    m_station.answers().answers.remove(ReservationView::tr("DropWarnPreisKat"));
    return QString();
}
