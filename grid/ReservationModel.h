#pragma once

#include "clPriceTables.h"
#include "clResMarkList.h"
#include "clViewInfo.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QModelIndexList>
#include <QSet>

#include <memory>
#include <vector>

class clBed;
class clDay;

// The table model behind the occupancy grid: one row per bed (or room), the
// row header in column 0 and one column per shown night. A bar occupies the
// cell of its row and first shown night; the view spans that cell over the
// bar's nights. GUI thread only.
class ReservationModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // What the painter, the header, the selection model and the view read
    // of a cell, besides Qt's own roles.
    enum Role {
        // The key of the bar that starts in the cell (clMarkKey); none when
        // no bar starts there.
        MarkKeyRole = Qt::UserRole + 1,
        // Reservation number of that bar.
        ResNrRole,
        // True when a bar starts in the cell.
        BarStartRole,
        // Columns the bar covers from this cell, cut at the last night.
        SpanRole,
        // The row is the last of its room (price category in room view).
        GroupBoundaryRole,
        // The row is an additional bed.
        MattressRowRole,
        // True when a bar lies on the cell's night: where it starts, or on a
        // later night of its stay (those cells show no text).
        TakenRole,
    };

    enum ColorMode { GenderMode = 0, ArrivalMode, ChannelMode, AgentMode, DepartureMode };

    explicit ReservationModel(QObject *parent = nullptr);
    ~ReservationModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Loading and view
    void loadAll();
    void setStartDate(const QDate &date);
    void SetViewInfo(const clViewInfo &view);
    void shiftStartDay(int days);
    void reloadAtStart();
    void RefreshData();
    // What the window's refresh reads: the bars and then the day columns,
    // which take the persons' standing from the bars just read.
    void refreshWithDayInfo();
    clViewInfo viewInfo() const { return m_view; }
    struct Span
    {
        int row;
        int column;
        int length;
    };
    QList<Span> buildSpans() const;

    // Rows
    int bedIdOfRow(int row) const;
    int roomIdOfRow(int row) const;
    bool isMattressRow(int row) const;
    void toggleBedFlagOfRow(int row);
    bool isGroupBoundary(int row) const;
    void bedsOfRooms(const QList<int> &roomIds, QList<int> &bedIds, bool withMattresses) const;

    // Cells
    clResMarkBase *markAt(const QModelIndex &index) const;
    // The bar lying on the cell's night, wherever in its stay the cell is.
    clResMarkBase *barCovering(const QModelIndex &index) const;
    bool allCellsFree(const QModelIndexList &cells) const;
    void selectReservationAt(const QModelIndex &index);
    void clearSelectedReservation();
    bool checkInAt(const QModelIndex &index);
    bool checkOutAt(const QModelIndex &index, bool sendMail, int mailCode);
    bool arrivalDateAt(const QModelIndex &index, QDate &date) const;
    int statusAt(const QModelIndex &index) const;
    clMarkKey selectedKey() const { return m_selectedKey; }
    int selectedResNr() const { return m_selectedResNr; }

    // Day columns: dayToolTip takes the day index (first night 0), the
    // others the column (first night 1).
    QString dayToolTip(int day) const;
    QColor dayColor(int column) const;
    QColor dayColor(int column, const QDate &businessDate) const;
    QString headerText(int column) const;
    void refreshDayInfo();

    // Appearance
    void setColorMode(int mode);
    int colorMode() const { return m_colorMode; }
    QString cellStatusText(const QModelIndex &index) const;
    QColor cellColor(const clResMarkBase &mark) const;
    QColor backgroundColor(const QModelIndex &index) const;
    QColor textColor(const QModelIndex &index) const;
    QIcon decorationIcon(const QModelIndex &index) const;

    // Drag state, written by the view on a press.
    void setDragAllowed(bool allowed) { m_dragAllowed = allowed; }
    void setDragSource(const QModelIndex &index, int span);
    bool canDrag(const QModelIndex &index);
    // Asks for the move of the pressed bar to the target cell's row while
    // holding the reservation's record lock. False when the grid changed
    // under the drag (a refresh): the pressed cell no longer holds the
    // pressed bar as it was, or the target no longer takes it.
    bool moveReservation(const QModelIndex &target);

    QSet<int> agentPositions() const { return m_agentPositions; }

    // Prices of empty beds, the tool tip of a free cell while switched on.
    void setShowPrices(bool on);
    bool showPrices() const { return m_showPrices; }
    void loadPriceTables();
    QString priceToolTip(const QModelIndex &index) const;

signals:
    void signalMoveReservation(int personId, int bedId);
    void signalStartDayChanged(QDate firstDay, int nights);
    void signalAgentsChanged();

private:
    using Rows = clResMarkList::Rows;
    using Days = std::vector<std::unique_ptr<clDay>>;

    // The day columns from first on, their figures not yet read.
    Days buildDays(const QDate &first);
    // Whether a bar in this state may be dragged.
    static bool mayDrag(int status);
    // The pressed bar is still there as pressed, and the target row is the
    // bed dropped on and still takes it.
    bool stillDragged(const QModelIndex &target, int bedId) const;
    // Moves the shown nights of the same view to start at date, keeping rows
    // and bars and reading only the nights that come in; false when it must
    // load anew.
    bool stepTo(const QDate &date);
    bool sameBeds(const Rows &rows) const;
    // Inside a layout change: persistent indexes follow their nights.
    void moveNights(int shift);
    void loadRows(const Days &days, Rows &rows, Rows &allBeds) const;
    // Bars, cell map, agents and lookups for the current days and rows,
    // without telling the views; withDayInfo also the day columns' figures,
    // read after the bars.
    // onlyChanged: a refresh, which reads only the bars of the reservations
    // changed since the last load or refresh where the replica can tell them.
    void loadMarks(bool withDayInfo = false, bool onlyChanged = false);
    // Which bars a refresh reads: true with the changed reservations where
    // only theirs need reading.
    bool readChanges(bool onlyChanged, QVector<int> &reservations);
    void readDayInfo();
    void dayColumnsChanged();
    void buildCellMap();
    void collectAgents();
    // The colours' time shift and the lookup lists, as every load reads them.
    void readSettings();
    void readLookups();
    clMarkKey keyAt(int row, int column) const;
    // The bar lying on the cell's night; the bar ignored does not count.
    clMarkKey coveringKeyAt(int row, int column, clMarkKey ignored = 0) const;
    // What every booking and move in the grid asks of a night: TakenRole.
    bool isTaken(int row, int column, clMarkKey ignored = 0) const;
    // No other bar lies on the row within the dragged bar's nights.
    bool takesDrop(int row) const;
    const clBed *rowRecord(int row) const;
    QColor dateColor(const clResMarkBase &mark) const;
    bool isGreyed(const clResMarkBase &mark) const;
    // The room count the selection's icon shows on the bar, -1 when the bar
    // shows none.
    int selectionRooms(const clResMarkBase &mark) const;
    // Reads the room counts of the selection's bars, so that painting them
    // does not go to the database.
    void readSelectionRooms();
    void barCellsChanged(const QVector<int> &roles);
    // The selection is the bar's: its key, reservation, group and the bed
    // and night it starts on in the shown nights.
    void selectMark(const clResMarkBase &mark);
    // After a load: the selection's numbers as the selected bar holds them
    // now, or the bar that took its place.
    void followSelection();
    // The bar of the selected reservation on the selected bar's bed and
    // night: the same person under another number.
    const clResMarkBase *renumberedSelection() const;
    void followRenumbering(int temporary, int serverNumber);
    bool isSelectedReservation(const clResMarkBase &mark) const;
    bool isOccupied(int row, int column) const { return keyAt(row, column) != 0; }

    clResMarkList m_marks;
    // The newest entry of the replica's changed reservations the bars were
    // read after (clChangedReservations), -1 when a refresh must read them
    // all; and the business date they were read on, whose reminders and
    // overdue marks they show.
    qint64 m_changesSeen = -1;
    QDate m_barsBusinessDate;
    clViewInfo m_view;
    int m_colorMode = 0;
    int m_timeShift = 0;
    bool m_dragAllowed = false;
    QModelIndex m_dragSource;
    int m_dragSpan = 1;
    // The pressed bar's reservation and person, as they were at the press.
    int m_dragResNr = 0;
    int m_dragPersonId = 0;
    // 0 while nothing is selected: the persons and reservations booked
    // offline are numbered below zero until the replay.
    clMarkKey m_selectedKey = 0;
    int m_selectedResNr = 0;
    int m_selectedParent = 0;
    // The replica's row of the selected reservation, which keeps it when a
    // replay gives the reservation the server's number.
    int m_selectedReservationId = 0;
    // Where the selected bar starts to show: a replay or a reopening gives its
    // person another number, and so the bar another key, but not another
    // bed or night.
    int m_selectedBedId = 0;
    QDate m_selectedNight;
    Rows m_rows;
    Rows m_allBeds;
    Days m_days;
    // The key of the bar that starts in each cell, 0 where none does: row
    // after row, m_cellColumns entries each (the row header's stays 0). A
    // load refills it in place.
    std::vector<clMarkKey> m_cellKeys;
    int m_cellColumns = 0;
    QHash<int, int> m_rowOfBed;
    QSet<int> m_agentPositions;
    // Lookup lists of the last refresh, so that data() takes no lock.
    QVector<QColor> m_colorList;
    QHash<int, int> m_agentPositionOf;
    bool m_showPrices = false;
    clPriceTables m_priceTables;
};
