#include "tools/frmHistory.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/SwatchLine.h"
#include "core/Unit_maincolor.h"
#include "platform/EventHook.h"
#include "tools/ToolHost.h"
#include "tools/ToolParts.h"
#include "tools/ToolWindow.h"

QPointer<THistoryForm> HistoryForm;

namespace {

const QString kFormName = QStringLiteral("HistoryForm");
constexpr int kCountStep = 10;

} // namespace

THistoryForm::THistoryForm()
    : FHost(ToolHost())
{
    PrepareToolWindow(this, TToolBorder::ToolWindow, true);
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("  歷史記錄"));
    setFixedSize(115, 285);

    Label1 = new QLabel(QStringLiteral("總數 "), this);
    Label1->move(6, 8);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                         QStringLiteral("50")});
    ComboBox1->setGeometry(42, 4, 66, 22);
    // A maximum that is no multiple of 10 shows the multiple below it; one
    // outside 10..59 shows none.
    const int index = FHost ? FHost->HistoryMaxCount() / kCountStep - 1 : -1;
    ComboBox1->setCurrentIndex(index < ComboBox1->count() ? index : -1);
    connect(ComboBox1, &QComboBox::activated, this, &THistoryForm::ComboBox1Change);

    CreateList();
    SpeedButton2 = ToolSpeedButton(this, QString(), QStringLiteral("將歷史紀錄中的顏色存入色目前色票"), kSaveGlyph,
                                   QRect(4, 256, 52, 25));
    SpeedButton4 = ToolSpeedButton(this, QString(), QStringLiteral("關閉"), kCloseGlyph, QRect(59, 256, 52, 25));
    connect(SpeedButton2, &QToolButton::clicked, this, &THistoryForm::SpeedButton2Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &THistoryForm::SpeedButton4Click);

    LoadToolWindowPosition(this, kFormName);
    // From now on the history lives in this window's list.
    if (FHost)
        FHost->AttachHistoryWindow(ColorList1);
}

THistoryForm::~THistoryForm()
{
    HandBack();
}

void THistoryForm::CreateList()
{
    ColorList1 = new TColorList(this, TSwatchSaving::OnlyWhenTold);
    ColorList1->SetDisplayStyle(0);
    ColorList1->setGeometry(4, 30, 107, 220);

    // The list's own menu without labels and separators, its edits followed
    // by mirroring the history.
    QMenu *menu = ColorList1->PopupMenu1;
    const QList<QAction *> items = menu->actions();
    const qsizetype separatorAbove = items.indexOf(ColorList1->N7) - 1;
    if (separatorAbove >= 0 && items.at(separatorAbove)->isSeparator())
        items.at(separatorAbove)->setVisible(false);
    ColorList1->N7->setVisible(false);
    ColorList1->N8->setVisible(false);
    const std::pair<QAction *, void (THistoryForm::*)()> edits[] = {
        {ColorList1->N1, &THistoryForm::ColorList1N1Click},
        {ColorList1->N2, &THistoryForm::ColorList1N2Click},
        {ColorList1->N4, &THistoryForm::ColorList1N4Click},
        {ColorList1->N5, &THistoryForm::ColorList1N5Click},
    };
    for (const auto &[item, handler] : edits) {
        disconnect(item, &QAction::triggered, ColorList1, nullptr);
        connect(item, &QAction::triggered, this, handler);
    }

    connect(ColorList1->ListBox, &QAbstractItemView::clicked, this, &THistoryForm::ColorList1ListBoxClick);
    new EventHook(ColorList1->ListBox, QEvent::KeyPress, [this](QObject *, QEvent *event) {
        const auto *press = static_cast<QKeyEvent *>(event);
        int key = press->key();
        const int before = ColorList1->GetItemIndex();
        ColorList1ListBoxKeyDown(key, press->modifiers());
        if (key == 0)
            return true;
        // A key that moves the selection picks the line as a click does,
        // once the list box has moved.
        QMetaObject::invokeMethod(
            this,
            [this, before] {
                if (ColorList1->GetItemIndex() != before)
                    ColorList1ListBoxClick();
            },
            Qt::QueuedConnection);
        return false;
    });
}

TToolHost *THistoryForm::Host() const
{
    // Nothing of a main window that is gone, or of another one.
    TToolHost *host = ToolHost();
    return host && host == FHost ? host : nullptr;
}

void THistoryForm::closeEvent(QCloseEvent *event)
{
    HandBack();
    SaveToolWindowPosition(this, kFormName);
    QWidget::closeEvent(event);
}

void THistoryForm::HandBack()
{
    if (FHandedBack)
        return;
    FHandedBack = true;
    if (TToolHost *host = Host())
        host->DetachHistoryWindow(ColorList1, ColorList1->Lines());
}

// ---- navigation ---------------------------------------------------------------

bool THistoryForm::MakeCurrent(int index)
{
    TToolHost *host = Host();
    TColor color;
    if (!host || !SwatchLineColor(ColorList1->Line(index), color))
        return false;
    host->SetSuppressHistory(true);
    host->SetHistoryNavigating(true);
    host->ColorModel().SetColor(color);
    QCoreApplication::processEvents();
    if ((host = Host())) {
        host->SetSuppressHistory(false);
        host->SetHistoryNavigating(false);
    }
    return true;
}

void THistoryForm::ColorList1ListBoxClick()
{
    const int index = ColorList1->GetItemIndex();
    if (index < 0 || !MakeCurrent(index))
        return;
    if (TToolHost *host = Host()) {
        host->SetHistoryPosition(index);
        host->ShowHistoryInBox(index);
    }
}

// ---- edits --------------------------------------------------------------------

void THistoryForm::SyncHistoryCombo()
{
    TToolHost *host = Host();
    if (!host)
        return;
    if (ColorList1->Count() == 0) {
        host->ShowHistoryInBox(-1);
        host->SetHistoryPosition(-1);
        return;
    }
    // The entry made current is the one navigation now stands on, so the
    // next new colour drops exactly the entries above it.
    const int selected = std::max(ColorList1->GetItemIndex(), 0);
    host->ShowHistoryInBox(selected);
    host->SetHistoryPosition(selected);
    MakeCurrent(selected);
}

void THistoryForm::ComboBox1Change(int index)
{
    TToolHost *host = Host();
    if (!host || index < 0)
        return;
    const int maximum = (index + 1) * kCountStep;
    host->SetHistoryMaxCount(maximum);
    if (ColorList1->Count() <= maximum)
        return;
    // The oldest entries go; the selection stays where it survives.
    const int selected = ColorList1->GetItemIndex();
    ColorList1->SetLines(ColorList1->Lines().first(maximum));
    ColorList1->SetItemIndex(selected < maximum ? selected : -1);
    // Navigation keeps its entry when it survives, else the oldest left;
    // the history box shows the same at once. The colour stays.
    const int position = std::min(host->HistoryPosition(), maximum - 1);
    host->SetHistoryPosition(position);
    host->ShowHistoryInBox(std::max(position, 0));
}

void THistoryForm::EditAndSync(void (TColorList::*edit)())
{
    // A declined question still mirrors and picks the selected entry.
    (ColorList1->*edit)();
    SyncHistoryCombo();
}

void THistoryForm::ColorList1N1Click()
{
    EditAndSync(&TColorList::N1Click);
}

void THistoryForm::ColorList1N2Click()
{
    EditAndSync(&TColorList::N2Click);
}

void THistoryForm::ColorList1N4Click()
{
    EditAndSync(&TColorList::N4Click);
}

void THistoryForm::ColorList1N5Click()
{
    EditAndSync(&TColorList::N5Click);
}

void THistoryForm::ColorList1ListBoxKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    ColorList1->ListBoxKeyDown(key, shift);
    SyncHistoryCombo();
}

// ---- the buttons --------------------------------------------------------------

void THistoryForm::SpeedButton2Click()
{
    if (TToolHost *host = Host())
        host->AddToCurrentSwatch([this](TColorList &swatches) { AppendListToMainSwatch(ColorList1, swatches); });
}

void THistoryForm::SpeedButton4Click()
{
    close();
}
