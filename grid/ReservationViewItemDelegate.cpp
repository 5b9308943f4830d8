/*
 * Draws each cell of a table view. It fills the background from the model, then takes one of three
 * text paths. Rich-text labels outside the first column are laid out as a QTextDocument and drawn
 * directly. Bar-start labels holding '&' are unescaped and drawn by the style. Anything else goes
 * to the base delegate. Grid lines and the current-cell frame are drawn on top last. Laid-out
 * documents live in a QCache keyed by text, width, size mode, colour and font, and setSizeMode and
 * clearLayoutCache empty it. The static layoutLabel builds each document: it resizes the leading
 * images to the font and cuts the rest of the text to fit.
 */
#include "ReservationViewItemDelegate.h"

#include "ReservationModel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QtMath>
#include <QRegularExpression>
#include <QTableView>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextOption>

namespace {
// %1 is the colour name, %2 the lead (images and first word plus a trailing space), %3 the fitted
// remainder. The three-string arg fills all three markers in one pass, so a '%1' inside the lead
// or text is not substituted again.
const QString LabelTemplate = QStringLiteral("<span style=\"color:%1;\">%2%3</span>");
// Images become this fraction of the font's line height, e.g. a 15-pixel line gives qRound(0.8 ×
// 15) = 12-pixel squares.
const double ImageShare = 0.8;
// A label taller than its text rectangle may start at most 0.3 line heights above the rectangle's
// top, instead of being centred further up.
const double LowestOffsetShare = -0.3;
// Size mode that selects the two-line fitting loop in layoutLabel; every other mode takes the
// one-line elision.
const int LargeMode = -1;

// Width 0 makes a cosmetic one-pixel pen in Qt. The int style is cast to Qt::PenStyle so the
// constructor's gridStyle reaches all four pens. Square caps let lines reach the cell corners.
QPen gridPen(const QColor &color, qreal width, int style)
{
    QPen pen(color);
    pen.setWidthF(width);
    pen.setStyle(Qt::PenStyle(style));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

QString labelHtml(const QColor &color, const QString &lead, const QString &text)
{
    return LabelTemplate.arg(color.name(), lead, text);
}
} // namespace

// The pens differ only in colour and width: the thin pen is cosmetic, the header column and the
// two boundary pens are 2 wide.
ReservationViewItemDelegate::ReservationViewItemDelegate(int gridStyle)
    : m_thinPen(gridPen(QColor(120, 120, 120), 0, gridStyle))
    , m_headerColumnPen(gridPen(QColor(120, 120, 120), 2, gridStyle))
    , m_roomBoundaryPen(gridPen(QColor(20, 20, 20), 2, gridStyle))
    , m_mattressBoundaryPen(gridPen(QColor(170, 170, 170), 2, gridStyle))
{
}

ReservationViewItemDelegate::~ReservationViewItemDelegate() = default;

void ReservationViewItemDelegate::setSizeMode(int mode)
{
    // An unchanged mode keeps the cache. A change empties it, because the mode is part of every
    // key and older entries could no longer be hit.
    if (mode == m_sizeMode)
        return;
    m_sizeMode = mode;
    clearLayoutCache();
}

void ReservationViewItemDelegate::clearLayoutCache()
{
    // QCache owns its documents, so clearing deletes them all.
    m_layouts.clear();
}

std::unique_ptr<QTextDocument>
ReservationViewItemDelegate::layoutLabel(const QString &html, const QFont &font, int width,
                                         int sizeMode, const QColor &color)
{
    // Captures the leading run of img tags and words up to the first space or non-img tag. For
    // '<img src=a>Anna Berg' the lead is '<img src=a>Anna' and the rest 'Berg'.
    static const QRegularExpression leadExpression(
        QStringLiteral("^((?:<img[^>]*>|(?!<img)[^ <]+)*)"));
    static const QRegularExpression imageExpression(QStringLiteral("<img[^>]*>"));
    // Matches width= or height= followed by digits, quoted or not. Only tags that already carry
    // such an attribute are resized.
    static const QRegularExpression sizeExpression(
        QStringLiteral("width\\s*=\\s*\\\"?\\d+\\\"?|height\\s*=\\s*\\\"?\\d+\\\"?"));

    const QFontMetrics metrics(font);
    const int imageSize = qRound(ImageShare * metrics.height());
    QString lead = leadExpression.match(html).captured(1);
    // The remainder starts right after the lead; trimming drops the separating space.
    const QString rest = html.mid(lead.size()).trimmed();
    // The lead's word alone, without its images. It is elided together with the rest below, so the
    // available width covers both.
    const QString word = QString(lead).remove(imageExpression).trimmed();
    lead.replace(sizeExpression, QStringLiteral("width=\"%1\" height=\"%1\"").arg(imageSize));
    // The space separates lead and remainder when rendered. An empty lead stays empty, so the
    // label never begins with a space.
    if (!lead.isEmpty())
        lead += QLatin1Char(' ');
    const int images = lead.count(QLatin1String("<img"));
    // Width left for the word and remainder: one image width per leading image plus one more, and
    // 3 pixels, are taken off. For width 100 and one 12-pixel image this gives 100 − (2·12 + 3) =
    // 73.
    const int available = width - ((images + 1) * imageSize + 3);

    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    QTextOption option = document->defaultTextOption();
    // Breaking anywhere lets a long word without spaces wrap in the large mode instead of widening
    // the document.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setTextWidth(width);
    if (sizeMode == LargeMode) {
        QTextDocument probe;
        probe.setDefaultFont(font);
        probe.setDefaultTextOption(option);
        probe.setTextWidth(width);
        // Two lines of ascender and descender letters, laid out with the same font, width and lead
        // images, give the greatest height a two-line label may have.
        probe.setHtml(labelHtml(color, lead, QStringLiteral("Ag<br>Bg")));
        const qreal twoLines = probe.size().height();
        // The three spaces make the first chop(4) take them plus one real character. Each later
        // round removes '...' plus one character, so every round shortens the text by one
        // character until it fits or has fewer than 5 characters.
        QString text = rest + QStringLiteral("   ");
        for (;;) {
            document->setHtml(labelHtml(color, lead, text.trimmed()));
            if (document->size().height() <= twoLines || text.size() < 5)
                break;
            text.chop(4);
            text = text.trimmed() + QStringLiteral("...");
        }
    } else {
        // One line: the word and remainder are elided as one string to the available width.
        QString elided = metrics.elidedText(word + rest, Qt::ElideRight, available);
        // The word is removed only when it survived whole at the start, because the lead already
        // shows it.
        if (!word.isEmpty() && elided.startsWith(word))
            elided.remove(0, word.size());
        document->setHtml(labelHtml(color, lead, elided));
    }
    return document;
}

const QTextDocument *ReservationViewItemDelegate::cachedLabel(const QString &html,
                                                              const QFont &font, int width,
                                                              const QColor &color) const
{
    // Fields are joined with the 0x1f unit separator, so width 1 plus mode 23 cannot form the same
    // key as width 12 plus mode 3.
    const QString key = html + QChar(0x1f) + QString::number(width) + QChar(0x1f)
                        + QString::number(m_sizeMode) + QChar(0x1f) + color.name()
                        + QChar(0x1f) + font.key();
    // The pointer stays owned by the cache and may be evicted by a later insert, so callers use it
    // before the next lookup.
    if (const QTextDocument *document = m_layouts.object(key))
        return document;
    // release hands ownership to the cache. Each insert costs 1, so at most MaxCachedLabels
    // documents are kept.
    QTextDocument *document = layoutLabel(html, font, width, m_sizeMode, color).release();
    m_layouts.insert(key, document);
    return document;
}

void ReservationViewItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    // The background is filled here once; initStyleOption clears the style's own brush.
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        painter->fillRect(option.rect, background.value<QBrush>());
    const QString text = index.data(Qt::DisplayRole).toString();
    // Row headers are room and bed names as the hostel typed them; only
    // the bars' labels are markup.
    if (index.column() > 0 && Qt::mightBeRichText(text))
        paintRichText(painter, option, index, text);
    else if (text.contains(QLatin1Char('&'))
             && index.data(ReservationModel::BarStartRole).toBool())
        paintEscapedText(painter, option, index, text);
    else
        QStyledItemDelegate::paint(painter, option, index);
    // Lines after the content so labels never cover them, and the current-cell frame last so it
    // lies on top of both.
    paintGridLines(painter, option, index);
    paintCurrentCell(painter, option, index);
}

// paint() has filled the cell with its background before the style draws
// it: a second fill of every cell would only cost time.
void ReservationViewItemDelegate::initStyleOption(QStyleOptionViewItem *option,
                                                  const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->backgroundBrush = QBrush();
}

// The keyboard's place is drawn whether or not the grid has the focus: the
// cell Enter opens or books, on a bar the whole bar.
void ReservationViewItemDelegate::paintCurrentCell(QPainter *painter, const QStyleOptionViewItem &option,
                                                   const QModelIndex &index)
{
    // Views other than QTableView and the header column get no frame.
    const auto *view = qobject_cast<const QTableView *>(option.widget);
    if (!view || index.column() < 1)
        return;
    // The current cell may be a later night of the bar drawn here.
    const QModelIndex current = view->currentIndex();
    // columnSpan is 1 for a cell that is not spanned. For a bar at column 3 spanning 4 nights, a
    // current cell anywhere in columns 3 to 6 frames the whole bar rectangle.
    const int span = view->columnSpan(index.row(), index.column());
    if (current.row() != index.row() || current.column() < index.column()
        || current.column() >= index.column() + span)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(currentFrameOuter(), 0));
    // Both rectangles are shrunk by one pixel on the right and bottom so their cosmetic lines stay
    // inside option.rect; the inner one sits one pixel further in.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->setPen(QPen(currentFrameInner(), 0));
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    painter->restore();
}

void ReservationViewItemDelegate::paintEscapedText(QPainter *painter,
                                                   const QStyleOptionViewItem &option,
                                                   const QModelIndex &index,
                                                   const QString &text) const
{
    // A bar's label without tags is still rich text: its entities ("&amp;"
    // of a name) are shown as the characters they stand for.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The entities are resolved into plain text, which the style then draws like any plain label.
    item.text = QTextDocumentFragment::fromHtml(text).toPlainText();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

void ReservationViewItemDelegate::paintRichText(QPainter *painter,
                                                const QStyleOptionViewItem &option,
                                                const QModelIndex &index,
                                                const QString &text) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The text's place is taken while the option still has its text: an
    // option without text leaves it a few pixels wide.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    // The text is cleared so the style draws only the panel (selection, focus); the label itself
    // comes from the document.
    item.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

    // The item's option, not the view's: it carries the cell's own
    // foreground colour, as for plain labels.
    const QPalette::ColorGroup group
        = (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QColor color = item.palette.color(
        group, (item.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                      : QPalette::Text);
    // The text rectangle's width is part of the key, so resizing a column lays labels out again.
    const QTextDocument *document = cachedLabel(text, item.font, textRect.width(), color);

    const qreal lineHeight = QFontMetrics(item.font).height();
    // For a 20-pixel rectangle, a 30-pixel document and a 15-pixel line: max((20 − 30) / 2, −4.5)
    // = −4.5, and the int cast below makes it −4.
    const qreal offset = qMax((textRect.height() - document->size().height()) / 2,
                              LowestOffsetShare * lineHeight);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    painter->translate(textRect.left(), textRect.top() + int(offset));
    // The clip is the text rectangle's width and the document's height rounded up. It is set both
    // on the painter and in the layout context, so nothing is drawn outside.
    const QRectF clip(0, 0, textRect.width(), qCeil(document->size().height()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    painter->setClipRect(clip);
    document->documentLayout()->draw(painter, context);
    painter->restore();
}

void ReservationViewItemDelegate::paintGridLines(QPainter *painter,
                                                 const QStyleOptionViewItem &option,
                                                 const QModelIndex &index) const
{
    const QPen pen = painter->pen();
    const QRect &rect = option.rect;
    // The right edge of the header column is thicker.
    painter->setPen(index.column() == 0 ? m_headerColumnPen : m_thinPen);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    // The bottom edge is thin unless the row ends a group. Then it is light after mattress rows
    // and dark after room rows.
    if (!index.data(ReservationModel::GroupBoundaryRole).toBool())
        painter->setPen(m_thinPen);
    else if (index.data(ReservationModel::MattressRowRole).toBool())
        painter->setPen(m_mattressBoundaryPen);
    else
        painter->setPen(m_roomBoundaryPen);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // The caller's pen is restored.
    painter->setPen(pen);
}
