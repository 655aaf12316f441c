// The colour-blind view's whole-picture conversion with a 12-megapixel
// photo, against floors timed in the same run. Needs an X server
// (xvfb-run); exits 1 when a figure is beyond its bound.
//
// 1. The simulation step on every core: at least 5 times as fast as on one.
// 2. A JPEG converted to a BMP file through the window, from its start
//    button to "轉換完成": at most 1.5 times libjpeg's own decode of the file
//    plus writing as many bytes as the BMP file has.
// 3. During the conversion a 10 ms timer on the GUI thread is never more
//    than 50 ms late.
// 4. A stop, while the pixels are simulated or the file is written, takes
//    hold within 100 ms.
// The conversion's own steps (decoding, simulating, writing) are reported
// one by one besides.
//
//   bench_blindconversion                  all figures
//   bench_blindconversion --megapixels N   the photo's size (default 12, 4:3)
#include <QComboBox>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>

#include "app/Unit1.h"
#include "helpers/Bounds.h"
#include "helpers/GuiTiming.h"
#include "helpers/Photo.h"
#include "platform/core/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/PictureFile.h"
#include "platform/Widgets.h"
#include "tools/BlindConversion.h"
#include "tools/frmBlind.h"

namespace {

constexpr int kRuns = 5;
const QString kDone = QStringLiteral("轉換完成");

// Answers every box at once; the last text tells how the conversion ended.
class Answers final : public MessageBoxService
{
public:
    int Show(const QString &text, const QString &, int flags) override
    {
        last = text;
        ++shown;
        return (flags & MB_BUTTONMASK) == MB_YESNO ? IDYES : IDOK;
    }
    QString last;
    int shown = 0;
};

double Ms(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// The floor's writing: as many bytes as a 24-bit BMP file of the picture,
// through the same writer in chunks of 1 MB, without making them.
double WriteSameBytesMs(const QString &path, qint64 bytes)
{
    static const QByteArray chunk(1 << 20, '\x5A');
    QElapsedTimer clock;
    clock.start();
    AtomicFileWriter file(path);
    bool ok = file.Open();
    for (qint64 left = bytes; ok && left > 0; left -= chunk.size())
        ok = file.Write(QByteArrayView(chunk).first(std::min<qint64>(left, chunk.size())));
    ok = ok && file.Commit();
    return ok ? Ms(clock) : -1;
}

// The conversion's simulation step: the pixels simulated and laid out as the
// file holds them.
double SimulateMs(const QImage &picture, int threads, TBmp24Rows &rows)
{
    QImage copy = picture;
    copy.detach();
    std::atomic<bool> stop{false};
    std::atomic<qint64> done{0};
    QElapsedTimer clock;
    clock.start();
    SimulatePicture(copy, 1, threads, stop, done, &rows);
    return Ms(clock);
}

// Runs the event loop until `done` holds.
void WaitUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A conversion of the photo stopped as it simulates, or as it writes: the
// time the stop takes to return.
double StopMs(const QString &photo, const QString &target, bool whileWriting)
{
    TBlindConversion conversion;
    conversion.Start(photo, 1);
    if (whileWriting) {
        WaitUntil([&] { return conversion.Stage() != TBlindConversion::TStage::Loading
                               && conversion.Stage() != TBlindConversion::TStage::Simulating; });
        conversion.Write(target);
    } else {
        // Until the first rows are done: no event tells of them.
        while (conversion.Running() && conversion.Percent() == 0) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    }
    QElapsedTimer clock;
    clock.start();
    conversion.Stop();
    return Ms(clock);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home, runtime, files;
    qputenv("QICAIXIA_HOME", home.path().toLocal8Bit());
    // A program running beside holds the single-instance lock of the usual
    // runtime folder.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    TimedApplication app(argc, argv);
    double megapixels = 12;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--megapixels")
            megapixels = QByteArray(argv[i + 1]).toDouble();
    const int width = int(std::lround(std::sqrt(megapixels * 1e6 * 4 / 3)));
    const int height = width * 3 / 4;
    const qint64 bmpBytes = 54 + qint64((width * 3 + 3) / 4 * 4) * height;
    const int cores = std::max(1, QThread::idealThreadCount());

    const QString photo = files.filePath(QStringLiteral("photo.jpg"));
    const QString target = files.filePath(QStringLiteral("seen.bmp"));
    const QString sameBytes = files.filePath(QStringLiteral("bytes.bin"));
    {
        QImageWriter writer(photo, "jpg");
        writer.setQuality(90);
        if (!writer.write(PhotoLike(width, height))) {
            std::printf("could not write the photo\n");
            return 2;
        }
    }
    std::printf("photo: %d x %d (%.1f megapixels), %.1f MB JPEG, %.1f MB BMP; %d cores\n", width, height,
                width * double(height) / 1e6, QFile(photo).size() / 1048576.0, bmpBytes / 1048576.0, cores);

    Answers answers;
    MessageBoxServiceScope boxes(&answers);
    TMainForm form;
    MainForm = &form;
    form.N22Click();
    TBlindForm *view = BlindForm;
    view->Edit1->setText(photo);
    view->Edit2->setText(target);
    view->ComboBox1->setCurrentIndex(0);
    TimerWatch watch;

    // The floors and the conversion take turns, so that all meet the same
    // load of the machine; each figure is the best of its runs.
    double decodeFloorMs = 1e9, writeFloorMs = 1e9, conversionMs = 1e9, worstLateMs = 0, longestEventMs = 0;
    double loadMs = 1e9, oneThreadMs = 1e9, everyCoreMs = 1e9, writeMs = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        decodeFloorMs = std::min(decodeFloorMs, PlainDecodeMs(photo));
        writeFloorMs = std::min(writeFloorMs, WriteSameBytesMs(sameBytes, bmpBytes));
        QCoreApplication::processEvents();

        QFile::remove(target);
        const int shown = answers.shown;
        watch.Start();
        app.longestMs = 0;
        QElapsedTimer clock;
        clock.start();
        view->SpeedButton3->click();
        WaitUntil([&] { return answers.shown > shown; });
        conversionMs = std::min(conversionMs, Ms(clock));
        watch.Stop();
        worstLateMs = std::max(worstLateMs, watch.worstMs);
        longestEventMs = std::max(longestEventMs, app.longestMs);
        if (answers.last != kDone) {
            std::printf("the conversion said: %s\n", qPrintable(answers.last));
            return 2;
        }

        clock.start();
        const QImage picture = LoadPictureFile(photo).Picture;
        loadMs = std::min(loadMs, Ms(clock));
        TBmp24Rows rows(picture.width(), picture.height());
        oneThreadMs = std::min(oneThreadMs, SimulateMs(picture, 1, rows));
        everyCoreMs = std::min(everyCoreMs, SimulateMs(picture, cores, rows));
        clock.start();
        SaveBmp24(rows, target, nullptr);
        writeMs = std::min(writeMs, Ms(clock));
    }
    double stopSimulatingMs = 0, stopWritingMs = 0;
    for (int run = 0; run < kRuns; ++run) {
        stopSimulatingMs = std::max(stopSimulatingMs, StopMs(photo, target, false));
        stopWritingMs = std::max(stopWritingMs, StopMs(photo, target, true));
    }

    std::printf("the conversion's steps: decode %.1f ms, simulate %.1f ms on one thread and %.1f ms on %d, "
                "write %.1f ms\n",
                loadMs, oneThreadMs, everyCoreMs, cores, writeMs);
    std::printf("floor: libjpeg alone %.1f ms + writing as many bytes %.1f ms = %.1f ms\n", decodeFloorMs,
                writeFloorMs, decodeFloorMs + writeFloorMs);
    bool ok = true;
    ok &= ReportAtLeast("simulation: one thread's time over every core's", oneThreadMs / everyCoreMs, 5, "x");
    ok &= Report("conversion, start to \"轉換完成\", over the floor", conversionMs / (decodeFloorMs + writeFloorMs), 1.5,
                 "x");
    std::printf("%-58s %9.1f ms\n", "conversion, start to \"轉換完成\"", conversionMs);
    ok &= Report("latest 10 ms timer tick while converting", worstLateMs, 50, "ms");
    std::printf("longest event on the GUI thread while converting: %.1f ms\n", longestEventMs);
    ok &= Report("stop while simulating (slowest)", stopSimulatingMs, 100, "ms");
    ok &= Report("stop while writing (slowest)", stopWritingMs, 100, "ms");
    delete view;
    return ok ? 0 : 1;
}
