#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

class clDB;
class clEditorDriver;
class clReplayStation;
class QWidget;

// The frame of the tests of the reservation editor against the local booking
// server: one station with the editor's services for the test program, made
// ready before each test, its editors closed after it. A test that needs
// more before or after each test overrides init or cleanup and calls these.
class clEditorTestCase : public QObject
{
    Q_OBJECT

public:
    clEditorTestCase();
    ~clEditorTestCase() override;

protected slots:
    virtual void initTestCase();
    virtual void cleanupTestCase();
    virtual void init();
    virtual void cleanup();

protected:
    clDB *db() const;
    // A column of the reservation as the server holds it.
    QVariant serverColumn(int resNr, const QString &column) const;
    // A group of three members of one person for two nights, arriving a day
    // apart from dayOffset on; their reservation numbers, or none when the
    // group could not be stored.
    QList<int> makeGroupOfThree(int dayOffset);
    // One person for two nights from dayOffset on, on the fixture's bed
    // bedIndex, at 20.00 a night, with the server's first guest and a
    // deposit when one is given; its number, or none when not stored.
    int makeStay(int bedIndex, int dayOffset, const QString &deposit = QString());
    // What the server holds paid on the reservation, with two decimals.
    QString serverPaid(int resNr) const;
    // The card charges the server recorded for the reservation's card, each
    // as "payment type|amount|text"; empty when none.
    QString serverCharges(int resNr) const;
    // A card stored on the reservation by a user of the hostel with the card
    // right, who stays logged in to charge it; the server's answer.
    QByteArray storeCard(int resNr);
    // The editor's Ok clicked until it closes; the net the server then
    // holds for its reservation, with two decimals.
    QString netSavedByOk(QWidget *editor, int resNr) const;

    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clEditorDriver> m_editors;
};
