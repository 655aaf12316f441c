#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "core/ColorTypes.h"
#include "tools/ToolWindow.h"

class QFrame;
class QLabel;
class QToolButton;
class TColorList;
class TColorPanel;
class TShape;
struct PickedColor;

// The screen loupe: a borderless, full-screen, stay-on-top window showing a
// frozen picture of the screen under the picking cursor, with an information
// panel in one corner that magnifies the pixels round the pointer six-fold
// and shows the colour under it. A left click takes the colour (single-point)
// or lists it (multi-point). Created once at start, then only shown and
// hidden.
class TForm2 : public TFormEvents<QWidget>
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // Set by the main window before each capture.
    void SetMultiPick(bool multi) { FMultiPick = multi; }
    bool IsMultiPick() const { return FMultiPick; }
    // The frozen screen, in device pixels with its device pixel ratio; the
    // window is sized to it (in window coordinates) and placed at `origin`.
    void SetScreenPicture(const QImage &picture, const QPoint &origin = {});
    // The colour of the frozen screen at one of its device pixels. The mouse
    // handlers, the loupe, the readout and the arrow keys all work in these
    // pixels, so that at any display scale each screen pixel can be picked.
    TColor PixelAt(const QPoint &pixel) const;
    // The device pixel of the frozen screen under a point in window
    // coordinates.
    QPoint PixelUnder(QPointF pos) const;
    // Multi-point picking where the desktop picks (it shows no program the
    // screen): the information panel alone is shown, as a window, and lists
    // each colour the desktop's picker picks, one pick after the other until
    // the user backs out of one. Saving and cancelling work as they do on
    // the frozen screen.
    void StartDesktopPicks();
    bool IsPickingFromDesktop() const { return FDesktopPicks; }

    QLabel *Image1;   // the frozen screen
    QFrame *Panel1;   // the information panel
    QLabel *Image2;   // the loupe
    TShape *Shape1, *Shape2;
    QFrame *Bevel1;
    TColorPanel *Panel2;
    QLabel *LabelRGB, *LabelHSB, *LabelXY;
    QLabel *Image3, *Image4, *Image5, *Image6; // corners 1..4
    QLabel *Image7;                            // cancel
    QLabel *Label1, *Label2;
    QToolButton *SpeedButton1;
    TColorList *ColorList1;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    // A key that is used up is set to 0.
    void FormKeyUp(int &key, Qt::KeyboardModifiers shift);
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Image1MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image7Click();
    void SpeedButton1Click();
    void ColorList1N7Click();

    // The panel's design size and its widths in the two modes.
    static constexpr int kPanelHeight = 257;
    static constexpr int kSinglePanelWidth = 189;
    static constexpr int kMultiPanelWidth = 309;
    // The loupe's size and its magnification.
    static constexpr int kLoupeWidth = 180;
    static constexpr int kLoupeHeight = 132;
    static constexpr int kZoom = 6;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void PlaceLoupe(int corner);
    void PaintLoupe(int x, int y);
    // The colour in the panel and the RGB and HSB texts.
    void DescribeColor(TColor c);
    // The parts that belong to the frozen screen: shown with one, hidden
    // while the desktop picks.
    void ShowScreenParts(bool shown);
    void PickFromDesktop();
    void DesktopPicked(const PickedColor &result);
    void CancelPick();
    // Closes the loupe and brings the main window back.
    void Finish();
    QLabel *Icon(const QPixmap &pixmap, const QString &hint, const QRect &geometry);
    // Windows shown while the loupe is up (questions, the name dialog, the
    // input box) are kept above it.
    void KeepAbove(QWidget *window);
    void ReleaseKeptWindows();

    bool FMouseHeld = false;
    // A device pixel of the frozen screen.
    QPoint FDownPos;
    bool FMultiPick = false;
    // The desktop picks: no frozen screen; a pick of its picker under way.
    bool FDesktopPicks = false;
    bool FDesktopPickPending = false;
    // The frozen screen in device pixels, and device pixels per window pixel.
    QImage FPicture;
    qreal FPictureRatio = 1.0;
    // Windows made to stay above the loupe, with the window each stood above
    // before.
    QList<QPair<QPointer<QWidget>, QPointer<QWindow>>> FKeptAbove;
};

extern QPointer<TForm2> Form2;
// The information panel's corner for the program's lifetime: 1 top-left,
// 2 bottom-left, 3 top-right, 4 bottom-right.
extern int LoupeCorner;
