#pragma once
#include "core/ColorDocument.h"

class TColorComboBox;

// The main window's side of the colour history. The entries, the maximum
// count and the navigation position live in the colour document, which also
// refreshes the windows that follow the colour; this records into it and
// shows its entries in the main window's history box.
class TColorHistory
{
public:
    explicit TColorHistory(TColorDocument &document);

    // Records a colour (updateLists) and refreshes the following windows
    // (notify). A repeat of the newest entry does neither.
    void Add(TColor color, bool updateLists, bool notify);

    // From now on `box` shows the entries, the chosen one selected.
    void SetBox(TColorComboBox *box);
    void ShowInBox();

private:
    TColorDocument &FDocument;
    TColorComboBox *FBox = nullptr;
};
