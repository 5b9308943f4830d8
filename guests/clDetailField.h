#pragma once

#include <QString>

class QLabel;
class QWidget;

// One of the hostel's own guest fields that has an input in the detail
// window: field k (1 to 6) of a detail type, in the group of that type.
struct clDetailField
{
    int detailType = 0;
    int field = 0;
    int group = 0;
    QWidget *input = nullptr; // a line edit or a combo box
    QLabel *label = nullptr;
    QString labelDe;
    QString labelEn;
};
