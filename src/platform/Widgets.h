#pragma once
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "core/ColorTypes.h"

class QToolButton;

// Small stand-ins for desktop controls the windows are built from.

// A pair of arrow buttons with a position of its own, not tied to a field:
// each click steps the position within its range and reports which arrow.
class TUpDown : public QWidget
{
    Q_OBJECT
public:
    enum Button { btNext, btPrev }; // up, down

    explicit TUpDown(QWidget *parent = nullptr);

    void SetRange(int min, int max);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetPosition(int position);
    int Position() const { return FPosition; }

    QToolButton *UpButton;
    QToolButton *DownButton;

Q_SIGNALS:
    // After the position stepped (or stayed at its limit).
    void Click(TUpDown::Button button);

private:
    void Step(int delta, Button button);

    int FMin = 0, FMax = 100, FPosition = 0;
};

// A widget that hands its mouse presses, moves and releases to handlers its
// owner sets, as a form wires the events of its components.
class TMouseRelay : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void(QMouseEvent *)> OnMouseDown, OnMouseMove, OnMouseUp;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Gives an edit the flat, square frame of the numeric fields; the frame is
// opaque, so a text change repaints the field alone.
void UseSquareFrame(QLineEdit *edit);

// Sets an edit's text unless it already shows it (a rewrite would reset the
// cursor and lay out and repaint the same text).
void ShowText(QLineEdit *edit, const QString &text);

// The colour a label's text is drawn in (its font colour).
void SetFontColor(QWidget *label, TColor color);
TColor FontColor(const QWidget *label);

// A one-line edit with its caption label above it.
class TLabeledEdit : public QLineEdit
{
    Q_OBJECT
public:
    // The label is a sibling in `parent`, placed above the edit by Place().
    TLabeledEdit(const QString &caption, QWidget *parent);
    void Place(int left, int top, int width, int height = 21);

    QLabel *EditLabel;
};

// A flat panel that shows one colour (the colour panels of the windows).
class TColorPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TColorPanel(QWidget *parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);

Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TColor FColor = 0xFFFFFF;
};
