#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

// The program's texts in German and in English, read from the translator
// sources, for tests that look for words of one language in a window that
// shows the other:
//
//     clLanguageTexts texts;
//     QVERIFY(texts.isLoaded());
//     const QStringList english = texts.foreignTexts("de", clLanguageTexts::shownTexts(window));
//     QVERIFY2(english.isEmpty(), qPrintable(english.join(" | ")));
class clLanguageTexts
{
public:
    clLanguageTexts();

    bool isLoaded() const { return !m_german.isEmpty() && !m_english.isEmpty(); }
    // Every translation of a language ("de" or "en").
    const QSet<QString> &texts(const QString &language) const
    {
        return language == QLatin1String("de") ? m_german : m_english;
    }

    // The shown texts that are the program's words in the other language
    // than the given one ("de" or "en") and not in this one. A text counts
    // also with the marks the windows add: " *" of a changed record, a
    // number or name after ": " or in brackets.
    QStringList foreignTexts(const QString &language, const QStringList &shown) const;

    // What a window shows a user in words: its title, the texts of its
    // visible labels, buttons, group boxes, tabs and placeholders, every
    // entry of its visible lists and the headers and cells of its visible
    // tables.
    static QStringList shownTexts(const QWidget *window);

private:
    QSet<QString> m_german;
    QSet<QString> m_english;
};
