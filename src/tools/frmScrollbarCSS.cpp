#include "tools/frmScrollbarCSS.h"

#include "platform/WindowBorder.h"

QPointer<TFormScrollbarCSS> FormScrollbarCSS;

TFormScrollbarCSS::TFormScrollbarCSS(QWidget *parent)
    : QDialog(parent, BorderFlags(TFormBorderStyle::bsDialog))
{
    setObjectName(QStringLiteral("FormScrollbarCSS"));
}
