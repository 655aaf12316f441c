#pragma once
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/ColorTrackBar_Frame.h"
#include "core/ColorDocument.h"
#include "core/ColorTypes.h"
#include "platform/Widgets.h"

class QAction;
class QLineEdit;
class QMenu;
class QMouseEvent;
class TUpDown;

// The hue ring: 360 spokes of hue round an inner disc, a draggable main
// marker at the current hue and up to three scheme markers. A hue chosen by
// a click, a scheme marker or a menu jump is written as text into Edit1; the
// owner connects Edit1's textChanged and applies it. Dragging the main marker
// sets the hue of the colour document the ring is handed itself, and records
// the colour once, at the release.
class TColorRing : public QWidget
{
    Q_OBJECT

public:
    // A circle marker: its brush colour inside a black outline, transparent
    // round it.
    class TMarkerShape : public TMouseRelay
    {
    public:
        explicit TMarkerShape(QWidget *parent);
        TColor BrushColor() const { return FBrushColor; }
        void SetBrush(TColor color);
        // The hue the marker stands at.
        int Tag = 0;

    protected:
        void paintEvent(QPaintEvent *event) override;

    private:
        TColor FBrushColor = 0xFFFFFF;
    };

    explicit TColorRing(QWidget *parent = nullptr);

    TColorTrackBar::TImageBox *Image1;
    TMarkerShape *ShapeMain;
    TMarkerShape *Shape1, *Shape2, *Shape3;
    QLineEdit *Edit1;
    TUpDown *UpDownH;
    QMenu *PopupMenu1;
    QAction *N01, *N901, *N1802, *N2701, *N115, *N1;

    bool FDragging = false;
    qint16 FStyle = 0;
    int FHue = -1, FSat = -1, FBright = -1;
    float FLastAngle = -1.0f;
    int FRadius = 50;
    float FRadians = 0.0f;
    QPoint FCentre{77, 77};
    // Off: the ring shows every hue at full saturation and brightness.
    bool FFollowSB = true;

    // The document whose hue a drag of the main marker sets.
    void SetColorDocument(TColorDocument *document) { FDocument = document; }

    void SetHSB(int h, int s, int b);
    void SetStyle(qint16 style);
    // Paints the ring into Image1's picture; while the ring is hidden (its
    // page not shown), when it next shows.
    void PaintRing();
    void PlaceMarkers();
    void PlaceMarker(TMarkerShape *shape, int hue);
    float AngleOfPoint(QPoint centre, QPoint point);
    Extended DistanceOf(QPoint centre, QPoint point);
    QPoint PolarPoint(float degrees, int radius, QPoint centre);

    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void ShapeMainMouseDown(Qt::MouseButton button, int x, int y);
    void ShapeMainMouseMove(int x, int y);
    void ShapeMainMouseUp(Qt::MouseButton button, int x, int y);
    void ShapeMouseDown(TMarkerShape *sender);
    void PopMenuClick(QAction *sender);
    void N1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void TakeHue(int hue);

    bool FRingOutdated = false;

    QPointer<TColorDocument> FDocument;
};
