#pragma once

#include <QDialog>

class QFormLayout;
class QLabel;

// The frameless pale-yellow note that follows a reservation while it is
// dragged across the grid.
class dlgDragTooltip : public QDialog
{
    Q_OBJECT

public:
    explicit dlgDragTooltip(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

private:
    void buildForm();
    void applyPalette();

    QFormLayout *formLayout = nullptr;
    QLabel *labelTooltip = nullptr;
};
