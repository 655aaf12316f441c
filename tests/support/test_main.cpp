// Shared entry point of every test binary: one application object per
// process, the program's own, and private application and runtime folders,
// so no test touches the user's files or meets a running program.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/QiApplication.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("QICAIXIA_HOME"))
        qputenv("QICAIXIA_HOME", home.path().toLocal8Bit());
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
