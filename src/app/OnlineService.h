#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/core/IniFile.h"

class QEvent;
class QTimer;
class QWidget;
class TMyHttpGetThread;
struct TServiceAnswer;

// Program-wide state of the daily check: it found a new version / a new
// service message;
extern bool gNewVersion;
extern bool gNewMessage;
// its request while it runs.
extern QPointer<TMyHttpGetThread> gHttpThread;

// The online service of one window: the daily check for a new version or
// message shortly after start, the message window it opens, the news
// command and the hidden browser window.
class TOnlineService : public QObject
{
    Q_OBJECT
public:
    // `window` is the window the message and browser windows belong to (they
    // go when it goes); `configFile` names the settings file at the moment it
    // is written.
    TOnlineService(QWidget *window, std::function<QString()> configFile);

    // The timer that starts the check once, and the one that hands its
    // answer to the message window a moment later.
    QTimer *const StartTimer;
    QTimer *const ShowMessageTimer;

    // The service's base address from its setting: an http or https address
    // with a trailing '/' added when missing; empty for anything else, which
    // switches the service off.
    static QString ServiceBase(const QString &setting);

    // The settings' record of the last check, which the settings fill at
    // start and the check keeps up to date.
    struct TLastCheck
    {
        QString date;         // "LastUpdateDate"
        QString serviceMsgId; // "LastServiceMsgId"
    };
    TLastCheck &LastCheck() { return FLastCheck; }

    // Takes the service's address from the settings as read at start and
    // starts the timer of the check; `appFolder` may hold the
    // administrator's marker.
    void Prepare(const QString &appFolder, const IniText &settings);
    // The start timer fired: the check runs unless it ran today.
    void StartTimerFired();
    void StartUpdateCheck();
    // Aborts a running check; nothing of it is written or shown.
    void StopUpdateCheck();
    // The hand-over timer fired: the message window opens for what was found.
    void ShowMessageTimerFired();
    // The news command: the message window on the news page.
    void ShowNews();
    // The hidden browser window.
    void ShowBrowser();
    // Whether an event of the application is discarded: right clicks in the
    // message window's page.
    bool DiscardsEvent(QObject *target, QEvent *event) const;

    // What the message window shows (0 nothing, 1 new version, 2 news,
    // 3 both) and the service's pages.
    quint8 MessageKind() const { return FMessageKind; }
    void SetMessageKind(quint8 kind) { FMessageKind = kind; }
    const QString &UpdateUrl() const { return FUpdateUrl; }
    const QString &ServiceMsgUrl() const { return FServiceMsgUrl; }
    const QString &VersionMsgUrl() const { return FVersionMsgUrl; }
    const QString &UserAgent() const { return FUserAgent; }

private:
    bool IsAdministrator() const;
    void UpdateCheckAnswered(const TServiceAnswer &answer);
    void ShowMessageForm();

    QWidget *const FWindow;
    const std::function<QString()> FConfigFile;
    QString FAppFolder;
    QString FUpdateUrl;
    QString FServiceMsgUrl;
    QString FVersionMsgUrl;
    QString FVersion;
    QString FUserAgent;
    quint8 FMessageKind = 0;
    TLastCheck FLastCheck;
};
