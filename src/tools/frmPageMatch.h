#pragma once
#include <QPointer>
#include <QWidget>

#include "tools/ToolHost.h"
#include "tools/ToolWindow.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMimeData;
class QToolButton;
class TColorList;
class TShape;

// Page colour matching: a small mock web page of coloured blocks and texts.
// The user colours it by dropping colours on its elements, or lets the
// window suggest a whole scheme from the current colour by a hue scheme and
// a tone; while "自動配色" is ticked every new current colour brings a new
// suggestion. The page's distinct colours are listed and can be saved to
// the current swatch list.
class TPageMatchForm : public TToolWindow<QWidget>
{
    Q_OBJECT
public:
    TPageMatchForm();

    // The page: background, header, footer, menu column, content area; the
    // cream area to the right takes drops but is no part of the page.
    TShape *Shape1, *Shape2, *Shape3, *Shape4, *Shape5, *Shape6;
    // Title, the three menu items, content, emphasis and footer texts.
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QToolButton *SpeedButton2, *SpeedButton1; // save, close
    QLabel *Label8;                           // "版面顏色"
    TColorList *ColorList1;                   // the page's colours
    QFrame *Panel1;
    QLabel *Image1, *LabPrompt;
    QCheckBox *CheckBox1;                     // "自動配色"
    QComboBox *ComboBox1;                     // hue scheme
    QComboBox *ComboBox2;                     // tone
    QToolButton *SpeedButton17;               // "隨機"

    // A scheme from the current colour, coloured onto the page.
    void Suggest();
    // Black or white text for the label (blue or yellow for the emphasis
    // text), whichever stands out more on the shape.
    void PickTextColor(TShape *shape, QLabel *label);
    // The page's distinct colours, fills first.
    void RefreshPageColorList();

    bool AcceptDragOver(const QMimeData *source);
    void Shape2DragDrop(TShape *sender, const QMimeData *source);
    void Label6DragDrop(QLabel *sender, const QMimeData *source);
    void CheckBox1Click();
    void ComboBoxChange();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedButton17Click();

private:
    void CreatePage();
    void CreateListArea();
    void CreateBottomPanel();
    // Runs on each new current colour while the window is open.
    void PageMatchFollower();
    // The page's fill colours (Shape1..5), then its text colours (Label1..7).
    QList<TColor> FillColors() const;
    QList<TColor> TextColors() const;

    TFollowing FFollowing;
};

extern QPointer<TPageMatchForm> PageMatchForm;
