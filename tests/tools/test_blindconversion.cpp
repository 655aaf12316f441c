// The whole-picture conversion without its window: every thread count gives
// each pixel its simulation, a stop before the start changes nothing, and a
// conversion stopped while it simulates writes nothing; one left to run goes
// through its stages to the file.
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>

#include "Eventually.h"
#include "PictureSamples.h"
#include "core/Unit_blind.h"
#include "core/Unit_maincolor.h"
#include "platform/core/ColorConvert.h"
#include "platform/PictureFile.h"
#include "tools/BlindConversion.h"

namespace {

TEST(BlindConversion, AnyNumberOfThreadsGivesEachPixelItsSimulation)
{
    // 37 by 23 does not split evenly among 3 or 8 threads, and 111-byte rows need padding in the
    // file layout.
    const QImage sample = SamplePicture(37, 23);
    for (int threads : {1, 3, 8}) {
        for (TBlindKind kind : {TBlindKind(1), TBlindKind(6), TBlindKind(8)}) {
            QImage picture = sample;
            std::atomic<bool> stop{false};
            std::atomic<qint64> done{0};
            TBmp24Rows rows(37, 23);
            // done counts finished pixels and must reach 37 * 23 = 851. The rows for the file are
            // filled in the same pass.
            SimulatePicture(picture, kind, threads, stop, done, &rows);
            EXPECT_EQ(done.load(), 37 * 23);
            // The rows laid out for the file hold the same pixels.
            TBmp24Rows expected(37, 23);
            for (int y = 0; y < 23; ++y)
                expected.SetRow(y, reinterpret_cast<const QRgb *>(picture.constScanLine(y)));
            EXPECT_EQ(rows.Bytes(), expected.Bytes());
            for (int y = 0; y < sample.height(); ++y)
                for (int x = 0; x < sample.width(); ++x) {
                    TColor seen;
                    ASSERT_EQ(picture.pixel(x, y), ToQRgb(SimulateColorBlind(seen, FromQRgb(sample.pixel(x, y)), kind)))
                        << threads << " threads, kind " << kind << " at " << x << "," << y;
                }
        }
    }
    // Stopped before it starts: nothing changes.
    QImage picture = sample;
    std::atomic<bool> stop{true};
    std::atomic<qint64> done{0};
    // A stop that is already set means no pixel is touched: done stays 0 and the picture equals
    // the sample. No rows are passed here.
    SimulatePicture(picture, 1, 4, stop, done);
    EXPECT_EQ(done.load(), 0);
    EXPECT_EQ(picture, sample);
}

TEST(BlindConversion, StoppedWhileSimulatingItWritesNothing)
{
    QTemporaryDir dir;
    // A large, uniform picture leaves time to stop while simulating, and any one pixel stands for
    // all of them.
    QImage big(1200, 1200, QImage::Format_RGB32);
    big.fill(qRgb(10, 200, 30));
    const QString source = dir.filePath(QStringLiteral("big.bmp"));
    ASSERT_TRUE(SaveBmp24(big, source, nullptr));
    const QString target = dir.filePath(QStringLiteral("out.bmp"));

    TBlindConversion conversion(2);
    int ended = 0;
    QObject::connect(&conversion, &TBlindConversion::StageEnded, [&] { ++ended; });
    // 3 is the kind, the same one used for the expected pixel at the end.
    conversion.Start(source, 3);
    // Start sets the Loading stage at once, before any work has run.
    EXPECT_EQ(conversion.Stage(), TBlindConversion::TStage::Loading);
    EXPECT_TRUE(conversion.Running());
    ASSERT_EVENTUALLY(conversion.Stage() != TBlindConversion::TStage::Loading);
    // Stop takes effect at once: stage Stopped, not running, percent 0.
    conversion.Stop();
    EXPECT_EQ(conversion.Stage(), TBlindConversion::TStage::Stopped);
    EXPECT_FALSE(conversion.Running());
    EXPECT_EQ(conversion.Percent(), 0);
    // Write after a stop does nothing, so after the pool drains there is still no file and the
    // stage stays Stopped.
    conversion.Write(target);  // too late: nothing to write
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(conversion.Stage(), TBlindConversion::TStage::Stopped);
    // The simulation may have ended before the stop, giving one StageEnded; none may follow the
    // stop.
    EXPECT_LE(ended, 1) << "at most the end of the simulation, before the stop";
    EXPECT_FALSE(QFile::exists(target));

    // Run through, stage by stage.
    conversion.Start(source, 3);
    ASSERT_EVENTUALLY(conversion.Stage() == TBlindConversion::TStage::Simulated);
    EXPECT_EQ(conversion.Percent(), 100);
    conversion.Write(target);
    EXPECT_EQ(conversion.Stage(), TBlindConversion::TStage::Writing);
    ASSERT_EVENTUALLY(conversion.Stage() == TBlindConversion::TStage::Written);
    EXPECT_FALSE(conversion.Running());
    const TPictureResult back = LoadPictureFile(target);
    ASSERT_TRUE(back.Ok());
    TColor seen;
    EXPECT_EQ(back.Picture.pixel(600, 600), ToQRgb(SimulateColorBlind(seen, TColorModel::MakeColor(10, 200, 30), 3)));
}

} // namespace
