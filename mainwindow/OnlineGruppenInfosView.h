#pragma once

#include <QDate>
#include <QPointer>
#include <QTableView>

// Shows the group rows above the grid and keeps its columns as wide as the
// grid's, so every group cell stands over its night.
class OnlineGruppenInfosView : public QTableView
{
    Q_OBJECT

public:
    explicit OnlineGruppenInfosView(QWidget *parent = nullptr);

    // Any grid view will do: the widths are read from its horizontal header.
    void setResView(QTableView *gridView);
    void setOnlineRowVisible(bool visible);
    void setPriceRowVisible(bool visible);
    void setExtrasRowVisible(bool visible);
    int rowCount() const;
    // Row height and font after the grid size setting changed.
    void applyRowLook();

public slots:
    void StartDayChanged(const QDate &first, int nights);
    void resViewColumnResized(int column, int width);
    // The keyboard comes up from the grid: the last row's cell of the
    // column, with the focus; nothing when no row is shown.
    void EnterFromBelow(int column);

signals:
    // Down on the last row: the keyboard goes on into the grid, to the
    // night of this column.
    void signalDownFromLastRow(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void joinGroupRuns();
    void setRowTypeVisible(int rowType, bool visible);

    QPointer<QTableView> m_gridView;
};
