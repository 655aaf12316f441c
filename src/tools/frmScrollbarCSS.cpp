#include "tools/frmScrollbarCSS.h"

QPointer<TFormScrollbarCSS> FormScrollbarCSS;

TFormScrollbarCSS::TFormScrollbarCSS(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormScrollbarCSS"));
}
