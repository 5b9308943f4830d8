/*
 * Wraps the designer form for choosing beds in an EditBedListModel table. setUp loads the model
 * for the stay and styles the view; the Ok and Cancel buttons only record the answer and close.
 * chosenBeds must be called afterwards, because only a confirmed dialog copies the ticked beds.
 */
#include "DlgEditBedList.h"
#include "ui_DlgEditBedList.h"

#include "EditBedListModel.h"
#include "moCommon.h"

#include <QHeaderView>

DlgEditBedList::DlgEditBedList(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgEditBedList)
{
    ui->setupUi(this);
    // The size the form was laid out with becomes fixed, so the user cannot resize the dialog.
    setFixedSize(size());
}

DlgEditBedList::~DlgEditBedList()
{
    delete ui;
}

void DlgEditBedList::setUp(const QString &arrival, const QString &departure, const QString &resNr,
                           bool includeFreeBeds)
{
    QTableView *view = ui->tableViewBedList;
    // The model is parented to the view, so it is deleted with the dialog.
    auto *model = new EditBedListModel(view);
    model->loadBeds(arrival, departure, resNr, includeFreeBeds);
    view->setModel(model);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(moCommon::instance()->dialogTableRowHeight());
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setFont(moCommon::instance()->dialogFont());
}

bool DlgEditBedList::chosenBeds(clDict &result) const
{
    if (!m_confirmed)
        return false;
    // Cleared first, so a reused map holds only this dialog's beds.
    result.clear();
    // With a model of another type the result stays empty, and true is still returned.
    if (auto *model = qobject_cast<EditBedListModel *>(ui->tableViewBedList->model()))
        model->collectTicked(result);
    return true;
}

void DlgEditBedList::on_pushButtonOk_clicked()
{
    // Set before closing, so chosenBeds sees the answer once the dialog is closed.
    m_confirmed = true;
    close();
}

void DlgEditBedList::on_pushButtonCancel_clicked()
{
    m_confirmed = false;
    close();
}
