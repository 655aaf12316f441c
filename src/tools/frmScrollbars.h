#pragma once
#include <QPointer>
#include <QWidget>

#include "core/ColorTypes.h"
#include "tools/ToolHost.h"
#include "tools/ToolWindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class TShape;

// The eight colours of a web page's scroll bar, as the style properties
// name them.
struct TScrollbarColors
{
    TColor face, arrow, track, highlight, light3d, shadow, darkshadow, background;
};

// The colours model `model` (0..5) derives from the colour c with hue h,
// saturation s and brightness b; false, with `colors` unchanged, for any
// other model.
bool DeriveScrollbarColors(int model, TColor c, int h, int s, int b, TScrollbarColors &colors);
// The same with c's own hue, saturation and brightness.
bool DeriveScrollbarColors(int model, TColor c, TScrollbarColors &colors);

// A classic scroll bar at the right of a page, painted in the eight colours
// the way the style properties describe it (no engine here draws them).
class TScrollbarPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TScrollbarPreview(QWidget *parent = nullptr);
    void SetColors(const TScrollbarColors &colors);
    const TScrollbarColors &Colors() const { return FColors; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TScrollbarColors FColors{};
};

// The scroll-bar designer: the user gives the eight colours of a web page's
// scroll bar by dropping colours on them, or lets one of six models derive
// them from the current colour (then they follow it), sees them on a
// preview, takes the style sheet from the CSS window and saves the colours
// into the current swatch list.
class TScrollbarsForm : public TToolWindow<QWidget>
{
    Q_OBJECT
public:
    TScrollbarsForm();

    QGroupBox *GroupBox1;
    TShape *shp_face_color, *shp_arrow_color, *shp_track_color, *shp_highlight_color, *shp_3dlight_color,
        *shp_shadow_color, *shp_darkshadow_color, *shp_bgcolor;
    TScrollbarPreview *WebBrowser1;
    QPlainTextEdit *Memo1;
    QGroupBox *GroupBox3;
    QRadioButton *RdoManual, *RdoAuto;
    QComboBox *CmbModel;
    QGroupBox *GroupBox2;
    QComboBox *CmbStyle;
    QLabel *Label9, *Image1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3;

    // In automatic mode derives the colours, otherwise redraws the preview.
    void FormShow() override;
    void AutoScrollbarScheme(int model);
    void BuildScrollbarCss();
    void ShowPreview();
    void shp_face_colorDragDrop(TShape *sender, TColor color);
    void shp_face_colorMouseUp(TShape *sender);
    void RdoManualClick();
    void RdoAutoClick();
    void CmbModelChange();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // The shapes' colours.
    TScrollbarColors Colors() const;

private:
    void SetColors(const TScrollbarColors &colors);

    TFollowing FFollowing;
};

extern QPointer<TScrollbarsForm> ScrollbarsForm;
