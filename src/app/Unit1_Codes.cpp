// The main window's colour codes: the code menu's copy commands in every
// notation, paste, the HTML field with its key filter, the edit pop-up menu of
// the fields, the colour as a bitmap, and the custom code templates.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include "app/Unit1.h"
#include "core/ColorCodes.h"
#include "platform/core/ColorConvert.h"
#include "platform/Dialogs.h"
#include "platform/EventHook.h"
#include "platform/TypedInput.h"
#include "platform/Widgets.h"

namespace {

// Only digits and upper-case A to F pass, so a lower-case letter must be upper-cased before this
// check, as EditHTMLKeyPress does.
bool IsHexDigit(QChar ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F');
}

} // namespace

// ---- construction -------------------------------------------------------------

void TMainForm::CreateCodeCommands()
{
    // The code menu is built first; each of its items carries a shortcut that works anywhere in
    // the application.
    CreateCodeMenu();

    SpeedButton1->setToolTip(QStringLiteral("複製 HTML 格式到剪貼簿\n左鍵：包含#符號\n右鍵：沒有#符號"));
    SpeedButton3->setToolTip(QStringLiteral("複製 CSS 格式到剪貼簿\n左鍵：數值格式\n右鍵：百分比格式"));
    SpeedButton4->setToolTip(QStringLiteral("從剪貼簿貼上色碼"));
    // Each copy button is paired with the handler for its mouse release; the handler receives the
    // button, the modifiers and the position so that CopyByButton can choose a notation and ignore
    // releases off the button.
    const std::pair<QToolButton *, void (TMainForm::*)(Qt::MouseButton, Qt::KeyboardModifiers, int, int)>
        copyButtons[] = {{SpeedButton1, &TMainForm::SpeedButton1MouseUp},
                         {SpeedButton3, &TMainForm::SpeedButton3MouseUp}};
    for (const auto &[button, handler] : copyButtons) {
        new EventHook(button, QEvent::MouseButtonRelease, [this, handler = handler](QObject *, QEvent *event) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // QMouseEvent::position is relative to the button that received the event, which lets
            // CopyByButton compare it directly with the button's width and height.
            const QPoint at = mouse->position().toPoint();
            (this->*handler)(mouse->button(), mouse->modifiers(), at.x(), at.y());
            return false;
        });
    }
    // The paste button and the F12 menu item both call N52Click, so they behave the same.
    connect(SpeedButton4, &QToolButton::clicked, this, &TMainForm::N52Click);

    // PopupMenu2 is made elsewhere; here it only gains a separator and the copy-as-picture item at
    // its end.
    CreateEditPopup();
    PopupMenu2->addSeparator();
    N56 = PopupMenu2->addAction(QStringLiteral("複製成圖片"), this, &TMainForm::N56Click);
    HookHtmlField();
}

void TMainForm::CreateCodeMenu()
{
    MenuCopyOther = new QMenu(QStringLiteral("複製其他"), MenuCodes);
    MenuCopyCustom = new QMenu(QStringLiteral("複製自訂色碼"), MenuCodes);
    // Place values index menus[] below, so the enum order must stay Top, Other, Custom to match
    // MenuCodes, MenuCopyOther and MenuCopyCustom.
    enum Place { Top, Other, Custom };
    const struct
    {
        // Pointer to the TMainForm field that receives the created action, so the table both
        // builds the items and fills the named members.
        QAction *TMainForm::*item;
        Place place;
        const char *caption;
        QKeySequence shortcut;
        void (TMainForm::*handler)();
    } items[] = {
        {&TMainForm::HTML1, Top, "複製 HTML", Qt::Key_F1, &TMainForm::HTML1Click},
        {&TMainForm::CSS1, Top, "複製 CSS ", Qt::Key_F2, &TMainForm::CSS1Click},
        {&TMainForm::Cpp1, Top, "複製 C / C++", Qt::Key_F3, &TMainForm::Cpp1Click},
        {&TMainForm::Delphi1, Top, "複製 Delphi", Qt::Key_F4, &TMainForm::Delphi1Click},
        {&TMainForm::VB1, Top, "複製 VB", Qt::Key_F5, &TMainForm::VB1Click},
        {&TMainForm::Java1, Top, "複製 Java", Qt::Key_F6, &TMainForm::Java1Click},
        {&TMainForm::HTML2, Other, "複製 HTML  (沒有 # 符號)", Qt::CTRL | Qt::Key_F1, &TMainForm::HTML2Click},
        {&TMainForm::CSS2, Other, "複製 CSS  (百分比)", Qt::CTRL | Qt::Key_F2, &TMainForm::CSS2Click},
        {&TMainForm::CMYK1, Other, "複製 CMYK", Qt::CTRL | Qt::Key_F3, &TMainForm::CMYK1Click},
        {&TMainForm::HSB1, Other, "複製 HSB", Qt::CTRL | Qt::Key_F4, &TMainForm::HSB1Click},
        {&TMainForm::BBlue1, Other, "複製 RGB", Qt::CTRL | Qt::Key_F5, &TMainForm::BBlue1Click},
        {&TMainForm::Long1, Other, "複製 Long", Qt::CTRL | Qt::Key_F6, &TMainForm::Long1Click},
        {&TMainForm::Hex1, Other, "複製 Hex", Qt::CTRL | Qt::Key_F7, &TMainForm::Hex1Click},
        {&TMainForm::N110, Custom, "複製自訂色碼  1", Qt::SHIFT | Qt::Key_F1, &TMainForm::N110Click},
        {&TMainForm::N210, Custom, "複製自訂色碼  2", Qt::SHIFT | Qt::Key_F2, &TMainForm::N210Click},
        {&TMainForm::N310, Custom, "複製自訂色碼  3", Qt::SHIFT | Qt::Key_F3, &TMainForm::N310Click},
        {&TMainForm::N52, Top, "貼上色碼", Qt::Key_F12, &TMainForm::N52Click},
    };
    // Indexed by Place; for example, an entry with Other is added to MenuCopyOther.
    QMenu *const menus[] = {MenuCodes, MenuCopyOther, MenuCopyCustom};
    for (const auto &entry : items) {
        // Items are added in table order, so N52 (paste) ends up last in MenuCodes, after the six
        // Top notations.
        QAction *item = menus[entry.place]->addAction(QString::fromUtf8(entry.caption));
        item->setShortcut(entry.shortcut);
        // ApplicationShortcut makes F1 to F12 and their Ctrl and Shift forms fire from any window
        // of the application, not only while the menu has focus.
        item->setShortcutContext(Qt::ApplicationShortcut);
        connect(item, &QAction::triggered, this, entry.handler);
        // N52 is stored here before the inserts below use it as their anchor, so the loop must
        // finish first.
        this->*entry.item = item;
    }
    // The sub-menus stand between the notations and paste.
    MenuCodes->insertMenu(N52, MenuCopyOther);
    // Each insert goes just before N52, so the order becomes the notations, Copy other, Copy
    // custom, a separator, then Paste.
    MenuCodes->insertMenu(N52, MenuCopyCustom);
    MenuCodes->insertSeparator(N52);
}

void TMainForm::CreateEditPopup()
{
    // All eleven fields share this one menu; EditContextPopup records which field opened it, and
    // the three commands act on that field.
    PopupMenu1 = new QMenu(this);
    N12 = PopupMenu1->addAction(QStringLiteral("複製色碼"), this, &TMainForm::N12Click);
    N37 = PopupMenu1->addAction(QStringLiteral("複製色碼 (沒有 # 符號)"), this, &TMainForm::N37Click);
    N13 = PopupMenu1->addAction(QStringLiteral("貼上色碼"), this, &TMainForm::N13Click);
    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{EditHTML, EditRed, EditGreen, EditBlue, EditH, EditS,
                                                              EditB, EditC, EditM, EditY, EditK})
        BindEditPopup(edit);
}

void TMainForm::HookHtmlField()
{
    // The HTML field takes focus only from a mouse click, not from Tab.
    EditHTML->setFocusPolicy(Qt::ClickFocus);
    // Only typed characters are filtered; editing keys, Backspace and the
    // Ctrl combinations (copy, cut, paste) keep working.
    new TypedInputFilter(EditHTML, [this](QChar &key) { EditHTMLKeyPress(key); }, [this](const QString &typed) {
        // Characters are inserted one at a time, so the full-field check is made again for each
        // character of a multi-character input.
        for (QChar ch : typed) {
            // Typing overwrites: a full field takes a digit in place of the
            // one after the cursor, so a code can be typed over the old one.
            const int at = std::max(EditHTML->cursorPosition(), 1);
            // A one-character selection makes insert replace that character instead of growing the
            // text past maxLength; an existing user selection is replaced as it stands.
            if (!EditHTML->hasSelectedText() && EditHTML->text().size() >= EditHTML->maxLength())
                EditHTML->setSelection(at, 1);
            EditHTML->insert(ch);
        }
    });
    // textChanged also fires on setText from code, which is why EditHTMLChange checks
    // FColorChangeDone before acting.
    connect(EditHTML, &QLineEdit::textChanged, this, &TMainForm::EditHTMLChange);
}

void TMainForm::BindEditPopup(QLineEdit *edit)
{
    // CustomContextMenu suppresses QLineEdit's standard menu and emits a widget-local position
    // instead, which is mapped to screen coordinates for popup.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint &at) {
        // This must run before popup so that N37 is shown or hidden for the right field.
        EditContextPopup(edit);
        PopupMenu1->popup(edit->mapToGlobal(at));
    });
}

// ---- copy -----------------------------------------------------------------------

void TMainForm::CopyText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void TMainForm::HTML1Click() { CopyText(ColorCode(FColor, TColorNotation::Html)); }
void TMainForm::CSS1Click() { CopyText(ColorCode(FColor, TColorNotation::Css)); }
void TMainForm::Cpp1Click() { CopyText(ColorCode(FColor, TColorNotation::CHex)); }
void TMainForm::Delphi1Click() { CopyText(ColorCode(FColor, TColorNotation::DelphiHex)); }
void TMainForm::VB1Click() { CopyText(ColorCode(FColor, TColorNotation::VbHex)); }
// Java copies the same CHex notation as C / C++.
void TMainForm::Java1Click() { CopyText(ColorCode(FColor, TColorNotation::CHex)); }
void TMainForm::HTML2Click() { CopyText(ColorCode(FColor, TColorNotation::HtmlBare)); }
void TMainForm::CSS2Click() { CopyText(ColorCode(FColor, TColorNotation::CssPercent)); }
void TMainForm::CMYK1Click() { CopyText(ColorCode(FColor, TColorNotation::Cmyk)); }
void TMainForm::HSB1Click() { CopyText(ColorCode(FColor, TColorNotation::Hsb)); }
void TMainForm::BBlue1Click() { CopyText(ColorCode(FColor, TColorNotation::Rgb)); }
void TMainForm::Long1Click() { CopyText(ColorCode(FColor, TColorNotation::Long)); }
void TMainForm::Hex1Click() { CopyText(ColorCode(FColor, TColorNotation::BgrHex)); }
// The three custom commands expand templates 1 to 3 kept in FDocument, matching the Shift+F1 to
// Shift+F3 items.
void TMainForm::N110Click() { CopyText(ExpandCustomCode(FColor.GetColor(), FDocument.CustomCode(1))); }
void TMainForm::N210Click() { CopyText(ExpandCustomCode(FColor.GetColor(), FDocument.CustomCode(2))); }
void TMainForm::N310Click() { CopyText(ExpandCustomCode(FColor.GetColor(), FDocument.CustomCode(3))); }

void TMainForm::N56Click()
{
    // The 20×20 picture is filled from the colour shown in Panel8 and placed on the clipboard as
    // an image.
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(ToQColor(Panel8->Color()));
    QGuiApplication::clipboard()->setImage(picture);
}

void TMainForm::CopyByButton(QToolButton *button, Qt::MouseButton pressed, Qt::KeyboardModifiers shift, QPoint at,
                             void (TMainForm::*plain)(), void (TMainForm::*variant)())
{
    // A release outside the button copies nothing, so dragging off the button cancels; x equal to
    // width still counts as inside.
    if (at.x() < 0 || at.x() > button->width() || at.y() < 0 || at.y() > button->height())
        return;
    // Left button uses Ctrl to pick the variant; right button always picks it; other buttons do
    // nothing. Example: right-click on SpeedButton1 copies the HTML code without '#'.
    if (pressed == Qt::LeftButton)
        (this->*(shift & Qt::ControlModifier ? variant : plain))();
    else if (pressed == Qt::RightButton)
        (this->*variant)();
}

void TMainForm::SpeedButton1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    CopyByButton(SpeedButton1, button, shift, {x, y}, &TMainForm::HTML1Click, &TMainForm::HTML2Click);
}

void TMainForm::SpeedButton3MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    CopyByButton(SpeedButton3, button, shift, {x, y}, &TMainForm::CSS1Click, &TMainForm::CSS2Click);
}

// ---- paste ----------------------------------------------------------------------

void TMainForm::N52Click()
{
    // ParseColorCode reports false when it cannot read the clipboard text, and only then does the
    // error message appear.
    if (!FColor.ParseColorCode(QGuiApplication::clipboard()->text()))
        ShowMessageBox(QStringLiteral("無法判斷色碼格式!"), QString(), MB_ICONERROR);
}

// ---- the edit pop-up --------------------------------------------------------------

void TMainForm::EditContextPopup(QLineEdit *sender)
{
    // FPopupEdit stays set after the menu closes; the "without #" item is shown only for the HTML
    // field.
    FPopupEdit = sender;
    N37->setVisible(sender == EditHTML);
}

void TMainForm::N12Click()
{
    // FPopupEdit is null until a field has opened the menu at least once.
    if (FPopupEdit)
        CopyText(FPopupEdit->text());
}

void TMainForm::N37Click()
{
    if (FPopupEdit)
        CopyText(QString(FPopupEdit->text()).remove(u'#'));
}

void TMainForm::N13Click()
{
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard or no recorded field makes paste do nothing.
    if (text.isEmpty() || !FPopupEdit)
        return;
    if (FPopupEdit != EditHTML) {
        // The field's own change handler checks and applies it.
        FPopupEdit->setText(text);
        return;
    }
    // Any code paste understands goes in whole; only other text is read the
    // way the field reads what is typed.
    if (FColor.ParseColorCode(text))
        return;
    // With FColorChangeDone false, the textChanged that setText raises returns at once in
    // EditHTMLChange, and the colour is applied once through SetHex below.
    FColorChangeDone = false;
    EditHTML->setText(ParseHtmlColor(text));
    // Characters 1 to 6 skip the leading '#' of the normalised code.
    FColor.SetHex(EditHTML->text().mid(1, 6));
}

// ---- the HTML field ---------------------------------------------------------------

void TMainForm::EditHTMLKeyPress(QChar &key)
{
    // Example: 'a' becomes 'A' and is kept; 'g' fails the hex test and is replaced with a null
    // QChar.
    key = key.toUpper();
    if (!IsHexDigit(key))
        key = QChar();
}

void TMainForm::EditHTMLChange()
{
    // FColorChangeDone false means the text is being set from code, so it is not fed back into the
    // colour.
    if (!FColorChangeDone)
        return;
    const QString text = EditHTML->text();
    int cursor = EditHTML->cursorPosition();
    // Normalisation uses the text as typed, before any '#' is added below.
    const QString normalised = ParseHtmlColor(text);
    // Example: deleting the '#' of "#12AB34" with the cursor at 0 gives "#12AB34" again with the
    // cursor at 1, so typing stays after the '#'.
    if (!text.startsWith(u'#')) {
        EditHTML->setText(QStringLiteral("#") + text);
        ++cursor;
    }
    // normalised is read as '#' plus six hex digits, so mid(1, 6) is the hex part.
    FColor.SetHex(normalised.mid(1, 6));
    // The change handler rewrote the field; typing goes on where it was.
    EditHTML->setCursorPosition(cursor);
}

// ---- custom code templates --------------------------------------------------------

QString TMainForm::ExpandCustomCode(TColor color, const QString &pattern)
{
    // The :: prefix reaches the free function in ColorCodes; without it the call would resolve to
    // this member and call itself.
    return ::ExpandCustomCode(color, pattern);
}
