// The small web view: pages fetched with the given headers, decoded, shown
// without scripts, with their pictures; failures shown; links handed to the
// desktop.
#include <QApplication>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include "LocalHttpServer.h"
#include "ScriptedUrlOpener.h"
#include "platform/core/Cp950.h"
#include "platform/WebView.h"

namespace {

// Gives each test its own local HTTP server and a shown 400x300 view; the view must be exposed so
// that viewport grabs and mouse clicks reach it.
class WebViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Navigates and waits for the page's request to end.
    bool Load(const QString &path, const TWebView::Headers &headers = {})
    {
        // The spy exists before Navigate, so a LoadFinished emitted early is not missed; waiting
        // gives up after 10 s.
        QSignalSpy finished(&view, &TWebView::LoadFinished);
        view.Navigate(QUrl(server.BaseUrl(path)), headers);
        if (!finished.wait(10000))
            return false;
        // The signal's argument is true whenever a server answered, even with an error status such
        // as the 404 below. It is false for a refused connection or an oversize page.
        return finished.first().first().toBool();
    }

    LocalHttpServer server;
    TWebView view;
};

TEST_F(WebViewTest, SendsTheGivenHeadersAndShowsThePage)
{
    server.SetReply("/page.html", {200, "<html><body><p>Hello <b>page</b></p></body></html>", "text/html"});
    ASSERT_TRUE(Load(QStringLiteral("/page.html"), {{"User-Agent", "Free Tintaro HTTP Agent"}}));
    ASSERT_EQ(server.Requests().size(), 1);
    // Header also counts how often the header came. Exactly one shows that the given agent
    // replaced any default rather than being sent beside it.
    int agents = 0;
    EXPECT_EQ(server.Requests()[0].Header("User-Agent", &agents), "Free Tintaro HTTP Agent");
    EXPECT_EQ(agents, 1);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    // Markup is dropped: "<p>Hello <b>page</b></p>" shows as "Hello page".
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Hello page"));
    EXPECT_EQ(view.Url(), QUrl(server.BaseUrl(QStringLiteral("/page.html"))));
}

TEST_F(WebViewTest, DecodesTheCharsetThePageNames)
{
    QByteArray big5;
    ASSERT_TRUE(Cp950Encode(QStringLiteral("綺彩匣最新訊息"), big5));
    // The charset is named three ways: in the Content-Type header, in a meta tag inside the page,
    // and not at all, where the page is UTF-8.
    const struct
    {
        const char *path;
        QByteArray body, contentType;
    } cases[] = {
        {"/header.html", "<p>" + big5 + "</p>", "text/html; charset=big5"},
        {"/meta.html", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"></head><body>"
                           + big5 + "</body></html>",
         "text/html"},
        {"/utf8.html", QStringLiteral("<p>綺彩匣最新訊息</p>").toUtf8(), "text/html"},
    };
    for (const auto &c : cases) {
        server.SetReply(c.path, {200, c.body, c.contentType});
        ASSERT_TRUE(Load(QString::fromLatin1(c.path))) << c.path;
        EXPECT_EQ(view.toPlainText().trimmed(), QStringLiteral("綺彩匣最新訊息")) << c.path;
    }
}

TEST_F(WebViewTest, RunsAndShowsNoScripts)
{
    // Both a lower-case script with a type and an upper-case SCRIPT element must vanish. If either
    // ran or were shown as text, "ran" or "alert(1)" would appear between the paragraphs.
    server.SetReply("/script.html", {200,
                                     "<p>before</p><script type=\"text/javascript\">document.write('ran');</script>"
                                     "<SCRIPT>alert(1)</SCRIPT><p>after</p>",
                                     "text/html"});
    ASSERT_TRUE(Load(QStringLiteral("/script.html")));
    // The two paragraphs become two blocks joined by a newline.
    EXPECT_EQ(view.toPlainText(), QStringLiteral("before\nafter"));
}

TEST_F(WebViewTest, FetchesThePicturesOfThePageWithTheSameHeaders)
{
    // A solid colour, so finding a single pixel of it in the viewport proves the picture was
    // drawn.
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(QColor(0xE0, 0x10, 0x20));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    server.SetReply("/pics/red.png", {200, png, "image/png"});
    // The relative src "red.png" on /pics/page.html resolves to /pics/red.png.
    server.SetReply("/pics/page.html", {200, "<p><img src=\"red.png\"></p>", "text/html"});
    ASSERT_TRUE(Load(QStringLiteral("/pics/page.html"), {{"User-Agent", "Agent"}}));
    // The picture is fetched only after the page, as the server's second request, and must carry
    // the same User-Agent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 2; }));
    EXPECT_EQ(server.Requests()[1].target, "/pics/red.png");
    EXPECT_EQ(server.Requests()[1].Header("User-Agent"), "Agent");
    // Once it has come, the picture is drawn in the page.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The whole viewport is scanned because the test does not fix where the picture lands.
            const QImage shown = view.viewport()->grab().toImage();
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    if (shown.pixelColor(x, y) == QColor(0xE0, 0x10, 0x20))
                        return true;
                }
            }
            return false;
        },
        5000));
}

TEST_F(WebViewTest, ShowsWhyAPageCouldNotBeShown)
{
    // The body is 10 bytes over kMaxPageBytes. It is reported as not answered even though the
    // server replied, so an oversize page is treated like a failed fetch.
    server.SetReply("/big.html", {200, QByteArray(TWebView::kMaxPageBytes + 10, 'x'), "text/html"});
    const struct
    {
        QString url;
        bool answered;
    } cases[] = {
        {server.BaseUrl(QStringLiteral("/big.html")), false},
        {QStringLiteral("http://127.0.0.1:%1/").arg(LocalHttpServer::RefusingPort()), false},
    };
    for (const auto &c : cases) {
        QSignalSpy finished(&view, &TWebView::LoadFinished);
        view.Navigate(QUrl(c.url));
        ASSERT_TRUE(finished.wait(10000)) << c.url.toStdString();
        EXPECT_EQ(finished.first().first().toBool(), c.answered) << c.url.toStdString();
        // Both failures replace the page with a message beginning "無法顯示網頁".
        EXPECT_TRUE(view.toPlainText().startsWith(QStringLiteral("無法顯示網頁"))) << c.url.toStdString();
    }
    // A server's own error page is shown as it is.
    server.SetReply("/missing.html", {404, "<p>gone</p>", "text/html"});
    EXPECT_TRUE(Load(QStringLiteral("/missing.html")));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("gone"));
}

TEST_F(WebViewTest, BlankPageAndOtherSchemesFetchNothing)
{
    server.SetReply("/page.html", {200, "<p>shown</p>", "text/html"});
    ASSERT_TRUE(Load(QStringLiteral("/page.html")));
    // about:blank empties the view without any request.
    view.Navigate(QUrl(QStringLiteral("about:blank")));
    EXPECT_TRUE(view.toPlainText().isEmpty());
    EXPECT_FALSE(view.IsLoading());
    // A file URL is neither loaded nor shown, so no text from the local file appears.
    view.Navigate(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(view.IsLoading());
    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("root")));
    // Only the first page ever reached the server.
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(WebViewTest, ANewPageDropsTheOneStillLoading)
{
    // The true flag makes the server hold this reply back until ReleaseHeld sends one.
    server.SetReply("/slow.html", {200, {}, "text/html", true});
    server.SetReply("/fast.html", {200, "<p>fast</p>", "text/html"});
    view.Navigate(QUrl(server.BaseUrl(QStringLiteral("/slow.html"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 1; }));
    EXPECT_TRUE(view.IsLoading());
    ASSERT_TRUE(Load(QStringLiteral("/fast.html")));
    // The dropped page arriving late changes nothing.
    server.ReleaseHeld({200, "<p>slow</p>", "text/html"});
    // Waiting until both connections have closed, then processing events, gives any late reply for
    // the dropped page the chance to arrive before the check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Disconnections() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.toPlainText(), QStringLiteral("fast"));
}

TEST_F(WebViewTest, LinksOpenInTheDesktopsBrowser)
{
    // The opener collects the URLs the view hands to the desktop, so the test can check them.
    ScriptedUrlOpener opener;
    server.SetReply("/links/page.html", {200, "<p><a href=\"next.html\">NEXTLINK</a></p>", "text/html"});
    ASSERT_TRUE(Load(QStringLiteral("/links/page.html")));
    QTextCursor cursor = view.document()->find(QStringLiteral("NEXTLINK"));
    ASSERT_FALSE(cursor.isNull());
    // Two characters into the link text, so the click lands inside the anchor rather than on its
    // edge.
    cursor.setPosition(cursor.selectionStart() + 2);
    const QPoint at = view.cursorRect(cursor).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(opener.Opened().size(), 1);
    // The relative href is resolved against the page's URL and handed to the desktop, while the
    // view itself stays on the page.
    EXPECT_EQ(opener.Opened()[0], QUrl(server.BaseUrl(QStringLiteral("/links/next.html"))));
    EXPECT_EQ(view.Url(), QUrl(server.BaseUrl(QStringLiteral("/links/page.html"))));
}

TEST(DecodeHtmlTest, FallsBackToUtf8)
{
    // An unknown charset name and a missing content type both decode as UTF-8, so the two-byte "é"
    // stays one character.
    EXPECT_EQ(DecodeHtml(QStringLiteral("é").toUtf8(), "text/html; charset=no-such-charset"), QStringLiteral("é"));
    EXPECT_EQ(DecodeHtml("plain", {}), QStringLiteral("plain"));
}

// A page cut off inside a character: the named charset shows the stump as a
// replacement character, just as the default does, instead of dropping it.
TEST(DecodeHtmlTest, ACharacterCutOffAtTheEndIsShownAsReplaced)
{
    // Each case ends inside a character. "ab\xE6" lacks the rest of a three-byte UTF-8 sequence,
    // and under UTF-16LE "a\0b\0c" gives "a", "b" and then one lone byte, which becomes U+FFFD.
    const struct
    {
        QByteArray bytes, contentType;
        QString text;
    } cases[] = {
        {"ab\xE6", "text/html; charset=utf-8", QStringLiteral("ab\uFFFD")},
        {"ab\xE6", "text/html", QStringLiteral("ab\uFFFD")},
        {"<meta charset=\"UTF-8\">\xC3", "text/html", QStringLiteral("<meta charset=\"UTF-8\">\uFFFD")},
        {QByteArray("a\0b\0c", 5), "text/html; charset=utf-16le", QStringLiteral("ab\uFFFD")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeHtml(c.bytes, c.contentType), c.text) << c.bytes.toHex().constData() << ' ' << c.contentType.constData();
}

TEST(DecodeHtmlTest, AnUnknownCharsetInTheHeaderLeavesTheChoiceToThePage)
{
    QByteArray big5;
    ASSERT_TRUE(Cp950Encode(QStringLiteral("綺彩匣"), big5));
    const QByteArray page = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">" + big5;
    const QString text = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">綺彩匣");
    // An unknown charset and no charset both defer to the page's meta. The last header names the
    // page's own charset in capitals, so either choice gives the same text.
    for (const QByteArray &contentType : {QByteArray("text/html; charset=no-such-charset"), QByteArray("text/html"),
                                          QByteArray("text/html; charset=BIG5")})
        EXPECT_EQ(DecodeHtml(page, contentType), text) << contentType.constData();
    // A known charset in the header still wins over the page's.
    EXPECT_EQ(DecodeHtml(page, "text/html; charset=iso-8859-1"), QString::fromLatin1(page));
}

} // namespace
