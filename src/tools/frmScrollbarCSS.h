#pragma once
#include <QDialog>
#include <QPointer>

// The scroll-bar designer's CSS window, created once at start-up and shown
// by the designer.
class TFormScrollbarCSS : public QDialog
{
    Q_OBJECT
public:
    explicit TFormScrollbarCSS(QWidget *parent = nullptr);
};

extern QPointer<TFormScrollbarCSS> FormScrollbarCSS;
