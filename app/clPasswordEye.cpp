/*
 * Adds a checkable eye action to a password field and switches the field between hidden and
 * readable text as the action toggles.
 */
#include "clPasswordEye.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>

clPasswordEye::clPasswordEye(QLineEdit *field)
    : QObject(field)
    , m_field(field)
    , m_action(field->addAction(QIcon(QStringLiteral(":/images/eye16.png")),
                                QLineEdit::TrailingPosition))
{
    // The constructor leaves the echo mode alone; it changes only on the first toggle.
    m_action->setCheckable(true);
    connect(m_action, &QAction::toggled, this, &clPasswordEye::toggleEcho);
}

void clPasswordEye::toggleEcho(bool visible)
{
    m_field->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    m_action->setIcon(QIcon(visible ? QStringLiteral(":/images/eyeOff16.png")
                                    : QStringLiteral(":/images/eye16.png")));
    m_action->setToolTip(visible ? tr("Passwort verbergen") : tr("Passwort anzeigen"));
}
