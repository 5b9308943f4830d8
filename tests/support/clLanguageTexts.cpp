/*
 * Finds words of the wrong language in a window. The constructor reads every translation of the
 * German and English translator sources into two sets. shownTexts collects what a window shows in
 * words; foreignTexts checks each of those texts, in several trimmed forms, against the two sets.
 */
#include "clLanguageTexts.h"

#include "clTestReplica.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>

namespace {

// Caps the rows read from each column of a list or table.
constexpr int mostRowsRead = 50;

QSet<QString> translationsOf(const QString &language)
{
    QSet<QString> texts;
    QFile file(clTestReplica::sourceDir() + QStringLiteral("/resources/selvarin6_") + language
               + QStringLiteral(".ts"));
    // A missing file gives an empty set, which makes isLoaded false.
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Only the texts of translation elements are kept, trimmed, without empty ones.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("translation")) {
            const QString text = xml.readElementText().trimmed();
            if (!text.isEmpty())
                texts.insert(text);
        }
    }
    return texts;
}

// The text itself and the text without the marks windows add to it.
QStringList candidates(const QString &shown)
{
    // HTML is turned into plain text first, and a trailing " *" is cut off; "Guest: 12 *" becomes
    // "Guest: 12", whose forms are "Guest: 12" and "Guest".
    QString text = QTextDocumentFragment::fromHtml(shown).toPlainText().trimmed();
    if (text.endsWith(QLatin1String(" *")))
        text.chop(2);
    QStringList forms{text.trimmed()};
    // For each mark found, the part before its first occurrence is one more form.
    for (const QString &mark : {QStringLiteral(": "), QStringLiteral(" ("), QStringLiteral(" /")}) {
        if (text.contains(mark))
            forms << text.section(mark, 0, 0).trimmed();
    }
    return forms;
}

void addItemView(const QAbstractItemView *view, QStringList &texts)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    // Each column's header and then its cells, at most 50 rows deep.
    for (int column = 0; column < model->columnCount(); ++column) {
        texts << model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < qMin(model->rowCount(), mostRowsRead); ++row)
            texts << model->index(row, column).data().toString();
    }
}

} // namespace

clLanguageTexts::clLanguageTexts()
    : m_german(translationsOf(QStringLiteral("de")))
    , m_english(translationsOf(QStringLiteral("en")))
{
}

QStringList clLanguageTexts::foreignTexts(const QString &language, const QStringList &shown) const
{
    // Any language other than "de" is treated as English.
    const bool german = language == QLatin1String("de");
    const QSet<QString> &own = german ? m_german : m_english;
    const QSet<QString> &other = german ? m_english : m_german;
    QStringList foreign;
    for (const QString &text : shown) {
        for (const QString &form : candidates(text)) {
            // Single letters and numbers belong to no language.
            if (form.size() > 2 && other.contains(form) && !own.contains(form)) {
                foreign << text;
                break;
            }
        }
    }
    // A text shown twice is reported once.
    foreign.removeDuplicates();
    return foreign;
}

QStringList clLanguageTexts::shownTexts(const QWidget *window)
{
    QStringList texts{window->windowTitle()};
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        // Widgets hidden inside the window are skipped.
        if (!widget->isVisibleTo(window))
            continue;
        // The first matching class decides which texts a widget gives, so each widget is read one
        // way only.
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text() << button->toolTip();
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << group->title();
        else if (const auto *line = qobject_cast<const QLineEdit *>(widget))
            texts << line->placeholderText();
        else if (const auto *box = qobject_cast<const QComboBox *>(widget)) {
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        } else if (const auto *tabs = qobject_cast<const QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        } else if (const auto *view = qobject_cast<const QAbstractItemView *>(widget)) {
            addItemView(view, texts);
        }
    }
    // Empty titles, tooltips and cells are dropped.
    texts.removeAll(QString());
    return texts;
}
