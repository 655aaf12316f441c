#include "tools/BlindConversion.h"

#include <QThread>
#include <algorithm>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/core/ColorConvert.h"
#include "platform/PictureFile.h"

namespace {

// Rows a thread takes at a time: few enough that a stop is seen within a
// fraction of a millisecond even in the widest picture.
constexpr int kRowsPerTake = 4;

// Only BMP and JPEG files are converted, whatever their names say.
QString RefusalOf(const TPictureResult &result)
{
    if (result.Ok() && result.Format != TPictureFormat::Bmp && result.Format != TPictureFormat::Jpeg)
        return TPictureResult::Refused(TPictureRefusal::Damaged).Reason();
    return result.Reason();
}

} // namespace

void SimulatePicture(QImage &picture, TBlindKind kind, int threads, const std::atomic<bool> &stop,
                     std::atomic<qint64> &pixelsDone, TBmp24Rows *packed)
{
    const int width = picture.width(), height = picture.height();
    // Detached here, once: the threads below only write into the rows.
    uchar *const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    // On a line of its own: the threads write it, and nothing they read in
    // the pixel loop may share it.
    alignas(64) std::atomic<int> nextRow{0};
    // Each thread has its own copy of what the pixel loop reads. Were these
    // read through references into this frame, every pixel written beside
    // them here (the calling thread takes rows too) would take the line away
    // from the other cores.
    const auto work = [width, height, bits, stride, kind, packed, &nextRow, &stop, &pixelsDone] {
        while (!stop.load(std::memory_order_relaxed)) {
            const int first = nextRow.fetch_add(kRowsPerTake, std::memory_order_relaxed);
            if (first >= height)
                return;
            const int last = std::min(height, first + kRowsPerTake);
            for (int y = first; y < last; ++y) {
                auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
                for (int x = 0; x < width; ++x) {
                    TColor seen;
                    line[x] = ToQRgb(SimulateColorBlind(seen, FromQRgb(line[x]), kind));
                }
                if (packed)
                    packed->SetRow(y, line);
            }
            pixelsDone.fetch_add(qint64(last - first) * width, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break;  // the threads there are do all the rows
        }
    }
    work();
    for (std::thread &helper : helpers)
        helper.join();
}

// One conversion, shared by the owner and the threads working for it, so a
// read that outlives the owner still has it.
struct TBlindConversion::TRun
{
    std::mutex mutex;
    TBlindConversion *owner;  // null once the owner has let go
    std::atomic<bool> stop{false};
    std::atomic<qint64> pixelsDone{0};
    qint64 total = 0;
    TBlindKind kind = 0;
    int threads = 1;
    QString target;
    // The threads' while they run, the owner's between stages.
    QImage picture;
    std::unique_ptr<TBmp24Rows> rows;  // the file's pixels, from the simulation
    QString error;
    bool written = false;

    explicit TRun(TBlindConversion *o) : owner(o) {}

    // The stage's end reaches the owner on its thread, unless it has let go.
    void Ended(const std::shared_ptr<TRun> &self, void (TBlindConversion::*handler)(const std::shared_ptr<TRun> &))
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!owner)
            return;
        TBlindConversion *to = owner;
        QMetaObject::invokeMethod(to, [to, self, handler] { (to->*handler)(self); }, Qt::QueuedConnection);
    }

    void LetGo()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        owner = nullptr;
    }
};

TBlindConversion::TBlindConversion(int threads, QObject *parent)
    : QObject(parent)
    , FThreads(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()))
{
}

TBlindConversion::~TBlindConversion()
{
    Stop();
}

bool TBlindConversion::Running() const
{
    return FStage == TStage::Loading || FStage == TStage::Simulating || FStage == TStage::Simulated
        || FStage == TStage::Writing;
}

int TBlindConversion::Percent() const
{
    if (FStage == TStage::Simulated || FStage == TStage::Writing || FStage == TStage::Written)
        return 100;
    if (!FRun || FRun->total <= 0)
        return 0;
    return int(FRun->pixelsDone.load(std::memory_order_relaxed) * 100 / FRun->total);
}

void TBlindConversion::Start(const QString &source, TBlindKind kind)
{
    Stop();
    FRun = std::make_shared<TRun>(this);
    FRun->kind = kind;
    FRun->threads = FThreads;
    FStage = TStage::Loading;
    FError.clear();
    LoadPictureInBackground(source, kDefaultPixelLimit, this, [this, run = FRun](const TPictureResult &result) {
        Loaded(run, result);
    });
}

void TBlindConversion::Loaded(const std::shared_ptr<TRun> &run, const TPictureResult &result)
{
    if (run != FRun)
        return;
    if (const QString refusal = RefusalOf(result); !refusal.isEmpty()) {
        End(TStage::LoadFailed, refusal);
        return;
    }
    run->picture = result.Picture;
    run->total = qint64(run->picture.width()) * run->picture.height();
    run->rows = std::make_unique<TBmp24Rows>(run->picture.width(), run->picture.height());
    if (run->rows->Width() == 0) {
        End(TStage::LoadFailed, TPictureResult::Refused(TPictureRefusal::TooLarge).Reason());
        return;
    }
    FStage = TStage::Simulating;
    // The result's own reference to the pixels goes once this call has
    // returned; started after that, the simulation works on the only one
    // and writes into it without a copy.
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            if (run == FRun)
                StartWorker([](TRun &r) {
                    SimulatePicture(r.picture, r.kind, r.threads, r.stop, r.pixelsDone, r.rows.get());
                });
        },
        Qt::QueuedConnection);
}

void TBlindConversion::Write(const QString &target)
{
    if (FStage != TStage::Simulated)
        return;
    FRun->target = target;
    FStage = TStage::Writing;
    StartWorker([](TRun &r) { r.written = SaveBmp24(*r.rows, r.target, &r.error, &r.stop); }, true);
}

void TBlindConversion::StartWorker(void (*work)(TRun &run), bool lastStage)
{
    // The stage before ended long ago; its thread is gone or nearly so.
    if (FWorker.joinable())
        FWorker.join();
    try {
        FWorker = std::thread([run = FRun, work, lastStage] {
            work(*run);
            run->Ended(run, &TBlindConversion::WorkerEnded);
            // Handing back tens of megabytes takes a while: after the owner
            // has heard of the end, and off its thread.
            if (lastStage) {
                run->picture = QImage();
                run->rows.reset();
            }
        });
    } catch (const std::system_error &e) {
        End(FStage == TStage::Writing ? TStage::WriteFailed : TStage::LoadFailed, QString::fromLocal8Bit(e.what()));
    }
}

void TBlindConversion::WorkerEnded(const std::shared_ptr<TRun> &run)
{
    // The thread is joined later: waiting here for it to end would hold the
    // owner's thread while a busy machine gets round to it.
    if (run != FRun)
        return;
    if (FStage == TStage::Simulating) {
        FStage = TStage::Simulated;
        Q_EMIT StageEnded();
    } else if (run->written) {
        End(TStage::Written);
    } else {
        End(TStage::WriteFailed, run->error);
    }
}

void TBlindConversion::End(TStage stage, const QString &error)
{
    FRun->LetGo();
    FRun.reset();
    FStage = stage;
    FError = error;
    Q_EMIT StageEnded();
}

void TBlindConversion::Stop()
{
    if (FRun)
        FRun->stop = true;
    if (FWorker.joinable())
        FWorker.join();
    if (!FRun)
        return;
    FRun->LetGo();
    FRun.reset();
    FStage = TStage::Stopped;
}
