/*
 * Builds the widgets tool windows share and the pop-up menu of TResultListsForm. A form adds its
 * own items with AddLineItem, then calls AddSharedItems, then UseMenuOn for each result list. Each
 * context-menu event first records the list in FPopupList and sets the line items' state, so
 * N1Click, N2Click and N3Click act on the list the menu was last opened on. N1 and N2 hand colours
 * to the main swatch list through the registered host.
 */
#include "tools/ToolParts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/SwatchLine.h"
#include "platform/EventHook.h"
#include "platform/ImageList.h"
#include "platform/Widgets.h"
#include "tools/ToolHost.h"

QToolButton *ToolSpeedButton(QWidget *parent, const QString &caption, const QString &hint, int glyph,
                             const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Only a glyph of 0 or more gets an icon from the image list.
    if (glyph >= 0)
        button->setIcon(ImageList1().Icon(glyph));
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setGeometry(geometry);
    return button;
}

QLabel *Caption(QWidget *parent, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top);
    return label;
}

QLabel *Caption(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

TColorPanel *ColourPanel(QWidget *parent, const QRect &geometry)
{
    auto *panel = new TColorPanel(parent);
    panel->setToolTip(QStringLiteral("按一下更換顏色"));
    panel->setCursor(Qt::PointingHandCursor);
    panel->setGeometry(geometry);
    return panel;
}

TColorList *ResultList(QWidget *parent, const QString &hint, const QRect &geometry)
{
    // OnlyWhenTold keeps the result list from saving itself.
    auto *list = new TColorList(parent, TSwatchSaving::OnlyWhenTold);
    list->SetDisplayStyle(0);
    list->ListBox->DragAutomatic = true;
    if (!hint.isEmpty())
        list->ListBox->setToolTip(hint);
    list->setGeometry(geometry);
    return list;
}

void ShowColors(TColorList *list, const QList<TColor> &colors)
{
    QStringList lines;
    lines.reserve(colors.size());
    for (const TColor color : colors)
        lines << ColorLine(color);
    list->SetLines(lines);
}

bool SelectedColor(const TColorList *list, TColor &color)
{
    // No list counts as no selection, and the && then keeps Line from being called with a null
    // list or a negative index.
    const int line = list ? list->GetItemIndex() : -1;
    return line >= 0 && SwatchLineColor(list->Line(line), color);
}

// ---- TResultListsForm ------------------------------------------------------------

TResultListsForm::TResultListsForm(TToolWindowStyle style)
    : TToolWindow(std::move(style))
    , PopupMenu1(new QMenu(this))
{
}

QAction *TResultListsForm::AddLineItem(const QString &caption)
{
    QAction *item = PopupMenu1->addAction(caption);
    // Kept in FLineItems so that ColorListContextPopup can enable or disable them all together.
    FLineItems << item;
    return item;
}

void TResultListsForm::AddSharedItems()
{
    PopupMenu1->addSeparator();
    N1 = AddLineItem(QStringLiteral("選取項目存入色票"));
    // N2 acts on the whole list, so it is not a line item and stays enabled with nothing selected.
    N2 = PopupMenu1->addAction(QStringLiteral("存入此清單到色票"));
    PopupMenu1->addSeparator();
    N3 = AddLineItem(QStringLiteral("取消選取"));
    connect(N1, &QAction::triggered, this, &TResultListsForm::N1Click);
    connect(N2, &QAction::triggered, this, &TResultListsForm::N2Click);
    connect(N3, &QAction::triggered, this, &TResultListsForm::N3Click);
}

void TResultListsForm::UseMenuOn(TColorList *list)
{
    const auto open = [this, list](QObject *, QEvent *event) {
        // Runs before the popup, so FPopupList and the items' enabled state are current by the
        // time an item is chosen.
        ColorListContextPopup(list);
        PopupMenu1->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    };
    // A right click reaches the lines' viewport, the menu key the list box.
    new EventHook(list->ListBox->viewport(), QEvent::ContextMenu, open);
    new EventHook(list->ListBox, QEvent::ContextMenu, open);
}

void TResultListsForm::ColorListContextPopup(TColorList *list)
{
    FPopupList = list;
    // A negative index means no line is selected.
    const bool selected = list->GetItemIndex() >= 0;
    for (QAction *item : std::as_const(FLineItems))
        item->setEnabled(selected);
}

void TResultListsForm::N1Click()
{
    TToolHost *host = ToolHost();
    TColor color;
    // Nothing happens without a host, or when there is no selected line holding a colour.
    if (!host || !SelectedColor(FPopupList, color))
        return;
    // Same first step as AddToCurrentSwatch, but the colour goes in through AddColor alone, saved
    // by the swatch list's own saving rather than by one bulk write.
    if (!host->HasSwatchSelected() && !host->CreateNewSwatch())
        return;
    if (TColorList *swatches = host->MainSwatchList())
        swatches->AddColor(color);
}

void TResultListsForm::N2Click()
{
    TToolHost *host = ToolHost();
    if (!host || !FPopupList)
        return;
    // The lambda holds the pointer itself instead of reading FPopupList when it runs.
    TColorList *list = FPopupList;
    host->AddToCurrentSwatch([list](TColorList &swatches) { AppendListToMainSwatch(list, swatches); }, true);
}

void TResultListsForm::N3Click()
{
    if (FPopupList)
        FPopupList->ClearSelection();
}

void TResultListsForm::SaveAndClose(const std::function<void(TColorList &swatches)> &append)
{
    // Without a registered host nothing is saved and the window stays open.
    TToolHost *host = ToolHost();
    if (host && host->AddToCurrentSwatch(append))
        close();
}
