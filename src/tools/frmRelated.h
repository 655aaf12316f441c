#pragma once
#include <QList>
#include <QPointer>
#include <memory>

#include "core/ColorTypes.h"
#include "tools/ToolParts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TColorList;
class TColorPanel;
class TFollowing;

// The related-colours window: colours of neighbouring hues, of contrasting
// hues and of the same hue, derived from the current colour and rebuilt on
// every change of it.
class TRelatedForm : public TResultListsForm
{
    Q_OBJECT
public:
    TRelatedForm();
    ~TRelatedForm() override;

    QLabel *Label1;                  // "基準色"
    TColorPanel *Panel1;             // the base colour
    QGroupBox *GroupBox1, *GroupBox2; // step, deviation
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3; // steps 30, 15, 10 (property "Tag")
    QComboBox *ComboBox1;            // deviation 0..3
    QLabel *Label2, *Label3, *Label4; // the lists' headings
    TColorList *ColorList1, *ColorList2, *ColorList3; // analogous, contrasting, same hue
    QLabel *Image1, *Label5;         // the note's icon and text
    QToolButton *SpeedButton2, *SpeedButton1; // save and close, close
    QAction *N6;                              // the selected colour made current

    void FormShow() override;
    // Appends n colours on the straight line from base towards target, the
    // two ends themselves left out.
    static void AddShades(QList<TColor> &list, TColor base, TColor target, int n);
    void RadioButtonClick();
    void ComboBox1Change();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void N6Click();
    void ColorList1ListBoxDblClick(TColorList *sender);

protected:
    // Off the broadcast at once, then the place written; pick mode is none
    // of this window's business.
    void FormClose() override;

private:
    void CreateChoices();
    void CreateLists();
    int Step() const;
    // Makes a line's colour the current colour and rebuilds around it.
    void UseAsBase(const TColorList *list);

    // The refresh on each new current colour, while the window is open.
    std::unique_ptr<TFollowing> RelatedFollower;
};

extern QPointer<TRelatedForm> RelatedForm;
