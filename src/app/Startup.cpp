#include "app/Startup.h"

#include <QTimer>
#include <cstdio>
#include <exception>

#include "app/InputBoxFrm.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/QiApplication.h"
#include "tools/frmScrollbarCSS.h"

namespace {

// The start-up windows go in the reverse order of their making, whatever
// was made.
void DeleteStartUpWindows()
{
    delete FormScrollbarCSS.data();
    delete MyInputBox.data();
    delete Form2.data();
    delete MainForm.data();
}

} // namespace

int RunProgram(QiApplication &app)
{
    QString error;
    if (!PrepareAppFolder(&error))
        ShowMessageBox(error, QString(), MB_ICONERROR);

    // Text input goes through the program's own input box with its history.
    MyInputBoxService inputBoxService;
    InputBoxServiceScope inputBoxes(&inputBoxService);
    int result = 0;
    try {
        // The main window first: its creation runs before the others exist.
        MainForm = new TMainForm;
        Form2 = new TForm2;
        MyInputBox = new TMyInputBox;
        FormScrollbarCSS = new TFormScrollbarCSS;

        // A second start hands over to the running instance and ends quietly.
        if (!MainForm->IsSecondInstance()) {
            MainForm->show();
            // Start-up timing and tests: say so and leave as soon as the
            // shown window has been processed.
            if (qEnvironmentVariableIsSet("QICAIXIA_QUIT_WHEN_SHOWN")) {
                QTimer::singleShot(0, &app, [&app] {
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                    app.quit();
                });
            }
            result = app.exec();
        }
    } catch (...) {
        // Nothing escapes the event loop itself (QiApplication::notify);
        // this is what failed while the windows were built.
        QiApplication::ReportException(std::current_exception());
        result = 0;
    }
    DeleteStartUpWindows();
    return result;
}
