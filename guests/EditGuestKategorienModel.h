#pragma once

#include "EditGuestCategoryRow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>

// The hostel's guest categories with a check box each; ticking changes only
// the model, the guest editor collects the ticked ones when it saves.
class EditGuestKategorienModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit EditGuestKategorienModel(QObject *parent = nullptr);

    // Replaces the rows by those of the statement (columns bezeichnung,
    // gastkat_id and kat_gast_id).
    void load(const QString &statement, const QVariantList &values = QVariantList());
    // Every category of the hostel in its order, ticked where guest is linked.
    void loadGuest(int guestId);
    QList<int> checkedIds() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<EditGuestCategoryRow> m_rows;
};
