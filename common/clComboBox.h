#pragma once

#include <QComboBox>

// A combo box that reports losing the focus, so that its owner can check or
// take over the choice (the guest editor's country lists).
class clComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit clComboBox(QWidget *parent = nullptr);

signals:
    void signalComboBoxFocusOut();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
