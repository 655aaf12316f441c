// The image colour picker with a large photo, against floors timed in the
// same run. Needs an X server (xvfb-run); exits 1 when a figure is beyond
// its bound.
//
// 1. A 24-megapixel JPEG from the open command to the first paint at zoom
//    1: at most 1.25 times libjpeg's own decode of the same file (read and
//    decoded to RGB rows, nothing else) plus 30 ms.
// 2. While the picture loads, a 10 ms timer on the GUI thread is never
//    more than 50 ms late.
// 3. A repaint of a 1280 x 960 view at zoom 10 at the far corner of the
//    picture: at most 20 ms, and at most 32 MB more memory than at zoom 1.
//
//   bench_imgpick                  all figures
//   bench_imgpick --megapixels N   the photo's size (default 24, 3:2)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Unit1.h"
#include "helpers/Bounds.h"
#include "helpers/GuiTiming.h"
#include "helpers/Photo.h"
#include "helpers/ProcessMemory.h"
#include "platform/FileDialogs.h"
#include "platform/PictureView.h"
#include "tools/frmImgPick.h"

namespace {

constexpr int kRuns = 5;
constexpr int kRepaints = 20;
const QSize kView(1280, 960);

class OneAnswer final : public FileDialogService
{
public:
    explicit OneAnswer(QString path) : path_(std::move(path)) {}
    QString Choose(const FileDialogRequest &) override { return path_; }

private:
    QString path_;
};

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("QICAIXIA_HOME", home.path().toLocal8Bit());
    TimedApplication app(argc, argv);
    double megapixels = 24;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--megapixels")
            megapixels = QByteArray(argv[i + 1]).toDouble();
    const int width = int(std::lround(std::sqrt(megapixels * 1e6 * 3 / 2)));
    const int height = width * 2 / 3;

    const QString path = home.filePath(QStringLiteral("photo.jpg"));
    {
        QImageWriter writer(path, "jpg");
        writer.setQuality(90);
        if (!writer.write(PhotoLike(width, height))) {
            std::printf("could not write the photo\n");
            return 2;
        }
    }
    std::printf("photo: %d x %d (%.1f megapixels), %.1f MB JPEG\n", width, height, width * double(height) / 1e6,
                QFile(path).size() / 1048576.0);

    TMainForm form;
    MainForm = &form;
    form.show();
    OneAnswer answer(path);
    FileDialogServiceScope dialogs(&answer);
    form.N55Click();
    TImgPick *picker = ImgPick;
    // The view 1280 x 960 once the scroll bars show.
    picker->show();
    QCoreApplication::processEvents();
    picker->resize(picker->size() + kView - picker->ScrollBox1->maximumViewportSize()
                   + QSize(picker->ScrollBox1->verticalScrollBar()->sizeHint().width(),
                           picker->ScrollBox1->horizontalScrollBar()->sizeHint().height()));
    PaintCounter counter;
    picker->Image1->installEventFilter(&counter);
    TimerWatch watch;

    // The floor and the picker take turns, so that both meet the same load
    // of the machine.
    double floorMs = 1e9, firstPaintMs = 1e9, worstLateMs = 0, longestEventMs = 0;
    for (int run = 0; run < kRuns; ++run) {
        floorMs = std::min(floorMs, PlainDecodeMs(path));
        QCoreApplication::processEvents();
        watch.Start();
        app.longestMs = 0;
        QElapsedTimer clock;
        clock.start();
        picker->SpeedButton1Click();
        while (picker->Loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const int paints = counter.paints;
        while (counter.paints == paints)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        firstPaintMs = std::min(firstPaintMs, clock.nsecsElapsed() / 1e6);
        watch.Stop();
        worstLateMs = std::max(worstLateMs, watch.worstMs);
        longestEventMs = std::max(longestEventMs, app.longestMs);
    }
    if (picker->ImageBuffer.width() != width) {
        std::printf("the picture was not shown\n");
        return 2;
    }

    auto repaintMs = [&] {
        double worst = 0;
        for (int i = 0; i < kRepaints; ++i) {
            QElapsedTimer clock;
            clock.start();
            picker->Image1->repaint();
            worst = std::max(worst, clock.nsecsElapsed() / 1e6);
        }
        return worst;
    };
    const QSize view = picker->ScrollBox1->viewport()->size();
    repaintMs();
    const double zoomOneMb = CurrentMegabytes();
    for (int i = 1; i < TImgPick::kMaxZoom; ++i)
        picker->SpeedButton4Click();
    QCoreApplication::processEvents();
    picker->ScrollBox1->horizontalScrollBar()->setValue(picker->ScrollBox1->horizontalScrollBar()->maximum());
    picker->ScrollBox1->verticalScrollBar()->setValue(picker->ScrollBox1->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const int paintsBefore = counter.paints;
    const double zoomTenMs = repaintMs();
    if (counter.paints - paintsBefore != kRepaints) {
        std::printf("the view was not repainted\n");
        return 2;
    }
    const double zoomTenMb = CurrentMegabytes();

    std::printf("view: %d x %d, zoom %s, scrolled to %d, %d of %d x %d\n", view.width(), view.height(),
                qPrintable(picker->LabelZoom->text()), picker->ScrollBox1->horizontalScrollBar()->value(),
                picker->ScrollBox1->verticalScrollBar()->value(), picker->Image1->width(), picker->Image1->height());
    std::printf("libjpeg alone: %.1f ms\n", floorMs);
    bool ok = true;
    ok &= Report("open to first paint at zoom 1", firstPaintMs, 1.25 * floorMs + 30, "ms");
    ok &= Report("latest 10 ms timer tick while loading", worstLateMs, 50, "ms");
    std::printf("longest event on the GUI thread while loading: %.1f ms\n", longestEventMs);
    ok &= Report("repaint at zoom 10, far corner (slowest of 20)", zoomTenMs, 20, "ms");
    std::printf("memory: %.1f MB at zoom 1, %.1f MB at zoom 10\n", zoomOneMb, zoomTenMb);
    ok &= Report("memory at zoom 10 beyond zoom 1", zoomTenMb - zoomOneMb, 32, "MB");
    delete picker;
    return ok ? 0 : 1;
}
