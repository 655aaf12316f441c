#pragma once
#include <QPointer>
#include <QWidget>

#include "core/ColorTypes.h"
#include "tools/ToolWindow.h"

class QComboBox;
class QFrame;
class QLabel;
class QMimeData;
class QRadioButton;
class QToolButton;
class TColorList;
class TColorTrackBar;
class TShape;

// The mixing plate: colours dropped on the mixing block are mixed into its
// colour the way paints are, by a ratio of two weights or by a degree. The
// latest mixes are logged; the block's colour becomes the current colour on
// a click and goes to the current swatch list with the log.
class TPlateForm : public TToolWindow<QWidget>
{
    Q_OBJECT
public:
    TPlateForm();

    TShape *Shape1;                    // the mixing block, hatched while empty
    QLabel *LabelRGB, *LabelHSB;
    QLabel *Label4;                    // "調色紀錄"
    TColorList *ColorList1;            // the log, newest first
    QLabel *Label1;                    // "混色選項"
    QRadioButton *RadioButton1;        // by ratio
    QRadioButton *RadioButton2;        // by degree
    QFrame *Panel1;                    // the ratio
    QLabel *Label5, *Label7, *Label6;
    QComboBox *ComboBox1;              // weight of the dropped colour
    QComboBox *ComboBox2;              // weight of the block's colour
    QFrame *Panel2;                    // the degree
    TColorTrackBar *MaxlLevel;
    QLabel *Label8, *Label2, *Label3;
    QLabel *Image1, *LabTips;
    QToolButton *SpeedButton2;         // "重新調配"
    QToolButton *SpeedButton3;         // "加入色票"
    QToolButton *SpeedButton1;         // save the log and close
    QToolButton *SpeedButton4;         // close

    bool Shape1DragOver(const QMimeData *source);
    void Shape1DragDrop(const QMimeData *source);
    void Shape1MouseUp(Qt::MouseButton button, int x, int y);
    void RadioButton1Click(QRadioButton *sender);
    void ColorList1ListBoxClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton1Click();
    void SpeedButton4Click();

    // Tip 1 to 3 in LabTips; other numbers change nothing.
    void ShowTip(int number);
    // The block's colour in RGB and HSB.
    void ShowMixValues();
    // The block's colour at the head of the log, which keeps nine lines.
    void AddToLog();

private:
    void CreateBlock();
    void CreateOptions();
    void CreateButtons();
    bool PlateEmpty() const;
    // The block's colour `plate` with `dropped` mixed in, by the chosen mode.
    TColor Mix(TColor plate, TColor dropped) const;
};

extern QPointer<TPlateForm> PlateForm;
