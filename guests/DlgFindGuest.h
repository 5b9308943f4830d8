#pragma once

#include "moCommon.h"

#include <QDialog>
#include <QVariantList>

class FindGuestResultateModel;
class QComboBox;

namespace Ui {
class DlgFindGuest;
}

// The guest search: finds guests in the local replica by name, residence
// country, category and two freely chosen fields. Opened from the main
// window it edits the guest taken; opened from a reservation editor (select
// mode) it hands the guest taken to that editor, as the main guest (target
// 0) or as the guest of the editor's current person (target 1), when it
// closes. One window serves the whole run.
class DlgFindGuest : public QDialog
{
    Q_OBJECT

public:
    enum ContextCommand { CommandEdit = 0, CommandNew = 1, CommandDelete = 2 };
    enum FieldCode { NoField = 0, ResNoField = 1, PassportField = 2, RemarksField = 3 };

    explicit DlgFindGuest(QWidget *parent = nullptr);
    ~DlgFindGuest() override;

    void initDialog(bool selectMode, int target, DlgEditReservationPtr editor);
    int selectedGuest() const { return m_selectedGuest; }
    int target() const { return m_target; }
    bool selectMode() const { return m_selectMode; }
    DlgEditReservationPtr resEditor() const { return m_editor; }
    // The reservation editor went away: the search no longer works for it.
    void forgetEditor() { holdEditor(nullptr); }
    FindGuestResultateModel *resultModel() const { return m_model; }

    // The statement for the current filters, its values appended to values.
    QString searchStatement(QVariantList &values) const;
    void runContextCommand(int command, const QModelIndex &index);
    static QString contextCommandText(int command);

    void editGuestFinished(DlgEditReservationPtr editor, DlgFindGuest *findGuest);
    void newGuestSelected(DlgEditReservationPtr editor, DlgFindGuest *findGuest, int guestId);

signals:
    void signalFindGuestDialogClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_lineEditName_textChanged(const QString &text);
    void on_lineEditVorname_textChanged(const QString &text);
    void on_lineEditFeld1_textChanged(const QString &text);
    void on_lineEditFeld2_textChanged(const QString &text);
    void on_comboBoxLand_currentIndexChanged(int index);
    void on_comboBoxKategorie_currentIndexChanged(int index);
    void on_pushButtonSelect_clicked();
    void on_tableViewResultate_doubleClicked(const QModelIndex &index);
    void on_pushButtonNew_clicked();
    void on_pushButtonReset_clicked();
    void on_pushButtonClose_clicked();
    void showContextMenu(const QPoint &position);

private:
    QList<QComboBox *> filterCombos() const;
    void holdEditor(DlgEditReservationPtr editor);
    void initResultTable();
    void setColumnModes();
    void search();
    void reloadLists();
    void resetFilters();
    void fillFieldCombo(QComboBox *box);
    void addFieldCondition(int n, QString &conditions, QString &joins, QVariantList &values) const;
    void takeGuest(const QModelIndex &index);
    void newGuest();
    // False, after telling the user and searching again, when the update
    // pass took the row's guest out of the replica since the list was read.
    bool stillStored(const QModelIndex &index);

    Ui::DlgFindGuest *ui;
    int m_selectedGuest = 0;
    int m_target = 0;
    DlgEditReservationPtr m_editor = nullptr;
    bool m_selectMode = true;
    FindGuestResultateModel *m_model = nullptr;
};
