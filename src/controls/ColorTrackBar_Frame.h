#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/ColorDocument.h"

#include "platform/Widgets.h"

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QMouseEvent;

// The colour slider: a bar the owner paints with a gradient, a thumb under it
// and a menu of jumps. It has no change signal of its own; every position
// change is written into the hidden field SelPosition, whose textChanged the
// owner connects to its handler. A slider that sets the current colour is
// handed its colour document: a thumb drag then holds the history back and
// records the colour once, at the release.
class TColorTrackBar : public QWidget
{
    Q_OBJECT

public:
    // An image component: shows Picture from its top-left corner, clipped to
    // its size, and hands its mouse events to the frame's handlers.
    class TImageBox : public TMouseRelay
    {
    public:
        explicit TImageBox(QWidget *parent);
        QImage Picture;

    protected:
        void paintEvent(QPaintEvent *event) override;
    };

    explicit TColorTrackBar(QWidget *parent = nullptr);

    TImageBox *ColorPoint;
    QFrame *Bevel1;
    TImageBox *ColorBar;
    QLineEdit *SelPosition;
    QMenu *PopupMenu1;
    QAction *N1, *N3, *N2, *N4, *N5;

    int FPosition = 0;
    bool FDragging = false;
    int FDragStartX = 0;
    // Set by a drag move; the owner clears it once it has applied the value.
    bool FChanged = false;

    // The document whose colour the owner sets from this slider; without
    // one, drags leave every history alone.
    void SetColorDocument(TColorDocument *document) { FDocument = document; }

    void SetPosition(int p);
    int GetPosition() const;

    // The width W of the bar, which is also the largest position.
    int BarWidth() const;
    void SetBarWidth(int width);
    // The gradient the owner paints (256 x 16 to start with). After drawing
    // into BarPicture(), call ColorBar->update() to show it.
    QImage &BarPicture();
    void SetBarPicture(const QImage &picture);

    void ColorBarMouseDown(Qt::MouseButton button, int x, int y);
    void ColorPointMouseDown(Qt::MouseButton button, int x, int y);
    void ColorPointMouseMove(int x, int y);
    void ColorPointMouseUp(Qt::MouseButton button, int x, int y);
    void N1Click();
    void N2Click();
    void N3Click();
    void N5Click();

private:
    void MoveThumb(int left);
    void ShowPosition(int p);

    QPointer<TColorDocument> FDocument;
};
