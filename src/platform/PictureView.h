#pragma once
#include <QImage>

#include "core/ColorTypes.h"
#include "platform/Widgets.h"

// A picture shown at a whole-number zoom, each picture pixel a square of
// zoom x zoom window pixels, which at display scale s is zoom·s x zoom·s
// device pixels (zoom 1 at scale 2: 2 x 2). The widget is the zoomed size
// (so a scroll area around it scrolls the zoomed picture), but the zoomed
// picture is never made: each paint draws only the picture pixels under the
// exposed part, however large the zoom. Mouse events go to the owner's
// handlers (TMouseRelay).
class TPictureView : public TMouseRelay
{
public:
    explicit TPictureView(QWidget *parent = nullptr);

    // Sets the picture and sizes the view to it at the current zoom.
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return FPicture; }
    // 1 or more; sizes the view to the picture times the zoom.
    void SetZoom(int zoom);
    int Zoom() const { return FZoom; }

    // The device pixel of the view under the mouse at an event of the view.
    QPoint DevicePixelOf(const QMouseEvent *event) const;
    // The colour of the picture pixel shown at a device pixel of the view:
    // the device pixel divided by zoom·s, truncated, so every device pixel
    // of a picture pixel's square reads that picture pixel. False outside
    // the picture.
    bool ColorAt(QPoint devicePixel, TColor &color) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage FPicture;
    int FZoom = 1;
};
