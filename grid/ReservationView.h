#pragma once

#include "clPrint.h"

#include "clDict.h"
#include "clReservationLocator.h"

#include <QTableView>

#include <memory>

class QMenu;
class ReservationHeaderView;
class ReservationModel;
class ReservationViewItemDelegate;
class dlgDragTooltip;

// The occupancy grid's table: row headers in column 0, one column per
// night, each bar one cell spanned over its nights. Carries out the day
// navigation and the jump to a reservation, refits its rows and tells its
// parent (the main window) where the mouse is.
class ReservationView : public QTableView, public clReservationLocator
{
    Q_OBJECT

public:
    explicit ReservationView(QWidget *parent = nullptr);
    ~ReservationView() override;

    void setModel(QAbstractItemModel *model) override;
    int sizeHintForColumn(int column) const override;

    void RefreshData(bool resetLogTimer);
    void updateSpans();
    void shiftStartDay(int days);
    void openReservationNumber(const QString &text);
    void reloadAtStart();
    void enableDrag(bool on);
    void applyFontSettings();
    void fitRowHeights();
    void setHeaderToolTip(const QString &text);

    bool isGroupBoundary(int row) const;
    bool isMattressRow(int row) const;
    QColor dayColor(int column) const;
    QString headerText(int column) const;

    ReservationHeaderView *header() const { return m_header; }
    ReservationViewItemDelegate *delegate() const { return m_delegate.get(); }
    // Booking confirmations of the context menu.
    clPrint &printer() { return m_printer; }
    bool pressOnFreeCell() const { return m_pressOnFreeCell; }

    // What a free cell's selection is booked as (double click and menu).
    enum OpenMode {
        NewFromSelection = 0,
        ExtendExisting = 1,
        NewWholeRooms = 2,
        NewWithAdditionalBeds = 3,
        EditOrNew = 4
    };
    // The day navigation asked for from the keyboard or the wheel; the main
    // window carries it out within the hostel's calendar.
    enum DayStep { PreviousPage = 0, PreviousDay, Today, NextDay, NextPage };

    // Opens the reservations of an occupied cell or starts a reservation on
    // the selected free cells; 1 when it did either.
    int openOrCreateAt(const QModelIndex &index, int mode);
    bool openByKey(QKeyEvent *event);
    void moveByKey(QKeyEvent *event);
    // The night the keyboard stands on: a column of the current cell, which
    // on a bar is one of the bar's nights.
    int cursorNight() const;

public slots:
    void MoveToRes(int reservationNumber) override;
    void ViewInfoChanged();
    void resViewSectionResized(int logicalIndex, int oldSize, int newSize);
    // Runs inside the model's move request, while it holds the record lock.
    void MoveReservation(int personId, int bedId);
    void showContextMenu(const QPoint &position);
    // The keyboard comes down from the rows above the grid: the first row's
    // night under the column it left, with the focus.
    void EnterFromAbove(int night);

signals:
    void signalTableMouseMove(const QModelIndex &index);
    void signalColumnResized(int logicalIndex, int newSize);
    // A reservation number typed into the search box was found and shown;
    // the main window opens its editor.
    void signalEditReservation(int reservationNumber);
    // Ctrl+Left/Right a night, Ctrl+PageUp/PageDown a page, Home today, an
    // arrow key at the grid's edge a night, Shift+wheel or a sideways
    // wheel a night per notch.
    void signalDayStep(int step);
    // Up on the first row: the keyboard goes on to the rows above the grid,
    // to the column of this night.
    void signalUpFromFirstRow(int night);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QStyleOptionViewItem viewOptions() const override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void changeEvent(QEvent *event) override;

private slots:
    void forgetRowHeaderWidth();

private:
    // The names' column's width and the rows it was measured over, as Qt's
    // table measures a column: the first and last row in view, and whether
    // the view is shown.
    struct RowHeaderWidth
    {
        int top = -1;
        int bottom = -1;
        bool visible = false;
        int width = -1;
        bool sameRows(const RowHeaderWidth &other) const
        {
            return width >= 0 && top == other.top && bottom == other.bottom && visible == other.visible;
        }
    };

    ReservationModel *gridModel() const;
    void watchRowHeaderNames(QAbstractItemModel *model);
    int dayStepOfKey(const QKeyEvent *event) const;
    // The cell drawn over a night of a row: the bar's first night when a
    // bar covers it.
    QModelIndex shownCell(int row, int column) const;
    void keepCursorOnShownCell();
    // Puts the keyboard on a night of a row; the cell to make current.
    QModelIndex placeCursor(int row, int night);
    void applyFont();
    void connectToParent();
    void closeDragTooltip();
    QString dragTooltipText(Qt::KeyboardModifiers modifiers) const;
    bool acceptPriceCategoryChange(int personId, int bedId);
    bool moveSingleBed(clReservationDict &record, int personId, int bedId);
    bool moveWholeRoom(clReservationDict &record, int personId, int bedId, QString &warning);
    void addFreeCellEntries(QMenu &menu);
    void addBarEntries(QMenu &menu, const QModelIndex &cell, int resNr);
    void addMailEntries(QMenu &menu);
    void addConfirmationLanguages(QMenu &menu);
    void addConfirmationTexts(QMenu &menu);
    void fillOnlineBlockMenu(QMenu *menu, int bit, const QString &title, int command,
                             bool separatorFirst);
    void runMenuCommand(const QModelIndex &cell, int resNr, int command, int extra);

    ReservationHeaderView *m_header;
    std::unique_ptr<ReservationViewItemDelegate> m_delegate;
    bool m_dragEnabled = false;
    bool m_pressOnFreeCell = false;
    bool m_shiftDrop = false;
    int m_rowHeight;
    int m_tooltipOffsetX = 0;
    int m_tooltipOffsetY = 0;
    int m_wheelRest = 0;
    // Where the keyboard stands inside a bar (row, night); placed anew
    // whenever the current cell changes.
    int m_cursorRow = -1;
    int m_cursorNight = -1;
    std::unique_ptr<dlgDragTooltip> m_dragTooltip;
    mutable RowHeaderWidth m_rowHeaderWidth;
    clPrint m_printer;
};
