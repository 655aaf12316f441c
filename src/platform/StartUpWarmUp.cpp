#include "platform/StartUpWarmUp.h"

#include <QCoreApplication>
#include <QTextLayout>
#include <algorithm>
#include <link.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>
#include <vector>

#include "platform/Cursors.h"
#include "platform/QiApplication.h"

namespace {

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
    if (!current_)
        return;
    Join(current_->fonts_);
    current_->fonts_ = std::thread([] {
        QTextLayout layout(QStringLiteral("RGB 調色 #FF00ff 0123456789"), QiApplication::InterfaceFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    });
}

void StartUpWarmUp::AfterApplication()
{
    PreparePickCursor();
}

void StartUpWarmUp::Finish()
{
    current_ = nullptr;
    Join(code_);
    Join(fonts_);
    FinishPickCursor();
}
