// The commands that open the tool windows. Each tool window is built only
// when its command runs, through one of the shared ways of opening a tool
// window (tools/ToolWindow.h), one line a command; only the scroll-bar CSS
// window is made at start-up.
#include <QAction>
#include <QMenu>

#include "app/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/WaitingWindows.h"
#include "tools/ToolWindow.h"
#include "tools/frmBatchChange.h"
#include "tools/frmBlind.h"
#include "tools/frmColorInfo.h"
#include "tools/frmContrast.h"
#include "tools/frmCustomCode.h"
#include "tools/frmExImPort.h"
#include "tools/frmGradually.h"
#include "tools/frmHistory.h"
#include "tools/frmImgPick.h"
#include "tools/frmPageMatch.h"
#include "tools/frmPlate.h"
#include "tools/frmRelated.h"
#include "tools/frmScrollbars.h"

namespace {

// The gradient window, the contrast checker and the custom-code editor keep
// the main window to themselves while they are open; the window manager is
// told they belong to it, so they are minimised and restored together and
// the disabled main window is never left alone on the screen.
template <typename Form>
void ShowDisablingToolWindow(QPointer<Form> &window, TMainForm *mainForm)
{
    if (!window) {
        window = new Form;
        KeepWithOwner(window, mainForm);
    }
    ShowToolWindow(window);
    mainForm->SetMainWindowEnabled(false);
}

// A new item of `menu` right after `after`, wherever other items go later.
QAction *ItemAfter(QMenu *menu, QAction *after, const QString &caption)
{
    const QList<QAction *> items = menu->actions();
    const qsizetype next = items.indexOf(after) + 1;
    auto *item = new QAction(caption, menu);
    menu->insertAction(next > 0 && next < items.size() ? items.at(next) : nullptr, item);
    return item;
}

} // namespace

void TMainForm::CreateToolCommands()
{
    N18 = MenuTools->addAction(QStringLiteral("漸層色工具"));
    N21 = MenuTools->addAction(QStringLiteral("對比度工具"));
    // Beside the checker, on the side the related colours leave free.
    N22 = ItemAfter(MenuTools, N18, QStringLiteral("色盲模擬工具"));
    N26 = ItemAfter(MenuTools, N21, QStringLiteral("相關色工具"));
    N58 = ItemAfter(MenuFunctions, N103, QStringLiteral("歷史記錄"));
    N65 = MenuTools->addAction(QStringLiteral("色彩資訊"));
    N78 = MenuTools->addAction(QStringLiteral("網頁捲軸配色工具"));
    MenuCodes->addSeparator();
    N93 = MenuCodes->addAction(QStringLiteral("設置自訂色碼"));
    N55 = MenuTools->addAction(QStringLiteral("圖像取色"));
    N28 = MenuTools->addAction(QStringLiteral("版面配色工具"));
    N64 = MenuTools->addAction(QStringLiteral("調色盤工具"));
    connect(N18, &QAction::triggered, this, &TMainForm::N18Click);
    connect(N21, &QAction::triggered, this, &TMainForm::N21Click);
    connect(N22, &QAction::triggered, this, &TMainForm::N22Click);
    connect(N26, &QAction::triggered, this, &TMainForm::N26Click);
    connect(N58, &QAction::triggered, this, &TMainForm::N58Click);
    connect(N65, &QAction::triggered, this, &TMainForm::N65Click);
    connect(N78, &QAction::triggered, this, &TMainForm::N78Click);
    connect(N93, &QAction::triggered, this, &TMainForm::N93Click);
    connect(N28, &QAction::triggered, this, &TMainForm::N28Click);
    connect(N64, &QAction::triggered, this, &TMainForm::N64Click);
    connect(N55, &QAction::triggered, this, &TMainForm::N55Click);
}

void TMainForm::N18Click() { ShowDisablingToolWindow(GraduallyForm, this); }
void TMainForm::N21Click() { ShowDisablingToolWindow(ContrastForm, this); }
void TMainForm::N22Click() { ShowToolWindow(BlindForm); }
void TMainForm::N26Click() { ShowToolWindow(RelatedForm); }

void TMainForm::N58Click()
{
    if (HistoryForm)
        HistoryForm->close();
    else
        ShowToolWindow(HistoryForm);
}

void TMainForm::N65Click() { ShowToolWindow(ColorInfoForm); }
void TMainForm::N78Click() { ShowToolWindow(ScrollbarsForm); }
void TMainForm::N93Click() { ShowDisablingToolWindow(CustomCodeForm, this); }
void TMainForm::N28Click() { ShowToolWindow(PageMatchForm); }
void TMainForm::N64Click() { ShowToolWindow(PlateForm); }
void TMainForm::N55Click() { OpenNewToolWindow(ImgPick); }

void TMainForm::N14Click()
{
    if (!HasSwatchSelected()) {
        ShowMessageBox(QStringLiteral("尚未選擇色票"), QString(), MB_ICONERROR);
        return;
    }
    ExecToolWindow(ExImPortForm, TExImPortForm::ModeExport);
}

void TMainForm::N15Click() { ExecToolWindow(ExImPortForm, TExImPortForm::ModeImport); }
void TMainForm::N66Click() { ExecToolWindow(BatchChangeForm); }
