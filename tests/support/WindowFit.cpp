/*
 * Inspects a window as it is laid out now for texts their controls cut, list lines outside their
 * view, captions wider than the window and click-taking controls that overlap. Every check
 * measures with the widget's own style and font the room a control gives its text and compares it
 * with the text's size. All findings go through Add, which keeps each distinct finding once with
 * the list of states it was seen in, and Text prints them. A hidden window gives no text or
 * overlap findings, since Shown requires the window to be visible.
 */
#include "WindowFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cmath>

#include "controls/ColorComboBox_Frame.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorRing_Frame.h"
#include "controls/ColorTrackBar_Frame.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"

namespace {

// QLineEdit's own room round its text (qlineedit_p.h).
constexpr int kLineEditHorizontalMargin = 2;
// The text cursor stands after the last character: the edit scrolls once
// text and cursor no longer fit.
constexpr int kCursorWidth = 1;

// An empty text still gives one empty line, so LineCount is never below 1.
QStringList LinesOf(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n|\u2028")));
}

// The widest line, as the font advances it; "&" marks a shortcut key where
// the control shows mnemonics.
int WidestLine(const QFontMetrics &metrics, const QString &text, bool mnemonic = false)
{
    // Starts at 0, so an empty text measures 0 wide.
    int widest = 0;
    for (QString line : LinesOf(text)) {
        // The \x01 placeholder carries a doubled ampersand through the removal of single ones:
        // "A&&B &Close" measures as "A&B Close".
        if (mnemonic)
            line = QString(line).replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

int LineCount(const QString &text)
{
    return int(LinesOf(text).size());
}

QSize PlainTextSize(const QFontMetrics &metrics, const QString &text, bool mnemonic = false)
{
    const int lines = LineCount(text);
    // Lines are stacked with the font's leading between them: three lines of height 16 with
    // leading 1 need 3*16 + 2*1 = 50.
    return QSize(WidestLine(metrics, text, mnemonic), lines * metrics.height() + (lines - 1) * metrics.leading());
}

// The widget's rectangle in its window, cut down to what its parents show.
QRect ShownRect(const QWidget *widget, const QWidget *window)
{
    // Starts from the widget's own rectangle in window coordinates and intersects it with every
    // ancestor below the window, then the window itself; a widget scrolled wholly out of its
    // parent ends empty.
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window;
         parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return shown & window->rect();
}

bool Shown(const QWidget *widget, const QWidget *window)
{
    // A widget hidden by an ancestor, or clipped away entirely, counts as not shown.
    return window->isVisible() && widget->isVisibleTo(window) && !ShownRect(widget, window).isEmpty();
}

QString Quoted(const QString &text)
{
    QString shown = text;
    // CRLF is replaced first so it becomes one visible \n, not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(u'\n', QStringLiteral("\\n"));
    return u'"' + shown + u'"';
}

QString SizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString RectText(const QRect &rect)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}


bool TakesClicks(QWidget *widget)
{
    // A widget that lets mouse events through never counts, whatever its type.
    if (widget->testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    // A group box takes clicks only when it is checkable.
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->isCheckable();
    if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
        || qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget)
        || qobject_cast<QAbstractSlider *>(widget) || qobject_cast<QAbstractItemView *>(widget)
        || qobject_cast<QTabBar *>(widget) || qobject_cast<QMenuBar *>(widget) || qobject_cast<QTextEdit *>(widget)
        || qobject_cast<QPlainTextEdit *>(widget))
        return true;
    // The program's own controls are matched by dynamic_cast and always count as taking clicks.
    if (dynamic_cast<TUpDown *>(widget) || dynamic_cast<TColorTrackBar *>(widget)
        || dynamic_cast<TColorPanel *>(widget) || dynamic_cast<TShape *>(widget)
        || dynamic_cast<TColorRing *>(widget) || dynamic_cast<TColorList *>(widget)
        || dynamic_cast<TColorComboBox *>(widget) || dynamic_cast<TMouseRelay *>(widget))
        return true;
    // A label or frame given a hand or picking cursor answers clicks.
    return widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() != Qt::ArrowCursor
        && widget->cursor().shape() != Qt::IBeamCursor;
}

// Whether `upper` is drawn over `lower`: of the two branches that hold them
// under their nearest common parent, the later child is on top.
bool Above(const QWidget *upper, const QWidget *lower)
{
    // Each chain runs from the top-level ancestor down to the widget, so after the loop below
    // depth-1 indexes the nearest common ancestor.
    QList<const QWidget *> upperChain;
    for (const QWidget *w = upper; w; w = w->parentWidget())
        upperChain.prepend(w);
    QList<const QWidget *> lowerChain;
    for (const QWidget *w = lower; w; w = w->parentWidget())
        lowerChain.prepend(w);
    qsizetype depth = 0;
    while (depth < upperChain.size() && depth < lowerChain.size() && upperChain[depth] == lowerChain[depth])
        ++depth;
    // When one chain contains the other (or they share no root) the result is true only if lower
    // is upper itself or one of its ancestors: a child is drawn over its parent.
    if (depth == 0 || depth == upperChain.size() || depth == lowerChain.size())
        return depth == lowerChain.size();
    // Siblings are stacked in children() order, the later one painted over the earlier.
    const QObjectList &children = upperChain[depth - 1]->children();
    return children.indexOf(upperChain[depth]) > children.indexOf(lowerChain[depth]);
}

void CollectClickTaking(QWidget *widget, QWidget *window, QList<QPair<QWidget *, QRect>> &found)
{
    // Descends only into widgets that do not take clicks themselves, so a click-taking control's
    // inner parts are never listed apart from it; windows and widgets not shown are skipped with
    // everything below them.
    for (QObject *child : widget->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isWindow() || !Shown(control, window))
            continue;
        if (TakesClicks(control))
            found.append({control, ShownRect(control, window)});
        else
            CollectClickTaking(control, window, found);
    }
}

} // namespace

// Views and boxes using these delegates draw their display text the way the checks measure it; a
// null delegate gives false, so its owner is skipped.
bool WindowFitReport::StandardDelegate(const QAbstractItemDelegate *delegate)
{
    // A combo box's own delegate draws its lines as menu items.
    return qobject_cast<const QItemDelegate *>(delegate) || qobject_cast<const QStyledItemDelegate *>(delegate)
        || (delegate && delegate->inherits("QComboMenuDelegate"));
}

int TitleBarWidthNeeded(const QString &caption)
{
    // A caption advancing 100 pixels in the bold font needs 100 + 88 + 22 = 210 pixels of window.
    QFont title = QApplication::font();
    title.setBold(true);
    // Window icon and three buttons of about 20 pixels each, margins round
    // the title.
    return QFontMetrics(title).horizontalAdvance(caption) + 4 * 22 + 22;
}

QString WindowFitReport::NameOf(const QWidget *widget)
{
    // A name the program set is used alone; otherwise the class name, any qt_ name, the nearest
    // ancestor with such a name and the geometry, as in "QLabel in Settings (4,4 80x16)".
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
        return widget->objectName();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u' ' + widget->objectName();
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!parent->objectName().isEmpty() && !parent->objectName().startsWith(QLatin1String("qt_"))) {
            name += QStringLiteral(" in ") + parent->objectName();
            break;
        }
    }
    return name + u' ' + RectText(widget->geometry());
}

void WindowFitReport::Add(const QString &where, const QString &finding)
{
    // Findings are matched on their whole text, so the same cut seen in several states is kept
    // once, its states in the order they were added.
    const qsizetype seen = findings_.indexOf(finding);
    if (seen >= 0) {
        states_[seen] << where;
        return;
    }
    findings_ << finding;
    states_ << QStringList{where};
}

QString WindowFitReport::Text() const
{
    QStringList lines;
    for (qsizetype i = 0; i < findings_.size(); ++i) {
        // The first state is named and the others counted: "Narrow: label ... (and in 2 more
        // states)".
        QString line = states_[i].first() + QStringLiteral(": ") + findings_[i];
        if (states_[i].size() > 1)
            line += QStringLiteral(" (and in %1 more states)").arg(states_[i].size() - 1);
        lines << line;
    }
    return lines.join(u'\n');
}

void WindowFitReport::Cut(const QString &where, const QWidget *widget, const QString &what, const QString &text,
                          QSize needed, QSize available)
{
    // Reads as "OkButton button "Apply" needs 60x16, has 48x16".
    Add(where, QStringLiteral("%1 %2 %3 needs %4, has %5")
                   .arg(NameOf(widget), what, Quoted(text), SizeText(needed), SizeText(available)));
}

void WindowFitReport::CheckCaption(QWidget *window, const QString &where)
{
    const QString caption = window->windowTitle();
    // A window without a caption or without a frame has no title bar to check.
    if (caption.isEmpty() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const int needed = TitleBarWidthNeeded(caption);
    if (window->width() < needed)
        Add(where, QStringLiteral("title bar %1 needs a window %2 wide, has %3")
                       .arg(Quoted(caption))
                       .arg(needed)
                       .arg(window->width()));
}

void WindowFitReport::CheckAllLinesShown(QAbstractItemView *list, const QString &where)
{
    // Only rows in column 0 directly under the root index are checked; a row partly or wholly
    // outside the viewport is reported with its shown part, full size and the viewport.
    const QRect viewport = list->viewport()->rect();
    QAbstractItemModel *model = list->model();
    for (int row = 0; model && row < model->rowCount(list->rootIndex()); ++row) {
        const QRect line = list->visualRect(model->index(row, 0, list->rootIndex()));
        if (!viewport.contains(line)) {
            Add(where, QStringLiteral("%1 line %2 of %3 shows %4 of its %5 (list shows %6)")
                           .arg(NameOf(list))
                           .arg(row + 1)
                           .arg(model->rowCount(list->rootIndex()))
                           .arg(RectText(line & viewport), RectText(line), RectText(viewport)));
        }
    }
}

void WindowFitReport::CheckOverlaps(QWidget *window, const QString &where)
{
    // Each pair is checked once, the later control of the pair found later in the widget tree.
    const QList<QPair<QWidget *, QRect>> controls = ClickTakingControls(window);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const auto &[first, firstRect] = controls[i];
            const auto &[second, secondRect] = controls[j];
            const QRect common = firstRect & secondRect;
            if (common.isEmpty())
                continue;
            // A control that lies wholly on another, drawn over it, is seen
            // and clicked as a part of it (the web-safe square on the colour
            // block, the buttons on a backdrop that takes drops).
            const bool firstAbove = Above(first, second);
            // Only the inner one lying wholly within the one beneath excuses an overlap; any
            // partial overlap is reported.
            if ((firstAbove && secondRect.contains(firstRect)) || (!firstAbove && firstRect.contains(secondRect)))
                continue;
            Add(where, QStringLiteral("%1 %2 and %3 %4 overlap in %5")
                           .arg(NameOf(first), RectText(firstRect), NameOf(second), RectText(secondRect),
                                RectText(common)));
        }
    }
}

QList<QPair<QWidget *, QRect>> WindowFitReport::ClickTakingControls(QWidget *window)
{
    QList<QPair<QWidget *, QRect>> found;
    CollectClickTaking(window, window, found);
    return found;
}

void WindowFitReport::CheckTexts(QWidget *window, const QString &where)
{
    // The area of a control a text may take, in the control's coordinates:
    // its own room, cut by what its parents show.
    const auto visibleIn = [window](const QWidget *widget, const QRect &room) {
        // ShownRect is in window coordinates; moving it by the widget's position puts it in the
        // widget's own coordinates, where style rooms are given.
        const QRect shown = ShownRect(widget, window).translated(-widget->mapTo(window, QPoint(0, 0)));
        return room & shown;
    };
    // A text of `needed` size laid into `room` by `alignment`: cut when it
    // leaves the room or the part of it that shows.
    const auto place = [&](const QWidget *widget, const QString &what, const QString &text, QSize needed,
                           const QRect &room, Qt::Alignment alignment) {
        // A text larger than the room spills out of it, so contains fails; the size reported as
        // available is the shown part of the room.
        const QRect textRect = QStyle::alignedRect(Qt::LeftToRight, alignment, needed, room);
        if (!visibleIn(widget, room).contains(textRect))
            Cut(where, widget, what, text, needed, visibleIn(widget, room).size());
    };

    // findChildren reaches every descendant, and each type below ends in continue, so only the
    // first matching branch checks a widget.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget->isWindow() || !Shown(widget, window))
            continue;
        QStyle *style = widget->style();
        const QFontMetrics metrics = widget->fontMetrics();

        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const QString text = label->text();
            // A label that shows a pixmap is not checked for text.
            if (text.isEmpty() || !label->pixmap().isNull())
                continue;
            // The room is the contents rectangle inside the frame, less the margin on each side.
            QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                        -label->margin());
            const Qt::Alignment alignment = label->alignment();
            int indent = label->indent();
            // A negative indent on a framed label is replaced by half the width of "x" less the
            // margin: an 8-pixel "x" and margin 0 give 4.
            if (indent < 0 && label->frameWidth())
                indent = metrics.horizontalAdvance(u'x') / 2 - label->margin();
            // The indent only moves edges the alignment names, so a centred label keeps its whole
            // room.
            if (indent > 0) {
                if (alignment & Qt::AlignLeft)
                    room.setLeft(room.left() + indent);
                if (alignment & Qt::AlignRight)
                    room.setRight(room.right() - indent);
                if (alignment & Qt::AlignTop)
                    room.setTop(room.top() + indent);
                if (alignment & Qt::AlignBottom)
                    room.setBottom(room.bottom() - indent);
            }
            QSize needed;
            const bool rich = label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            // AutoText labels count as rich only when mightBeRichText says so.
            if (rich) {
                QTextDocument document;
                document.setDefaultFont(label->font());
                document.setDocumentMargin(0);
                document.setHtml(text);
                // Wrapped rich text is laid out at the room's width, so mainly its height can
                // outgrow the room; unwrapped text takes its ideal, unbroken width.
                if (label->wordWrap())
                    document.setTextWidth(room.width());
                needed = QSize(int(std::ceil(label->wordWrap() ? document.size().width() : document.idealWidth())),
                               int(std::ceil(document.size().height())));
            } else if (label->wordWrap()) {
                // Plain wrapped text is measured in a column as wide as the room and almost
                // unboundedly tall, so its height grows with the number of wrapped lines.
                needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                              int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), text)
                             .size();
            } else {
                // Only a label with a buddy shows its & as a shortcut, so only then are markers
                // dropped from the measurement.
                needed = PlainTextSize(metrics, text, label->buddy() != nullptr);
            }
            place(label, QStringLiteral("label"), text, needed, room, alignment);
            continue;
        }

        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QString text = button->text();
            if (text.isEmpty())
                continue;
            // Button texts are always measured with their & markers removed.
            const QSize textSize = PlainTextSize(metrics, text, true);
            // actualSize can come out smaller than the icon size asked for; an icon adds 4 pixels
            // of gap, so a 16-pixel icon takes 20.
            const QSize icon = button->icon().isNull() ? QSize() : button->icon().actualSize(button->iconSize());
            const int iconRoom = icon.isEmpty() ? 0 : icon.width() + 4;
            if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = text;
                option.icon = button->icon();
                option.iconSize = button->iconSize();
                // The style's contents rectangle, beside the indicator, is the room for check box
                // and radio button texts.
                const QRect room = style->subElementRect(qobject_cast<QCheckBox *>(button)
                                                             ? QStyle::SE_CheckBoxContents
                                                             : QStyle::SE_RadioButtonContents,
                                                         &option, button);
                place(button, qobject_cast<QCheckBox *>(button) ? QStringLiteral("check box")
                                                                 : QStringLiteral("radio button"),
                      text, QSize(iconRoom + textSize.width(), textSize.height()), room,
                      Qt::AlignLeft | Qt::AlignVCenter);
            } else if (auto *push = qobject_cast<QPushButton *>(button)) {
                QStyleOptionButton option;
                option.initFrom(push);
                option.text = text;
                option.icon = push->icon();
                option.iconSize = push->iconSize();
                // The default and auto-default features are passed so the style computes the
                // contents rectangle it would use for such a button.
                if (push->isDefault())
                    option.features |= QStyleOptionButton::DefaultButton;
                if (push->autoDefault())
                    option.features |= QStyleOptionButton::AutoDefaultButton;
                QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
                // A button with a menu loses the width of the menu indicator at its right.
                if (push->menu())
                    room.setRight(room.right() - style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, push));
                place(push, QStringLiteral("button"), text, QSize(iconRoom + textSize.width(), textSize.height()),
                      room, Qt::AlignCenter);
            } else if (auto *tool = qobject_cast<QToolButton *>(button)) {
                Qt::ToolButtonStyle buttonStyle = tool->toolButtonStyle();
                // FollowStyle is resolved to the style's own choice before deciding what the
                // button shows.
                if (buttonStyle == Qt::ToolButtonFollowStyle)
                    buttonStyle = Qt::ToolButtonStyle(style->styleHint(QStyle::SH_ToolButtonStyle, nullptr, tool));
                // An icon-only button with an icon shows no text to check.
                if (buttonStyle == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                    continue;
                QStyleOptionToolButton option;
                option.initFrom(tool);
                option.text = text;
                option.icon = tool->icon();
                option.iconSize = tool->iconSize();
                option.toolButtonStyle = buttonStyle;
                option.arrowType = tool->arrowType();
                option.subControls = QStyle::SC_ToolButton;
                // HasMenu is set for a menu or a split popup; the split form also adds the menu
                // sub-control so the button part excludes the arrow area.
                if (tool->menu() || tool->popupMode() == QToolButton::MenuButtonPopup) {
                    option.features |= QStyleOptionToolButton::HasMenu;
                    if (tool->popupMode() == QToolButton::MenuButtonPopup) {
                        option.features |= QStyleOptionToolButton::MenuButtonPopup;
                        option.subControls |= QStyle::SC_ToolButtonMenu;
                    }
                }
                // The room is the button part inside the default frame width on every side.
                const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, tool);
                const QRect room = style->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, tool)
                                       .adjusted(frame, frame, -frame, -frame);
                // A button with neither icon nor arrow is measured as text alone.
                const bool textOnly = buttonStyle == Qt::ToolButtonTextOnly
                    || (tool->icon().isNull() && tool->arrowType() == Qt::NoArrow);
                if (textOnly)
                    place(tool, QStringLiteral("button"), text, textSize, room, Qt::AlignCenter);
                else if (buttonStyle == Qt::ToolButtonTextUnderIcon)
                    place(tool, QStringLiteral("button"), text,
                          QSize(std::max(icon.width(), textSize.width()), icon.height() + 4 + textSize.height()),
                          room, Qt::AlignCenter);
                else
                    place(tool, QStringLiteral("button"), text,
                          QSize(iconRoom + textSize.width(), std::max(icon.height(), textSize.height())), room,
                          Qt::AlignLeft | Qt::AlignVCenter);
            }
            continue;
        }

        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            // An editable combo box's field shows its lines, checked with them.
            if (qobject_cast<QComboBox *>(edit->parentWidget()))
                continue;
            // displayText is what the field draws, so a password field is measured by its mask
            // characters.
            const QString text = edit->displayText();
            if (text.isEmpty())
                continue;
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.rect = edit->rect();
            // The frame width goes into the option so the style subtracts it from the contents
            // rectangle.
            option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
            // The room is the style's contents rectangle less the set text margins and QLineEdit's
            // own 2 pixels on each side.
            const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins())
                                   .adjusted(kLineEditHorizontalMargin, 0, -kLineEditHorizontalMargin, 0);
            Qt::Alignment alignment = edit->alignment();
            // Without a vertical alignment the text is placed centred vertically.
            if (!(alignment & Qt::AlignVertical_Mask))
                alignment |= Qt::AlignVCenter;
            place(edit, QStringLiteral("edit"), text,
                  QSize(metrics.horizontalAdvance(text) + kCursorWidth, metrics.height()), room, alignment);
            continue;
        }

        if (auto *box = qobject_cast<QComboBox *>(widget)) {
            // Owner-drawn boxes draw what they draw.
            if (!WindowFitReport::StandardDelegate(box->itemDelegate()))
                continue;
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            option.frame = box->hasFrame();
            option.subControls = QStyle::SC_All;
            // A box that is not editable loses 1 pixel on each side of its edit field; an editable
            // one uses its line edit's geometry less the 2-pixel margins.
            QRect room = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            if (box->isEditable() && box->lineEdit())
                room = box->lineEdit()->geometry().adjusted(kLineEditHorizontalMargin, 0, -kLineEditHorizontalMargin,
                                                            0);
            else
                room.adjust(1, 0, -1, 0);
            // Every item is measured, not only the current one, so the box must fit its longest
            // line.
            for (int i = 0; i < box->count(); ++i) {
                const QString text = box->itemText(i);
                if (text.isEmpty())
                    continue;
                // An item icon takes the box's icon width plus a 4-pixel gap.
                const int iconRoom = box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4;
                place(box, QStringLiteral("line %1").arg(i + 1), text,
                      QSize(iconRoom + metrics.horizontalAdvance(text) + (box->isEditable() ? kCursorWidth : 0),
                            metrics.height()),
                      room, Qt::AlignLeft | Qt::AlignVCenter);
            }
            continue;
        }

        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            QAbstractItemModel *model = view->model();
            if (!model || !WindowFitReport::StandardDelegate(view->itemDelegate()))
                continue;
            // While the view scrolls across, none of its lines is checked, since any width can be
            // reached by scrolling.
            const bool scrollsAcross = view->horizontalScrollBar()->isVisible();
            // This margin is kept on both sides of the text, and on both sides of an icon.
            const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
            const QRect viewport = view->viewport()->rect();
            // The lines shown: every row, and the rows under expanded ones in a tree.
            QList<QModelIndex> pending{view->rootIndex()};
            auto *tree = qobject_cast<QTreeView *>(view);
            while (!pending.isEmpty()) {
                const QModelIndex parent = pending.takeFirst();
                for (int row = 0; row < model->rowCount(parent); ++row) {
                    const QModelIndex index = model->index(row, 0, parent);
                    if (tree && tree->isExpanded(index))
                        pending.append(index);
                    const QRect line = view->visualRect(index);
                    const QString text = index.data(Qt::DisplayRole).toString();
                    // Rows scrolled wholly out of the viewport are skipped.
                    if (text.isEmpty() || !line.intersects(viewport) || scrollsAcross)
                        continue;
                    // A font the model gives for the row takes the place of the view's font.
                    const QFontMetrics lineMetrics(index.data(Qt::FontRole).isValid()
                                                       ? index.data(Qt::FontRole).value<QFont>()
                                                       : view->font());
                    int iconRoom = 0;
                    if (index.data(Qt::DecorationRole).isValid())
                        iconRoom = (view->iconSize().isValid()
                                        ? view->iconSize().width()
                                        : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view))
                            + 2 * textMargin;
                    const QRect room(line.left() + iconRoom + textMargin, line.top(),
                                     std::min(line.right(), viewport.right()) - line.left() - iconRoom - 2 * textMargin + 1,
                                     line.height());
                    const QSize needed(lineMetrics.horizontalAdvance(text), lineMetrics.height());
                    // Compared by size only, without alignment, as the room already follows the
                    // item's text position.
                    if (needed.width() > room.width() || needed.height() > room.height())
                        Cut(where, view, QStringLiteral("line %1").arg(row + 1), text, needed, room.size());
                }
            }
            continue;
        }

        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                // A tab whose rectangle leaves the bar is reported with the part of it the bar
                // shows.
                const QRect tab = tabs->tabRect(i);
                if (!tabs->rect().contains(tab))
                    Cut(where, tabs, QStringLiteral("tab"), tabs->tabText(i), tab.size(), (tab & tabs->rect()).size());
            }
            continue;
        }

        if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            if (group->title().isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            // Fixed line widths of 1 and 0 are passed for the frame.
            option.lineWidth = 1;
            option.midLineWidth = 0;
            option.textAlignment = group->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (group->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            if (group->isFlat())
                option.features |= QStyleOptionFrame::Flat;
            // The label rectangle comes from the style, which sizes it to the title, so only the
            // box's shown area can cut it.
            const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            // The style sizes the title to its text; the box may still cut it.
            if (!visibleIn(group, group->rect()).contains(title))
                Cut(where, group, QStringLiteral("title"), group->title(), title.size(),
                    (title & visibleIn(group, group->rect())).size());
            continue;
        }

        // A text area that neither wraps nor scrolls across cuts long lines.
        auto *plain = qobject_cast<QPlainTextEdit *>(widget);
        auto *rich = qobject_cast<QTextEdit *>(widget);
        if ((plain && plain->lineWrapMode() == QPlainTextEdit::NoWrap
             && plain->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            || (rich && rich->lineWrapMode() == QTextEdit::NoWrap
                && rich->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)) {
            QTextDocument *document = plain ? plain->document() : rich->document();
            const QWidget *viewport = plain ? plain->viewport() : rich->viewport();
            // The room is the viewport's width less the document margin on both sides.
            const int room = viewport->width() - 2 * int(document->documentMargin());
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                // As nothing wraps, each block is one line, measured in the widget's font.
                const int width = metrics.horizontalAdvance(block.text());
                if (width > room)
                    Cut(where, widget, QStringLiteral("line"), block.text(), QSize(width, metrics.height()),
                        QSize(room, viewport->height()));
            }
        }
    }
}
