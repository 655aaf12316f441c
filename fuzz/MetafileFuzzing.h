#pragma once
// What the metafile targets share: the player run in this process under
// the sanitizers, the application object its text needs, and the checks of
// what it gives.
#include <QGuiApplication>

#include "PictureFuzzing.h"
#include "platform/metafile/MetafileFrame.h"
#include "platform/metafile/MetafilePlayer.h"

// The leak check between inputs reports memory that fontconfig allocates
// when Qt's font database looks up a face a file names: its stacks end in
// fontconfig, which keeps no frame pointers, and nothing LeakSanitizer can
// follow refers to it. The player reaches fontconfig only through Qt.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace metafile_fuzzing {

// The font database needs an application object; no display is needed.
// It stays for the whole run.
inline int Initialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static QGuiApplication *app = new QGuiApplication(appArgc, *argv);
    Q_UNUSED(argc);
    Q_UNUSED(app);
    return 0;
}

// The bytes of a file of `format` (those of the other format are the other
// target's): the header read as the program reads it before starting the
// helper, then the player. A picture of the header's size, or the
// header's refusal, or a refusal of the drawing as too large.
inline void Play(QByteArrayView bytes, TPictureFormat format)
{
    using fuzz_check::Check;
    using picture_fuzzing::kPixelLimit;
    if (PictureFormatOf(bytes) != format)
        return;
    TMetafileFrame frame;
    const TPictureRefusal header = ReadMetafileFrame(bytes, kPixelLimit, frame);
    const TPictureResult result = PlayMetafile(bytes, kPixelLimit);
    picture_fuzzing::CheckResult(result);
    if (header != TPictureRefusal::None) {
        Check(result.Refusal == header);
    } else if (result.Ok()) {
        Check(result.Picture.width() == frame.Width && result.Picture.height() == frame.Height);
    } else {
        Check(result.Refusal == TPictureRefusal::TooLarge);
    }
}

} // namespace metafile_fuzzing
