#pragma once

#include <QObject>

class QAction;
class QLineEdit;

// The eye at the trailing end of a password field: ticked, the password is
// readable; unticked, it is hidden again. Owned by the field.
class clPasswordEye : public QObject
{
    Q_OBJECT

public:
    explicit clPasswordEye(QLineEdit *field);

    QAction *action() const { return m_action; }

private slots:
    void toggleEcho(bool visible);

private:
    QLineEdit *m_field;
    QAction *m_action;
};
