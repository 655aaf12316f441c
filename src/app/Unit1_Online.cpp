// The online service: the daily check for a new version or message, the
// message window it opens, the news command, and the hidden browser window.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include "app/HttpGetThread.h"
#include "app/Unit1.h"
#include "app/frmBrowser.h"
#include "app/frmMsg.h"
#include "platform/EventHook.h"
#include "platform/core/IniFile.h"
#include "platform/WebView.h"

QPointer<TMyHttpGetThread> gHttpThread;
bool gNewVersion = false;
bool gNewMessage = false;

namespace {

// Setting "ServiceUrl" of section "config": the service's base address. It is
// empty unless set by hand, and then no check runs.
const QString kConfigSection = QStringLiteral("config");
const QString kServiceUrlKey = QStringLiteral("ServiceUrl");
const QString kNoteSection = QStringLiteral("note");

// With this file beside the program the service is asked as its administrator.
const QString kAdministratorMarker = QStringLiteral("wlyli_fak.dzh");
const QString kAdministratorQuery = QStringLiteral("admin=dud");

constexpr int kShowMessageDelayMs = 100;

// A window of the service belongs to the main window: it goes when that goes.
template <typename Form>
void BindToMainWindow(QObject *mainWindow, Form *form)
{
    QObject::connect(mainWindow, &QObject::destroyed, form, [form] { delete form; });
}

} // namespace

QString TMainForm::ServiceBase(const QString &setting)
{
    const QUrl url(setting.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    QString base = url.toString();
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

void TMainForm::CreateOnlineService()
{
    N101 = MenuHelp->addAction(QStringLiteral("最新訊息"));
    connect(N101, &QAction::triggered, this, &TMainForm::N101Click);
    N43 = MenuTools->addAction(QStringLiteral("線上色群"));
    N43->setVisible(false);
    connect(N43, &QAction::triggered, this, &TMainForm::N43Click);

    connect(TimerStart, &QTimer::timeout, this, &TMainForm::TimerStartTimer);
    TimerShowMessage->setSingleShot(true);
    connect(TimerShowMessage, &QTimer::timeout, this, &TMainForm::TimerShowMessageTimer);

    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::ContextMenu}) {
        new EventHook(
            qApp, type, [this](QObject *target, QEvent *event) { return ApplicationEvents1Message(target, event); },
            FApplicationHooks);
    }
}

bool TMainForm::IsAdministrator() const
{
    return QFileInfo::exists(FAppPath + kAdministratorMarker);
}

void TMainForm::PrepareOnlineService()
{
    const QString base = ServiceBase(
        IniFile(GetConfigPath() + QStringLiteral("config.ini")).ReadString(kConfigSection, kServiceUrlKey, {}));
    const QString query = IsAdministrator() ? QStringLiteral("?") + kAdministratorQuery : QString();
    if (base.isEmpty()) {
        FUpdateUrl.clear();
        FServiceMsgUrl.clear();
        FVersionMsgUrl.clear();
    } else {
        FUpdateUrl = base + QStringLiteral("tn_update_service.php");
        FServiceMsgUrl = base + QStringLiteral("tn_service_msg.php") + query;
        FVersionMsgUrl = base + QStringLiteral("tn_version_msg.php") + query;
    }
    TimerStart->start();
}

// ---- the daily check ------------------------------------------------------------------

void TMainForm::TimerStartTimer()
{
    TimerStart->stop();
    if (!FUpdateUrl.isEmpty() && UpdateDateText(QDate::currentDate()) != FLastUpdateDate)
        StartUpdateCheck();
}

void TMainForm::StartUpdateCheck()
{
    if (gHttpThread && gHttpThread->IsRunning())
        return;
    const TServiceQuery query{FUpdateUrl, FVersion, FUserAgent, FLastServiceMsgId, IsAdministrator()};
    gHttpThread = new TMyHttpGetThread(query, this);
    connect(gHttpThread, &TMyHttpGetThread::Answered, this, &TMainForm::UpdateCheckAnswered);
}

void TMainForm::StopUpdateCheck()
{
    if (gHttpThread)
        gHttpThread->Terminate();
}

void TMainForm::UpdateCheckAnswered(const TServiceAnswer &answer)
{
    if (answer.newVersion)
        gNewVersion = true;
    if (answer.newMessage) {
        FLastServiceMsgId = answer.lastServiceMsgId;
        gNewMessage = true;
    }
    IniFile ini(GetConfigPath() + QStringLiteral("config.ini"));
    // Both keys in one write; a settings file that cannot be written ends
    // the check here.
    IniBatch batch(ini);
    if (!ini.WriteString(kNoteSection, QStringLiteral("LastUpdateDate"), UpdateDateText(QDate::currentDate()))
        || !ini.WriteString(kNoteSection, QStringLiteral("LastServiceMsgId"), FLastServiceMsgId) || !batch.Commit())
        return;
    TimerShowMessage->start(kShowMessageDelayMs);
}

void TMainForm::TimerShowMessageTimer()
{
    TimerShowMessage->stop();
    FMessageKind = (gNewVersion ? 1 : 0) + (gNewMessage ? 2 : 0);
    if (FMessageKind != 0)
        ShowMessageForm();
}

// ---- the windows ----------------------------------------------------------------------

void TMainForm::ShowMessageForm()
{
    if (!MsgForm) {
        MsgForm = new TMsgForm;
        BindToMainWindow(this, MsgForm.data());
    }
    MsgForm->show();
    MsgForm->raise();
    MsgForm->activateWindow();
}

void TMainForm::N101Click()
{
    FMessageKind = 2;
    ShowMessageForm();
}

void TMainForm::N43Click()
{
    if (!BrowserForm) {
        BrowserForm = new TBrowserForm;
        BindToMainWindow(this, BrowserForm.data());
    }
    BrowserForm->show();
    BrowserForm->raise();
}

bool TMainForm::ApplicationEvents1Message(QObject *target, QEvent *event)
{
    if (!MsgForm || !target->isWidgetType())
        return false;
    const auto *widget = static_cast<QWidget *>(target);
    const QWidget *browser = MsgForm->CppWebBrowser1;
    if (widget != browser && !browser->isAncestorOf(widget))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    case QEvent::ContextMenu: return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    default: return false;
    }
}
