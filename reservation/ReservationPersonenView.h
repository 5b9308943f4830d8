#pragma once

#include "clDict.h"

#include <QTableView>
#include <QTimer>

class ReservationPersonenModel;

// The persons table of the reservation editor. It turns context-menu choices
// and single keys into the thirteen person commands, each a signal that the
// editor carries out; after most keys the selection moves on, so that the
// genders or age groups of a whole group are typed one key per person.
class ReservationPersonenView : public QTableView
{
    Q_OBJECT

public:
    enum Command {
        Feminine = 0, Male, Mixed, Empty, Price, AllPrices, Recalculate, AddBed, RemoveBed,
        EditBedList, DeleteBeds, MoveBed, SplitBed, CommandCount
    };
    static constexpr int removalCooldown = 100;

    explicit ReservationPersonenView(QWidget *parent = nullptr);

    void setPersonenModel(ReservationPersonenModel *model);
    void setAgeGroups(const clDict &ageGroups);
    static QString commandText(int command);
    void runCommand(int command, const QModelIndex &index);

signals:
    void signalRightMouseClick(int row);
    void signalChangeGeschlecht(int gender);
    void signalChangePreis(bool allPersons, int row, const QString &price, bool includeEmptyBeds);
    void signalRecalculatePreis();
    void signalDeletePerson(int row);
    void signalEditBedlist(int command);
    void signalMoveBed(int bedId);
    void signalSplitBed(int bedId);
    void signalChangePersonSelection(int row);
    void signalChangePersonAltersKat(int ageGroupId);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private slots:
    void showContextMenu(const QPoint &position);
    void handleRepeat();

private:
    ReservationPersonenModel *personsModel() const;
    int keyCommand(const QString &text) const;
    int ageGroupForKey(const QString &text) const;
    void askPrice(bool allPersons, int row);
    void moveSelectionTo(int row);
    void debugLine(const char *words) const;

    QTimer m_cooldown;
    clDict m_ageGroups;
};
