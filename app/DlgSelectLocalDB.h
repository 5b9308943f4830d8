#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Lets the user pick one of the local databases of the local folder, create
// a new database name or start the demonstration database. A countdown
// starts the preselected database unless the user touches the dialog.
class DlgSelectLocalDB : public QDialog
{
    Q_OBJECT

public:
    static const char *const defaultDbName;

    DlgSelectLocalDB(const QString &folder, const QStringList &names, const QString &preselected,
                     bool remember, int countdown, QWidget *parent = nullptr);
    ~DlgSelectLocalDB() override;

    static QStringList listDatabases(const QString &folder);
    static bool execSelectDatabase(const QString &folder, const QStringList &names, QString &name,
                                   bool &remember, bool &demo, int countdown);
    static QString describeDatabase(const QString &folder, const QString &name);
    static bool isValidDbName(const QString &name);

    void addDatabaseItem(const QString &name, const QString &description);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void slotTimeout();
    void slotNewDB();
    void slotDemo();
    void slotItemDoubleClicked(QListWidgetItem *item);

private:
    void buildDialog(bool remember);
    void updateStartButton();
    void stopCountdown();
    bool isInsideDialog(QObject *watched) const;
    static QString hostelDescription(const QString &connectionName);

    QListWidget *databaseList = nullptr;
    QCheckBox *rememberBox = nullptr;
    QPushButton *startButton = nullptr;
    QTimer countdownTimer;
    int secondsLeft = 0;
    bool demoChosen = false;
};
