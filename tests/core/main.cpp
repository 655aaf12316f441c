// The core's tests run without a display and without the widget library:
// a core application object is all the colour core needs.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("QICAIXIA_HOME"))
        qputenv("QICAIXIA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
