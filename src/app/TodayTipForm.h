#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;

// The tip-of-the-day window: shows one tip at random and steps through the
// others. Modeless; it frees itself when closed, and several may be open.
class TTodayTip : public QWidget
{
    Q_OBJECT
public:
    // The tips shipped with the program, one per line (UTF-8).
    static QString DefaultTipsPath();

    // `showAtStart` is the option "TodayTip" as it stands; `tipsPath` where
    // the tips are read from when the window is shown.
    explicit TTodayTip(bool showAtStart, QWidget *parent = nullptr, const QString &tipsPath = DefaultTipsPath());

    QLabel *Image1;
    QFrame *Bevel1;
    QLabel *labTip;
    QLabel *Label1;
    QToolButton *SpeedButton1; // previous
    QToolButton *SpeedButton2; // next
    QToolButton *SpeedButton3; // close
    QCheckBox *CheckBox1;
    QTimer *Timer1;

    QStringList FTips;
    qint32 FTipIndex = 0;

    void FormCreate();
    void FormShow();
    void Timer1Timer();
    void ShowTip(int n);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormClose();

Q_SIGNALS:
    // The window is closing: whether the tips are to be shown at start-up
    // (CheckBox1), for the option "TodayTip".
    void ShowAtStartChosen(bool show);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void LoadTips();
    void CentreOnScreen();
    // Moves `step` tips on, wrapping at both ends.
    void Step(int step);

    bool FShowAtStart;
    QString FTipsPath;
    bool FOpened = false;
};

// The newest tip window while it is open.
extern QPointer<TTodayTip> TodayTip;
