#include <QCoreApplication>

#include "app/Startup.h"
#include "platform/FontWarmUp.h"
#include "platform/QiApplication.h"

int main(int argc, char **argv)
{
    FontWarmUp fonts;
    // The window's layout has its menu bar inside, as on every desktop; this
    // also spares start-up the probe for a desktop-wide menu service.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QiApplication app(argc, argv);
    fonts.Finish();
    return FinishProgram(RunProgram(app));
}
