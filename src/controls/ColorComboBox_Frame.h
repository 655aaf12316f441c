#pragma once
#include <QStyle>
#include <QWidget>

#include "core/ColorTypes.h"

class QComboBox;
class QPainter;

// A small frame holding one owner-drawn combo box whose items are swatch
// lines: colours are drawn as colour boxes filling the item, "-" as a grey
// separator line, any other line as text. The closed box draws its current
// item the same way as the pop-up does.
//
// Owners take the user's choice from cmbBox's `activated` signal: like the
// change event it stands for, it fires only when the user picks an item, not
// when code fills the box or sets its current index.
class TColorComboBox : public QWidget
{
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget *parent = nullptr);

    QComboBox *cmbBox;

    // Height of every item in the pop-up and of the closed box's item; 16
    // unless the owner sets another.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);

    // Draws cmbBox's item `index` into `rect`. State_Selected marks the chosen
    // item (highlighted while FHighlightSelection), State_HasFocus adds the
    // focus rectangle.
    void cmbBoxDrawItem(QPainter &canvas, int index, const QRect &rect, QStyle::State state);

    // Always 0 (colour box only, no code text): items are drawn the one way.
    qint16 FDisplayStyle = 0;
    bool FHighlightSelection = true;
    // The width a colour box would take in a style with code text.
    int FBoxWidth = 20;

private:
    int FItemHeight = 16;
};
