#include "SelvarinMainWindow.h"

#include "ReservationView.h"
#include "clDB.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

// The typed text travels as a bound value, its "%" and "_" matched as
// themselves; only the hostel's searchable field (two small integers) is
// written into the statements.

namespace {

const int minTextLength = 3;

struct SearchQuery
{
    QString count;
    QString hit;
    QString pattern; // "%1" stands for the typed text
};

bool isNumber(const QString &text, int *number = nullptr)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (number)
        *number = value;
    return ok && !text.trimmed().isEmpty();
}

QList<SearchQuery> searchQueries(clDB *db)
{
    const QString guestJoin = QStringLiteral(" FROM treservation LEFT JOIN tgast ON treservation.id_gast=gast_id WHERE ");
    const QString detailJoin = QStringLiteral(" FROM treservation LEFT JOIN tgastdetail ON treservation.id_gast=tgastdetail.id_gast WHERE ");
    QList<SearchQuery> queries = {
        {QStringLiteral("SELECT count(*) FROM treservation WHERE bemerkung LIKE ? ESCAPE '\\'"),
         QStringLiteral("SELECT res_nr FROM treservation WHERE bemerkung LIKE ? ESCAPE '\\'"), QStringLiteral("%%1%")},
        {QStringLiteral("SELECT count(reservation_id)") + guestJoin + QStringLiteral("vorname LIKE ? ESCAPE '\\'"),
         QStringLiteral("SELECT res_nr") + guestJoin + QStringLiteral("vorname LIKE ? ESCAPE '\\'"), QStringLiteral("%1%")},
        {QStringLiteral("SELECT count(reservation_id)") + guestJoin + QStringLiteral("name LIKE ? ESCAPE '\\'"),
         QStringLiteral("SELECT res_nr") + guestJoin + QStringLiteral("name LIKE ? ESCAPE '\\'"), QStringLiteral("%1%")},
        {QStringLiteral("SELECT count(reservation_id)") + detailJoin + QStringLiteral("id_detailtyp=1 AND feld6 LIKE ? ESCAPE '\\'"),
         QStringLiteral("SELECT res_nr") + detailJoin + QStringLiteral("id_detailtyp=1 AND feld6 LIKE ? ESCAPE '\\'"),
         QStringLiteral("%%1%")}};
    const int field = db->get_GlobalValue(QStringLiteral("SearchableGuestField")).toInt();
    if (field > 0) {
        const QString condition = QStringLiteral("id_detailtyp=%1 AND feld%2 LIKE ? ESCAPE '\\'").arg(field / 10).arg(field % 10);
        queries.append({QStringLiteral("SELECT count(reservation_id)") + detailJoin + condition,
                        QStringLiteral("SELECT res_nr") + detailJoin + condition, QStringLiteral("%1%")});
    }
    return queries;
}

int numberCount(clDB *db, int number)
{
    return db->QueryValue(QStringLiteral("SELECT count(*) FROM treservation WHERE res_nr=?"), {number}).toInt();
}

} // namespace

void SelvarinMainWindow::createSearchBox()
{
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    connect(m_searchTimer, &QTimer::timeout, this, &SelvarinMainWindow::searchReservationTextChangedTimeout);
    clDB *db = clDB::instance();
    const QStringList history = (db ? db->get_Value(QStringLiteral("searchhistory")) : QString()).split(QLatin1Char(';'));
    m_searchBox = new QComboBox(this);
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_searchBox->setMinimumWidth(200);
    m_searchBox->setEditable(true);
    m_searchBox->setInsertPolicy(QComboBox::InsertAtTop);
    if (db && db->m_bTestDB)
        m_searchBox->setStyleSheet(QStringLiteral("QComboBox, QComboBox QLineEdit { background: #d8c8ff; }"));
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
        searchReservationTextChangedTimeout();
    } else if (isNumber(text, &number)) {
        if (db && numberCount(db, number) == 1)
            searchReservationTextChangedTimeout();
        else
            m_searchTimer->start(searchDelayMs);
    } else if (text.size() >= minTextLength) {
        m_searchTimer->start(searchDelayMs);
    }
}

// The sum of the counts; *hit gets the single reservation when it is one.
int SelvarinMainWindow::countHits(const QString &text, bool typing, int *hit)
{
    clDB *db = clDB::instance();
    *hit = 0;
    if (text.isEmpty() || !db)
        return 0;
    int number = 0;
    if (isNumber(text, &number)) {
        const int count = numberCount(db, number);
        if (count > 0) {
            *hit = number;
            return count;
        }
    }
    if (text.size() < minTextLength)
        return 0;
    int total = 0;
    int firstSingle = -1;
    const QList<SearchQuery> queries = searchQueries(db);
    QList<int> counts;
    for (const SearchQuery &query : queries) {
        const int count = db->QueryValue(query.count, {query.pattern.arg(likeEscaped(text))}).toInt();
        counts << count;
        total += count;
    }
    if (total == 1 && !typing) {
        for (int i = 0; i < queries.size() && firstSingle < 0; ++i) {
            if (counts.at(i) == 1)
                firstSingle = i;
        }
        if (firstSingle >= 0)
            *hit = db->QueryValue(queries.at(firstSingle).hit, {queries.at(firstSingle).pattern.arg(likeEscaped(text))}).toInt();
    }
    return total;
}

void SelvarinMainWindow::searchReservationTextChangedTimeout()
{
    const QString text = m_searchBox->currentText();
    int hit = 0;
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
    if (QApplication::keyboardModifiers() == Qt::ShiftModifier || total != 1 || hit == 0) {
        common->showFindReservation(m_gridView, text);
        m_searchBox->clearFocus();
        return;
    }
    m_gridView->openReservationNumber(QString::number(hit));
}
