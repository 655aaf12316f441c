/*
 * Shows the about box: a frameless, stay-on-top modal dialog, deleted on close. It is built in
 * code from a painted background with a banner and the product name, a drawn program picture, the
 * version, an author line, two clickable link labels, read-only terms and a close button, with a
 * frame shape raised over everything. Execute builds a fresh box into the global AboutBox each
 * time and runs it modally. Clicks on the links reach eventFilter through the two labels and call
 * the help commands.
 */
#include "app/Unit3.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

#include "app/HelpCommands.h"
#include "platform/Glyphs.h"
#include "platform/core/ColorConvert.h"
#include "platform/EscapeKey.h"
#include "platform/ImageList.h"
#include "platform/core/Product.h"
#include "platform/Shape.h"
#include "platform/WaitingWindows.h"

// A QPointer, so it reads null once the box deletes itself on close.
QPointer<TAboutBox> AboutBox;

namespace {

constexpr int kClientWidth = 365;
constexpr int kClientHeight = 247;
constexpr int kBannerHeight = 86;
constexpr TColor kFrameColor = 0xB36113;
// TColor is laid out 0xBBGGRR, so 0xFF0000 is blue.
constexpr TColor kLinkColor = 0xFF0000; // blue
constexpr TColor kVersionColor = 0xFFFFFF;

const char16_t kTermsOfUse[] =
    u"使用條款\n"
    u"一、本軟體免費提供個人及商業使用，歡迎轉載散布，但不得販售，亦不得修改本軟體或隱匿作者資訊。\n"
    u"二、本軟體依現狀提供，作者不保證其完全無誤，亦不負擔因使用本軟體所生之任何直接或間接損失。\n"
    u"三、本軟體所附色票、說明文件及圖示之著作權屬於原作者。\n"
    u"四、安裝或使用本軟體，即表示您同意以上條款。";

// The background: a banner in the frame's blue with the product name, the
// rest a plain sheet.
QPixmap Background()
{
    // The same size as the dialog's fixed client area, so img1 shows it unscaled.
    QPixmap pixmap(kClientWidth, kClientHeight);
    pixmap.fill(QColor(250, 250, 252));
    QPainter p(&pixmap);
    // A diagonal across the 365 x 86 banner, from the frame colour to that colour darkened to
    // 1/1.6 of its brightness.
    QLinearGradient banner(0, 0, kClientWidth, kBannerHeight);
    banner.setColorAt(0, ToQColor(kFrameColor));
    banner.setColorAt(1, ToQColor(kFrameColor).darker(160));
    p.fillRect(0, 0, kClientWidth, kBannerHeight, banner);
    QFont title = p.font();
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // Starts at x = 126, to the right of the 96-pixel program picture and its frame, in line with
    // the text labels below.
    p.drawText(QRect(126, 18, 120, 40), Qt::AlignLeft | Qt::AlignVCenter, ProductName());
    return pixmap;
}

// The program's picture: a card of colour swatches.
QPixmap ProgramPicture()
{
    QPixmap pixmap(96, 96);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    // BGR TColor values, like the rest of the program's colours.
    const TColor cells[] = {0x3C14DC, 0x008CFF, 0x00D7FF, 0x32CD32, 0xB48246,
                            0x8B3D48, 0xCC3299, 0x7280FA, 0x808080};
    for (int i = 0; i < 9; ++i)
        p.fillRect(8 + (i % 3) * 28, 8 + (i / 3) * 28, 24, 24, ToQColor(cells[i]));
    return pixmap;
}

QLabel *TextLabel(QWidget *parent, const QString &text, TColor color, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    QPalette palette = label->palette();
    // The text colour comes from the palette's WindowText role.
    palette.setColor(QPalette::WindowText, ToQColor(color));
    label->setPalette(palette);
    label->setGeometry(geometry);
    return label;
}

QLabel *LinkLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    QLabel *label = TextLabel(parent, text, kLinkColor, geometry);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    // Deleted on close, so each Execute starts from a newly built box.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ProductName());
    setFixedSize(kClientWidth, kClientHeight);

    // Created first, so every later child stacks above the background.
    img1 = new QLabel(this);
    img1->setGeometry(0, 0, kClientWidth, kClientHeight);
    img1->setPixmap(Background());

    ProgramIcon = new QLabel(this);
    ProgramIcon->setGeometry(14, 14, 96, 96);
    ProgramIcon->setPixmap(ProgramPicture());
    // A 100 x 100 frame at (12, 12) around the 96 x 96 picture at (14, 14) leaves a 2-pixel white
    // border.
    shpPhotoFrame = new TShape(this);
    shpPhotoFrame->setGeometry(12, 12, 100, 100);
    shpPhotoFrame->SetPen(0xFFFFFF, 2);
    shpPhotoFrame->SetNoFill();

    Version = TextLabel(this, ProductVersion(), kVersionColor, QRect(250, 30, 60, 20));
    Comments = TextLabel(this, QStringLiteral("作者：綺彩匣開發小組"), 0x404040, QRect(126, 92, 226, 16));
    Label1 = LinkLabel(this, MakerMailAddress(), QRect(126, 110, 226, 16));
    Label2 = LinkLabel(this, HomePageUrl(), QRect(126, 128, 226, 16));

    Memo1 = new QPlainTextEdit(QString::fromUtf16(kTermsOfUse), this);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setGeometry(12, 150, 341, 60);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("關閉"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setGeometry(276, 216, 77, 24);

    shpFormFrame = new TShape(this);
    shpFormFrame->setGeometry(0, 0, kClientWidth, kClientHeight);
    shpFormFrame->SetPen(kFrameColor, 2);
    shpFormFrame->SetNoFill();
    // Raised above every other child, so the 2-pixel border is drawn over anything reaching the
    // edge.
    shpFormFrame->raise();

    Label1->installEventFilter(this);
    Label2->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, &TAboutBox::OKButtonClick);
    CancelOnEscape(this, SpeedButton1);
    FormCreate();
}

void TAboutBox::Execute(QWidget *owner)
{
    AboutBox = new TAboutBox(owner);
    RaiseAboveProgram(AboutBox);
    // Modal: the call returns once the box has closed.
    AboutBox->exec();
}

void TAboutBox::FormCreate()
{
    SpeedButton1->setIcon(ImageList1().Icon(kCloseGlyph));
}

void TAboutBox::OKButtonClick()
{
    close();
}

void TAboutBox::Label1Click()
{
    OpenMakerMail();
}

void TAboutBox::Label2Click()
{
    OpenHomePage();
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // A left release on either link label opens its target, and the event still goes on to the
    // base class.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label1)
            Label1Click();
        else if (watched == Label2)
            Label2Click();
    }
    return QDialog::eventFilter(watched, event);
}
