#include "app/Unit2.h"

QPointer<TForm2> Form2;

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form2"));
}
