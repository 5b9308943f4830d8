/*
 * Builds one data row for each image path that a source or form file names, then checks each row
 * in its own test run. The data function reads every *.cpp, *.h and *.ui file under the listed
 * folders of SELVARIN_SOURCE_DIR and matches two patterns against its text. The test function then
 * looks the path up among the linked resources and loads it. A failing row therefore names both
 * the file that mentions the image and the missing path.
 */
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

// Every embedded image that a form or the program's code names is linked
// into the program: a missing one leaves a button blank.
class tst_ResourcePaths : public QObject
{
    Q_OBJECT

private slots:
    void everyNamedImageExists_data();
    void everyNamedImageExists();
};

void tst_ResourcePaths::everyNamedImageExists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("where");
    const QDir source(qEnvironmentVariable("SELVARIN_SOURCE_DIR"));
    // Fails at once when the environment variable is unset or wrong, instead of quietly finding no
    // files.
    QVERIFY(source.exists(QStringLiteral("forms")));
    // A full resource path, or a bare image name handed to a helper that
    // puts ":/images/" in front (the toolbar's).
    static const QRegularExpression fullPath(QStringLiteral(":/[A-Za-z0-9_/.-]+\\.png"));
    // Only a quoted name of letters, digits and underscores ending in .png matches: "save.png"
    // gives the row path ":/images/save.png", and captured(1) drops the quotes.
    static const QRegularExpression bareName(QStringLiteral("\"([A-Za-z0-9_]+\\.png)\""));
    const QStringList folders{QStringLiteral("app"),      QStringLiteral("common"),
                              QStringLiteral("data"),     QStringLiteral("net"),
                              QStringLiteral("mainwindow"), QStringLiteral("grid"),
                              QStringLiteral("reservation"), QStringLiteral("payments"),
                              QStringLiteral("groups"),   QStringLiteral("guests"),
                              QStringLiteral("reports"),  QStringLiteral("forms")};
    // Counts rows over all files.
    int found = 0;
    for (const QString &folder : folders) {
        QDirIterator files(source.filePath(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            const QString where = source.relativeFilePath(file.fileName());
            // A set, so a path named several times in one file gives one row. The same path named
            // in two files still gives two rows, with different names.
            QSet<QString> paths;
            for (auto it = fullPath.globalMatch(text); it.hasNext();)
                paths.insert(it.next().captured(0));
            for (auto it = bareName.globalMatch(text); it.hasNext();)
                paths.insert(QStringLiteral(":/images/") + it.next().captured(1));
            for (const QString &path : qAsConst(paths)) {
                QTest::addRow("%s %s", qPrintable(where), qPrintable(path)) << path << where;
                ++found;
            }
        }
    }
    // More than 30 rows guards against a pattern or folder list that matches nothing, which would
    // otherwise pass with zero rows.
    QVERIFY(found > 30);
}

void tst_ResourcePaths::everyNamedImageExists()
{
    QFETCH(QString, path);
    QFETCH(QString, where);
    QVERIFY2(QFileInfo::exists(path), qPrintable(where + QStringLiteral(" names ") + path));
    // A file can exist yet not decode as an image, and QImage is then null.
    QVERIFY2(!QImage(path).isNull(), qPrintable(path + QStringLiteral(" is no image")));
}

QTEST_MAIN(tst_ResourcePaths)
#include "tst_resourcepaths.moc"
