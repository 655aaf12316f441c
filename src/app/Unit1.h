#pragma once
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "app/Historyclass.h"
#include "app/OnlineService.h"
#include "app/SingleInstanceRule.h"
#include "app/TrayControl.h"
#include "core/MainSettings.h"
#include "controls/MainFormServices.h"
#include "platform/FileDialogs.h"
#include "tools/ToolHost.h"
#include "controls/ColorTrackBar_Frame.h"
#include "core/SwatchFolder.h"
#include "core/Unit_maincolor.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TColorComboBox;
class TColorList;
class TColorPanel;
class TColorRing;
class TColorTrackBar;
class TLabeledEdit;
class TShape;
class TUpDown;
enum class TrayEvent;

// The main window: it owns the colour document (the current colour, its
// history and marks, the code templates) and shows it on the colour pages,
// holds the current swatch list, and every other window reaches it through
// the global `MainForm` (controls through MainServices(), tool windows
// through ToolHost()).
class TMainForm : public QMainWindow, public TToolHost
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- services for the other windows -----------------------------------
    int ShowMessageBox(const QString &text, const QString &caption, int flags) override;
    QString ShowInputBox(const QString &caption, const QString &prompt, const QString &defaultText) override;
    bool HasSwatchSelected() override;
    TColorList *MainSwatchList() override { return ColorList1; }
    // A custom code template filled in for a colour.
    QString ExpandCustomCode(TColor color, const QString &pattern);
    bool IsColorDragSource(const QMimeData *data) override;
    TColor GetDragSourceColor(const QMimeData *data) override;

    // What the tool windows ask besides (tools/ToolHost.h).
    TSettingsService &Settings() override { return FSettings; }
    void EnterPickMode(QWidget *form, TColorPanel *target) override;
    void LeavePickMode(QWidget *caller) override;
    TColor CurrentPanelColor() override;
    TColor GradientBeginColor() override;
    TColor GradientEndColor() override;
    void SetMainWindowEnabled(bool enabled) override { setEnabled(enabled); }
    void RaiseMainWindow() override;
    QRect MainWindowFrame() override { return frameGeometry(); }
    QWindow *MainWindowHandle() override { return windowHandle(); }
    TFileDialog &OpenDialog() override { return OpenDialog1; }
    TFileDialog &SaveDialog() override { return SaveDialog1; }
    TColorDocument &ColorDocument() override { return FDocument; }

    // Non-empty and digits only.
    static bool IsNumeric(const QString &text);
    // Whatever stands in the HTML field, as "#" and six upper-case hex digits.
    static QString ParseHtmlColor(const QString &text);

    // ---- the current swatch list ------------------------------------------
    // False when the name holds a character no list or folder name may have.
    static bool IsValidFileName(const QString &name);
    // Asks for a name, creates the empty list, selects and loads it; false
    // when the user cancels or the file cannot be created (reported).
    bool CreateNewSwatch() override;
private:
    // Lists the swatch folder's lists anew; nothing is loaded unless `selectFirst`.
    void LoadSwatchList(bool selectFirst);
    void ScanSwatchFolder();

public:
    // This process found a running instance and handed over to it.
    bool IsSecondInstance() const { return FSingleInstance.IsSecondInstance(); }

    // ---- settings -----------------------------------------------------------
private:
    // The settings file: read once at start, written once at close.
    // FAppPath, FConfigDir, FShowTodayTip and FCustomCodeIndex (below) are
    // its values under the names the main window's code uses.
    TMainSettings FSettings;

public:
    // The settings folder (created when missing); the file is this + "config.ini".
    QString GetConfigPath() { return FSettings.GetConfigPath(); }
    void SaveConfig();
    // What the settings gave the main window's own fields.
    const QString &SwatchPath() const { return FSwatchPath; }
    const QString &SwatchName() const { return FSwatchName; }
    bool ShowTodayTip() const { return FShowTodayTip; }
    int CustomCodeIndex() const override { return FCustomCodeIndex; }
    void SetCustomCodeIndex(int index) override { FCustomCodeIndex = index; }
    const QString &LastUpdateDate() const { return FLastUpdateDate; }
    const QString &LastServiceMsgId() const { return FLastServiceMsgId; }

    // ---- the colour and its history ---------------------------------------
private:
    // The current colour, its history, its marks and the code templates.
    TColorDocument FDocument;

public:
    // The document's parts under the names the main window's code uses.
    TColorModel &FColor = FDocument.Model();
    TColorHistory FHistory{FDocument};
    bool &FSuppressHistory = FDocument.FSuppressHistory;
    bool &FHistoryNavigating = FDocument.FHistoryNavigating;
    bool &FColorChangeDone = FDocument.FColorChangeDone;

    // ---- components -------------------------------------------------------
    QMenu *MenuSwatches, *MenuCodes, *MenuFunctions, *MenuTools, *MenuOptions, *MenuHelp;
    QMenu *MenuConvert;
    QAction *N41, *N42, *N17, *N68, *N23; // convert: web-safe, inverse, complement, grey, random
    QAction *N102, *N103;                // undo, redo
    QAction *N46;                        // web-safe indicator on
    QAction *N48, *N61, *N89, *N91;      // tool tips, always on top, tray, single instance
    QMenu *MenuListStyle;                // "色票樣式"
    QAction *MenuStyle0, *MenuStyle1, *MenuStyle2, *MenuStyle3, *MenuStyle4, *MenuStyle5, *MenuStyle6,
        *MenuStyle7, *MenuStyle8;
    QMenu *PopupMenu4;                   // the swatch list's style drop-down
    QAction *PopCStyle0, *PopCStyle1, *PopCStyle2, *PopCStyle3, *PopCStyle4, *PopCStyle5, *PopCStyle6,
        *PopCStyle7, *PopCStyle8;

    // The code menu: copy in every notation, paste.
    QMenu *MenuCopyOther, *MenuCopyCustom;
    QAction *HTML1, *CSS1, *Cpp1, *Delphi1, *VB1, *Java1;
    QAction *HTML2, *CSS2, *CMYK1, *HSB1, *BBlue1, *Long1, *Hex1;
    QAction *N110, *N210, *N310, *N52;
    // The edit pop-up of the HTML field and the numeric fields.
    QMenu *PopupMenu1;
    QAction *N12, *N37, *N13;

    QFrame *Panel7;
    TColorPanel *Panel8, *Panel2, *Panel9, *Panel10;
    // The open and save dialogs the windows that open or save files share.
    TFileDialog OpenDialog1{TFileDialog::Open};
    TFileDialog SaveDialog1{TFileDialog::Save};
    QMenu *PopupMenu2;
    QAction *N20, *N39, *N16, *N67, *N24, *N56;
    TColorTrackBar::TImageBox *ImageGradually;
    QMenu *PopupMenu5;   // black or white for the gradient panel it opened on ("Tag" 9 or 10)
    QAction *N62, *N63;
    QLabel *LabelRGB, *LabelHSB;
    QLineEdit *EditHTML;
    QToolButton *SpeedButton1, *SpeedButton3, *SpeedButton4, *SpeedButton2, *SpeedButton5;
    QToolButton *SpeedButton11, *SpeedButton12, *SpeedButton17, *sbtnUndo, *sbtnRedo;
    TColorComboBox *ColorCmbHistory;

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet4, *TabSheet3;
    TLabeledEdit *EditRed, *EditGreen, *EditBlue, *EditH, *EditS, *EditB, *EditC, *EditM, *EditY, *EditK;
    TColorTrackBar *ColorBarRed, *ColorBarGreen, *ColorBarBlue, *ColorBarH, *ColorBarS, *ColorBarB, *ColorBarC,
        *ColorBarM, *ColorBarY, *ColorBarK;
    TUpDown *UpDownRed, *UpDownGreen, *UpDownBlue, *UpDownH, *UpDownS, *UpDownB, *UpDownC, *UpDownM, *UpDownY,
        *UpDownK;
    QCheckBox *CheckBox1;
    QToolButton *btnAddColor1, *btnAddColor2, *btnAddColor3, *btnAddColor4;
    QLabel *Label2;
    QComboBox *ComboBox2; // the ring's scheme style 0..5
    QCheckBox *CheckBox2;
    QLabel *StaticText1;  // the white box behind the ring
    TColorRing *ColorRing;
    TLabeledEdit *EditS2, *EditB2;
    TColorTrackBar *ColorBarS2, *ColorBarB2;
    TUpDown *UpDownS2, *UpDownB2;
    TShape *shpRingColor1, *shpRingColor2, *shpRingColor3, *shpRingColor4; // the scheme's colours
    QToolButton *btnSaveRingColor;

    QComboBox *ComboBox1;
    QToolBar *ToolBar1;
    TColorList *ColorList1;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton4, *ToolButton5, *ToolButton7, *ToolButton9,
        *ToolButton10;
    QMenu *PopupMenu3, *PopupMenu6;                   // the add and swatch-function drop-downs
    QAction *N2, *N32, *N4, *N3, *N33, *N34, *N14, *N15, *N66; // menu "色票"
    QAction *N70, *N71, *N72, *N73, *N74, *N75;       // PopupMenu6
    QAction *N29, *N30, *N31;                         // PopupMenu3
    QAction *N19;                                     // the current-colour panel's "加入到色票"
    QAction *N10, *N38, *N85, *N86, *N11, *N84;       // help; the hidden advice window

    QFrame *Panel1;
    QRadioButton *RadioButton1, *RadioButton2; // web palette 1 and 2 (property "Tag")
    TColorTrackBar::TImageBox *Image2;         // the palette's cells
    TShape *Shape1;                            // frame of the cell under the mouse; "Tag": its colour, -1 none
    QToolButton *Image7;                       // closes the palette
    QAction *N18, *N21;                        // gradient and contrast tools: off during pick mode
    QAction *N22;                              // the colour-blind view
    QAction *N26;                              // related colours
    QAction *N58;                              // the history window, open or closed
    QAction *N55;                              // the image colour picker, a new one each time
    void N21Click();
    void N22Click();
    QAction *N65, *N78;                        // tools: colour information, scroll-bar designer
    QAction *N93;                              // codes: the custom-code editor, off during pick mode
    QAction *N28, *N64;                        // page colour matching, mixing plate
    void N55Click();
    QFrame *Bevel3;
    QLabel *Label1;
    QToolButton *SpeedButton15, *SpeedButton16;

    QTimer *Timer1, *TimerStart, *TimerClose, *TimerShowMessage, *TimerRefresh;

    // ---- handlers ---------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();

    void CheckBox1Click();

    // Pick mode's Cancel; Enter and Esc end pick mode while it lasts. A
    // handled key is set to 0.
    void SpeedButton16Click();
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift);

    // The web palette (`kind` 1: the cube, any other: continuous tone).
    void DrawWebPalette(TColorTrackBar::TImageBox *image, int kind);
    void RadioButton1Click(QRadioButton *sender);
    void SpeedButton5Click();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);

    // Copy and paste of colour codes: the menu's, the buttons' and the
    // fields' own handlers, which no other unit calls.
private:
    void HTML1Click();
    void CSS1Click();
    void Cpp1Click();
    void Delphi1Click();
    void VB1Click();
    void Java1Click();
    void HTML2Click();
    void CSS2Click();
    void CMYK1Click();
    void HSB1Click();
    void BBlue1Click();
    void Long1Click();
    void Hex1Click();
    void N110Click();
    void N210Click();
    void N310Click();
    void N52Click();
    void N56Click();
    void SpeedButton1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void SpeedButton3MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void EditContextPopup(QLineEdit *sender);
    void N12Click();
    void N37Click();
    void N13Click();
    // Upper-cases the typed character; sets it to null when it is discarded.
    void EditHTMLKeyPress(QChar &key);
    void EditHTMLChange();

public:

    // Swatch lists; the commands and the list's and tool bar's handlers are
    // the window's own.
    void ComboBox1Change();
private:
    void N2Click();
    void N32Click();
    void N4Click();
    void N29Click();
    void N30Click();
    void N31Click();
    void ColorStyleClick(QAction *sender);
    void ColorList1ListBox1Click();
    void ColorList1Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ColorList1Shape1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ToolButton1Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton9Click();
    void ToolButton10Click();

public:

    // Help and the small windows.
    void N11Click();

    // Screen picking with the loupe window (Form2).
    QMenu *MenuScreenPick;               // "螢幕取色"
    QAction *N49, *N50;                  // single-point, multi-point
    void Timer1Timer();

    // The tray icon and its menu (the tray control's).
private:
    TTrayControl FTray{this, [this] { return IsSecondInstance(); }};

public:
    QMenu *PopupMenu7;
    QAction *N76, *N77, *N87, *N88;      // restore, minimise, separator, exit
    void FormActivate();

    // The online service: the daily check, the message window, the browser.
    QAction *N101, *N43;                 // help "最新訊息"; hidden tools "線上色群"
    void StartUpdateCheck();
    // What the message window shows (0 nothing, 1 new version, 2 news,
    // 3 both) and the service's pages.
    quint8 MessageKind() const { return FOnline.MessageKind(); }
    void SetMessageKind(quint8 kind) { FOnline.SetMessageKind(kind); }
    const QString &UpdateUrl() const { return FOnline.UpdateUrl(); }
    const QString &ServiceMsgUrl() const { return FOnline.ServiceMsgUrl(); }
    const QString &VersionMsgUrl() const { return FOnline.VersionMsgUrl(); }
    const QString &UserAgent() const { return FOnline.UserAgent(); }

    // The window's own showing first, then what opens over it (the tip of
    // the day), so that the window is on the screen as early as it can be.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Construction of the layout, one part each.
    void CreateMenus();
    void CreateTopPanel();
    void CreateColourPages();
    void CreateSwatchArea();
    void CreatePickBar();
    void CreateTimers();
    void CreateRingPage();
    void CreateColorDragDrop();
    void CreateToolCommands();
    void CreatePickMode();
    void CreateWebPalette();
    void CreateGradientStrip();
    QWidget *CreatePage(const QString &caption);

    // One row of a colour page: the field with its caption, the slider and
    // the up-down of a component, connected to the row's handlers.
    struct ComponentRowSpec
    {
        QWidget *page;
        int top, editLeft, editWidth, barLeft, barWidth; // barWidth 0: the default
        const char *caption;
        int maximum;
        TLabeledEdit *&edit;
        TColorTrackBar *&bar;
        TUpDown *&upDown;
        void (TMainForm::*editChange)();
        void (TMainForm::*barChange)();
        void (TMainForm::*upDownClick)();
    };
    void CreateComponentRow(const ComponentRowSpec &spec);

    // The colour pages' shared steps.
    void ApplyField(TLabeledEdit *edit, int maximum, void (TColorModel::*setter)(int));
    void ApplyScaledBar(TColorTrackBar *bar, bool &applyingMark, int range, void (TColorModel::*setter)(int));
    void ShowRgbPage();
    void ShowHsbPage();
    void ShowCmykPage();
    void ShowRingPage();
    void PaintRingBars();
    // Window height for a client area ending at `bottom` (pick mode's bar).
    void SetClientBottom(int bottom);
    void ShowWebSafeIndicator();
    void PaintRgbBars();
    void PaintHsbBars();
    void PaintCmykBars();
    void NavigateHistory(int index);

    void SingleInstanceCheck();

    // Code commands and the edit pop-up.
    void CreateCodeCommands();
    void CreateCodeMenu();
    void CreateEditPopup();
    void HookHtmlField();
    void BindEditPopup(QLineEdit *edit);
    void CopyText(const QString &text);
    void CopyByButton(QToolButton *button, Qt::MouseButton pressed, Qt::KeyboardModifiers shift, QPoint at,
                      void (TMainForm::*plain)(), void (TMainForm::*variant)());

    // Option items and the components the settings restore.
    void CreateOptionItems();
    void CreateSettingsTargets();
    QAction *StyleItem(const QString &prefix, int style) const;
    void ApplyDisplayStyle(int style);
    int CheckedDisplayStyle() const;
    void SetTopmost(bool on);

    // The swatch lists: commands and tool bar, the start-up choice, a list's
    // item in ComboBox1 (-1 for none) and the loaded state.
    void CreateSwatchCommands();
    void SelectStartSwatch();
    int SwatchItem(const QString &name) const;
    void AddSwatchName(const QString &name);
    void ShowLoadedSwatchItem();
    void UnloadSwatchList();
    void OpenTodayTipAtStart();

    // Screen picking, the tray icon and the online service.
    void CreateScreenPick();
    void CreateTray();
    void CreateOnlineService();
    void StartPick(bool multi);
    void PickFromDesktop();
    // The daily check and the message and browser windows.
    TOnlineService FOnline{this, [this] { return FSettings.FileName(); }};
    // Where the settings put the record of the last check.
    QString &FLastUpdateDate = FOnline.LastCheck().date;
    QString &FLastServiceMsgId = FOnline.LastCheck().serviceMsgId;

    // The swatch folder and the list in use, and the work on their files.
    TSwatchFolder FSwatches;
    QString &FSwatchName = FSwatches.FName;
    QString &FAppPath = FSettings.FAppPath;
    QString &FSwatchPath = FSwatches.FPath;
    QString &FConfigDir = FSettings.FConfigDir;
    QString FInputText;
    bool &FShowTodayTip = FSettings.FValues.todayTip;
    bool FTodayTipShown = false;
    int &FCustomCodeIndex = FSettings.FValues.customCodeIndex;
    TSingleInstanceRule FSingleInstance{this};
    // The field whose edit pop-up was opened last.
    QPointer<QLineEdit> FPopupEdit;
    // Pick mode: the asking window and its panel, null outside it; the
    // window that entered it, until that window leaves it. Guarded, so a
    // window closed meanwhile is never written to.
    QPointer<QWidget> FPickForm;
    QPointer<TColorPanel> FPickTarget;
    QPointer<QWidget> FPickOwner;
    // Context of every connection and owner of every event hook on the
    // application: deleted first in the destructor, because QWidget's
    // destructor still hides the window and moves the focus, and the
    // application reports that to its listeners after this class is gone.
    QObject *FApplicationHooks = new QObject(this);

private:
    // ---- handlers of the window's own widgets, menus and timers ----------

    // Settings.
    void LoadConfig();
    // Creates the current swatch folder when it is missing.
    void EnsureSwatchFolder();

    // The tool windows' commands.
    void N18Click();
    void N26Click();
    void N58Click();
    void N65Click();
    void N78Click();
    void N93Click();

    void ColorChanged();
    void EditRedChange();
    void EditGreenChange();
    void EditBlueChange();
    void EditHChange();
    void EditSChange();
    void EditBChange();
    void EditCChange();
    void EditMChange();
    void EditYChange();
    void EditKChange();
    // The numeric fields' filter of typed characters: sets a non-digit to null.
    void EditRedKeyPress(QChar &key);
    void ColorBarRedSelPositionChange();
    void ColorBarGreenSelPositionChange();
    void ColorBarBlueSelPositionChange();
    void ColorBarHSelPositionChange();
    void ColorBarSSelPositionChange();
    void ColorBarBSelPositionChange();
    void ColorBarCSelPositionChange();
    void ColorBarMSelPositionChange();
    void ColorBarYSelPositionChange();
    void ColorBarKSelPositionChange();
    void UpDownRedClick();
    void UpDownGreenClick();
    void UpDownBlueClick();
    void UpDownHClick();
    void UpDownSClick();
    void UpDownBClick();
    void UpDownCClick();
    void UpDownMClick();
    void UpDownYClick();
    void UpDownKClick();
    void PageControl1Change();
    void Panel2Click();
    void N39Click();
    void N16Click();
    void N67Click();
    void N23Click();

    // The hue-ring page.
    void ComboBox2Change();
    void CheckBox2Click();
    void ColorRingEdit1Change();
    void EditS2Change();
    void EditB2Change();
    void ColorBarS2SelPositionChange();
    void ColorBarB2SelPositionChange();
    void UpDownS2Click();
    void UpDownB2Click();
    void ColorRingUpDownHClick();
    // The swatches repeat the ring's markers; `moveButton` puts the save
    // button right of the last visible one.
    void UpdateRingSwatches(bool moveButton);
    void btnSaveRingColorClick();

    void ColorCmbHistorycmbBoxChange(int index);
    void sbtnUndoClick();
    void sbtnRedoClick();
    void N102Click();
    void N103Click();

    // Colour drag and drop onto the colour panels and the delete button.
    bool Panel10DragOver(const QMimeData *source);
    void Panel10DragDrop(TColorPanel *sender, const QMimeData *source);
    bool ToolButton9DragOver(const QMimeData *source);
    void ToolButton9DragDrop(const QMimeData *source);

    // Pick mode's OK.
    void SpeedButton15Click();

    // The web palette.
    void Panel1Exit();
    void Image2MouseMove(int x, int y);
    void Shape1MouseDown(Qt::MouseButton button);

    // The gradient strip from `Panel9` to `Panel10`.
    void PaintGradient();
    void Panel9Click(TColorPanel *sender);
    void ImageGraduallyMouseDown(Qt::MouseButton button, int x, int y);
    void SpeedButton11Click();
    void SpeedButton12Click();
    void Panel9MouseUp(Qt::MouseButton button);
    void Panel10MouseUp(Qt::MouseButton button);
    void Panel9ContextPopup(TColorPanel *sender);
    void N62Click(QAction *sender);

    // Options.
    void N46Click();
    void N48Click();
    void N61Click();
    void N91Click();

    // Export, import and batch change of the current list.
    void N14Click();
    void N15Click();
    void N66Click();

    // The tool windows' commands.
    void N28Click();
    void N64Click();

    // Help and the small windows.
    void N10Click();
    void N38Click();
    void N85Click();
    void N86Click();
    void N84Click();

    // Screen picking with the loupe window (Form2).
    void N49Click();
    void N50Click();
    void SpeedButton2MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    // The tray icon and its menu.
    void AddTrayIcon();
    void RemoveTrayIcon();
    void ApplicationEvents1Minimize();
    void WMTrayIcon(TrayEvent event);
    void N76Click();
    void N77Click();
    void N88Click();
    void N89Click();

    // The online service: the daily check, the message window, the browser.
    void TimerStartTimer();
    void TimerShowMessageTimer();
    void N101Click();
    void N43Click();
    // Whether an event of the application is discarded: right clicks in the
    // message window's page.
    bool ApplicationEvents1Message(QObject *target, QEvent *event);
};

extern QPointer<TMainForm> MainForm;

// Program-wide marks of the colour pages: a hue/saturation/brightness or a
// C/M/Y/K slider is applying its own value, so the change handler leaves that
// group's sliders where the user put them.
extern bool gHsbBarApplying;
extern bool gCmykBarApplying;
// A second instance may start (setting "CanRunAgain").
extern bool gCanRunAgain;
