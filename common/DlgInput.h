#pragma once

#include "clDict.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QTimer;

namespace Ui {
class DlgInput;
}

// The one generic modal question for a single value: free text (mode 0), one
// line (1), one line with a check box (2), a passport-reader scan (3), the
// reader's calibration scan (4), a choice from an SQL query (5) or from a
// map (6). Callers use the static entries; they return 0 (cancelled or
// closed), 1 (confirmed or scan complete) or 2 (no further input).
class DlgInput : public QDialog
{
    Q_OBJECT

public:
    enum Mode { Text = 0, Line = 1, LineAndCheckBox = 2, Scan = 3, Calibration = 4,
                QueryList = 5, MapList = 6 };
    enum Result { Cancelled = 0, Confirmed = 1, NoFurtherInput = 2 };

    // Milliseconds without a keystroke after which a scan ends by itself.
    static constexpr int noInputInterval = 2000;

    explicit DlgInput(int mode);
    ~DlgInput() override;

    void init(const QString &title, const QString &message, const QString &defaultText,
              const QString &query, const clDict &map, int mode, const QString &checkBoxText,
              bool checkState);

    // In mode 6 resultKey (when given) receives the chosen entry's key; the
    // result text is its position in the list.
    static int askWithCheckBox(int mode, QString &resultText, bool &checkState,
                               const QString &title, const QString &message,
                               const QString &defaultText, const QString &query,
                               const clDict &map, const QString &checkBoxText,
                               QString *resultKey = nullptr);
    static int ask(int mode, QString &resultText, const QString &title, const QString &message,
                   const QString &defaultText, const QString &query = QString(),
                   const clDict &map = clDict(), QString *resultKey = nullptr);
    // Free text for an action: the buttons name the action and what not
    // doing it keeps (mode 0 with other button texts).
    static int askForAction(QString &resultText, const QString &title, const QString &message,
                            const QString &actionText, const QString &keepText);
    static int askChoice(QString &resultText, bool &checkState, const QString &title,
                         const QString &message, const QString &defaultText,
                         const QString &checkBoxText);
    // One amount in money decimals over a preset, with a check box when
    // checkState is given; more decimals are refused and the dialog stays.
    static int askAmount(QString &amount, bool *checkState, const QString &title,
                         const QString &message, const QString &preset,
                         const QString &amountName, const QString &checkBoxText = QString());
    static bool askDailyPrice(QWidget *parent, const QString &dateText,
                              const QString &currentPrice, const QString &dailyPrice,
                              QString &resultPrice);

    // 1 complete, 0 wait, -1 not a scan; only 1 ends the dialog.
    int scanInputState(const QString &text) const;

    int mode() const { return m_mode; }
    QString resultText() const { return m_resultText; }
    QString resultKey() const { return m_resultKey; }
    bool checkState() const { return m_checkState; }
    int resultCode() const { return m_resultCode; }

    // The input dialog sits below the data layer and the reader code; those
    // install what modes 3 and 5 need of them when the program starts.
    using ScanTextTest = std::function<bool(const QString &text)>;
    using QueryListFiller = std::function<void(QComboBox *box, const QString &query)>;
    static void setScanTextTest(const ScanTextTest &test);
    static void setQueryListFiller(const QueryListFiller &filler);

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void textEditTextChanged();
    void on_pushButtonPRManual_clicked();
    void noInputTimout();

private:
    static constexpr int dialogWidth = 360;
    static constexpr int textDialogHeight = 170;

    void showWidgetsForMode();
    void fitHeight();
    void fillFromMap(const clDict &map);
    void selectEntryWithData(const QString &data);
    void startScanInput();
    void finish(int resultCode);

    QTimer *m_noInputTimer = nullptr;
    int m_mode;
    QString m_resultText;
    bool m_checkState = false;
    int m_resultCode = Cancelled;
    Ui::DlgInput *ui;
    QString m_resultKey;
};
