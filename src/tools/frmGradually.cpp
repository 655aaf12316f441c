/*
 * Builds the gradient tool: three colour panels (start, end one, end two), a step count, a colour
 * model and two check boxes feed FormShow, which rebuilds list one from start to end one and, when
 * the second list is on, list two from start to end two through BuildGradient. The shown change
 * handlers (swaps, toggles, step edits, the result lists' menu items) end in FormShow, so the
 * lists follow the settings. A panel click lends the panel to the main window's pick mode and
 * hides this window, and FormClose leaves that mode again. Saving appends list one, then list two
 * when it is on, to the current swatch list.
 */
#include "tools/frmGradually.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "controls/ColorList_Frame.h"
#include "core/Functions.h"
#include "core/SwatchLine.h"
#include "core/Unit_maincolor.h"
#include "platform/EscapeKey.h"
#include "platform/Glyphs.h"
#include "platform/Widgets.h"
#include "tools/ToolHost.h"
#include "tools/ToolParts.h"
#include "tools/ToolWindow.h"

QPointer<TGraduallyForm> GraduallyForm;

namespace {

// The range StepsOf holds the step count to; ComboBox1Change writes the held value back into the
// box.
constexpr int kMinSteps = 1;
constexpr int kMaxSteps = 255;

} // namespace

TGraduallyForm::TGraduallyForm()
    : TResultListsForm({.formName = QStringLiteral("GraduallyForm"), .border = TToolBorder::Dialog, .onTop = true})
{
    setWindowTitle(QStringLiteral("漸層色工具"));
    setFixedSize(311, 280);
    // The panels come first because the later parts read them: FormShow and BuildGradient take
    // their colours from Panel1 to Panel3.
    CreatePanels();
    CreateChoices();
    CreateLists();
    CentreOnMainWindow(this);
}

void TGraduallyForm::CreatePanels()
{
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(6, 6, 150, 110);
    Label1 = Caption(frame, QStringLiteral("起始色"), 8, 6);
    Label2 = Caption(frame, QStringLiteral("結束色一"), 96, 6);
    Label3 = Caption(frame, QStringLiteral("結束色二"), 96, 56);
    Panel1 = ColourPanel(frame, QRect(8, 24, 44, 78));
    Panel2 = ColourPanel(frame, QRect(96, 24, 46, 28));
    Panel3 = ColourPanel(frame, QRect(96, 74, 46, 28));
    SpeedButton1 = ToolSpeedButton(frame, QString(), QString(), kSwapColoursGlyph, QRect(58, 27, 32, 22));
    SpeedButton3 = ToolSpeedButton(frame, QString(), QString(), kSwapColoursGlyph, QRect(58, 77, 32, 22));
    // The colours the main window shows when the window opens.
    if (TToolHost *host = ToolHost()) {
        Panel1->SetColor(host->CurrentPanelColor());
        Panel2->SetColor(host->GradientBeginColor());
        Panel3->SetColor(host->GradientEndColor());
    }
    // Each lambda captures its own panel, so PanelClick knows which of the three colours is to be
    // picked.
    for (TColorPanel *panel : {Panel1, Panel2, Panel3})
        connect(panel, &TColorPanel::Clicked, this, [this, panel] { PanelClick(panel); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TGraduallyForm::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TGraduallyForm::SpeedButton3Click);
}

void TGraduallyForm::CreateChoices()
{
    Label4 = Caption(this, QStringLiteral("數量"), 10, 126);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    // Editable without inserting: a typed count is used as it stands and never joins the preset
    // items.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"),
                         QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
                         QStringLiteral("30"), QStringLiteral("35"), QStringLiteral("40"), QStringLiteral("45"),
                         QStringLiteral("50")});
    // Starts at 10 colours between; the preset items are only shortcuts for the edit text.
    ComboBox1->setEditText(QStringLiteral("10"));
    ComboBox1->setGeometry(46, 122, 70, 22);
    Label5 = Caption(this, QStringLiteral("模式"), 10, 154);
    rdoModel1 = new QRadioButton(QStringLiteral("RGB"), this);
    rdoModel1->move(46, 152);
    // The checks are set before the connections below, so no FormShow runs during construction,
    // before CreateLists has made the result lists.
    rdoModel1->setChecked(true);
    rdoModel2 = new QRadioButton(QStringLiteral("HSB"), this);
    rdoModel2->move(100, 152);
    CheckBox2 = new QCheckBox(QStringLiteral("包含基準色與混色"), this);
    CheckBox2->move(10, 180);
    CheckBox2->setChecked(true);
    CheckBox1 = new QCheckBox(QStringLiteral("雙混色"), this);
    CheckBox1->move(10, 204);
    CheckBox1->setChecked(true);

    connect(ComboBox1, &QComboBox::editTextChanged, this, &TGraduallyForm::ComboBox1Change);
    for (QRadioButton *mode : {rdoModel1, rdoModel2})
        connect(mode, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                FormShow();
        });
    for (QCheckBox *box : {CheckBox1, CheckBox2})
        connect(box, &QCheckBox::toggled, this, &TGraduallyForm::FormShow);
}

void TGraduallyForm::CreateLists()
{
    ColorList1 = ResultList(this, QStringLiteral("混色結果一"), QRect(164, 6, 70, 236));
    ColorList2 = ResultList(this, QStringLiteral("混色結果二"), QRect(238, 6, 67, 236));
    SpeedButton2 = ToolSpeedButton(this, QStringLiteral("確定存入色票"), QStringLiteral("將混色結果存入目前色票"),
                                   kSaveGlyph, QRect(8, 248, 124, 26));
    SpeedButton4 = ToolSpeedButton(this, QStringLiteral("關閉"), QString(), kCloseGlyph, QRect(136, 248, 70, 26));
    connect(SpeedButton2, &QToolButton::clicked, this, &TGraduallyForm::SpeedButton2Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TGraduallyForm::SpeedButton4Click);
    CancelOnEscape(this, SpeedButton4);

    N6 = AddLineItem(QStringLiteral("選取項目做為起始色"));
    N7 = AddLineItem(QStringLiteral("選取項目做為結束一"));
    N8 = AddLineItem(QStringLiteral("選取項目做為結束二"));
    AddSharedItems();
    // The three items share N6Click, which tells them apart by the action it is given.
    for (QAction *item : {N6, N7, N8})
        connect(item, &QAction::triggered, this, [this, item] { N6Click(item); });
    for (TColorList *list : {ColorList1, ColorList2})
        UseMenuOn(list);
}

void TGraduallyForm::FormClose()
{
    // Without a host there is no pick mode to leave.
    if (TToolHost *host = ToolHost())
        host->LeavePickMode(this);
}

// ---- the lists ----------------------------------------------------------------

void TGraduallyForm::FormShow()
{
    BuildGradient(ColorList1, Panel1, Panel2);
    // With the second list off it is emptied rather than left holding an old gradient.
    if (CheckBox1->isChecked())
        BuildGradient(ColorList2, Panel1, Panel3);
    else
        ColorList2->SetLines({});
}

void TGraduallyForm::BuildGradient(TColorList *list, const TColorPanel *start, const TColorPanel *end)
{
    const TColor from = start->Color(), to = end->Color();
    // Both the RGB parts and the HSB parts are taken whatever the model, and the loop below picks
    // which set it uses.
    int r0, g0, b0, r1, g1, b1, h0, s0, br0, h1, s1, br1;
    TColorModel::SplitColor(from, r0, g0, b0);
    TColorModel::SplitColor(to, r1, g1, b1);
    TColorModel::RgbToHsb(r0, g0, b0, h0, s0, br0);
    TColorModel::RgbToHsb(r1, g1, b1, h1, s1, br1);
    const int steps = StepsOf(ComboBox1->currentText());
    // The divisor is steps + 2 while only steps colours lie between: the
    // last one stands two steps short of the end colour.
    const int n = steps + 2;
    const bool ends = CheckBox2->isChecked();

    QList<TColor> colors;
    // With the ends included the list holds steps + 2 colours: 10 steps give the start colour, 10
    // in between and the end colour, 12 in all.
    if (ends)
        colors << from;
    // For 10 steps, i runs from 1 to 10 against the divisor 12.
    for (int i = 1; i <= steps; ++i) {
        // RGB is the case for anything but HSB checked, which makes it the default.
        if (!rdoModel2->isChecked()) {
            colors << ColorLineStep(from, to, i, n);
        } else {
            // Straight from the one hue to the other, never across 0.
            int r, g, b;
            TColorModel::HsbToRgb(LineStep(h0, h1, i, n), LineStep(s0, s1, i, n), LineStep(br0, br1, i, n), r, g, b);
            colors << TColorModel::MakeColor(r, g, b);
        }
    }
    if (ends)
        colors << to;
    ShowColors(list, colors);
}

int TGraduallyForm::StepsOf(const QString &text)
{
    // Text with anything but digits counts as the minimum, 1.
    if (!IsDigitsOnly(text))
        return kMinSteps;
    int n;
    // Any number of digits: a value beyond the range is simply too large.
    if (!DecimalDigitsValue(QStringView(text), kMaxSteps, n))
        return kMaxSteps;
    // A parsed value below the minimum, such as 0, is raised to 1; 300 has already come back as
    // 255 above.
    return n < kMinSteps ? kMinSteps : n;
}

void TGraduallyForm::ComboBox1Change()
{
    if (FRewritingSteps)
        return;
    const QString steps = QString::number(StepsOf(ComboBox1->currentText()));
    // Typed "300" is rewritten to "255" and "x" to "1"; a text already equal to its value is left
    // alone.
    if (ComboBox1->currentText() != steps) {
        FRewritingSteps = true;
        ComboBox1->setEditText(steps);
        FRewritingSteps = false;
    }
    // Runs once per edit: the nested change caused by the rewrite returned at the guard.
    FormShow();
}

// ---- the colours ----------------------------------------------------------------

void TGraduallyForm::PanelClick(TColorPanel *sender)
{
    TToolHost *host = ToolHost();
    // Without a host the click does nothing and the window stays shown.
    if (!host)
        return;
    // The main window's OK writes the colour into the panel and shows this
    // window again, which rebuilds the lists.
    host->EnterPickMode(this, sender);
    hide();
    // The main window, otherwise disabled while this window is open, is enabled so its colour
    // editor can be used while this window is hidden.
    host->SetMainWindowEnabled(true);
}

void TGraduallyForm::Swap(TColorPanel *end)
{
    // Only the start and the given end trade colours; the other end stays as it was.
    const TColor start = Panel1->Color();
    Panel1->SetColor(end->Color());
    end->SetColor(start);
    FormShow();
}

void TGraduallyForm::SpeedButton1Click()
{
    Swap(Panel2);
}

void TGraduallyForm::SpeedButton3Click()
{
    Swap(Panel3);
}

// ---- saving and closing -------------------------------------------------------------

void TGraduallyForm::SpeedButton2Click()
{
    SaveAndClose([this](TColorList &swatches) {
        AppendListToMainSwatch(ColorList1, swatches);
        // List two is appended after list one, and only while the second list is on.
        if (CheckBox1->isChecked())
            AppendListToMainSwatch(ColorList2, swatches);
    });
}

void TGraduallyForm::SpeedButton4Click()
{
    close();
}

// ---- the lists' menu ------------------------------------------------------------------

void TGraduallyForm::N6Click(QAction *sender)
{
    TColor color;
    // Nothing happens without a list that opened the menu or without a selected colour in it.
    if (!FPopupList || !SelectedColor(FPopupList, color))
        return;
    // Any item other than N6 or N7 targets end two.
    TColorPanel *target = sender == N6 ? Panel1 : sender == N7 ? Panel2 : Panel3;
    target->SetColor(color);
    FormShow();
}
