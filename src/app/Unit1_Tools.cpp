// The commands that open the tool windows. Each tool window is built only
// when its command runs, through one of the shared ways of opening a tool
// window (tools/ToolWindow.h), one line a command; only the scroll-bar CSS
// window is made at start-up.
#include <QAction>
#include <QMenu>

#include "app/Unit1.h"
#include "tools/ToolWindow.h"
#include "tools/frmGradually.h"
#include "tools/frmHistory.h"
#include "tools/frmImgPick.h"
#include "tools/frmRelated.h"

namespace {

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
    N26 = ItemAfter(MenuTools, N21, QStringLiteral("相關色工具"));
    N58 = ItemAfter(MenuFunctions, N103, QStringLiteral("歷史記錄"));
    N55 = MenuTools->addAction(QStringLiteral("圖像取色"));
    connect(N18, &QAction::triggered, this, &TMainForm::N18Click);
    connect(N26, &QAction::triggered, this, &TMainForm::N26Click);
    connect(N58, &QAction::triggered, this, &TMainForm::N58Click);
    connect(N55, &QAction::triggered, this, &TMainForm::N55Click);
}

void TMainForm::N18Click()
{
    ShowToolWindow(GraduallyForm);
    // The gradient window alone takes input until it closes.
    setEnabled(false);
}

void TMainForm::N26Click()
{
    ShowToolWindow(RelatedForm);
}

void TMainForm::N58Click()
{
    if (HistoryForm)
        HistoryForm->close();
    else
        ShowToolWindow(HistoryForm);
}

void TMainForm::N55Click()
{
    OpenNewToolWindow(ImgPick);
}
