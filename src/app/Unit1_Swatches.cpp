// The main window's swatch lists: the names in the swatch folder, loading the
// chosen list, new, rename and delete, the add commands, the display styles,
// the tool bar beside the list, and the help menu's small windows.
//
// A list is loaded exactly while ComboBox1 has an item selected: then that
// item is FSwatchName and ColorList1 saves to its file. With no item
// selected the list names no file, so nothing it shows can be written over
// a list it no longer shows.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "app/Colors_Form.h"
#include "app/HelpCommands.h"
#include "app/SwatchNameDialog.h"
#include "app/TodayTipForm.h"
#include "app/Unit1.h"
#include "app/Unit3.h"
#include "app/frmAdvise.h"
#include "controls/ColorList_BlockView.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/FileNames.h"
#include "core/SwatchFolder.h"
#include "core/SwatchLine.h"
#include "platform/Glyphs.h"
#include "platform/Dialogs.h"
#include "platform/EventHook.h"
#include "platform/ImageList.h"
#include "platform/core/Product.h"
#include "platform/Widgets.h"

namespace {


// Adds a captioned item to a menu. Only a non-empty shortcut is set, and it is made
// application-wide, so the key fires while any window of the program is active.
QAction *Command(QMenu *menu, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *item = menu->addAction(caption);
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
        // With this context, Ins and its Shift and Ctrl variants reach their handlers from every
        // window, which is why N29Click checks isActiveWindow before adding.
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    return item;
}

// A pop-up item that shows the key of its main-menu twin. The key itself
// stays with the main-menu item: two items with one key would cancel each
// other out.
QAction *PopupCommand(QMenu *menu, const QString &caption, const QString &key = {})
{
    // Qt shows the text after a tab as the menu's key column. The pop-up item only displays the
    // key, and the real shortcut stays on the main-menu twin.
    return menu->addAction(key.isEmpty() ? caption : caption + u'\t' + key);
}

// Appends a tab and the key text to an existing item's caption. ColorList1's own N7 and N8 then
// show Shift+Ins and Ctrl+Ins without binding the keys a second time.
void AddKeyText(QAction *item, const QString &key)
{
    item->setText(item->text() + u'\t' + key);
}

// Creates an auto-raised tool button and adds it to the bar. A button given a drop-down is 25
// pixels wide instead of 22 and opens its menu on press (InstantPopup), so it needs no click
// handler.
QToolButton *ToolBarButton(QToolBar *bar, int glyph, const QString &hint, QMenu *dropDown = nullptr)
{
    auto *button = new QToolButton(bar);
    button->setIcon(ImageList1().Icon(glyph));
    // Shown only where the glyph is missing.
    button->setText(hint.section(u'\n', 0, 0));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(dropDown ? 25 : 22, 22);
    if (dropDown) {
        button->setMenu(dropDown);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    bar->addWidget(button);
    return button;
}

// Paths shown in messages use the platform's separators, for example backslashes on Windows.
QString NativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// ---- construction -------------------------------------------------------------

void TMainForm::CreateSwatchCommands()
{
    // The main swatch menu holds the real shortcuts: Ins adds the current colour, Shift+Ins a
    // separator and Ctrl+Ins a text line.
    N2 = Command(MenuSwatches, QStringLiteral("新增色票"));
    N32 = Command(MenuSwatches, QStringLiteral("重新命名色票"));
    N4 = Command(MenuSwatches, QStringLiteral("刪除色票"));
    MenuSwatches->addSeparator();
    N3 = Command(MenuSwatches, QStringLiteral("加入目前顏色"), QKeySequence(Qt::Key_Insert));
    N33 = Command(MenuSwatches, QStringLiteral("加入分隔線"), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    N34 = Command(MenuSwatches, QStringLiteral("加入文字"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    MenuSwatches->addSeparator();
    N14 = Command(MenuSwatches, QStringLiteral("匯出色票"));
    N15 = Command(MenuSwatches, QStringLiteral("匯入色票"));
    MenuSwatches->addSeparator();
    N66 = Command(MenuSwatches, QStringLiteral("批次更改顏色"));

    // PopupMenu6 repeats the main menu's list commands and is opened by ToolButton3. Export and
    // import carry the same glyphs in both menus.
    PopupMenu6 = new QMenu(this);
    N70 = PopupCommand(PopupMenu6, QStringLiteral("新增色票"));
    N71 = PopupCommand(PopupMenu6, QStringLiteral("重新命名色票"));
    N72 = PopupCommand(PopupMenu6, QStringLiteral("刪除色票"));
    PopupMenu6->addSeparator();
    N73 = PopupCommand(PopupMenu6, QStringLiteral("匯出色票"));
    N74 = PopupCommand(PopupMenu6, QStringLiteral("匯入色票"));
    N75 = PopupCommand(PopupMenu6, QStringLiteral("批次更改顏色"));
    for (QAction *item : {N14, N73})
        item->setIcon(ImageList1().Icon(kExportGlyph));
    for (QAction *item : {N15, N74})
        item->setIcon(ImageList1().Icon(kImportGlyph));

    // PopupMenu3 is the drop-down of ToolButton7; its items show key text but bind no keys.
    PopupMenu3 = new QMenu(this);
    N29 = PopupCommand(PopupMenu3, QStringLiteral("加入目前顏色"), QStringLiteral("Ins"));
    N30 = PopupCommand(PopupMenu3, QStringLiteral("加入分隔線"), QStringLiteral("Shift+Ins"));
    N31 = PopupCommand(PopupMenu3, QStringLiteral("加入文字"), QStringLiteral("Ctrl+Ins"));
    // N19 is added to PopupMenu2 after a separator and runs the same add-colour handler as Ins.
    PopupMenu2->addSeparator();
    N19 = PopupCommand(PopupMenu2, QStringLiteral("加入到色票"), QStringLiteral("Ins"));
    AddKeyText(ColorList1->N7, QStringLiteral("Shift+Ins"));
    AddKeyText(ColorList1->N8, QStringLiteral("Ctrl+Ins"));

    // Each main-menu item and its pop-up twin share one handler. N3, N29, N19, the four
    // btnAddColor buttons and a left double-click on Panel8 all end in N29Click.
    for (QAction *item : {N2, N70})
        connect(item, &QAction::triggered, this, &TMainForm::N2Click);
    for (QAction *item : {N32, N71})
        connect(item, &QAction::triggered, this, &TMainForm::N32Click);
    for (QAction *item : {N4, N72})
        connect(item, &QAction::triggered, this, &TMainForm::N4Click);
    for (QAction *item : {N3, N29, N19})
        connect(item, &QAction::triggered, this, &TMainForm::N29Click);
    for (QAction *item : {N33, N30})
        connect(item, &QAction::triggered, this, &TMainForm::N30Click);
    for (QAction *item : {N34, N31})
        connect(item, &QAction::triggered, this, &TMainForm::N31Click);
    for (QAction *item : {N14, N73})
        connect(item, &QAction::triggered, this, &TMainForm::N14Click);
    for (QAction *item : {N15, N74})
        connect(item, &QAction::triggered, this, &TMainForm::N15Click);
    for (QAction *item : {N66, N75})
        connect(item, &QAction::triggered, this, &TMainForm::N66Click);
    for (QToolButton *button : {btnAddColor1, btnAddColor2, btnAddColor3, btnAddColor4})
        connect(button, &QToolButton::clicked, this, &TMainForm::N29Click);
    // The hook returns false, so Panel8 still receives the double-click after the colour is added.
    new EventHook(Panel8, QEvent::MouseButtonDblClick, [this](QObject *, QEvent *event) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            N29Click();
        return false;
    });

    // Nine styles, 0 to 8, each with a main-menu item and a pop-up item found by StyleItem, make
    // 18 connections. The captured item lets ColorStyleClick read the style from its data.
    for (int style = 0; style <= 8; ++style) {
        for (const char *prefix : {"MenuStyle", "PopCStyle"}) {
            QAction *item = StyleItem(prefix, style);
            connect(item, &QAction::triggered, this, [this, item] { ColorStyleClick(item); });
        }
    }

    // Eight buttons share the list's width; nothing may spill into the
    // bar's overflow menu.
    ToolBar1->setMovable(false);
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setSpacing(0);
    ToolButton1 = ToolBarButton(ToolBar1, kSwatchFolderGlyph, QStringLiteral("選擇色票目錄"));
    ToolButton2 = ToolBarButton(ToolBar1, kSwatchStylesGlyph, QStringLiteral("色票樣式"), PopupMenu4);
    ToolButton3 = ToolBarButton(ToolBar1, kSwatchFunctionsGlyph, QStringLiteral("色票功能"), PopupMenu6);
    ToolBar1->addSeparator();
    ToolButton4 = ToolBarButton(ToolBar1, kMoveUpGlyph, QStringLiteral("往上移"));
    ToolButton5 = ToolBarButton(ToolBar1, kMoveDownGlyph, QStringLiteral("往下移"));
    ToolBar1->addSeparator();
    ToolButton7 = ToolBarButton(ToolBar1, kAddColorGlyph, QStringLiteral("增加"), PopupMenu3);
    ToolButton9 = ToolBarButton(ToolBar1, kDeleteLineGlyph, QStringLiteral("刪除選取\n拖曳色票項目到此直接刪除"));
    ToolButton10 = ToolBarButton(ToolBar1, kClearListGlyph, QStringLiteral("清除目前色票全部內容"));
    // ToolButton2, 3 and 7 get no clicked connection: they only open their menus.
    connect(ToolButton1, &QToolButton::clicked, this, &TMainForm::ToolButton1Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TMainForm::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TMainForm::ToolButton5Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TMainForm::ToolButton9Click);
    connect(ToolButton10, &QToolButton::clicked, this, &TMainForm::ToolButton10Click);

    // activated is emitted only for the user's choice. Code that sets the index itself calls
    // ComboBox1Change directly, as LoadSwatchList, SelectStartSwatch, CreateNewSwatch and N32Click
    // do.
    connect(ComboBox1, &QComboBox::activated, this, &TMainForm::ComboBox1Change);
    ColorList1->ListBox->DragAutomatic = true;
    connect(ColorList1->ListBox, &QAbstractItemView::clicked, this, &TMainForm::ColorList1ListBox1Click);
    // Moving through the lines with the keys picks them as a click does;
    // the line is read once the list box has moved to it.
    new EventHook(ColorList1->ListBox, QEvent::KeyPress, [this](QObject *, QEvent *event) {
        // Keys held with Ctrl or Alt are not treated as navigation. Returning false passes every
        // key on to the list box.
        const auto *key = static_cast<QKeyEvent *>(event);
        static const int navigation[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                         Qt::Key_Home, Qt::Key_End};
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && std::find(std::begin(navigation), std::end(navigation), key->key()) != std::end(navigation))
            QMetaObject::invokeMethod(this, &TMainForm::ColorList1ListBox1Click, Qt::QueuedConnection);
        return false;
    });
    // The block view's press and the selection frame's release are forwarded with their point
    // split into x and y.
    connect(ColorList1->Image1, &TColorBlockView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &at) {
                ColorList1Image1MouseDown(button, shift, at.x(), at.y());
            });
    connect(ColorList1->Shape1, &TSelectionFrame::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &at) {
                ColorList1Shape1MouseUp(button, shift, at.x(), at.y());
            });

    // The advise tool's item is created hidden in the tools menu, with its handler connected all
    // the same.
    N84 = Command(MenuTools, QStringLiteral("建議配色工具"));
    N84->setVisible(false);
    N10 = Command(MenuHelp, QStringLiteral("使用說明"));
    N38 = Command(MenuHelp, QStringLiteral("使用小秘訣"));
    MenuHelp->addSeparator();
    N85 = Command(MenuHelp, QStringLiteral("綺彩匣首頁"));
    N86 = Command(MenuHelp, QStringLiteral("錯誤回報"));
    MenuHelp->addSeparator();
    N11 = Command(MenuHelp, QStringLiteral("關於"));
    connect(N84, &QAction::triggered, this, &TMainForm::N84Click);
    connect(N10, &QAction::triggered, this, &TMainForm::N10Click);
    connect(N38, &QAction::triggered, this, &TMainForm::N38Click);
    connect(N85, &QAction::triggered, this, &TMainForm::N85Click);
    connect(N86, &QAction::triggered, this, &TMainForm::N86Click);
    connect(N11, &QAction::triggered, this, &TMainForm::N11Click);
}

// ---- services -------------------------------------------------------------------

bool TMainForm::IsValidFileName(const QString &name)
{
    // The global qualifier calls the free function of the same name; without it the member would
    // call itself.
    return ::IsValidFileName(name);
}

// Linear search for an exact, case-sensitive match, giving -1 when absent. "Blue" and "blue" count
// as different items here, although AddSwatchName sorts them without regard to case.
int TMainForm::SwatchItem(const QString &name) const
{
    for (int i = 0; i < ComboBox1->count(); ++i) {
        if (ComboBox1->itemText(i) == name)
            return i;
    }
    return -1;
}

// A name already present is not added twice.
void TMainForm::AddSwatchName(const QString &name)
{
    if (SwatchItem(name) >= 0)
        return;
    // Sorted as the user reads them: letters without regard to case.
    int at = 0;
    // Skips every item not greater than the name, so ties go after their equals. With "apple" and
    // "Cherry", the name "banana" stops at index 1.
    while (at < ComboBox1->count() && QString::compare(ComboBox1->itemText(at), name, Qt::CaseInsensitive) <= 0)
        ++at;
    ComboBox1->insertItem(at, name);
}

// With no file loaded the selection is cleared to -1. Otherwise FSwatchName's item is selected,
// which is also -1 if that item is gone.
void TMainForm::ShowLoadedSwatchItem()
{
    // The combo box selects an item of its own accord when one is added to
    // it empty or its current one is removed.
    ComboBox1->setCurrentIndex(ColorList1->FileName().isEmpty() ? -1 : SwatchItem(FSwatchName));
}

// Empties the lines, drops the file name and refuses drops, so nothing can be added to a list that
// saves nowhere.
void TMainForm::UnloadSwatchList()
{
    ColorList1->SetLines({});
    ColorList1->SetFileName({});
    ColorList1->FAcceptDrops = false;
}

void TMainForm::ScanSwatchFolder()
{
    // Names come from the swatch root under the application path. Events are processed after each
    // one so a large folder does not freeze the window.
    for (const QString &name : FSwatches.ListNames(TSwatchFolder::RootIn(FAppPath))) {
        AddSwatchName(name);
        QCoreApplication::processEvents();
    }
    ShowLoadedSwatchItem();
}

// Unloads before clearing the combo box, so no name points at a list still on show. With
// selectFirst, item 0 is loaded explicitly, because setting the index emits no activated signal.
void TMainForm::LoadSwatchList(bool selectFirst)
{
    UnloadSwatchList();
    ComboBox1->clear();
    ScanSwatchFolder();
    if (selectFirst && ComboBox1->count() > 0) {
        ComboBox1->setCurrentIndex(0);
        ComboBox1Change();
    }
}

// Falls back to the first item when FSwatchName is not in the box: max(-1, 0) gives 0.
void TMainForm::SelectStartSwatch()
{
    if (ComboBox1->count() == 0)
        return;
    ComboBox1->setCurrentIndex(std::max(SwatchItem(FSwatchName), 0));
    ComboBox1Change();
}

// With no item selected there is nothing to load.
void TMainForm::ComboBox1Change()
{
    if (ComboBox1->currentIndex() < 0)
        return;
    const QString name = ComboBox1->currentText();
    const QString path = FSwatches.ListFile(name);
    // A missing file, like an unreadable one below, puts the combo box back on the list still
    // loaded. The file name, FSwatchName and drops are only updated after a successful load.
    if (!QFileInfo(path).isFile()) {
        ShowMessageBox(QStringLiteral("找不到色票檔案!!\n") + NativePath(path), QString(), MB_ICONERROR);
        ShowLoadedSwatchItem();
        return;
    }
    // A file that cannot be read has been reported by the list.
    if (!ColorList1->LoadFromFile(path)) {
        ShowLoadedSwatchItem();
        return;
    }
    ColorList1->SetFileName(path);
    FSwatchName = name;
    ColorList1->FAcceptDrops = true;
}

// Returns true only when a list ended up loaded. Cancelling the dialog, failing to create the file
// or failing to load it gives false.
bool TMainForm::CreateNewSwatch()
{
    // Over the window that asks: a tool window may stay on top of this one.
    QWidget *owner = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    const SwatchNameAnswer answer = AskSwatchName({false, FSwatchPath, FSwatchName, owner});
    if (answer.cancelled)
        return false;
    EnsureSwatchFolder();
    // An existing file is emptied: the dialog has asked before overwriting.
    QString error;
    if (!FSwatches.CreateList(answer.name, TSwatchFolder::RootIn(FAppPath), &error)) {
        ShowMessageBox(error, QString(), MB_ICONERROR);
        return false;
    }
    AddSwatchName(answer.name);
    // If the name was already listed, AddSwatchName keeps the existing item and this selects it.
    ComboBox1->setCurrentIndex(SwatchItem(answer.name));
    ComboBox1Change();
    return HasSwatchSelected();
}

// ---- swatch commands ------------------------------------------------------------

void TMainForm::N2Click()
{
    CreateNewSwatch();
}

// Renames the loaded list's file. Choosing the same name, or cancelling, does nothing. The
// overwrite answer from the dialog is passed on to RenameList.
void TMainForm::N32Click()
{
    if (!HasSwatchSelected())
        return;
    const SwatchNameAnswer answer = AskSwatchName({true, FSwatchPath, FSwatchName, this});
    if (answer.cancelled || answer.name == FSwatchName)
        return;
    QString error;
    if (!FSwatches.RenameList(ColorList1->FileName(), answer.name, answer.overwrite, &error)) {
        ShowMessageBox(error, QString(), MB_ICONERROR);
        return;
    }
    // Over an existing list its item stays, and the old name goes.
    ComboBox1->removeItem(SwatchItem(FSwatchName));
    AddSwatchName(answer.name);
    ComboBox1->setCurrentIndex(SwatchItem(answer.name));
    ComboBox1Change();
}

// Deletes the loaded list's file only after a Yes answer. Any other answer, or a failed delete,
// leaves the list and the combo box unchanged.
void TMainForm::N4Click()
{
    if (!HasSwatchSelected())
        return;
    if (ShowMessageBox(QStringLiteral("刪除色票後無法還原\n確定刪除嗎？"), ProductName(), MB_YESNO | MB_ICONWARNING)
        != IDYES)
        return;
    // The file of the list on show, whatever else the combo box holds.
    QString error;
    if (!TSwatchFolder::DeleteListFile(ColorList1->FileName(), &error)) {
        ShowMessageBox(error, QString(), MB_ICONERROR);
        return;
    }
    // After unloading, the file name is empty, so ShowLoadedSwatchItem clears whatever item the
    // combo box chose by itself.
    ComboBox1->removeItem(SwatchItem(FSwatchName));
    UnloadSwatchList();
    ShowLoadedSwatchItem();
}

void TMainForm::N29Click()
{
    // The Ins key reaches here from any window; it adds only from this one.
    if (!isActiveWindow())
        return;
    // With no list loaded, the user is asked to create one first; cancelling adds nothing.
    if (!HasSwatchSelected() && !CreateNewSwatch())
        return;
    // The colour added is the one shown in Panel8.
    ColorList1->AddColor(Panel8->Color());
}

void TMainForm::N30Click()
{
    if (!HasSwatchSelected() && !CreateNewSwatch())
        return;
    // Adds a separator line, creating a list first if none is loaded.
    ColorList1->AddSeparator();
}

void TMainForm::N31Click()
{
    if (!HasSwatchSelected() && !CreateNewSwatch())
        return;
    // Adds a text line with empty text, under the same rule.
    ColorList1->AddText(QString());
}

void TMainForm::ColorStyleClick(QAction *sender)
{
    // The style number is stored in the action's data. The block view clears its selection, and
    // other styles repaint the list box.
    const int style = sender->data().toInt();
    ApplyDisplayStyle(style);
    if (style == kBlockViewStyle)
        ColorList1->ClearSelection();
    else
        ColorList1->ListBox->viewport()->update();
}

// ---- the list and the current colour --------------------------------------------

void TMainForm::ColorList1ListBox1Click()
{
    // No line (-1), or a line SwatchLineColor cannot read as a colour, leaves the current colour
    // unchanged.
    const int line = ColorList1->GetItemIndex();
    TColor color;
    if (line >= 0 && SwatchLineColor(ColorList1->Line(line), color))
        FColor.SetColor(color);
}

void TMainForm::ColorList1Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Only left presses are handled. The list handles the press first; FSelectedCellColor of -1
    // means no cell was hit.
    if (button != Qt::LeftButton)
        return;
    ColorList1->Image1MouseDown(button, shift, x, y);
    if (ColorList1->FSelectedCellColor != -1)
        FColor.SetColor(ColorList1->FSelectedCellColor);
}

void TMainForm::ColorList1Shape1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // A right release opens the list's PopupMenu2 at the release point, mapped from the frame to
    // screen coordinates. A left release takes the selected cell's colour.
    if (button == Qt::RightButton)
        ColorList1->PopupMenu2->popup(ColorList1->Shape1->mapToGlobal(QPoint(x, y)));
    else if (button == Qt::LeftButton && ColorList1->FSelectedCellColor != -1)
        FColor.SetColor(ColorList1->FSelectedCellColor);
}

// ---- tool bar -------------------------------------------------------------------

void TMainForm::ToolButton1Click()
{
    QString chosen;
    // The folder changes only when the dialog returns true. The names are then rescanned and the
    // first list is loaded.
    if (!TColorsForm::Execute(FAppPath, FSwatchPath, this, chosen))
        return;
    FSwatchPath = chosen;
    LoadSwatchList(true);
}

void TMainForm::ToolButton4Click()
{
    ColorList1->N4Click();
}

void TMainForm::ToolButton5Click()
{
    ColorList1->N5Click();
}

void TMainForm::ToolButton9Click()
{
    // Deleting and clearing act only while a list is loaded.
    if (HasSwatchSelected())
        ColorList1->DeleteSelected(ColorList1->GetItemIndex(), true);
}

void TMainForm::ToolButton10Click()
{
    if (HasSwatchSelected())
        ColorList1->ClearAll(true);
}

// ---- help menu and small windows ------------------------------------------------

void TMainForm::N10Click()
{
    OpenHelpFile(FAppPath);
}

void TMainForm::N38Click()
{
    // Each call makes a new tip window. Its ShowAtStartChosen signal writes the user's choice back
    // to FShowTodayTip.
    TodayTip = new TTodayTip(FShowTodayTip);
    connect(TodayTip, &TTodayTip::ShowAtStartChosen, this, [this](bool show) { FShowTodayTip = show; });
    TodayTip->show();
}

void TMainForm::OpenTodayTipAtStart()
{
    // Shows the tip at most once per run, and only when the setting asks for it.
    if (!FShowTodayTip || FTodayTipShown)
        return;
    N38Click();
    FTodayTipShown = true;
}

void TMainForm::N85Click()
{
    OpenHomePage();
}

void TMainForm::N86Click()
{
    OpenErrorReport();
}

void TMainForm::N11Click()
{
    TAboutBox::Execute(this);
}

void TMainForm::N84Click()
{
    // The advise window is created on first use and reused afterwards.
    if (!AdviseForm)
        AdviseForm = new TAdviseForm;
    AdviseForm->show();
}
