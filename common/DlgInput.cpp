/*
 * Asks the user for one value in a modal dialog whose widgets depend on the mode given at
 * construction. The constructor shows the mode's widgets, and init fills them. Each static entry
 * builds a dialog on the stack, runs init and exec, and then reads the result getters. In scan and
 * calibration modes, every text change restarts a single-shot timer and runs scanInputState. A
 * complete scan confirms the dialog, and silence ends it with NoFurtherInput. Every ending goes
 * through finish, which stops the timer, stores the code and closes the window.
 */
#include "DlgInput.h"

#include "clMsgBox.h"
#include "moCommon.h"
#include "ui_DlgInput.h"

#include "clLineEdit.h"

#include <QCoreApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {

// A function-local static is built on first use. It stays empty until setScanTextTest installs a
// test, and then one test serves every dialog.
DlgInput::ScanTextTest &scanTextTest()
{
    static DlgInput::ScanTextTest test;
    return test;
}

// While this hook is empty, a query list stays empty after init clears the box.
DlgInput::QueryListFiller &queryListFiller()
{
    static DlgInput::QueryListFiller filler;
    return filler;
}

// The joined lengths of the machine-readable-zone layouts, line breaks
// included: 2 × 44, 3 × 30 and 2 × 36 characters.
struct ScanShape
{
    int length;
    int lineBreaks;
};
const ScanShape scanShapes[] = {{90, 2}, {93, 3}, {74, 2}};

// Equals the shortest shape, so a scan shorter than any layout keeps waiting.
const int minimumScanLength = 74;
// A calibration scan is judged by length only and needs at least the longest two-line shape.
const int calibrationScanLength = 90;
// One above the longest shape (93), so text this long can no longer grow into a complete scan.
const int overlongScanLength = 94;
// More breaks than the three-line layout has means the text is not a scan.
const int maximumLineBreaks = 3;

} // namespace

// ui must exist before setupUi, and showWidgetsForMode depends on both. m_mode stays fixed for the
// dialog's life.
DlgInput::DlgInput(int mode)
    : QDialog(nullptr)
    , m_mode(mode)
    , ui(new Ui::DlgInput)
{
    ui->setupUi(this);
    showWidgetsForMode();
}

DlgInput::~DlgInput()
{
    delete ui;
}

void DlgInput::setScanTextTest(const ScanTextTest &test)
{
    scanTextTest() = test;
}

void DlgInput::setQueryListFiller(const QueryListFiller &filler)
{
    queryListFiller() = filler;
}

void DlgInput::showWidgetsForMode()
{
    const bool textMode = m_mode == Text || m_mode == Scan || m_mode == Calibration;
    const bool lineMode = m_mode == Line || m_mode == LineAndCheckBox;
    const bool listMode = m_mode == QueryList || m_mode == MapList;
    ui->textEdit->setVisible(textMode);
    // A typed text leaves by Tab; a scan keeps every key the reader sends.
    ui->textEdit->setTabChangesFocus(m_mode == Text);
    ui->lineEdit->setVisible(lineMode);
    ui->comboBox->setVisible(listMode);
    ui->checkBox->setVisible(m_mode == LineAndCheckBox);
    ui->pushButtonPRManual->setVisible(m_mode == Calibration);
    // Sized after the visibility changes, so only the shown widgets count toward the height.
    fitHeight();

    QWidget *input = textMode ? static_cast<QWidget *>(ui->textEdit)
                              : lineMode ? static_cast<QWidget *>(ui->lineEdit)
                                         : static_cast<QWidget *>(ui->comboBox);
    // Focus goes to the single input the mode shows, so the user can type at once.
    input->setFocus(Qt::OtherFocusReason);
}

// The dialog keeps its width; a message of several lines makes it taller, so
// that the field below it never covers a line. A text field keeps room for a
// few lines of its own.
void DlgInput::fitHeight()
{
    const bool textMode = m_mode == Text || m_mode == Scan || m_mode == Calibration;
    // Activating the layout first makes heightForWidth reflect the current message and widgets.
    // For example, a one-line message in Text mode gives qMax(170, hint), which is usually 170.
    layout()->activate();
    resize(dialogWidth, qMax(textMode ? textDialogHeight : 0, heightForWidth(dialogWidth)));
}

void DlgInput::init(const QString &title, const QString &message, const QString &defaultText,
                    const QString &query, const clDict &map, int mode,
                    const QString &checkBoxText, bool checkState)
{
    setWindowTitle(title);
    ui->labelMessage->setText(message);
    // Runs again after the message is set, so a message of several lines grows the dialog.
    fitHeight();
    // Switches on the mode argument, not m_mode. The static entries pass the same value to both.
    switch (mode) {
    case QueryList:
        ui->comboBox->clear();
        if (queryListFiller())
            queryListFiller()(ui->comboBox, query);
        // The default is matched against item data (the key), not the shown text.
        selectEntryWithData(defaultText);
        break;
    case MapList:
        // The box is not cleared first, so this relies on init running once per dialog.
        fillFromMap(map);
        selectEntryWithData(defaultText);
        break;
    case Line:
        ui->lineEdit->setText(defaultText);
        break;
    case LineAndCheckBox:
        ui->lineEdit->setText(defaultText);
        ui->checkBox->setText(checkBoxText);
        ui->checkBox->setChecked(checkState);
        break;
    default:
        ui->textEdit->setPlainText(defaultText);
        // Only these modes create the timer, so m_noInputTimer stays null in every other mode. The
        // default text is set before the connection, so it triggers no check.
        if (mode == Scan || mode == Calibration)
            startScanInput();
        break;
    }
}

void DlgInput::fillFromMap(const clDict &map)
{
    // The shown text is the map's value and the item data its key. Rows follow the map's iteration
    // order.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        ui->comboBox->addItem(it.value().toString(), it.key());
}

void DlgInput::selectEntryWithData(const QString &data)
{
    int found = -1;
    // Stops at the first match, so a duplicate key selects its first row. With no match the index
    // stays -1, which leaves nothing selected.
    for (int row = 0; row < ui->comboBox->count() && found < 0; ++row) {
        if (ui->comboBox->itemData(row, Qt::UserRole).toString() == data)
            found = row;
    }
    ui->comboBox->setCurrentIndex(found);
}

void DlgInput::startScanInput()
{
    // The timer starts only with the first text change, so an untouched scan dialog waits until
    // the user acts.
    connect(ui->textEdit, &QTextEdit::textChanged, this, &DlgInput::textEditTextChanged);
    m_noInputTimer = new QTimer(this);
    m_noInputTimer->setSingleShot(true);
    connect(m_noInputTimer, &QTimer::timeout, this, &DlgInput::noInputTimout);
}

int DlgInput::askWithCheckBox(int mode, QString &resultText, bool &checkState,
                              const QString &title, const QString &message,
                              const QString &defaultText, const QString &query,
                              const clDict &map, const QString &checkBoxText,
                              QString *resultKey)
{
    // Closing the window by its title bar skips finish, so the code stays Cancelled and the result
    // text empty.
    DlgInput dialog(mode);
    dialog.init(title, message, defaultText, query, map, mode, checkBoxText, checkState);
    dialog.exec();
    resultText = dialog.resultText();
    checkState = dialog.checkState();
    if (resultKey)
        *resultKey = dialog.resultKey();
    return dialog.resultCode();
}

int DlgInput::ask(int mode, QString &resultText, const QString &title, const QString &message,
                  const QString &defaultText, const QString &query, const clDict &map,
                  QString *resultKey)
{
    // The check box does not show in the modes this entry is meant for, and its state is dropped.
    bool checkState = false;
    return askWithCheckBox(mode, resultText, checkState, title, message, defaultText, query, map,
                           QString(), resultKey);
}

int DlgInput::askForAction(QString &resultText, const QString &title, const QString &message,
                           const QString &actionText, const QString &keepText)
{
    DlgInput dialog(Text);
    dialog.init(title, message, QString(), QString(), clDict(), Text, QString(), false);
    dialog.ui->pushButtonOk->setText(actionText);
    dialog.ui->pushButtonCancel->setText(keepText);
    // Keeping is the default: a stray Enter changes nothing.
    dialog.ui->pushButtonOk->setAutoDefault(false);
    // Cancel is the default, so Enter in this dialog chooses the keep text.
    dialog.ui->pushButtonCancel->setDefault(true);
    dialog.exec();
    resultText = dialog.resultText();
    return dialog.resultCode();
}

int DlgInput::askChoice(QString &resultText, bool &checkState, const QString &title,
                        const QString &message, const QString &defaultText,
                        const QString &checkBoxText)
{
    return askWithCheckBox(LineAndCheckBox, resultText, checkState, title, message, defaultText,
                           QString(), clDict(), checkBoxText);
}

int DlgInput::askAmount(QString &amount, bool *checkState, const QString &title,
                        const QString &message, const QString &preset,
                        const QString &amountName, const QString &checkBoxText)
{
    // Without a checkState pointer the dialog has no check box, and *checkState is read and
    // written only when the pointer is non-null.
    const int mode = checkState ? LineAndCheckBox : Line;
    DlgInput dialog(mode);
    dialog.init(title, message, preset, QString(), clDict(), mode, checkBoxText,
                checkState && *checkState);
    // In this mode the Ok slot calls takeAmount, and a refused amount keeps the dialog open.
    dialog.ui->lineEdit->setMode(clLineEdit::DecimalNumber);
    dialog.ui->lineEdit->setAmountName(amountName);
    dialog.exec();
    amount = dialog.resultText();
    if (checkState)
        *checkState = dialog.checkState();
    return dialog.resultCode();
}

bool DlgInput::askDailyPrice(QWidget *parent, const QString &dateText,
                             const QString &currentPrice, const QString &dailyPrice,
                             QString &resultPrice)
{
    // Every widget and the inner layout get the dialog as owner, so all are freed when it leaves
    // scope.
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Edit daily price"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QObject::tr("Price for %1").arg(dateText), &dialog));
    auto *priceEdit = new clLineEdit(&dialog);
    priceEdit->setText(currentPrice);
    priceEdit->setMode(clLineEdit::DecimalNumber);
    priceEdit->setAmountName(QObject::tr("Price for %1").arg(dateText));
    priceEdit->setObjectName(QStringLiteral("lineEditPrice"));
    layout->addWidget(priceEdit);
    layout->addWidget(new QLabel(QObject::tr("daily price: %1").arg(dailyPrice), &dialog));

    auto *buttons = new QHBoxLayout;
    auto *useDaily = new QPushButton(QObject::tr("Use daily price"), &dialog);
    useDaily->setObjectName(QStringLiteral("pushButtonUseDailyPrice"));
    auto *ok = new QPushButton(QObject::tr("Ok"), &dialog);
    ok->setObjectName(QStringLiteral("pushButtonOk"));
    auto *cancel = new QPushButton(QObject::tr("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("pushButtonCancel"));
    buttons->addWidget(useDaily);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    useDaily->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // Only Ok is default, so Enter in the price field still passes through the takeAmount check.
    ok->setAutoDefault(true);
    ok->setDefault(true);
    QObject::connect(useDaily, &QPushButton::clicked, priceEdit,
                     [priceEdit, dailyPrice] { priceEdit->setText(dailyPrice); });
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, priceEdit] {
        QString typed;
        // The parsed amount is dropped, and the caller gets the field's text after exec. The
        // dialog accepts only when takeAmount succeeds.
        if (priceEdit->takeAmount(typed))
            dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    // Cancel, Escape or closing the window returns false and leaves resultPrice untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    resultPrice = priceEdit->text();
    return true;
}

void DlgInput::on_pushButtonOk_clicked()
{
    switch (m_mode) {
    case Line:
    case LineAndCheckBox:
    case Calibration: {
        QString amount;
        if (ui->lineEdit->mode() == clLineEdit::DecimalNumber && !ui->lineEdit->takeAmount(amount))
            return;
        m_resultText = ui->lineEdit->text();
        break;
    }
    case QueryList:
        // With nothing selected the data is invalid, which gives an empty string.
        m_resultText = ui->comboBox->currentData(Qt::UserRole).toString();
        break;
    case MapList:
        // With nothing selected this gives "-1" and an empty key.
        m_resultText = QStringLiteral("%1").arg(ui->comboBox->currentIndex());
        m_resultKey = ui->comboBox->currentData(Qt::UserRole).toString();
        break;
    default:
        m_resultText = ui->textEdit->toPlainText();
        break;
    }
    // Read in every mode, though only LineAndCheckBox shows the box.
    m_checkState = ui->checkBox->isChecked();
    finish(Confirmed);
}

void DlgInput::on_pushButtonCancel_clicked()
{
    // What the reader typed so far helps to see why a scan did not finish.
    m_resultText = m_mode == Scan ? ui->textEdit->toPlainText() : QString();
    finish(Cancelled);
}

void DlgInput::textEditTextChanged()
{
    // Restarted on every change, so the scan ends noInputInterval (2000 ms) after the last
    // keystroke.
    m_noInputTimer->start(noInputInterval);
    // A state of 0 or -1 keeps the dialog open, so text that is not a scan waits for the timer or
    // Cancel.
    if (scanInputState(ui->textEdit->toPlainText()) == 1) {
        m_resultText = ui->textEdit->toPlainText();
        finish(Confirmed);
    }
}

int DlgInput::scanInputState(const QString &text) const
{
    if (m_mode == Calibration)
        return text.size() >= calibrationScanLength ? 1 : 0;
    if (m_mode == Scan && text.size() < minimumScanLength)
        return 0;
    // An installed test can accept text before the built-in document checks run.
    if (scanTextTest() && scanTextTest()(text))
        return 1;
    static const QRegularExpression documentStart(QStringLiteral("^[PIAC]"));
    // Text not starting with P, I, A or C can never be a scan.
    if (!documentStart.match(text).hasMatch())
        return -1;
    const int lineBreaks = text.count(QLatin1Char('\n'));
    // For example, two 44-character lines, each ending in a break, make 90 characters with 2
    // breaks, which returns 1. The same text without the last break has 89 characters and 1 break,
    // so it keeps waiting.
    if (text.endsWith(QLatin1Char('\n'))) {
        for (const ScanShape &shape : scanShapes) {
            if (text.size() == shape.length && lineBreaks == shape.lineBreaks)
                return 1;
        }
    }
    // For example, 94 characters, or any longer text, matched no shape above and returns -1.
    if (text.size() >= overlongScanLength)
        return -1;
    // For example, 80 characters with 2 breaks returns 0 and waits for more.
    return lineBreaks > maximumLineBreaks ? -1 : 0;
}

void DlgInput::noInputTimout()
{
    // The partial text goes to the caller, so it can see how far the reader got.
    m_resultText = ui->textEdit->toPlainText();
    finish(NoFurtherInput);
}

void DlgInput::on_pushButtonPRManual_clicked()
{
    const QString manual = QCoreApplication::applicationDirPath()
        + QStringLiteral("/doc/PassReaderManual.pdf");
    // Handing a missing file to the desktop would only open an error window.
    if (!QFileInfo::exists(manual)) {
        showMessage(moCommon::tr("ManualNotFound %1").arg(QDir::toNativeSeparators(manual)),
                    QMessageBox::Warning, QMessageBox::Ok, QString());
        return;
    }
    moCommon::instance()->openWithDesktop(QUrl::fromLocalFile(manual), moCommon::noProgramForFileText(manual));
}

void DlgInput::finish(int resultCode)
{
    // The timer is null outside the scan modes. Stopping it keeps a late timeout from finishing
    // again after the close.
    if (m_noInputTimer)
        m_noInputTimer->stop();
    m_resultCode = resultCode;
    // close ends exec. Callers read m_resultCode rather than QDialog's own result.
    close();
}
