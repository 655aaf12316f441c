#pragma once
#include <QString>

#include "core/ColorTypes.h"

class QMimeData;
class TColorList;

// What the colour controls and tool windows need of the main window. The
// main window implements it and registers itself; tests register a double.
class TMainFormServices
{
public:
    virtual ~TMainFormServices() = default;

    // Message box with the product name as caption when `caption` is empty;
    // flags and results as in platform/Dialogs.h.
    virtual int ShowMessageBox(const QString &text, const QString &caption, int flags) = 0;
    // The text input box: the text confirmed with OK, else empty.
    virtual QString ShowInputBox(const QString &caption, const QString &prompt, const QString &defaultText) = 0;

    // Whether a swatch list is selected in the main window.
    virtual bool HasSwatchSelected() = 0;
    // The current swatch list (ColorList1).
    virtual TColorList *MainSwatchList() = 0;

    // Colour drag and drop between the program's own controls.
    virtual bool IsColorDragSource(const QMimeData *data) = 0;
    virtual TColor GetDragSourceColor(const QMimeData *data) = 0;
};

// The registered main window, nullptr before there is one.
TMainFormServices *MainServices();
void SetMainServices(TMainFormServices *services);
