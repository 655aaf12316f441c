#pragma once
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QToolButton;
class TWebView;

// The online service's message window: the version notice or the news page
// of the service, shown in a web view loaded with the program's user agent.
// It stays on top; created on first need, it frees itself when closed.
class TMsgForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMsgForm(QWidget *parent = nullptr);
    ~TMsgForm() override;

    QFrame *Panel2;
    QLabel *Image1; // banner
    QLabel *img1;   // icon
    QLabel *LabelTitle;
    QToolButton *SpeedButton1;
    QFrame *Panel1;
    TWebView *CppWebBrowser1;

    void FormCreate();
    // Returns whether the window may close.
    bool FormClose();
    void FormDestroy();
    void SpeedButton1Click();

    static constexpr int kClientWidth = 449;
    static constexpr int kClientHeight = 356;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Shows one of the service's pages with the program's user agent.
    void ShowPage(const QString &url, const QString &title);
};

extern QPointer<TMsgForm> MsgForm;

// The banner across the top of the service's windows.
QPixmap ServiceBanner(int width, int height);
