#pragma once

#include <QFileDialog>

// The program's own file dialog (never the desktop's, which knows nothing of
// the program's language): Qt's texts in the program's language, the files'
// dates in the program's date form, and every column wide enough for its
// title and its entries.
class clFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    clFileDialog(QWidget *parent, const QString &caption, const QString &directory = QString(),
                 const QString &filter = QString());

    // The chosen existing file, or an empty text when none was chosen.
    static QString chooseFile(QWidget *parent, const QString &caption, const QString &directory,
                              const QString &filter);
};
