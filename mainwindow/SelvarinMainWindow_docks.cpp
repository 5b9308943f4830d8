/*
 * Keeps the main window's side lists (arrivals, departures, reminders and open editors) and their
 * layout. The layout is a JSON array stored under one settings key in the local database: it is
 * read when the docks are created or shown again, and written back when they are hidden or
 * removed. The three day lists are filled by one statement built per list, which takes the
 * business day as its single value. The open-editors list holds one entry per open editor, keyed
 * by the reservation number or by "g" plus the guest id, and follows the editors' open and close
 * signals. fillSidebars and relistOpenDialogs only act on docks that createDocks has already put
 * into m_docks.
 */
#include "SelvarinMainWindow.h"

#include "ReservationStatus.h"
#include "clDB.h"
#include "clSidebarElement.h"
#include "moCommon.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMap>

namespace {

// The one settings key for the layout array, written by createDocks for defaults and by
// saveSidebarConfig.
const QString layoutKey = QStringLiteral("fmMain.SidebarKonfig");
// createDocks writes this many default configs, for ids 0 to 3, when nothing is stored.
const int dockKinds = 4;

// With no database the text is empty, so the document is null, isArray is false and the array is
// empty. Callers go by isArray, because a stored object or unreadable text also yields an empty
// array.
QJsonArray storedLayout(bool *isArray)
{
    clDB *db = clDB::instance();
    const QJsonDocument document = QJsonDocument::fromJson((db ? db->GetValue(layoutKey) : QString()).toUtf8());
    *isArray = document.isArray();
    return document.array();
}

Qt::DockWidgetArea areaOf(int storedArea)
{
    // Stored area 1 puts the dock on the left; any other value, including a missing one read as 0,
    // puts it on the right.
    return storedArea == 1 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
}

// The statement that lists an open editor: "g" and a number for a guest's,
// a reservation's number for a reservation's. Only numbers go into it.
QString openDialogEntrySql(const QString &key)
{
    // "g42" lists guest 42; any other key is a reservation number. A key that is no number becomes
    // 0 through toInt.
    if (key.startsWith(QLatin1Char('g')))
        return QStringLiteral("SELECT gast_id, vorname, name, name_%1 FROM tgast LEFT JOIN tland ON land_id=id_land"
                              " WHERE gast_id ='%2'")
            .arg(moCommon::instance()->language())
            .arg(key.mid(1).toInt());
    return QStringLiteral("SELECT res_nr, ankunft, abreise, dauer, vorname, name FROM treservation"
                          " LEFT JOIN tgast ON gast_id=id_gast WHERE res_nr ='%1'")
        .arg(key.toInt());
}

} // namespace

// The rooms and bed letters of a reservation's persons ("Zi1 AB/Zi2 C"),
// beside the guest's name.
QString SelvarinMainWindow::sidebarQuery(int elementId)
{
    // The inner query keeps one row per person, the next joins that room's bed letters, and the
    // outer GROUP_CONCAT joins the rooms with '/'.
    const QString head = QStringLiteral(
        "SELECT DISTINCT res_nr, ankunft, abreise, dauer, vorname, name "
        " , (SELECT GROUP_CONCAT(bezeichnung || ' ' || buchstaben, '/' ) "
        " FROM (SELECT bezeichnung , GROUP_CONCAT(buchstabe , '' ) as buchstaben "
        " FROM (SELECT * FROM tperson"
        " LEFT JOIN tbelegung ON id_person=person_id "
        " LEFT JOIN tbett ON id_bett=bett_id "
        " LEFT JOIN tzimmer ON id_zimmer=zimmer_id "
        " WHERE id_reservation=reservation_id "
        " GROUP BY id_person ) "
        " GROUP BY id_zimmer) "
        "     ) as betten "
        " FROM treservation"
        " LEFT JOIN tgast ON gast_id=id_gast");
    QString condition;
    switch (elementId) {
    case clSidebarElement::Arrivals:
        // Arrivals: arriving on the day, neither cancelled nor already checked in.
        condition = QStringLiteral(" WHERE ankunft=? AND status!=%1 AND status!=%2").arg(ReservationStatus::Storno).arg(ReservationStatus::CheckIn);
        break;
    case clSidebarElement::Departures:
        // Departures: leaving on the day, neither cancelled nor already checked out.
        condition = QStringLiteral(" WHERE abreise=? AND status!=%1 AND status!=%2").arg(ReservationStatus::Storno).arg(ReservationStatus::CheckedOut);
        break;
    case clSidebarElement::Reminders:
        // NULL, 0 and "" all mean no reminder: the server stores NULL, an
        // offline save may write 0.
        condition = QStringLiteral(" WHERE erinnerung<=? AND erinnerung IS NOT NULL AND erinnerung NOT IN ('', '0', 0)"
                                   " AND status!=%1")
                        .arg(ReservationStatus::Storno);
        break;
    default:
        // Any other id, the open-editors list included, gets an empty statement.
        return QString();
    }
    return head + condition + QStringLiteral(" ORDER BY res_nr ASC");
}

// Every side list's statement takes the business day as its one value.
QVariantList SelvarinMainWindow::sidebarValues(const QDate &day)
{
    // The day as eight digits, year then month then day, for the single ? of each condition;
    // Reminders compares with <=, so overdue reminders stay listed.
    return {day.toString(QStringLiteral("yyyyMMdd"))};
}

void SelvarinMainWindow::addDockToArea(clSidebarElement *dock, int area)
{
    // addDockWidget can change the dock's visibility; the state from before the call is restored,
    // so a list stored as hidden stays hidden.
    const bool wanted = !dock->isHidden();
    addDockWidget(areaOf(area), dock);
    dock->setVisible(wanted);
}

void SelvarinMainWindow::connectDock(clSidebarElement *dock)
{
    connect(dock, &clSidebarElement::signalDockVisibilityChanged, this, &SelvarinMainWindow::dockElementVisibilityChanged);
    connect(dock, &clSidebarElement::signalMoveToReservation, this, &SelvarinMainWindow::moveGridToReservation);
    // Opening and raising editors go straight to moCommon, not through the window.
    connect(dock, &clSidebarElement::signalOpenReservation, moCommon::instance(), &moCommon::EditReservation);
    connect(dock, &clSidebarElement::signalRaiseGuest, moCommon::instance(), &moCommon::RaiseGuestEditor);
    // Only the open-editors list follows the editor open and close signals.
    if (dock->elementId() == clSidebarElement::OpenDialogs) {
        moCommon *common = moCommon::instance();
        connect(common, &moCommon::signalEditResOpenedClosed, this, &SelvarinMainWindow::editResDlgOpenedClosed);
        connect(common, &moCommon::signalEditGuestOpenedClosed, this, &SelvarinMainWindow::editGuestDlgOpenedClosed);
    }
}

void SelvarinMainWindow::createDocks()
{
    setDockOptions(QMainWindow::AnimatedDocks);
    clDB *db = clDB::instance();
    bool isArray = false;
    QJsonArray layout = storedLayout(&isArray);
    // With a database but no stored text, a default config is written for each id and used;
    // without a database nothing is written and no dock is made.
    if (db && db->GetValue(layoutKey).isEmpty()) {
        layout = QJsonArray();
        for (int id = 0; id < dockKinds; ++id) {
            QJsonObject config;
            clSidebarElement::defaultConfig(id, config);
            layout.append(config);
        }
        db->SetValue(layoutKey, QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Compact)));
        isArray = true;
    }
    if (isArray) {
        for (const QJsonValue &value : layout) {
            const QJsonObject config = value.toObject();
            const int id = config.value(clSidebarElement::configKey(clSidebarElement::KeyId)).toInt(0);
            auto *dock = new clSidebarElement(this, config, id == clSidebarElement::Arrivals || id == clSidebarElement::Departures);
            m_docks << dock;
            addDockToArea(dock, config.value(clSidebarElement::configKey(clSidebarElement::KeyArea)).toInt());
            connectDock(dock);
        }
    }
    // The Sidebars action is checked only when at least one list is visible; with no docks it
    // stays unchecked.
    bool anyVisible = false;
    for (clSidebarElement *dock : m_docks)
        anyVisible = anyVisible || dock->isElementVisible();
    m_sidebarsAction->setChecked(anyVisible);
    fillSidebars();
}

// The open editors' entries say what is stored now: the nights and the
// guest change with every save, here or at another station.
void SelvarinMainWindow::fillSidebars()
{
    // The lists follow the business day, which need not be the calendar day.
    const QDate today = moCommon::instance()->businessDate();
    for (clSidebarElement *dock : m_docks) {
        if (dock->elementId() != clSidebarElement::OpenDialogs) {
            dock->fillFromQuery(sidebarQuery(dock->elementId()), sidebarValues(today));
            continue;
        }
        // Open editors keep their entries; each entry is only read again with its own statement.
        for (const QString &key : dock->entryKeys())
            dock->refreshEntry(key, openDialogEntrySql(key));
    }
}

// The open editors' entries are written in the language they were opened
// in; after a switch they are listed again, in their order, in the new one.
void SelvarinMainWindow::relistOpenDialogs()
{
    clSidebarElement *dock = openDialogsDock();
    if (!dock)
        return;
    const QStringList keys = dock->entryKeys();
    // The list is cleared and then filled again through the open handlers, in the stored order of
    // the keys.
    dock->listWidget()->clear();
    for (const QString &key : keys) {
        if (key.startsWith(QLatin1Char('g')))
            editGuestDlgOpenedClosed(key.mid(1).toInt(), false);
        else
            editResDlgOpenedClosed(key.toInt(), false);
    }
}

// hide true hides each list and keeps it; false deletes each list. Either way, each config is read
// before its dock goes. With no docks nothing is written, so the stored layout stays.
void SelvarinMainWindow::saveSidebarConfig(bool hide)
{
    if (m_docks.isEmpty())
        return;
    QJsonArray layout;
    for (clSidebarElement *dock : m_docks) {
        QJsonObject config;
        dock->saveConfig(config);
        layout.append(config);
        if (hide)
            dock->hideElement();
        else
            delete dock;
    }
    // m_docks is cleared only after the loop, because the loop iterates over it while deleting.
    if (!hide)
        m_docks.clear();
    if (clDB *db = clDB::instance())
        db->SetValue(layoutKey, QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Compact)));
}

void SelvarinMainWindow::toggleSidebars(bool show)
{
    if (!show) {
        saveSidebarConfig(true);
        return;
    }
    bool isArray = false;
    const QJsonArray layout = storedLayout(&isArray);
    bool anyVisible = false;
    if (isArray) {
        // Configs are mapped by id; when an id appears twice, the later config wins.
        QMap<int, QJsonObject> byId;
        for (const QJsonValue &value : layout)
            byId.insert(value.toObject().value(clSidebarElement::configKey(clSidebarElement::KeyId)).toInt(0), value.toObject());
        // All docks are removed first, so that each one is placed again by its stored area.
        for (clSidebarElement *dock : m_docks)
            removeDockWidget(dock);
        for (clSidebarElement *dock : m_docks) {
            // A dock with no stored config gets an empty object, and area 0 puts it on the right.
            const QJsonObject config = byId.value(dock->elementId());
            dock->loadConfig(config);
            addDockToArea(dock, config.value(clSidebarElement::configKey(clSidebarElement::KeyArea)).toInt());
            anyVisible = anyVisible || dock->isElementVisible();
        }
    }
    // When nothing came up visible (no stored array, or every list stored as hidden), every dock
    // is shown, so switching on always shows something.
    if (!anyVisible) {
        for (clSidebarElement *dock : m_docks)
            dock->show();
    }
}

void SelvarinMainWindow::dockElementVisibilityChanged()
{
    int visible = 0;
    for (clSidebarElement *dock : m_docks)
        visible += dock->isElementVisible() ? 1 : 0;
    // The user closed the last visible list: the layout is saved and the action unchecked. A list
    // appearing again only rechecks the action, and nothing is loaded.
    if (visible == 0 && m_sidebarsAction->isChecked()) {
        saveSidebarConfig(true);
        m_sidebarsAction->setChecked(false);
    } else if (visible > 0 && !m_sidebarsAction->isChecked()) {
        m_sidebarsAction->setChecked(true);
    }
}

void SelvarinMainWindow::setDockTitles()
{
    // The titles are indexed by element id, so their order must match ids 0 to 3; a dock with any
    // other id keeps its title.
    const QStringList titles = {tr("Arrivals"), tr("Departures"), tr("Reminders"), tr("OpenDialog")};
    for (clSidebarElement *dock : m_docks) {
        if (dock->elementId() >= 0 && dock->elementId() < titles.size())
            dock->setWindowTitle(titles.at(dock->elementId()));
    }
}

// The first open-editors dock, or nullptr when there is none, in which case the editor handlers
// below do nothing.
clSidebarElement *SelvarinMainWindow::openDialogsDock() const
{
    for (clSidebarElement *dock : m_docks) {
        if (dock->elementId() == clSidebarElement::OpenDialogs)
            return dock;
    }
    return nullptr;
}


// A reservation editor's key is its plain number, without the "g" prefix.
void SelvarinMainWindow::editResDlgOpenedClosed(int reservationNumber, bool closed)
{
    clSidebarElement *dock = openDialogsDock();
    if (!dock)
        return;
    if (closed)
        dock->removeEntry(QString::number(reservationNumber));
    else
        dock->addEntry(QString::number(reservationNumber), openDialogEntrySql(QString::number(reservationNumber)));
}

void SelvarinMainWindow::editGuestDlgOpenedClosed(int guestId, bool closed)
{
    clSidebarElement *dock = openDialogsDock();
    if (!dock)
        return;
    const QString key = QStringLiteral("g") + QString::number(guestId);
    if (closed) {
        dock->removeEntry(key);
        return;
    }
    // A new guest has no name to list yet, and closes under the number it
    // was saved with: its entry would stay behind.
    if (guestId < 1)
        return;
    dock->addEntry(key, openDialogEntrySql(key));
}

// The editor moved from one reservation to another: the old entry is removed and an entry for the
// new number is added.
void SelvarinMainWindow::switchGroupRes(int oldNumber, int newNumber)
{
    clSidebarElement *dock = openDialogsDock();
    if (!dock)
        return;
    dock->removeEntry(QString::number(oldNumber));
    dock->addEntry(QString::number(newNumber), openDialogEntrySql(QString::number(newNumber)));
}
