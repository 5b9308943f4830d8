#include "clDateEditWithPopup.h"
#include "clTestTranslator.h"
#include "moCommon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QUiLoader>
#include <QtTest>

// Every form of the program opened at its own size in German and in English,
// in the program's own font: no label, button or group title may be cut. A
// form that is too small for its texts must grow (through its layout), not
// cut them.
//
// The forms are checked with the texts they carry. A label the code fills
// at run time keeps a sample text in its form that is as long as what it
// shows, so that it is measured too.
namespace {

// The program's own widgets, built as the Qt class each extends: what they
// add does not change how much room their texts get. The date field is
// built as it is, since its own parts share the room it gets.
class clFormLoader : public QUiLoader
{
public:
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (className == QLatin1String("clDateEditWithPopup")) {
            auto *field = new clDateEditWithPopup(parent);
            field->setObjectName(name);
            return field;
        }
        static const QHash<QString, QString> bases = {
            {QStringLiteral("clLineEdit"), QStringLiteral("QLineEdit")},
            {QStringLiteral("clComboBox"), QStringLiteral("QComboBox")},
            {QStringLiteral("clComboBoxAlphabetical"), QStringLiteral("QComboBox")},
            {QStringLiteral("clComboBoxFindText"), QStringLiteral("QComboBox")},
            {QStringLiteral("EditGuestReservationsView"), QStringLiteral("QTableView")}};
        return QUiLoader::createWidget(bases.value(className, className), parent, name);
    }
};

} // namespace

class tst_FormElision : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsFit_data();
    void textsFit();

private:
    static QStringList cutTexts(QWidget *form);
    static void cutTextsOfPage(QWidget *page, QStringList &cut);
    static void showPage(QWidget *page);
    static bool isCut(QWidget *widget, QString &text);
    static bool isDateCut(clDateEditWithPopup *field, QString &text);
};

void tst_FormElision::initTestCase()
{
    qApp->setFont(moCommon::instance()->baseFont());
}

void tst_FormElision::textsFit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("form");
    const QDir forms(qEnvironmentVariable("SELVARIN_SOURCE_DIR") + QStringLiteral("/forms"));
    const QStringList files = forms.entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        for (const QString &form : files)
            QTest::newRow(qPrintable(language + QLatin1Char(' ') + form)) << language << forms.filePath(form);
    }
}

void tst_FormElision::textsFit()
{
    QFETCH(QString, language);
    QFETCH(QString, form);
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();
    // As the program does on a language switch: dates in the language's form.
    const QLocale programLocale = QLocale();
    QLocale::setDefault(language == QLatin1String("de") ? QLocale(QLocale::German, QLocale::Germany)
                                                        : QLocale(QLocale::English, QLocale::UnitedKingdom));
    const auto restoreLocale = qScopeGuard([&programLocale] { QLocale::setDefault(programLocale); });
    QFile file(form);
    QVERIFY(file.open(QIODevice::ReadOnly));
    clFormLoader loader;
    std::unique_ptr<QWidget> widget(loader.load(&file));
    QVERIFY2(widget, qPrintable(loader.errorString()));
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    const QStringList cut = cutTexts(widget.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// Each page of a tab or stack (a tab widget keeps its pages in a stack) is
// shown in turn, as the user would open it: only a shown page is laid out.
QStringList tst_FormElision::cutTexts(QWidget *form)
{
    QStringList cut;
    cutTextsOfPage(form, cut);
    for (QStackedWidget *stack : form->findChildren<QStackedWidget *>()) {
        for (int page = 0; page < stack->count(); ++page) {
            showPage(stack->widget(page));
            cutTextsOfPage(stack->widget(page), cut);
        }
    }
    cut.removeDuplicates();
    return cut;
}

// Makes a page current in its stack and in every stack around it.
void tst_FormElision::showPage(QWidget *page)
{
    for (QWidget *child = page; child->parentWidget(); child = child->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(child->parentWidget()))
            stack->setCurrentWidget(child);
    }
    QApplication::processEvents();
}

void tst_FormElision::cutTextsOfPage(QWidget *page, QStringList &cut)
{
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        QString text;
        if (widget->isVisible() && isCut(widget, text))
            cut << widget->objectName() + QStringLiteral(" \"") + text + QLatin1Char('"');
    }
}

// A text is cut when it needs more room than its widget gives it: a label
// its size hint (a wrapped label the height its width gives it), a check box
// or radio button its size hint, a button its text and icon inside the
// style's frame, a group box its title. One line is measured across only:
// the forms give a line 16 pixels, which holds the letters though the
// font's line height, with its leading, is a pixel or two more.
bool tst_FormElision::isCut(QWidget *widget, QString &text)
{
    if (auto *field = qobject_cast<clDateEditWithPopup *>(widget))
        return isDateCut(field, text);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        text = label->text();
        if (text.isEmpty())
            return false;
        if (label->wordWrap())
            return label->heightForWidth(label->width()) > label->height();
        return label->sizeHint().width() > label->width();
    }
    if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget)) {
        auto *button = static_cast<QAbstractButton *>(widget);
        text = button->text();
        return !text.isEmpty() && button->sizeHint().width() > button->width();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        // A tool button that shows only its icon shows no text to cut.
        auto *tool = qobject_cast<QToolButton *>(widget);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return false;
        text = button->text();
        if (text.isEmpty())
            return false;
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const int needed = button->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + icon;
        return needed > contents.width();
    }
    if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        text = group->title();
        return !text.isEmpty() && group->minimumSizeHint().width() > group->width();
    }
    return false;
}

// A date field is cut when a date with two-digit day and month and a full
// year needs more room than its text area leaves beside the calendar button.
// A line edit keeps two pixels on each side of its text.
bool tst_FormElision::isDateCut(clDateEditWithPopup *field, QString &text)
{
    field->setDate(QDate(1967, 8, 31));
    auto *line = field->findChild<QLineEdit *>(QStringLiteral("dateEdit"));
    if (!line)
        return false;
    text = line->text();
    const QRect contents = line->contentsRect();
    QRect shown(line->mapTo(field, contents.topLeft()), contents.size());
    shown = shown.marginsRemoved(line->textMargins());
    const auto *button = field->findChild<QPushButton *>(QStringLiteral("popupButton"));
    if (button && button->isVisible() && button->geometry().intersects(shown))
        shown.setRight(button->x() - 1);
    return line->fontMetrics().horizontalAdvance(text) > shown.width() - 4;
}

QTEST_MAIN(tst_FormElision)
#include "tst_formelision.moc"
