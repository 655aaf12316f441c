// WMF and EMF pictures through the loader, the helper process included, as
// the image colour picker opens them. Each case runs in a process of its
// own, so that the helper's peak memory (the largest of the process's
// children) is that case's alone.
//
//   emf2500    a diagram EMF of 2,500 records (1000 x 750): the median of 7 loads
//   wmf1400    a diagram WMF of 1,400 records (1000 x 750): the median of 7 loads
//   pixels3m   a WMF of 3 million pixel records (2000 x 1500, 42 MB): one load
//   pixels9m   a WMF of 9 million pixel records (3000 x 3000, 126 MB): one load
//
//   bench_metafile                 every case
//   bench_metafile --case NAME     one case
//   bench_metafile --case NAME --save FILE   also writes the picture (PNG)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "helpers/MetafileSamples.h"
#include "platform/PictureDecoders.h"

namespace {

struct Case
{
    const char *name;
    int runs;
    QByteArray (*make)();
};

const Case kCases[] = {
    {"emf2500", 7, [] { return metafile_samples::DiagramEmf(2500); }},
    {"wmf1400", 7, [] { return metafile_samples::DiagramWmf(1400); }},
    {"pixels3m", 1, [] { return metafile_samples::PixelWmf(2000, 1500); }},
    {"pixels9m", 1, [] { return metafile_samples::PixelWmf(3000, 3000); }},
};

double ChildrenPeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024.0;
}

int RunCase(const Case &c, const QString &save)
{
    const QByteArray file = c.make();
    const TPictureFormat format = PictureFormatOf(file);
    std::vector<double> times;
    TPictureResult result;
    for (int run = 0; run < c.runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        result = DecodeMetafile(file, format, kDefaultPixelLimit);
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const QByteArray outcome = result.Ok()
                             ? QByteArray::number(result.Picture.width()) + " x " + QByteArray::number(result.Picture.height())
                             : "refused: " + result.Reason().toUtf8();
    std::printf("%-10s %8.1f MB file  %9.1f ms  helper peak %7.1f MB  %s\n", c.name, file.size() / 1048576.0,
                times[times.size() / 2], ChildrenPeakMegabytes(), outcome.constData());
    if (!save.isEmpty() && result.Ok())
        result.Picture.save(save, "PNG");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype only = arguments.indexOf(QStringLiteral("--case"));
    const qsizetype save = arguments.indexOf(QStringLiteral("--save"));
    if (only > 0 && only + 1 < arguments.size()) {
        for (const Case &c : kCases)
            if (arguments[only + 1] == QLatin1String(c.name))
                return RunCase(c, save > 0 ? arguments.value(save + 1) : QString());
        std::fprintf(stderr, "no case %s\n", qPrintable(arguments[only + 1]));
        return 2;
    }
    int status = 0;
    for (const Case &c : kCases) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), QString::fromLatin1(c.name)});
        if (!one.waitForFinished(-1) || one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0)
            status = 1;
    }
    return status;
}
