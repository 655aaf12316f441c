#pragma once
#include <QPointer>

#include "tools/ToolParts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TColorList;
class TColorPanel;

// The gradient window: the colours between a start colour and one or two end
// colours, in RGB or HSB, for the current swatch list. The main window stays
// disabled while it is open, except while it lends its colour editor for
// choosing one of the three colours.
class TGraduallyForm : public TResultListsForm
{
    Q_OBJECT
public:
    TGraduallyForm();

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    TColorPanel *Panel1, *Panel2, *Panel3; // start, end one, end two
    QToolButton *SpeedButton1, *SpeedButton3; // swap the start with end one / end two
    QComboBox *ComboBox1;                     // the number of colours between
    QRadioButton *rdoModel1, *rdoModel2;      // RGB, HSB
    QCheckBox *CheckBox2;                     // the start and end colours listed too
    QCheckBox *CheckBox1;                     // the second list, towards end two
    TColorList *ColorList1, *ColorList2;
    QToolButton *SpeedButton2, *SpeedButton4; // save and close, close
    QAction *N6, *N7, *N8;                    // the selected colour as start, end one, end two

    // The step count a text stands for: digits only, held to 1..255; any
    // other text counts as 1.
    static int StepsOf(const QString &text);

    void FormShow() override;
    void BuildGradient(TColorList *list, const TColorPanel *start, const TColorPanel *end);
    void PanelClick(TColorPanel *sender);
    void SpeedButton1Click();
    void SpeedButton3Click();
    void ComboBox1Change();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void N6Click(QAction *sender);

protected:
    // Gives the main window back its input, also after a pick.
    void FormClose() override;

private:
    void CreatePanels();
    void CreateChoices();
    void CreateLists();
    void Swap(TColorPanel *end);

    // Set while the step text is being rewritten, so the rewrite does not
    // run the change handler again.
    bool FRewritingSteps = false;
};

extern QPointer<TGraduallyForm> GraduallyForm;
