#pragma once
#include <QPointer>
#include <QWidget>

// The screen loupe: a stay-on-top window that magnifies the screen round the
// pointer while the user picks a colour anywhere on the screen.
class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
};

extern QPointer<TForm2> Form2;
