/*
 * Implements the test main window. The constructor saves whatever services and tool host were
 * registered, then installs itself as both. The destructor puts them back in reverse order, so a
 * fake made during another's lifetime hands back to the outer one. CreateNewSwatch counts calls
 * and can reset the main list. The box and drag queries forward to the shared dialog and drag
 * helpers.
 */
#include "FakeMainForm.h"

#include "controls/ColorDrag.h"
#include "controls/ColorList_Frame.h"
#include "platform/Dialogs.h"
#include "platform/core/LineFile.h"

FakeMainForm::FakeMainForm()
    : previous_(MainServices())
    , previousHost_(ToolHost())
{
    SetMainServices(this);
    SetToolHost(this);
}

FakeMainForm::~FakeMainForm()
{
    SetToolHost(previousHost_);
    SetMainServices(previous_);
}

bool FakeMainForm::CreateNewSwatch()
{
    ++newSwatchCalls;
    // A declined swatch changes nothing but the call count.
    if (!newSwatchAccepted)
        return false;
    swatchSelected = true;
    // The list is reset only when both a list and a file are set.
    if (mainList && !newSwatchFile.isEmpty()) {
        WriteLineFile(newSwatchFile, {});
        mainList->SetLines({});
        mainList->SetFileName(newSwatchFile);
    }
    return true;
}

void FakeMainForm::Broadcast()
{
    document.AddToHistory(model.GetColor(), false, true);
}

int FakeMainForm::ShowMessageBox(const QString &text, const QString &caption, int flags)
{
    return ::ShowMessageBox(text, caption, flags);
}

QString FakeMainForm::ShowInputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    return InputBox(caption, prompt, defaultText);
}

bool FakeMainForm::IsColorDragSource(const QMimeData *data)
{
    return IsColorDragData(data);
}

TColor FakeMainForm::GetDragSourceColor(const QMimeData *data)
{
    return ColorOfDragData(data);
}

