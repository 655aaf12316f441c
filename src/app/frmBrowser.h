#pragma once
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class TWebView;

// The online colour-group browser, reached only through a hidden menu item.
// It frees itself when closed.
class TBrowserForm : public QWidget
{
    Q_OBJECT
public:
    explicit TBrowserForm(QWidget *parent = nullptr);
    ~TBrowserForm() override;

    QFrame *pnl1;
    QLabel *img1;
    QPushButton *btnPrev;
    TWebView *WebBrowser1;

    void FormCreate();
    void FormDestroy();
};

extern QPointer<TBrowserForm> BrowserForm;
