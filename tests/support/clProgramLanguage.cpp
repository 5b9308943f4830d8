/*
 * Puts the program into one language for the life of a test and fills a test's data table with a
 * row for each language and answer key. The constructor loads and installs Qt's base translations
 * and then the program's own, and the destructor removes both again.
 */
#include "clProgramLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTest>

// Members are built in declaration order, so m_locale takes the language before either translator
// is loaded, and it is destroyed last.
clProgramLanguage::clProgramLanguage(const QString &language)
    : m_locale(language)
{
    // Installed first, as the program does, so that the program's own texts
    // are asked before Qt's.
    if (m_qt.load(QStringLiteral("qtbase_") + language, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
    // When this load fails nothing is installed, and isLoaded() reports it for the test to check.
    if (m_translator.load(language))
        m_translator.install();
}

clProgramLanguage::~clProgramLanguage()
{
    m_translator.remove();
    // Qt's translator is removed only when installing it succeeded.
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
}

// With two languages and four keys this adds eight rows. With firstDay 3 and daysApart 2, the
// German rows get 3, 5, 7 and 9 and the English rows 11 to 17.
void addLanguageKeyRows(int firstDay, int daysApart)
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("key");
    // The same condition guards the value further down, so each row has exactly as many values as
    // the table has columns.
    if (firstDay >= 0)
        QTest::addColumn<int>("dayOffset");
    const QList<std::pair<int, const char *>> keys = {{Qt::Key_Return, "Enter"},
                                                      {Qt::Key_Enter, "keypad Enter"},
                                                      {Qt::Key_Space, "Space"},
                                                      {Qt::Key_Escape, "Escape"}};
    int day = firstDay;
    for (const QString &language : clProgramLanguage::languages()) {
        for (const auto &key : keys) {
            QTestData &row = QTest::addRow("%s, %s", qPrintable(language), key.second) << language << key.first;
            if (firstDay >= 0)
                row << day;
            day += daysApart;
        }
    }
}
