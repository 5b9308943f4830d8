#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class DlgAboutSelvarin;
}

// Version, station login, station name and id, and the local folder. Holders
// of "ChangePaymentTime" may rename the station; a left click on the dialog
// saves the new name and closes it.
class DlgAboutSelvarin : public QDialog
{
    Q_OBJECT

public:
    explicit DlgAboutSelvarin(QWidget *parent = nullptr);
    ~DlgAboutSelvarin() override;

    static constexpr int stationIdLength = 32;

    static QString stationNamePart(const QString &storedStation);
    static QString stationIdPart(const QString &storedStation);
    // The version information with its build time in the user's date form.
    static QString shownBuildTime(const QString &versionInfo);

    QString stationName;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void on_lineEditLocalFolder_textChanged(const QString &text);
    void on_pushButtonOpenLocalFolder_clicked();

private:
    void fill();
    bool mayRenameStation() const;
    bool isClosingPress(const QPoint &position) const;

    Ui::DlgAboutSelvarin *ui;
};
