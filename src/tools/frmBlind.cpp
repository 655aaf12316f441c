/*
 * Shows the current colour as each of eight colour-vision deficiencies sees it, and converts a
 * picture file into the picture one of them sees. The colour page fills eight shapes in FormShow,
 * which is the callback FFollowing is handed. The picture page starts FConversion with the chosen
 * kind. A timer polls the conversion's percentage into the bar, while the StageEnded signal moves
 * the run on: once the picture is simulated, WriteTarget checks the target and asks FConversion to
 * write. A written or failed run is then reported and the controls restored. Cancelling, closing
 * and destruction all stop a run first.
 */
#include "tools/frmBlind.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "controls/ColorDragSource.h"
#include "core/Unit_blind.h"
#include "core/Unit_maincolor.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Glyphs.h"
#include "platform/ImageList.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "tools/ToolParts.h"
#include "tools/ToolWindow.h"

QPointer<TBlindForm> BlindForm;

namespace {

// Outline drawn around every simulated-colour shape.
constexpr TColor kShapePen = 0x808080;
// Often enough for a bar that moves smoothly, seldom enough to cost nothing.
constexpr int kProgressInterval = 40;

// Shown alone when the target is the source, and ahead of the error text when writing fails.
const QString kCannotSave = QStringLiteral("無法儲存 !!");

// The same file, links followed.
bool SameFile(const QString &a, const QString &b)
{
    // canonicalFilePath is empty for a path that does not exist. So a target not yet written never
    // matches, and two missing paths never match each other through their empty strings.
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

// Reports an error through the host's message box; with no host the refusal is silent.
void Refuse(const QString &text)
{
    if (TToolHost *host = ToolHost())
        host->ShowMessageBox(text, QString(), MB_ICONERROR);
}

} // namespace

TBlindForm::TBlindForm()
    : TToolWindow({.formName = QStringLiteral("BlindForm"), .onTop = true, .keepsPosition = true})
    , FFollowing(ToolHost()->ColorDocument(), TFollowerKind::Blind, [this] { FormShow(); })
{
    setWindowTitle(QStringLiteral("  色盲模擬工具"));
    setFixedSize(308, 213);
    // Parented to the window, so it goes with it; it runs only between ShowConverting(true) and
    // ShowConverting(false).
    FProgressTimer = new QTimer(this);
    FProgressTimer->setInterval(kProgressInterval);
    connect(FProgressTimer, &QTimer::timeout, this, &TBlindForm::ShowProgress);
    // Every stage change of the conversion comes back here, and the run is driven forward from
    // ConversionStageEnded.
    connect(&FConversion, &TBlindConversion::StageEnded, this, &TBlindForm::ConversionStageEnded);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(4, 4, 300, 174);
    // The timer must exist before this: CreatePicturePage ends with ShowConverting(false), which
    // stops it.
    CreateColourPage();
    CreatePicturePage();

    SpeedButton4 = ToolSpeedButton(this, QStringLiteral("關閉"), QString(), kCloseGlyph, QRect(228, 183, 76, 26));
    connect(SpeedButton4, &QToolButton::clicked, this, &TBlindForm::SpeedButton4Click);
    Image2 = new QLabel(this);
    Image2->setPixmap(ImageList1().GetBitmap(kNoteGlyph));
    Image2->setGeometry(6, 188, 16, 16);
    Label16 = Caption(this, QStringLiteral("改變目前顏色取得色盲模擬色"), 26, 189);
}

TBlindForm::~TBlindForm()
{
    // The workers are done before anything they use goes.
    FConversion.Stop();
}

void TBlindForm::CreateColourPage()
{
    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("顏色"));
    // Two columns of kind name and shape; which shape stands beside which
    // name is the layout's, not the numbering's: the typical achromatopsia
    // (kind 7) closes the left column.
    QLabel **labels[8] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8};
    TShape **shapes[8] = {&Shape1, &Shape2, &Shape3, &Shape4, &Shape5, &Shape6, &Shape7, &Shape8};
    const char *const names[8] = {"紅色盲", "綠色盲", "藍色盲", "典型全色盲",
                                  "紅色弱", "綠色弱", "藍色弱", "非典型全色盲"};
    // The kind number of the shape at each layout position. Position 3, the bottom of the left
    // column named typical achromatopsia, gets Shape7, and position 4, the top of the right
    // column, gets Shape4.
    const int shapeBeside[8] = {1, 2, 3, 7, 4, 5, 6, 8};
    for (int column = 0; column < 2; ++column) {
        const int left = 8 + column * 146;
        Caption(TabSheet1, QStringLiteral("種類"), left, 6);
        Caption(TabSheet1, QStringLiteral("所見顏色"), left + 78, 6);
    }
    for (int i = 0; i < 8; ++i) {
        // Positions 0 to 3 fill the left column and 4 to 7 the right; position 5, for instance,
        // sits at left 154, top 56.
        const int left = 8 + (i / 4) * 146, top = 28 + (i % 4) * 28;
        *labels[i] = Caption(TabSheet1, QString::fromUtf8(names[i]), left, top + 3);
        auto *shape = new TShape(TabSheet1);
        shape->setGeometry(left + 78, top, 53, 21);
        shape->SetPen(kShapePen);
        SetAutomaticColorDrag(shape, TColorDragKind::Shape);
        *shapes[shapeBeside[i] - 1] = shape;
    }
    // Kept in kind order, so FormShow can fill FShapes[k - 1] with kind k.
    FShapes = {Shape1, Shape2, Shape3, Shape4, Shape5, Shape6, Shape7, Shape8};
}

void TBlindForm::CreatePicturePage()
{
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet2, QStringLiteral("圖片"));
    Edit1 = new TLabeledEdit(QStringLiteral("來源"), TabSheet2);
    Edit1->Place(8, 22, 246);
    SpeedButton1 = ToolSpeedButton(TabSheet2, QString(), QString(), kOpenFileGlyph, QRect(258, 21, 26, 23));
    Edit2 = new TLabeledEdit(QStringLiteral("輸出"), TabSheet2);
    Edit2->Place(8, 64, 246);
    SpeedButton2 = ToolSpeedButton(TabSheet2, QString(), QString(), kOpenFileGlyph, QRect(258, 63, 26, 23));

    Caption(TabSheet2, QStringLiteral("種類"), 8, 95);
    ComboBox1 = new QComboBox(TabSheet2);
    ComboBox1->addItems({QStringLiteral("紅色盲"), QStringLiteral("綠色盲"), QStringLiteral("藍色盲"),
                         QStringLiteral("紅色弱"), QStringLiteral("綠色弱"), QStringLiteral("藍色弱"),
                         QStringLiteral("典型全色盲"), QStringLiteral("非典型全色盲")});
    // An item is chosen from the start, so currentIndex() + 1 in SpeedButton3Click stays within
    // kinds 1 to 8.
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(40, 92, 112, 22);
    SpeedButton3 = ToolSpeedButton(TabSheet2, QStringLiteral("開始轉換"), QString(), kRandomGlyph,
                                   QRect(160, 90, 124, 26));

    Lable16 = Caption(TabSheet2, QStringLiteral("轉換中......."), 8, 124);
    ProgressBar1 = new QProgressBar(TabSheet2);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(84, 123, 134, 16);
    SpeedButton5 = ToolSpeedButton(TabSheet2, QStringLiteral("取消"), QString(), kCancelGlyph,
                                   QRect(222, 119, 62, 24));
    // The picture page opens idle: label, bar and cancel button hidden, inputs enabled, timer
    // stopped.
    ShowConverting(false);

    connect(SpeedButton1, &QToolButton::clicked, this, &TBlindForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TBlindForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TBlindForm::SpeedButton3Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TBlindForm::SpeedButton5Click);
}

void TBlindForm::FormShow()
{
    TToolHost *host = ToolHost();
    if (!host)
        return;
    const TColor current = host->ColorDocument().Model().GetColor();
    for (int k = 1; k <= 8; ++k) {
        TColor seen;
        // Each shape takes the value SimulateColorBlind returns for kind k, computed from the
        // current colour.
        FShapes[size_t(k - 1)]->SetBrush(SimulateColorBlind(seen, current, TBlindKind(k)));
    }
}

void TBlindForm::SpeedButton1Click()
{
    if (TFileDialog *dialog = Browse(&TToolHost::OpenDialog,
                                     QStringLiteral("圖檔 (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp"),
                                     QStringLiteral("開啟圖檔")))
        Edit1->setText(dialog->FileName);
}

void TBlindForm::SpeedButton2Click()
{
    if (TFileDialog *dialog =
            Browse(&TToolHost::SaveDialog, QStringLiteral("點陣圖 (*.bmp)|*.bmp"), QStringLiteral("輸出圖檔"))) {
        // The dialog has asked before an existing file is replaced.
        FConfirmedTarget = dialog->FileName;
        Edit2->setText(dialog->FileName);
    }
}

// The pointer-to-member picks the host's open or save dialog. That dialog belongs to the host, so
// its filter and title are set on every call, and the caller reads FileName from the dialog
// returned.
TFileDialog *TBlindForm::Browse(TFileDialog &(TToolHost::*which)(), const QString &filter, const QString &title)
{
    TToolHost *host = ToolHost();
    if (!host)
        return nullptr;
    TFileDialog &dialog = (host->*which)();
    dialog.Filter = filter;
    dialog.Title = title;
    // In front of this window, which stays on top.
    return dialog.Execute(this) ? &dialog : nullptr;
}

void TBlindForm::SpeedButton3Click()
{
    // Only the source is checked on disk here; the target is checked in WriteTarget, after the
    // simulation, just before it is written.
    if (Edit1->text().isEmpty()) {
        Refuse(QStringLiteral("尚未選擇來源檔案"));
        return;
    }
    if (Edit2->text().isEmpty()) {
        Refuse(QStringLiteral("尚未選擇輸出檔案位置"));
        return;
    }
    const QFileInfo source(Edit1->text());
    if (!source.exists() || source.isDir()) {
        Refuse(QStringLiteral("來源路徑檔案不存在"));
        return;
    }
    ShowConverting(true);
    // Item i of the combo box is kind i + 1.
    FConversion.Start(Edit1->text(), TBlindKind(ComboBox1->currentIndex() + 1));
}

void TBlindForm::SpeedButton5Click()
{
    StopConversion();
}

void TBlindForm::SpeedButton4Click()
{
    close();
}

void TBlindForm::FormClose()
{
    // Closing cancels a run in progress, then records the window's position.
    StopConversion();
    SavePosition();
}

void TBlindForm::StopConversion()
{
    FConversion.Stop();
    ShowConverting(false);
}

// Only the two edits, the kind and the start button are disabled. The browse buttons stay usable,
// which is why WriteTarget rereads the target.
void TBlindForm::ShowConverting(bool converting)
{
    Lable16->setVisible(converting);
    ProgressBar1->setVisible(converting);
    SpeedButton5->setVisible(converting);
    for (QWidget *control : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                             static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(SpeedButton3)})
        control->setEnabled(!converting);
    if (converting) {
        FProgressTimer->start();
    } else {
        FProgressTimer->stop();
        // Reset to zero so the next run's bar starts empty.
        ProgressBar1->setValue(0);
    }
}

void TBlindForm::ShowProgress()
{
    const int percent = FConversion.Percent();
    // Set only on a change, since the timer ticks every 40 ms whatever the progress.
    if (ProgressBar1->value() != percent)
        ProgressBar1->setValue(percent);
}

void TBlindForm::ConversionStageEnded()
{
    // The latest percentage is shown before any message box appears.
    ShowProgress();
    switch (FConversion.Stage()) {
    case TBlindConversion::TStage::Simulated:
        // The run goes on to writing, so the converting controls stay as they are.
        WriteTarget();
        return;
    case TBlindConversion::TStage::Written:
        if (TToolHost *host = ToolHost())
            host->ShowMessageBox(QStringLiteral("轉換完成"), QString(), MB_ICONINFORMATION);
        break;
    case TBlindConversion::TStage::LoadFailed:
        Refuse(FConversion.Error());
        break;
    case TBlindConversion::TStage::WriteFailed:
        Refuse(kCannotSave + QStringLiteral("\r\n\r\n") + FConversion.Error());
        break;
    default:
        // Any other stage leaves both the run and the controls untouched.
        return;
    }
    // A finished or failed run returns the page to idle.
    ShowConverting(false);
}

void TBlindForm::WriteTarget()
{
    // Read now: the browse button may have chosen another target meanwhile.
    const QString target = Edit2->text();
    // Writing over the source is refused outright and the run stopped.
    if (SameFile(target, Edit1->text())) {
        Refuse(kCannotSave);
        StopConversion();
        return;
    }
    // A path the save dialog did not confirm, typed in or chosen before, is asked about here when
    // the file exists. Without a host this counts as a no.
    if (target != FConfirmedTarget && QFileInfo::exists(target)) {
        TToolHost *host = ToolHost();
        if (!host
            || host->ShowMessageBox(ReplaceFileQuestion(target), QString(), MB_YESNO | MB_ICONWARNING) != IDYES) {
            StopConversion();
            return;
        }
    }
    FConversion.Write(target);
}
