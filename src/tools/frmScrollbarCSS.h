#pragma once
#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QToolButton;

// The scroll-bar designer's CSS window, created once at start-up and shown
// modally by the designer with the style sheet to copy.
class TFormScrollbarCSS : public QDialog
{
    Q_OBJECT
public:
    explicit TFormScrollbarCSS(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *labDec;
    QPlainTextEdit *moSource;
    QToolButton *SpeedButton1, *SpeedButton2;

    void SpeedButton1Click();
    void SpeedButton2Click();

    // Shows the window modally, centred on `owner` and above it: the
    // designer stays on top of other windows, so the window is its child
    // while it is shown and stands alone again afterwards.
    int ExecAbove(QWidget *owner);
};

extern QPointer<TFormScrollbarCSS> FormScrollbarCSS;
