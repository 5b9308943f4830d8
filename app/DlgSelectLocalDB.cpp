/*
 * Builds the start-up list of local SQLite databases in a folder, labels each with the hostel it
 * belongs to, and hands the user's choice back to the caller of execSelectDatabase. Each list item
 * shows a description but stores the bare database name under Qt::UserRole, and that name is what
 * the caller receives. describeDatabase opens each file read-only through one temporary named
 * connection, which hostelDescription then queries before the connection is dropped. With a
 * countdown, a one-second timer counts down on the Start button and accepts at zero, while an
 * application-wide event filter stops it at the first click, key or wheel inside the dialog.
 */
#include "DlgSelectLocalDB.h"

#include "DlgInput.h"
#include "clFieldCipher.h"
#include "clMsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVBoxLayout>

const char *const DlgSelectLocalDB::defaultDbName = "velmarquist";

namespace {

// Every probe reuses this connection name, so each probe must remove it before the next one adds
// it again; describeDatabase does this before it returns.
const char *const probeConnection = "SelvarinSelectLocalDB";

QString defaultName()
{
    return QString::fromLatin1(DlgSelectLocalDB::defaultDbName);
}

} // namespace

DlgSelectLocalDB::DlgSelectLocalDB(const QString &folder, const QStringList &names,
                                   const QString &preselected, bool remember, int countdown,
                                   QWidget *parent)
    : QDialog(parent)
    , secondsLeft(countdown)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Veyo.Larch-Duvuvud - local database"));
    resize(520, 300);

    databaseList = new QListWidget;
    databaseList->setObjectName(QStringLiteral("databaseList"));
    databaseList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(databaseList, &QListWidget::itemDoubleClicked, this, &DlgSelectLocalDB::slotItemDoubleClicked);
    for (const QString &name : names)
        addDatabaseItem(name, describeDatabase(folder, name));
    // The preselected name is added even when it is not among the names, so it can always become
    // the current row; its description is empty when it has no file yet.
    if (!names.contains(preselected))
        addDatabaseItem(preselected, describeDatabase(folder, preselected));
    // After the step above the preselected name is always in the list, so some row always becomes
    // current; searching from the end picks the last of any duplicates.
    for (int row = databaseList->count() - 1; row >= 0; --row) {
        if (databaseList->item(row)->data(Qt::UserRole).toString() == preselected) {
            databaseList->setCurrentRow(row);
            break;
        }
    }

    buildDialog(remember);
    updateStartButton();
    // A countdown below 1 installs no timer and no filter, and the button reads plain "Start".
    if (secondsLeft >= 1) {
        connect(&countdownTimer, &QTimer::timeout, this, &DlgSelectLocalDB::slotTimeout);
        countdownTimer.start(1000);
        // The filter is installed on the whole application because input goes to child widgets,
        // not to the dialog itself; isInsideDialog narrows the events to this dialog.
        qApp->installEventFilter(this);
    }
}

DlgSelectLocalDB::~DlgSelectLocalDB()
{
    // Removing a filter that was never installed has no effect, so this is also correct when no
    // countdown ran.
    qApp->removeEventFilter(this);
}

void DlgSelectLocalDB::buildDialog(bool remember)
{
    rememberBox = new QCheckBox(tr("Remember this selection (do not ask again)"));
    rememberBox->setObjectName(QStringLiteral("rememberBox"));
    rememberBox->setToolTip(tr("The selection can be changed with 'Select database...' in the start window."));
    rememberBox->setChecked(remember);

    auto *newButton = new QPushButton(tr("New database..."));
    newButton->setObjectName(QStringLiteral("newButton"));
    connect(newButton, &QPushButton::clicked, this, &DlgSelectLocalDB::slotNewDB);
    auto *demoButton = new QPushButton(tr("Start demo version"));
    demoButton->setObjectName(QStringLiteral("demoButton"));
    connect(demoButton, &QPushButton::clicked, this, &DlgSelectLocalDB::slotDemo);
    auto *quitButton = new QPushButton(tr("Quit"));
    quitButton->setObjectName(QStringLiteral("quitButton"));
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
    startButton = new QPushButton;
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setDefault(true);
    connect(startButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(newButton);
    buttons->addWidget(demoButton);
    buttons->addStretch();
    buttons->addWidget(quitButton);
    buttons->addWidget(startButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Select the local database to start:")));
    layout->addWidget(databaseList);
    layout->addWidget(rememberBox);
    layout->addLayout(buttons);
}

QStringList DlgSelectLocalDB::listDatabases(const QString &folder)
{
    const QStringList files = QDir(folder).entryList(QStringList{QStringLiteral("*.db")}, QDir::Files,
                                                     QDir::Name | QDir::IgnoreCase);
    // The default name always comes first, even when its file does not exist yet. Files whose
    // names contain '_' are skipped, and the default's own file is not listed twice.
    QStringList names{defaultName()};
    for (const QString &file : files) {
        // Drops the three characters of ".db", e.g. "Main.db" gives "Main"; a file named only
        // ".db" gives an empty name and is skipped.
        const QString name = file.left(file.size() - 3);
        if (name.isEmpty() || name.contains(QLatin1Char('_')) || name == defaultName())
            continue;
        names.append(name);
    }
    return names;
}

bool DlgSelectLocalDB::execSelectDatabase(const QString &folder, const QStringList &names,
                                          QString &name, bool &remember, bool &demo, int countdown)
{
    DlgSelectLocalDB dialog(folder, names, name, remember, countdown);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Quit, Escape or closing the window return false and leave name and remember untouched; the
    // demo returns true without changing them either.
    demo = accepted && dialog.demoChosen;
    if (!accepted)
        return false;
    if (demo)
        return true;
    // The countdown's accept and the Start button both use whatever row is current when the dialog
    // closes.
    QListWidgetItem *item = dialog.databaseList->currentItem();
    if (!item)
        return false;
    name = item->data(Qt::UserRole).toString();
    remember = dialog.rememberBox->isChecked();
    return true;
}

QString DlgSelectLocalDB::describeDatabase(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".db"));
    // A name without a file, such as a database not created yet, gets an empty description without
    // anything being opened.
    if (!QFileInfo(path).isFile())
        return QString();
    const QString connection = QString::fromLatin1(probeConnection);
    QString description;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        probe.setDatabaseName(path);
        // Opened read-only so that building the list never creates or changes a database file.
        probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (probe.open())
            description = hostelDescription(connection);
        probe.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return description;
}

// The hostel of a database, found through the station login stored in it;
// an administrator's login carries the hostel's login after its first dot.
QString DlgSelectLocalDB::hostelDescription(const QString &connectionName)
{
    // Passing false takes the connection that describeDatabase already opened and does not open it
    // again.
    QSqlDatabase probe = QSqlDatabase::database(connectionName, false);
    QSqlQuery loginQuery(probe);
    // A missing table or a missing login row gives an empty description.
    if (!loginQuery.exec(QStringLiteral("SELECT val FROM ltlokal WHERE name='login_name'")) || !loginQuery.next())
        return QString();
    const QString login = clFieldCipher().decryptAny(loginQuery.value(0).toString()).trimmed();
    QStringList candidates{login};
    // E.g. the login "ab.cd" tries "ab.cd" and then "cd"; the first candidate with a thostel row
    // wins.
    const int dot = login.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        candidates.append(login.mid(dot + 1));
    for (const QString &candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        QSqlQuery hostel(probe);
        hostel.prepare(QStringLiteral("SELECT hostel_id, hostel, name FROM thostel WHERE login_name=?"));
        hostel.addBindValue(candidate);
        if (!hostel.exec() || !hostel.next())
            continue;
        // The hostel column is used, else the name column, followed by the id in brackets, e.g.
        // "Seaview [12]".
        QString text = hostel.value(1).toString().trimmed();
        if (text.isEmpty())
            text = hostel.value(2).toString().trimmed();
        return text + QStringLiteral(" [") + hostel.value(0).toString() + QStringLiteral("]");
    }
    return QString();
}

bool DlgSelectLocalDB::isValidDbName(const QString &name)
{
    // 1 to 40 characters: a letter or digit first, then letters, digits or '-'. '_' is never
    // allowed, which matches listDatabases skipping names that contain it.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9-]{0,39}$"));
    return pattern.match(name).hasMatch();
}

void DlgSelectLocalDB::addDatabaseItem(const QString &name, const QString &description)
{
    // The description comes first and the name after the dash; comparisons always use the bare
    // name stored under Qt::UserRole.
    QString text = description.isEmpty() ? tr("(no hostel data yet)") : description;
    text += QStringLiteral("   -   ") + name;
    QString toolTip = tr("Start link: -d %1").arg(name);
    if (name == defaultName()) {
        text += QLatin1Char(' ') + tr("(default)");
        toolTip = tr("Default database (start without -d)");
    }
    auto *item = new QListWidgetItem(text, databaseList);
    item->setData(Qt::UserRole, name);
    item->setToolTip(toolTip);
}

void DlgSelectLocalDB::updateStartButton()
{
    // E.g. a countdown of 5 shows "Start (5)", and after the first tick "Start (4)".
    startButton->setText(secondsLeft >= 1 ? tr("Start (%1)").arg(secondsLeft) : tr("Start"));
}

void DlgSelectLocalDB::stopCountdown()
{
    // Returns at once once the countdown has stopped, so the buttons may call this whether or not
    // a countdown ever ran.
    if (!countdownTimer.isActive())
        return;
    countdownTimer.stop();
    secondsLeft = 0;
    qApp->removeEventFilter(this);
    updateStartButton();
}

void DlgSelectLocalDB::slotTimeout()
{
    // With a countdown of 3, the first two ticks show 2 and 1, and the third reaches 0 and
    // accepts, three seconds after opening.
    --secondsLeft;
    if (secondsLeft >= 1) {
        updateStartButton();
        return;
    }
    stopCountdown();
    accept();
}

void DlgSelectLocalDB::slotNewDB()
{
    // Stopped first so that the timer cannot accept the dialog while the input prompt is open.
    stopCountdown();
    QString text;
    // Any result from DlgInput::ask other than 1 leaves the list unchanged.
    if (DlgInput::ask(1, text, tr("New database"), tr("Name of the new local database (letters, digits and '-'):"),
                      QString()) != 1)
        return;
    const QString name = text.trimmed();
    if (!isValidDbName(name)) {
        showMessage(tr("Invalid name for a local database."), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // The comparison ignores case, so "Main" and "main" become one entry. Nothing is created on
    // disk here; the item only names the database to start.
    for (int row = 0; row < databaseList->count(); ++row) {
        if (databaseList->item(row)->data(Qt::UserRole).toString().compare(name, Qt::CaseInsensitive) == 0) {
            databaseList->setCurrentRow(row);
            return;
        }
    }
    addDatabaseItem(name, tr("(new database)"));
    databaseList->setCurrentRow(databaseList->count() - 1);
}

void DlgSelectLocalDB::slotDemo()
{
    stopCountdown();
    demoChosen = true;
    accept();
}

void DlgSelectLocalDB::slotItemDoubleClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    databaseList->setCurrentItem(item);
    accept();
}

bool DlgSelectLocalDB::isInsideDialog(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && (widget == this || isAncestorOf(widget));
}

bool DlgSelectLocalDB::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only presses, keys and wheel turns stop the countdown; mouse moves and focus changes do not.
    const bool userInput = type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel;
    if (userInput && countdownTimer.isActive() && isInsideDialog(watched))
        stopCountdown();
    // The event is always passed on, so the filter never swallows input.
    return QDialog::eventFilter(watched, event);
}
