/*
 * Builds the hostel's guest-detail fields from the detail-type table as collapsible groups, fills
 * them from a guest record and writes them back under detail keys. buildFields reads each type,
 * buildTypeGroup lays out its six field slots, and createInput picks a line edit or an option
 * combo. m_fieldOfNumber maps every running number, 6 × group + field − 1, to its record, or to -1
 * for a slot without a field. loadGuest, putValue and inputValue convert between the guest
 * dictionary and the inputs, and the expiry input keeps its stored text beside the shown one. The
 * card group opens only through moreCCButtonToggled, and init builds everything, so it comes
 * before loadGuest.
 */
#include "DlgEditGuestDetails.h"

#include "clDB.h"
#include "clMsgBox.h"
#include "comboWheel.h"
#include "expiryDate.h"
#include "clUserIdentity.h"
#include "moCommon.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// Detail type and field number of the e-mail field, which loadGuest highlights and opens when an
// e-mail is required.
const int emailType = 1;
const int emailField = 6;
// The card type's brand and number slots are served by the shared m_cardBrand and m_cardNumber
// widgets.
const int cardType = 2;
const int cardBrandField = 1;
const int cardNumberField = 3;
// Every detail type has six field slots, laid out three per row, so a type takes at most two
// label/input row pairs.
const int fieldsPerType = 6;
const int fieldColumns = 3;
// Language ids of the option texts in ttexte (id_sprache).
const int languageGerman = 1;
const int languageEnglish = 2;

// Style sheet frame given to option combos; checkCardNumber adds a background colour to it for the
// card number.
const char *const inputFrame = "border: 1px solid gray";
// Base (input background) colours for a required e-mail, a field reported missing, and the card
// brand box.
const QColor emailRequiredColor(0xff, 0xff, 0x80);
const QColor missingFieldColor(0xff, 0xcc, 0x99);
const QColor cardBrandColor(0xff, 0x7f, 0x7f);
// Colours for a card number that moCommon::cardBrand recognises or not; cardButtonColor pairs each
// with another shade for the checked button.
const char *const cardValidColor = "#14ad1e";
const char *const cardInvalidColor = "#ed440b";

} // namespace

// A typed expiry is kept in the hostel's form, whichever way it was typed;
// text that is no date (a card's "000000") is kept as typed.
QString DlgEditGuestDetails::typedExpiry(const QString &text) const
{
    // Unchanged text gives back exactly what was loaded, so a date shown in another form is saved
    // in its stored form; any edit goes through keptExpiry with no shown text to compare against.
    return text == m_expiryShown ? m_expiryStored : keptExpiry(text, QString());
}

bool DlgEditGuestDetails::expiryAcceptable()
{
    // Without an expiry field there is nothing to check, so the form passes.
    return !m_expiryInput || expiryAccepted(m_expiryInput, m_expiryShown);
}

bool DlgEditGuestDetails::expiryAccepted(QLineEdit *input, const QString &shown)
{
    // Surrounding spaces are ignored before the check.
    const QString text = input->text().trimmed();
    if (isKeepableExpiry(text, shown))
        return true;
    // After the warning the focus returns to the input with its text selected, so typing replaces
    // the rejected text; false tells the caller to stop.
    showMessage(tr("ExpiryNotADate %1").arg(text), QMessageBox::Warning, QMessageBox::Ok);
    input->setFocus(Qt::OtherFocusReason);
    input->selectAll();
    return false;
}

namespace {

// Sets the Base role, the background of text inputs; with inactiveToo the colour also stays while
// the window is not active, otherwise only the active palette changes.
void setBaseColor(QWidget *widget, const QColor &color, bool inactiveToo)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::Base, color);
    if (inactiveToo)
        palette.setColor(QPalette::Inactive, QPalette::Base, color);
    widget->setPalette(palette);
}

// The checked button of the card group gets another shade of the valid or invalid colour than the
// unchecked one.
QString cardButtonColor(bool valid, bool checked)
{
    if (valid)
        return QLatin1String(checked ? "#00770b" : cardValidColor);
    return QLatin1String(checked ? "#b50000" : cardInvalidColor);
}

} // namespace

// CustomizeWindowHint without further hints turns off the default title bar hints; the widgets are
// built later in init.
DlgEditGuestDetails::DlgEditGuestDetails(QWidget *parent)
    : QDialog(parent, Qt::CustomizeWindowHint)
{
}

// Each line gives one pair: "M=Male" becomes ("M", "Male"), text after a second '=' is dropped
// ("a=b=c" gives ("a", "b")), and a line without '=' is both value and text. An empty line,
// including one after a trailing newline, yields an empty pair.
QList<QPair<QString, QString>> DlgEditGuestDetails::parseOptions(const QString &text)
{
    QList<QPair<QString, QString>> options;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1Char('=')))
            options.append({line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1, 1)});
        else
            options.append({line, line});
    }
    return options;
}

void DlgEditGuestDetails::init(int editorWidth)
{
    // buildTypeGroup sizes the group buttons from this width, so it is stored before buildFields
    // runs.
    m_editorWidth = editorWidth;
    setWindowTitle(tr("Guest details"));
    buildFields();
    // The brand combo exists only when a card detail type was found; brands 0 to 4 are added with
    // their name as both text and data, so putValue's findData matches a stored brand name.
    if (m_cardBrand) {
        for (int brand = 0; brand <= 4; ++brand) {
            const QString name = moCommon::cardBrandName(brand);
            m_cardBrand->addItem(name, name);
        }
        setBaseColor(m_cardBrand, cardBrandColor, false);
    }
}

// The option text sits under the element id type × 10 + field, e.g. type 3, field 4 gives 34; an
// empty result makes createInput use a plain line edit.
QString DlgEditGuestDetails::fieldOptions(int detailType, int field, int language) const
{
    return clDB::instance()
        ->QueryValue(QStringLiteral("SELECT text FROM ttexte WHERE id_hostel=?"
                                    " AND art='qeh.hostel.guestfield.options'"
                                    " AND id_element=? AND id_sprache=?"),
                     {moCommon::instance()->hostelId(), detailType * 10 + field, language})
        .toString();
}

void DlgEditGuestDetails::buildFields()
{
    auto *fieldLayout = new QVBoxLayout;
    // m_fields and m_fieldOfNumber start empty, so running numbers begin at 0 for the first group.
    m_fields.clear();
    m_fieldOfNumber.clear();
    // Key of the field the scanner fills with the expiry, in the "detail<type>-<field>" form
    // createInput compares against.
    m_expiryKey = moCommon::instance()->guestFieldKey(QStringLiteral("ScannerFieldExpireDate"));
    const bool english = moCommon::instance()->isEnglish();
    QSqlQuery row = clDB::instance()->OpenQuery(
        QStringLiteral("SELECT * FROM tdetailtyp WHERE id_hostel=0 or id_hostel=?") + detailTypeOrderClause(),
        {moCommon::instance()->hostelId()});
    // For each type, both languages' labels and options are read for all six slots, so retranslate
    // can switch labels without the database and an empty label marks a slot without a field.
    while (row.next()) {
        TypeTexts type;
        type.id = sqlValue(row, QStringLiteral("detailtyp_id")).toInt();
        type.title = sqlValue(row, english ? QStringLiteral("titel_en") : QStringLiteral("titel_de")).toString();
        for (int k = 1; k <= fieldsPerType; ++k) {
            const QString label = QStringLiteral("bez") + QString::number(k);
            type.labelsDe << sqlValue(row, label + QStringLiteral("_de")).toString();
            type.labelsEn << sqlValue(row, label + QStringLiteral("_en")).toString();
            type.optionsDe << fieldOptions(type.id, k, languageGerman);
            type.optionsEn << fieldOptions(type.id, k, languageEnglish);
        }
        fieldLayout->addLayout(buildTypeGroup(type));
    }
    // Reading order: each section's header, then its fields, so that a
    // section opened with Space is the next stop after its header.
    QWidget *previous = nullptr;
    // setTabOrder chains each stop after the previous one across all groups, so the last field of
    // one group leads on to the next group's header.
    for (int group = 0; group < m_groupButtons.size(); ++group) {
        QList<QWidget *> stops{m_groupButtons.at(group)};
        for (const clDetailField &record : qAsConst(m_fields)) {
            if (record.group == group)
                stops << record.input;
        }
        for (QWidget *stop : qAsConst(stops)) {
            if (previous)
                setTabOrder(previous, stop);
            previous = stop;
        }
    }

    fieldLayout->setContentsMargins(5, 0, 5, 0);
    fieldLayout->setSpacing(0);
    fieldLayout->addStretch();
    auto *outer = new QVBoxLayout(this);
    // A fixed size constraint makes the window shrink and grow with the groups that are opened or
    // hidden.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(fieldLayout);
}

QVBoxLayout *DlgEditGuestDetails::buildTypeGroup(const TypeTexts &type)
{
    // The group index is the number of groups built so far, which matches the order in which
    // buildFields adds them.
    const int group = m_groupButtons.size();
    auto *button = new QPushButton(type.title, this);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Buttons are 10 pixels narrower than the editor width, matching the field layout's margins of
    // 5 on each side.
    button->setMinimumSize(m_editorWidth - 10, 25);
    button->setCheckable(true);
    // Neither auto-default nor default, so Enter in a field does not toggle a group.
    button->setAutoDefault(false);
    button->setDefault(false);

    auto *box = new QGroupBox(QString(), this);
    // The card group's box is shown through moreCCButtonToggled rather than by the button
    // directly, so the privilege check sits between the button and the box.
    if (type.id == cardType) {
        button->setText(type.title + tr(" - nur Tokens entsprechen den Vorschriften"));
        m_cardGroup = group;
        // The brand and number widgets are created only for the first card type met.
        if (!m_cardBrand) {
            m_cardBrand = new QComboBox(this);
            m_cardBrand->setEditable(true);
            m_cardBrand->setInsertPolicy(QComboBox::InsertAtBottom);
            m_cardBrand->installEventFilter(this);
            m_cardNumber = new QLineEdit(this);
            // Every change of the number re-checks it and may recolour the card group.
            connect(m_cardNumber, &QLineEdit::textChanged, this, &DlgEditGuestDetails::changedCCNumber);
        }
        connect(button, &QPushButton::toggled, this, &DlgEditGuestDetails::moreCCButtonToggled);
    } else {
        connect(button, &QPushButton::toggled, box, &QWidget::setVisible);
    }

    const bool english = moCommon::instance()->isEnglish();
    const QStringList &labels = english ? type.labelsEn : type.labelsDe;
    const QStringList &options = english ? type.optionsEn : type.optionsDe;
    // Three columns of equal width, each field's label directly above its
    // input, so that a row of fields lines up whatever inputs it holds.
    auto *grid = new QGridLayout;
    // Every type fills six consecutive running numbers from base, whether a slot has a field or
    // not, so slot i of group g is number 6g + i; group 2's third field is 14.
    const int base = m_fieldOfNumber.size();
    for (int i = 0; i < fieldsPerType; ++i) {
        if (labels.at(i).isEmpty()) {
            // A slot without a label gets no input; -1 keeps its running number reserved.
            m_fieldOfNumber.insert(base + i, -1);
            continue;
        }
        clDetailField record;
        record.detailType = type.id;
        record.field = i + 1;
        record.group = group;
        // The hostel names its fields; a long name wraps within its column.
        record.label = new QLabel(labels.at(i), box);
        record.label->setTextFormat(Qt::PlainText);
        record.label->setWordWrap(true);
        // The input is built from the shown language's options only.
        record.input = createInput(type, i + 1, options.at(i));
        record.labelDe = type.labelsDe.at(i);
        record.labelEn = type.labelsEn.at(i);
        // Slot i sits in row pair i / 3 and column i % 3: the fifth slot (i = 4) has its label in
        // row 2 and its input in row 3, column 1.
        grid->addWidget(record.label, 2 * (i / fieldColumns), i % fieldColumns);
        grid->addWidget(record.input, 2 * (i / fieldColumns) + 1, i % fieldColumns, Qt::AlignTop);
        m_fields.append(record);
        m_fieldOfNumber.insert(base + i, m_fields.size() - 1);
    }
    // Equal stretch keeps the three columns the same width.
    for (int column = 0; column < fieldColumns; ++column)
        grid->setColumnStretch(column, 1);
    grid->setContentsMargins(5, 0, 5, 1);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    box->setLayout(grid);

    auto *typeLayout = new QVBoxLayout;
    typeLayout->addWidget(button);
    typeLayout->addWidget(box);
    typeLayout->setContentsMargins(0, 0, 0, 1);
    typeLayout->setSpacing(0);
    m_groupBoxes.append(box);
    m_groupButtons.append(button);
    return typeLayout;
}

QWidget *DlgEditGuestDetails::createInput(const TypeTexts &type, int field, const QString &options)
{
    // The card's brand and number slots reuse the widgets made in buildTypeGroup, so the inputs
    // checkCardNumber colours are these fields.
    if (type.id == cardType && field == cardBrandField)
        return m_cardBrand;
    if (type.id == cardType && field == cardNumberField)
        return m_cardNumber;
    if (options.isEmpty()) {
        auto *line = new QLineEdit(this);
        // The key is built as "detail<type>-<field>" to match m_expiryKey; only the matching line
        // edit becomes m_expiryInput.
        if (QStringLiteral("detail%1-%2").arg(type.id).arg(field) == m_expiryKey) {
            m_expiryInput = line;
            // The user sees the date as it will be stored.
            connect(line, &QLineEdit::editingFinished, line,
                    [this, line] { line->setText(shownExpiry(typedExpiry(line->text()))); });
        }
        return line;
    }
    auto *box = new QComboBox(this);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::InsertAtBottom);
    // An empty first item without data stands for no value; clearValues and putValue with an empty
    // value select it.
    box->addItem(QString());
    for (const auto &option : parseOptions(options))
        box->addItem(option.second, option.first);
    // The dialog's eventFilter passes this combo's events through swallowComboWheel.
    box->installEventFilter(this);
    box->setStyleSheet(QLatin1String(inputFrame));
    return box;
}

QWidget *DlgEditGuestDetails::fieldInput(int runningNumber) const
{
    // Numbers never mapped and slots without a field both give -1, hence null.
    const int index = m_fieldOfNumber.value(runningNumber, -1);
    return index < 0 ? nullptr : m_fields.at(index).input;
}

QLabel *DlgEditGuestDetails::fieldLabel(int runningNumber) const
{
    const int index = m_fieldOfNumber.value(runningNumber, -1);
    return index < 0 ? nullptr : m_fields.at(index).label;
}

const clDetailField *DlgEditGuestDetails::fieldOf(const QString &key) const
{
    // Guest keys read "feld<number>", e.g. "feld14"; anything else, or a non-numeric tail, finds
    // no field.
    if (!key.startsWith(QLatin1String("feld")))
        return nullptr;
    bool ok = false;
    const int number = key.mid(4).toInt(&ok);
    const int index = ok ? m_fieldOfNumber.value(number, -1) : -1;
    return index < 0 ? nullptr : &m_fields.at(index);
}

void DlgEditGuestDetails::putValue(QWidget *input, const QString &value)
{
    if (auto *line = qobject_cast<QLineEdit *>(input)) {
        // The raw value goes to m_expiryStored and its shown form to m_expiryShown, which
        // typedExpiry later compares with the input's text to tell an untouched date from an
        // edited one.
        if (input == m_expiryInput) {
            m_expiryStored = value;
            m_expiryShown = shownExpiry(value);
            line->setText(m_expiryShown);
            return;
        }
        line->setText(value);
        return;
    }
    auto *box = qobject_cast<QComboBox *>(input);
    if (!box)
        return;
    // An empty value selects the empty first item; otherwise the item whose data equals the value
    // is chosen, and a value not in the list is shown as edit text with no item selected.
    const int index = value.isEmpty() ? 0 : box->findData(value);
    if (index >= 0) {
        box->setCurrentIndex(index);
    } else {
        box->setCurrentIndex(-1);
        box->setEditText(value);
    }
}

QString DlgEditGuestDetails::inputValue(const QWidget *input) const
{
    if (auto *line = qobject_cast<const QLineEdit *>(input)) {
        if (input == m_expiryInput)
            return typedExpiry(line->text());
        return line->text();
    }
    auto *box = qobject_cast<const QComboBox *>(input);
    if (!box)
        return QString();
    // Text typed over an entry is what the user means, not the entry.
    const int index = box->currentIndex();
    // Only an untouched entry with data returns its stored value; the empty first item has no data
    // and returns its text, which is empty.
    if (index >= 0 && box->itemText(index) == box->currentText()
        && box->itemData(index).isValid())
        return box->itemData(index).toString();
    return box->currentText();
}

void DlgEditGuestDetails::clearValues()
{
    // With the stored and shown expiry cleared, an empty input counts as untouched again.
    m_expiryStored.clear();
    m_expiryShown.clear();
    // Line edits are emptied and combos go back to the empty first item; enabled states and
    // read-only labels stay as loadGuest left them.
    for (const clDetailField &record : qAsConst(m_fields)) {
        if (auto *line = qobject_cast<QLineEdit *>(record.input))
            line->clear();
        else if (auto *box = qobject_cast<QComboBox *>(record.input))
            box->setCurrentIndex(0);
    }
}

void DlgEditGuestDetails::loadGuest(int guestId, bool emailRequired, const clGuestDict &guest)
{
    // A field the hostel requires is open, so that the Tab key reaches it.
    QSet<int> requiredGroups;
    QStringList requiredKeys;
    // The three settings name fields by "detail<type>-<field>" keys; a group holding any of them,
    // or the required e-mail, is opened below regardless of its saved state.
    for (const char *setting : {"ForceMainGuestField1", "ForceMainGuestField2", "ForceAdditionaGuestField"})
        requiredKeys << moCommon::instance()->guestFieldKey(QLatin1String(setting));
    for (const clDetailField &record : qAsConst(m_fields)) {
        const bool email = record.detailType == emailType && record.field == emailField;
        // The required e-mail colour holds in inactive windows too.
        if (email && emailRequired)
            setBaseColor(record.input, emailRequiredColor, true);
        if ((email && emailRequired)
            || requiredKeys.contains(QStringLiteral("detail%1-%2").arg(record.detailType).arg(record.field)))
            requiredGroups.insert(record.group);
    }
    // Guest id 0 is a new guest: only colours and group states are set, no values.
    if (guestId != 0) {
        // Numbers are read from 0 upward and stop at the first "feld" key the guest lacks, so
        // values after a gap are not loaded.
        for (int number = 0; guest.contains(QStringLiteral("feld") + QString::number(number)); ++number) {
            const int index = m_fieldOfNumber.value(number, -1);
            if (index < 0)
                continue;
            const clDetailField &record = m_fields.at(index);
            const QString value = guest.value(QStringLiteral("feld") + QString::number(number)).toString();
            // An empty card field of a stored guest is disabled and marked read-only; retranslate
            // re-adds the mark from the enabled state.
            if (record.detailType == cardType && value.isEmpty()) {
                record.input->setEnabled(false);
                record.label->setText(record.label->text() + tr(" (read-only)"));
            }
            putValue(record.input, value);
        }
    }
    for (int group = 0; group < m_groupButtons.size(); ++group) {
        // The card group always starts closed, whatever was saved, so it opens only through its
        // button.
        if (group == m_cardGroup) {
            m_groupBoxes.at(group)->hide();
            m_groupButtons.at(group)->setChecked(false);
            continue;
        }
        // A group opens when its saved setting "GastDetail<group + 1>" (e.g. "GastDetail1" for
        // group 0) equals "1", as closeEvent stores it, or when it holds a required field.
        const bool open = clDB::instance()->GetValue(QStringLiteral("GastDetail")
                                                     + QString::number(group + 1))
                              == QLatin1String("1")
                          || requiredGroups.contains(group);
        m_groupButtons.at(group)->setChecked(open);
        m_groupBoxes.at(group)->setVisible(open);
    }
    // force recolours even when validity equals the previous state, since the colours must match
    // what was just loaded.
    if (m_cardNumber)
        checkCardNumber(m_cardNumber->text(), true);
}

void DlgEditGuestDetails::collectValues(clGuestDict &guest) const
{
    // Every slot with a field is written, in running-number order, as "detail<type>-<field>" (e.g.
    // "detail3-4"), replacing any value the dictionary already had under that key; disabled inputs
    // are written too.
    for (auto it = m_fieldOfNumber.cbegin(); it != m_fieldOfNumber.cend(); ++it) {
        if (it.value() < 0)
            continue;
        const clDetailField &record = m_fields.at(it.value());
        guest.insert(QStringLiteral("detail") + QString::number(record.detailType)
                         + QLatin1Char('-') + QString::number(record.field),
                     inputValue(record.input));
    }
}

void DlgEditGuestDetails::setFieldValue(const QString &key, const QString &value)
{
    // Keys that name no field are ignored.
    if (const clDetailField *record = fieldOf(key))
        putValue(record->input, value);
}

void DlgEditGuestDetails::markMissingField(const QString &key)
{
    const clDetailField *record = fieldOf(key);
    if (!record)
        return;
    // The missing-field colour holds in active and inactive windows.
    setBaseColor(record->input, missingFieldColor, true);
    // The card group opens only through its button, which asks for the right.
    if (record->group != m_cardGroup)
        m_groupBoxes.at(record->group)->show();
    // Checking the card group's button runs moreCCButtonToggled, which opens the box only for a
    // user with the right and otherwise unchecks the button again.
    m_groupButtons.at(record->group)->setChecked(true);
}

void DlgEditGuestDetails::checkCardNumber(const QString &number, bool force)
{
    // An empty brand from moCommon::cardBrand means the number is not recognised.
    const QString brand = moCommon::cardBrand(number);
    const bool valid = !brand.isEmpty();
    // Without force, only a change between valid and invalid is acted on, so typing digits does
    // not restyle on every keystroke.
    if (valid == m_cardNumberValid && !force)
        return;
    m_cardNumberValid = valid;
    // A recognised number sets the brand combo's text; an invalid one leaves the brand as it was.
    if (valid && m_cardBrand)
        m_cardBrand->setCurrentText(brand);

    const QString color = QLatin1String(valid ? cardValidColor : cardInvalidColor);
    // The card group's button text and a 3-pixel border of its box take the colour.
    if (m_cardGroup >= 0) {
        setButtonTextColor(m_groupButtons.at(m_cardGroup), color);
        m_groupBoxes.at(m_cardGroup)->setStyleSheet(QStringLiteral("border: 3px solid ") + color);
    }
    for (const clDetailField &record : qAsConst(m_fields)) {
        if (record.detailType != cardType)
            continue;
        // Labels get no border so the box's border style does not cascade to them; only the number
        // input gets the colour as background.
        record.label->setStyleSheet(QStringLiteral("border: none"));
        record.input->setStyleSheet(record.field == cardNumberField
                                        ? QLatin1String(inputFrame) + QStringLiteral("; background-color: ") + color
                                        : QLatin1String(inputFrame));
    }
}

void DlgEditGuestDetails::setButtonTextColor(QPushButton *button, const QString &color)
{
    QPalette palette = button->palette();
    // Sets ButtonText in all colour groups, so the colour holds whether or not the window is
    // active.
    palette.setColor(QPalette::ButtonText, QColor(color));
    button->setPalette(palette);
}

void DlgEditGuestDetails::changedCCNumber(const QString &number)
{
    checkCardNumber(number, false);
}

// Whatever the number looks like, the card group is opened only for a user
// who may see card data.
void DlgEditGuestDetails::moreCCButtonToggled(bool checked)
{
    // m_uncheckingCardButton is set while this slot unchecks the button itself, so the
    // toggled(false) that follows is ignored.
    if (m_uncheckingCardButton || m_cardGroup < 0)
        return;
    QGroupBox *box = m_groupBoxes.at(m_cardGroup);
    QPushButton *button = m_groupButtons.at(m_cardGroup);
    bool open = false;
    if (checked) {
        // Only opening asks for the right; closing always hides the box. Without a current user
        // the group stays closed.
        clUserIdentity *user = clUserIdentity::current();
        open = user && user->CheckPrivilege(QStringLiteral("ShowCC"));
        if (!open) {
            m_uncheckingCardButton = true;
            button->setChecked(false);
            m_uncheckingCardButton = false;
        }
    }
    box->setVisible(open);
    // The button colour follows both the card number's validity and whether the box ended up open.
    setButtonTextColor(button, cardButtonColor(m_cardNumberValid, open));
}

void DlgEditGuestDetails::retranslate()
{
    const bool english = moCommon::instance()->isEnglish();
    // Group titles are read in the same order buildFields used, so row i is group i's title; only
    // the language's title column is selected.
    QSqlQuery row = clDB::instance()->OpenQuery(
        QStringLiteral("SELECT ") + (english ? QStringLiteral("titel_en") : QStringLiteral("titel_de"))
            + QStringLiteral(" FROM tdetailtyp WHERE id_hostel=0 or id_hostel=?") + detailTypeOrderClause(),
        {moCommon::instance()->hostelId()});
    for (int group = 0; row.next() && group < m_groupButtons.size(); ++group) {
        const QString title = row.value(0).toString();
        m_groupButtons.at(group)->setText(group == m_cardGroup ? title + tr(" - nur Tokens entsprechen den Vorschriften")
                                                               : title);
    }
    for (const clDetailField &record : qAsConst(m_fields)) {
        const QString label = english ? record.labelEn : record.labelDe;
        // Disabled inputs keep their read-only mark in the new language.
        record.label->setText(record.input->isEnabledTo(this) ? label : label + tr(" (read-only)"));
    }
    setWindowTitle(tr("Guest details"));
}

void DlgEditGuestDetails::closeEvent(QCloseEvent *event)
{
    // Each group's open state is saved under "GastDetail<group + 1>", the key loadGuest reads,
    // even when the close is then refused; the card group's state is not saved.
    for (int group = 0; group < m_groupBoxes.size(); ++group) {
        if (group == m_cardGroup)
            continue;
        clDB::instance()->SetValue(QStringLiteral("GastDetail") + QString::number(group + 1),
                                   m_groupBoxes.at(group)->isVisibleTo(this) ? QStringLiteral("1")
                                                                             : QStringLiteral("0"));
    }
    // The window stays open unless the guest editor allowed the close.
    if (m_closeAllowed)
        event->accept();
    else
        event->ignore();
}

// The window belongs to the guest editor: Escape closes the editor, and
// with it this window, instead of hiding this window alone.
void DlgEditGuestDetails::reject()
{
    // QDialog::reject is not called, so the dialog is neither hidden nor given a result here.
    emit signalEscapePressed();
}

QList<QWidget *> DlgEditGuestDetails::tabStops() const
{
    QList<QWidget *> stops;
    // Walks the focus chain from the dialog round to itself and keeps what Tab would stop on;
    // widgets with a focus proxy are left out.
    for (QWidget *widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain()) {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy())
            stops.append(widget);
    }
    return stops;
}

bool DlgEditGuestDetails::focusEdge(bool first)
{
    const QList<QWidget *> stops = tabStops();
    if (stops.isEmpty())
        return false;
    // The window is activated and raised first, since the focus comes here from the guest editor's
    // window.
    activateWindow();
    raise();
    (first ? stops.first() : stops.last())->setFocus(first ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// The window is a part of the guest editor below it: Tab goes on to the
// editor's fields instead of round within this window.
bool DlgEditGuestDetails::focusNextPrevChild(bool next)
{
    const QList<QWidget *> stops = tabStops();
    QWidget *current = focusWidget();
    // Only at the last stop going forward, or the first going back, does the focus leave; true
    // stops QDialog from wrapping round.
    if (!stops.isEmpty() && current == (next ? stops.last() : stops.first())) {
        emit signalTabLeft(next);
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

bool DlgEditGuestDetails::eventFilter(QObject *watched, QEvent *event)
{
    // Events of the combos that got this filter go through swallowComboWheel first; whatever it
    // claims goes no further.
    if (swallowComboWheel(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}
