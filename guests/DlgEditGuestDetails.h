#pragma once

#include "clDetailField.h"
#include "clDict.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The hostel's own guest fields of the guest editor, in a frameless window
// directly below it: one collapsible group per detail type, each field a
// line edit or, where the hostel lists options, an editable combo box.
//
// Fields are addressed by their running number 6 × group + field − 1 ("feld"
// + number when read from a guest record) and written back as "detail" +
// type id + "-" + field. The payment-card group shows a card number only to
// users with the right "ShowCC".
class DlgEditGuestDetails : public QDialog
{
    Q_OBJECT

public:
    explicit DlgEditGuestDetails(QWidget *parent);

    void init(int editorWidth);
    void loadGuest(int guestId, bool emailRequired, const clGuestDict &guest);
    void clearValues();
    void collectValues(clGuestDict &guest) const;
    void setFieldValue(const QString &key, const QString &value);
    void markMissingField(const QString &key);
    void retranslate();
    // Only the guest editor allows the window to close, when it closes itself.
    void setCloseAllowed(bool allowed) { m_closeAllowed = allowed; }

    // Gives the focus to the first or the last field the Tab key reaches;
    // false when there is none.
    bool focusEdge(bool first);

    // An option text of a field: one (stored value, shown text) per line.
    static QList<QPair<QString, QString>> parseOptions(const QString &text);

    int groupCount() const { return m_groupButtons.size(); }
    int cardGroup() const { return m_cardGroup; }
    bool cardNumberValid() const { return m_cardNumberValid; }
    QPushButton *groupButton(int group) const { return m_groupButtons.value(group); }
    QGroupBox *groupBox(int group) const { return m_groupBoxes.value(group); }
    // The input of a running number; null when the field has none.
    QWidget *fieldInput(int runningNumber) const;
    QLabel *fieldLabel(int runningNumber) const;
    // The field of the document's expiry; null when the hostel has none.
    QLineEdit *expiryInput() const { return m_expiryInput; }
    // The expiry holds a real date, nothing, the stored text as loaded, or
    // zeros (a document without expiry); otherwise says so and puts the
    // focus there.
    bool expiryAcceptable();
    // The same for an expiry typed into another window's input (the person
    // panel of the reservation editor) over the shown text.
    static bool expiryAccepted(QLineEdit *input, const QString &shown);

signals:
    // Tab went past the last field (forward) or Shift+Tab before the first.
    void signalTabLeft(bool forward);
    // Escape: the guest editor closes, the way its own Escape closes it.
    void signalEscapePressed();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void changedCCNumber(const QString &number);
    void moreCCButtonToggled(bool checked);

private:
    struct TypeTexts
    {
        int id = 0;
        QString title;
        QStringList labelsDe;
        QStringList labelsEn;
        QStringList optionsDe;
        QStringList optionsEn;
    };

    void buildFields();
    QList<QWidget *> tabStops() const;
    QVBoxLayout *buildTypeGroup(const TypeTexts &type);
    QWidget *createInput(const TypeTexts &type, int field, const QString &options);
    void putValue(QWidget *input, const QString &value);
    QString inputValue(const QWidget *input) const;
    QString typedExpiry(const QString &text) const;
    const clDetailField *fieldOf(const QString &key) const;
    void checkCardNumber(const QString &number, bool force);
    void setButtonTextColor(QPushButton *button, const QString &color);
    QString fieldOptions(int detailType, int field, int language) const;

    QList<clDetailField> m_fields;
    QMap<int, int> m_fieldOfNumber; // running number -> index in m_fields, -1 without input
    QList<QGroupBox *> m_groupBoxes;
    QList<QPushButton *> m_groupButtons;
    QComboBox *m_cardBrand = nullptr;
    QLineEdit *m_cardNumber = nullptr;
    int m_cardGroup = -1;
    bool m_cardNumberValid = true;
    bool m_uncheckingCardButton = false;
    // The scanner's expiry field shows its date as a date and saves the
    // stored text unless the user typed over it.
    QString m_expiryKey;
    QLineEdit *m_expiryInput = nullptr;
    QString m_expiryStored;
    QString m_expiryShown;
    int m_editorWidth = 0;
    bool m_closeAllowed = false;
};
