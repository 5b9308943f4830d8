#pragma once

#include "clViewInfo.h"

#include <QDialog>
#include <QMap>
#include <QString>

namespace Ui {
class DlgTableSettings;
}

// What the grid shows: first day, nights, beds or rooms, which categories
// or rooms, and the display switches. OK hands a new view description to
// the main window, which applies it and, under a view number, stores it.
class DlgTableSettings : public QDialog
{
    Q_OBJECT

public:
    explicit DlgTableSettings(QWidget *parent = nullptr);
    ~DlgTableSettings() override;

    void setViewInfo(const clViewInfo &view);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The first valid date of the shown date form and its short forms.
    static QDate parseStartDate(const QString &text);

signals:
    void signalSetViewInfo(const clViewInfo &view, int number);
    void signalResetViewInfo(int number);

public slots:
    void ResetViewInfoDone();

private slots:
    void on_buttonOk_clicked();
    void on_buttonCancel_clicked();
    void on_radioButtonRoomCat_toggled(bool checked);
    void on_radioButtonRooms_toggled(bool checked);
    void on_calendarWidgetStartDate_selectionChanged();
    void on_dateEditStartDate_textChanged(const QString &text);
    void on_comboBoxViews_currentIndexChanged(int index);
    void on_pushButtonDeleteView_clicked();
    void on_checkBoxRoomView_toggled(bool checked);

private:
    bool takeTypedStartDate();
    void fillViewList();
    void fillRoomList();
    static QString storedViewName(int number);
    QString tickedIds() const;

    Ui::DlgTableSettings *ui;
    QString m_idList;
    QMap<int, int> m_rowIds;
};
