// The commands that open the tool windows. Each tool window is built only
// when its command runs, through one of the shared ways of opening a tool
// window (tools/ToolWindow.h), one line a command; only the scroll-bar CSS
// window is made at start-up.
#include <QAction>
#include <QMenu>

#include "app/Unit1.h"
#include "tools/ToolWindow.h"
#include "tools/frmPageMatch.h"
#include "tools/frmPlate.h"

void TMainForm::CreateToolCommands()
{
    N18 = MenuTools->addAction(QStringLiteral("漸層色工具"));
    N21 = MenuTools->addAction(QStringLiteral("對比度工具"));
    N28 = MenuTools->addAction(QStringLiteral("版面配色工具"), this, &TMainForm::N28Click);
    N64 = MenuTools->addAction(QStringLiteral("調色盤工具"), this, &TMainForm::N64Click);
}

void TMainForm::N28Click() { ShowToolWindow(PageMatchForm); }

// The current-colour panel, the plate's usual source, is always a drag source.
void TMainForm::N64Click() { ShowToolWindow(PlateForm); }
