/*
 * The persons table of the reservation editor: context-menu choices and single keys become
 * commands, and runCommand turns each into a signal for the editor to carry out, so the view never
 * changes the model itself. Anything that may wait (the price prompt, the menu, a command run by a
 * key) first captures a Person with personOf and finds that person's row again with rowOf
 * afterwards, because the editor may reload and renumber the persons meanwhile. A single-shot
 * timer throttles repeated removal keys. The age-group dict set by setAgeGroups lets any other key
 * choose an age group.
 */
#include "ReservationPersonenView.h"

#include "DlgInput.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenViewItemDelegate.h"
#include "clDecimalString.h"
#include "clMsgBox.h"
#include "moCommon.h"

#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTime>

ReservationPersonenView::ReservationPersonenView(QWidget *parent)
    : QTableView(parent)
{
    setItemDelegate(new ReservationPersonenViewItemDelegate);
    // The delegate is created without a parent and then given the view as parent, so it is deleted
    // along with the view.
    itemDelegate()->setParent(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            &ReservationPersonenView::showContextMenu);
    m_cooldown.setSingleShot(true);
    connect(&m_cooldown, &QTimer::timeout, this, &ReservationPersonenView::handleRepeat);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    // The frame shows when the table has the keyboard.
    setStyleSheet(QStringLiteral("QTableView { selection-background-color: rgba(128, 128, 128, 60); } "
                                 "QTableView:focus { border: 2px solid palette(highlight); }"));
    setFont(moCommon::instance()->dialogFont());
    // Key presses reach eventFilter before the table's own key handling, and a true return keeps
    // the table from acting on them.
    installEventFilter(this);
    // Selected text stays black whether or not the window is active, so it remains readable over
    // the translucent grey selection.
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::HighlightedText, Qt::black);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    setPalette(colours);
}

void ReservationPersonenView::setPersonenModel(ReservationPersonenModel *model)
{
    // Any other model is ignored, because the resize modes below address columns 0 to 5 by number.
    if (!model || model->columnCount() != ReservationPersonenModel::columns)
        return;
    setModel(model);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(moCommon::instance()->dialogTableRowHeight());
    horizontalHeader()->setMinimumSectionSize(15);
    for (int column : {0, 1, 2, 4})
        horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Columns 3 and 5 share the spare width; the others fit their contents, since there is no
    // horizontal scroll bar.
    for (int column : {3, 5})
        horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
}

void ReservationPersonenView::setAgeGroups(const clDict &ageGroups)
{
    m_ageGroups = ageGroups;
}

QString ReservationPersonenView::commandText(int command)
{
    switch (command) {
    case Feminine: return tr("Feminine");
    case Male: return tr("Male");
    case Mixed: return tr("Mixed");
    case Empty: return tr("Empty");
    case Price: return tr("p Price");
    case AllPrices: return tr("P All prices");
    case Recalculate: return tr("Recalculate prices");
    case AddBed: return tr("+ Add bed");
    case RemoveBed: return tr("- Remove bed");
    case EditBedList: return tr("Edit bed list");
    case DeleteBeds: return tr("Delete beds");
    case MoveBed: return tr("Move bed");
    case SplitBed: return tr("Splite bed");
    }
    return QString();
}

ReservationPersonenModel *ReservationPersonenView::personsModel() const
{
    return qobject_cast<ReservationPersonenModel *>(model());
}

void ReservationPersonenView::runCommand(int command, const QModelIndex &index)
{
    ReservationPersonenModel *persons = personsModel();
    // Without a current row, row is -1, which askPrice, signalDeletePerson and bedId receive
    // unchanged.
    if (!persons || command < 0 || command >= CommandCount)
        return;
    const int row = index.isValid() ? index.row() : -1;
    switch (command) {
    case Feminine:
    case Male:
    case Mixed:
    // The command value is sent as the gender: Feminine to Empty are 0 to 3, and Empty matches
    // editorRecordKeys::emptyBed.
    case Empty: emit signalChangeGeschlecht(command); break;
    case Price: askPrice(false, row); break;
    case AllPrices: askPrice(true, row); break;
    case Recalculate: emit signalRecalculatePreis(); break;
    case AddBed:
    case EditBedList:
    case DeleteBeds: emit signalEditBedlist(command); break;
    case RemoveBed: emit signalDeletePerson(row); break;
    case MoveBed: emit signalMoveBed(persons->bedId(row)); break;
    case SplitBed: emit signalSplitBed(persons->bedId(row)); break;
    }
}

// The prompt waits, and a background save may reload the persons meanwhile:
// one person's price goes to the row that shows that person then, or
// nowhere, with a word to the user.
void ReservationPersonenView::askPrice(bool allPersons, int row)
{
    // Both the preset and the person are taken before the dialog opens, while row still names the
    // person the user chose.
    const QString preset = clDecimalString::roundDefault(personsModel()->priceText(row));
    const ReservationPersonenModel::Person person = personsModel()->personOf(row);
    QString price;
    // One person's price always counts; for all persons the check box
    // (clear at first) decides whether empty beds get it too.
    bool includeEmptyBeds = !allPersons;
    const int answer = DlgInput::askAmount(price, allPersons ? &includeEmptyBeds : nullptr, tr("Preis"),
                                           allPersons ? tr("Preis2") : tr("Preis1"), preset, tr("Preis"),
                                           tr("changeEmpty"));
    if (answer != DlgInput::Confirmed)
        return;
    // A comma decimal is accepted, so "12,50" becomes "12.50" before the amount check.
    price.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!clDecimalString::isAmount(price)) {
        showMessage(tr("Please edit a number."), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    const int now = personsModel() ? personsModel()->rowOf(person) : -1;
    if (!allPersons && now < 0) {
        showMessage(tr("PricePersonGone %1").arg(price), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // For all persons the row is passed on unchanged; for one person it is the row that shows her
    // now.
    emit signalChangePreis(allPersons, allPersons ? row : now, price, includeEmptyBeds);
}

void ReservationPersonenView::showContextMenu(const QPoint &position)
{
    const QModelIndex index = indexAt(position);
    // Choosing the person may wait while her panel's input is saved, and the
    // persons may be renumbered meanwhile: the menu acts on the person
    // clicked, found again by number, or on nobody when she has gone.
    const ReservationPersonenModel::Person clicked = personsModel() ? personsModel()->personOf(index.row())
                                                                    : ReservationPersonenModel::Person();
    emit signalRightMouseClick(index.isValid() ? index.row() : -1);
    // A persistent index follows its row when rows move and becomes invalid when the row goes,
    // which the check after the menu relies on.
    const QPersistentModelIndex row(
        index.isValid() && personsModel() ? personsModel()->index(personsModel()->rowOf(clicked), index.column())
                                          : QModelIndex());
    QMenu menu(this);
    // An empty table offers only AddBed. Otherwise separators split the menu after the genders,
    // after the price commands and after RemoveBed.
    if (personsModel() && personsModel()->rowCount() > 0) {
        for (int command = 0; command < CommandCount; ++command) {
            menu.addAction(commandText(command))->setData(command);
            if (command == Empty || command == Recalculate || command == RemoveBed)
                menu.addSeparator();
        }
    } else {
        menu.addAction(commandText(AddBed))->setData(int(AddBed));
    }
    // The persons may be reloaded while the menu is open too: a command on a
    // row acts only where that row still is.
    QAction *chosen = menu.exec(QCursor::pos());
    // A command runs if the clicked row still exists, or if the click hit no row at all; in that
    // case runCommand gets an invalid index and uses row -1.
    if (chosen && (row.isValid() || !index.isValid()))
        runCommand(chosen->data().toInt(), row);
}

void ReservationPersonenView::handleRepeat()
{
    debugLine("cooldown timer");
}

void ReservationPersonenView::debugLine(const char *words) const
{
    if (moCommon::instance()->isDebug())
        qDebug() << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) << words;
}

int ReservationPersonenView::keyCommand(const QString &text) const
{
    // The array is indexed by command because Feminine to Mixed are 0 to 2: "m" gives 1, which is
    // Male.
    static const QString plain[] = {QStringLiteral("f"), QStringLiteral("m"), QStringLiteral("x")};
    for (int command = Feminine; command <= Mixed; ++command) {
        if (text == plain[command])
            return command;
    }
    const QString language = moCommon::instance()->language();
    // The key for an empty bed depends on the interface language, and no other language has one.
    if ((text == QLatin1String("e") && language == QLatin1String("en"))
        || (text == QLatin1String("l") && language == QLatin1String("de")))
        return Empty;
    if (text == QLatin1String("p"))
        return Price;
    if (text == QLatin1String("P"))
        return AllPrices;
    if (text == QLatin1String("n"))
        return Recalculate;
    if (text == QLatin1String("+"))
        return AddBed;
    if (text == QLatin1String("-"))
        return RemoveBed;
    return -1;
}

// An exact abbreviation wins over one that matches only in upper case.
int ReservationPersonenView::ageGroupForKey(const QString &text) const
{
    // Example: with abbreviations "Er" and "er", typing "er" picks the second in the first pass;
    // "ER" matches neither exactly and picks whichever of the two comes first in the dict's order.
    for (auto it = m_ageGroups.cbegin(); it != m_ageGroups.cend(); ++it) {
        if (it.value().toString() == text)
            return it.key().toInt();
    }
    for (auto it = m_ageGroups.cbegin(); it != m_ageGroups.cend(); ++it) {
        if (it.value().toString().toUpper() == text.toUpper())
            return it.key().toInt();
    }
    return -1;
}

void ReservationPersonenView::moveSelectionTo(int row)
{
    selectRow(row);
    emit signalChangePersonSelection(row);
}

bool ReservationPersonenView::eventFilter(QObject *object, QEvent *event)
{
    // The table's own filter runs first, and its result is returned for every event this filter
    // does not take.
    const bool handled = QTableView::eventFilter(object, event);
    if (event->type() != QEvent::KeyPress || !personsModel())
        return handled;
    auto *key = static_cast<QKeyEvent *>(event);
    const int rows = personsModel()->rowCount();
    // Example: with no current row, Down asks for row qMin(0, rows - 1), which is 0 when rows
    // exist, and Up asks for qMax(-2, 0), which is 0.
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    // The editor marks the row of the person it shows once it has saved the
    // panel's input for the one before, which may renumber the persons.
    if (key->key() == Qt::Key_Down) {
        emit signalChangePersonSelection(qMin(row + 1, rows - 1));
        return true;
    }
    if (key->key() == Qt::Key_Up) {
        emit signalChangePersonSelection(qMax(row - 1, 0));
        return true;
    }
    const QString text = key->text();
    // Keys that produce no text are left to the table.
    if (text.isEmpty())
        return handled;
    const int command = keyCommand(text);
    if (command == RemoveBed) {
        debugLine("Keypress");
        // While the 100 ms timer runs, further removal keys, such as auto-repeat, are swallowed so
        // that one held key does not remove a run of beds.
        if (m_cooldown.isActive())
            return true;
        debugLine("slow keyrepeat");
        m_cooldown.start(removalCooldown);
        runCommand(RemoveBed, currentIndex());
        // The selection stays at the same row number instead of moving on as it does after the
        // other keys.
        if (row < rows)
            moveSelectionTo(row);
        return true;
    }
    // The person is captured before the command, because a price command may wait in its dialog
    // while the persons are reloaded.
    const ReservationPersonenModel::Person actedOn = personsModel()->personOf(row);
    if (command >= 0) {
        runCommand(command, currentIndex());
    } else {
        const int ageGroup = ageGroupForKey(text);
        // A key that is neither a command nor an age-group abbreviation goes back to the table's
        // handling.
        if (ageGroup < 0)
            return handled;
        emit signalChangePersonAltersKat(ageGroup);
    }
    // A command that asked may have waited while the persons were reloaded:
    // the selection moves on from the person acted on, wherever she is now.
    const int now = personsModel()->rowOf(actedOn);
    // Example: if the person acted on is now at row 2 of 5, row 3 is selected; at row 4 of 5, or
    // if she is gone, the selection stays.
    if (now >= 0 && now + 1 < personsModel()->rowCount())
        moveSelectionTo(now + 1);
    return true;
}
