/*
 * Builds the sizeable browser window: a banner strip with a back button above a web view that
 * takes the remaining height. The window starts on a blank page, and its destructor clears
 * BrowserForm.
 */
#include "app/frmBrowser.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frmMsg.h"
#include "platform/WebView.h"
#include "platform/WindowBorder.h"

QPointer<TBrowserForm> BrowserForm;

TBrowserForm::TBrowserForm(QWidget *parent)
    : QWidget(parent, BorderFlags(TFormBorderStyle::bsSizeable))
{
    setObjectName(QStringLiteral("BrowserForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("綺彩匣 - 線上色群"));
    resize(808, 607);

    pnl1 = new QFrame(this);
    pnl1->setFixedHeight(42);
    img1 = new QLabel(pnl1);
    // The banner is drawn for the window's starting width of 808 and is not redrawn on resize.
    img1->setGeometry(0, 0, 808, 42);
    img1->setPixmap(ServiceBanner(808, 42));
    btnPrev = new QPushButton(QStringLiteral("上一頁"), pnl1);
    btnPrev->setGeometry(8, 9, 75, 24);

    WebBrowser1 = new TWebView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnl1);
    layout->addWidget(WebBrowser1, 1);
    // Called last, after WebBrowser1 exists.
    FormCreate();
}

TBrowserForm::~TBrowserForm()
{
    FormDestroy();
}

void TBrowserForm::FormCreate()
{
    WebBrowser1->Navigate(QUrl(QStringLiteral("about:blank")));
}

void TBrowserForm::FormDestroy()
{
    // The check stops a window being destroyed from clearing a pointer that already refers to a
    // newer window.
    if (BrowserForm == this)
        BrowserForm = nullptr;
}
