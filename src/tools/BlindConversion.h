#pragma once
#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

#include "core/Unit_blind.h"

class TBmp24Rows;
struct TPictureResult;

// Simulates one colour-vision deficiency on every pixel of a Format_RGB32
// picture, in place, on `threads` threads (1 or more) taking rows as they
// come. Looks at `stop` between rows and leaves the rest as it is once it is
// true; `pixelsDone` grows by each finished row's width. With `packed` (of
// the picture's size) each simulated row also goes there, while it is fresh
// in the cache, ready for the file.
void SimulatePicture(QImage &picture, TBlindKind kind, int threads, const std::atomic<bool> &stop,
                     std::atomic<qint64> &pixelsDone, TBmp24Rows *packed = nullptr);

// A whole-picture conversion of the colour-blind view, kept off the GUI
// thread: the source is read and decoded in the background (through the
// picture file service), its pixels simulated on all cores, and the result
// written as a 24-bit BMP file once the owner, told that the pixels are
// done, hands over the target. Each stage ends with StageEnded() on the
// owner's thread.
//
// Stop() takes effect within a row: it waits for the simulating and writing
// threads, which never write a file once it returns. A read still under way
// is left to finish on its own; its picture is dropped.
class TBlindConversion : public QObject
{
    Q_OBJECT
public:
    enum class TStage
    {
        Idle,
        Loading,
        Simulating,
        Simulated,  // waits for Write()
        Writing,
        Written,
        LoadFailed,   // the source is no picture we convert; Error() says why
        WriteFailed,  // Error() says why; any old target is as it was
        Stopped,
    };

    // `threads` 0: one a core.
    explicit TBlindConversion(int threads = 0, QObject *parent = nullptr);
    ~TBlindConversion() override;

    // Reads a BMP or JPEG source and simulates `kind` on it.
    void Start(const QString &source, TBlindKind kind);
    // Writes the simulated picture; only at stage Simulated.
    void Write(const QString &target);
    void Stop();

    TStage Stage() const { return FStage; }
    bool Running() const;
    // Whole per cent of the pixels simulated, 0..100; 0 once stopped or failed.
    int Percent() const;
    // Why it failed, in the user's words.
    const QString &Error() const { return FError; }

Q_SIGNALS:
    void StageEnded();

private:
    struct TRun;

    void Loaded(const std::shared_ptr<TRun> &run, const TPictureResult &result);
    void WorkerEnded(const std::shared_ptr<TRun> &run);
    void StartWorker(void (*work)(TRun &run), bool lastStage = false);
    void End(TStage stage, const QString &error = QString());

    int FThreads;
    TStage FStage = TStage::Idle;
    QString FError;
    std::shared_ptr<TRun> FRun;
    std::thread FWorker;
};
