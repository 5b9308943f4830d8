/*
 * A read-only table of a reservation's payments, each row holding the record's raw strings.
 * loadPayments reads the indexed p_ keys until an index has no p_art. addPayment appends at the
 * end. savePayments writes the rows under indices 0 to n-1, and total sums the amounts as decimal
 * strings. Time, type and amount are formatted only when a cell is shown.
 */
#include "ZahlungenModel.h"

#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clPaymentText.h"
#include "shownDate.h"

#include <QDateTime>

namespace {

// This order must match the values array in savePayments, which pairs them by position.
const QString paymentKeys[] = {QStringLiteral("p_datum"), QStringLiteral("p_art"),
                               QStringLiteral("p_artbez"), QStringLiteral("p_text"),
                               QStringLiteral("p_betrag")};

} // namespace

ZahlungenModel::ZahlungenModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ZahlungenModel::loadPayments(const clReservationDict &record)
{
    beginResetModel();
    m_rows.clear();
    // Reading stops at the first index without p_art, so payments after a gap are not loaded.
    for (clKeyIndex k; record.contains(QStringLiteral("p_art") + k.text()); k++) {
        const QString &n = k.text();
        m_rows.append({record.value(QStringLiteral("p_datum") + n).toString(),
                       record.value(QStringLiteral("p_art") + n).toString(),
                       record.value(QStringLiteral("p_artbez") + n).toString(),
                       record.value(QStringLiteral("p_text") + n).toString(),
                       record.value(QStringLiteral("p_betrag") + n).toString()});
    }
    endResetModel();
}

void ZahlungenModel::savePayments(clReservationDict &record) const
{
    // Existing keys are overwritten in place. DlgZahlungen::writePayments first removes the old
    // five keys per index, so no stale payment is left beyond the new count.
    for (int k = 0; k < m_rows.size(); ++k) {
        const clPaymentRow &row = m_rows.at(k);
        const QString n = QString::number(k);
        const QString values[] = {row.datum, row.art, row.artbez, row.text, row.betrag};
        for (int field = 0; field < 5; ++field)
            record.insert(paymentKeys[field] + n, values[field]);
    }
}

void ZahlungenModel::addPayment(const QString &datum, const QString &art, const QString &artbez,
                                const QString &text, const QString &betrag)
{
    // The new row's index is the old size; begin/endInsertRows let an attached view add just that
    // row.
    const int row = m_rows.size();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append({datum, art, artbez, text, betrag});
    endInsertRows();
}

QString ZahlungenModel::total() const
{
    // An empty list totals "0.00"; each amount is added as a decimal string, not as a
    // floating-point value.
    QString sum = QStringLiteral("0.00");
    for (const clPaymentRow &row : m_rows)
        sum = clDecimalString::add(sum, row.betrag);
    return sum;
}

int ZahlungenModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ZahlungenModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QString ZahlungenModel::timeText(const QString &seconds)
{
    // The date field holds seconds since 1970 as text; a value that does not parse becomes 0.
    return shownDateTime(QDateTime::fromSecsSinceEpoch(seconds.toLongLong()));
}

QString ZahlungenModel::cellText(const clPaymentRow &row, int column) const
{
    switch (column) {
    case 0: return timeText(row.datum);
    case 1: return clPaymentText::typeName(row.art, row.artbez);
    case 2: return clPaymentText::shown(row.text);
    case 3: return clDecimalString::roundDefault(row.betrag);
    }
    return QString();
}

QVariant ZahlungenModel::data(const QModelIndex &index, int role) const
{
    // Both row and column are range-checked, so an invalid index shows an empty string.
    const bool valid = index.row() >= 0 && index.row() < m_rows.size() && index.column() >= 0
                       && index.column() < columns;
    if (role == Qt::DisplayRole)
        return valid ? cellText(m_rows.at(index.row()), index.column()) : QString();
    // Column 3 holds the amount and is right-aligned for every row.
    if (role == Qt::TextAlignmentRole && index.column() == 3)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}
