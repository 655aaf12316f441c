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

    QFrame *Panel7;
    TColorPanel *Panel8, *Panel2, *Panel9, *Panel10;
    QMenu *PopupMenu2;
    QAction *N20, *N39, *N16, *N67, *N24;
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

    QComboBox *ComboBox1;
    QToolBar *ToolBar1;
    TColorList *ColorList1;

    QFrame *Panel1;
    QFrame *Bevel3;
    QLabel *Label1;
    QToolButton *SpeedButton15, *SpeedButton16;

    QTimer *Timer1, *TimerStart, *TimerClose, *TimerShowMessage, *TimerRefresh;

    // ---- handlers ---------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();
    void LoadConfig();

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

    QString FSwatchName;
    QString FAppPath;
    QString FSwatchPath;
    QString FConfigDir;
    QString FInputText;
    bool FShowTodayTip = false;
    bool FTodayTipShown = false;
    QString FCustomCode[3];
    int FCustomCodeIndex = 0;
    QString FVersion;
    QString FUserAgent;
    bool FSecondInstance = false;
};

extern QPointer<TMainForm> MainForm;

// Program-wide marks of the colour pages: a hue/saturation/brightness or a
// C/M/Y/K slider is applying its own value, so the change handler leaves that
// group's sliders where the user put them.
extern bool gHsbBarApplying;
extern bool gCmykBarApplying;
// A second instance may start (setting "CanRunAgain").
extern bool gCanRunAgain;
// The single-instance guard while this process holds it.
extern QPointer<SingleInstance> gInstanceMutex;
