/*
 * Holds the registered host in one file-level pointer, and appends results to the current swatch
 * list in a single bulk edit.
 */
#include "tools/ToolHost.h"

#include "controls/ColorList_Frame.h"

namespace {
TToolHost *gHost = nullptr;
}

TToolHost *ToolHost()
{
    return gHost;
}

void SetToolHost(TToolHost *host)
{
    gHost = host;
}

bool TToolHost::AddToCurrentSwatch(const std::function<void(TColorList &list)> &append, bool keepSelection)
{
    if (!HasSwatchSelected() && !CreateNewSwatch())
        return false;
    TColorList *list = MainSwatchList();
    if (!list)
        return false;
    // Everything at the end, one write, one repaint.
    TSwatchDocument::BulkEdit edit(list->Document());
    if (!keepSelection)
        list->ClearSelection();
    append(*list);
    // The caller gets Finish's result, the outcome of that one write.
    return edit.Finish();
}
