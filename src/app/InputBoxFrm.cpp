#include "app/InputBoxFrm.h"

QPointer<TMyInputBox> MyInputBox;

TMyInputBox::TMyInputBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MyInputBox"));
}
