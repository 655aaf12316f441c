/*
 * Builds the service message window and picks its page from MainForm's message kind. Kinds 1 and 3
 * show the version notice and kind 2 shows the news page; any other kind, or no MainForm, leaves
 * the view blank. Every close goes through closeEvent and FormClose. For kind 3 this switches
 * MainForm to kind 2 and shows the news page instead of closing, so the window needs a second
 * close. ServiceBanner also draws the banner for the browser window.
 */
#include "app/frmMsg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Unit1.h"
#include "platform/EscapeKey.h"
#include "platform/Glyphs.h"
#include "platform/ImageList.h"
#include "platform/TrayIcon.h"
#include "platform/WebView.h"
#include "platform/WindowBorder.h"

QPointer<TMsgForm> MsgForm;

// Horizontal gradient across the full width, from dark blue at the left edge to a pale tint at the
// right.
QPixmap ServiceBanner(int width, int height)
{
    QPixmap banner(width, height);
    QPainter painter(&banner);
    QLinearGradient gradient(0, 0, width, 0);
    gradient.setColorAt(0, QColor(0x2B, 0x57, 0x9A));
    gradient.setColorAt(1, QColor(0xE8, 0xF0, 0xFA));
    painter.fillRect(banner.rect(), gradient);
    return banner;
}

TMsgForm::TMsgForm(QWidget *parent)
    : QWidget(parent, BorderFlags(TFormBorderStyle::bsToolWindow) | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("MsgForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("綺彩匣線上服務"));
    // The vertical layout gives the 57-pixel banner panel its height and the web view the rest:
    // 356 - 57 = 299 pixels.
    setFixedSize(kClientWidth, kClientHeight);

    Panel2 = new QFrame(this);
    Panel2->setFixedHeight(57);
    Image1 = new QLabel(Panel2);
    Image1->setGeometry(0, 0, kClientWidth, 57);
    Image1->setPixmap(ServiceBanner(kClientWidth, 57));
    img1 = new QLabel(Panel2);
    img1->setGeometry(12, 12, 32, 32);
    img1->setPixmap(ProgramIcon().pixmap(32, 32));
    LabelTitle = new QLabel(QStringLiteral("標題"), Panel2);
    LabelTitle->setGeometry(54, 18, 280, 20);
    QFont titleFont = LabelTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    LabelTitle->setFont(titleFont);
    LabelTitle->setStyleSheet(QStringLiteral("color: white"));
    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setText(QStringLiteral("關閉"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Placed from the right edge: 449 - 78 = 371, so the 68-pixel button ends at 439 with a
    // 10-pixel margin.
    SpeedButton1->setGeometry(kClientWidth - 78, 16, 68, 25);
    connect(SpeedButton1, &QToolButton::clicked, this, &TMsgForm::SpeedButton1Click);
    CancelOnEscape(this, SpeedButton1);

    Panel1 = new QFrame(this);
    CppWebBrowser1 = new TWebView(Panel1);
    CppWebBrowser1->setObjectName(QStringLiteral("CppWebBrowser1"));
    auto *browserLayout = new QVBoxLayout(Panel1);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    browserLayout->addWidget(CppWebBrowser1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2);
    layout->addWidget(Panel1, 1);

    // Centred on the primary screen's work area; with no screen it keeps the default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TMsgForm::~TMsgForm()
{
    FormDestroy();
}

void TMsgForm::FormCreate()
{
    CppWebBrowser1->Navigate(QUrl(QStringLiteral("about:blank")));
    // No MainForm gives kind 0, so no page loads; ShowPage is reached only when MainForm exists.
    switch (MainForm ? MainForm->MessageKind() : 0) {
    case 1:
    case 3: ShowPage(MainForm->VersionMsgUrl(), QStringLiteral("版本更新通知")); break;
    case 2: ShowPage(MainForm->ServiceMsgUrl(), QStringLiteral("綺彩匣最新訊息")); break;
    default: break;
    }
    SpeedButton1->setIcon(ImageList1().Icon(kCloseGlyph));
}

void TMsgForm::ShowPage(const QString &url, const QString &title)
{
    // Dereferences MainForm without a check; both callers in this file reach it only when MainForm
    // is set.
    CppWebBrowser1->Navigate(QUrl(url), {{"User-Agent", MainForm->UserAgent().toUtf8()}});
    LabelTitle->setText(title);
}

void TMsgForm::closeEvent(QCloseEvent *event)
{
    // An ignored close event keeps the window, and WA_DeleteOnClose deletes it only when a close
    // is accepted.
    if (FormClose())
        QWidget::closeEvent(event);
    else
        event->ignore();
}

bool TMsgForm::FormClose()
{
    // Both news at once: the first close turns from the version notice to
    // the news page.
    if (MainForm && MainForm->MessageKind() == 3) {
        // Set before the page changes, so the next close sees kind 2 and is allowed.
        MainForm->SetMessageKind(2);
        ShowPage(MainForm->ServiceMsgUrl(), QStringLiteral("綺彩匣最新訊息"));
        return false;
    }
    return true;
}

void TMsgForm::FormDestroy()
{
    // Clears the global only if it still points here, not at a newer window.
    if (MsgForm == this)
        MsgForm = nullptr;
}

void TMsgForm::SpeedButton1Click()
{
    // Goes through closeEvent, so the button also follows the two-step close for kind 3.
    close();
}
