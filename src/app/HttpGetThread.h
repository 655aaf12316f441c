#pragma once
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// What the daily check asks the update service, taken from the main window
// when the check starts.
struct TServiceQuery
{
    QString updateUrl;        // the update page, without a query
    QString version;          // the program's version text
    QString userAgent;
    QString lastServiceMsgId; // the id of the last message seen
    bool administrator = false;
};

// What the service answered.
struct TServiceAnswer
{
    bool newVersion = false;
    bool newMessage = false;
    // The id to remember: the new one, or the last one when unchanged.
    QString lastServiceMsgId;
};

// The daily check's request: one GET of the update page, started at once.
// It runs on the GUI thread's event loop (Qt's network access does not
// block it). Only a 2xx reply of at most kMaxReplyBytes is an answer; any
// other outcome ends the check without a word. It frees itself when it has
// ended; destroying it, or Terminate(), aborts the request and reports
// nothing.
class TMyHttpGetThread : public QObject
{
    Q_OBJECT
public:
    TMyHttpGetThread(const TServiceQuery &query, QObject *parent);
    ~TMyHttpGetThread() override;

    // Sends the request.
    void Execute();
    // Aborts the request; nothing is reported afterwards.
    void Terminate();
    bool IsRunning() const { return !FReply.isNull(); }

    // The request's address: the update page with "?ver=" and the version,
    // and "&admin=dud" in administrator mode.
    static QUrl RequestUrl(const TServiceQuery &query);
    // The reply body read as settings text (section "Service").
    static TServiceAnswer ReadAnswer(const QByteArray &body, const TServiceQuery &query);

    static constexpr qint64 kMaxReplyBytes = 64 * 1024;
    static constexpr int kTransferTimeoutMs = 30000;

Q_SIGNALS:
    // A 2xx reply arrived and was read.
    void Answered(const TServiceAnswer &answer);

private:
    void ReplyFinished();
    void AbortReply();

    TServiceQuery FQuery;
    QNetworkAccessManager *FNetwork;
    QPointer<QNetworkReply> FReply;
};

// A message id from outside as it may be stored in the settings file: without
// control characters (nor anything else that does not print), at most
// kMaxMessageIdLength characters.
QString SanitizedMessageId(const QString &id);
inline constexpr int kMaxMessageIdLength = 64;

// The date of a check as it is written to "LastUpdateDate".
QString UpdateDateText(const QDate &date);
