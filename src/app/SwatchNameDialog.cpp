/*
 * Routes the swatch name question through a replaceable service. SwatchNameDialogs returns the
 * installed replacement, or else a static implementation that shows TForm3 modally.
 */
#include "app/SwatchNameDialog.h"

#include <QLineEdit>

#include "app/Unit4.h"
#include "platform/WaitingWindows.h"

namespace {

class ModalSwatchNameDialog final : public SwatchNameDialogService
{
public:
    SwatchNameAnswer Ask(const SwatchNameRequest &request) override
    {
        // A new dialog for each use, gone when it has been read.
        TForm3 dialog(request.swatchPath, request.swatchName, request.owner);
        // Rename mode swaps the caption and starts the field with the current name; a new list
        // keeps the form's own defaults.
        if (request.rename) {
            dialog.setWindowTitle(kRenameSwatchCaption);
            dialog.Edit1->setText(request.swatchName);
        }
        Form3 = &dialog;
        RaiseAboveProgram(&dialog);
        dialog.exec();
        // The answer is copied out before the stack dialog is destroyed.
        return {dialog.FCancelled, dialog.FName, dialog.FOverwrite};
    }
};

ServiceSlot<SwatchNameDialogService> installedService;

} // namespace

SwatchNameDialogService &SwatchNameDialogs()
{
    static ModalSwatchNameDialog modal;
    return installedService.Or(modal);
}

SwatchNameDialogService *SetSwatchNameDialogService(SwatchNameDialogService *service)
{
    return installedService.Install(service);
}

SwatchNameAnswer AskSwatchName(const SwatchNameRequest &request)
{
    return SwatchNameDialogs().Ask(request);
}
