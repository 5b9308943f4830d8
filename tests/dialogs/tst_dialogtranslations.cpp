/*
 * Checks, for each start-up dialog class in German and in English, that every text the class
 * translates has a non-empty translation and keeps any %1 or (*) mark it contains. The keys come
 * from two places, both found through the SELVARIN_SOURCE_DIR environment variable: the tr("...")
 * literals in the class's source under app/, and the <string> elements of its form under forms/.
 * The data function builds one row per language and class, fourteen rows in all.
 */
#include "clTestTranslator.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
const QStringList dialogClasses{
    QStringLiteral("DlgAboutSelvarin"), QStringLiteral("DlgAdminSpecial"),
    QStringLiteral("DlgCheckUpdate"),   QStringLiteral("DlgChooseDB"),
    QStringLiteral("DlgDecrypt"),       QStringLiteral("DlgLanguage"),
    QStringLiteral("DlgLocalSettings")};

QString sourceFile(const QString &relative)
{
    // The root is read from the environment when the test runs. If the variable is unset, the path
    // becomes '/' followed by the relative part.
    return QString::fromLocal8Bit(qgetenv("SELVARIN_SOURCE_DIR")) + QLatin1Char('/') + relative;
}

QString readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty string, so it adds no keys, and the size check
    // in the test then fails.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The texts a class translates: its tr() keys and its form's strings (the
// ones not marked as untranslated).
QStringList keysOf(const QString &className)
{
    QStringList keys;
    // Captures the literal between tr(" and ") and allows escaped characters inside it. A tr call
    // with a second argument does not match, because the closing quote must be followed at once by
    // ')'.
    const QRegularExpression code(QStringLiteral("\\btr\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)"));
    auto it = code.globalMatch(readAll(sourceFile(QStringLiteral("app/") + className + QStringLiteral(".cpp"))));
    while (it.hasNext())
        keys << it.next().captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\""));
    // Any element text without a '<' counts, whatever property it belongs to.
    const QRegularExpression form(QStringLiteral("<string>([^<]+)</string>"));
    it = form.globalMatch(readAll(sourceFile(QStringLiteral("forms/") + className + QStringLiteral(".ui"))));
    while (it.hasNext()) {
        QString text = it.next().captured(1);
        // &quot; is decoded before &amp;, so &amp;quot; ends as the text &quot; and not as a
        // quote.
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        keys << text;
    }
    // A text found in both the code and the form is checked only once.
    keys.removeDuplicates();
    return keys;
}
}

// Every text of the start-up dialogs has a German and an English
// translation, with its placeholders kept.
class tst_DialogTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyTranslated_data();
    void everyKeyTranslated();
};

void tst_DialogTranslations::everyKeyTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("className");
    // Row names combine both values, e.g. "de DlgChooseDB".
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        for (const QString &className : dialogClasses)
            QTest::newRow(qPrintable(language + QLatin1Char(' ') + className)) << language << className;
    }
}

void tst_DialogTranslations::everyKeyTranslated()
{
    QFETCH(QString, language);
    QFETCH(QString, className);
    clTestTranslator translator(language);
    QVERIFY(translator.isLoaded());
    const QStringList keys = keysOf(className);
    // Requiring more than two keys means a wrong source folder or a scan that finds almost nothing
    // fails here, instead of passing with no keys checked.
    QVERIFY(keys.size() > 2);
    for (const QString &key : keys) {
        // Looked up in the class's context with the key as UTF-8 bytes. An empty result counts as
        // untranslated.
        const QString text = translator.text(qPrintable(className), key.toUtf8().constData());
        QVERIFY2(!text.isEmpty(), qPrintable(className + QStringLiteral(": ") + key));
        // A mark is required in the translation only when the source text has it. For example, a
        // key "Version %1" needs %1 in its translation.
        for (const QString &mark : {QStringLiteral("%1"), QStringLiteral("(*)")}) {
            if (key.contains(mark))
                QVERIFY2(text.contains(mark), qPrintable(key));
        }
    }
}

QTEST_GUILESS_MAIN(tst_DialogTranslations)
#include "tst_dialogtranslations.moc"
