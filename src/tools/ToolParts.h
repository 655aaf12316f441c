#pragma once
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/ColorTypes.h"
#include "platform/Glyphs.h"
#include "tools/ToolWindow.h"

class QAction;
class QLabel;
class QMenu;
class QRect;
class QToolButton;
class TColorList;
class TColorPanel;

// Pieces the tool windows are built from, so that each window says only what
// is its own.

// A flat button with a glyph of the image list (or kNoGlyph) and the caption
// beside it.
QToolButton *ToolSpeedButton(QWidget *parent, const QString &caption, const QString &hint, int glyph,
                             const QRect &geometry);

// A label of a tool window: at a place and as wide as its text, or in a
// rectangle of its own.
QLabel *Caption(QWidget *parent, const QString &text, int left, int top);
QLabel *Caption(QWidget *parent, const QString &text, const QRect &geometry);

// A colour panel whose colour the user chooses in the main window's pick
// mode: a click on it starts it.
TColorPanel *ColourPanel(QWidget *parent, const QRect &geometry);

// A result list: display style 0, never saved by itself, its lines draggable
// as colours.
TColorList *ResultList(QWidget *parent, const QString &hint, const QRect &geometry);
// Replaces a result list's lines by these colours (one repaint).
void ShowColors(TColorList *list, const QList<TColor> &colors);

// The selected line's colour; false without a selected line holding a colour
// (0..0xFFFFFF).
bool SelectedColor(const TColorList *list, TColor &color);

// A tool window whose result lists share one pop-up menu: the window's own
// items, then "選取項目存入色票", "存入此清單到色票" and "取消選取".
class TResultListsForm : public TToolWindow<QWidget>
{
    Q_OBJECT
public:
    QMenu *PopupMenu1;
    QAction *N1, *N2, *N3;
    // The list the menu was opened on last.
    TColorList *FPopupList = nullptr;

    // Before the menu opens on `list`: the items that act on a line are
    // enabled only while the list has one selected.
    void ColorListContextPopup(TColorList *list);
    // The selected colour to the current swatch list, saved by that list's
    // own saving; a new list is asked for when none is selected.
    void N1Click();
    // Every line of the list to the current swatch list, written once; the
    // swatch list's selection stays.
    void N2Click();
    void N3Click();

protected:
    explicit TResultListsForm(TToolWindowStyle style);

    // An item of the window's own, acting on the selected line.
    QAction *AddLineItem(const QString &caption);
    // Appends the shared items after the window's own.
    void AddSharedItems();
    // Opens the menu on the list's lines (right click or the menu key).
    void UseMenuOn(TColorList *list);
    // Adds the window's results to the current swatch list and closes the
    // window; a cancelled or failed save leaves it open.
    void SaveAndClose(const std::function<void(TColorList &swatches)> &append);

private:
    QList<QAction *> FLineItems;
};
