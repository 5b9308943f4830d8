#pragma once

#include "clRecordChange.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVector>

namespace Ui {
class DlgRecordChanges;
}

// Asks what to do with a record another station changed since this one read
// it: the differences are listed field by field, and the user keeps this
// version (overwriting the other), takes the other version, or goes back.
class DlgRecordChanges : public QDialog
{
    Q_OBJECT

public:
    enum Choice { GoBack = 0, Overwrite = 1, TakeTheirs = 2 };

    explicit DlgRecordChanges(QWidget *parent = nullptr);
    ~DlgRecordChanges() override;

    // Each side, when given, names the station and time of its version.
    // storedHere: the version the server keeps was stored by this station,
    // so the window speaks of it as the server's, not another station's.
    void showChanges(const QString &explanation, const QList<clRecordChange> &changes,
                     const QString &theirSide = QString(), const QString &mySide = QString(),
                     bool storedHere = false);
    Choice choice() const { return m_choice; }
    // Buttons that say what keeping this version or taking the other does
    // here (cancel anyway, delete anyway, ...); an empty text keeps the
    // button's own.
    void setChoiceTexts(const QString &overwrite, const QString &takeTheirs);

    // Closing the window or Escape goes back.
    static Choice execChoose(QWidget *parent, const QString &explanation,
                             const QList<clRecordChange> &changes, const QString &theirSide = QString(),
                             const QString &mySide = QString(), const QString &overwriteText = QString(),
                             const QString &takeTheirsText = QString(), bool storedHere = false);

private slots:
    void on_pushButtonOverwrite_clicked();
    void on_pushButtonTakeTheirs_clicked();
    void on_pushButtonBack_clicked();

private:
    void setHeaders(bool stacked);
    void fitToColumns();
    int measure(QVector<int> &wanted, QVector<int> &least) const;
    int widestWord(int column) const;
    void setColumnWidths(const QVector<int> &wanted, const QVector<int> &least, int room);

    Ui::DlgRecordChanges *ui;
    Choice m_choice = GoBack;
    // The station and time of the other version and of this one.
    QStringList m_sides;
    bool m_storedHere = false;
};
