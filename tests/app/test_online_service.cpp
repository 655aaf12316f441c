// The online service against a server on 127.0.0.1: the daily check's
// request, what each kind of reply leads to, the message window and its two
// pages, the news command, the hidden browser window, the right-click filter
// and the request's end at shut-down; the service on a window of its own.
#include <QAction>
#include <QContextMenuEvent>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "SettingsTesting.h"
#include "app/HttpGetThread.h"
#include "app/OnlineService.h"
#include "app/frmBrowser.h"
#include "app/frmMsg.h"
#include "platform/ImageList.h"
#include "platform/LocalHttpServer.h"
#include "platform/WebView.h"

namespace {

// Drives the online service against a LocalHttpServer whose reply each test sets per path, then
// checks the requests the server recorded, the keys written back to the settings, and the message
// window. OnlineServiceTest writes a settings file that names the server and restarts the program,
// whose start timer then begins the daily check. The check runs on gHttpThread, and its outcome
// reaches the window through TimerShowMessage, so the waits poll both. gNewVersion, gNewMessage,
// MsgForm and BrowserForm outlive a single test, so they are reset or deleted by hand.
// OnlineServiceAloneTest builds a TOnlineService on a bare widget and hands it the record and the
// settings directly.
const QByteArray kUpdatePath = "/svc/tn_update_service.php";
const QByteArray kVersionPath = "/svc/tn_version_msg.php";
const QByteArray kNewsPath = "/svc/tn_service_msg.php";

// Builds an INI reply with CRLF line ends. The [Other] section carries its own CurrentVersion=0,
// so the outcomes below only come out right if the value under [Service] is the one read. For
// example, ServiceText("4.3", "8") reports a newer version and a new id against the 4.2 and "7" a
// start already has.
QByteArray ServiceText(const char *version, const QByteArray &id)
{
    return QByteArray("[Other]\r\nCurrentVersion=0\r\n[Service]\r\nCurrentVersion=") + version
           + "\r\nLastServiceMsgId=" + id + "\r\n";
}

class OnlineServiceTest : public SettingsTest
{
protected:
    // The flags are cleared before the base setup, so nothing left over from an earlier test
    // counts as news. The two pages get fixed HTML whose plain text ExpectMessagePage compares.
    void SetUp() override
    {
        gNewVersion = gNewMessage = false;
        SettingsTest::SetUp();
        server.SetReply(kVersionPath, {200, "<p>version page</p>", "text/html"});
        server.SetReply(kNewsPath, {200, "<p>news page</p>", "text/html"});
    }

    // The marker file is removed so that administrator mode never carries into a later test.
    void TearDown() override
    {
        SettingsTest::TearDown();
        QFile::remove(AdministratorMarker());
        gNewVersion = gNewMessage = false;
    }

    // Only the file's existence matters: the administrator test creates it empty and the requests
    // gain admin=dud.
    static QString AdministratorMarker() { return AppFolder() + QStringLiteral("wlyli_fak.dzh"); }
    // Today's date in the same text form the check stores as LastUpdateDate, so the two compare as
    // equal strings.
    static QString Today() { return UpdateDateText(QDate::currentDate()); }

    // A new start with the service at `base` and the last message id "7".
    void StartWith(const QString &base, const QByteArray &extraNote = {})
    {
        // extraNote lands inside the [note] section after LastServiceMsgId, which is how the
        // same-day case adds its LastUpdateDate line. Restart then starts the program on these
        // settings.
        WriteSettings("[config]\r\nServiceUrl=" + base.toUtf8() + "\r\n[note]\r\nLastServiceMsgId=7\r\n" + extraNote);
        Restart();
    }

    // The server's address ending in /svc/, the folder that holds all three paths.
    QString Base() const { return server.BaseUrl(QStringLiteral("/svc/")); }

    // Waits until the daily check has sent its request and ended.
    void WaitForCheck()
    {
        // Waits up to 10 s for exactly one update request and for the check's thread to have
        // ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Count(kUpdatePath) == 1 && gHttpThread.isNull(); }, 10000));
        // What comes of it is shown a moment later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->TimerShowMessage->isActive(); }));
    }

    // Each matching path adds the comparison's bool, which counts as 1.
    int Count(const QByteArray &path) const
    {
        int n = 0;
        for (const auto &request : server.Requests())
            n += request.Path() == path;
        return n;
    }

    // Scans from the end, so the most recent request for `path` is returned, or nullptr when there
    // is none. The pointer refers into the server's request list.
    const LocalHttpServer::Request *Last(const QByteArray &path) const
    {
        for (qsizetype i = server.Requests().size() - 1; i >= 0; --i) {
            if (server.Requests()[i].Path() == path)
                return &server.Requests()[i];
        }
        return nullptr;
    }

    // The message window shows `title` and the page at `path` has come.
    void ExpectMessagePage(const QString &title, const QByteArray &path, const QString &text)
    {
        // Besides the title and the page text, checks that the page's own request sent the agent
        // header exactly once. Header's second argument receives how many times the header
        // appeared.
        ASSERT_FALSE(MsgForm.isNull());
        EXPECT_TRUE(MsgForm->isVisible());
        EXPECT_EQ(MsgForm->LabelTitle->text(), title);
        ASSERT_TRUE(QTest::qWaitFor([&] { return MsgForm->CppWebBrowser1->toPlainText() == text; }, 10000))
            << MsgForm->CppWebBrowser1->toPlainText().toStdString();
        const LocalHttpServer::Request *page = Last(path);
        ASSERT_NE(page, nullptr);
        int agents = 0;
        EXPECT_EQ(page->Header("User-Agent", &agents), "Free Tintaro HTTP Agent");
        EXPECT_EQ(agents, 1);
    }

    LocalHttpServer server;
};

TEST_F(OnlineServiceTest, TheRequestCarriesTheVersionTheAgentAndTheAcceptHeader)
{
    // The reply repeats the version and id the program already has, so only the request itself is
    // examined.
    server.SetReply(kUpdatePath, {200, ServiceText("4.2", "7")});
    StartWith(Base());
    WaitForCheck();
    const LocalHttpServer::Request &request = server.Requests().first();
    EXPECT_EQ(request.method, "GET");
    // The program's version travels as the ver query parameter.
    EXPECT_EQ(request.target, kUpdatePath + "?ver=4.2");
    EXPECT_EQ(request.version, "HTTP/1.1");
    int agents = 0;
    EXPECT_EQ(request.Header("User-Agent", &agents), "Free Tintaro HTTP Agent");
    EXPECT_EQ(agents, 1);
    EXPECT_EQ(request.Header("Accept"), "text/html, */*");
    EXPECT_EQ(form->UpdateUrl(), Base() + QStringLiteral("tn_update_service.php"));
    EXPECT_EQ(form->ServiceMsgUrl(), Base() + QStringLiteral("tn_service_msg.php"));
    EXPECT_EQ(form->VersionMsgUrl(), Base() + QStringLiteral("tn_version_msg.php"));
}

// Each case restarts the program with a new reply. The kinds add up as flags: 1 for a newer
// version, 2 for a new message, 3 for both.
TEST_F(OnlineServiceTest, EachReplyLeadsToItsOwnOutcome)
{
    // Each padding line is 2 + 1000 + 2 = 1004 bytes, so 70 of them add 70280 bytes to the "too
    // large" reply, which must be refused without writing anything.
    const QByteArray padding = "; " + QByteArray(1000, 'x') + "\r\n";
    // In the control-character case the check drops \x01, \x7f and \x1b, which leaves "abc[2J" (6
    // characters). The 100 z's are then cut so the whole id is kMaxMessageIdLength long, and the
    // changed id still counts as a new message.
    const struct
    {
        const char *name;
        LocalHttpServer::Reply reply;
        bool written;       // date and id written
        QString storedId;
        int kind;           // the message window's kind, 0: no window
    } cases[] = {
        {"same version and id", {200, ServiceText("4.2", "7")}, true, QStringLiteral("7"), 0},
        {"newer version", {200, ServiceText("4.3", "7")}, true, QStringLiteral("7"), 1},
        {"new message", {200, ServiceText("4.2", "8")}, true, QStringLiteral("8"), 2},
        {"both", {200, ServiceText("4.3", "8")}, true, QStringLiteral("8"), 3},
        {"keys missing", {200, "[Service]\r\n"}, true, QStringLiteral("7"), 0},
        {"empty 2xx", {204, {}}, true, QStringLiteral("7"), 0},
        {"junk", {200, QByteArray("\x00\xff\xfe[\x01=\x02\r\n\x89PNG", 13) + QByteArray(500, '\x03')}, true, QStringLiteral("7"), 0},
        {"server error", {500, ServiceText("4.3", "8")}, false, QStringLiteral("7"), 0},
        {"not found", {404, ServiceText("4.3", "8")}, false, QStringLiteral("7"), 0},
        {"too large", {200, ServiceText("4.3", "8") + padding.repeated(70)}, false, QStringLiteral("7"), 0},
        {"id with control characters",
         {200, ServiceText("4.2", "a\x01" "b\x7f" "c\x1b[2J" + QByteArray(100, 'z'))},
         true, QStringLiteral("abc[2J") + QString(kMaxMessageIdLength - 6, u'z'), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gNewVersion = gNewMessage = false;
        server.SetReply(kUpdatePath, c.reply);
        StartWith(Base());
        // The server's request list grows across restarts, so only requests beyond this count
        // belong to the current case.
        const int before = int(server.Requests().size());
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() > before && gHttpThread.isNull(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->TimerShowMessage->isActive(); }));
        // "<absent>" means the key is not in the file. Error replies, refused sizes and refused
        // connections leave the date unwritten, so the next start asks again.
        EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastUpdateDate")),
                  c.written ? Today() : QStringLiteral("<absent>"));
        EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastServiceMsgId")), c.storedId);
        EXPECT_EQ(form->LastServiceMsgId(), c.storedId);
        // A message window exists exactly when the expected kind is non-zero.
        EXPECT_EQ(MsgForm.isNull(), c.kind == 0);
        EXPECT_EQ(form->MessageKind(), c.kind);
        // Deleting the window before the next case lets MsgForm start out null again. Deleting a
        // null pointer does nothing.
        delete MsgForm.data();
    }
}

TEST_F(OnlineServiceTest, ARefusedConnectionChangesNothing)
{
    // Connections to RefusingPort fail, so the request ends without any reply.
    StartWith(QStringLiteral("http://127.0.0.1:%1/svc/").arg(LocalHttpServer::RefusingPort()));
    // Once the start timer has fired, the thread must exist; the next wait sees it end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->TimerStart->isActive(); }));
    ASSERT_FALSE(gHttpThread.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gHttpThread.isNull(); }, 10000));
    // Delivers any queued outcome before the checks that none came.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->TimerShowMessage->isActive());
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastUpdateDate")), QStringLiteral("<absent>"));
    EXPECT_TRUE(MsgForm.isNull());
}

TEST_F(OnlineServiceTest, NoCheckWithoutAServiceOrOnTheSameDay)
{
    const struct
    {
        const char *name;
        QString base;
        QByteArray note;
    } cases[] = {
        {"no address", {}, {}},
        {"not a web address", QStringLiteral("ftp://127.0.0.1/svc/"), {}},
        {"not an address", QStringLiteral("just words"), {}},
        {"checked today", Base(), "LastUpdateDate=" + Today().toUtf8() + "\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.base, c.note);
        // The start timer runs every time, so the missing thread after it fires shows the check
        // chose not to ask.
        ASSERT_TRUE(form->TimerStart->isActive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->TimerStart->isActive(); }));
        EXPECT_TRUE(gHttpThread.isNull());
    }
    // None of the four starts reached the server.
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(OnlineServiceTest, AServiceAddressWithoutItsSlashGetsOne)
{
    server.SetReply(kUpdatePath, {200, ServiceText("4.2", "7")});
    // The address lacks its final slash, yet the request still goes to the file under /svc/.
    StartWith(server.BaseUrl(QStringLiteral("/svc")));
    WaitForCheck();
    EXPECT_EQ(server.Requests().first().target, kUpdatePath + "?ver=4.2");
}

TEST_F(OnlineServiceTest, BothNewsShowTheVersionPageThenTheNewsPageThenClose)
{
    server.SetReply(kUpdatePath, {200, ServiceText("4.3", "8")});
    StartWith(Base());
    WaitForCheck();
    ASSERT_FALSE(MsgForm.isNull());
    EXPECT_EQ(MsgForm->windowTitle(), QStringLiteral("綺彩匣線上服務"));
    EXPECT_EQ(MsgForm->size(), QSize(449, 356));
    EXPECT_TRUE(MsgForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(MsgForm->SpeedButton1->text(), QStringLiteral("關閉"));
    // The icons are compared by cache key against image 22 of ImageList1.
    EXPECT_EQ(MsgForm->SpeedButton1->icon().cacheKey(), ImageList1().Icon(22).cacheKey());
    ExpectMessagePage(QStringLiteral("版本更新通知"), kVersionPath, QStringLiteral("version page"));

    // Closing the version page while a message is also new switches the same window to the news
    // page (kind 2) instead of closing it.
    QTest::mouseClick(MsgForm->SpeedButton1, Qt::LeftButton);
    ASSERT_FALSE(MsgForm.isNull());
    EXPECT_EQ(form->MessageKind(), 2);
    ExpectMessagePage(QStringLiteral("綺彩匣最新訊息"), kNewsPath, QStringLiteral("news page"));

    QTest::mouseClick(MsgForm->SpeedButton1, Qt::LeftButton);
    // Polled, because the window may be deleted later than the click.
    EXPECT_TRUE(QTest::qWaitFor([] { return MsgForm.isNull(); }));
}

TEST_F(OnlineServiceTest, TheNewsCommandOpensTheNewsOrBringsTheOpenWindowForward)
{
    StartWith(Base());
    EXPECT_EQ(form->N101->text(), QStringLiteral("最新訊息"));
    form->N101->trigger();
    ExpectMessagePage(QStringLiteral("綺彩匣最新訊息"), kNewsPath, QStringLiteral("news page"));
    delete MsgForm.data();

    // Open on the version page: it comes forward unchanged.
    gNewVersion = true;
    // With gNewVersion set, firing the timer at once opens the window on the version page.
    form->TimerShowMessage->start(0);
    ASSERT_TRUE(QTest::qWaitFor([] { return !MsgForm.isNull(); }));
    ExpectMessagePage(QStringLiteral("版本更新通知"), kVersionPath, QStringLiteral("version page"));
    TMsgForm *open = MsgForm;
    // The unchanged request count shows that the news command neither reloaded nor replaced the
    // open window.
    const int pages = int(server.Requests().size());
    form->N101->trigger();
    EXPECT_EQ(MsgForm.data(), open);
    EXPECT_EQ(MsgForm->LabelTitle->text(), QStringLiteral("版本更新通知"));
    EXPECT_EQ(server.Requests().size(), pages);
}

TEST_F(OnlineServiceTest, AsAdministratorTheVersionIsNotComparedAndThePagesAskForAdmin)
{
    QFile marker(AdministratorMarker());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // 9.9 is newer than 4.2, but in administrator mode it raises no flag and opens no window.
    server.SetReply(kUpdatePath, {200, ServiceText("9.9", "7")});
    StartWith(Base());
    WaitForCheck();
    EXPECT_EQ(server.Requests().first().target, kUpdatePath + "?ver=4.2&admin=dud");
    EXPECT_TRUE(MsgForm.isNull());
    EXPECT_FALSE(gNewVersion);
    EXPECT_EQ(form->ServiceMsgUrl(), Base() + QStringLiteral("tn_service_msg.php?admin=dud"));
    EXPECT_EQ(form->VersionMsgUrl(), Base() + QStringLiteral("tn_version_msg.php?admin=dud"));
    form->N101->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count(kNewsPath) == 1; }));
    EXPECT_EQ(Last(kNewsPath)->target, kNewsPath + "?admin=dud");
}

TEST_F(OnlineServiceTest, ClosingTheProgramAbortsTheRequestAndWritesNothing)
{
    // The reply's last field keeps the request waiting at the server until ReleaseHeld, so the
    // check is still running when the window closes.
    server.SetReply(kUpdatePath, {200, {}, "text/plain", true});
    StartWith(Base());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count(kUpdatePath) == 1; }, 10000));
    ASSERT_FALSE(gHttpThread.isNull());
    form->close();
    // Closing ends the check at once: the thread is gone, or it is no longer running.
    EXPECT_TRUE(gHttpThread.isNull() || !gHttpThread->IsRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Disconnections() == 1; }));
    // A reply let go after the close must still change nothing.
    server.ReleaseHeld({200, ServiceText("4.3", "8")});
    QCoreApplication::processEvents();
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastUpdateDate")), QStringLiteral("<absent>"));
    EXPECT_FALSE(form->TimerShowMessage->isActive());
}

TEST_F(OnlineServiceTest, AWindowGoneMeanwhileIsNotTouchedByALateReply)
{
    server.SetReply(kUpdatePath, {200, {}, "text/plain", true});
    StartWith(Base());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count(kUpdatePath) == 1; }, 10000));
    // Destroying the window while its reply is held ends the check along with it, as the next
    // check shows.
    form.reset();
    MainForm = nullptr;
    EXPECT_TRUE(gHttpThread.isNull());
    server.ReleaseHeld({200, ServiceText("4.3", "8")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Disconnections() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastUpdateDate")), QStringLiteral("<absent>"));
    EXPECT_FALSE(gNewVersion);
    EXPECT_TRUE(MsgForm.isNull());
    // Brings the program back after its window was destroyed by hand.
    Restart();
}

// A right click inside the message window's page shows no menu; the browser
// window keeps its own.
TEST_F(OnlineServiceTest, RightClicksInTheMessagePageAreDiscarded)
{
    StartWith(Base());
    form->N101->trigger();
    ExpectMessagePage(QStringLiteral("綺彩匣最新訊息"), kNewsPath, QStringLiteral("news page"));
    QWidget *page = MsgForm->CppWebBrowser1->viewport();
    const QPoint at(20, 10);
    // Both a real right click and a direct context-menu event are sent, and neither may leave a
    // popup open.
    QTest::mouseClick(page, Qt::RightButton, {}, at);
    QContextMenuEvent menuRequest(QContextMenuEvent::Mouse, at, page->mapToGlobal(at));
    QCoreApplication::sendEvent(page, &menuRequest);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Left clicks still reach the page: it selects.
    QTest::mouseDClick(page, Qt::LeftButton, {}, at);
    EXPECT_TRUE(MsgForm->CppWebBrowser1->textCursor().hasSelection());

    EXPECT_EQ(form->N43->text(), QStringLiteral("線上色群"));
    // The browser command is not visible, yet triggering it still opens the browser window.
    EXPECT_FALSE(form->N43->isVisible());
    form->N43->trigger();
    ASSERT_FALSE(BrowserForm.isNull());
    EXPECT_EQ(BrowserForm->windowTitle(), QStringLiteral("綺彩匣 - 線上色群"));
    EXPECT_EQ(BrowserForm->size(), QSize(808, 607));
    EXPECT_EQ(BrowserForm->btnPrev->text(), QStringLiteral("上一頁"));
    EXPECT_TRUE(BrowserForm->WebBrowser1->Url().toString() == QStringLiteral("about:blank"));
    // The window must be exposed before its page is sent a context-menu event.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(BrowserForm));
    QWidget *browserPage = BrowserForm->WebBrowser1->viewport();
    QContextMenuEvent browserMenu(QContextMenuEvent::Mouse, at, browserPage->mapToGlobal(at));
    QCoreApplication::sendEvent(browserPage, &browserMenu);
    QWidget *menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    // The browser's own menu is closed so no popup outlives the test.
    menu->close();
    delete BrowserForm.data();
}

// ServiceBase trims surrounding white space. It accepts only http or https with a host, no query,
// no fragment and no space in the host, and it adds a missing final slash. An empty result means
// there is no service.
TEST(ServiceAddressTest, OnlyHttpAddressesWithAHostAndNoQueryMakeAService)
{
    const struct
    {
        const char *setting;
        const char *base;
    } cases[] = {
        {"http://example.com/svc", "http://example.com/svc/"},
        {" \thttps://example.com:8443/a/b/ ", "https://example.com:8443/a/b/"},
        {"http://example.com", "http://example.com/"},
        {"ftp://example.com/svc/", ""},
        {"http:///svc/", ""},
        {"http://example.com/svc/?admin=dud", ""},
        {"http://example.com/svc/#top", ""},
        {"http://exa mple.com/svc/", ""},
        {"example.com/svc/", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TOnlineService::ServiceBase(QString::fromUtf8(c.setting)), QString::fromUtf8(c.base)) << c.setting;
}

TEST(ServiceAnswerTest, MessageIdsAreCleanedAndCapped)
{
    // The tab, U+0085 and U+200B are removed, while CJK text and an ordinary space are kept.
    EXPECT_EQ(SanitizedMessageId(QStringLiteral("12\t3\u00854\u200b")), QStringLiteral("1234"));
    EXPECT_EQ(SanitizedMessageId(QString(200, u'x')).size(), kMaxMessageIdLength);
    EXPECT_EQ(SanitizedMessageId(QStringLiteral("訊息 42")), QStringLiteral("訊息 42"));
}

} // namespace

// ---- the online service on a window of its own ---------------------------------

namespace {

// Only ServiceUrl is written, under [config], in a temporary folder, with a plain widget as the
// service's window.
class OnlineServiceAloneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gNewVersion = gNewMessage = false;
        ASSERT_TRUE(folder.isValid());
        QFile file(ConfigFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[config]\r\nServiceUrl=" + server.BaseUrl(QStringLiteral("/svc/")).toUtf8() + "\r\n");
    }

    void TearDown() override
    {
        // Deletes any message window the service opened.
        delete MsgForm.data();
        gNewVersion = gNewMessage = false;
    }

    QString ConfigFile() const { return folder.filePath(QStringLiteral("config.ini")); }
    // Reads a [note] key from the file the service writes to, giving "<absent>" when the key is
    // missing.
    QString Note(const QString &key) const
    {
        return IniFile(ConfigFile()).ReadString(QStringLiteral("note"), key, QStringLiteral("<absent>"));
    }

    QTemporaryDir folder;
    LocalHttpServer server;
    QWidget window;
};

// The service reads the record of the last check the settings handed it,
// asks nothing on a day it has asked already, and keeps the record and the
// settings file it is given up to date.
TEST_F(OnlineServiceAloneTest, TheCheckRunsFromTheRecordItIsHandedAndKeepsItUpToDate)
{
    server.SetReply(kUpdatePath, {200, ServiceText("4.2", "8")});
    // The second argument returns the settings file the service writes its record to, which is the
    // file Note reads.
    TOnlineService service(&window, [this] { return ConfigFile(); });
    const QString today = UpdateDateText(QDate::currentDate());
    // A record dated today makes the first firing of the timer send nothing.
    service.LastCheck() = {today, QStringLiteral("7")};
    IniText settings;
    IniFile(ConfigFile()).ReadAll(settings);
    service.Prepare(folder.path() + u'/', settings);
    EXPECT_EQ(service.UpdateUrl(), server.BaseUrl(QStringLiteral("/svc/")) + QStringLiteral("tn_update_service.php"));
    EXPECT_EQ(service.UserAgent(), QStringLiteral("Free Tintaro HTTP Agent"));
    ASSERT_TRUE(service.StartTimer->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.StartTimer->isActive(); }));
    EXPECT_TRUE(gHttpThread.isNull());

    // Any other date text lets the check go ahead. Calling StartTimerFired directly skips waiting
    // for the timer.
    service.LastCheck().date = QStringLiteral("another day");
    service.StartTimerFired();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 1 && gHttpThread.isNull(); }, 10000));
    EXPECT_EQ(server.Requests().first().target, kUpdatePath + "?ver=4.2");
    // The new id "8" updates both the record in memory and the file, and the file gets today's
    // date.
    EXPECT_EQ(service.LastCheck().serviceMsgId, QStringLiteral("8"));
    EXPECT_EQ(Note(QStringLiteral("LastServiceMsgId")), QStringLiteral("8"));
    EXPECT_EQ(Note(QStringLiteral("LastUpdateDate")), today);
    ASSERT_TRUE(QTest::qWaitFor([] { return !MsgForm.isNull(); }));
    // The new id alone gives kind 2, and the timer that shows the message has finished.
    EXPECT_EQ(service.MessageKind(), 2);
    EXPECT_FALSE(service.ShowMessageTimer->isActive());
}

} // namespace
