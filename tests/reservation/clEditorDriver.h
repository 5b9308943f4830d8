#pragma once

#include <QString>
#include <QTimer>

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
    // default; from now on that question is answered "Speichern" without a
    // tick.
    explicit clEditorDriver(clReplayStation &station);

    DlgEditReservation *open(int resNr);
    DlgEditReservation *last() const;
    // Destroys every editor at once, without questions.
    void closeAll();

    // A reservation of the demo hostel with a main guest, persons and a stay
    // ahead, meeting the further condition on "r".
    int demoReservation(const QString &condition = QString()) const;

    static void typeRemark(DlgEditReservation *editor, const QString &text);

private:
    clReplayStation &m_station;
    QTimer m_defaultsAnswer;
};
