#include <QCoreApplication>

#include "app/Startup.h"
#include "platform/QiApplication.h"
#include "platform/StartUpWarmUp.h"

int main(int argc, char **argv)
{
    StartUpWarmUp warmUp;
    // The window's layout has its menu bar inside, as on every desktop; this
    // also spares start-up the probe for a desktop-wide menu service.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QiApplication app(argc, argv);
    warmUp.AfterApplication();
    const int result = RunProgram(app);
    warmUp.Finish();
    return FinishProgram(result);
}
