/*
 * Builds the main window, runs its start-up and close, and answers the services the other windows
 * ask for. The constructor builds the layout one part at a time through the Create* methods,
 * registers the window as MainServices() and ToolHost(), then runs FormCreate. That order is
 * needed because FormCreate uses widgets from several parts, such as PageControl1, Image2 and the
 * btnAddColor buttons. FormCreate loads the settings, connects the colour document, sets icons and
 * cursors, trims the client area, checks for a running instance and prepares the online service.
 * Closing passes through closeEvent to FormClose, which saves, releases and finally quits the
 * application.
 */
#include "app/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "controls/ColorDrag.h"
#include "controls/ColorComboBox_Frame.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "controls/ColorTrackBar_Frame.h"
#include "core/ColorCodes.h"
#include "core/SwatchLine.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/Glyphs.h"
#include "platform/ImageList.h"
#include "platform/MenuShortcuts.h"
#include "platform/core/Product.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "platform/WindowBorder.h"
#include "platform/WindowPlacement.h"
#include "tools/frmBlind.h"

// A guarded pointer, so it reads null once the window is deleted rather than dangling.
QPointer<TMainForm> MainForm;
// Read by FormCreate after LoadConfig; while it is false, the single-instance check runs.
bool gCanRunAgain = false;

namespace {

// The client area of the layout; FormCreate trims the height to end just
// above the pick-mode bar.
constexpr int kClientWidth = 558;
// Only the starting height: FormCreate replaces it with Bevel3->y() - 7, which is 300 - 7 = 293.
constexpr int kClientHeight = 517;

// An auto-raised tool button at an absolute position; the default height of 21 matches the row of
// fields at top 39.
QToolButton *Button(QWidget *parent, const QString &caption, const QString &hint, int left, int top, int width,
                    int height = 21)
{
    auto *b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setGeometry(left, top, width, height);
    return b;
}

// An empty sequence leaves the item without a shortcut. Otherwise the application context makes
// the key work while any of the program's windows is active, not only this one.
QAction *Item(QMenu *menu, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *a = menu->addAction(caption);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    return a;
}

} // namespace

// Each Create* step may use widgets made by an earlier one, so their order matters.
TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ProductName());
    SetBorderStyle(this, TFormBorderStyle::bsSingle);
    setCentralWidget(new QWidget(this));
    centralWidget()->setFixedSize(kClientWidth, kClientHeight);
    // The window is as large as its client area, which only pick mode changes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    CreateMenus();
    CreateTopPanel();
    CreateColourPages();
    CreateSwatchArea();
    CreatePickBar();
    CreateTimers();
    CreateCodeCommands();
    CreateOptionItems();
    CreateSettingsTargets();
    CreateSwatchCommands();
    CreateRingPage();
    CreateWebPalette();
    CreateGradientStrip();
    CreateColorDragDrop();
    CreateToolCommands();
    CreatePickMode();
    CreateScreenPick();
    CreateTray();
    CreateOnlineService();
    SetMainServices(this);
    SetToolHost(this);
    // The catch removes the registrations before rethrowing, so neither global points at the
    // half-built object.
    try {
        FormCreate();
    } catch (...) {
        // No destructor runs for a window that was never made.
        SetMainServices(nullptr);
        SetToolHost(nullptr);
        throw;
    }
}

TMainForm::~TMainForm()
{
    delete FApplicationHooks;
    // Each global is cleared only while it still names this window, so a window registered later
    // is left alone.
    if (MainServices() == this)
        SetMainServices(nullptr);
    if (ToolHost() == this)
        SetToolHost(nullptr);
}

TColor TMainForm::CurrentPanelColor()
{
    // Panel8 holds the current colour; Panel9 and Panel10 hold the gradient's two ends.
    return Panel8->Color();
}

TColor TMainForm::GradientBeginColor()
{
    return Panel9->Color();
}

TColor TMainForm::GradientEndColor()
{
    return Panel10->Color();
}

void TMainForm::RaiseMainWindow()
{
    // show() first, so a window hidden into the tray reappears before it is raised and activated.
    show();
    raise();
    activateWindow();
}

void TMainForm::CreateMenus()
{
    MenuSwatches = menuBar()->addMenu(QStringLiteral("色票"));
    MenuCodes = menuBar()->addMenu(QStringLiteral("色碼"));
    MenuFunctions = menuBar()->addMenu(QStringLiteral("功能"));
    MenuTools = menuBar()->addMenu(QStringLiteral("工具"));
    MenuOptions = menuBar()->addMenu(QStringLiteral("選項"));
    MenuHelp = menuBar()->addMenu(QStringLiteral("說明"));
    // The menus' keys are the program's commands wherever the caret is.
    new MenuShortcutPriority(menuBar());

    MenuConvert = MenuFunctions->addMenu(QStringLiteral("轉換目前顏色"));
    N41 = Item(MenuConvert, QStringLiteral("轉成網頁安全色"));
    N42 = Item(MenuConvert, QStringLiteral("轉成反相色"));
    N17 = Item(MenuConvert, QStringLiteral("轉成互補色"));
    N68 = Item(MenuConvert, QStringLiteral("轉成灰階色"));
    // Only Ctrl+R (random) gets a key here; the other conversions have no shortcut.
    N23 = Item(MenuConvert, QStringLiteral("隨機顏色"), QKeySequence(Qt::CTRL | Qt::Key_R));
    MenuFunctions->addSeparator();
    N102 = Item(MenuFunctions, QStringLiteral("復原歷史紀錄"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo is Ctrl+Alt+Z, not Ctrl+Y.
    N103 = Item(MenuFunctions, QStringLiteral("重做歷史紀錄"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));

    N46 = Item(MenuOptions, QStringLiteral("檢測網頁安全色"));
    N46->setCheckable(true);
    N46->setChecked(true);

    // The menu items and the panel pop-up's items (N20..N24) go to the same handlers, so both
    // routes run the same code. Web-safe goes to Panel2Click, just as a click on the small
    // indicator panel does.
    connect(N41, &QAction::triggered, this, &TMainForm::Panel2Click);
    connect(N42, &QAction::triggered, this, &TMainForm::N39Click);
    connect(N17, &QAction::triggered, this, &TMainForm::N16Click);
    connect(N68, &QAction::triggered, this, &TMainForm::N67Click);
    connect(N23, &QAction::triggered, this, &TMainForm::N23Click);
    connect(N102, &QAction::triggered, this, &TMainForm::N102Click);
    connect(N103, &QAction::triggered, this, &TMainForm::N103Click);
}

void TMainForm::CreateTopPanel()
{
    Panel7 = new QFrame(centralWidget());
    // A strip the full client width and 65 pixels high at the top.
    Panel7->setGeometry(0, 0, kClientWidth, 65);

    Panel8 = new TColorPanel(Panel7);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setGeometry(6, 5, 55, 55);
    Panel8->setToolTip(QStringLiteral("目前顏色"));
    PopupMenu2 = new QMenu(Panel8);
    N20 = Item(PopupMenu2, QStringLiteral("轉成網頁安全色"));
    N39 = Item(PopupMenu2, QStringLiteral("轉成反相色"));
    N16 = Item(PopupMenu2, QStringLiteral("轉成互補色"));
    N67 = Item(PopupMenu2, QStringLiteral("轉成灰階色"));
    N24 = Item(PopupMenu2, QStringLiteral("隨機顏色"));
    Panel8->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel8, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(Panel8->mapToGlobal(at)); });
    connect(N20, &QAction::triggered, this, &TMainForm::Panel2Click);
    connect(N39, &QAction::triggered, this, &TMainForm::N39Click);
    connect(N16, &QAction::triggered, this, &TMainForm::N16Click);
    connect(N67, &QAction::triggered, this, &TMainForm::N67Click);
    connect(N24, &QAction::triggered, this, &TMainForm::N23Click);

    Panel2 = new TColorPanel(Panel7);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // The 14×14 square sits inside Panel8's lower-right corner: Panel8 ends at 61, 60, and this
    // ends at 60, 59. It starts hidden.
    Panel2->setGeometry(46, 45, 14, 14);
    Panel2->setToolTip(QStringLiteral("按一下將目前顏色替換成網頁安全色"));
    Panel2->setCursor(Qt::PointingHandCursor);
    Panel2->hide();
    connect(Panel2, &TColorPanel::Clicked, this, &TMainForm::Panel2Click);

    LabelRGB = new QLabel(Panel7);
    LabelRGB->setGeometry(68, 4, 130, 16);
    LabelHSB = new QLabel(Panel7);
    LabelHSB->setGeometry(68, 21, 130, 16);
    // Opaque, so a new text repaints the label alone, not the panel behind.
    for (QLabel *label : {LabelRGB, LabelHSB})
        label->setAutoFillBackground(true);

    Panel9 = new TColorPanel(Panel7);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setToolTip(QStringLiteral("漸層起始色"));
    // The start panel above the end panel, the strip beside them from the
    // top of the one to the bottom of the other.
    Panel9->setGeometry(516, 4, 28, 25);
    // The gradient starts as black (Panel9) to white (Panel10).
    Panel9->SetColor(0x000000);
    ImageGradually = new TColorTrackBar::TImageBox(Panel7);
    ImageGradually->setGeometry(546, 7, 12, 48);
    Panel10 = new TColorPanel(Panel7);
    Panel10->setObjectName(QStringLiteral("Panel10"));
    Panel10->setToolTip(QStringLiteral("漸層結束色"));
    Panel10->setGeometry(516, 33, 28, 25);
    Panel10->SetColor(0xFFFFFF);

    EditHTML = new QLineEdit(QStringLiteral("#000000"), Panel7);
    // Seven is "#" plus six hex digits.
    EditHTML->setMaxLength(7);
    UseSquareFrame(EditHTML);
    EditHTML->setGeometry(68, 39, 62, 21);
    SpeedButton1 = Button(Panel7, QStringLiteral("HTML"), QString(), 132, 39, 40);
    SpeedButton3 = Button(Panel7, QStringLiteral("CSS"), QString(), 173, 39, 34);
    SpeedButton4 = Button(Panel7, QStringLiteral("貼上"), QString(), 208, 39, 36);
    // The two larger buttons beside the colour labels, so that the web
    // palette opening below the second one stays inside the window.
    SpeedButton2 = Button(Panel7, QStringLiteral("取色"), QString(), 202, 7, 62, 25);
    SpeedButton5 = Button(Panel7, QStringLiteral("色盤"), QString(), 266, 7, 62, 25);
    // The empty captions are filled by icons in FormCreate (kNextGlyph); only the tool tips tell
    // the two buttons apart.
    SpeedButton11 = Button(Panel7, QString(), QStringLiteral("存入暫存色 1"), 248, 39, 22);
    SpeedButton12 = Button(Panel7, QString(), QStringLiteral("存入暫存色 2"), 271, 39, 22);
    SpeedButton17 = Button(Panel7, QStringLiteral("隨機"), QStringLiteral("隨機取得顏色"), 296, 39, 52);
    SpeedButton17->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sbtnUndo = Button(Panel7, QString(), QStringLiteral("復原歷史紀錄"), 352, 39, 22);
    sbtnRedo = Button(Panel7, QString(), QStringLiteral("重做歷史紀錄"), 375, 39, 22);
    connect(SpeedButton17, &QToolButton::clicked, this, &TMainForm::N23Click);
    connect(sbtnUndo, &QToolButton::clicked, this, &TMainForm::sbtnUndoClick);
    connect(sbtnRedo, &QToolButton::clicked, this, &TMainForm::sbtnRedoClick);

    ColorCmbHistory = new TColorComboBox(Panel7);
    ColorCmbHistory->setGeometry(400, 39, 41, 21);
    ColorCmbHistory->SetItemHeight(14);
    ColorCmbHistory->setToolTip(QStringLiteral("快速歷史紀錄列表"));
    // activated is emitted only for the user's choice, so setting the index from code does not
    // navigate the history.
    connect(ColorCmbHistory->cmbBox, &QComboBox::activated, this, &TMainForm::ColorCmbHistorycmbBoxChange);
    // From here on the history fills and follows this box.
    FHistory.SetBox(ColorCmbHistory);
}

void TMainForm::CreateSwatchArea()
{
    ComboBox1 = new QComboBox(centralWidget());
    ComboBox1->setToolTip(QStringLiteral("色票清單"));
    // The swatch column runs from x 346 to 554, the same 208 pixels for the box, the tool bar and
    // the list.
    ComboBox1->setGeometry(346, 70, 208, 22);
    ToolBar1 = new QToolBar(centralWidget());
    ToolBar1->setGeometry(346, 94, 208, 24);
    ToolBar1->setIconSize(QSize(16, 16));
    ColorList1 = new TColorList(centralWidget());
    ColorList1->setObjectName(QStringLiteral("ColorList1"));
    ColorList1->Tag = kMainListTag;
    // The same tag on the list and on its inner list box, so a handler given either one can tell
    // it is the main list.
    ColorList1->ListBox->Tag = kMainListTag;
    ColorList1->setGeometry(346, 120, 208, 173);
    // Display styles 6..8 show this document's code templates.
    ColorList1->SetColorDocument(&FDocument);
}

void TMainForm::CreatePickBar()
{
    Panel1 = new QFrame(centralWidget());
    // Placed at x -500, outside the client area, so the web palette is out of sight until it is
    // moved in.
    Panel1->setGeometry(-500, 70, 240, 180);
    Bevel3 = new QFrame(centralWidget());
    Bevel3->setFrameShape(QFrame::StyledPanel);
    // At y 300, below the client area once FormCreate trims it to 293; only pick mode's larger
    // window shows the bar.
    Bevel3->setGeometry(0, 300, kClientWidth, 38);
    Label1 = new QLabel(QStringLiteral("目前為選色模式，調配好顏色後按下確定鈕"), centralWidget());
    Label1->setGeometry(10, 311, 330, 16);
    SpeedButton15 = Button(centralWidget(), QStringLiteral("確定 (Enter)"), QString(), 372, 306, 88, 26);
    SpeedButton16 = Button(centralWidget(), QStringLiteral("取消 (Esc)"), QString(), 464, 306, 88, 26);
}

void TMainForm::CreateTimers()
{
    Timer1 = new QTimer(this);
    // TimerStart and TimerShowMessage are the online service's timers; the window does not own
    // them.
    TimerStart = FOnline.StartTimer;
    TimerClose = new QTimer(this);
    TimerShowMessage = FOnline.ShowMessageTimer;
    TimerRefresh = new QTimer(this);
    // Only the interval is set here; nothing in this code starts the timer.
    TimerRefresh->setInterval(500);
}

// ---- lifecycle ----------------------------------------------------------------

void TMainForm::FormCreate()
{
    // A relative folder name.
    FConfigDir = QStringLiteral("configs/");
    // Connected before LoadConfig, so any colour change made while loading reaches ColorChanged.
    connect(&FDocument, &TColorDocument::colorChanged, this, &TMainForm::ColorChanged);
    LoadConfig();
    // Connected after the settings chose the page: switching pages by hand
    // runs the change handler so the page shown is filled.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMainForm::PageControl1Change);
    ColorList1->FAcceptDrops = true;
    UpdateRingSwatches(true);
    for (QWidget *picking : std::initializer_list<QWidget *>{Image2, Shape1, ImageGradually})
        picking->setCursor(PickCursor());
    // Fills ComboBox1 without loading a list; SelectStartSwatch then makes the start-up choice.
    LoadSwatchList(false);

    SpeedButton17->setIcon(ImageList1().Icon(kRandomGlyph));
    SpeedButton11->setIcon(ImageList1().Icon(kNextGlyph));
    SpeedButton12->setIcon(ImageList1().Icon(kNextGlyph));
    sbtnUndo->setIcon(ImageList1().Icon(kUndoGlyph));
    sbtnRedo->setIcon(ImageList1().Icon(kRedoGlyph));
    for (QToolButton *b : {btnAddColor1, btnAddColor2, btnAddColor3, btnAddColor4})
        b->setIcon(ImageList1().Icon(kAddColorGlyph));
    SelectStartSwatch();

    // Keeps the palette out of sight whatever the layout steps did to it.
    Panel1->move(-500, Panel1->y());
    // The client area ends 7 pixels above the pick-mode bar, which only pick
    // mode shows by enlarging the window.
    centralWidget()->setFixedSize(kClientWidth, Bevel3->y() - 7);
    // At its final size: a remembered place off the screen (another screen
    // then, or a window manager's doing) would leave no title bar to drag.
    KeepWindowOnScreen(this, TOnScreen::TitleBar);
    PaintGradient();

    // Runs after LoadConfig, so the loaded settings decide whether a second instance is allowed.
    if (!gCanRunAgain)
        SingleInstanceCheck();

    // Last, so it gets the settings as they stand after loading.
    FOnline.Prepare(FAppPath, FSettings.Text());
}

void TMainForm::SingleInstanceCheck()
{
    FSingleInstance.Check(ProductName());
}

void TMainForm::showEvent(QShowEvent *event)
{
    // Runs on every showing, restores from the tray included, so GetConfigPath runs each time.
    QMainWindow::showEvent(event);
    FormShow();
}

void TMainForm::FormShow()
{
    // The call creates the settings folder if it has gone missing since the last showing.
    GetConfigPath();
}

void TMainForm::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    // Only a call that leaves the window actually visible opens the tip of the day; hiding never
    // does.
    if (visible && isVisible())
        OpenTodayTipAtStart();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The title bar's close, while a window that keeps the main window to
    // itself is open, is refused as a modal dialog would refuse it.
    if (event->spontaneous() && (!isEnabled() || QApplication::activeModalWidget())) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

void TMainForm::FormClose()
{
    // Settings are written first, while every widget and the tray state still exist.
    SaveConfig();
    // Settings written or not, no conversion outlives the program.
    if (BlindForm)
        BlindForm->StopConversion();
    // The icon is removed only while the option is on.
    if (gMinimizeToTray)
        RemoveTrayIcon();
    FSingleInstance.Release();
    FOnline.StopUpdateCheck();
    // Ends the event loop even while other windows of the program are open.
    qApp->quit();
}

// ---- services -------------------------------------------------------------------

int TMainForm::ShowMessageBox(const QString &text, const QString &caption, int flags)
{
    return ::ShowMessageBox(text, caption, flags);
}

QString TMainForm::ShowInputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    // The answer is kept in FInputText as well as returned; a cancelled box gives whatever
    // InputBox returns for it.
    FInputText = InputBox(caption, prompt, defaultText);
    return FInputText;
}

bool TMainForm::HasSwatchSelected()
{
    // currentIndex() is -1 when the box has no current item.
    return ComboBox1->currentIndex() >= 0;
}

bool TMainForm::IsColorDragSource(const QMimeData *data)
{
    return IsColorDragData(data);
}

TColor TMainForm::GetDragSourceColor(const QMimeData *data)
{
    // Whatever a source carries, only 0..0xFFFFFF is a colour.
    const TColor color = ColorOfDragData(data);
    // A value such as 0x1000000 or any negative one becomes clNone; 0x00FF00 passes as it is.
    return color >= 0 && color <= clMaxColor ? color : clNone;
}

bool TMainForm::IsNumeric(const QString &text)
{
    // Static, so the other units can call it without a window instance.
    return IsDigitsOnly(text);
}

QString TMainForm::ParseHtmlColor(const QString &text)
{
    return ::ParseHtmlColor(text);
}
