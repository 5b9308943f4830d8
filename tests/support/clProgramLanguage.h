#pragma once

#include "clDateTyping.h"
#include "clTestTranslator.h"

#include <QString>
#include <QStringList>
#include <QTranslator>

// The program speaking one of its languages ("de" or "en") while it lives,
// as Tools → Languages makes it speak: its own texts, Qt's own (the standard
// buttons of the forms) and the language's locale. The language before comes
// back at its end.
//
//     QFETCH(QString, language);
//     const clProgramLanguage speaking(language);
//     QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
class clProgramLanguage
{
public:
    explicit clProgramLanguage(const QString &language);
    ~clProgramLanguage();

    clProgramLanguage(const clProgramLanguage &) = delete;
    clProgramLanguage &operator=(const clProgramLanguage &) = delete;

    bool isLoaded() const { return m_translator.isLoaded(); }
    QString path() const { return m_translator.path(); }

    // The program's languages, as a test's rows name them.
    static QStringList languages() { return {QStringLiteral("de"), QStringLiteral("en")}; }

private:
    clDateTyping::LanguageLocale m_locale;
    QTranslator m_qt;
    bool m_qtInstalled = false;
    clTestTranslator m_translator;
};

// The keys a busy desk presses by habit on a question (Enter, keypad Enter,
// Space, Escape) in each of the program's languages: the columns "language"
// and "key", one row for each pair ("de, Enter"). With a first day, a column
// "dayOffset" gives each row days of its own: the first day, then every
// daysApart days on.
void addLanguageKeyRows(int firstDay = -1, int daysApart = 0);
