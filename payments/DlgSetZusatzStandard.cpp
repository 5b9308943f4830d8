/*
 * Builds in code a fixed-size dialog listing the extras whose booked quantity differs from their
 * default, and asks the save-time question about them. execSetDefaults loads the record into a
 * SetZusatzStandardModel and does not ask when no row is left. Otherwise answerInGuiThread
 * receives the question as a message together with a function that shows this dialog. On a save
 * answer, applyChecked writes the ticked defaults into the record's z_anzahl keys, and kept
 * collects the offered extras left unticked.
 */
#include "DlgSetZusatzStandard.h"

#include "SetZusatzStandardModel.h"
#include "clKeyIndex.h"
#include "moCommon.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// With autoDefault off, a button that takes the focus does not become the dialog's default button
// for Enter.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *result = new QPushButton(text, parent);
    result->setObjectName(QLatin1String(name));
    result->setGeometry(geometry);
    result->setAutoDefault(false);
    return result;
}

} // namespace

DlgSetZusatzStandard::DlgSetZusatzStandard()
{
    setObjectName(QStringLiteral("DlgSetZusatzStandard"));
    setFixedSize(500, 300);
    setWindowTitle(tr("ZusatzStandard"));
    pushButtonCancel = button(this, "pushButtonCancel", tr("Manuel bearbeiten"), QRect(252, 7, 121, 25));
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setGeometry(-2, 31, 511, 16);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    pushButtonOk = button(this, "pushButtonOk", tr("Speichern"), QRect(380, 7, 105, 25));
    tableViewZusatzStandard = new QTableView(this);
    tableViewZusatzStandard->setObjectName(QStringLiteral("tableViewZusatzStandard"));
    tableViewZusatzStandard->setGeometry(10, 120, 481, 171);
    labelZusatzStandardMsg = new QLabel(tr("ZusatzStandardText"), this);
    labelZusatzStandardMsg->setObjectName(QStringLiteral("labelZusatzStandardMsg"));
    labelZusatzStandardMsg->setGeometry(10, 50, 481, 61);
    labelZusatzStandardMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelZusatzStandardMsg->setWordWrap(true);
    setTabOrder(pushButtonOk, pushButtonCancel);
    // This must come after the object names are set: it connects on_pushButtonOk_clicked and
    // on_pushButtonCancel_clicked by those names.
    QMetaObject::connectSlotsByName(this);
}

bool DlgSetZusatzStandard::execSetDefaults(clReservationDict &record, const QSet<int> &settled,
                                           QSet<int> *kept)
{
    DlgSetZusatzStandard dialog;
    dialog.loadRecord(record, settled);
    // Every difference already answered: there is nothing to ask about.
    if (dialog.model->rowCount() == 0)
        return true;
    // On the on-screen path, leaving with "Speichern" maps to Save, and every other way of closing
    // maps to Cancel.
    const int answer = answerInGuiThread(dialog.question(), QMessageBox::Cancel, [&dialog] {
        dialog.exec();
        return dialog.isAccepted() ? int(QMessageBox::Save) : int(QMessageBox::Cancel);
    });
    // YesToAll ticks every row before applying, so every offered default is taken. Any answer
    // other than Save, Ok or YesToAll leaves the record untouched.
    if (answer == QMessageBox::YesToAll)
        dialog.tickAll();
    else if (answer != QMessageBox::Save && answer != QMessageBox::Ok)
        return false;
    dialog.applyChecked(record);
    // This runs only when kept is given. It walks the indexed extras until a key is missing. For
    // example, extra 7 offered and unticked and extra 9 not offered give kept = {7}.
    for (clKeyIndex j; kept && record.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const int extraId = record.value(QStringLiteral("zusatzleistung_id") + j.text()).toInt();
        if (dialog.model->isOffered(extraId) && !dialog.model->isChecked(extraId))
            kept->insert(extraId);
    }
    return true;
}

void DlgSetZusatzStandard::loadRecord(const clReservationDict &record, const QSet<int> &settled)
{
    moCommon *common = moCommon::instance();
    // The model is parented to the table, so Qt deletes it along with the table.
    model = new SetZusatzStandardModel(tableViewZusatzStandard);
    QTableView *table = tableViewZusatzStandard;
    table->setModel(model);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(common->dialogTableRowHeight());
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The name column stretches; the two quantity columns stay 120 pixels wide.
    for (int column : {1, 2}) {
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        table->setColumnWidth(column, 120);
    }
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setFont(common->dialogFont());
    model->loadRows(record, settled);
}

// Quantities are stored as numbers, so a proposed "3.00" becomes 3.
void DlgSetZusatzStandard::applyChecked(clReservationDict &record) const
{
    // Lookups go by extra id, so an extra booked twice takes the tick and default of its first row
    // for both entries.
    for (clKeyIndex j; record.contains(QStringLiteral("zusatzleistung_id") + j.text()); j++) {
        const int extraId = record.value(QStringLiteral("zusatzleistung_id") + j.text()).toInt();
        if (model->isChecked(extraId))
            record.insert(QStringLiteral("z_anzahl") + j.text(), model->defaultFor(extraId).toDouble());
    }
}

clMessageQuestion DlgSetZusatzStandard::question() const
{
    clMessageQuestion result;
    result.text = labelZusatzStandardMsg->text();
    // Each row becomes a line such as "[x] name: 2.00 -> 4.00", built from the model's shown
    // cells.
    for (int row = 0; row < model->rowCount(); ++row) {
        const auto cell = [this, row](int column) { return model->data(model->index(row, column)).toString(); };
        const bool ticked = model->data(model->index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
        result.text += QLatin1Char('\n') + (ticked ? QLatin1String("[x] ") : QLatin1String("[ ] ")) + cell(0)
                       + QLatin1String(": ") + cell(1) + QLatin1String(" -> ") + cell(2);
    }
    result.icon = QMessageBox::Question;
    result.buttons = QMessageBox::Save | QMessageBox::YesToAll | QMessageBox::Cancel;
    result.title = windowTitle();
    result.defaultButton = QMessageBox::Save;
    return result;
}

void DlgSetZusatzStandard::tickAll()
{
    // The ticks go through setData, so a visible table also redraws them.
    for (int row = 0; row < model->rowCount(); ++row)
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
}

void DlgSetZusatzStandard::on_pushButtonOk_clicked()
{
    // Only this button sets accepted; closing by Cancel, Escape or the window leaves it false.
    accepted = true;
    close();
}

void DlgSetZusatzStandard::on_pushButtonCancel_clicked()
{
    close();
}
