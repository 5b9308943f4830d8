/*
 * Checks that opening or printing a saved file, when no program on the search path can take it,
 * tells the user exactly once, naming the file and its folder. Both data rows run the same body.
 * The body empties PATH, unsets BROWSER and swaps in a recording answer provider. It then calls
 * the desk singleton and restores the provider and PATH before any comparison.
 */
#include "clDocumentDesk.h"
#include "clMessageQuestion.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// A saved document that no program takes: the user is told its name and
// the folder it waits in.
class tst_DocumentDesk : public QObject
{
    Q_OBJECT

private slots:
    void documentWithoutProgramIsTold_data();
    void documentWithoutProgramIsTold();
};

void tst_DocumentDesk::documentWithoutProgramIsTold_data()
{
    QTest::addColumn<bool>("print");
    QTest::newRow("open") << false;
    QTest::newRow("print") << true;
}

void tst_DocumentDesk::documentWithoutProgramIsTold()
{
    QFETCH(bool, print);
    QTemporaryDir folder;
    // The file only has to exist; it stays empty, and the message is later searched for this exact
    // name.
    const QString path = folder.filePath(QStringLiteral("20261213-101500-000_list.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // No viewer, browser or print program can be found.
    QTemporaryDir empty;
    const QByteArray searchPath = qgetenv("PATH");
    // PATH now names one fresh empty folder, so any lookup finds nothing; the old value is kept to
    // be put back.
    qputenv("PATH", QFile::encodeName(empty.path()));
    qunsetenv("BROWSER");
    QStringList told;
    // Every question raised is recorded instead of shown and answered with Ok, so the call never
    // blocks on a dialog.
    setMessageAnswerProvider([&told](const clMessageQuestion &question) {
        told << question.text;
        return int(QMessageBox::Ok);
    });
    if (print)
        clDocumentDesk::current().printFile(path);
    else
        clDocumentDesk::current().openFile(path);
    // Hook and PATH are restored before the checks, because a failing QCOMPARE returns at once and
    // would otherwise leave them changed.
    setMessageAnswerProvider(clMessageAnswerProvider());
    qputenv("PATH", searchPath);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("20261213-101500-000_list.pdf")), qPrintable(told.first()));
    QVERIFY2(told.first().contains(QDir::toNativeSeparators(folder.path())), qPrintable(told.first()));
}

QTEST_MAIN(tst_DocumentDesk)
#include "tst_documentdesk.moc"
