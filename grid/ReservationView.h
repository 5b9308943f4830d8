#pragma once

#include "clPrint.h"

#include <QTableView>

#include <memory>

class ReservationHeaderView;
class ReservationModel;
class ReservationViewItemDelegate;

// The occupancy grid's table: row headers in column 0, one column per
// night, each bar one cell spanned over its nights. Carries out the day
// navigation and the jump to a reservation, refits its rows and tells its
// parent (the main window) where the mouse is.
class ReservationView : public QTableView
{
    Q_OBJECT

public:
    explicit ReservationView(QWidget *parent = nullptr);
    ~ReservationView() override;

    void setModel(QAbstractItemModel *model) override;

    void RefreshData(bool resetLogTimer);
    void updateSpans();
    void shiftStartDay(int days);
    void MoveToRes(int reservationNumber);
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

public slots:
    void ViewInfoChanged();
    void resViewSectionResized(int logicalIndex, int oldSize, int newSize);

signals:
    void signalTableMouseMove(const QModelIndex &index);
    void signalColumnResized(int logicalIndex, int newSize);
    // A reservation number typed into the search box was found and shown;
    // the main window opens its editor.
    void signalEditReservation(int reservationNumber);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void changeEvent(QEvent *event) override;

private:
    ReservationModel *gridModel() const;
    void applyFont();
    void connectToParent();

    ReservationHeaderView *m_header;
    std::unique_ptr<ReservationViewItemDelegate> m_delegate;
    bool m_dragEnabled = false;
    bool m_pressOnFreeCell = false;
    int m_rowHeight;
    clPrint m_printer;
};
