#pragma once
#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct xcb_connection_t;

// A connection of its own to an X display: what the window manager is told
// about a window (its title, type, frame hints) and, with a window manager
// running, what it made of it and what a user does to it through the window
// manager (move, close).
class XDisplay
{
public:
    // An empty name: the display the tests run on ($DISPLAY).
    explicit XDisplay(const QByteArray &name = {});
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool IsOpen() const;
    quint32 Root() const { return root_; }
    // The atom of that name (made when it does not exist yet).
    quint32 AtomId(const char *name) { return Atom(name); }

    // _NET_WM_NAME, as the window manager shows it.
    QString Title(quint32 window);
    // The names of the atoms a property lists (as _NET_WM_WINDOW_TYPE).
    QList<QByteArray> AtomNames(quint32 window, const char *property);
    // The 32-bit values of a property (as _MOTIF_WM_HINTS); empty when absent.
    QList<quint32> Values(quint32 window, const char *property);

    // Every child of the root window with a title, managed or not.
    QStringList TopLevelTitles();
    // The shown top-level windows (no window manager needed) with that title
    // that a process made (_NET_WM_PID).
    QList<quint32> ShownWindowsOf(qint64 pid, const QString &title);
    // Asks the window itself to close (WM_DELETE_WINDOW), as a window
    // manager does when its close button is clicked.
    void AskToClose(quint32 window);
    // The top-level client windows the window manager manages.
    QList<quint32> ClientWindows();
    // The first managed window with this title, 0 when none.
    quint32 ClientWindow(const QString &title);
    // The client area in root coordinates; an empty rectangle when unknown.
    QRect ClientGeometry(quint32 window);
    // The frame the window manager put around the window (left, top, right,
    // bottom), null until it has framed it.
    QMargins FrameExtents(quint32 window);
    bool IsViewable(quint32 window);
    // Whether a window manager has taken charge of the display and handles
    // windows.
    bool WindowManagerRuns();
    bool HasProperty(quint32 window, const char *property);
    // The managed windows from the bottom of the stack to its top, and the
    // one with the focus (0 when none).
    QList<quint32> Stacking();
    quint32 ActiveWindow();
    // The window WM_TRANSIENT_FOR names, 0 when none.
    quint32 TransientFor(quint32 window);
    // Minimised (iconic, as the window manager keeps it).
    bool IsIconic(quint32 window);

    // Through the window manager, as a user would: the frame's top-left
    // corner to `frameTopLeft`, and a click on the close button.
    void MoveFrame(quint32 window, QPoint frameTopLeft);
    void Close(quint32 window);
    void Minimise(quint32 window);
    // Brings the window back and to the front, as a click on its taskbar
    // button does.
    void Activate(quint32 window);

private:
    quint32 Atom(const char *name);
    QByteArray AtomName(quint32 atom);
    QByteArray Property(quint32 window, const char *property, quint8 *format = nullptr);
    void SendToRoot(quint32 window, const char *message, const quint32 (&data)[5]);

    xcb_connection_t *connection_ = nullptr;
    quint32 root_ = 0;
};

// A virtual X server of its own with a window manager (openbox) on it, so
// that a test sees the program the way a desktop user does. Both stop with
// the object.
class PrivateDesktop
{
public:
    PrivateDesktop() = default;
    ~PrivateDesktop();

    // False, with the reason in Why(), when either cannot be started here.
    bool Start(QSize screen);
    const QString &Why() const { return why_; }
    // As for $DISPLAY (":12").
    QByteArray Display() const { return display_; }
    XDisplay &X() { return *x_; }
    bool WindowManagerRuns() const { return windowManager_.state() == QProcess::Running; }

private:
    QProcess server_;
    QProcess windowManager_;
    QByteArray display_;
    QString why_;
    QTemporaryDir home_;
    std::unique_ptr<XDisplay> x_;
};
