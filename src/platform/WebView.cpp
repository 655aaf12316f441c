#include "platform/WebView.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

#include "platform/core/Cp950.h"
#include "platform/UrlOpener.h"

namespace {

constexpr int kTransferTimeoutMs = 30000;

bool IsWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QByteArray CharsetIn(const QByteArray &text)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:\\-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

// Script elements are dropped before the page is laid out: nothing here runs
// them, and their source is not meant to be read.
QString WithoutScripts(QString html)
{
    static const QRegularExpression script(QStringLiteral("<script\\b.*?(</script\\s*>|$)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    return html.remove(script);
}

} // namespace

QString DecodeHtml(const QByteArray &bytes, const QByteArray &contentType)
{
    // A charset the header names but nobody knows leaves the choice to the
    // page, as in a browser.
    for (const QByteArray &name : {CharsetIn(contentType), CharsetIn(bytes.left(2048))}) {
        if (name == "big5" || name == "cp950" || name == "ms950" || name == "big5-hkscs" || name == "x-big5")
            return Cp950Decode(bytes);
        if (name.isEmpty())
            continue;
        // Stateless: a character cut off at the end of the page shows as a
        // replacement character, as it does without a charset, instead of
        // waiting in the decoder for bytes that never come.
        QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

TWebView::TWebView(QWidget *parent)
    : QTextBrowser(parent), network_(new QNetworkAccessManager(this))
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TWebView::LinkClicked);
}

TWebView::~TWebView()
{
    Stop();
}

void TWebView::Stop()
{
    // Cut loose first: a request stopped here reports nothing.
    QList<QPointer<QNetworkReply>> replies = imageReplies_;
    replies.append(page_);
    for (const QPointer<QNetworkReply> &reply : std::as_const(replies)) {
        if (!reply)
            continue;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    page_.clear();
    imageReplies_.clear();
}

void TWebView::Navigate(const QUrl &url, const Headers &headers)
{
    Stop();
    url_ = url;
    headers_ = headers;
    images_.clear();
    requested_.clear();
    document()->setBaseUrl(url);
    clear();
    if (url.isEmpty() || url == QUrl(QStringLiteral("about:blank")))
        return;
    if (!IsWebAddress(url)) {
        ShowFailure(QStringLiteral("只能開啟網頁 (http、https) 的位址。"));
        return;
    }
    page_ = Get(url, kMaxPageBytes);
    QNetworkReply *reply = page_;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { PageArrived(reply); });
}

QNetworkReply *TWebView::Get(const QUrl &url, qint64 maxBytes)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    for (const auto &[name, value] : std::as_const(headers_))
        request.setRawHeader(name, value);
    QNetworkReply *reply = network_->get(request);
    // A reply that grows beyond its limit is cut off, not kept in memory.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes) {
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    });
    return reply;
}

void TWebView::PageArrived(QNetworkReply *reply)
{
    reply->deleteLater();
    page_.clear();
    const bool tooLarge = reply->property("tooLarge").toBool();
    // Any status counts: the server's own error page is what a browser shows.
    if (tooLarge || !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        ShowFailure(tooLarge ? QStringLiteral("網頁太大，無法顯示。") : reply->errorString());
        Q_EMIT LoadFinished(false);
        return;
    }
    const QByteArray body = reply->readAll();
    setHtml(WithoutScripts(DecodeHtml(body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray())));
    Q_EMIT LoadFinished(true);
}

QVariant TWebView::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QTextBrowser::loadResource(type, name);
    const QUrl url = url_.resolved(name);
    if (const auto found = images_.constFind(url); found != images_.constEnd())
        return *found;
    // Pictures arrive later; the layout is redone when one has come.
    if (IsWebAddress(url) && !requested_.contains(url) && requested_.size() < kMaxImages) {
        requested_.insert(url);
        QNetworkReply *reply = Get(url, kMaxImageBytes);
        imageReplies_.append(reply);
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] { ImageArrived(reply, url); });
    }
    return {};
}

void TWebView::ImageArrived(QNetworkReply *reply, const QUrl &url)
{
    reply->deleteLater();
    imageReplies_.removeAll(reply);
    if (reply->error() != QNetworkReply::NoError)
        return;
    QImage image;
    if (!image.loadFromData(reply->readAll()))
        return;
    images_.insert(url, image);
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

void TWebView::ShowFailure(const QString &reason)
{
    setHtml(QStringLiteral("<p><b>無法顯示網頁</b></p><p>%1</p><p>%2</p>")
                .arg(url_.toString().toHtmlEscaped(), reason.toHtmlEscaped()));
}

void TWebView::LinkClicked(const QUrl &link)
{
    const QUrl target = url_.resolved(link);
    if (target.isValid())
        OpenUrl(target);
}
