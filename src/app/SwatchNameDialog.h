#pragma once
#include <QString>

#include "platform/Dialogs.h"

class QWidget;

// The swatch name dialog (TForm3) goes through a replaceable service, so that
// tests answer it instead of a user and never wait in its modal loop.

struct SwatchNameRequest
{
    // Rename the current list (caption "重新命名色票", its name in the field);
    // otherwise ask for the name of a new list.
    bool rename = false;
    // The folder of the lists, with a trailing '/' (TMainForm::FSwatchPath).
    QString swatchPath;
    // The current list's name (TMainForm::FSwatchName).
    QString swatchName;
    // The window the dialog is centred on.
    QWidget *owner = nullptr;
};

// What the caller reads from the dialog when it has closed.
struct SwatchNameAnswer
{
    bool cancelled = true;
    QString name;
    bool overwrite = false;
};

class SwatchNameDialogService
{
public:
    virtual ~SwatchNameDialogService() = default;
    virtual SwatchNameAnswer Ask(const SwatchNameRequest &request) = 0;
};

// The service in use: TForm3 shown modally unless a replacement is installed.
SwatchNameDialogService &SwatchNameDialogs();
// Installs a replacement (nullptr: TForm3 again); returns the previous
// replacement, nullptr when none was installed.
SwatchNameDialogService *SetSwatchNameDialogService(SwatchNameDialogService *service);

SwatchNameAnswer AskSwatchName(const SwatchNameRequest &request);

using SwatchNameDialogServiceScope = ServiceScope<SwatchNameDialogService, SetSwatchNameDialogService>;
