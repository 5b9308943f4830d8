/*
 * Builds one sidebar dock: an optional filter line with a reset button above a list of entries.
 * Each entry carries a key as its user data, a reservation number or "g" plus a guest id. Entries
 * come either from a whole query in fillFromQuery or one by one through addEntry, refreshEntry and
 * removeEntry, each of which reads an entry's text through entryText. Activating an entry emits
 * signals for the main window or raises a guest editor. The dock's place, size and visibility
 * round-trip through saveConfig and loadConfig as the JSON object keyed by ConfigKey numbers.
 */
#include "clSidebarElement.h"

#include "clDB.h"
#include "moCommon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString columnText(const QSqlQuery &query, const QString &column)
{
    const int index = query.record().indexOf(column);
    return index < 0 ? QString() : query.value(index).toString();
}

bool isGuestKey(const QString &key)
{
    return key.startsWith(QLatin1Char('g'));
}

} // namespace

clSidebarElement::clSidebarElement(QWidget *parent, const QJsonObject &config, bool withFilter)
    : QDockWidget(parent)
    , m_withFilter(withFilter)
{
    // m_withFilter is set in the initialiser list, so buildContent already knows whether to build
    // the filter row.
    buildContent();
    m_elementId = config.value(configKey(KeyId)).toInt(0);
    setObjectName(QStringLiteral("sidebar%1").arg(m_elementId));
    // In the list of open windows a single click brings the window forward.
    if (m_elementId == OpenDialogs)
        connect(m_list, &QListWidget::itemClicked, this, &clSidebarElement::sidebarListDblClick);
    loadConfig(config);
}

clSidebarElement::~clSidebarElement()
{
    delete m_list;
}

void clSidebarElement::buildContent()
{
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto *content = new QWidget(this);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    if (m_withFilter) {
        auto *filterRow = new QWidget(content);
        auto *row = new QHBoxLayout(filterRow);
        row->setContentsMargins(1, 1, 1, 0);
        row->setSpacing(2);
        m_filterLine = new QLineEdit(filterRow);
        m_resetButton = new QPushButton(filterRow);
        m_resetButton->setObjectName(QStringLiteral("resetFilter"));
        row->addWidget(m_filterLine);
        row->addWidget(m_resetButton);
        outer->addWidget(filterRow);
        connect(m_filterLine, &QLineEdit::textEdited, this, &clSidebarElement::filter);
        connect(m_resetButton, &QPushButton::clicked, this, &clSidebarElement::resetFilter);
        retranslate();
    }
    m_list = new QListWidget(content);
    // An entry wraps within the list's width instead of being cut; its
    // tool tip holds it whole.
    m_list->setWordWrap(true);
    m_list->setResizeMode(QListView::Adjust);
    // The list measures wrapped entries without the room of a scroll bar
    // that may come, and shows them over the whole width: one-line entries
    // would stand a line apart. With the bar always in place both agree.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(m_list);
    setWidget(content);
    // Enter opens an entry as a double click does.
    connect(m_list, &QListWidget::itemActivated, this, &clSidebarElement::sidebarListDblClick);
    connect(this, &QDockWidget::dockLocationChanged, this, &clSidebarElement::sidebarDockLocationChanged);
    connect(this, &QDockWidget::topLevelChanged, this, &clSidebarElement::sidebarTopLevelChanged);
}

void clSidebarElement::retranslate()
{
    if (!m_filterLine)
        return;
    m_filterLine->setPlaceholderText(tr("TypeToFilter"));
    m_resetButton->setText(tr("ResetFilter"));
}

void clSidebarElement::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDockWidget::changeEvent(event);
}

void clSidebarElement::defaultConfig(int id, QJsonObject &config)
{
    config.insert(configKey(KeyId), id);
    config.insert(configKey(KeyX), 0);
    config.insert(configKey(KeyY), 0);
    config.insert(configKey(KeyWidth), 0);
    config.insert(configKey(KeyHeight), 0);
    config.insert(configKey(KeyVisible), true);
    config.insert(configKey(KeyFloating), false);
    // Area 2 is Qt::RightDockWidgetArea, so new elements dock on the right.
    config.insert(configKey(KeyArea), 2);
}

void clSidebarElement::saveConfig(QJsonObject &config) const
{
    const QRect frame = geometry();
    config.insert(configKey(KeyId), m_elementId);
    config.insert(configKey(KeyX), frame.x());
    config.insert(configKey(KeyY), frame.y());
    config.insert(configKey(KeyWidth), frame.width());
    config.insert(configKey(KeyHeight), frame.height());
    config.insert(configKey(KeyVisible), isElementVisible());
    config.insert(configKey(KeyFloating), isFloating());
    // Only the left (1) and right (2) dock areas are kept; any other area is saved as 0.
    config.insert(configKey(KeyArea), m_dockArea == 1 || m_dockArea == 2 ? m_dockArea : 0);
}

void clSidebarElement::loadConfig(const QJsonObject &config)
{
    const int x = config.value(configKey(KeyX)).toInt(0);
    const int y = config.value(configKey(KeyY)).toInt(0);
    const int width = config.value(configKey(KeyWidth)).toInt(0);
    const int height = config.value(configKey(KeyHeight)).toInt(0);
    // A stored size of zero, as in defaultConfig, keeps the dock's own size, and the stored
    // position is then ignored too.
    if (width > 0 && height > 0) {
        resize(width, height);
        move(x, y);
    }
    m_floating = config.value(configKey(KeyFloating)).toBool(false);
    const int area = config.value(configKey(KeyArea)).toInt(0);
    m_dockArea = 0;
    // Floating wins over a stored area; the area is only remembered in m_dockArea here, not
    // applied.
    if (m_floating)
        setFloating(true);
    else if (area == 1 || area == 2)
        m_dockArea = area;
    // A missing visibility key hides the element.
    setVisible(config.value(configKey(KeyVisible)).toBool(false));
}

// A hidden main window hides its docks too; what counts is the dock's own
// wish to be shown.
bool clSidebarElement::isElementVisible() const
{
    return !isHidden();
}

void clSidebarElement::hideElement()
{
    hide();
}

QString clSidebarElement::entryText(const QSqlQuery &query, bool guest)
{
    if (guest) {
        // Guest text is "first last (name_<language>)": for language "de" the column read is
        // name_de.
        return columnText(query, QStringLiteral("vorname")) + QLatin1Char(' ') + columnText(query, QStringLiteral("name"))
               + QStringLiteral(" (")
               + columnText(query, QStringLiteral("name_") + moCommon::instance()->language())
               + QLatin1Char(')');
    }
    const QString nights = columnText(query, QStringLiteral("dauer"));
    // Reservation text is, for example, "1234 (1 Night) - Ann Lee - 3", with the singular used
    // only for exactly "1". Any missing column gives empty text in its place.
    return columnText(query, QStringLiteral("res_nr")) + QStringLiteral(" (") + nights + QLatin1Char(' ')
           + (nights == QLatin1String("1") ? tr("Night") : tr("Nights")) + QStringLiteral(") - ")
           + columnText(query, QStringLiteral("vorname")) + QLatin1Char(' ') + columnText(query, QStringLiteral("name"))
           + QStringLiteral(" - ") + columnText(query, QStringLiteral("betten"));
}

void clSidebarElement::appendEntry(const QString &text, const QString &key)
{
    auto *item = new QListWidgetItem(text, m_list);
    item->setData(Qt::UserRole, key);
    item->setToolTip(text);
}

void clSidebarElement::fillFromQuery(const QString &sql, const QVariantList &values)
{
    if (!m_list)
        return;
    m_list->clear();
    if (clDB *db = clDB::instance()) {
        QSqlQuery query = db->OpenQuery(sql, values);
        while (query.next())
            appendEntry(entryText(query, false), columnText(query, QStringLiteral("res_nr")));
    }
    // The rows are new, so any filter typed before is cleared and every row shown.
    resetFilter();
}

QString clSidebarElement::queriedText(const QString &key, const QString &sql) const
{
    QSqlQuery query;
    if (clDB *db = clDB::instance()) {
        query = db->OpenQuery(sql);
        // Only the first row counts; without a database or a row, each column gives empty text.
        query.next();
    }
    return entryText(query, isGuestKey(key));
}

void clSidebarElement::addEntry(const QString &key, const QString &sql)
{
    // A key already listed adds nothing, but the filter is still cleared as after any change.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(Qt::UserRole).toString() == key) {
            resetFilter();
            return;
        }
    }
    appendEntry(queriedText(key, sql), key);
    resetFilter();
}

// The entry stays where it is, chosen or not; only its words follow what is
// stored.
void clSidebarElement::refreshEntry(const QString &key, const QString &sql)
{
    const QString text = queriedText(key, sql);
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        // Only entries whose text actually changed are rewritten, leaving selection and order
        // untouched.
        if (item->data(Qt::UserRole).toString() == key && item->text() != text) {
            item->setText(text);
            item->setToolTip(text);
        }
    }
}

QStringList clSidebarElement::entryKeys() const
{
    QStringList keys;
    for (int row = 0; row < m_list->count(); ++row)
        keys << m_list->item(row)->data(Qt::UserRole).toString();
    return keys;
}

void clSidebarElement::removeEntry(const QString &key)
{
    // Walking backwards keeps the rows not yet visited in place when takeItem removes one.
    for (int row = m_list->count() - 1; row >= 0; --row) {
        QListWidgetItem *item = m_list->item(row);
        if (item->data(Qt::UserRole).toString() != key)
            continue;
        // Another editor of the same reservation keeps its entry.
        if (isGuestKey(key) || !moCommon::instance()->isEditResOpen(key.toInt()))
            delete m_list->takeItem(row);
    }
    resetFilter();
}

void clSidebarElement::showAllRows()
{
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setHidden(false);
}

void clSidebarElement::filter(const QString &text)
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        // The match ignores case, and an empty text shows every row.
        item->setHidden(!item->text().contains(text, Qt::CaseInsensitive));
    }
}

void clSidebarElement::resetFilter()
{
    if (!m_filterLine)
        return;
    m_filterLine->clear();
    showAllRows();
}

void clSidebarElement::sidebarListDblClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString key = item->data(Qt::UserRole).toString();
    if (isGuestKey(key)) {
        // A key such as "g17" raises the editor of guest 17.
        moCommon::instance()->RaiseGuestEditor(key.mid(1).toInt());
        return;
    }
    const int number = key.toInt();
    if (QApplication::keyboardModifiers() == Qt::ShiftModifier)
        emit signalMoveToReservation(number);
    emit signalOpenReservation(number);
}

void clSidebarElement::sidebarDockLocationChanged(Qt::DockWidgetArea area)
{
    m_dockArea = area;
}

void clSidebarElement::sidebarTopLevelChanged(bool floating)
{
    m_floating = floating;
}

void clSidebarElement::dockVisibilityChanged()
{
    emit signalDockVisibilityChanged();
}

void clSidebarElement::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
    // The visibility signal waits visibilityDelayMs, 400 ms, so the dock's new state has settled
    // when it is read.
    QTimer::singleShot(visibilityDelayMs, this, &clSidebarElement::dockVisibilityChanged);
}

void clSidebarElement::closeEvent(QCloseEvent *event)
{
    // The dock is docked back before closing, so a closed floating element returns docked when
    // shown again.
    setFloating(false);
    QDockWidget::closeEvent(event);
    QTimer::singleShot(visibilityDelayMs, this, &clSidebarElement::dockVisibilityChanged);
}
