#include "app/Startup.h"

#include <QThreadPool>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/InputBoxFrm.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/core/AppFolder.h"
#include "platform/core/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/PictureFile.h"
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

// Saves killed half-way (a crash, a kill, a power cut) leave their
// temporary files beside the settings, the input history and the swatch
// lists; those of a process that no longer runs go, off the start's way.
void RemoveLeftFiles()
{
    const QString folder = AppFolder();
    QThreadPool::globalInstance()->start([folder] {
        RemoveLeftTemporaryFiles(folder, false);
        RemoveLeftTemporaryFiles(folder + QStringLiteral("configs"), false);
        RemoveLeftTemporaryFiles(folder + QStringLiteral("colors"), true);
    });
}

} // namespace

int FinishProgram(int result)
{
    if (PictureLoadsRunning()) {
        // Nothing of theirs is wanted any more, and the files the program
        // writes were all written before its windows closed.
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}

int RunProgram(QiApplication &app)
{
    QString error;
    if (!PrepareAppFolder(&error))
        ShowMessageBox(error, QString(), MB_ICONERROR);
    RemoveLeftFiles();

    // Text input goes through the program's own input box with its history.
    MyInputBoxService inputBoxService;
    InputBoxServiceScope inputBoxes(&inputBoxService);
    int result = 0;
    try {
        // The main window first: its creation runs before the others exist.
        MainForm = new TMainForm;

        // A second start hands over to the running instance and ends quietly.
        if (!MainForm->IsSecondInstance()) {
            MainForm->show();
            // The windows that wait hidden are made once the main window is
            // on its way to the screen.
            Form2 = new TForm2;
            MyInputBox = new TMyInputBox;
            FormScrollbarCSS = new TFormScrollbarCSS;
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
