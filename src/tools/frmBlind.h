#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

#include "tools/BlindConversion.h"
#include "tools/ToolHost.h"
#include "tools/ToolWindow.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QTabWidget;
class QTimer;
class TFileDialog;
class QToolButton;
class TLabeledEdit;
class TShape;

// The colour-blind view: the current colour as seen with each of the eight
// colour-vision deficiencies, following the current colour; and a picture
// file converted into the picture a viewer with one of them sees, written as
// a BMP file.
class TBlindForm : public TToolWindow<QWidget>
{
    Q_OBJECT
public:
    TBlindForm();
    ~TBlindForm() override;

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    // Shapek shows kind k; Label1..Label8 name the kinds beside them.
    TShape *Shape1, *Shape2, *Shape3, *Shape4, *Shape5, *Shape6, *Shape7, *Shape8;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    TLabeledEdit *Edit1;         // source picture
    QToolButton *SpeedButton1;
    TLabeledEdit *Edit2;         // target BMP file
    QToolButton *SpeedButton2;
    QComboBox *ComboBox1;        // the kind: item i is kind i + 1
    QToolButton *SpeedButton3;   // start
    QLabel *Lable16;             // shown, with the bar and the cancel button, only while converting
    QProgressBar *ProgressBar1;
    QToolButton *SpeedButton5;   // cancel
    QToolButton *SpeedButton4;   // close
    QLabel *Image2, *Label16;

    void FormShow() override;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void FormClose() override;

    // Stops a conversion that runs, without a word; the window stays.
    void StopConversion();

private:
    // Runs the host's open or save dialog; the dialog with the chosen file,
    // or null when cancelled.
    TFileDialog *Browse(TFileDialog &(TToolHost::*which)(), const QString &filter, const QString &title);
    void CreateColourPage();
    void CreatePicturePage();
    void ShowConverting(bool converting);
    void ShowProgress();
    void ConversionStageEnded();
    void WriteTarget();

    std::array<TShape *, 8> FShapes;
    TBlindConversion FConversion;
    QTimer *FProgressTimer;
    // The target the save dialog asked about, if it existed.
    QString FConfirmedTarget;
    TFollowing FFollowing;
};

extern QPointer<TBlindForm> BlindForm;
