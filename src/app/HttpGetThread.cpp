/*
 * Performs the update check as one GET whose lifetime is tied to FReply. The constructor calls
 * Execute, which sends the request and connects the size guard and the finish handler.
 * ReplyFinished and Terminate each clear FReply and schedule the object's deletion, so the check
 * ends once. AbortReply disconnects before aborting, so an aborted reply never reaches
 * ReplyFinished. Only an error-free 2xx body within the size limit reaches ReadAnswer, which
 * compares the service's settings text with the query.
 */
#include "app/HttpGetThread.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/core/IniFile.h"

TMyHttpGetThread::TMyHttpGetThread(const TServiceQuery &query, QObject *parent)
    : QObject(parent), FQuery(query), FNetwork(new QNetworkAccessManager(this))
{
    Execute();
}

TMyHttpGetThread::~TMyHttpGetThread()
{
    AbortReply();
}

QUrl TMyHttpGetThread::RequestUrl(const TServiceQuery &query)
{
    // The version is percent-encoded, so "1.2 b" is sent as ver=1.2%20b.
    QString url = query.updateUrl + QStringLiteral("?ver=") + QString::fromLatin1(QUrl::toPercentEncoding(query.version));
    if (query.administrator)
        url += QStringLiteral("&admin=dud");
    return QUrl(url);
}

void TMyHttpGetThread::Execute()
{
    QNetworkRequest request(RequestUrl(FQuery));
    request.setHeader(QNetworkRequest::UserAgentHeader, FQuery.userAgent);
    request.setRawHeader("Accept", "text/html, */*");
    request.setTransferTimeout(kTransferTimeoutMs);
    // The answer comes from the service's own host or not at all.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    FReply = FNetwork->get(request);
    QNetworkReply *reply = FReply;
    // A reply that grows beyond the limit is not an answer: cut it off.
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // total is -1 when the size is unknown, so both the declared size and the bytes received
        // so far are tested.
        if (received > kMaxReplyBytes || total > kMaxReplyBytes)
            Terminate();
    });
    connect(reply, &QNetworkReply::finished, this, &TMyHttpGetThread::ReplyFinished);
}

void TMyHttpGetThread::Terminate()
{
    if (!FReply)
        return;
    AbortReply();
    deleteLater();
}

void TMyHttpGetThread::AbortReply()
{
    QNetworkReply *reply = FReply;
    if (!reply)
        return;
    FReply.clear();
    // Cut loose first, so that the aborted reply reports nothing.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void TMyHttpGetThread::ReplyFinished()
{
    QNetworkReply *reply = FReply;
    FReply.clear();
    // deleteLater acts only after control returns to the event loop, so the reply can still be
    // read below.
    reply->deleteLater();
    deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without a status reads as 0 and fails the range test.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        return;
    // Reading one byte past the limit tells a body of exactly 65536 bytes from a longer one, which
    // is dropped.
    const QByteArray body = reply->read(kMaxReplyBytes + 1);
    if (body.size() > kMaxReplyBytes)
        return;
    Q_EMIT Answered(ReadAnswer(body, FQuery));
}

TServiceAnswer TMyHttpGetThread::ReadAnswer(const QByteArray &body, const TServiceQuery &query)
{
    const QString section = QStringLiteral("Service");
    TServiceAnswer answer;
    // Administrators see every version as their own.
    if (!query.administrator) {
        // Missing keys fall back to the query's own values, so an answer without them reports
        // nothing new.
        const QString current = IniFile::ReadStringFromText(body, section, QStringLiteral("CurrentVersion"), query.version);
        answer.newVersion = current != query.version;
    }
    const QString id = SanitizedMessageId(
        IniFile::ReadStringFromText(body, section, QStringLiteral("LastServiceMsgId"), query.lastServiceMsgId));
    answer.newMessage = id != query.lastServiceMsgId;
    answer.lastServiceMsgId = answer.newMessage ? id : query.lastServiceMsgId;
    return answer;
}

QString SanitizedMessageId(const QString &id)
{
    QString clean;
    for (const QChar ch : id) {
        // Non-printing characters are skipped rather than counted; the loop stops once 64
        // characters have been kept.
        if (ch.isPrint())
            clean += ch;
        if (clean.size() == kMaxMessageIdLength)
            break;
    }
    return clean;
}

QString UpdateDateText(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}
