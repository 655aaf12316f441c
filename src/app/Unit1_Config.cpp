// The main window's settings: applied to the window at start and gathered
// from it at close (the file itself is TMainSettings' business), and the
// commands of the options menu.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

#include "app/ApplicationHints.h"
#include "app/Unit1.h"
#include "platform/WindowPlacement.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorRing_Frame.h"
#include "core/ColorDocument.h"
#include "platform/Dialogs.h"
#include "platform/core/SettingsWrites.h"
#include "platform/core/Product.h"
#include "platform/Widgets.h"
#include "tools/frmBlind.h"
#include "tools/frmHistory.h"
#include "tools/frmPageMatch.h"

namespace {

// Key under which the window position is both read and written; changing it would lose positions
// already stored under the old name.
const char *const kMainFormName = "MianForm";

const QString kCannotWriteSettings = QStringLiteral(
    "無法寫入設定檔，將導致資訊無法正確儲存\r\n若您將綺彩匣放置於隨身碟中，請先將綺彩匣關閉後再移除隨身碟");
const QString kCannotReadSettings = QStringLiteral("無法讀取設定檔，這次將以預設的設定開啟綺彩匣");

// Checkable items whose handler sets the check mark itself: Qt has already
// toggled it when `triggered` arrives, so the mark is put back first.
void BindOption(TMainForm *form, QAction *item, void (TMainForm::*handler)())
{
    QObject::connect(item, &QAction::triggered, form, [form, item, handler](bool checked) {
        // Example: an unchecked item is clicked, Qt checks it, the mark is set back to unchecked,
        // and N61Click then flips it to checked itself.
        item->setChecked(!checked);
        (form->*handler)();
    });
}

QAction *CheckableItem(QMenu *menu, const QString &caption, bool checked)
{
    QAction *item = menu->addAction(caption);
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

} // namespace

// ---- construction -------------------------------------------------------------

void TMainForm::CreateOptionItems()
{
    // These starting checks hold only until LoadConfig applies the stored values.
    N48 = CheckableItem(MenuOptions, QStringLiteral("顯示工具提示"), true);
    N61 = CheckableItem(MenuOptions, QStringLiteral("最上層顯示"), false);
    N89 = CheckableItem(MenuOptions, QStringLiteral("縮小到系統圖示"), true);
    N91 = CheckableItem(MenuOptions, QStringLiteral("只開啟一個綺彩匣"), true);
    BindOption(this, N46, &TMainForm::N46Click);
    BindOption(this, N48, &TMainForm::N48Click);
    BindOption(this, N61, &TMainForm::N61Click);
    BindOption(this, N91, &TMainForm::N91Click);
    MenuOptions->addSeparator();
    // The menu's style sub-menu and PopupMenu4 receive the same nine radio items, each in its own
    // group.
    MenuListStyle = MenuOptions->addMenu(QStringLiteral("色票樣式"));
    PopupMenu4 = new QMenu(this);

    // Radio items, tag = display style, in menu order.
    const struct
    {
        // The style number doubles as the index into the member tables, so it differs from the
        // menu position; for example, the fourth item is style 5.
        int style;
        const char *caption;
        bool separatorAfter;
    } styles[] = {
        {1, "顯示 RGB 色碼", false},  {2, "顯示 HSB 色碼", false},  {3, "顯示 HTML 色碼", false},
        {5, "顯示 CMYK 色碼", true},  {0, "不顯示色碼", true},      {6, "顯示自訂色碼 1", false},
        {7, "顯示自訂色碼 2", false}, {8, "顯示自訂色碼 3", true}, {4, "色塊風格", false},
    };
    // Pointers to the member fields, indexed by style, so each created item lands in the field
    // whose digit matches its number.
    QAction **const menuItems[] = {&MenuStyle0, &MenuStyle1, &MenuStyle2, &MenuStyle3, &MenuStyle4,
                                   &MenuStyle5, &MenuStyle6, &MenuStyle7, &MenuStyle8};
    QAction **const popupItems[] = {&PopCStyle0, &PopCStyle1, &PopCStyle2, &PopCStyle3, &PopCStyle4,
                                    &PopCStyle5, &PopCStyle6, &PopCStyle7, &PopCStyle8};
    const std::tuple<QMenu *, const char *, QAction **const *> groups[] = {
        {MenuListStyle, "MenuStyle", menuItems}, {PopupMenu4, "PopCStyle", popupItems}};
    for (const auto &[menu, prefix, members] : groups) {
        // A QActionGroup is exclusive by default, so each menu keeps one style checked; the two
        // groups are independent and are kept in step by ApplyDisplayStyle.
        auto *group = new QActionGroup(menu);
        for (const auto &entry : styles) {
            QAction *item = CheckableItem(menu, QString::fromUtf8(entry.caption), entry.style == 1);
            // Example: the CMYK entry becomes "MenuStyle5" in one menu and "PopCStyle5" in the
            // other, with data 5.
            item->setObjectName(QString::fromLatin1(prefix) + QString::number(entry.style));
            item->setData(entry.style);
            group->addAction(item);
            *members[entry.style] = item;
            if (entry.separatorAfter)
                menu->addSeparator();
        }
    }
}

void TMainForm::CreateSettingsTargets()
{
    // The combo's index, 0 to 5, is the ring style that LoadConfig also passes to
    // ColorRing->SetStyle.
    Label2 = new QLabel(QStringLiteral("樣式"), TabSheet3);
    Label2->setGeometry(172, 10, 40, 16);
    ComboBox2 = new QComboBox(TabSheet3);
    ComboBox2->addItems({QStringLiteral("單色"), QStringLiteral("互補色"), QStringLiteral("三分色"),
                         QStringLiteral("四分色"), QStringLiteral("類似色"), QStringLiteral("互補類似色")});
    ComboBox2->setGeometry(172, 28, 100, 22);
    CheckBox2 = new QCheckBox(QStringLiteral("色環不受濃度及亮度影響"), TabSheet3);
    CheckBox2->move(8, 172);

    RadioButton1 = new QRadioButton(QStringLiteral("立方體色"), Panel1);
    // The Tag values 1 and 2 are compared with the stored web palette number when loading and
    // saving.
    RadioButton1->setProperty("Tag", 1);
    RadioButton1->setChecked(true);
    RadioButton1->move(4, 4);
    RadioButton2 = new QRadioButton(QStringLiteral("連續色調"), Panel1);
    RadioButton2->setProperty("Tag", 2);
    RadioButton2->move(90, 4);
}

// ---- the settings file ---------------------------------------------------------

void TMainForm::EnsureSwatchFolder()
{
    FSwatches.EnsureFolder();
}

void TMainForm::LoadConfig()
{
    // A failed load is reported, and the values in FValues are still applied below.
    if (!FSettings.Load())
        ShowMessageBox(kCannotReadSettings + QStringLiteral("\r\n\r\n") + FSettings.Error(), QString(),
                       MB_ICONERROR);

    // In the file's order; some values wait until everything is applied.
    const TMainSettingsValues &v = FSettings.FValues;
    // setChecked does not emit clicked, so CheckBox2Click is called directly to apply the ring
    // setting.
    ColorRing->SetStyle(static_cast<qint16>(v.ringStyle));
    ComboBox2->setCurrentIndex(v.ringStyle);
    CheckBox2->setChecked(v.ringIndependent);
    CheckBox2Click();
    gBalloonShown = v.balloonShown;
    gMinimizeToTray = v.minimizeToTray;
    N89->setChecked(gMinimizeToTray);
    gCanRunAgain = v.canRunAgain;
    // The single-instance guard is taken while the rest of the window is made.
    if (!gCanRunAgain)
        FSingleInstance.Prepare(ProductName());
    // A check on N91 means a single instance, the inverse of gCanRunAgain; N91Click keeps the same
    // inversion.
    N91->setChecked(!gCanRunAgain);
    // The values array is 0-based, while the document numbers custom codes 1 to 3.
    for (int i = 0; i < 3; ++i)
        FDocument.SetCustomCode(i + 1, v.customCode[i]);
    MoveWindowTo(this, StoredWindowPosition(this, QString::fromLatin1(kMainFormName), FSettings.Text()));
    FDocument.SetHistoryMaxCount(v.historyCount);
    Panel9->SetColor(v.gradientBegin);
    Panel10->SetColor(v.gradientEnd);
    FLastUpdateDate = v.lastUpdateDate;
    FLastServiceMsgId = v.lastServiceMsgId;
    // N61Click toggles the mark, so calling it only when alwaysOnTop is true flips the item,
    // created unchecked, to checked and sets the window topmost.
    if (v.alwaysOnTop)
        N61Click();

    ApplyDisplayStyle(v.listStyle);
    N46->setChecked(v.checkWebSafe);
    N48->setChecked(v.showToolTip);
    SetShowHint(v.showToolTip);
    FSwatchPath = v.swatchPath;
    FSwatchName = v.swatchName;
    CheckBox1->setChecked(v.hBarIndependent);
    PageControl1->setCurrentIndex(v.lastPalette);
    // Through the change handler, so it becomes the first history entry.
    FColor.SetColor(v.lastColor);
    // The first button whose Tag matches is checked and its palette drawn; with no match, such as
    // 0, no button changes and nothing is drawn.
    for (QRadioButton *button : {RadioButton1, RadioButton2}) {
        if (button->property("Tag").toInt() == v.webPalette) {
            button->setChecked(true);
            DrawWebPalette(Image2, v.webPalette);
            break;
        }
    }
    EnsureSwatchFolder();
}

void TMainForm::SaveConfig()
{
    // When saving is not possible, the message is shown and no value is gathered or written.
    if (!FSettings.CanSave()) {
        ShowMessageBox(kCannotWriteSettings, QString(), MB_ICONERROR);
        return;
    }
    TMainSettingsValues &v = FSettings.FValues;
    v.listStyle = CheckedDisplayStyle();
    v.checkWebSafe = N46->isChecked();
    v.showToolTip = N48->isChecked();
    v.swatchPath = FSwatchPath;
    v.swatchName = FSwatchName;
    v.lastColor = FColor.GetColor();
    v.hBarIndependent = CheckBox1->isChecked();
    v.lastPalette = PageControl1->currentIndex();
    v.alwaysOnTop = N61->isChecked();
    v.ringStyle = ComboBox2->currentIndex();
    v.ringIndependent = CheckBox2->isChecked();
    v.historyCount = FDocument.HistoryMaxCount();
    v.balloonShown = gBalloonShown;
    v.minimizeToTray = gMinimizeToTray;
    v.canRunAgain = gCanRunAgain;
    v.gradientBegin = Panel9->Color();
    v.gradientEnd = Panel10->Color();
    // 0 stands for no checked radio button; LoadConfig then matches neither button.
    v.webPalette = 0;
    for (QRadioButton *button : {RadioButton1, RadioButton2}) {
        if (button->isChecked()) {
            v.webPalette = button->property("Tag").toInt();
            break;
        }
    }
    // Save receives two callbacks: the first writes the window position into the settings being
    // written, and the second closes the tool windows.
    const bool saved = FSettings.Save(
        [this](TSettingsWrites &settings) { SaveWindowPosition(this, QString::fromLatin1(kMainFormName), settings); },
        [] {
            // The tool windows that keep keys of their own close now, so
            // that they write them (page matching, colour-blind view,
            // history, in that order).
            if (PageMatchForm)
                PageMatchForm->close();
            // A conversion of the colour-blind view's stops first.
            if (BlindForm)
                BlindForm->close();
            if (HistoryForm)
                HistoryForm->close();
        });
    // A value the file cannot hold was left out and the rest written; one
    // message either way.
    if (!saved)
        ShowMessageBox(kCannotWriteSettings + QStringLiteral("\r\n\r\n") + FSettings.Error(), QString(),
                       MB_ICONERROR);
}

// ---- display style ---------------------------------------------------------------

QAction *TMainForm::StyleItem(const QString &prefix, int style) const
{
    QAction *const menuItems[] = {MenuStyle0, MenuStyle1, MenuStyle2, MenuStyle3, MenuStyle4,
                                  MenuStyle5, MenuStyle6, MenuStyle7, MenuStyle8};
    QAction *const popupItems[] = {PopCStyle0, PopCStyle1, PopCStyle2, PopCStyle3, PopCStyle4,
                                   PopCStyle5, PopCStyle6, PopCStyle7, PopCStyle8};
    // Only styles 0 to 8 have items; any other number returns nullptr.
    if (style < 0 || style > 8)
        return nullptr;
    // Any prefix other than "PopCStyle" selects the main menu's items.
    return (prefix == QLatin1String("PopCStyle") ? popupItems : menuItems)[style];
}

void TMainForm::ApplyDisplayStyle(int style)
{
    // The block view is entered from a list style, as when the user picks it.
    if (style == kBlockViewStyle)
        ColorList1->SetDisplayStyle(1);
    // Both menus are checked, so the sub-menu and the pop-up show the same style; each group
    // unchecks its previous item.
    ColorList1->SetDisplayStyle(style);
    StyleItem(QStringLiteral("MenuStyle"), style)->setChecked(true);
    StyleItem(QStringLiteral("PopCStyle"), style)->setChecked(true);
}

int TMainForm::CheckedDisplayStyle() const
{
    // If no item is checked, the default from a default-built TMainSettingsValues is kept; the
    // exclusive group leaves at most one checked item to find.
    int style = TMainSettingsValues{}.listStyle;
    for (int i = 0; i <= 8; ++i) {
        if (StyleItem(QStringLiteral("MenuStyle"), i)->isChecked())
            style = i;
    }
    return style;
}

// ---- option commands --------------------------------------------------------------

void TMainForm::N46Click()
{
    // BindOption has restored the mark, so isChecked is the state before the click: checked means
    // the user is turning the check off and is asked first, and IDNO leaves it on.
    if (N46->isChecked()) {
        const QString question = QStringLiteral(
            "若將檢測網頁安全色勾選，當您調整顏色時\n如果不是網頁安全色，將會在目前顏色方塊上出現一個最接近的網頁安全色方塊\n"
            "您可以按一下快速將目前顏色轉換成網頁安全色，確定取消嗎？");
        if (ShowMessageBox(question, ProductName(), MB_YESNO | MB_ICONINFORMATION) == IDNO)
            return;
        N46->setChecked(false);
        Panel2->hide();
    } else {
        N46->setChecked(true);
        ShowWebSafeIndicator();
    }
}

void TMainForm::N48Click()
{
    // This follows the same pattern as N46Click, and the final mark is applied to tool tips in
    // either case.
    if (N48->isChecked()) {
        const QString question = QStringLiteral(
            "若顯示工具提示勾選時，當您將滑鼠放在按鈕或物件上稍等一下\n"
            "將顯示該工具的提示說明，當您對軟體操作尚不熟悉時，建議將它打勾，確定取消嗎？");
        if (ShowMessageBox(question, ProductName(), MB_YESNO | MB_ICONINFORMATION) == IDNO)
            return;
        N48->setChecked(false);
    } else {
        N48->setChecked(true);
    }
    SetShowHint(N48->isChecked());
}

void TMainForm::N61Click()
{
    // The mark is flipped here because BindOption put it back to its state before the click.
    N61->setChecked(!N61->isChecked());
    SetTopmost(N61->isChecked());
}

void TMainForm::SetTopmost(bool on)
{
    // An unchanged flag returns early, which avoids hiding and reshowing the window for nothing.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Changing the flag hides a shown window; it comes back where it was.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show();
}

void TMainForm::N91Click()
{
    N91->setChecked(!N91->isChecked());
    // The value is written at once through SaveCanRunAgain instead of waiting for SaveConfig at
    // close.
    gCanRunAgain = !N91->isChecked();
    if (!FSettings.SaveCanRunAgain(gCanRunAgain))
        ShowMessageBox(kCannotWriteSettings + QStringLiteral("\r\n\r\n") + FSettings.Error(), QString(),
                       MB_ICONERROR);
}
