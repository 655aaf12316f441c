#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "core/ColorTypes.h"
#include "tools/ToolWindow.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QScrollArea;
class QToolButton;
class TColorList;
class TColorPanel;
class TPictureView;
struct TPictureResult;

// The image colour picker: shows a picture opened from a file or pasted
// from the clipboard, zoomed 1 to 10 times and panned with the right
// button; shows the colour of the picture pixel under the mouse, collects
// clicked colours in a list and adds them to the main window's current
// swatch list. Every command opens a new picker, each an ordinary window
// with its own taskbar button.
class TImgPick : public TToolWindow<QWidget>
{
    Q_OBJECT
public:
    TImgPick();
    ~TImgPick() override;

    QFrame *Panel1;  // the left column
    QFrame *Panel2;  // its top part
    QToolButton *SpeedButton1;  // open
    QToolButton *SpeedButton2;  // paste
    QToolButton *SpeedButton4;  // zoom in
    QToolButton *SpeedButton5;  // zoom out
    QLabel *LabelZoom;          // the zoom factor, before Label1 "倍"
    QLabel *Label1;
    QLabel *LabelSize;
    TColorPanel *Panel8;
    QLabel *LabelRGB, *LabelHSB, *LabelXY;
    QToolButton *SpeedButton3;  // save to the swatch list
    TColorList *ColorList1;
    QScrollArea *ScrollBox1;
    TPictureView *Image1;       // the zoomed view
    QImage ImageBuffer;         // the picture at its own size

    // The colour last read under the mouse.
    TColor PickedColor() const { return FPickedColor; }
    // Whether a picture chosen in the open dialog is still being read.
    bool Loading() const { return FLoading; }

    void FormCreate();
    // Asks before picked colours are given up; false keeps the window.
    bool FormCloseQuery() override;
    // Keys reach the window before its controls; the zoom keys are used up.
    bool FormKeyDown(QKeyEvent *event);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void Image1MouseDown(QMouseEvent *event);
    void Image1MouseMove(QMouseEvent *event);
    void Image1MouseUp(QMouseEvent *event);
    void Image1Click();

    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 10;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *Button(const QString &caption, const QString &hint, const QRect &geometry,
                        void (TImgPick::*handler)());
    QLabel *Text(const QString &text, const QRect &geometry);
    int ZoomFactor() const;
    void ApplyZoom(int zoom);
    void PictureLoaded(int load, const TPictureResult &result);
    // Shows a picture in place of the one shown, at zoom 1.
    void ShowPicture(const QImage &picture);
    void ShowRefusal(const TPictureResult &result);

    TColor FPickedColor = 0;
    // Each open or paste counts on; a picture that arrives for an earlier
    // one is not shown.
    int FLoadNumber = 0;
    bool FLoading = false;
};

// The picker created last; null once any picker is destroyed.
extern QPointer<TImgPick> ImgPick;
