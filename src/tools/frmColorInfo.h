#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/Unit_colorefect.h"
#include "tools/ToolHost.h"
#include "tools/ToolWindow.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class TShape;

// The colour information window: the current colour with four colours
// derived from it (each a click away from becoming current), its impression
// words and colour-system class, and its codes in fourteen notations, each
// copied by a click. It follows every change of the current colour.
class TColorInfoForm : public TToolWindow<QWidget>
{
    Q_OBJECT
public:
    TColorInfoForm();

    QLabel *StaticText1;
    TShape *ShpWebSafeColor, *ShpContrastColor, *ShpComplementaryColor, *ShpGreyColor;
    QLabel *LabelWebSafe, *LabelContrast, *LabelComplementary, *LabelGrey;
    QLabel *Image1;
    QLabel *Label4;
    QToolButton *SpeedButton4;
    QTabWidget *Page1;
    QWidget *TabSheet1, *TabSheet2;
    QLabel *Label2, *LabelEfect, *Label21, *Label3;
    QToolButton *RgbCode, *HsbCode, *CmykCode, *HtmlCode, *HtmlCode2, *CssCode, *CssCode2, *CppCode, *JavaCode,
        *DelphiCode, *VbCode, *HexCode, *LongCode, *CustomCode;
    QLabel *LabelCurstom;
    QMenu *PopupMenu1;
    QAction *N11, *N21, *N31;

    // The refresh: every page's content from the current colour.
    void FormShow() override;
    void FormActivate();
    void Page1Change();
    void ShpWebSafeColorMouseUp(TShape *sender);
    void HtmlCodeClick(QToolButton *sender);
    void LabelCurstomClick();
    void N11Click(QAction *sender);
    void SpeedButton4Click();

protected:
    void changeEvent(QEvent *event) override;
    // Writes the place and the page the window shows.
    void FormClose() override;

private:
    void CreateCodesPage();
    void ShowInformation();
    void ShowCodes();

    TColorEfect FEfect;
    // The page the settings remember, selected at the first activation.
    int ColorInfoLastPage = 0;
    bool ColorInfoActivated = false;
    TFollowing FFollowing;
};

// The class of a colour by its hue h (0..360): "無色系" for greys, else the
// warm, neutral or cool band the hue falls in.
QString ColorSystemText(int r, int g, int b, int h);

extern QPointer<TColorInfoForm> ColorInfoForm;
