#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "core/ColorTypes.h"
#include "core/SwatchLines.h"
#include "tools/ToolWindow.h"

class QGroupBox;
class QLabel;
class QToolButton;
class TColorList;
class TColorPanel;
class TShape;

// The colour a contrast verdict is shown in, from the percentage and the
// brightness and colour differences it is made of.
TColor ContrastVerdictColor(float percent, int brightnessDiff, int colourDiff);

// The contrast checker: a foreground (text) colour on a background colour,
// their contrast with a verdict, the same for the pair as seen with each
// colour-vision deficiency, and the current swatch list's colours that reach
// the standard against either. The main window is disabled while it is
// open, except while it lends its colour editor in pick mode.
class TContrastForm : public TToolWindow<QWidget>
{
    Q_OBJECT
public:
    TContrastForm();

    QLabel *Label1, *Label2;
    TColorPanel *Panel1, *Panel2;  // foreground, background
    QToolButton *SpeedButton1;     // swap
    QGroupBox *GroupBox1;
    TShape *ShapeBack;
    QLabel *LabelFront;
    QLabel *StaticText1;           // the verdict line
    // The pair as seen with deficiency kind k: Shapek, LabFrontk on it,
    // LabBlindk above it.
    TShape *Shape1, *Shape2, *Shape3, *Shape4, *Shape5, *Shape6, *Shape7, *Shape8;
    QLabel *LabFront1, *LabFront2, *LabFront3, *LabFront4, *LabFront5, *LabFront6, *LabFront7, *LabFront8;
    QLabel *LabBlind1, *LabBlind2, *LabBlind3, *LabBlind4, *LabBlind5, *LabBlind6, *LabBlind7, *LabBlind8;
    QGroupBox *GroupBox2;
    QLabel *Label3, *Label4;
    TColorList *ColorList1;  // colours that reach the standard against the foreground
    TColorList *ColorList2;  // ... against the background
    QToolButton *SpeedButton2;  // save the pair and close
    QToolButton *SpeedButton4;  // close

    void FormShow() override;
    void ShowVerdict();
    void PanelClick(TColorPanel *sender);
    void SpeedButton1Click();
    void ColorList1ListBoxClick();
    void ColorList2ListBoxClick();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void FormClose() override;

    // A colour split once for every judgement it is part of.
    struct TJudged
    {
        TJudged() = default;
        explicit TJudged(TColor color);
        quint8 r = 0, g = 0, b = 0, brightness = 0;
    };

private:
    struct TPreviewRow
    {
        TShape *shape;
        QLabel *front, *caption;
    };
    void CreatePair();
    void CreatePreviews();
    void CreateSuggestions();
    void FillSuggestions();
    // The list's selected colour into the panel; nothing without a selection.
    void TakeSuggestion(const TColorList *list, TColorPanel *target);
    // The colours of the main list's colour lines, read once for every
    // suggestion list made from the list as it is.
    void ReadSwatchColours(const TColorList &swatches);

    std::array<TPreviewRow, 8> FRows;
    // The colours and a line for each, as the suggestion lists show it; of
    // the list and the revision of its lines they were read from.
    std::vector<TJudged> FSwatchColours;
    TSwatchLines FSwatchColourLines;
    const TColorList *FColoursOf = nullptr;
    quint64 FColoursRevision = 0;
};

extern QPointer<TContrastForm> ContrastForm;
