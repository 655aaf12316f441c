/*
 * Builds the tip-of-the-day window by hand: a painted background, the tip text, a position
 * counter, a start-up checkbox and three buttons. The first non-spontaneous show centres the
 * window, loads the tip file and shows a random tip. The buttons then step through the list with
 * wrap-around. When the window is opened at start-up, a short timer brings it to the front once it
 * is up. Closing emits ShowAtStartChosen with the checkbox state before the window deletes itself.
 */
#include "app/TodayTipForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include "platform/Glyphs.h"
#include "platform/core/ColorConvert.h"
#include "platform/EscapeKey.h"
#include "platform/ImageList.h"
#include "platform/core/LineFile.h"
#include "platform/Resources.h"
#include "platform/WindowBorder.h"

// Being a QPointer, it reads null once that window has deleted itself on closing.
QPointer<TTodayTip> TodayTip;

namespace {

constexpr int kClientWidth = 398;
constexpr int kClientHeight = 206;
constexpr TColor kTipTextColor = 0x565656;

// The window's background: a pale sheet with a bulb at the top left.
QPixmap Background()
{
    // Painted anew for each window: a white-to-pale-blue vertical gradient with a yellow disc and
    // a grey rounded base at the top left.
    QPixmap pixmap(kClientWidth, kClientHeight);
    QPainter p(&pixmap);
    QLinearGradient sheet(0, 0, 0, kClientHeight);
    sheet.setColorAt(0, QColor(255, 255, 255));
    sheet.setColorAt(1, QColor(232, 240, 250));
    p.fillRect(pixmap.rect(), sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 64));
    p.drawEllipse(QRectF(16, 18, 30, 30));
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(QRectF(24, 46, 14, 9), 2, 2);
    return pixmap;
}

QToolButton *TipButton(QWidget *parent, int glyph, const QString &caption, int left)
{
    auto *b = new QToolButton(parent);
    b->setIcon(ImageList1().Icon(glyph));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Every button sits at y 173 with a size of 72 by 25; the constructor spaces them 78 pixels
    // apart, at 162, 240 and 318.
    b->setGeometry(left, 173, 72, 25);
    return b;
}

} // namespace

QString TTodayTip::DefaultTipsPath()
{
    return QStringLiteral(":/tips/todaytip.txt");
}

TTodayTip::TTodayTip(bool showAtStart, QWidget *parent, const QString &tipsPath)
    : QWidget(parent, BorderFlags(TFormBorderStyle::bsDialog) | Qt::WindowStaysOnTopHint)
    , FShowAtStart(showAtStart)
    , FTipsPath(tipsPath)
{
    setObjectName(QStringLiteral("TodayTip"));
    // The window deletes itself after closing, so closeEvent is the last point where CheckBox1 can
    // be read.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("使用小秘訣"));
    setFixedSize(kClientWidth, kClientHeight);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, kClientWidth, kClientHeight);
    Image1->setPixmap(Background());

    labTip = new QLabel(QStringLiteral("沒有可以顯示的小秘訣。"), this);
    labTip->setGeometry(64, 22, 318, 110);
    labTip->setWordWrap(true);
    labTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = labTip->palette();
    palette.setColor(QPalette::WindowText, ToQColor(kTipTextColor));
    labTip->setPalette(palette);

    Label1 = new QLabel(QStringLiteral("0 / 0"), this);
    Label1->setGeometry(290, 140, 92, 16);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 162, 382, 4);

    CheckBox1 = new QCheckBox(QStringLiteral("啟動時顯示小秘訣"), this);
    CheckBox1->setGeometry(10, 176, 150, 20);

    SpeedButton1 = TipButton(this, kPreviousGlyph, QStringLiteral("上一則"), 162);
    SpeedButton2 = TipButton(this, kNextGlyph, QStringLiteral("下一則"), 240);
    SpeedButton3 = TipButton(this, kCloseGlyph, QStringLiteral("關閉"), 318);

    Timer1 = new QTimer(this);
    // Not started here; FormCreate starts it only for a start-up window.
    Timer1->setInterval(0);

    connect(SpeedButton1, &QToolButton::clicked, this, &TTodayTip::Button1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TTodayTip::Button2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TTodayTip::Button3Click);
    CancelOnEscape(this, SpeedButton3);
    connect(Timer1, &QTimer::timeout, this, &TTodayTip::Timer1Timer);
    FormCreate();
}

void TTodayTip::FormCreate()
{
    // Opened at start-up, the window takes the focus once it is up.
    if (FShowAtStart) {
        Timer1->setInterval(1);
        Timer1->start();
    }
}

void TTodayTip::Timer1Timer()
{
    Timer1->stop();
    activateWindow();
    raise();
}

void TTodayTip::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, as when the program is restored.
    QWidget::showEvent(event);
    // The tip is chosen as the window opens: when it comes back with the
    // main window after the program was minimised, it shows the same tip.
    if (!event->spontaneous() && !FOpened) {
        // Set before FormShow so that no later show reloads the tips or picks another one.
        FOpened = true;
        FormShow();
    }
}

void TTodayTip::FormShow()
{
    CheckBox1->setChecked(FShowAtStart);
    CentreOnScreen();
    LoadTips();
    if (!FTips.isEmpty()) {
        // bounded(n) yields 0 to n-1, so with 12 tips any index from 0 to 11 can come up.
        FTipIndex = QRandomGenerator::global()->bounded(int(FTips.size()));
        ShowTip(FTipIndex);
    }
}

void TTodayTip::LoadTips()
{
    InitResources();
    QByteArray bytes;
    FTips.clear();
    // An unreadable file leaves FTips empty: the placeholder text and 0 / 0 stay, and stepping
    // does nothing.
    if (!ReadFileBytes(FTipsPath, bytes))
        return;
    for (const QByteArray &line : SplitLineBytes(bytes))
        FTips.append(QString::fromUtf8(line));
}

void TTodayTip::CentreOnScreen()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->geometry();
    // Centred on the whole screen geometry: on a 1920 by 1080 screen at the origin, the 398 by 206
    // window goes to 761, 437.
    move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
}

void TTodayTip::ShowTip(int n)
{
    // An index out of range leaves the shown tip unchanged.
    if (n < 0 || n >= FTips.size())
        return;
    labTip->setText(FTips[n]);
    Label1->setText(QStringLiteral("%1 / %2").arg(n + 1).arg(FTips.size()));
}

void TTodayTip::Step(int step)
{
    // Without tips there is nothing to step through.
    if (FTips.isEmpty())
        return;
    const int count = int(FTips.size());
    // C++ % keeps the sign of its left operand, hence the added count: with 5 tips, index 0
    // stepping -1 gives (-1 % 5 + 5) % 5 = 4.
    FTipIndex = ((FTipIndex + step) % count + count) % count;
    ShowTip(FTipIndex);
}

void TTodayTip::Button1Click()
{
    Step(-1);
}

void TTodayTip::Button2Click()
{
    Step(1);
}

void TTodayTip::Button3Click()
{
    close();
}

void TTodayTip::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TTodayTip::FormClose()
{
    Q_EMIT ShowAtStartChosen(CheckBox1->isChecked());
}
