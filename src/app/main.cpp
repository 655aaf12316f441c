#include <QTimer>
#include <cstdio>

#include "app/InputBoxFrm.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/FontWarmUp.h"
#include "platform/QiApplication.h"
#include "tools/frmScrollbarCSS.h"

int main(int argc, char **argv)
{
    FontWarmUp fonts;
    // The window's layout has its menu bar inside, as on every desktop; this
    // also spares start-up the probe for a desktop-wide menu service.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QiApplication app(argc, argv);
    QString error;
    if (!PrepareAppFolder(&error))
        ShowMessageBox(error, QString(), MB_ICONERROR);

    // The main window first: its creation runs before the others exist.
    fonts.Finish();
    MainForm = new TMainForm;
    Form2 = new TForm2;
    MyInputBox = new TMyInputBox;
    FormScrollbarCSS = new TFormScrollbarCSS;
    // Text input goes through the program's own input box with its history.
    MyInputBoxService inputBoxService;
    InputBoxServiceScope inputBoxes(&inputBoxService);

    // A second start hands over to the running instance and ends quietly.
    if (MainForm->IsSecondInstance())
        return 0;
    MainForm->show();
    // Start-up timing and tests: say so and leave as soon as the shown
    // window has been processed.
    if (qEnvironmentVariableIsSet("QICAIXIA_QUIT_WHEN_SHOWN")) {
        QTimer::singleShot(0, &app, [&app] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            app.quit();
        });
    }
    const int result = app.exec();
    delete FormScrollbarCSS;
    delete MyInputBox;
    delete Form2;
    delete MainForm;
    return result;
}
