#pragma once
#include <QImage>

#include "core/ColorTypes.h"
#include "platform/Widgets.h"

// A picture shown at a whole-number zoom, each picture pixel a square of
// zoom x zoom. The widget is the zoomed size (so a scroll area around it
// scrolls the zoomed picture), but the zoomed picture is never made: each
// paint draws only the picture pixels under the exposed part, however
// large the zoom. Mouse events go to the owner's handlers (TMouseRelay).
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

    // The colour of the picture pixel under a point of the view (the point
    // divided by the zoom); false outside the picture.
    bool ColorAt(QPoint pos, TColor &color) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage FPicture;
    int FZoom = 1;
};
