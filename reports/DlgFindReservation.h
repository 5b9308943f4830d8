#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QVariantList>

class FindReservationResultateModel;

namespace Ui {
class DlgFindReservation;
}

// The reservation search: finds reservations in the local replica by
// number, guest, e-mail, remark, the hostel's searchable guest field, state,
// booking channel and a date range, and opens the hit chosen. In extend
// mode the hit chosen receives the beds marked in the grid instead. One
// window serves the whole run; it only reads.
class DlgFindReservation : public QDialog
{
    Q_OBJECT

public:
    explicit DlgFindReservation(QWidget *parent = nullptr);
    ~DlgFindReservation() override;

    // The grid view is the occupancy grid's, which moves to each hit opened.
    void initDialog(QWidget *gridView, const QString &text);
    void search();
    void openResult(const QModelIndex &index);

    // The statement for the current filters, its values appended to values.
    QString searchStatement(QVariantList &values) const;
    FindReservationResultateModel *resultModel() const { return m_model; }
    bool extendMode() const { return m_extendMode; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void editResFinished();
    void on_pushButtonEdit_clicked();
    void on_tableViewResultate_doubleClicked(const QModelIndex &index);
    void on_pushButtonReset_clicked();
    void on_pushButtonClose_clicked();
    void on_lineEditReservationsNummer_textChanged(const QString &text);
    void on_lineEditName_textChanged(const QString &text);
    void on_lineEditVorname_textChanged(const QString &text);
    void on_lineEditEmail_textChanged(const QString &text);
    void on_lineEditBemerkung_textChanged(const QString &text);
    void on_lineEditSearchField_textChanged(const QString &text);
    void on_comboBoxStatus_currentIndexChanged(int index);
    void on_comboBoxBookingChannel_currentIndexChanged(int index);
    void on_radioButtonMatchAll_toggled(bool checked);
    void on_radioButtonMatchOne_toggled(bool checked);
    void on_radioButtondateTypeArrival_toggled(bool checked);
    void on_radioButtonDateTypeDeparture_toggled(bool checked);
    void on_radioButtonDateTypeResDat_toggled(bool checked);
    void on_radioButtonDateTypeLastUpd_toggled(bool checked);
    void on_checkBoxReservationsNummerExact_toggled(bool checked);
    void on_dateEditFrom_dateChanged(const QDate &date);
    void on_dateEditTo_dateChanged(const QDate &date);
    void on_pushButtonArrivalAll_clicked();
    void on_pushButtonArrival5Years_clicked();
    void on_pushButtonArrivalYear_clicked();
    void on_pushButtonArrivalWeek_clicked();

private:
    void setupResultTable();
    void setupSearch(QString text);
    void setOwnTexts();
    void setupGuestField();
    void distributeText(const QString &text);
    void fillFilterBoxes();
    void resetFilters();
    void clearTextFields();
    void setDateRange(const QDate &from, const QDate &to);
    void setWeekRange();
    void setYearRange();
    void setAllRange();
    void resizeResultColumns();
    void searchWhenSelected(bool checked);
    QString textConditions(QVariantList &values) const;
    QString choiceConditions(QVariantList &values) const;
    QString dateCondition(QVariantList &values) const;
    QList<int> neighbourReservations() const;

    Ui::DlgFindReservation *ui;
    QPointer<QWidget> m_gridView;
    bool m_suppressSearch = false;
    bool m_extendMode = false;
    // In extend mode: the reservations next to the selection, listed first.
    QList<int> m_neighbours;
    int m_guestFieldTypeId = 0;
    int m_guestFieldNo = 0;
    FindReservationResultateModel *m_model = nullptr;
};
