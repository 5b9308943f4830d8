/*
 * A frameless dialog holding one italic, unwrapped label; the constructor adds the frameless flag
 * and then builds the form and palette. setText and text pass straight through to that label, so
 * both rely on buildForm having run in the constructor.
 */
#include "dlgDragTooltip.h"

#include <QFormLayout>
#include <QLabel>

namespace {
const QColor paleYellow(255, 255, 127);
}

dlgDragTooltip::dlgDragTooltip(QWidget *parent)
    : QDialog(parent)
{
    // The frameless hint is added to the existing flags rather than replacing them, so the dialog
    // keeps its other window flags.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    buildForm();
}

void dlgDragTooltip::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("dlgDragTooltip"));
    resize(72, 31);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    applyPalette();

    formLayout = new QFormLayout(this);
    formLayout->setObjectName(QStringLiteral("formLayout"));
    labelTooltip = new QLabel(this);
    labelTooltip->setObjectName(QStringLiteral("labelTooltip"));
    labelTooltip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont font;
    font.setPointSize(8);
    font.setItalic(true);
    labelTooltip->setFont(font);
    labelTooltip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelTooltip->setWordWrap(false);
    labelTooltip->setScaledContents(false);
    // The label sits in row 0 of the form; "TextLabel" below only fills it until setText replaces
    // it.
    formLayout->setWidget(0, QFormLayout::LabelRole, labelTooltip);

    setWindowTitle(tr("Dialog"));
    labelTooltip->setText(tr("TextLabel"));
    QMetaObject::connectSlotsByName(this);
}

void dlgDragTooltip::applyPalette()
{
    QPalette palette = this->palette();
    // Active and Inactive get a white Base and a pale yellow Window, and Disabled gets pale yellow
    // for both, so the background stays yellow whether or not the dialog has focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setBrush(group, QPalette::Base, QBrush(Qt::white));
        palette.setBrush(group, QPalette::Window, QBrush(paleYellow));
    }
    palette.setBrush(QPalette::Disabled, QPalette::Base, QBrush(paleYellow));
    palette.setBrush(QPalette::Disabled, QPalette::Window, QBrush(paleYellow));
    setPalette(palette);
}

void dlgDragTooltip::setText(const QString &text)
{
    labelTooltip->setText(text);
}

QString dlgDragTooltip::text() const
{
    return labelTooltip->text();
}
