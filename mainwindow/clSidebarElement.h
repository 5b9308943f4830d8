#pragma once

#include <QDockWidget>
#include <QJsonObject>
#include <QString>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSqlQuery;

// One side list of the main window in a dock of its own: the day's arrivals,
// departures, the reminders due or the open editors, optionally with a line
// that filters the entries as the user types. Its dock state (place, size,
// visibility) travels as a small JSON object with the keys "0" to "7".
class clSidebarElement : public QDockWidget
{
    Q_OBJECT

public:
    enum ElementId { Arrivals = 0, Departures = 1, Reminders = 2, OpenDialogs = 3 };
    enum ConfigKey { KeyId = 0, KeyX, KeyY, KeyWidth, KeyHeight, KeyVisible, KeyFloating, KeyArea };

    static constexpr int visibilityDelayMs = 400;

    clSidebarElement(QWidget *parent, const QJsonObject &config, bool withFilter);
    ~clSidebarElement() override;

    static void defaultConfig(int id, QJsonObject &config);
    void saveConfig(QJsonObject &config) const;
    void loadConfig(const QJsonObject &config);

    int elementId() const { return m_elementId; }
    int dockArea() const { return m_dockArea; }
    bool isElementVisible() const;
    void hideElement();

    void fillFromQuery(const QString &sql, const QVariantList &values);
    void addEntry(const QString &key, const QString &sql);
    // The entries of the key read again with the statement that listed them.
    void refreshEntry(const QString &key, const QString &sql);
    void removeEntry(const QString &key);
    QStringList entryKeys() const;
    static QString entryText(const QSqlQuery &query, bool guest);

    QListWidget *listWidget() const { return m_list; }
    QLineEdit *filterLine() const { return m_filterLine; }

    static QString configKey(int key) { return QString::number(key); }

signals:
    void signalDockVisibilityChanged();
    // Shift held on a double-click: the grid moves to the reservation first.
    void signalMoveToReservation(int reservationNumber);
    void signalOpenReservation(int reservationNumber);
    void signalRaiseGuest(int guestId);

public slots:
    void dockVisibilityChanged();
    void sidebarListDblClick(QListWidgetItem *item);
    void sidebarDockLocationChanged(Qt::DockWidgetArea area);
    void sidebarTopLevelChanged(bool floating);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void filter(const QString &text);
    void resetFilter();

private:
    void buildContent();
    void retranslate();
    void showAllRows();
    void appendEntry(const QString &text, const QString &key);
    QString queriedText(const QString &key, const QString &sql) const;

    QListWidget *m_list = nullptr;
    QLineEdit *m_filterLine = nullptr;
    QPushButton *m_resetButton = nullptr;
    int m_elementId = 0;
    int m_dockArea = 0;
    bool m_floating = false;
    bool m_withFilter = false;
};
