// Start-up: the program's start against the yardstick window's (one line of
// the program's kind of Chinese text), taken alternately in one run, so that
// whatever else the machine does at the time weighs on both alike. The
// clock runs from the process's start to the moment the X server maps the
// main window (read from the server, not from what the program prints).
// Once with the default settings (the tip of the day shown) and once
// without the tip. Needs an X server (xvfb-run).
//
//   bench_startup [--rounds N]     N starts of each per setting (default 20)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// A connection that hears every top-level window mapped on the display.
class MapWatch
{
public:
    MapWatch()
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        root_ = screens.data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        nameAtom_ = Atom("_NET_WM_NAME");
        utf8Atom_ = Atom("UTF8_STRING");
    }
    ~MapWatch()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }
    bool IsOpen() const { return connection_ && !xcb_connection_has_error(connection_) && root_; }

    // Drops what was heard before.
    void Drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // Waits until a top-level window titled `title` is mapped; the clock's
    // time at that moment in ns, or -1 after `timeoutMs` or once the
    // program has ended (`ended`) and the server has had time to tell. A
    // program that leaves as soon as it is shown may take its window away
    // before the map is seen here, so each new window's title is read when
    // it is set.
    qint64 WaitForMap(const QByteArray &title, const QElapsedTimer &clock, int timeoutMs,
                      const std::function<bool()> &ended)
    {
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        QHash<xcb_window_t, QByteArray> titles;
        qint64 endedAt = -1;
        while (clock.elapsed() < timeoutMs) {
            xcb_generic_event_t *event = xcb_poll_for_event(connection_);
            if (!event) {
                if (endedAt < 0 && ended())
                    endedAt = clock.elapsed();
                if (endedAt >= 0 && clock.elapsed() - endedAt > 500)
                    return -1;
                ::poll(&fd, 1, 5);
                continue;
            }
            const qint64 at = clock.nsecsElapsed();
            const int type = event->response_type & 0x7F;
            xcb_window_t mapped = 0;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (!create->override_redirect) {
                    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(connection_, create->window, XCB_CW_EVENT_MASK, &mask);
                    titles[create->window] = Title(create->window);
                }
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto *property = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (property->atom == nameAtom_)
                    titles[property->window] = Title(property->window);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect)
                    mapped = map->window;
            }
            std::free(event);
            if (mapped && titles.value(mapped) == title)
                return at;
        }
        return -1;
    }

private:
    xcb_atom_t Atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }

    QByteArray Title(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, nameAtom_, utf8Atom_, 0, 256), nullptr);
        QByteArray title;
        if (reply)
            title = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return title;
    }

    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t nameAtom_ = 0, utf8Atom_ = 0;
};

struct Program
{
    QString path;
    QStringList arguments;
    QByteArray title;  // of the window whose mapping ends the start
};

// What TimeStart gives when a start went wrong.
constexpr double kNotSeen = -1;  // ended well, but its window's map went unseen
constexpr double kFailed = -2;   // crashed, failed or hung

// One start: process start to the window mapped, in ms.
double TimeStart(MapWatch &watch, const Program &program, const QProcessEnvironment &env)
{
    watch.Drain();
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program.path, program.arguments);
    const qint64 mappedAt = watch.WaitForMap(program.title, clock, 30000, [&process] {
        return process.state() == QProcess::NotRunning || process.waitForFinished(0);
    });
    // It leaves by itself once it has shown its window; the time it takes to
    // tear down is not part of starting up.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        std::printf("%s did not leave\n", qPrintable(program.path));
        return kFailed;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::printf("%s left with a failure\n", qPrintable(program.path));
        return kFailed;
    }
    return mappedAt < 0 ? kNotSeen : mappedAt / 1e6;
}

// A start timed again when only its map went unseen (a window that leaves
// at once may be gone before its title is read), at most twice; `unseen`
// counts those.
double TimeStartSeen(MapWatch &watch, const Program &program, const QProcessEnvironment &env, int &unseen)
{
    double ms = TimeStart(watch, program, env);
    for (int again = 0; ms == kNotSeen && again < 2; ++again) {
        ++unseen;
        ms = TimeStart(watch, program, env);
    }
    return ms;
}

double Min(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

bool WriteText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    int rounds = 20;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--rounds"));
    if (at >= 0 && at + 1 < args.size())
        rounds = args[at + 1].toInt();

    MapWatch watch;
    if (!watch.IsOpen()) {
        std::puts("no X display");
        return 1;
    }
    const Program program{QStringLiteral(QICAIXIA_EXE), {}, QByteArrayLiteral("綺彩匣")};
    const Program yardstick{QStringLiteral(YARDSTICK_WINDOW_EXE), {QStringLiteral("--text")},
                            QByteArrayLiteral("yardstick_window")};

    bool ok = true;
    for (const bool tip : {true, false}) {
        // A home of its own, made by one untimed start: the program's
        // folders and its settings as a first start leaves them.
        QTemporaryDir home, runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QICAIXIA_HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QICAIXIA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
        if (!tip) {
            QDir(home.path()).mkpath(QStringLiteral("configs"));
            WriteText(home.filePath(QStringLiteral("configs/config.ini")), "[config]\r\nTodayTip=0\r\n");
        }
        int unseen = 0;
        if (TimeStartSeen(watch, program, env, unseen) < 0 || TimeStartSeen(watch, yardstick, env, unseen) < 0) {
            std::puts("the program or the yardstick did not start and map its window");
            return 1;
        }
        std::vector<double> mine, theirs;
        for (int i = 0; i < rounds; ++i) {
            // ABBA: neither goes first every time.
            const bool programFirst = i % 2 == 0;
            for (int k = 0; k < 2; ++k) {
                const bool isProgram = (k == 0) == programFirst;
                const double ms = TimeStartSeen(watch, isProgram ? program : yardstick, env, unseen);
                if (ms < 0) {
                    std::puts("a start failed");
                    return 1;
                }
                (isProgram ? mine : theirs).push_back(ms);
            }
        }
        const char *setting = tip ? "default settings (tip of the day shown)" : "tip of the day off";
        std::printf("start-up to the window mapped, %s, %d starts each (%d timed again, map unseen):\n",
                    setting, rounds, unseen);
        std::printf("  program    min %6.1f ms  median %6.1f ms\n", Min(mine), Median(mine));
        std::printf("  yardstick  min %6.1f ms  median %6.1f ms\n", Min(theirs), Median(theirs));
        const double ratio = Median(mine) / Median(theirs);
        std::printf("  program / yardstick: medians %.2f, minimums %.2f (bound 1.25) %s\n", ratio,
                    Min(mine) / Min(theirs), ratio <= 1.25 ? "ok" : "BEYOND");
        ok = ok && ratio <= 1.25;
    }
    return ok ? 0 : 1;
}
