/*
 * Runs a once-a-day online check and shows what it found. Prepare builds the service page
 * addresses from the settings and starts StartTimer. When that fires on a day other than the
 * recorded last check, StartUpdateCheck launches a TMyHttpGetThread, whose Answered signal reaches
 * UpdateCheckAnswered. That handler raises gNewVersion and gNewMessage, writes the date and
 * message id to the settings file and starts ShowMessageTimer. The timer's handler turns the flags
 * into FMessageKind and opens the message window, which is made on first need like the browser
 * window.
 */
#include "app/OnlineService.h"

#include <QContextMenuEvent>
#include <QDate>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "app/HttpGetThread.h"
#include "app/frmBrowser.h"
#include "app/frmMsg.h"
#include "platform/core/IniFile.h"
#include "platform/core/Product.h"
#include "platform/WebView.h"

// A QPointer, so it reads null once the request object is destroyed, and StartUpdateCheck can then
// start another.
QPointer<TMyHttpGetThread> gHttpThread;
// UpdateCheckAnswered only ever sets these two flags and never clears them.
bool gNewVersion = false;
bool gNewMessage = false;

namespace {

// The check starts shortly after the window, and its answer is shown a
// moment after it came.
constexpr int kStartDelayMs = 500;
constexpr int kShowMessageDelayMs = 100;

// Setting "ServiceUrl" of section "config": the service's base address. It is
// empty unless set by hand, and then no check runs.
const QString kConfigSection = QStringLiteral("config");
const QString kServiceUrlKey = QStringLiteral("ServiceUrl");
const QString kNoteSection = QStringLiteral("note");

// With this file beside the program the service is asked as its administrator.
const QString kAdministratorMarker = QStringLiteral("wlyli_fak.dzh");
const QString kAdministratorQuery = QStringLiteral("admin=dud");

// Shows the service's window, made on first need. It belongs to the main
// window: it goes when that goes.
template <typename Form>
Form *ShowServiceWindow(QPointer<Form> &form, QObject *mainWindow)
{
    if (!form) {
        form = new Form;
        Form *made = form;
        // The form is the context of this connection, so if the form is deleted first the
        // connection goes with it and the lambda never deletes it a second time.
        QObject::connect(mainWindow, &QObject::destroyed, made, [made] { delete made; });
    }
    form->show();
    form->raise();
    return form;
}

} // namespace

TOnlineService::TOnlineService(QWidget *window, std::function<QString()> configFile)
    : StartTimer(new QTimer(this))
    , ShowMessageTimer(new QTimer(this))
    , FWindow(window)
    , FConfigFile(std::move(configFile))
{
    StartTimer->setSingleShot(true);
    StartTimer->setInterval(kStartDelayMs);
    connect(StartTimer, &QTimer::timeout, this, &TOnlineService::StartTimerFired);
    ShowMessageTimer->setSingleShot(true);
    connect(ShowMessageTimer, &QTimer::timeout, this, &TOnlineService::ShowMessageTimerFired);
}

QString TOnlineService::ServiceBase(const QString &setting)
{
    // The setting is trimmed, then rejected unless it parses with a host and no query or fragment.
    // An https address with path /svc becomes that address plus '/', while one ending in ?x=1 or
    // using an ftp scheme gives an empty string.
    const QUrl url(setting.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    QString base = url.toString();
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

bool TOnlineService::IsAdministrator() const
{
    // FAppFolder is joined to the marker name as it stands, so the folder given to Prepare needs
    // its trailing separator.
    return QFileInfo::exists(FAppFolder + kAdministratorMarker);
}

void TOnlineService::Prepare(const QString &appFolder, const IniText &settings)
{
    FAppFolder = appFolder;
    FVersion = ProductVersion();
    FUserAgent = QStringLiteral("Free Tintaro HTTP Agent");
    const QString base = ServiceBase(settings.ReadString(kConfigSection, kServiceUrlKey, {}));
    // The query is fixed when Prepare runs; StartUpdateCheck asks IsAdministrator again for its
    // own request.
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
    // The timer starts even with no address; StartTimerFired then finds FUpdateUrl empty and does
    // nothing.
    StartTimer->start();
}

// ---- the daily check ------------------------------------------------------------------

void TOnlineService::StartTimerFired()
{
    StartTimer->stop();
    if (!FUpdateUrl.isEmpty() && UpdateDateText(QDate::currentDate()) != FLastCheck.date)
        StartUpdateCheck();
}

void TOnlineService::StartUpdateCheck()
{
    // At most one check runs program-wide; a start while one is running is ignored.
    if (gHttpThread && gHttpThread->IsRunning())
        return;
    const TServiceQuery query{FUpdateUrl, FVersion, FUserAgent, FLastCheck.serviceMsgId, IsAdministrator()};
    gHttpThread = new TMyHttpGetThread(query, this);
    connect(gHttpThread, &TMyHttpGetThread::Answered, this, &TOnlineService::UpdateCheckAnswered);
}

void TOnlineService::StopUpdateCheck()
{
    if (gHttpThread)
        gHttpThread->Terminate();
}

void TOnlineService::UpdateCheckAnswered(const TServiceAnswer &answer)
{
    if (answer.newVersion)
        gNewVersion = true;
    if (answer.newMessage) {
        // The recorded message id moves only when the answer reports a new message.
        FLastCheck.serviceMsgId = answer.lastServiceMsgId;
        gNewMessage = true;
    }
    IniFile ini(FConfigFile());
    // Both keys in one write; a settings file that cannot be written ends
    // the check here.
    IniBatch batch(ini);
    // The date is written even when nothing was found, so a later start on the same day skips the
    // check.
    if (!ini.WriteString(kNoteSection, QStringLiteral("LastUpdateDate"), UpdateDateText(QDate::currentDate()))
        || !ini.WriteString(kNoteSection, QStringLiteral("LastServiceMsgId"), FLastCheck.serviceMsgId)
        || !batch.Commit())
        return;
    ShowMessageTimer->start(kShowMessageDelayMs);
}

void TOnlineService::ShowMessageTimerFired()
{
    ShowMessageTimer->stop();
    // A new version alone gives 1, a message alone gives 2, and both give 3.
    FMessageKind = (gNewVersion ? 1 : 0) + (gNewMessage ? 2 : 0);
    if (FMessageKind != 0)
        ShowMessageForm();
}

// ---- the windows ----------------------------------------------------------------------

void TOnlineService::ShowMessageForm()
{
    ShowServiceWindow(MsgForm, FWindow)->activateWindow();
}

void TOnlineService::ShowNews()
{
    FMessageKind = 2;
    ShowMessageForm();
}

void TOnlineService::ShowBrowser()
{
    ShowServiceWindow(BrowserForm, FWindow);
}

bool TOnlineService::DiscardsEvent(QObject *target, QEvent *event) const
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
    // Context menus opened from the keyboard pass through; only those opened by the mouse are
    // discarded.
    case QEvent::ContextMenu: return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
    default: return false;
    }
}
