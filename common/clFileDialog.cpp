/*
 * A file dialog that always uses Qt's own widgets in detail view. A proxy model rewrites the date
 * column so modification times appear in the program's date form. The name column stretches, the
 * other columns size to their contents, and the dialog has a least width. chooseFile shows it
 * modally for one existing file.
 */
#include "clFileDialog.h"

#include "shownDate.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>

namespace {

// The modification-date column of QFileSystemModel; the proxy replaces only its display text.
const int dateColumn = 3;
const int leastWidth = 760;

// The file system model writes its dates in the system's form, which need
// not be the program's.
class ShownDateProxyModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() == dateColumn)
            return shownDateTime(files->lastModified(mapToSource(index)));
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

clFileDialog::clFileDialog(QWidget *parent, const QString &caption, const QString &directory,
                           const QString &filter)
    : QFileDialog(parent, caption, directory, filter)
{
    // Proxy models and the header lookup below work only on the non-native dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    setProxyModel(new ShownDateProxyModel(this));
    setViewMode(QFileDialog::Detail);
    // If no view has this object name, the columns keep their default sizing.
    if (auto *details = findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    resize(qMax(width(), leastWidth), height());
}

QString clFileDialog::chooseFile(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter)
{
    clFileDialog dialog(parent, caption, directory, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // An empty string when no file was selected.
    return dialog.selectedFiles().value(0);
}
