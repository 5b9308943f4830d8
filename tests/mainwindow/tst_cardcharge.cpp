#include "CardActionEndpoints.h"
#include "DlgEditReservation.h"
#include "SelvarinMainWindow.h"
#include "clAnswerScript.h"
#include "clCardMenu.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clMainWindowFixture.h"
#include "clReplayStation.h"
#include "fakePrograms.h"
#include "moCommon.h"
#include "RequestJournal.h"
#include "thUpdate.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// A stored card from the front desk's side, through the whole program: the
// main window and its update pass against the local booking server, the
// reservation opened from the search box, a test card entered on the
// server's card page, and a charge that ends as a payment.
class tst_CardCharge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cardEnteredOnThePageIsCharged();

private:
    DlgEditReservation *openFromSearchBox(int resNr);
    static QAction *entry(DlgEditReservation *editor, int command);

    clReplayStation &station() const { return m_desk->station(); }
    SelvarinMainWindow *window() const { return m_desk->window(); }

    std::unique_ptr<clMainWindowFixture> m_desk;
    QTemporaryDir m_folder;
};

void tst_CardCharge::initTestCase()
{
    m_desk = std::make_unique<clMainWindowFixture>();
    QVERIFY(m_desk->isReady());
    // The replica holds the server's data up to its last change, as after
    // a download; from here the update pass brings what changes.
    station().startUpdatePass();
    // The browser records the address it was sent to.
    moCommon::instance()->SetBrowserPath(
        makeProgram(m_folder.path(), QStringLiteral("firefox"), recordArguments(m_folder.filePath("url.txt"))));
    moCommon::instance()->SetBrowserPathEnabled(true);
    m_desk->showWindow();
}

void tst_CardCharge::cleanupTestCase()
{
    m_desk.reset();
}

DlgEditReservation *tst_CardCharge::openFromSearchBox(int resNr)
{
    QComboBox *box = window()->searchBox();
    box->setFocus();
    box->clearEditText();
    QTest::keyClicks(box, QString::number(resNr));
    QTest::keyClick(box, Qt::Key_Return);
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    return holders.isEmpty() ? nullptr : dynamic_cast<DlgEditReservation *>(holders.last()->editor());
}

QAction *tst_CardCharge::entry(DlgEditReservation *editor, int command)
{
    QMenu *menu = editor->findChild<QPushButton *>(QStringLiteral("pushButtonPreiseCCActions"))->menu();
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

void tst_CardCharge::cardEnteredOnThePageIsCharged()
{
    clDB *db = station().db();
    const int guest = station().serverValue(QStringLiteral("SELECT MIN(gast_id) FROM tgast")).toInt();
    clDict record = station().newRecord(0, 1, 10, 2, guest);
    const int resNr = db->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openFromSearchBox(resNr);
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QAction *charge = entry(editor, clCardMenu::ChargeCard);
    QVERIFY(charge && charge->isVisible());
    QVERIFY(!charge->isEnabled());

    // "New card" opens the server's page through a page of the station's own
    // that posts the signed fields: the browser's address carries neither
    // the session nor anything signed. The tester enters a test card there.
    station().journal().clear();
    entry(editor, clCardMenu::NewCard)->trigger();
    const QString urlFile = m_folder.filePath(QStringLiteral("url.txt"));
    QTRY_VERIFY(textOf(urlFile).contains(QStringLiteral("file://")));
    const QString opened = textOf(urlFile).split(QLatin1Char('\n')).filter(QStringLiteral("file://")).value(0);
    QVERIFY2(!opened.contains(QLatin1Char('?')) && !opened.contains(QStringLiteral("session"))
                 && !opened.contains(station().remote()->session()),
             qPrintable(opened));
    QString address;
    const QByteArray form = station().openPostingPage(QUrl(opened).toLocalFile(), address);
    QCOMPARE(address, QStringLiteral("https://") + station().hostPort() + QStringLiteral("/v2019/addstripecustomer.php"));
    QVERIFY2(form.contains("New card for reservation " + QByteArray::number(resNr)), form.constData());
    const QByteArray stored = station().submitPage(address, form,
                                                    {{QStringLiteral("cardholder"), QStringLiteral("Tess Tester")},
                                                     {QStringLiteral("cardnumber"), QStringLiteral("4242424242424242")},
                                                     {QStringLiteral("expiry"), QStringLiteral("12/30")}});
    QVERIFY2(stored.contains("Card added"), stored.constData());
    // The server met the page twice, posted both times, with nothing in its address.
    const auto visits = station().journal().entries(QStringLiteral("addstripecustomer.php"));
    QCOMPARE(visits.size(), 2);
    for (const auto &visit : visits)
        QCOMPARE(visit.method, QStringLiteral("POST"));

    // The next update pass brings the card, and the menu offers the charge.
    db->m_pUpdateThread->UpdateAndWait();
    QTRY_VERIFY(charge->isEnabled());

    // Charge 20.00 as the desk does.
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, [timer] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->inherits("DlgChargeCard"))
            return;
        timer->stop();
        timer->deleteLater();
        auto *cards = dialog->findChild<QComboBox *>(QStringLiteral("comboBoxCards"));
        QCOMPARE(cards->currentText(), QStringLiteral("Visa **** 4242"));
        dialog->findChild<QComboBox *>(QStringLiteral("comboBoxZahlungsart"))->setCurrentIndex(0);
        auto *amount = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditBetrag"));
        amount->setFocus();
        QTest::keyClicks(amount, QStringLiteral("20.00"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pushButtonChargeCard")), Qt::LeftButton);
    });
    timer->start(10);
    charge->trigger();

    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("lineEditPreiseBezahlt"))->text(), QStringLiteral("20.00"));
    QVERIFY(!editor->isModified());
    QCOMPARE(station().serverValue(QStringLiteral("SELECT betrag FROM tzahlung JOIN treservation"
                                                   " ON id_reservation=reservation_id WHERE res_nr=?"),
                                    {resNr})
                 .toString(),
             QStringLiteral("20.00"));
    station().serverExec(server::CardActionEndpoints::chargeTable());
    QCOMPARE(station().serverValue(QStringLiteral("SELECT betrag || ' ' || card FROM scharge WHERE res_nr=?"), {resNr})
                 .toString(),
             QStringLiteral("20.00 Visa **** 4242"));
    QCOMPARE(station().serverValue(QStringLiteral("SELECT COUNT(*) FROM scharge WHERE res_nr=?"), {resNr}).toInt(),
             1);
    // No card number reached the station's log.
    QDir folder(db->m_LocalFolder);
    for (const QString &name : folder.entryList({QStringLiteral("*.log")})) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray log = file.readAll();
        QVERIFY(!log.contains("4242424242424242"));
        QVERIFY(!log.contains("addstripecustomer.php?"));
    }
}

QTEST_MAIN(tst_CardCharge)
#include "tst_cardcharge.moc"
