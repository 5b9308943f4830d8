/*
 * Runs the quick reservation search in the main window's tool bar. As the user types,
 * searchReservationTextChanged counts the hits at once or after a delay, and the count shows
 * beside the box. Choosing a text, or clicking the search button, runs searchReservation. It
 * either opens the single reservation found or hands the text to the full reservation search. Both
 * paths share countHits, which tries the text as a reservation number first and then as words
 * found in reservations and guests.
 */
#include "SelvarinMainWindow.h"

#include "ReservationView.h"
#include "clDB.h"
#include "clRenumbering.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

// The typed text travels as a bound value, its "%" and "_" matched as
// themselves; only the hostel's searchable field (two small integers) is
// written into the statements.

namespace {

const int minTextLength = 3;

// A number names a reservation as the desk sees it: one booked offline by
// its temporary number, below zero, also after the replay stored it.
bool isNumber(clDB *db, const QString &text, int *number)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    *number = ok && db ? clRenumbering::instance()->numberFound(*db, value) : value;
    // Surrounding blanks are accepted by toInt, but a text of blanks only never counts as a
    // number.
    return ok && !text.trimmed().isEmpty();
}

// The reservations a text finds: remark or e-mail containing it, first or
// last name or the hostel's searchable guest field starting with it. Each
// reservation counts once, as the reservation search lists it.
QString textMatches(clDB *db, const QString &text, QVariantList &values)
{
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    const QString containing = QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%');
    const QString startingWith = likeEscaped(text) + QLatin1Char('%');
    // %1 is the detail type and %2 the field's digit, filled by arg below; the LIKE placeholder
    // keeps this part bound like the others.
    const QString detail = QStringLiteral(" OR gast_id IN (SELECT id_gast FROM tgastdetail WHERE id_detailtyp=%1 AND feld%2")
                           + like + QLatin1Char(')');
    QString statement = QStringLiteral(" FROM treservation LEFT JOIN tgast ON treservation.id_gast=gast_id WHERE "
                                       "treservation.bemerkung")
                        + like + QStringLiteral(" OR vorname") + like + QStringLiteral(" OR name") + like
                        + detail.arg(1).arg(6);
    // The values follow the placeholders in order: remark containing, first name and name starting
    // with, then detail type 1, field 6, containing.
    values << containing << startingWith << startingWith << containing;
    const int field = db->searchableGuestField();
    if (field > 0) {
        // A field of 23, for example, gives id_detailtyp=2 AND feld3; with 0 or less no fifth
        // condition and no fifth value are added.
        statement += detail.arg(field / 10).arg(field % 10);
        values << startingWith;
    }
    return statement;
}

int numberCount(clDB *db, int number)
{
    // Counts rows, not distinct reservations, so a number stored twice gives 2.
    return db->QueryValue(QStringLiteral("SELECT count(*) FROM treservation WHERE res_nr=?"), {number}).toInt();
}

} // namespace

void SelvarinMainWindow::createSearchBox()
{
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    connect(m_searchTimer, &QTimer::timeout, this, &SelvarinMainWindow::searchReservationTextChangedTimeout);
    clDB *db = clDB::instance();
    // The stored history is a ';'-separated list, newest first, as searchReservationCBSelect keeps
    // it.
    const QStringList history = (db ? db->get_Value(QStringLiteral("searchhistory")) : QString()).split(QLatin1Char(';'));
    m_searchBox = new QComboBox(this);
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_searchBox->setMinimumWidth(200);
    m_searchBox->setEditable(true);
    m_searchBox->setInsertPolicy(QComboBox::InsertAtTop);
    // A test database is marked by a tinted search box.
    if (db && db->m_bTestDB)
        m_searchBox->setStyleSheet(QStringLiteral("QComboBox, QComboBox QLineEdit { background: #d8c8ff; }"));
    // Row 0 stays empty so the box opens with no text; searchReservationCBSelect files new texts
    // under it.
    m_searchBox->addItem(QString());
    m_searchBox->addItems(history);
    m_searchBox->setCurrentIndex(0);
    m_searchBox->installEventFilter(this);
    connect(m_searchBox, &QComboBox::textActivated, this,
            &SelvarinMainWindow::searchReservationCBSelect);
    connect(m_searchBox, &QComboBox::editTextChanged, this, &SelvarinMainWindow::searchReservationTextChanged);

    auto *holder = new QWidget(this);
    holder->setMaximumSize(150, 32);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_searchHits = new QLabel(QStringLiteral("(0)"), holder);
    m_searchHits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_searchHits->setFont(moCommon::instance()->baseFont());
    layout->addWidget(m_searchHits);
}

void SelvarinMainWindow::searchReservationTextChanged(const QString &text)
{
    clDB *db = clDB::instance();
    int number = 0;
    if (text.isEmpty()) {
        // An emptied box updates the count at once, which becomes (0) and disables the search
        // action.
        searchReservationTextChangedTimeout();
    } else if (isNumber(db, text, &number)) {
        // A number naming exactly one reservation is counted without waiting; any other number
        // waits like text.
        if (db && numberCount(db, number) == 1)
            searchReservationTextChangedTimeout();
        else
            m_searchTimer->start(searchDelayMs);
    } else if (text.size() >= minTextLength) {
        // Texts shorter than minTextLength that are not numbers leave the shown count as it was.
        m_searchTimer->start(searchDelayMs);
    }
}

// The number of reservations found; *hit gets the reservation when it is one.
int SelvarinMainWindow::countHits(const QString &text, bool typing, int *hit)
{
    clDB *db = clDB::instance();
    *hit = 0;
    if (text.isEmpty() || !db)
        return 0;
    int number = 0;
    // A number that finds no reservation falls through to the text search, so "123" may still
    // match names or remarks.
    if (isNumber(db, text, &number)) {
        const int count = numberCount(db, number);
        if (count > 0) {
            *hit = number;
            return count;
        }
    }
    if (text.size() < minTextLength)
        return 0;
    QVariantList values;
    const QString matches = textMatches(db, text, values);
    // With one distinct reservation, MIN(res_nr) is that reservation's number.
    QSqlQuery query = db->OpenQuery(QStringLiteral("SELECT COUNT(DISTINCT res_nr), MIN(res_nr)") + matches, values);
    if (!query.next())
        return 0;
    const int total = query.value(0).toInt();
    // While typing, only a number sets *hit; a text's single match is only looked up when the
    // search runs.
    if (total == 1 && !typing)
        *hit = query.value(1).toInt();
    return total;
}

void SelvarinMainWindow::searchReservationTextChangedTimeout()
{
    const QString text = m_searchBox->currentText();
    int hit = 0;
    // Only the count is needed here, so typing is true and the hit is thrown away.
    const int count = countHits(text, true, &hit);
    m_searchAction->setEnabled(count > 0 && !text.isEmpty());
    m_searchHits->setText(QStringLiteral("(%1)").arg(count));
}

void SelvarinMainWindow::searchReservationCBSelect(const QString &text)
{
    if (text.isEmpty())
        return;
    // The box inserts a new text at the top and only selects one it holds.
    if (m_searchBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) > 0) {
        searchReservation(text);
        return;
    }
    // The copy the box just put at the top is removed, and the text goes under the empty row. Then
    // the oldest entries at the end are dropped down to maxSearchItems.
    m_searchBox->removeItem(0);
    m_searchBox->insertItem(1, text);
    m_searchBox->setCurrentIndex(1);
    while (m_searchBox->count() > maxSearchItems)
        m_searchBox->removeItem(m_searchBox->count() - 1);
    searchReservation(text);
}

void SelvarinMainWindow::searchReservation()
{
    moCommon::instance()->writeLog(QStringLiteral("SearchButtonClicked"));
    searchReservation(m_searchBox->currentText());
}

void SelvarinMainWindow::searchReservation(const QString &text)
{
    moCommon *common = moCommon::instance();
    common->writeLog(QStringLiteral("searchReservation start"));
    // These texts switch the debug mode instead of searching.
    if (text == QLatin1String("debug=0") || text == QLatin1String("debug=1")) {
        common->SetDebug(text.endsWith(QLatin1Char('1')));
        return;
    }
    if (text == QLatin1String("qwhburwxpd=2") || text == QLatin1String("debugvalue=0")) {
        qDebug() << text;
        common->setDebugValue(text.endsWith(QLatin1Char('2')) ? 1 : 0);
        return;
    }
    int hit = 0;
    const int total = countHits(text, false, &hit);
    common->writeLog(QStringLiteral("searchReservation result"));
    // Shift forces the full search list, as do zero or several hits. So does a single hit without
    // a reservation number.
    if (QApplication::keyboardModifiers() == Qt::ShiftModifier || total != 1 || hit == 0) {
        common->showFindReservation(m_gridView, text);
        m_searchBox->clearFocus();
        return;
    }
    // One hit without Shift opens that reservation directly in the grid.
    m_gridView->openReservationNumber(QString::number(hit));
}
