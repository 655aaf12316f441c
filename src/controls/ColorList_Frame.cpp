/*
 * Shows a TSwatchDocument either as a list box bound to its model or as a grid of colour cells,
 * and turns menus, keys, mouse and drag-and-drop input into document edits. Edits go to the
 * document. The list box follows the model by itself, but the grid is a snapshot that
 * PaintBlockView rebuilds after each edit. Grid selection is a 1-based cell number counting colour
 * lines only, and CellToLine maps it back to a document line. Questions and errors go through the
 * main window's services when one exists, and otherwise to the platform dialogs.
 */
#include "controls/ColorList_Frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include "controls/ColorDrag.h"
#include "controls/MainFormServices.h"
#include "controls/ColorList_BlockView.h"
#include "controls/ColorList_ListBox.h"
#include "controls/SwatchLinePainting.h"
#include "core/ColorCodes.h"
#include "core/SwatchLine.h"
#include "core/Unit_maincolor.h"
#include "platform/Dialogs.h"
#include "platform/DragService.h"
#include "platform/core/Product.h"

namespace {

// Valid display styles run from 0 to this value; SetDisplayStyle ignores others.
constexpr int kMaxDisplayStyle = 8;
// The selection frame is hidden by parking it left of the grid, where no cell origin lies, rather
// than by hiding the widget.
constexpr int kHiddenFrameLeft = -100;

constexpr TColor kCodeTextColor = 0x191919;

// More than any list is wide: 1 KB of text is a few thousand pixels.
constexpr qsizetype kShownLineBytes = 1024;

// Without a main window the list asks the user directly, and has no swatch
// selected and no drag sources.
int AskOrTell(const QString &text, int flags)
{
    // The main window's message box is preferred, so dialogs go through it whenever it exists.
    if (TMainFormServices *main = MainServices())
        return main->ShowMessageBox(text, ProductName(), flags);
    return ShowMessageBox(text, ProductName(), flags);
}

bool Confirmed(const QString &question)
{
    // Only an explicit Yes confirms; any other answer counts as no.
    return AskOrTell(question, MB_YESNO | MB_ICONWARNING) == IDYES;
}

void ReportError(const QString &error)
{
    AskOrTell(error, MB_ICONERROR);
}

bool SwatchSelected()
{
    // Without a main window this is false, so the edit items on the pop-up menus do nothing.
    return MainServices() && MainServices()->HasSwatchSelected();
}

bool IsColor(TColor c)
{
    // Negative values, clNone among them, and values above clMaxColor are rejected.
    return c >= 0 && c <= clMaxColor;
}

// The colour box, and right of it the colour's code in the styles that show
// one; without a code the box fills the line.
void DrawColorLine(QPainter &canvas, const QRect &rect, TColor color, const QString &code, bool codeShown,
                   bool highlighted)
{
    using namespace SwatchPaint;
    // R and B are left + width and top + height, one past QRect::right() and QRect::bottom().
    const int L = rect.left(), T = rect.top(), R = rect.left() + rect.width(), B = rect.top() + rect.height();
    // With a code shown, the colour box spans L+1 to L+31 and the code is drawn to its right.
    // Without one, the box runs to R-1.
    DrawColorBox(canvas, Edges(L + 1, T + 1, codeShown ? L + 31 : R - 1, B - 1), color);
    if (!codeShown) {
        if (highlighted)
            DrawHighlightFrames(canvas, rect, 4);
    } else if (highlighted) {
        // When highlighted, the code area is filled with the highlight colour and the text starts
        // one pixel further left than unhighlighted text.
        Fill(canvas, Edges(L + 32, T + 1, R - 1, B - 1), kHighlight);
        TextOut(canvas, L + 35, T + 1, code, kWhite, kHighlight);
    } else {
        TextOut(canvas, L + 36, T + 1, code, kCodeTextColor, kWhite);
    }
}

} // namespace

TColorList::TColorList(QWidget *parent, TSwatchSaving saving)
    : QWidget(parent)
    , FDocument(new TSwatchDocument(saving, this))
{
    // Any failure reported by the document is shown in an error box.
    connect(FDocument, &TSwatchDocument::failed, this, &ReportError);
    // PaintBlockView skips its work while a bulk edit holds repaints, so the grid is rebuilt when
    // that edit ends.
    connect(FDocument, &TSwatchDocument::bulkEditEnded, this, &TColorList::RepaintIfBlockView);

    ListBox = new TColorListView(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // The list box shows the document's model directly, so edits appear in list styles without an
    // explicit refresh.
    ListBox->setModel(FDocument->Model());
    ListBox->setItemDelegate(new TColorListDelegate(this));
    ListBox->setToolTip(QStringLiteral("色票 - 按住Alt鍵可拖曳項目"));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The grid keeps the size that SetCells gives it, and the scroll area scrolls it instead of
    // stretching it.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A white palette makes the area beyond a short grid match the grid's white background.
    QPalette white = ScrollBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ScrollBox1->setPalette(white);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    ScrollBox1->viewport()->setPalette(white);

    Image1 = new TColorBlockView;
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(Image1);
    // A child of the grid, so that it scrolls with the cell it marks.
    Shape1 = new TSelectionFrame(Image1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->move(kHiddenFrameLeft, 0);
    // The grid is shown only in style 4, and the default style is 1.
    ScrollBox1->hide();
    Shape1->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListBox);
    layout->addWidget(ScrollBox1);

    BuildMenus();

    // A cell is selected on mouse release, using the release position.
    connect(Image1, &TColorBlockView::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos) {
                Image1MouseDown(button, shift, pos.x(), pos.y());
            });
    connect(Image1, &TColorBlockView::contextMenuRequested, PopupMenu2,
            [this](const QPoint &globalPos) { PopupMenu2->popup(globalPos); });
}

TColorList::~TColorList() = default;

QAction *TColorList::AddItem(QMenu *menu, const QString &caption, void (TColorList::*handler)())
{
    QAction *item = menu->addAction(caption);
    // Each item calls its member handler when triggered. The shortcut text in the captions is only
    // a label; ListBoxKeyDown handles the keys.
    connect(item, &QAction::triggered, this, handler);
    return item;
}

void TColorList::BuildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = AddItem(PopupMenu1, QStringLiteral("刪除選取      Delete"), &TColorList::N1Click);
    N2 = AddItem(PopupMenu1, QStringLiteral("清除全部"), &TColorList::N2Click);
    PopupMenu1->addSeparator();
    N7 = AddItem(PopupMenu1, QStringLiteral("加入分隔線"), &TColorList::N7Click);
    N8 = AddItem(PopupMenu1, QStringLiteral("加入文字"), &TColorList::N8Click);
    PopupMenu1->addSeparator();
    N4 = AddItem(PopupMenu1, QStringLiteral("往上移      Ctrl+Up"), &TColorList::N4Click);
    N5 = AddItem(PopupMenu1, QStringLiteral("往下移      Ctrl+Down"), &TColorList::N5Click);
    PopupMenu1->addSeparator();
    N9 = AddItem(PopupMenu1, QStringLiteral("取消選取"), &TColorList::N9Click);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The grid menu shares handlers with the list menu, and only the grid menu copies the picture.
    Delete1 = AddItem(PopupMenu2, QStringLiteral("刪除選取"), &TColorList::N1Click);
    N12 = AddItem(PopupMenu2, QStringLiteral("清除全部"), &TColorList::N2Click);
    PopupMenu2->addSeparator();
    CtrlUp1 = AddItem(PopupMenu2, QStringLiteral("往上移"), &TColorList::N4Click);
    CtrlDown1 = AddItem(PopupMenu2, QStringLiteral("往下移"), &TColorList::N5Click);
    PopupMenu2->addSeparator();
    N11 = AddItem(PopupMenu2, QStringLiteral("複製成圖片"), &TColorList::N11Click);
}

// ---- lines -------------------------------------------------------------------

int TColorList::Count() const
{
    return FDocument->Count();
}

QString TColorList::Line(int index) const
{
    return FDocument->Line(index);
}

QStringList TColorList::Lines() const
{
    return FDocument->Lines();
}

const TSwatchLines &TColorList::StoredLines() const
{
    return FDocument->StoredLines();
}

quint64 TColorList::LinesRevision() const
{
    return FDocument->Revision();
}

bool TColorList::AppendLines(const TSwatchLines &lines)
{
    // A refused append leaves the grid untouched and returns false.
    if (!FDocument->AppendLines(lines))
        return false;
    RepaintIfBlockView();
    return true;
}

TSwatchLines TColorList::SetStoredLines(TSwatchLines lines)
{
    // The previous lines are returned so that a caller can put them back later.
    TSwatchLines before = FDocument->SetStoredLines(std::move(lines));
    RepaintIfBlockView();
    return before;
}

void TColorList::TruncateLines(int count)
{
    FDocument->TruncateLines(count);
    RepaintIfBlockView();
}

bool TColorList::SetLines(const QStringList &lines)
{
    if (!FDocument->SetLines(lines))
        return false;
    RepaintIfBlockView();
    return true;
}

void TColorList::RepaintIfBlockView()
{
    // Only the grid needs rebuilding, because the list box tracks the model itself.
    if (FDisplayStyle == kBlockViewStyle)
        PaintBlockView();
}

int TColorList::InsertionPointAfterSelection() const
{
    const int selected = GetItemIndex();
    return selected < 0 || selected == Count() - 1 ? -1 : selected + 1;
}

void TColorList::AddColor(TColor color)
{
    // Colours always go at the end, whatever is selected.
    if (IsColor(color) && FDocument->AddLine(-1, ColorLine(color)))
        RepaintIfBlockView();
}

void TColorList::AddSeparator()
{
    if (FDocument->AddLine(InsertionPointAfterSelection(), SeparatorLine()))
        RepaintIfBlockView();
}

void TColorList::AddText(const QString &text)
{
    if (text.isEmpty()) {
        const QString prompt = QStringLiteral("請輸入文字　");
        const QString caption = QStringLiteral("加入文字");
        TMainFormServices *main = MainServices();
        const QString label = main ? main->ShowInputBox(caption, prompt, {}) : InputBox(caption, prompt, {});
        // A cancelled or empty answer adds nothing and skips the repaint.
        if (label.isEmpty() || !FDocument->AddLine(InsertionPointAfterSelection(), LabelLine(label)))
            return;
    } else if (!FDocument->AddLine(-1, LabelLine(text))) {
        return;
    }
    RepaintIfBlockView();
}

void TColorList::AppendLine(const QString &line)
{
    if (FDocument->AddLine(-1, line))
        RepaintIfBlockView();
}

void TColorList::AppendList(const TColorList &other)
{
    // The selected index is passed on, and the document decides where each kind of line goes.
    FDocument->AppendList(other.StoredLines(), GetItemIndex());
    RepaintIfBlockView();
}

bool TColorList::InsertLine(const QString &text, int index)
{
    // Unlike the other edits, this one does not repaint the grid.
    return FDocument->InsertLine(index, text);
}

void TColorList::DeleteSelected(int index, bool ask)
{
    if (ask && !Confirmed(QStringLiteral("刪除後無法還原\n確定刪除嗎？")))
        return;
    const bool blockView = FDisplayStyle == kBlockViewStyle;
    int line = -1;
    // In the block view the index argument is ignored and the selected cell's line is deleted
    // instead.
    if (blockView)
        line = FSelectedCell > -1 ? CellToLine(FSelectedCell) : -1;
    else if (GetItemIndex() >= 0)
        line = index;
    // Nothing selected, or a stale index, deletes nothing.
    if (line < 0 || line >= Count())
        return;
    FDocument->RemoveLine(line);
    if (blockView)
        PaintBlockView();
    else
        SetItemIndex(line);
}

void TColorList::ClearAll(bool ask, bool)
{
    // The unnamed second flag is ignored.
    if (ask && !Confirmed(QStringLiteral("清除全部後無法還原\n確定全部清除嗎？")))
        return;
    FDocument->ClearLines();
    RepaintIfBlockView();
}

bool TColorList::LoadFromFile(const QString &path)
{
    if (!FDocument->LoadFromFile(path))
        return false;
    RepaintIfBlockView();
    return true;
}

bool TColorList::SaveToFile(const QString &path)
{
    return FDocument->SaveToFile(path);
}

// ---- display style and selection ---------------------------------------------

void TColorList::SetDisplayStyle(int style)
{
    // An out-of-range style leaves the current style unchanged.
    if (style < 0 || style > kMaxDisplayStyle)
        return;
    FDisplayStyle = static_cast<qint16>(style);
    if (style == kBlockViewStyle) {
        ListBox->hide();
        // The grid is rebuilt before it is shown, because it may be stale from edits made while it
        // was hidden.
        PaintBlockView();
        ScrollBox1->show();
        Shape1->show();
    } else {
        ListBox->show();
        ScrollBox1->hide();
        Shape1->hide();
        // Colour codes depend on the style, so every visible line is redrawn.
        ListBox->viewport()->update();
    }
}

int TColorList::GetDisplayStyle() const
{
    return FDisplayStyle;
}

int TColorList::GetItemIndex() const
{
    const QModelIndex current = ListBox->currentIndex();
    // The current row counts only when it is also selected, so a cleared selection reads as -1.
    return current.isValid() && ListBox->selectionModel()->isSelected(current) ? current.row() : -1;
}

void TColorList::SetItemIndex(int index)
{
    if (index < 0 || index >= Count()) {
        ListBox->selectionModel()->clear();
        return;
    }
    const QModelIndex item = ListBox->model()->index(index, 0);
    // ClearAndSelect leaves exactly one line selected and makes it current.
    ListBox->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    ListBox->scrollTo(item);
}

void TColorList::ClearSelection()
{
    SetItemIndex(-1);
}

// ---- block view --------------------------------------------------------------

void TColorList::PaintBlockView()
{
    // While held, the grid stays stale; the bulkEditEnded connection rebuilds it afterwards.
    if (FDocument->RepaintHeld())
        return;
    // Cells are renumbered from the lines, so the old selection is dropped and the frame is parked
    // out of view.
    Shape1->move(kHiddenFrameLeft, Shape1->y());
    QList<TColor> cells;
    const TSwatchLines &lines = FDocument->StoredLines();
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        TColor color;
        // Only lines that carry a colour become cells, so separators and labels make cell numbers
        // differ from line numbers.
        if (lines.Color(i, color))
            cells.append(color);
    }
    FCellCount = static_cast<int>(cells.size());
    Image1->SetCells(std::move(cells));
    FSelectedCellColor = -1;
    FSelectedCell = -1;
}

int TColorList::CellToLine(int cell) const
{
    if (cell < 1)
        return -1;
    const TSwatchLines &lines = FDocument->StoredLines();
    int seen = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        TColor color;
        if (lines.Color(i, color) && ++seen == cell)
            return i;
    }
    return -1;
}

void TColorList::PlaceFrame(int cell)
{
    Shape1->move(TColorBlockView::CellOrigin(cell));
}

void TColorList::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // Only the picture has cells: its last column and row are the grid's
    // outer border lines, and what lies beyond them belongs to no cell.
    if (x < 0 || y < 0 || x >= Image1->width() || y >= Image1->height())
        return;
    // A grid line belongs to the cell to its left, else to the one above.
    while (x % kCellWidth == 0 || y % kCellHeight == 0) {
        // Example: x = 20 lies on a vertical grid line, so it becomes 19. At x = 0 or y = 0 (the
        // outer left or top border), stepping back would leave the grid, so the click is ignored.
        if (x % kCellWidth == 0 && x - 1 > 0)
            --x;
        else if (y % kCellHeight == 0 && y - 1 > 0)
            --y;
        else
            return;
    }
    // x = 19, y = 15 gives 1 + 1 * 18 + 1 = cell 20, the second cell of the second row.
    const int cell = x / kCellWidth + y / kCellHeight * kCellsPerRow + 1;
    // A click in the unfilled part of the last row clears the selection and parks the frame.
    if (cell > FCellCount) {
        FSelectedCell = -1;
        FSelectedCellColor = -1;
        Shape1->move(kHiddenFrameLeft, Shape1->y());
        return;
    }
    PlaceFrame(cell);
    FSelectedCell = cell;
    // The colour is cached at selection time and stays as read until the next repaint resets it.
    FSelectedCellColor = Image1->CellColor(cell);
}

// ---- pop-up items ------------------------------------------------------------

void TColorList::N1Click()
{
    // All edit items need a swatch selected in the main window; moves check this in Move.
    if (SwatchSelected())
        DeleteSelected(GetItemIndex(), true);
}

void TColorList::N2Click()
{
    if (SwatchSelected())
        ClearAll(true);
}

void TColorList::N7Click()
{
    if (SwatchSelected())
        AddSeparator();
}

void TColorList::N8Click()
{
    if (SwatchSelected())
        AddText({});
}

void TColorList::N4Click()
{
    Move(true);
}

void TColorList::N5Click()
{
    Move(false);
}

void TColorList::N9Click()
{
    ClearSelection();
}

void TColorList::N11Click()
{
    // The whole grid is copied, including rows scrolled out of view.
    QApplication::clipboard()->setImage(Image1->Picture());
}

void TColorList::Move(bool up)
{
    if (!SwatchSelected())
        return;
    const int step = up ? -1 : 1;
    const bool blockView = FDisplayStyle == kBlockViewStyle;
    // In the block view a colour trades places with the neighbouring colour,
    // past any separators and labels between them.
    const int i = blockView ? CellToLine(FSelectedCell) : GetItemIndex();
    // In the block view the neighbour is the adjacent colour cell's line. Cell 1 moving up asks
    // for cell 0, which maps to -1 and stops the move.
    const int j = blockView ? CellToLine(FSelectedCell + step) : i + step;
    const int count = Count();
    // The direction check rejects a neighbour found on the wrong side.
    if (i < 0 || j < 0 || i >= count || j >= count || (up ? i <= j : j <= i))
        return;
    FDocument->SwapLines(i, j);
    // The list selection follows the moved line in both modes.
    SetItemIndex(j);
    if (blockView) {
        const int cell = FSelectedCell + step;
        // PaintBlockView resets the selected cell and parks the frame, so both are restored to the
        // moved cell afterwards.
        PaintBlockView();
        PlaceFrame(cell);
        FSelectedCell = cell;
    }
}

// ---- list box events ---------------------------------------------------------

void TColorList::ListBoxKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    if (ctrl && key == Qt::Key_Up)
        N4Click();
    else if (ctrl && key == Qt::Key_Down)
        N5Click();
    else if (key == Qt::Key_Delete)
        DeleteSelected(GetItemIndex(), !ctrl);
    else
        return;
    // Setting the key to 0 marks it as handled for the caller.
    key = 0;
}

void TColorList::ListBoxContextPopup(const QPoint &)
{
    const int selected = GetItemIndex();
    const bool any = selected >= 0;
    N1->setEnabled(any);
    // Move up is disabled on the first line, and move down on the last.
    N4->setEnabled(any && selected > 0);
    N5->setEnabled(any && selected < Count() - 1);
}

void TColorList::ListBoxMouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, const QPoint &)
{
    // Alt plus a press starts the drag, as the list's tooltip tells the user.
    if (shift & Qt::AltModifier)
        BeginDrag();
}

void TColorList::BeginDrag()
{
    const int line = GetItemIndex();
    if (line < 0)
        return;
    // The line index and the list box's address identify the source, so a drop back onto this list
    // moves that exact line. Lines without a colour carry clNone.
    ColorDragPayload payload;
    payload.className = kDragListBox;
    payload.tag = ListBox->Tag;
    if (!FDocument->StoredLines().Color(line, payload.color))
        payload.color = clNone;
    payload.line = line;
    payload.source = reinterpret_cast<quintptr>(ListBox);
    auto *drag = new QDrag(ListBox);
    drag->setMimeData(CreateColorDragData(payload));
    ExecDrag(drag, Qt::CopyAction | Qt::MoveAction);
    // Once ExecDrag returns, any drop mark still shown is removed.
    ListBoxEndDrag();
}

void TColorList::ListBoxEndDrag()
{
    HideDropMark();
}

bool TColorList::DropAllowed(const QMimeData *source, Qt::KeyboardModifiers shift) const
{
    // Only drags that the main window recognises as colour sources are considered, so no drop is
    // taken without a main window.
    if (!MainServices() || !MainServices()->IsColorDragSource(source))
        return false;
    // Lines of the main list only move, and only with Alt held, so that a
    // plain drag of them to other controls does not drop back in.
    const auto payload = ReadColorDragData(source);
    if (payload && payload->className == kDragListBox && payload->tag == kMainListTag && !(shift & Qt::AltModifier))
        return false;
    // Apart from moving main-list lines with Alt, drops are taken only while FAcceptDrops is set.
    return FAcceptDrops;
}

int TColorList::LineAt(const QPoint &pos) const
{
    const QModelIndex item = ListBox->indexAt(pos);
    // Empty space below the last line gives -1, which means append.
    return item.isValid() ? item.row() : -1;
}

void TColorList::ShowDropMark(int line, const QPoint &pos)
{
    // The top of the line under the pointer; above the list the top of the
    // first line, below it the bottom of the last.
    const auto lineRect = [this](int i) { return ListBox->visualRect(ListBox->model()->index(i, 0)); };
    int top = 0;
    if (line >= 0)
        top = lineRect(line).top();
    else if (Count() > 0)
        top = pos.y() < 0 ? lineRect(0).top() : lineRect(Count() - 1).bottom() - 1;
    const int width = ListBox->viewport()->width();
    ListBox->SetDropMark(QRect(0, top, width, 2));
    // The line is remembered so that moves over the same line do not redraw the mark.
    FDropMarkIndex = line;
}

void TColorList::HideDropMark()
{
    ListBox->ClearDropMark();
    FDropMarkIndex = -1;
}

bool TColorList::ListBoxDragOver(const QMimeData *source, const QPoint &pos, TDragState state,
                                 Qt::KeyboardModifiers shift)
{
    if (state == TDragState::Leave) {
        HideDropMark();
        return false;
    }
    if (!DropAllowed(source, shift)) {
        HideDropMark();
        return false;
    }
    const int line = LineAt(pos);
    // The mark is redrawn only when it is missing or the pointer has moved to another line.
    if (!ListBox->HasDropMark() || line != FDropMarkIndex)
        ShowDropMark(line, pos);
    return true;
}

void TColorList::ListBoxDragDrop(const QMimeData *source, const QPoint &pos, Qt::KeyboardModifiers shift)
{
    HideDropMark();
    if (!DropAllowed(source, shift))
        return;
    const int target = LineAt(pos);
    const auto payload = ReadColorDragData(source);
    // A line is moved only when it comes from this same list box and carries the main list's tag.
    // Any other drop is treated as a colour.
    if (payload && payload->className == kDragListBox && payload->tag == kMainListTag
        && payload->source == reinterpret_cast<quintptr>(ListBox)) {
        MoveDraggedLine(payload->line, target);
        return;
    }
    const TColor color = MainServices()->GetDragSourceColor(source);
    // A colour is inserted before the line under the pointer, or appended at -1. Drops without a
    // colour are ignored.
    if (IsColor(color))
        FDocument->AddLine(target, ColorLine(color));
}

void TColorList::MoveDraggedLine(int line, int target)
{
    // The dragged line itself moves, by the index it was dragged from, so
    // that a move up or down takes exactly that line.
    if (line < 0 || line >= Count())
        return;
    const int before = target < 0 ? Count() : target;
    FDocument->MoveLine(line, before);
    SetItemIndex(before > line ? before - 1 : before);
}

// ---- drawing -----------------------------------------------------------------

QString TColorList::ColorCodeText(TColor color) const
{
    int r, g, b;
    TColorModel::SplitColor(color, r, g, b);
    // Styles 1, 2, 3 and 5 build fixed codes, and 6 to 8 use custom templates 1 to 3. Style 0,
    // style 4 and any other value show no code.
    switch (FDisplayStyle) {
    case 1:
        return QStringLiteral("RGB : %1 ,%2 , %3").arg(r).arg(g).arg(b);
    case 2: {
        int h, s, br;
        TColorModel::RgbToHsb(r, g, b, h, s, br);
        return QStringLiteral("HSB : %1 ,%2 , %3").arg(h).arg(s).arg(br);
    }
    case 3:
        return QLatin1Char('#') + TColorModel::HexOfRGB(r, g, b);
    case 5: {
        int c, m, y, k;
        TColorModel::RgbToCmyk(r, g, b, c, m, y, k);
        return QStringLiteral("CMYK : %1 ,%2 , %3 , %4").arg(c).arg(m).arg(y).arg(k);
    }
    case 6:
    case 7:
    case 8:
        // FColorDocument is a QPointer, so a destroyed colour document reads as null and gives an
        // empty code.
        return FColorDocument ? ExpandCustomCode(color, FColorDocument->CustomCode(FDisplayStyle - 5)) : QString();
    default:
        return {};
    }
}

QString TColorList::LineText(int index) const
{
    const QString line = Line(index);
    TColor color;
    if (SwatchLineColor(line, color))
        return ColorCodeText(color);
    // A label's text is the whole stored line, leading marker included.
    return IsSeparatorLine(line) ? QString() : line;
}

void TColorList::ListBoxDrawItem(QPainter *canvas, int index, const QRect &rect, QStyle::State state)
{
    // Selected lines are highlighted only while FHighlightSelection is set.
    const bool highlighted = state.testFlag(QStyle::State_Selected) && FHighlightSelection;
    const bool focused = state.testFlag(QStyle::State_HasFocus);
    // The kind is read from the line's bytes, and a label shows no more of
    // itself than fits the list's width, so a line of megabytes costs a
    // repaint no more than a short one.
    const TSwatchLines &lines = FDocument->StoredLines();
    TColor lineColor = clNone;
    const SwatchLineKind kind = lines.Kind(index, lineColor);
    const QString label = kind == SwatchLineKind::Label ? lines.Prefix(index, kShownLineBytes) : QString();
    SwatchPaint::DrawItem(*canvas, rect, kind, lineColor, label, highlighted, focused, [&](TColor color) {
        // Only style 0 stretches the colour box across the line.
        DrawColorLine(*canvas, rect, color, ColorCodeText(color), FDisplayStyle != 0, highlighted);
    });
}

// ---- appending to the main list ----------------------------------------------

void AppendListToMainSwatch(const TColorList *list, TColorList &mainList)
{
    // A null list appends nothing.
    if (list)
        mainList.AppendList(*list);
}
