#pragma once

#include <QComboBox>

// An editable list in which a typed part of a name is enough: on leaving the
// field the first entry containing the typed text (any letter case) is
// chosen.
class clComboBoxFindText : public QComboBox
{
    Q_OBJECT

public:
    explicit clComboBoxFindText(QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void selectEntryContainingText();
};
