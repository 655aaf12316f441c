#include "tools/frmHistory.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/Unit_maincolor.h"
#include "platform/EventHook.h"
#include "platform/Glyphs.h"
#include "tools/ToolHost.h"
#include "tools/ToolParts.h"
#include "tools/ToolWindow.h"

QPointer<THistoryForm> HistoryForm;

namespace {

constexpr int kCountStep = 10;

} // namespace

THistoryForm::THistoryForm()
    : TToolWindow({.formName = QStringLiteral("HistoryForm"), .onTop = true, .keepsPosition = true})
    , FHost(ToolHost())
    , FDocument(FHost ? &FHost->ColorDocument() : nullptr)
{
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
    const int index = FDocument ? FDocument->HistoryMaxCount() / kCountStep - 1 : -1;
    ComboBox1->setCurrentIndex(index < ComboBox1->count() ? index : -1);
    connect(ComboBox1, &QComboBox::activated, this, &THistoryForm::ComboBox1Change);

    CreateList();
    SpeedButton2 = ToolSpeedButton(this, QString(), QStringLiteral("將歷史紀錄中的顏色存入色目前色票"), kSaveGlyph,
                                   QRect(4, 256, 52, 25));
    SpeedButton4 = ToolSpeedButton(this, QString(), QStringLiteral("關閉"), kCloseGlyph, QRect(59, 256, 52, 25));
    connect(SpeedButton2, &QToolButton::clicked, this, &THistoryForm::SpeedButton2Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &THistoryForm::SpeedButton4Click);

    if (FDocument) {
        ShowEntries();
        connect(FDocument, &TColorDocument::historyChanged, this, &THistoryForm::HistoryChanged);
    }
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

// ---- the document's entries -----------------------------------------------------

void THistoryForm::HistoryChanged()
{
    // A change of the navigation position alone leaves the list as it is.
    if (!FCommitting && FDocument && FDocument->HistoryRevision() != FShownRevision)
        ShowEntries();
}

void THistoryForm::ShowEntries()
{
    ColorList1->SetLines(FDocument->HistoryTexts());
    ColorList1->ClearSelection();
    FShownRevision = FDocument->HistoryRevision();
}

void THistoryForm::Commit(int position)
{
    if (!FDocument)
        return;
    QList<TColor> entries;
    for (const QString &line : ColorList1->Lines()) {
        bool ok = false;
        const TColor color = line.toInt(&ok);
        if (ok)
            entries << color;
    }
    FCommitting = true;
    FDocument->SetHistory(entries, position);
    FCommitting = false;
    if (FDocument)
        FShownRevision = FDocument->HistoryRevision();
}

// ---- navigation ---------------------------------------------------------------

bool THistoryForm::MakeCurrent(int index)
{
    if (!FDocument || index >= FDocument->History().size())
        return false;
    const TColor color = FDocument->History().at(index);
    if (color < 0 || color > clMaxColor)
        return false;
    FDocument->FSuppressHistory = true;
    FDocument->FHistoryNavigating = true;
    FDocument->Model().SetColor(color);
    QCoreApplication::processEvents();
    if (FDocument) {
        FDocument->FSuppressHistory = false;
        FDocument->FHistoryNavigating = false;
    }
    return true;
}

void THistoryForm::ColorList1ListBoxClick()
{
    const int index = ColorList1->GetItemIndex();
    if (index < 0 || !MakeCurrent(index))
        return;
    if (FDocument)
        FDocument->SetHistoryPosition(index);
}

// ---- edits --------------------------------------------------------------------

void THistoryForm::SyncHistoryCombo()
{
    if (!FDocument)
        return;
    if (ColorList1->Count() == 0) {
        Commit(-1);
        return;
    }
    // The entry made current is the one navigation now stands on, so the
    // next new colour drops exactly the entries above it.
    const int selected = std::max(ColorList1->GetItemIndex(), 0);
    Commit(selected);
    MakeCurrent(selected);
}

void THistoryForm::ComboBox1Change(int index)
{
    if (!FDocument || index < 0)
        return;
    const int maximum = (index + 1) * kCountStep;
    FDocument->SetHistoryMaxCount(maximum);
    if (ColorList1->Count() <= maximum)
        return;
    // The oldest entries go; the selection stays where it survives.
    const int selected = ColorList1->GetItemIndex();
    ColorList1->SetLines(ColorList1->Lines().first(maximum));
    ColorList1->SetItemIndex(selected < maximum ? selected : -1);
    // Navigation keeps its entry when it survives, else the oldest left;
    // the history box shows the same at once. The colour stays.
    Commit(std::min(FDocument->HistoryPosition(), maximum - 1));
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
