/*
 * Builds the legend toolbar under the occupancy grid from the colour mode chosen in the
 * colour-scheme box. updateStatusBar decides whether the bar shows at all. fillLegendEntries turns
 * the mode into a list of colour and text entries, and buildLegendBar lays them out as labels on a
 * fresh group box. placeBars adds the red offline band and the conflict band below them. The bands
 * outlive each rebuild, while the box and its labels are replaced every time.
 */
#include "SelvarinMainWindow.h"

#include "ColorLabel.h"
#include "ColorLegend.h"
#include "StatusBarRectangle.h"
#include "clBed.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "moCommon.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QToolBar>

namespace {

// Entries fill the grid row by row in this many columns, and the offline and conflict bands span
// all of them.
const int legendColumns = 4;
const int genderCount = 4;

// These values equal the indexes and item data of the colour-scheme box, so their order must match
// the box's items.
enum ColorMode { ModeGender = 0, ModeArrival, ModeChannel, ModeAgent, ModeDeparture };

// The flags choose whether an entry is listed in arrival mode, departure mode or both; key stays
// untranslated until fillLegendEntries passes it to tr.
struct DateLegend
{
    const char *key;
    QColor color;
    bool inArrival;
    bool inDeparture;
};

const DateLegend dateLegend[] = {
    {QT_TRANSLATE_NOOP("SelvarinMainWindow", "DepartureToday"), QColor(255, 160, 32), true, true},
    {QT_TRANSLATE_NOOP("SelvarinMainWindow", "ArrivalToday"), QColor(255, 255, 0), true, true},
    {QT_TRANSLATE_NOOP("SelvarinMainWindow", "ArrivedToday"), QColor(0, 255, 128), true, true},
    {QT_TRANSLATE_NOOP("SelvarinMainWindow", "InHouse"), QColor(0, 170, 0), true, true},
    {QT_TRANSLATE_NOOP("SelvarinMainWindow", "CheckinPartialPayment"), QColor(128, 0, 128), true, false},
    {QT_TRANSLATE_NOOP("SelvarinMainWindow", "CheckinNotPayed"), QColor(255, 0, 0), true, false},
    {QT_TRANSLATE_NOOP("SelvarinMainWindow", "NotCheckedIn"), QColor(255, 0, 0), false, true},
    {QT_TRANSLATE_NOOP("SelvarinMainWindow", "CheckedOut"), QColor(127, 127, 127), true, true},
    {QT_TRANSLATE_NOOP("SelvarinMainWindow", "EmptyBooked"), QColor(79, 79, 79), true, true},
    {QT_TRANSLATE_NOOP("SelvarinMainWindow", "Others"), QColor(128, 128, 255), true, true},
};

// False when there is no database object or no remote connection, so the legend then counts as
// offline.
bool isOnline()
{
    clDB *db = clDB::instance();
    return db && db->m_pRemoteDB && db->m_pRemoteDB->IsOnline(0);
}

} // namespace

void SelvarinMainWindow::updateStatusBar()
{
    // Called before both toolbars exist (for example from retranslateUi or markConflicts), it does
    // nothing.
    if (!m_legendToolBar || !m_colorScheme)
        return;
    // Even with the legend switched off, the bar stays visible while offline so the offline band
    // can be seen.
    if (!m_showLegend && isOnline()) {
        m_legendToolBar->hide();
        return;
    }
    m_legendToolBar->show();
    // With the legend off, the entries are left alone and only the bands are rebuilt.
    if (m_showLegend)
        fillLegendEntries();
    buildLegendBar();
}

void SelvarinMainWindow::agentsChanged()
{
    // Only agent mode lists entries that depend on which agents the grid has loaded.
    if (m_colorScheme && m_legendToolBar && m_colorScheme->currentIndex() == ModeAgent)
        updateStatusBar();
}

void SelvarinMainWindow::fillLegendEntries()
{
    // The ColorLabels built earlier point into this vector, so it must only be refilled right
    // before buildLegendBar replaces them.
    m_legendEntries.clear();
    moCommon *common = moCommon::instance();
    // The same colours the grid paints its bars with.
    const QVector<QColor> colors = common->contractColors();
    const int mode = m_colorScheme->currentIndex();
    switch (mode) {
    case ModeGender:
        // The gender names carry no sort prefix that would have to go.
        for (int gender = 0; gender < genderCount; ++gender)
            m_legendEntries.emplace_back(moCommon::genderColor(gender), true, true, moCommon::genderName(gender));
        break;
    case ModeArrival:
    case ModeDeparture:
        // Arrival mode keeps 9 of the 10 table rows and departure mode keeps 8, giving 11 and 10
        // entries with the fixed rows.
        for (const DateLegend &entry : dateLegend) {
            if (mode == ModeArrival ? entry.inArrival : entry.inDeparture)
                m_legendEntries.emplace_back(entry.color, false, true, tr(entry.key));
        }
        break;
    case ModeChannel: {
        const clDict channels = common->bookingChannels();
        for (auto it = channels.cbegin(); it != channels.cend(); ++it) {
            const int k = it.key().toInt();
            // Channel keys count from 1: key 1 takes the first colour, and key 0 or any key past
            // the colour list is skipped.
            if (k >= 1 && k <= colors.size())
                m_legendEntries.emplace_back(colors.at(k - 1), false, false, it.value().toString());
        }
        break;
    }
    case ModeAgent: {
        const clDict positions = common->contractCodes();
        const QSet<int> loaded = gridAgentPositions();
        for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
            const int p = it.key().toInt();
            // Agent positions index the colours directly; position 0 is always listed when a
            // colour exists for it, the others only once the grid has loaded them.
            if ((p == 0 || loaded.contains(p)) && p >= 0 && p < colors.size())
                m_legendEntries.emplace_back(colors.at(p), false, false, it.value().toString());
        }
        break;
    }
    default:
        break;
    }
    // Rows the grid draws in one colour in every mode.
    m_legendEntries.emplace_back(clBed::markedColor(), false, false, tr("MarkedBed"));
    m_legendEntries.emplace_back(clBed::additionalBedColor(), false, false, tr("AdditionalBed"));
}

// Red bars while offline, orange ones while beds are in conflict (on every
// system: a window's background is easily missed); kept while their reason
// lasts.
void SelvarinMainWindow::placeBars(QGridLayout *grid, StatusBarRectangle *&bar, StatusBarRectangle *&label,
                                   bool wanted, const QString &text, const QColor &color, int row)
{
    // Dropping both widgets and nulling the pointers makes the next build create them anew.
    if (!wanted) {
        delete bar;
        delete label;
        bar = nullptr;
        label = nullptr;
        return;
    }
    if (!bar) {
        // Both rectangles take the window's width as their value; only the lower one carries the
        // text.
        bar = new StatusBarRectangle(QString(), width(), color);
        label = new StatusBarRectangle(text, width(), color);
    } else {
        bar->setValue(width());
        label->setValue(width());
        // The band outlives a change of language.
        label->setBandText(text);
    }
    // The bar and its label take two full-width rows, starting at row.
    grid->addWidget(bar, row, 0, 1, legendColumns);
    grid->addWidget(label, row + 1, 0, 1, legendColumns);
}

void SelvarinMainWindow::buildLegendBar()
{
    // The bars are reused; they must not go down with the old box.
    for (StatusBarRectangle *bar : {m_offlineBar, m_offlineLabel, m_conflictBar, m_conflictLabel}) {
        if (bar)
            bar->setParent(nullptr);
    }
    // Deleting the toolbar's old actions also deletes the old box with its ColorLabels and swatch,
    // which is why the bands were detached first.
    const QList<QAction *> old = m_legendToolBar->actions();
    m_legendToolBar->clear();
    qDeleteAll(old);
    auto *box = new QGroupBox(m_legendToolBar);
    auto *grid = new QGridLayout;
    int rows = 0;
    if (m_showLegend) {
        const int n = int(m_legendEntries.size());
        // One slot is counted for the swatch after the entries; for example, 6 entries give (6 + 1
        // + 3) / 4 = 2 rows, and the bands start at row 2.
        rows = (n + 1 + legendColumns - 1) / legendColumns;
        for (int k = 0; k < n; ++k)
            grid->addWidget(new ColorLabel(&m_legendEntries.at(k), box), k / legendColumns, k % legendColumns);
        const int mode = m_colorScheme->currentIndex();
        ColorLegend *swatch = nullptr;
        if (mode == ModeArrival || mode == ModeDeparture)
            swatch = new ColorLegend(QString(), tr("Normal/Fix"), tr("Provisorisch"), box);
        else if (mode != ModeChannel && mode != ModeAgent)
            swatch = new ColorLegend(tr("Fix"), tr("Normal"), tr("Provisorisch"), box);
        // The swatch fills the rest of the row after the last entry; with 6 entries it sits at row
        // 1, column 2, spanning 2 columns.
        if (swatch)
            grid->addWidget(swatch, n / legendColumns, n % legendColumns, 1, legendColumns - n % legendColumns);
    }
    box->setLayout(grid);
    // The offline band sits just below the legend rows, and the conflict band two rows further
    // down, whether or not the offline band is there.
    placeBars(grid, m_offlineBar, m_offlineLabel, !isOnline(), tr("OFFLINE"), QColor(255, 0, 0), rows);
    clDB *db = clDB::instance();
    placeBars(grid, m_conflictBar, m_conflictLabel, db && db->m_bConflicts, tr("CONFLICT"), m_conflictColor,
              rows + 2);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Removes the group box frame so the legend sits flush in the toolbar.
    box->setStyleSheet(QStringLiteral("border:0;"));
    m_legendToolBar->addWidget(box);
}
