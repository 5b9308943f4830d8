/*
 * Drives reservation editors from tests and builds reservations on the local booking server.
 * Editors are opened through moCommon's registry, and the newest registered holder is taken as the
 * editor just opened. User steps are replayed as real focus, key and mouse events. Modal dialogs
 * and context menus block in their own event loops, so the answer to them is scheduled on a timer
 * before the click that opens them. Default-extras questions are answered through the station's
 * answer script, keyed by the translated dialog title.
 */
#include "clEditorDriver.h"

#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgSetZusatzStandard.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clAnswerScript.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

clEditorDriver::clEditorDriver(clReplayStation &station)
    : m_station(station)
{
    // Both are set up once, when the driver is built, before any editor is opened.
    DlgEditReservation::installEditorServices();
    moCommon::instance()->loadLookupLists();
}

void clEditorDriver::answerDefaults(int answer)
{
    // This is the same translated title that defaultsQuestions filters on, so the answer and the
    // record of the questions match. Removing the entry for 0 leaves the station's own default
    // answer.
    const QString title = DlgSetZusatzStandard::tr("ZusatzStandard");
    if (answer == 0)
        m_station.answers().answers.remove(title);
    else
        m_station.answers().answers.insert(title, answer);
}

QStringList clEditorDriver::defaultsQuestions() const
{
    const QString title = DlgSetZusatzStandard::tr("ZusatzStandard");
    QStringList texts;
    for (const clMessageQuestion &question : m_station.answers().shown())
        if (question.title == title)
            texts << question.text;
    return texts;
}

DlgEditReservation *clEditorDriver::open(int resNr)
{
    moCommon::instance()->EditReservation(resNr);
    // The editor is read back as the last registered holder, so this is the new editor only if
    // EditReservation added a holder.
    return last();
}

DlgEditReservation *clEditorDriver::last() const
{
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    // Gives nullptr when no holder exists, or when the newest holder's editor is not a
    // DlgEditReservation.
    return holders.isEmpty() ? nullptr : dynamic_cast<DlgEditReservation *>(holders.last()->editor());
}

void clEditorDriver::closeAll()
{
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
}

int clEditorDriver::demoReservation(const QString &condition) const
{
    // The condition is pasted in after the EXISTS clause, so it must start with a connective such
    // as "AND" and may use the alias r. Only stays ending after today's date key match, and the
    // lowest res_nr is returned; with no match the NULL result becomes 0.
    return m_station
        .serverValue(QStringLiteral("SELECT res_nr FROM treservation r WHERE status NOT IN (3,5,6) "
                                    "AND id_gast>0 AND abreise>? AND EXISTS (SELECT 1 FROM tperson "
                                    "WHERE id_reservation=reservation_id) ")
                         + condition + QStringLiteral(" ORDER BY res_nr LIMIT 1"),
                     {dateKeyText(QDate::currentDate()).toInt()})
        .toInt();
}

int clEditorDriver::interfacePaidStay(clReplayStation &station, int dayOffset, const QStringList &nightPrices,
                                      const QString &net, const QList<int> &ageGroups, const QList<int> &guests)
{
    const int guest = station.serverValue(QStringLiteral("SELECT MIN(gast_id) FROM tgast")).toInt();
    clReservationDict record = station.newRecord(3, int(nightPrices.size()), dayOffset, 2, guest);
    for (int p = 0; p < ageGroups.size(); ++p)
        record.insert(QStringLiteral("id_alterskat%1").arg(p), ageGroups.at(p));
    for (int p = 0; p < guests.size(); ++p) {
        if (guests.at(p) == 0)
            continue;
        // Picks the guests.at(p)-th guest after the main one. For guests {0,2}, person 0 stays
        // with the main guest and person 1 gets offset 1, the second guest above the main id.
        const QVariant own = station.serverValue(
            QStringLiteral("SELECT gast_id FROM tgast WHERE gast_id>? ORDER BY gast_id LIMIT 1 OFFSET ?"),
            {guest, guests.at(p) - 1});
        // Returns 0 before anything is stored when the register has no such guest.
        if (own.toInt() <= 0)
            return 0;
        record.insert(QStringLiteral("id_gast%1").arg(p), own);
    }
    clDB *db = station.db();
    db->CalcReservationPrices(record, 0);
    // Counts the non-empty prices. For {"40", "", "[30,35]"} this is 2, and both paid persons are
    // marked with 2.
    const int paidFor = int(nightPrices.size() - nightPrices.count(QString()));
    // The interface's booking records the hostel's own net for the persons
    // it booked with its payment.
    QString hostelNet = QStringLiteral("0");
    for (int p = 0; p < nightPrices.size(); ++p) {
        const QString &price = nightPrices.at(p);
        if (price.isEmpty())
            continue;
        // The interface booked her: its server marks her as one it paid for.
        record.insert(QStringLiteral("paidByInterface%1").arg(p), paidFor);
        // A single price becomes a two-night list, so "40" turns into "[40,40]" with a stay of 80.
        // With "[30,35]" also present, hostelNet ends at 145.
        const QString list = price.startsWith(QLatin1Char('[')) ? price : QStringLiteral("[%1,%1]").arg(price);
        const QStringList nights = clDB::ParsePriceList(list);
        const QString stay = clDecimalString::add(nights.at(0), nights.at(1));
        hostelNet = clDecimalString::add(hostelNet, stay);
        // These entries overwrite the price calculation above, so only persons with an empty price
        // keep the calculated values.
        record.insert(QStringLiteral("preis%1").arg(p), clDB::NightlyMean(stay, 2));
        record.insert(QStringLiteral("pricePerNight%1").arg(p), list);
    }
    const int resNr = db->UpdateReservation(record, 0);
    if (resNr <= 0)
        return 0;
    const QString insert = QStringLiteral("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp,"
                                          " resfeldindex, wert) VALUES (?, 4, 0, ?)");
    // With the default net of 85.20 the commission is 12.78.
    const QString commission = clDecimalString::roundDefault(clDecimalString::multiply(net, QStringLiteral("0.15")));
    const QVariantList values = {db->GetReservation(resNr).value(QStringLiteral("reservation_id")),
                                 QStringLiteral("{\"zahlungsart\":1,\"dauer\":2,\"netto\":\"%1\","
                                                "\"kommProzent\":15,\"kommBetrag\":\"%2\",\"hostelNetto\":\"%3\"}")
                                     .arg(net, commission, hostelNet)};
    // The local insert runs only if the server insert succeeded, because && short-circuits.
    return station.serverExec(insert, values) && db->ExecSQL(insert, values) ? resNr : 0;
}

void clEditorDriver::setNights(DlgEditReservation *editor, int nights)
{
    auto *spin = editor->findChild<QSpinBox *>(QStringLiteral("spinBoxDuration"));
    spin->setFocus();
    // Selecting first makes the typed digits replace the old count instead of adding to it.
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(nights));
    QTest::keyClick(spin, Qt::Key_Return);
}

void clEditorDriver::showGroupDialog(DlgEditReservation *editor)
{
    // Clicks only when no group dialog is shown, so a visible one is left as it is.
    if (!editor->groupingDialog() || !editor->groupingDialog()->isVisible())
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("pushButtonToggleGrouping")),
                          Qt::LeftButton);
}

void clEditorDriver::typeRemark(DlgEditReservation *editor, const QString &text)
{
    QTextEdit *remark = editor->remarkField();
    // Moves to the end so the text is appended after any existing remark.
    remark->moveCursor(QTextCursor::End);
    QTest::keyClicks(remark, text);
}

// A table moves between its cells on Tab; the field is then entered
// backwards from the one after it.
bool clEditorDriver::enterField(QWidget *field, bool byTab)
{
    // Focus and key events only take effect in the active window, so the window is activated and
    // awaited first.
    field->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(field->window()))
        return false;
    if (byTab) {
        // Walks the focus chain to the nearest widget that takes Tab focus and is enabled and
        // visible. If there is none, the walk stops back at the field itself.
        const auto neighbour = [field](bool forward) {
            QWidget *widget = field;
            do
                widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
            while (widget != field
                   && (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() || !widget->isVisible()));
            return widget;
        };
        QWidget *before = neighbour(false);
        // Tab from a table would move between its cells, so the field is reached with Backtab from
        // the widget after it.
        const bool backwards = qobject_cast<QAbstractItemView *>(before) != nullptr;
        QWidget *from = backwards ? neighbour(true) : before;
        from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(from, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    } else {
        // The click lands 3 pixels inside the right edge, halfway down.
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 3, field->height() / 2));
    }
    return QTest::qWaitFor([field] { return field->hasFocus(); });
}

void clEditorDriver::whenModal(QObject *owner, const char *className, const std::function<void(QWidget *)> &act)
{
    // Polls every 10 ms. Because the timer is a child of owner, deleting owner also drops an
    // answer that was never given.
    auto *timer = new QTimer(owner);
    const QByteArray name(className);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget *modal = QApplication::activeModalWidget();
        // inherits() also matches subclasses of the class. The timer is stopped before act runs,
        // so a dialog that act opens does not fire it again.
        if (modal && modal->inherits(name.constData())) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(10);
}

void clEditorDriver::typePayment(DlgEditReservation *editor, const QString &amount,
                                 const std::function<void(QWidget *)> &meanwhile)
{
    // Scheduled before the click because the payments dialog blocks in its own event loop; the
    // timer fires inside that loop.
    whenModal(editor, "DlgZahlungen", [amount, meanwhile](QWidget *dialog) {
        if (meanwhile)
            meanwhile(dialog);
        dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        auto *field = dialog->findChild<QLineEdit *>("lineEditBetrag");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, amount);
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseZahlungen"), Qt::LeftButton);
}

int clEditorDriver::rowOfBed(DlgEditReservation *editor, int bed)
{
    auto *persons = qobject_cast<ReservationPersonenModel *>(editor->personsTable()->model());
    for (int row = 0; row < persons->rowCount(); ++row) {
        // The first row on the bed wins.
        if (persons->bedId(row) == bed)
            return row;
    }
    return -1;
}

void clEditorDriver::chooseFromMenu(DlgEditReservation *editor, int row, int command)
{
    ReservationPersonenView *view = editor->personsTable();
    // A row of -1 is clamped to row 0, so the menu still opens on the table.
    const QPoint position = view->visualRect(view->model()->index(qMax(row, 0), 0)).center();
    // The menu's exec blocks, so picking the command is queued first and runs once the popup is
    // active. The action is matched by its data, not by its text.
    QTimer::singleShot(0, [command] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->data().toInt() == command) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        QFAIL("command not in the menu");
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, view->viewport()->mapToGlobal(position));
    QApplication::sendEvent(view->viewport(), &event);
}

QString clEditorDriver::bedLabel(int bed)
{
    // ifnull keeps a missing remark from turning the whole label NULL; without a remark the label
    // ends with a space. A bed with no room yields NULL, which becomes an empty string.
    return clDB::instance()
        ->QueryValue("SELECT bezeichnung || ' ' || buchstabe || ' ' || ifnull(bemerkung, '') FROM tbett "
                     "LEFT JOIN tzimmer ON id_zimmer=zimmer_id WHERE bett_id=?",
                     {bed})
        .toString();
}
