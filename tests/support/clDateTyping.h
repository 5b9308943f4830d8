#pragma once

#include <QLocale>
#include <QString>

class QLineEdit;
class QWidget;

// A date typed into a date field of a dialog the way a receptionist types
// it: a click on the day (the field selects it) or the whole text selected
// with Ctrl+A, then the keys, then Enter or Tab.
namespace clDateTyping {

enum Entry { ClickDay, SelectAll };

// The text part of a date field (clDateEditWithPopup).
QLineEdit *textOf(QWidget *dateField);
// A click on the character at a position of a line edit's text.
void clickAtCharacter(QLineEdit *edit, int position);
void type(QWidget *dateField, Entry entry, const QString &keys, bool leaveByTab);
// Shows a plain window of the program over the others and gives it the
// focus, as a message or another editor coming up does; false when it did
// not become the active window.
bool showAnotherWindow(QWidget &other);
// The locale the program sets for its language ("de" or "en").
QLocale localeOf(const QString &language);

// The program's locale and language while it lives, as the language
// switch sets them; the ones before come back at its end.
class LanguageLocale
{
public:
    explicit LanguageLocale(const QString &language);
    ~LanguageLocale();

private:
    QLocale m_before;
    QString m_languageBefore;
};

} // namespace clDateTyping
