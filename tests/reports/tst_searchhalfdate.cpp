#include "DlgFindReservation.h"
#include "FindReservationResultateModel.h"
#include "clDateEditWithPopup.h"
#include "clDateTyping.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The reservation search with half a date typed into its "from" field when
// the receptionist goes over to another window, where a reservation editor
// closes with a change. The search is run again for that change; the half
// date is no date the receptionist gave, so the hits are those of the dates
// the fields have taken.
class tst_searchhalfdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void halfDateIsNoFilterWhileAnotherWindowWorks_data();
    void halfDateIsNoFilterWhileAnotherWindowWorks();

private:
    void addReservation(int resNr, int arrival);
    QString hits() const;

    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<DlgFindReservation> m_dialog;
};

void tst_searchhalfdate::initTestCase()
{
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    moCommon *common = moCommon::instance();
    common->setLanguage(QStringLiteral("en"));
    common->setHostelId(1);
    common->loadLookupLists();
    QVERIFY(m_test->insert(QStringLiteral("tgast"),
                           {{"gast_id", 1}, {"id_hostel", 1}, {"name", "Halbdatum"}, {"vorname", "Ida"}}));
    addReservation(201, 20260329);
    addReservation(202, 20260330);
}

void tst_searchhalfdate::cleanupTestCase()
{
    m_dialog.reset();
    m_test.reset();
}

void tst_searchhalfdate::addReservation(int resNr, int arrival)
{
    QVERIFY(m_test->insert(QStringLiteral("treservation"),
                           {{"reservation_id", resNr}, {"res_nr", resNr}, {"id_hostel", 1}, {"id_gast", 1},
                            {"ankunft", arrival}, {"abreise", arrival + 1}, {"dauer", 1}, {"status", 0}}));
    QVERIFY(m_test->insert(QStringLiteral("tperson"), {{"id_reservation", resNr}, {"id_gast", 1}, {"geschlecht", 1}}));
}

QString tst_searchhalfdate::hits() const
{
    FindReservationResultateModel *model = m_dialog->resultModel();
    model->sort(FindReservationResultateModel::ResNoColumn, Qt::AscendingOrder);
    QStringList numbers;
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, FindReservationResultateModel::ResNoColumn).data().toString();
    return numbers.join(QLatin1Char(','));
}

void tst_searchhalfdate::halfDateIsNoFilterWhileAnotherWindowWorks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed"); // the start of a later "from" date, not finished
    QTest::newRow("en: day and month") << "en" << "30/3";
    QTest::newRow("de: day") << "de" << "30";
}

// Arrivals from 29.3.2026 to 30.3.2026: both reservations are hits. "From"
// typed over, half, in the day after; another window takes the focus, and an
// editor closes with a change. The field still shows the half date, and the
// hits are both reservations still.
void tst_searchhalfdate::halfDateIsNoFilterWhileAnotherWindowWorks()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    const clDateTyping::LanguageLocale locale(language);
    // Made in the language, as the program makes its windows.
    m_dialog.reset(new DlgFindReservation);
    m_dialog->initDialog(nullptr, QString());
    m_dialog->findChild<QRadioButton *>("radioButtondateTypeArrival")->setChecked(true);
    auto *from = m_dialog->findChild<clDateEditWithPopup *>("dateEditFrom");
    auto *to = m_dialog->findChild<clDateEditWithPopup *>("dateEditTo");
    QVERIFY(from && to);
    from->setDate(QDate(2026, 3, 29));
    to->setDate(QDate(2026, 3, 30));
    m_dialog->show();
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QCOMPARE(hits(), QString("201,202"));

    QLineEdit *fromText = clDateTyping::textOf(from);
    fromText->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(fromText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fromText, typed);
    QWidget other;
    QVERIFY(clDateTyping::showAnotherWindow(other));
    QCOMPARE(fromText->text(), typed);
    QCOMPARE(hits(), QString("201,202"));

    moCommon::instance()->EditResDialogClosed(201, true);
    QCOMPARE(fromText->text(), typed);
    QCOMPARE(from->takenDate(), QDate(2026, 3, 29));
    QCOMPARE(hits(), QString("201,202"));
    m_dialog.reset();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tst_searchhalfdate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_searchhalfdate.moc"
