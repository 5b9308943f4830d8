/*
 * Types dates into date fields the way a receptionist does: a click on the field's first character
 * or a select-all, the keys, then Tab or Return. LanguageLocale switches the default locale and
 * the program's language for its lifetime and restores both on destruction.
 */
#include "clDateTyping.h"

#include "moCommon.h"

#include <QLineEdit>
#include <QtTest>

namespace clDateTyping {

QLineEdit *textOf(QWidget *dateField)
{
    // The line edit named "dateEdit" inside the field; null for a null field or when there is
    // none.
    return dateField ? dateField->findChild<QLineEdit *>(QStringLiteral("dateEdit")) : nullptr;
}

void clickAtCharacter(QLineEdit *edit, int position)
{
    const QFontMetrics metrics = edit->fontMetrics();
    const QString text = edit->text();
    // A line edit keeps two pixels between its frame and its text.
    const int x = edit->contentsRect().left() + edit->textMargins().left() + 2
        + metrics.horizontalAdvance(text.left(position)) + metrics.horizontalAdvance(text.at(position)) / 2;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(x, edit->height() / 2));
}

void type(QWidget *dateField, Entry entry, const QString &keys, bool leaveByTab)
{
    QLineEdit *edit = textOf(dateField);
    QVERIFY(edit);
    QVERIFY(edit->isVisible());
    // Both languages show the day first.
    clickAtCharacter(edit, 0);
    if (entry == SelectAll)
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, keys);
    QTest::keyClick(edit, leaveByTab ? Qt::Key_Tab : Qt::Key_Return);
}

bool showAnotherWindow(QWidget &other)
{
    other.setWindowTitle(QStringLiteral("another window"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    // True only when the window became the active one within qWaitForWindowActive's wait.
    return QTest::qWaitForWindowActive(&other);
}

QLocale localeOf(const QString &language)
{
    // "de" gives German in Germany; any other text gives English in the United Kingdom.
    return language == QLatin1String("de") ? QLocale(QLocale::German, QLocale::Germany)
                                           : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

// m_before is default-constructed before this body runs, so it holds the default locale from
// before setDefault below.
LanguageLocale::LanguageLocale(const QString &language)
    : m_languageBefore(moCommon::instance()->language())
{
    QLocale::setDefault(localeOf(language));
    moCommon::instance()->setLanguage(language);
}

LanguageLocale::~LanguageLocale()
{
    QLocale::setDefault(m_before);
    moCommon::instance()->setLanguage(m_languageBefore);
}

} // namespace clDateTyping
