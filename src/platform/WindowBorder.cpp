#include "platform/WindowBorder.h"

#include <QWidget>

Qt::WindowFlags BorderFlags(TFormBorderStyle style)
{
    // Customised hints, so that the toolkit adds no buttons of its own
    // choosing (it gives every plain window and some dialogs maximise).
    constexpr Qt::WindowFlags titled = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    switch (style) {
    case TFormBorderStyle::bsNone: return Qt::Window | Qt::FramelessWindowHint;
    case TFormBorderStyle::bsSingle:
        return Qt::Window | titled | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    case TFormBorderStyle::bsSizeable: return Qt::Window | titled | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    case TFormBorderStyle::bsDialog: return Qt::Dialog | titled | Qt::WindowCloseButtonHint;
    case TFormBorderStyle::bsToolWindow: return Qt::Tool | titled | Qt::WindowCloseButtonHint;
    }
    return Qt::Window;
}

void SetBorderStyle(QWidget *window, TFormBorderStyle style)
{
    window->setWindowFlags(BorderFlags(style) | (window->windowFlags() & Qt::WindowStaysOnTopHint));
}
