// WMF and EMF pictures through the loader, the helper process included, as
// the image colour picker opens them. Each case runs in a process of its
// own, so that the helper's peak memory (the largest of the process's
// children) is that case's alone. Exits 1 when a figure is beyond its
// bound: the helper's peak memory beyond the cap the program gives it, or
// a picture refused that should be drawn (or drawn that should be refused).
//
//   emf2500      a diagram EMF of 2,500 records (1000 x 750): the median of 7 loads,
//                and of 7 runs of the player in this process (its drawing alone)
//   wmf1400      a diagram WMF of 1,400 records (1000 x 750): the same
//   pixels3m     a WMF of 3 million pixel records (2000 x 1500, 42 MB): one load
//   pixels9m     a WMF of 9 million pixel records (3000 x 3000, 126 MB): one load
//   pixels9m-cap the same file, the helper run with a 160 MB cap: refused
//                as too large, within the cap
//
//   bench_metafile                 every case
//   bench_metafile --case NAME     one case
//   bench_metafile --case NAME --save FILE   also writes the picture (PNG)
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "helpers/Bounds.h"
#include "helpers/MetafileSamples.h"
#include "platform/MetafileProtocol.h"
#include "platform/PictureDecoders.h"
#include "platform/metafile/MetafileFrame.h"
#include "platform/metafile/MetafilePlayer.h"

namespace {

constexpr qint64 kCappedMegabytes = 160;

struct Case
{
    const char *name;
    int runs;
    QByteArray (*make)();
    bool capped = false;
};

const Case kCases[] = {
    {"emf2500", 7, [] { return metafile_samples::DiagramEmf(2500); }},
    {"wmf1400", 7, [] { return metafile_samples::DiagramWmf(1400); }},
    {"pixels3m", 1, [] { return metafile_samples::PixelWmf(2000, 1500); }},
    {"pixels9m", 1, [] { return metafile_samples::PixelWmf(3000, 3000); }},
    {"pixels9m-cap", 1, [] { return metafile_samples::PixelWmf(3000, 3000); }, true},
};

double ChildrenPeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The helper run as the program runs it, but with a cap of its own: its
// exit status.
int RunCapped(const QByteArray &file, const TMetafileFrame &frame, qint64 megabytes)
{
    QProcess helper;
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start(QStringLiteral(QICAIXIA_METAFILE_HELPER),
                 {QString::number(kDefaultPixelLimit), QString::number(60), QString::number(megabytes),
                  QString::number(QCoreApplication::applicationPid())});
    helper.waitForStarted();
    helper.write(file.first(frame.Length));
    helper.closeWriteChannel();
    while (helper.state() != QProcess::NotRunning) {
        helper.waitForReadyRead(100);
        helper.readAllStandardOutput();
    }
    return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
}

int RunCase(const Case &c, const QString &save)
{
    const QByteArray file = c.make();
    TMetafileFrame frame;
    ReadMetafileFrame(file, kDefaultPixelLimit, frame);
    const double cap =
        c.capped ? double(kCappedMegabytes) : double(MetafileHelperMegabytes(frame.Width, frame.Height, frame.Length));
    std::vector<double> times;
    TPictureResult result;
    int exitCode = 0;
    for (int run = 0; run < c.runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        if (c.capped)
            exitCode = RunCapped(file, frame, kCappedMegabytes);
        else
            result = DecodeMetafile(file, PictureFormatOf(file), kDefaultPixelLimit);
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    QByteArray outcome;
    bool expected = true;
    if (c.capped) {
        expected = exitCode == kMetafileTooLarge;
        outcome = expected ? "refused as too large" : "exit status " + QByteArray::number(exitCode);
    } else {
        expected = result.Ok();
        outcome = result.Ok() ? QByteArray::number(result.Picture.width()) + " x "
                                    + QByteArray::number(result.Picture.height())
                              : "refused: " + result.Reason().toUtf8();
    }
    std::printf("%-12s %6.1f MB file %9.1f ms  %s\n", c.name, file.size() / 1048576.0, times[times.size() / 2],
                outcome.constData());
    if (c.runs > 1) {
        // The drawing alone, without the helper's start and the pixels' way
        // back.
        std::vector<double> drawing;
        for (int run = 0; run < c.runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            PlayMetafile(file, kDefaultPixelLimit);
            drawing.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(drawing.begin(), drawing.end());
        std::printf("  %s: the player in this process %9.1f ms\n", c.name, drawing[drawing.size() / 2]);
    }
    const bool withinCap = Report(qPrintable(QStringLiteral("  %1: the helper's peak memory").arg(QLatin1String(c.name))),
                                  ChildrenPeakMegabytes(), cap, "MB");
    if (!save.isEmpty() && result.Ok())
        result.Picture.save(save, "PNG");
    return withinCap && expected ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // The player's text needs the font database; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
