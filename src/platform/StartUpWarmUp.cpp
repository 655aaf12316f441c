#include "platform/StartUpWarmUp.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTextLayout>
#include <algorithm>
#include <utility>
#include <link.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>
#include <vector>

#include "platform/Cursors.h"
#include "platform/QiApplication.h"

namespace {

// Where no session bus is known, the bus library starts a child process
// to look for one, while the first widgets are made. The sanitizers'
// allocator is not safe across a fork made while another thread allocates
// (the child can hang, and the start with it), so sanitizer builds keep
// only the warm-up that allocates nothing once the application is there:
// the code pages, and the font configuration, done before the first window
// is made, as before.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kThreadsBesideTheWindow = false;
#elif defined(__has_feature)
constexpr bool kThreadsBesideTheWindow = !__has_feature(address_sanitizer);
#else
constexpr bool kThreadsBesideTheWindow = true;
#endif

struct CodeRange
{
    unsigned long start, end;
};

// The code segments of the program and the libraries loaded with it, as the
// dynamic loader lists them: taken before any other thread runs, while no
// library is being loaded, and within what each file holds (reading a page
// past a file's end raises a signal).
int AddCodeSegments(dl_phdr_info *object, size_t, void *data)
{
    auto *ranges = static_cast<std::vector<CodeRange> *>(data);
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = object->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) && (segment.p_flags & PF_R) && segment.p_filesz)
            ranges->push_back({object->dlpi_addr + segment.p_vaddr, object->dlpi_addr + segment.p_vaddr + segment.p_filesz});
    }
    return 0;
}

std::vector<CodeRange> LibraryCode()
{
    std::vector<CodeRange> ranges;
    dl_iterate_phdr(AddCodeSegments, &ranges);
    return ranges;
}

// Reads one byte of every page, which maps it. The libraries loaded with
// the program stay loaded until it ends.
void TouchPages(const std::vector<CodeRange> &ranges)
{
    const unsigned long page = ::sysconf(_SC_PAGESIZE);
    unsigned sum = 0;
    for (const CodeRange &range : ranges) {
        for (unsigned long at = range.start & ~(page - 1); at < range.end; at += page)
            sum += *reinterpret_cast<const volatile unsigned char *>(std::max(at, range.start));
    }
    (void)sum;
}

void Join(std::thread &thread)
{
    if (thread.joinable())
        thread.join();
}

} // namespace

StartUpWarmUp *StartUpWarmUp::current_ = nullptr;

// Fontconfig's initialisation is thread-safe: when the toolkit asks for it
// it finds the configuration loaded (or loads it itself, if this thread has
// not got that far).
StartUpWarmUp::StartUpWarmUp() : code_(TouchPages, LibraryCode()), fonts_([] { FcInit(); })
{
    current_ = this;
    qAddPreRoutine(&StartUpWarmUp::OnceConnected);
}

// The application object runs this as soon as it has its connection to the
// display, before it goes on with the rest of its set-up; the main thread
// needs its first text a few milliseconds later.
void StartUpWarmUp::OnceConnected()
{
    // Once: an application object made again would run it again.
    StartUpWarmUp *const warmUp = std::exchange(current_, nullptr);
    if (!warmUp || !kThreadsBesideTheWindow)
        return;
    // The accessibility bridge asks for the session bus while the first
    // widgets are made and waits for it; connected (or found missing) here,
    // it is ready by then or sooner.
    warmUp->bus_ = std::thread([] { QDBusConnection::sessionBus(); });
    // The line is laid out once the font configuration has been read.
    warmUp->fonts_ = std::thread([configuration = std::move(warmUp->fonts_)]() mutable {
        Join(configuration);
        QTextLayout layout(QStringLiteral("RGB 調色 #FF00ff 0123456789"), QiApplication::InterfaceFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    });
}

void StartUpWarmUp::AfterApplication()
{
    if (kThreadsBesideTheWindow)
        PreparePickCursor();
    else
        Join(fonts_);
}

void StartUpWarmUp::Finish()
{
    current_ = nullptr;
    Join(code_);
    Join(fonts_);
    Join(bus_);
    FinishPickCursor();
}
