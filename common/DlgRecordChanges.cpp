#include "DlgRecordChanges.h"
#include "ui_DlgRecordChanges.h"

#include "clMessageQuestion.h"

#include <QHeaderView>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

#include <algorithm>

// Centred on the parent's window, and without the style sheets of the
// widgets between (the grid's frame has no border, and its buttons would
// have none either when the question comes from a drag onto the grid).
DlgRecordChanges::DlgRecordChanges(QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr)
    , ui(new Ui::DlgRecordChanges)
{
    ui->setupUi(this);
    QTableWidget *table = ui->tableWidgetChanges;
    table->setColumnCount(5);
    // A remark is shown whole, over as many lines as it takes, never cut.
    table->setWordWrap(true);
    table->setTextElideMode(Qt::ElideNone);
    table->horizontalHeader()->setStretchLastSection(true);
    ui->pushButtonBack->setDefault(true);
}

DlgRecordChanges::~DlgRecordChanges()
{
    delete ui;
}

// The fields the other station changed are shown in bold where the choice
// decides them: a field both buttons store alike is no choice, but for the
// money it booked, beside which keeping this version books its own.
void DlgRecordChanges::showChanges(const QString &explanation, const QList<clRecordChange> &changes,
                                   const QString &theirSide, const QString &mySide, bool storedHere)
{
    ui->labelExplanation->setText(explanation);
    QTableWidget *table = ui->tableWidgetChanges;
    m_sides = QStringList{theirSide, mySide};
    m_storedHere = storedHere;
    if (storedHere)
        setWindowTitle(tr("Stored at this station"));
    setHeaders(false);
    table->setRowCount(changes.size());
    for (int row = 0; row < changes.size(); ++row) {
        const clRecordChange &change = changes.at(row);
        const QStringList texts = {change.where, change.field, change.before, change.theirs, change.mine};
        for (int column = 0; column < texts.size(); ++column) {
            auto *item = new QTableWidgetItem(texts.at(column));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            QFont font = item->font();
            font.setBold(change.changedThere() && (change.theirs != change.mine || change.paidThere));
            item->setFont(font);
            table->setItem(row, column, item);
        }
    }
    fitToColumns();
}

// Stacked, each side's station and time take a line each, so that the
// headers read whole in a narrow window.
void DlgRecordChanges::setHeaders(bool stacked)
{
    const QString theirs = m_storedHere ? tr("On the server") : tr("Other station");
    const auto side = [stacked](const QString &header, QString version) {
        if (stacked)
            version.replace(QLatin1String(", "), QLatin1String("\n"));
        return version.isEmpty() ? header : header + QLatin1Char('\n') + version;
    };
    ui->tableWidgetChanges->setHorizontalHeaderLabels({tr("Where"), tr("Field"), tr("Before"),
                                                       side(theirs, m_sides.value(0)),
                                                       side(tr("Yours"), m_sides.value(1))});
}

// Every column shows its texts whole: the dialog grows to the table's
// columns, up to the screen's width; beyond it the versions' columns share
// the width left and their texts wrap. Each row is as high as its lines.
void DlgRecordChanges::fitToColumns()
{
    QTableWidget *table = ui->tableWidgetChanges;
    // Measured in the fonts the window is shown with, not before its polish.
    ensurePolished();
    table->horizontalHeader()->ensurePolished();
    layout()->activate();
    QVector<int> wanted;
    QVector<int> least;
    const int columns = measure(wanted, least);
    const int frame = 2 * table->frameWidth() + table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int missing = columns + frame - table->width();
    if (missing > 0)
        resize(qMin(width() + missing, screen()->availableGeometry().width()), height());
    layout()->activate();
    const int room = table->width() - frame;
    if (wanted.at(0) + wanted.at(1) + least.at(2) + least.at(3) + least.at(4) > room) {
        setHeaders(true);
        measure(wanted, least);
    }
    setColumnWidths(wanted, least, room);
    table->resizeRowsToContents();
}

// Each column's width for its texts whole, and the least it can have:
// its header's, or its widest word's (a date, a number), which cannot wrap;
// the sum of the first.
int DlgRecordChanges::measure(QVector<int> &wanted, QVector<int> &least) const
{
    const QTableWidget *table = ui->tableWidgetChanges;
    const QAbstractItemView *view = table;
    wanted.clear();
    least.clear();
    int columns = 0;
    for (int column = 0; column < table->columnCount(); ++column) {
        least << qMax(table->horizontalHeader()->sectionSizeHint(column), widestWord(column));
        wanted << qMax(view->sizeHintForColumn(column), least.last());
        columns += wanted.last();
    }
    return columns;
}

// With the margins the view keeps on both sides of a text.
int DlgRecordChanges::widestWord(int column) const
{
    const QTableWidget *table = ui->tableWidgetChanges;
    const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    int widest = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, column);
        const QFontMetrics metrics(item->font());
        for (const QString &word : item->text().split(QRegularExpression(QStringLiteral("\\s+"))))
            widest = qMax(widest, metrics.horizontalAdvance(word) + margins);
    }
    return widest;
}

// Where and which field keep their width; of the versions' columns the
// narrow ones keep theirs and the wide ones share what is left, none
// narrower than its least: its header, whose station and time do not
// wrap, or its widest word.
void DlgRecordChanges::setColumnWidths(const QVector<int> &wanted, const QVector<int> &least, int room)
{
    QHeaderView *header = ui->tableWidgetChanges->horizontalHeader();
    constexpr int fixedColumns = 2;
    QVector<int> versions;
    for (int column = 0; column < wanted.size(); ++column) {
        if (column < fixedColumns) {
            header->resizeSection(column, wanted.at(column));
            room -= wanted.at(column);
        } else {
            versions << column;
        }
    }
    std::sort(versions.begin(), versions.end(), [&wanted](int a, int b) { return wanted.at(a) < wanted.at(b); });
    // The least widths of the columns still to come keep their room.
    int leastLeft = 0;
    for (int column : qAsConst(versions))
        leastLeft += least.at(column);
    for (int left = versions.size(); left > 0; --left) {
        const int column = versions.at(versions.size() - left);
        leastLeft -= least.at(column);
        const int share = qMin(room / left, room - leastLeft);
        const int width = qMax(least.at(column), qMin(wanted.at(column), qMax(share, 1)));
        header->resizeSection(column, width);
        room -= width;
    }
}

// An answer provider sees the question as a message with the changes as
// lines and answers Save (this version), Discard (the other) or Cancel.
void DlgRecordChanges::setChoiceTexts(const QString &overwrite, const QString &takeTheirs)
{
    if (!overwrite.isEmpty())
        ui->pushButtonOverwrite->setText(overwrite);
    if (!takeTheirs.isEmpty())
        ui->pushButtonTakeTheirs->setText(takeTheirs);
}

DlgRecordChanges::Choice DlgRecordChanges::execChoose(QWidget *parent, const QString &explanation,
                                                      const QList<clRecordChange> &changes,
                                                      const QString &theirSide, const QString &mySide,
                                                      const QString &overwriteText, const QString &takeTheirsText,
                                                      bool storedHere)
{
    clMessageQuestion question;
    question.text = explanation;
    for (const clRecordChange &change : changes)
        question.text += QLatin1Char('\n') + change.where + QLatin1String(", ") + change.field
            + QLatin1String(": ") + change.before + QLatin1String(" | ") + change.theirs
            + QLatin1String(" | ") + change.mine;
    question.icon = QMessageBox::Question;
    question.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    question.title = storedHere ? tr("Stored at this station") : tr("Changed at another station");
    question.defaultButton = QMessageBox::Cancel;
    const int answer = answerInGuiThread(question, QMessageBox::Cancel, [&] {
        DlgRecordChanges dialog(parent);
        dialog.showChanges(explanation, changes, theirSide, mySide, storedHere);
        dialog.setChoiceTexts(overwriteText, takeTheirsText);
        dialog.exec();
        return dialog.choice() == Overwrite    ? int(QMessageBox::Save)
               : dialog.choice() == TakeTheirs ? int(QMessageBox::Discard)
                                               : int(QMessageBox::Cancel);
    });
    return answer == QMessageBox::Save      ? Overwrite
           : answer == QMessageBox::Discard ? TakeTheirs
                                            : GoBack;
}

void DlgRecordChanges::on_pushButtonOverwrite_clicked()
{
    m_choice = Overwrite;
    accept();
}

void DlgRecordChanges::on_pushButtonTakeTheirs_clicked()
{
    m_choice = TakeTheirs;
    accept();
}

void DlgRecordChanges::on_pushButtonBack_clicked()
{
    m_choice = GoBack;
    reject();
}
