/*
 * Builds and runs the editor for the three custom code templates. A hidden list widget holds the
 * working copies, and the combo box picks which one the line edit shows. Each edit is written back
 * into that list and re-expanded into the preview for the sample colour. Confirming stores all
 * three in the settings first and only then in the colour document, after which the swatch list
 * and the colour information follower are refreshed.
 */
#include "tools/frmCustomCode.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/ColorCodes.h"
#include "core/ColorDocument.h"
#include "core/Unit_maincolor.h"
#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Shape.h"
#include "platform/core/SettingsWrites.h"
#include "tools/ToolHost.h"
#include "tools/ToolWindow.h"

QPointer<TCustomCodeForm> CustomCodeForm;

namespace {

// The fixed client size; the line edit, frame and labels take their widths from it, and the two
// buttons sit 29 pixels above its bottom edge.
constexpr int kClientWidth = 260;
constexpr int kClientHeight = 270;
// Shared by the first label text and every preview refresh, so both start the same way.
const QString kPreview = QStringLiteral("預覽 : ");

// The placeholders with what each stands for.
const char *const kExplanation = "{R} 紅色　　{R%} 紅色百分比\n"
                                 "{G} 綠色　　{G%} 綠色百分比\n"
                                 "{B} 藍色　　{B%} 藍色百分比\n"
                                 "{hR} 紅色十六進位　{hG} 綠色十六進位\n"
                                 "{hB} 藍色十六進位\n"
                                 "{h} 色相　{s} 濃度　{b} 亮度\n"
                                 "{C} 青色　{M} 洋紅　{Y} 黃色　{K} 黑色\n"
                                 "範例：Java色碼  0x{hR}{hG}{hB}";

QLabel *PlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Templates and placeholders are shown as they are typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TCustomCodeForm::TCustomCodeForm()
    : TToolWindow({.formName = QStringLiteral("CustomCodeForm"), .border = TToolBorder::Dialog, .onTop = true})
{
    setWindowTitle(QStringLiteral("自訂色碼"));
    setFixedSize(kClientWidth, kClientHeight);
    TToolHost *host = ToolHost();

    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({QStringLiteral("自訂色碼 1"), QStringLiteral("自訂色碼 2"), QStringLiteral("自訂色碼 3")});
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(10, 6, 110, 24);
    edtCode = new QLineEdit(this);
    edtCode->setGeometry(10, 34, kClientWidth - 20, 22);
    Shape1 = new TShape(this);
    Shape1->setGeometry(10, 62, 17, 17);
    Label1 = PlainLabel(kPreview, this);
    Label1->setGeometry(34, 62, kClientWidth - 44, 18);
    // Holds the working copies: row i is template i + 1, the same index the combo box uses.
    ListBox1 = new QListWidget(this);
    ListBox1->hide();

    shp1 = new TShape(this);
    shp1->SetPen(0xA0A0A0);
    shp1->setGeometry(10, 85, kClientWidth - 20, 152);
    lbl2 = PlainLabel(QStringLiteral("自訂色碼格式說明"), this);
    lbl2->setGeometry(16, 87, kClientWidth - 32, 18);
    lbl3 = PlainLabel(QString::fromUtf8(kExplanation), this);
    lbl3->setGeometry(16, 105, kClientWidth - 32, 131);
    lbl3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    btn1 = new QPushButton(QStringLiteral("確定"), this);
    btn1->setGeometry(kClientWidth - 170, kClientHeight - 29, 75, 25);
    btn1->setDefault(true);
    btn2 = new QPushButton(QStringLiteral("取消"), this);
    btn2->setGeometry(kClientWidth - 85, kClientHeight - 29, 75, 25);

    connect(ComboBox1, &QComboBox::activated, this, &TCustomCodeForm::ComboBox1Change);
    connect(edtCode, &QLineEdit::textChanged, this, &TCustomCodeForm::edtCodeChange);
    connect(btn1, &QPushButton::clicked, this, &TCustomCodeForm::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TCustomCodeForm::btn2Click);
    CancelOnEscape(this, btn2);

    // The rows must exist before the first textChanged, because edtCodeChange writes to
    // item(currentIndex) without checking it.
    for (int number = 1; number <= 3; ++number)
        ListBox1->addItem(host->ColorDocument().CustomCode(number));
    // The sample colour first, so that the first preview is already its.
    Shape1->SetBrush(host->ColorDocument().Model().GetColor());
    // textChanged is already connected, so when this changes the edit's text it runs
    // edtCodeChange, which writes row 0 back and shows the first preview.
    edtCode->setText(ListBox1->item(0)->text());
}

void TCustomCodeForm::ComboBox1Change()
{
    // Loading the chosen copy goes through textChanged too, which stores it back unchanged and
    // refreshes the preview.
    edtCode->setText(ListBox1->item(ComboBox1->currentIndex())->text());
}

void TCustomCodeForm::edtCodeChange()
{
    // For example, with the second entry chosen, typing 0x{hR}{hG}{hB} changes only row 1. The
    // preview always uses the brush colour set at construction.
    ListBox1->item(ComboBox1->currentIndex())->setText(edtCode->text());
    Label1->setText(kPreview + ExpandCustomCode(Shape1->BrushColor(), edtCode->text()));
}

bool TCustomCodeForm::SaveTemplates(const QStringList &templates)
{
    TToolHost *host = ToolHost();
    // All three or none: a template the file cannot hold (a character code
    // page 950 lacks) is found before anything is written.
    QString error;
    // The loop stops at the first refusal, so the message names the earliest of templates 1 to 3
    // that cannot be stored.
    for (int i = 0; i < 3 && error.isEmpty(); ++i)
        error = TSettingsService::Refusal(kCustomCodeKeys[i], templates[i]);
    if (error.isEmpty()) {
        // The three in one write.
        TSettingsWrites settings(host->Settings());
        for (int i = 0; i < 3; ++i)
            settings.Write(kCustomCodeKeys[i], templates[i]);
        // Commit is tried only when no single write failed, and either kind of failure supplies
        // the error text.
        if (settings.Failed() || !settings.Commit())
            error = settings.Error();
    }
    if (error.isEmpty())
        return true;
    // The failure is reported here, so the caller only has to return and keep the window open.
    host->ShowMessageBox(QStringLiteral("無法儲存自訂色碼\r\n\r\n") + error, QString(), MB_ICONERROR);
    return false;
}

void TCustomCodeForm::btn1Click()
{
    QStringList templates;
    for (int i = 0; i < 3; ++i)
        templates << ListBox1->item(i)->text();
    // The settings first: when they cannot be written the editor stays open
    // with the edits and the templates in use stay as they were.
    if (!SaveTemplates(templates))
        return;
    TToolHost *host = ToolHost();
    TColorDocument &document = host->ColorDocument();
    // The document numbers its templates from 1, while the working copies are indexed from 0.
    for (int i = 0; i < 3; ++i)
        document.SetCustomCode(i + 1, templates[i]);
    close();
    // The swatch list's custom display styles and the colour information
    // window show the templates.
    if (TColorList *list = host->MainSwatchList())
        list->ListBox->viewport()->update();
    document.RefreshFollower(TFollowerKind::ColorInfo);
}

void TCustomCodeForm::btn2Click()
{
    close();
}

void TCustomCodeForm::FormShow()
{
    CentreOnMainWindow(this);
}

void TCustomCodeForm::FormClose()
{
    TToolHost *host = ToolHost();
    // The main window is re-enabled here, so a failed save that returns early still leaves it
    // usable once this window closes.
    host->LeavePickMode(this);
    host->SetMainWindowEnabled(true);
}
