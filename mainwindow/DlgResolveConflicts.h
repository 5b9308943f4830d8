#pragma once

#include "clOfflineConflict.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>

namespace Ui {
class DlgResolveConflicts;
}
class StringListNoEditModel;

// Lists the reservations with a person in a bed conflict; opening one moves
// the grid to it and opens it, so the double booking can be resolved. Below
// them, the offline changes the replay kept aside because another station
// had changed the same reservation: opening one shows both versions and the
// user keeps this station's or the other's.
class DlgResolveConflicts : public QDialog
{
    Q_OBJECT

public:
    explicit DlgResolveConflicts(QWidget *parent = nullptr);
    ~DlgResolveConflicts() override;

    QStringList entries() const;

public slots:
    // The replica was read again (an update pass, a replay): the list
    // follows it while open, the selected entry kept by what it names.
    void RefreshEntries();

signals:
    // The main window moves the grid (arrival day minus one first) and opens
    // the reservation.
    void signalOpenReservation(int reservationNumber);
    // A kept change was stored or given up: the grid drops or keeps its mark.
    void signalChoiceMade();

private slots:
    void on_pushButtonOpen_clicked();
    void on_listViewConflicts_doubleClicked(const QModelIndex &index);
    void on_pushButtonCancel_clicked();

private:
    // What an entry names, whatever its row: a reservation with a person in
    // a bed conflict, or a kept change by its id.
    struct EntryKey
    {
        bool bedConflict = false;
        int number = 0;
        bool operator==(const EntryKey &other) const
        {
            return bedConflict == other.bedConflict && number == other.number;
        }
    };
    EntryKey keyAt(int row) const;
    void fillConflicts();
    void fitToEntries();
    void openCurrent();
    void resolveKeptAside(const clOfflineConflict &conflict);
    bool reopenAsked(const clOfflineConflict &conflict);
    void takeTheirs(const clOfflineConflict &conflict);
    void keepMine(const clOfflineConflict &conflict);
    void tellRefused(const clOfflineConflict &conflict);
    void askPaymentsAlone(const clOfflineConflict &refused, int chosenId);
    void tellCredit(const clOfflineConflict &conflict);
    static QString sideText(const QString &station, const QString &time);
    static QString dropQuestion(const clOfflineConflict &conflict);
    static clOfflineConflict listedAgain(const clOfflineConflict &conflict);

    Ui::DlgResolveConflicts *ui;
    StringListNoEditModel *m_model = nullptr;
    // The reservations with a person in a bed conflict, listed first.
    QList<int> m_bedConflicts;
    QList<clOfflineConflict> m_keptAside;
    // While the desk answers about an entry the list stays as it is; the
    // answer reads it again.
    bool m_answering = false;
};
