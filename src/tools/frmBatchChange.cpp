#include "tools/frmBatchChange.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <vector>

#include "controls/ColorList_Frame.h"
#include "core/SideBySide.h"
#include "core/SwatchLine.h"
#include "core/SwatchLines.h"
#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Glyphs.h"
#include "platform/ImageList.h"
#include "platform/core/Product.h"
#include "tools/Autochangact.h"
#include "tools/ToolHost.h"
#include "tools/ToolParts.h"
#include "tools/ToolWindow.h"

QPointer<TBatchChangeForm> BatchChangeForm;

namespace {

struct ActionText
{
    const char16_t *name;
    const char16_t *description;
};

// In the order of BatchActions.
constexpr ActionText kActions[kBatchActionCount] = {
    {u"鮮明化", u"將色票中的顏色更改成較為鮮明的顏色"},
    {u"穩重化", u"將色票中的顏色更改成感覺較穩重的顏色"},
    {u"明亮化", u"將色票中的顏色更改成較為明亮的顏色"},
    {u"暗化", u"將色票中的顏色更改成較為暗的顏色"},
    {u"粉彩化", u"將色票中的顏色更改成粉彩化的顏色"},
    {u"灰階色", u"將色票中的顏色更改成以灰階色彩構成的顏色"},
    {u"反相色", u"將色票中的顏色更改成反相的顏色"},
    {u"互補色", u"將色票中的顏色更改成互補的顏色"},
    {u"網頁安全色", u"將色票中的顏色更改成最接近的網頁安全色"},
    {u"紅色盲", u"將色票中的顏色模擬更改成紅色盲所見之顏色"},
    {u"紅色弱", u"將色票中的顏色模擬更改成紅色弱所見之顏色"},
    {u"綠色盲", u"將色票中的顏色模擬更改成綠色盲所見之顏色"},
    {u"綠色弱", u"將色票中的顏色模擬更改成綠色弱所見之顏色"},
    {u"藍色盲", u"將色票中的顏色模擬更改成藍色盲所見之顏色"},
    {u"藍色弱", u"將色票中的顏色模擬更改成藍色弱所見之顏色"},
    {u"典型全色盲", u"將色票中的顏色模擬更改成典型全色盲所見之顏色"},
    {u"非典型全色盲", u"將色票中的顏色模擬更改成非典型全色盲所見之顏色"},
};

// The lines with every colour line changed by the action, the others kept
// as they are. A long list is changed in parts side by side, each with
// working values of its own; the working values everybody sees are then
// left as the last colour line leaves them.
TSwatchLines BatchChanged(const TSwatchLines &lines, int action)
{
    const size_t parts = PartsFor(lines.Count(), 1 << 16);
    std::vector<TSwatchLines> changed(parts);
    SideBySide(parts, [&](size_t k) {
        const qsizetype end = lines.Count() * qsizetype(k + 1) / qsizetype(parts);
        TWorkColor work;
        // Colours in a row go to the lines together.
        std::vector<TColor> run;
        TSwatchLines &out = changed[k];
        for (qsizetype i = lines.Count() * qsizetype(k) / qsizetype(parts); i < end; ++i) {
            TColor color;
            if (lines.Color(i, color)) {
                run.push_back(ApplyBatchActionToColor(action, color, work));
                continue;
            }
            // Separators, labels and digit lines that are no colour stay in place.
            out.AppendColors(run.data(), qsizetype(run.size()));
            run.clear();
            out.InsertBytes(out.Count(), lines.Bytes(i));
        }
        out.AppendColors(run.data(), qsizetype(run.size()));
    });
    for (qsizetype i = lines.Count() - 1; i >= 0; --i) {
        TColor color;
        if (lines.Color(i, color)) {
            ApplyBatchAction(action, lines.Text(i));
            break;
        }
    }
    return TSwatchLines::Joined(std::move(changed));
}

} // namespace

TBatchChangeForm::TBatchChangeForm()
    : TToolWindow({.formName = QStringLiteral("BatchChangeForm"),
                   .border = TToolBorder::Dialog,
                   .formShow = TFormShow::ProgramShows})
{
    setWindowTitle(QStringLiteral("批次更改色票顏色"));
    setFixedSize(233, 130);

    Label7 = new QLabel(QStringLiteral("自動化設值動作"), this);
    Label7->setGeometry(8, 8, 217, 16);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setGeometry(8, 26, 217, 22);
    Image1 = new QLabel(this);
    Image1->setGeometry(8, 56, 16, 16);
    LabAutoTip = new QLabel(QStringLiteral("請選擇自動化設值動作"), this);
    LabAutoTip->setGeometry(28, 56, 197, 34);
    LabAutoTip->setWordWrap(true);
    LabAutoTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MoTip = new QPlainTextEdit(this);
    MoTip->hide();
    BtnOK = new QPushButton(QStringLiteral("確定"), this);
    BtnOK->setGeometry(70, 98, 75, 25);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setGeometry(150, 98, 75, 25);

    QStringList descriptions;
    for (const ActionText &action : kActions) {
        ComboBox1->addItem(QString::fromUtf16(action.name));
        descriptions.append(QString::fromUtf16(action.description));
    }
    ComboBox1->setCurrentIndex(-1);
    MoTip->setPlainText(descriptions.join(u'\n'));

    connect(ComboBox1, &QComboBox::activated, this, &TBatchChangeForm::ComboBox1Change);
    connect(BtnOK, &QPushButton::clicked, this, &TBatchChangeForm::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TBatchChangeForm::BtnCancelClick);
    CancelOnEscape(this, BtnCancel);
    FormCreate();
}

void TBatchChangeForm::FormCreate()
{
    Image1->setPixmap(ImageList1().GetBitmap(kNoteGlyph));
}

void TBatchChangeForm::FormShow()
{
    CentreOnMainWindow(this);
}

void TBatchChangeForm::ComboBox1Change()
{
    const int index = ComboBox1->currentIndex();
    if (index >= 0)
        LabAutoTip->setText(MoTip->document()->findBlockByNumber(index).text());
}

void TBatchChangeForm::BtnOKClick()
{
    const int action = ComboBox1->currentIndex();
    if (action < 0) {
        ShowMessageBox(QStringLiteral("請選擇自動化設值動作"));
        return;
    }
    TToolHost *host = ToolHost();
    TColorList *list = host->MainSwatchList();
    // Nothing to change without a list: a new one would be empty, and over
    // an existing name it would empty that list.
    if (!host->HasSwatchSelected() || !list) {
        host->ShowMessageBox(QStringLiteral("尚未選擇色票"), QString(), MB_ICONERROR);
        return;
    }
    if (host->ShowMessageBox(QStringLiteral("更改後無法還原\n確定更改嗎？"), ProductName(), MB_YESNO | MB_ICONWARNING)
        != IDYES)
        return;

    const QString name = ComboBox1->currentText();
    // The lines as the list keeps them: no line becomes text on the way.
    // Replacing them saves nothing; the one save follows.
    const TSwatchLines before = list->SetStoredLines(BatchChanged(list->StoredLines(), action));
    if (!list->SaveToFile(list->FileName())) {
        // The failure has been reported; the list shows what its file holds.
        list->SetStoredLines(before);
        return;
    }
    host->ShowMessageBox(QStringLiteral("已將色票顏色更改為「%1」").arg(name), ProductName(), MB_ICONINFORMATION);
    close();
}

void TBatchChangeForm::BtnCancelClick()
{
    close();
}
