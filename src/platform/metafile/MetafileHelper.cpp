// qicaixia-metafile: draws one WMF or EMF picture in a process of its own
// (the arguments and the answer are described in platform/MetafileProtocol.h).
//
// A metafile is outside input, and the player follows the offsets, counts
// and sizes it finds in it: whatever a file does to the player ends with
// this process, which the program can stop at any time. The process keeps
// to the processor time, the clock time and the address space it is given,
// and ends when the program does.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/MetafileProtocol.h"
#include "platform/PictureFile.h"
#include "platform/metafile/MetafilePlayer.h"

namespace {

void LimitResources(rlim_t seconds, rlim_t megabytes)
{
    const rlimit cpu{seconds, seconds};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit memory{megabytes << 20, megabytes << 20};
    setrlimit(RLIMIT_AS, &memory);
    // A crash leaves no core file behind.
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    // The clock: twice the processor time, as the program waits.
    alarm(unsigned(2 * seconds + 2));
}

QByteArray ReadAll(FILE *in)
{
    QByteArray bytes;
    char block[65536];
    for (size_t n; (n = fread(block, 1, sizeof block, in)) > 0;)
        bytes.append(block, qsizetype(n));
    return bytes;
}

bool WriteAll(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = write(STDOUT_FILENO, data, size_t(size));
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

int Answer(const QImage &picture)
{
    const quint32 head[3] = {kMetafileAnswerMagic, quint32(picture.width()), quint32(picture.height())};
    if (!WriteAll(reinterpret_cast<const char *>(head), sizeof head))
        return kMetafileDamaged;
    // RGB32 rows have no padding: the pixels are one block.
    if (!WriteAll(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes()))
        return kMetafileDamaged;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != kMetafileHelperArguments + 1)
        return kMetafileUsage;
    // Gone with the program, also when it is killed; it may have gone before
    // this could be asked for.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const long long parent = std::atoll(argv[4]);
    if (parent <= 0 || getppid() != pid_t(parent))
        return kMetafileUsage;
    const long long pixelLimit = std::atoll(argv[1]);
    const long long seconds = std::atoll(argv[2]);
    const long long megabytes = std::atoll(argv[3]);
    if (pixelLimit <= 0 || seconds <= 0 || megabytes <= 0)
        return kMetafileUsage;
    LimitResources(rlim_t(seconds), rlim_t(megabytes));

    // A file that needs more memory than the cap allows is too large.
    try {
        const QByteArray bytes = ReadAll(stdin);
        // Text needs the font database, which needs an application object;
        // no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int appArgc = 1;
        QGuiApplication app(appArgc, argv);
        const TPictureResult result = PlayMetafile(bytes, pixelLimit);
        if (!result.Ok())
            return result.Refusal == TPictureRefusal::TooLarge ? kMetafileTooLarge : kMetafileDamaged;
        return Answer(result.Picture);
    } catch (const std::bad_alloc &) {
        return kMetafileTooLarge;
    }
}
