/*
 * XDisplay wraps one xcb connection. It reads window properties as raw bytes, as 32-bit values, as
 * atom names or as UTF-8 titles, and it queries the window tree, geometry and map state. It also
 * sends client messages that ask a window, or the window manager through the root window, to
 * close, move, minimise or activate. PrivateDesktop starts Xvfb on a display it picks itself and
 * connects an XDisplay to it. It then starts openbox with a private configuration folder and waits
 * until openbox manages the root window. When Start returns false, why_ holds the reason, and the
 * destructor still stops whatever processes did start.
 */
#include "XWindows.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// xcb replies are malloc'ed and freed by the caller.
template <typename Reply>
struct ReplyPtr
{
    // Takes ownership of an xcb reply. A reply is null when its request failed, because every call
    // here passes no error pointer, and a null reply tests false.
    explicit ReplyPtr(Reply *r) : reply(r) {}
    ~ReplyPtr() { std::free(reply); }
    Reply *operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
    Reply *reply;
};

// The bound for each wait in Start and the total time allowed for reading the display number.
constexpr int kWaitMs = 10000;

} // namespace

XDisplay::XDisplay(const QByteArray &name)
{
    int screenNumber = 0;
    // An empty name passes null, so xcb falls back to the DISPLAY environment variable.
    // screenNumber receives the screen named in the display string.
    connection_ = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber);
    // Returns before the root window is looked up. IsOpen still reports false here, through the
    // connection error.
    if (xcb_connection_has_error(connection_))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the chosen screen; for example, ":1.2" advances twice from the first screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
}

XDisplay::~XDisplay()
{
    if (connection_)
        xcb_disconnect(connection_);
}

bool XDisplay::IsOpen() const
{
    return connection_ && !xcb_connection_has_error(connection_) && root_ != 0;
}

quint32 XDisplay::Atom(const char *name)
{
    // only_if_exists is 0, so an unknown name is created rather than refused. The result is 0 when
    // the reply fails.
    ReplyPtr reply(xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : 0;
}

QByteArray XDisplay::AtomName(quint32 atom)
{
    ReplyPtr reply(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
    if (!reply)
        return {};
    return QByteArray(xcb_get_atom_name_name(reply.reply), xcb_get_atom_name_name_length(reply.reply));
}

QByteArray XDisplay::Property(quint32 window, const char *property, quint8 *format)
{
    // long_length counts 4-byte units, so at most 16384 bytes are read, of any type. A missing
    // property gives format 0 and an empty value.
    ReplyPtr reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    if (!reply)
        return {};
    if (format)
        *format = reply->format;
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.reply)),
                      xcb_get_property_value_length(reply.reply));
}

QString XDisplay::Title(quint32 window)
{
    return QString::fromUtf8(Property(window, "_NET_WM_NAME"));
}

QList<quint32> XDisplay::Values(quint32 window, const char *property)
{
    quint8 format = 0;
    const QByteArray bytes = Property(window, property, &format);
    QList<quint32> values;
    // Only format-32 data is split into values. Any 8- or 16-bit property yields an empty list.
    if (format != 32)
        return values;
    // For example, 12 bytes give three values. A trailing partial value would be dropped.
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
        quint32 value;
        std::memcpy(&value, bytes.constData() + i, 4);
        values.append(value);
    }
    return values;
}

QList<QByteArray> XDisplay::AtomNames(quint32 window, const char *property)
{
    QList<QByteArray> names;
    for (quint32 atom : Values(window, property))
        names.append(AtomName(atom));
    return names;
}

QStringList XDisplay::TopLevelTitles()
{
    QStringList titles;
    // Lists the root's direct children that carry _NET_WM_NAME, so untitled windows are left out.
    ReplyPtr tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return titles;
    const xcb_window_t *children = xcb_query_tree_children(tree.reply);
    for (int i = 0; i < xcb_query_tree_children_length(tree.reply); ++i) {
        const QString title = Title(children[i]);
        if (!title.isEmpty())
            titles << title + (IsViewable(children[i]) ? QStringLiteral(" (shown)") : QString());
    }
    return titles;
}

QList<quint32> XDisplay::ShownWindowsOf(qint64 pid, const QString &title)
{
    QList<quint32> windows;
    ReplyPtr tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return windows;
    const xcb_window_t *children = xcb_query_tree_children(tree.reply);
    for (int i = 0; i < xcb_query_tree_children_length(tree.reply); ++i) {
        const QList<quint32> owner = Values(children[i], "_NET_WM_PID");
        // All three tests must hold: the first _NET_WM_PID value equals pid, the title matches
        // exactly, and the window is viewable.
        if (!owner.isEmpty() && owner.constFirst() == pid && Title(children[i]) == title && IsViewable(children[i]))
            windows << children[i];
    }
    return windows;
}

void XDisplay::AskToClose(quint32 window)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Sent straight to the window with an empty event mask, so the event goes to the client that
    // created the window. The flush makes sure the request leaves at once.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(connection_);
}

QList<quint32> XDisplay::ClientWindows()
{
    // The window manager's list of managed windows. It stays empty until the window manager
    // publishes it.
    return Values(root_, "_NET_CLIENT_LIST");
}

quint32 XDisplay::ClientWindow(const QString &title)
{
    for (quint32 window : ClientWindows()) {
        if (Title(window) == title)
            return window;
    }
    return 0;
}

QRect XDisplay::ClientGeometry(quint32 window)
{
    ReplyPtr geometry(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // Geometry gives only the size, because its x and y are relative to the parent. The origin is
    // therefore translated to root coordinates separately.
    ReplyPtr origin(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QMargins XDisplay::FrameExtents(quint32 window)
{
    const QList<quint32> extents = Values(window, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4)
        return {};
    // The property is ordered left, right, top, bottom, while QMargins takes left, top, right,
    // bottom. For example, {2,3,20,4} becomes left 2, top 20, right 3, bottom 4.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

bool XDisplay::IsViewable(quint32 window)
{
    ReplyPtr attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool XDisplay::WindowManagerRuns()
{
    // openbox names itself before it handles any window; a window mapped in
    // between is never managed. The client list comes last, once it does.
    return !Values(root_, "_NET_SUPPORTING_WM_CHECK").isEmpty() && HasProperty(root_, "_NET_CLIENT_LIST");
}

bool XDisplay::HasProperty(quint32 window, const char *property)
{
    // A length of 0 fetches no data and only tells whether the property exists. Its type is NONE
    // when it does not.
    ReplyPtr reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr));
    return reply && reply->type != XCB_NONE;
}

QList<quint32> XDisplay::Stacking()
{
    // EWMH lists these windows from bottom to top.
    return Values(root_, "_NET_CLIENT_LIST_STACKING");
}

quint32 XDisplay::ActiveWindow()
{
    const QList<quint32> active = Values(root_, "_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? 0 : active.constFirst();
}

quint32 XDisplay::TransientFor(quint32 window)
{
    const QList<quint32> owner = Values(window, "WM_TRANSIENT_FOR");
    return owner.isEmpty() ? 0 : owner.constFirst();
}

bool XDisplay::IsIconic(quint32 window)
{
    // WM_STATE's first value: 3 is IconicState.
    const QList<quint32> state = Values(window, "WM_STATE");
    return !state.isEmpty() && state.constFirst() == 3;
}

void XDisplay::SendToRoot(quint32 window, const char *message, const quint32 (&data)[5])
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(message);
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    // EWMH requests go to the root with substructure masks so that the window manager, which
    // redirects on the root, receives them. event.window names the window the request is about.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection_);
}

void XDisplay::MoveFrame(quint32 window, QPoint frameTopLeft)
{
    // North-west gravity (1): x and y are the frame's corner; bits 8 and 9
    // say that both are given, source 2 that a user asked for it.
    const quint32 flags = 1u | (1u << 8) | (1u << 9) | (2u << 12);
    // Width and height stay 0 and are not flagged, so only the position changes.
    SendToRoot(window, "_NET_MOVERESIZE_WINDOW",
               {flags, quint32(frameTopLeft.x()), quint32(frameTopLeft.y()), 0, 0});
}

void XDisplay::Minimise(quint32 window)
{
    // WM_CHANGE_STATE to IconicState (3), as a minimise button sends it.
    SendToRoot(window, "WM_CHANGE_STATE", {3, 0, 0, 0, 0});
}

void XDisplay::Activate(quint32 window)
{
    // Source 2: a pager or taskbar, which the window manager obeys.
    SendToRoot(window, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
}

void XDisplay::Close(quint32 window)
{
    // Timestamp 0; source 2, a pager, as in Activate.
    SendToRoot(window, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
}

// ---- the private desktop ---------------------------------------------------------

PrivateDesktop::~PrivateDesktop()
{
    // Closes the connection before the server it points at is stopped.
    x_.reset();
    // Stops the window manager before the server. Each process gets five seconds to exit after
    // terminate, then it is killed.
    for (QProcess *process : {&windowManager_, &server_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

bool PrivateDesktop::Start(QSize screen)
{
    const QString serverProgram = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString managerProgram = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (serverProgram.isEmpty() || managerProgram.isEmpty()) {
        why_ = QStringLiteral("no window manager to test with: Xvfb and openbox must be installed (scripts/common.sh)");
        return false;
    }
    // The server picks a free display and names it on its standard output.
    server_.start(serverProgram, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                  QStringLiteral("0"),
                                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                  QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // Any failing step returns with why_ set. Processes that did start keep running until the
    // destructor stops them.
    if (!server_.waitForStarted(kWaitMs)) {
        why_ = QStringLiteral("the virtual X server did not start");
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // Each wait gets only the time that remains, so all the waits together stay within kWaitMs.
    while (!server_.canReadLine() && waited.elapsed() < kWaitMs)
        server_.waitForReadyRead(kWaitMs - int(waited.elapsed()));
    // This is empty when no full line arrived in time.
    const QByteArray number = server_.readLine().trimmed();
    if (number.isEmpty()) {
        why_ = QStringLiteral("the virtual X server named no display");
        return false;
    }
    // For example, a reply of "5" becomes ":5".
    display_ = ':' + number;
    x_ = std::make_unique<XDisplay>(display_);
    if (!x_->IsOpen()) {
        why_ = QStringLiteral("cannot connect to the virtual X server ") + QString::fromLatin1(display_);
        return false;
    }

    // Its own configuration folder, so no settings of the machine's user
    // apply; the caches stay the user's, so its fonts are found at once.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path());
    windowManager_.setProcessEnvironment(environment);
    // openbox's error output shows in the test log, and its standard output is discarded.
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.start(managerProgram, {QStringLiteral("--sm-disable")});
    if (!windowManager_.waitForStarted(kWaitMs)) {
        why_ = QStringLiteral("the window manager openbox did not start");
        return false;
    }
    // The window manager is in charge once it names itself on the root window.
    if (!QTest::qWaitFor([this] { return x_->WindowManagerRuns(); }, kWaitMs)
        || windowManager_.state() != QProcess::Running) {
        why_ = QStringLiteral("the window manager openbox did not take charge of the display");
        return false;
    }
    return true;
}
