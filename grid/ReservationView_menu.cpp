// The grid's context menu: bookings on free cells, and opening, check-in,
// check-out, mails and confirmations on a bar.

#include "ReservationView.h"

#include "ReservationModel.h"
#include "ReservationStatus.h"
#include "clContextAction.h"
#include "clDB.h"
#include "clPrint.h"
#include "moCommon.h"

#include <QMenu>
#include <QSqlQuery>

namespace {
// Each action's data holds one of these values. actsOnTheCell relies on their order: values up to
// CheckOutMail act on the clicked cell, later ones only on the reservation number.
enum Command {
    NewReservation = 0,
    ExtendReservation = 1,
    NewPrivate = 2,
    NewAdditionalBeds = 3,
    EditReservation = 4,
    CheckIn = 5,
    CheckOut = 6,
    CheckOutMail = 7,
    BlockMail = 8,
    ConfigMail = 9,
    BookingMail = 10,
    PdfConfirmation = 11,
    GuestMail = 12
};
// Matched in SQL against selvarin with '&': a block appears in the mail list, the PDF list or both
// according to its bits.
const int PdfBit = 1;
const int MailBit = 2;
const int PdfOutput = 1;
const int ConfirmationLanguagesField = 119;
const int MinConfirmationLanguages = 2;

void addCommand(QMenu *menu, const QString &text, int command, int extra = 0)
{
    // Parented to the menu, so the action goes with it. extra carries a block, language or setting
    // id for runMenuCommand.
    auto *action = new clContextAction(text, menu);
    action->setData(command);
    action->setIdentifier(extra);
    menu->addAction(action);
}

int hostelSettingNumber(clDB *db, const QString &key)
{
    return db->get_GlobalValue(key).toInt();
}

bool actsOnTheCell(int command)
{
    return command <= CheckOutMail;
}

// Where the menu was opened: the row's bed and room, the night, and the bar
// with its reservations. A refresh while the menu is open replaces every bar
// and may change the rows, so a command looks for its cell again.
struct MenuPlace
{
    // A key of 0 marks a free cell. findAgain then searches by bed, room and night instead of by
    // bar.
    int bedId = -1;
    int roomId = -1;
    QDate night;
    clMarkKey key = 0;
    QList<int> numbers;
};

QList<int> numbersOf(const clResMarkBase &mark)
{
    // Kept in the mark's order; holdsTheBar compares these lists order-sensitively.
    QList<int> numbers;
    for (int i = 0; i < mark.reservationCount(); ++i)
        numbers.append(mark.resNr(i));
    return numbers;
}

MenuPlace placeOf(const ReservationModel &grid, const QModelIndex &cell)
{
    MenuPlace place;
    place.bedId = grid.bedIdOfRow(cell.row());
    place.roomId = grid.roomIdOfRow(cell.row());
    // Column 1 is the view's start date, so column 3 is the start date plus 2 days.
    place.night = grid.viewInfo().startDate().addDays(cell.column() - 1);
    if (const clResMarkBase *mark = grid.markAt(cell)) {
        place.key = mark->key();
        place.numbers = numbersOf(*mark);
    }
    return place;
}

bool holdsTheBar(const ReservationModel &grid, const QModelIndex &cell, const MenuPlace &place)
{
    const clResMarkBase *mark = grid.markAt(cell);
    // A cell holds the bar only if both key and reservation list are unchanged.
    return mark && mark->key() == place.key && numbersOf(*mark) == place.numbers;
}

// The bar where it stands now (another station may have moved it), or the
// same free cell; invalid when the bar is gone or a bar now starts in the
// free cell.
QModelIndex findAgain(const ReservationModel &grid, const MenuPlace &place)
{
    // A bar is found at its first matching cell, scanning row by row from column 1. A free cell is
    // looked up only in the first row with the same bed and room, at the night's column recomputed
    // from the current start date.
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (place.key != 0) {
            for (int column = 1; column < grid.columnCount(); ++column) {
                const QModelIndex cell = grid.index(row, column);
                if (holdsTheBar(grid, cell, place))
                    return cell;
            }
        } else if (grid.bedIdOfRow(row) == place.bedId && grid.roomIdOfRow(row) == place.roomId) {
            const QModelIndex cell =
                grid.index(row, int(grid.viewInfo().startDate().daysTo(place.night)) + 1);
            // A night outside the view gives an invalid index whose column is −1, so it is
            // rejected like an occupied cell.
            return cell.column() > 0 && cell.data().toString().isEmpty() ? cell : QModelIndex();
        }
    }
    return QModelIndex();
}
} // namespace

void ReservationView::showContextMenu(const QPoint &position)
{
    QMenu menu;
    ReservationModel *grid = gridModel();
    if (!grid)
        return;
    const QModelIndex cell = indexAt(position);
    const clResMarkBase *mark = grid->markAt(cell);
    // Only a bar with exactly one reservation yields a number. A free cell or a shared bar gives
    // 0, which limits the bar entries to Edit.
    const int resNr = mark && mark->reservationCount() == 1 ? mark->resNr(0) : 0;
    // A click beside the table gives an invalid index with empty data, so it also gets the
    // free-cell entries.
    if (cell.data().toString().isEmpty())
        addFreeCellEntries(menu);
    else
        addBarEntries(menu, cell, resNr);

    // Entries of the sub-menus close the whole menu as well.
    clContextAction *chosen = nullptr;
    // findChildren is recursive, so sub-menu actions are connected too. The lambda captures locals
    // by reference, which holds because exec blocks until the menu closes.
    const QList<clContextAction *> actions = menu.findChildren<clContextAction *>();
    for (clContextAction *action : actions)
        connect(action, &QAction::triggered, &menu, [&menu, &chosen, action] {
            chosen = action;
            menu.close();
        });
    // Recorded before exec: the menu's event loop may run a refresh that replaces every bar.
    const MenuPlace place = placeOf(*grid, cell);
    // At the cell the menu is for, also when the keyboard asked for it.
    menu.exec(viewport()->mapToGlobal(position));
    // Read again, as the model may have changed while the menu was open.
    grid = gridModel();
    if (!chosen || !grid)
        return;
    const int command = chosen->data().toInt();
    // A click beside the table acts on the selection alone.
    const QModelIndex again = cell.isValid() ? findAgain(*grid, place) : cell;
    // Commands after CheckOutMail still run when the cell is gone, since they use only the number
    // taken before the menu opened.
    if (cell.isValid() && actsOnTheCell(command) && !again.isValid()) {
        moCommon::instance()->writeLog(
            QStringLiteral("showContextMenu: the cell changed while the menu was open"));
        return;
    }
    runMenuCommand(again, resNr, command, chosen->identifier());
}

void ReservationView::addFreeCellEntries(QMenu &menu)
{
    // Used without a null check; showContextMenu checks the model before calling this.
    const ReservationModel *grid = gridModel();
    const clViewInfo view = grid->viewInfo();
    bool regularSelected = false;
    bool additionalSelected = false;
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes()
                                                      : QModelIndexList();
    // The selection is classified only when mattress rows are shown.
    if (view.showMatratzen) {
        for (const QModelIndex &index : selected) {
            if (grid->isMattressRow(index.row()))
                additionalSelected = true;
            else
                regularSelected = true;
        }
    }
    // Regular entries appear when mattress rows are hidden, nothing is selected, or a regular row
    // is selected. A selection of mattress rows only gets just the additional-beds entry. The room
    // view drops New and Extend.
    if (!view.showMatratzen || selected.isEmpty() || regularSelected) {
        if (!view.roomView)
            addCommand(&menu, tr("New reservation"), NewReservation);
        addCommand(&menu, tr("New reservation private"), NewPrivate);
        if (!view.roomView)
            addCommand(&menu, tr("Extend reservation"), ExtendReservation);
    }
    if (view.showMatratzen && additionalSelected) {
        menu.addSeparator();
        addCommand(&menu, tr("New reservation (additional beds)"), NewAdditionalBeds);
    }
}

void ReservationView::addBarEntries(QMenu &menu, const QModelIndex &cell, int resNr)
{
    addCommand(&menu, tr("Edit reservation"), EditReservation);
    if (resNr == 0)
        return;
    ReservationModel *grid = gridModel();
    clDB *db = clDB::instance();
    QDate arrival;
    // A checked-in bar offers check-out, plus a mail variant whose setting value travels as the
    // identifier. Otherwise check-in is offered once the business date has reached a valid arrival
    // date.
    if (grid->statusAt(cell) == ReservationStatus::CheckIn) {
        menu.addSeparator();
        addCommand(&menu, tr("Check out"), CheckOut);
        const int mailBlock = hostelSettingNumber(db, QStringLiteral("CheckOutEMail"));
        if (mailBlock > 0)
            addCommand(&menu, tr("Check out Email"), CheckOutMail, mailBlock);
    } else if (grid->arrivalDateAt(cell, arrival) && arrival.isValid()
               && moCommon::instance()->businessDate() >= arrival) {
        menu.addSeparator();
        addCommand(&menu, tr("Check in"), CheckIn);
    }
    menu.addSeparator();
    addCommand(&menu, tr("SendGastEmail"), GuestMail);
    addMailEntries(menu);
}

void ReservationView::addMailEntries(QMenu &menu)
{
    clDB *db = clDB::instance();
    const int hostel = moCommon::instance()->hostelId();
    const int blocks = db->QueryValue(QStringLiteral("SELECT count(*) as cnt FROM tonline_block"
                                                     " WHERE id_sprache<0 and selvarin>0"
                                                     " and id_hostel=?"),
                                      {hostel})
                           .toInt();
    const int configTexts =
        hostelSettingNumber(db, QStringLiteral("FindResContextMenuConfirmation"));
    const int languages = db->QueryValue(QStringLiteral("SELECT wert FROM tkonfig"
                                                        " WHERE id_hostel=? AND id_feld=?"),
                                         {hostel, ConfirmationLanguagesField})
                              .toInt();
    // The whole mail section is skipped when there are no blocks, no configured texts and no more
    // than two confirmation languages.
    if (blocks <= 0 && configTexts <= 0 && languages <= MinConfirmationLanguages)
        return;
    menu.addSeparator();
    // Order in the menu: mail blocks, confirmation languages, configured texts, then PDF blocks
    // after their own separator.
    fillOnlineBlockMenu(&menu, MailBit, tr("Context_EMail"), BlockMail, false);
    if (languages > MinConfirmationLanguages)
        addConfirmationLanguages(menu);
    if (configTexts > 0)
        addConfirmationTexts(menu);
    fillOnlineBlockMenu(&menu, PdfBit, tr("Context_Pdf"), PdfConfirmation, true);
}

void ReservationView::addConfirmationLanguages(QMenu &menu)
{
    clDB *db = clDB::instance();
    const int hostel = moCommon::instance()->hostelId();
    const QString defaultLanguage =
        db->QueryValue(QStringLiteral("SELECT wert FROM tkonfig WHERE id_hostel=? AND id_feld=99"),
                       {hostel})
            .toString();
    QMenu *sub = menu.addMenu(tr("Context_EMailConfirm"));
    // Lists the languages whose abbreviation occurs in the stored value. The one equal to
    // defaultLanguage sorts first, the others by abbreviation.
    QSqlQuery query = db->OpenQuery(QStringLiteral("SELECT wert, tsprache.* FROM tkonfig, tsprache"
                                                   " WHERE id_feld=95 AND id_hostel=?"
                                                   " AND wert LIKE ('%' || abk || '%')"
                                                   " ORDER BY abk=? DESC, abk"),
                                    {hostel, defaultLanguage});
    while (query.next())
        addCommand(sub,
                   query.value(QStringLiteral("bezeichnung")).toString() + QStringLiteral(" (")
                       + query.value(QStringLiteral("abk")).toString() + QLatin1Char(')'),
                   BookingMail, query.value(QStringLiteral("sprache_id")).toInt());
}

void ReservationView::addConfirmationTexts(QMenu &menu)
{
    clDB *db = clDB::instance();
    moCommon *common = moCommon::instance();
    QMenu *sub = menu.addMenu(tr("Context_EMailTexts"));
    QSqlQuery query = db->OpenQuery(
        QStringLiteral("SELECT konfig_id, id_sprache, bezeichnung_de, bezeichnung_en, abk"
                       " FROM tkonfig"
                       " LEFT JOIN tkonfig_feld ON id_feld=konfig_feld_id"
                       " LEFT JOIN tsprache ON id_sprache=sprache_id"
                       " WHERE id_feld in (48, 49, 50, 72, 70) and id_hostel=?"
                       " ORDER BY id_sprache, id_feld"),
        {common->hostelId()});
    // The label column follows the program's language.
    const QString label = common->isEnglish() ? QStringLiteral("bezeichnung_en")
                                              : QStringLiteral("bezeichnung_de");
    int language = 0;
    while (query.next()) {
        const int rowLanguage = query.value(QStringLiteral("id_sprache")).toInt();
        // A separator goes between groups of one language. language starts at 0, so none comes
        // before the first group.
        if (language > 0 && rowLanguage != language)
            sub->addSeparator();
        language = rowLanguage;
        addCommand(sub,
                   query.value(label).toString() + QStringLiteral(" (")
                       + query.value(QStringLiteral("abk")).toString() + QLatin1Char(')'),
                   ConfigMail, query.value(QStringLiteral("konfig_id")).toInt());
    }
}

void ReservationView::fillOnlineBlockMenu(QMenu *menu, int bit, const QString &title,
                                          int command, bool separatorFirst)
{
    clDB *db = clDB::instance();
    const int hostel = moCommon::instance()->hostelId();
    // sum over no rows is NULL, which toInt reads as 0, so an empty table adds nothing.
    const int count =
        db->QueryValue(QStringLiteral("SELECT sum(case when selvarin & ? then 1 else 0 end)"
                                      " FROM tonline_block"
                                      " WHERE id_sprache<0 and selvarin>0 and id_hostel=?"),
                       {bit, hostel})
            .toInt();
    if (count == 0)
        return;
    if (separatorFirst)
        menu->addSeparator();
    // A single block goes straight into the menu; two or more get a sub-menu with the title.
    QMenu *target = count == 1 ? menu : menu->addMenu(title);
    QSqlQuery query = db->OpenQuery(QStringLiteral("SELECT online_block_id, titel FROM tonline_block"
                                                   " WHERE id_sprache<0 and selvarin & ?"
                                                   " and id_hostel=? ORDER BY pos"),
                                    {bit, hostel});
    while (query.next()) {
        const QString text = clPrint::templateTitle(*db, query.value(0), query.value(1).toString());
        addCommand(target, text, command, query.value(0).toInt());
    }
}

void ReservationView::runMenuCommand(const QModelIndex &cell, int resNr, int command, int extra)
{
    ReservationModel *grid = gridModel();
    clDB *db = clDB::instance();
    switch (command) {
    case NewReservation:
    case ExtendReservation:
    case NewPrivate:
    case NewAdditionalBeds:
    case EditReservation:
        // Creating and editing both go through openOrCreateAt, which receives the command.
        openOrCreateAt(cell, command);
        break;
    case CheckIn:
        // When the model does not check in or out, the reservation is opened instead.
        if (!grid->checkInAt(cell))
            openOrCreateAt(cell, EditOrNew);
        break;
    case CheckOut:
    case CheckOutMail:
        // The model mails the guest once the check-out is stored.
        if (!grid->checkOutAt(cell, command == CheckOutMail, extra))
            openOrCreateAt(cell, EditOrNew);
        break;
    case BlockMail:
        // The table name tells SendEmail where the template id in extra comes from.
        db->SendEmail(resNr, QStringLiteral("tonline_block"), extra);
        break;
    case ConfigMail:
        db->SendEmail(resNr, QStringLiteral("tkonfig"), extra);
        break;
    case BookingMail:
        db->SendBookingMail(resNr, extra);
        break;
    case PdfConfirmation:
        m_printer.PrintConfirmation(resNr, PdfOutput, extra, QString(), false, QString(), true);
        break;
    case GuestMail:
        moCommon::instance()->MailReservation(
            resNr, db->QueryValue(QStringLiteral("SELECT id_gast FROM treservation WHERE res_nr=?"),
                                  {resNr})
                       .toInt());
        break;
    default:
        break;
    }
}
