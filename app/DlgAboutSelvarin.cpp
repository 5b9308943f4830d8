#include "DlgAboutSelvarin.h"

#include "DlgUserLogin.h"
#include "SelvarinApplication.h"
#include "clDB.h"
#include "clMsgBox.h"
#include "clUserIdentity.h"
#include "moCommon.h"
#include "shownDate.h"
#include "ui_DlgAboutSelvarin.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

DlgAboutSelvarin::DlgAboutSelvarin(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgAboutSelvarin)
{
    ui->setupUi(this);
    fill();
}

DlgAboutSelvarin::~DlgAboutSelvarin()
{
    delete ui;
}

// The stored value is the name, one separator and the 32-character id; a
// value too short to hold an id is all name.
QString DlgAboutSelvarin::stationNamePart(const QString &storedStation)
{
    if (storedStation.size() < stationIdLength + 1)
        return storedStation;
    return storedStation.left(storedStation.size() - stationIdLength - 1);
}

QString DlgAboutSelvarin::stationIdPart(const QString &storedStation)
{
    return storedStation.right(stationIdLength);
}

// The build's stamp leads the version information in the compiler's form
// ("Dec 15 2026 02:02:20"); a person reads it in the language's form.
QString DlgAboutSelvarin::shownBuildTime(const QString &versionInfo)
{
    const QStringList words = versionInfo.simplified().split(QLatin1Char(' '));
    const QDateTime built = QLocale::c().toDateTime(QStringList(words.mid(0, 4)).join(QLatin1Char(' ')),
                                                    QStringLiteral("MMM d yyyy HH:mm:ss"));
    if (!built.isValid())
        return versionInfo;
    return (QStringList{shownDateTime(built)} + words.mid(4)).join(QLatin1Char(' '));
}

void DlgAboutSelvarin::fill()
{
    moCommon *common = moCommon::instance();
    clDB *db = clDB::instance();
    ui->labelVersion->setText(QStringLiteral("Version ") + common->displayVersion());
    ui->labelBuildTime->setText(tr("%1 built %2").arg(common->shortVersion(), shownBuildTime(common->versionInfo())));
    const QString station = db ? db->get_Value(QStringLiteral("station_name")) : QString();
    ui->labelLogin->setText(db ? db->get_Value(QStringLiteral("login_name")) : QString());
    stationName = stationNamePart(station);
    ui->lineEditStation->setText(stationName);
    ui->labelStationId->setText(stationIdPart(station));
    ui->lineEditLocalFolder->setText(db ? db->m_LocalFolder : QString());
    ui->lineEditStation->setEnabled(mayRenameStation());
}

// The test counts as activity of the logged-in user.
bool DlgAboutSelvarin::mayRenameStation() const
{
    const QString right = QStringLiteral("ChangePaymentTime");
    SelvarinApplication *app = SelvarinApplication::instance();
    if (app && app->userLogin)
        return app->userLogin->HasRight(right, true);
    const clUserIdentity *user = clUserIdentity::current();
    clDB *db = clDB::instance();
    return user && db && user->GetUserId() > 0 && db->UserHasRight(user->GetUserId(), right);
}

// A disabled station field hands its clicks on to the dialog; they must not
// close it any more than clicks into an enabled field do.
void DlgAboutSelvarin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isClosingPress(event->pos()))
        return;
    const QString newName = ui->lineEditStation->text();
    clDB *db = clDB::instance();
    if (db && newName != stationName && !newName.isEmpty()) {
        db->set_Value(QStringLiteral("station_name"),
                      newName + QLatin1Char(' ') + ui->labelStationId->text(), false);
        showMessage(tr("new StationName is '%1'").arg(newName), QMessageBox::Information,
                    QMessageBox::Ok, QString());
    }
    close();
}

bool DlgAboutSelvarin::isClosingPress(const QPoint &position) const
{
    const QWidget *target = childAt(position);
    return !qobject_cast<const QLineEdit *>(target) && !qobject_cast<const QPushButton *>(target);
}

// The field can be selected and copied, not changed.
void DlgAboutSelvarin::on_lineEditLocalFolder_textChanged(const QString &text)
{
    clDB *db = clDB::instance();
    const QString folder = db ? db->m_LocalFolder : QString();
    if (text != folder)
        ui->lineEditLocalFolder->setText(folder);
}

void DlgAboutSelvarin::on_pushButtonOpenLocalFolder_clicked()
{
    const QString folder = ui->lineEditLocalFolder->text();
    moCommon::instance()->openWithDesktop(QUrl::fromLocalFile(folder),
                                          tr("NoFileManagerForFolder %1")
                                              .arg(QDir::toNativeSeparators(folder)));
}
