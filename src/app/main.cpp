#include "app/Unit1.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/QiApplication.h"

int main(int argc, char **argv)
{
    QiApplication app(argc, argv);
    QString error;
    if (!PrepareAppFolder(&error))
        ShowMessageBox(error, QString(), 0x10);

    MainForm = new TMainForm;
    MainForm->setAttribute(Qt::WA_DeleteOnClose);
    MainForm->show();
    return app.exec();
}
