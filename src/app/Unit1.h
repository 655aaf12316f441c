#pragma once
#include <QMainWindow>
#include <QPointer>

#include "app/Historyclass.h"
#include "app/MainFormServices.h"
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
class SingleInstance;
class TColorComboBox;
class TColorList;
class TColorPanel;
class TColorTrackBar;
class TLabeledEdit;
class TUpDown;

// The main window: it owns the current colour and the history, holds the
// colour pages and the current swatch list, and every other window reaches
// it through the global `MainForm` (controls through MainServices()).
class TMainForm : public QMainWindow, public TMainFormServices
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- services for the other windows -----------------------------------
    TColorModel &ColorModel() override { return FColor; }
    int ShowMessageBox(const QString &text, const QString &caption, int flags) override;
    QString ShowInputBox(const QString &caption, const QString &prompt, const QString &defaultText) override;
    bool HasSwatchSelected() override;
    TColorList *MainSwatchList() override { return ColorList1; }
    QString CustomCode(int number) override { return FCustomCode[number - 1]; }
    QString ExpandCustomCode(TColor color, const QString &pattern) override;
    bool SuppressHistory() override { return FSuppressHistory; }
    void SetSuppressHistory(bool on) override { FSuppressHistory = on; }
    void SetColorChangeDone(bool done) override { FColorChangeDone = done; }
    void AddToHistory(TColor color, bool updateLists, bool notify) override;
    bool IsColorDragSource(const QMimeData *data) override;
    TColor GetDragSourceColor(const QMimeData *data) override;

    // Reruns the colour information window's show handler when it is open.
    void RefreshColorInfoForm();

    // Non-empty and digits only.
    static bool IsNumeric(const QString &text);
    // Whatever stands in the HTML field, as "#" and six upper-case hex digits.
    static QString ParseHtmlColor(const QString &text);

    // This process found a running instance and handed over to it.
    bool IsSecondInstance() const { return FSecondInstance; }

    // ---- settings -----------------------------------------------------------
    // The settings folder (created when missing); the file is this + "config.ini".
    QString GetConfigPath();
    void LoadConfig();
    void SaveConfig();
    // Creates the current swatch folder when it is missing.
    void EnsureSwatchFolder();
    // What the settings gave the main window's own fields.
    const QString &SwatchPath() const { return FSwatchPath; }
    const QString &SwatchName() const { return FSwatchName; }
    bool ShowTodayTip() const { return FShowTodayTip; }
    int CustomCodeIndex() const { return FCustomCodeIndex; }
    const QString &LastUpdateDate() const { return FLastUpdateDate; }
    const QString &LastServiceMsgId() const { return FLastServiceMsgId; }

    // ---- the colour and its history ---------------------------------------
    TColorModel FColor;
    TColorHistory FHistory;
    bool FSuppressHistory = false;
    bool FHistoryNavigating = false;
    bool FColorChangeDone = true;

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
    QMenu *PopupMenu2;
    QAction *N20, *N39, *N16, *N67, *N24, *N56;
    QLabel *ImageGradually;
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

    QComboBox *ComboBox1;
    QToolBar *ToolBar1;
    TColorList *ColorList1;

    QFrame *Panel1;
    QRadioButton *RadioButton1, *RadioButton2; // web palette 1 and 2 (property "Tag")
    QFrame *Bevel3;
    QLabel *Label1;
    QToolButton *SpeedButton15, *SpeedButton16;

    QTimer *Timer1, *TimerStart, *TimerClose, *TimerShowMessage, *TimerRefresh;

    // ---- handlers ---------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();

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
    void CheckBox1Click();
    void PageControl1Change();
    void Panel2Click();
    void N39Click();
    void N16Click();
    void N67Click();
    void N23Click();

    void ColorCmbHistorycmbBoxChange(int index);
    void sbtnUndoClick();
    void sbtnRedoClick();
    void N102Click();
    void N103Click();

    // Copy and paste of colour codes.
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

    // Options.
    void N46Click();
    void N48Click();
    void N61Click();
    void N91Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    QWidget *CreatePage(const QString &caption);

    // One page row: the field, the slider and the up-down of a component.
    struct ComponentRow
    {
        TLabeledEdit *edit;
        TColorTrackBar *bar;
        TUpDown *upDown;
    };
    ComponentRow CreateRow(QWidget *page, int row, const QString &caption, int maximum);

    // The colour pages' shared steps.
    void ApplyField(TLabeledEdit *edit, int maximum, void (TColorModel::*setter)(int));
    void ApplyScaledBar(TColorTrackBar *bar, bool &applyingMark, int range, void (TColorModel::*setter)(int));
    void ShowRgbPage();
    void ShowHsbPage();
    void ShowCmykPage();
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

    QString FSwatchName;
    QString FAppPath;
    QString FSwatchPath;
    QString FConfigDir;
    QString FInputText;
    bool FShowTodayTip = false;
    bool FTodayTipShown = false;
    QString FCustomCode[3];
    int FCustomCodeIndex = 0;
    QString FLastUpdateDate;
    QString FLastServiceMsgId;
    QString FVersion;
    QString FUserAgent;
    bool FSecondInstance = false;
    // The field whose edit pop-up was opened last.
    QPointer<QLineEdit> FPopupEdit;
};

extern QPointer<TMainForm> MainForm;

// Program-wide marks of the colour pages: a hue/saturation/brightness or a
// C/M/Y/K slider is applying its own value, so the change handler leaves that
// group's sliders where the user put them.
extern bool gHsbBarApplying;
extern bool gCmykBarApplying;
// A second instance may start (setting "CanRunAgain").
extern bool gCanRunAgain;
// The tray balloon has been shown once (setting "IsMinimized").
extern bool gBalloonShown;
// Minimising hides the window into the tray (setting "IsMinimizeToTray").
extern bool gMinimizeToTray;
// The single-instance guard while this process holds it.
extern QPointer<SingleInstance> gInstanceMutex;
