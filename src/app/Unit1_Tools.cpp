// The commands that open the tool windows. Each tool window is built only
// when its command runs, through one of the shared ways of opening a tool
// window (tools/ToolWindow.h), one line a command; only the scroll-bar CSS
// window is made at start-up.
#include <QAction>
#include <QMenu>

#include "app/Unit1.h"
#include "tools/ToolWindow.h"
#include "tools/frmColorInfo.h"
#include "tools/frmCustomCode.h"
#include "tools/frmScrollbars.h"

void TMainForm::CreateToolCommands()
{
    N18 = MenuTools->addAction(QStringLiteral("漸層色工具"));
    N21 = MenuTools->addAction(QStringLiteral("對比度工具"));
    N65 = MenuTools->addAction(QStringLiteral("色彩資訊"), this, &TMainForm::N65Click);
    N78 = MenuTools->addAction(QStringLiteral("網頁捲軸配色工具"), this, &TMainForm::N78Click);
    MenuCodes->addSeparator();
    N93 = MenuCodes->addAction(QStringLiteral("設置自訂色碼"), this, &TMainForm::N93Click);
}

void TMainForm::N65Click() { ShowToolWindow(ColorInfoForm); }
void TMainForm::N78Click() { ShowToolWindow(ScrollbarsForm); }
void TMainForm::N93Click() { ShowToolWindow(CustomCodeForm); SetMainWindowEnabled(false); }
