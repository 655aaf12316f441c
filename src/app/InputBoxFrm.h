#pragma once
#include <QDialog>
#include <QPointer>

// The text input box with a typed history.
class TMyInputBox : public QDialog
{
    Q_OBJECT
public:
    explicit TMyInputBox(QWidget *parent = nullptr);
};

extern QPointer<TMyInputBox> MyInputBox;
