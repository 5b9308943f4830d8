#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

// The hostel's payment types with a check box each: which of them the
// payment dialogs of this station offer. An empty choice means no choice of
// the station (the default set).
class PaymentTypesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PaymentTypesModel(QObject *parent = nullptr);
    ~PaymentTypesModel() override;

    // ids: comma-separated payment type ids; empty checks every type.
    void load(const QString &ids);
    QString checkedIds() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Row
    {
        int id = 0;
        QString name;
        bool checked = false;
    };

    bool isRow(const QModelIndex &index) const;

    QVector<Row> m_rows;
};
