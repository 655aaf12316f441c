#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// A small web view standing in for the embedded browser: it fetches a page
// over HTTP with the request headers it is given, shows its HTML and
// pictures, runs no scripts, and hands links to the desktop's browser.
class TWebView : public QTextBrowser
{
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit TWebView(QWidget *parent = nullptr);
    ~TWebView() override;

    // Shows the page at `url`; "about:blank" or an empty address empties the
    // view. A page still loading is dropped.
    void Navigate(const QUrl &url, const Headers &headers = {});
    // The page shown or loading.
    QUrl Url() const { return url_; }
    bool IsLoading() const { return !page_.isNull(); }
    // Stops the page and its pictures.
    void Stop();

    // Larger pages and pictures are not shown; a page names at most
    // kMaxImages pictures that are fetched.
    static constexpr qint64 kMaxPageBytes = 1024 * 1024;
    static constexpr qint64 kMaxImageBytes = 2 * 1024 * 1024;
    static constexpr int kMaxImages = 64;

Q_SIGNALS:
    // The page's request ended: `ok` when the server sent a page (of any
    // status), false when none came (no connection, too large, a refused
    // address).
    void LoadFinished(bool ok);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QNetworkReply *Get(const QUrl &url, qint64 maxBytes);
    void PageArrived(QNetworkReply *reply);
    void ImageArrived(QNetworkReply *reply, const QUrl &url);
    void ShowFailure(const QString &reason);
    void LinkClicked(const QUrl &link);

    QNetworkAccessManager *network_;
    Headers headers_;
    QUrl url_;
    QPointer<QNetworkReply> page_;
    QList<QPointer<QNetworkReply>> imageReplies_;
    QHash<QUrl, QImage> images_;
    QSet<QUrl> requested_;
};

// The text of an HTML page whose bytes came with `contentType`: the charset
// the header or the page names (Big5 and code page 950 through the program's
// own codec), UTF-8 when none is named or known.
QString DecodeHtml(const QByteArray &bytes, const QByteArray &contentType);
