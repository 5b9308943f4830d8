#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

class DlgEditReservation;
class clReplayStation;

// Reservation editors as the program opens them through moCommon's registry,
// against a station of the local booking server, and the steps a user takes
// in them.
class clEditorDriver
{
public:
    // The station's editor services and lookup lists, once per test program.
    // The demo hostel asks before a save that leaves extras off their
    // default; the station's answers give "Speichern" without a tick.
    explicit clEditorDriver(clReplayStation &station);

    DlgEditReservation *open(int resNr);
    DlgEditReservation *last() const;
    // Destroys every editor at once, without questions.
    void closeAll();

    // A reservation of the demo hostel with a main guest, persons and a stay
    // ahead, meeting the further condition on "r".
    int demoReservation(const QString &condition = QString()) const;

    // Two nights from dayOffset on, from the fixture's fourth bed on, that
    // the booking interface paid net for (15 percent commission), stored
    // here and on the server: a person for each of nightPrices, at that
    // price a night (or the nights' prices of a list text "[a,b]"), marked as
    // one it paid for, or at the tables' prices where it is empty (one who
    // joined later), in the age group of ageGroups at its place when given.
    // Person p is booked under the guests.at(p)-th of the register's guests
    // after the main guest, under the main guest where that is 0 or guests
    // names none. Its number, or none when not stored.
    static int interfacePaidStay(clReplayStation &station, int dayOffset, const QStringList &nightPrices,
                                 const QString &net = QStringLiteral("85.20"), const QList<int> &ageGroups = {},
                                 const QList<int> &guests = {});
    // The nights typed into the spin box and finished with Enter, as a user
    // does.
    static void setNights(DlgEditReservation *editor, int nights);

    static void typeRemark(DlgEditReservation *editor, const QString &text);
    // The group dialog beside the editor, opened with its button unless shown.
    static void showGroupDialog(DlgEditReservation *editor);
    // Puts the focus into the field as a user does: a click at its right
    // end, or Tab from the field before it. True once the field has it.
    static bool enterField(QWidget *field, bool byTab);

    // The row of the persons table that shows the person on the bed; -1
    // when none does.
    static int rowOfBed(DlgEditReservation *editor, int bed);
    // Right click on the row and the command picked from the menu, as the
    // user does it.
    static void chooseFromMenu(DlgEditReservation *editor, int row, int command);
    // A bed as the bed list and the free-bed choice name it.
    static QString bedLabel(int bed);

    // From now on the default-extras question is answered with answer
    // (Save, YesToAll or Cancel, as DlgSetZusatzStandard reads them); 0 goes
    // back to "Speichern" without a tick.
    void answerDefaults(int answer);
    // The default-extras questions asked since the station's questions were
    // last cleared, as an answer provider reads them.
    QStringList defaultsQuestions() const;

    // Acts on the next modal dialog of the class as soon as it is shown. The
    // waiting timer is a child of owner, which can drop answers not given.
    static void whenModal(QObject *owner, const char *className, const std::function<void(QWidget *)> &act);
    // The editor's payments button, and in its dialog the first payment
    // type, the amount typed over what the field holds, and Ok; meanwhile,
    // when given, runs on the dialog as it is shown, before the typing.
    static void typePayment(DlgEditReservation *editor, const QString &amount,
                            const std::function<void(QWidget *)> &meanwhile = {});

private:
    clReplayStation &m_station;
};
