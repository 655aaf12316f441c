/*
 * A modal dialog that shows generated style-sheet text in an unwrapped text box, with a note above
 * it and copy and close buttons. Copy replaces the clipboard with the whole text. ExecAbove makes
 * the dialog a child of its owner only while exec runs, centred on the owner, then detaches it
 * again.
 */
#include "tools/frmScrollbarCSS.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include "platform/EscapeKey.h"
#include "platform/Glyphs.h"
#include "platform/ImageList.h"
#include "platform/WaitingWindows.h"
#include "platform/WindowBorder.h"

// The single CSS window; as a QPointer it reads null once the dialog is destroyed.
QPointer<TFormScrollbarCSS> FormScrollbarCSS;

namespace {

// The fixed client size; the buttons and the text box are placed from its bottom and right edges.
constexpr int kClientWidth = 429;
constexpr int kClientHeight = 329;

QToolButton *Button(QWidget *parent, int glyph, const QString &caption, const QString &hint, int left)
{
    auto *button = new QToolButton(parent);
    button->setIcon(ImageList1().Icon(glyph));
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Every button sits 32 pixels above the bottom edge, on one row.
    button->setGeometry(left, kClientHeight - 32, 80, 25);
    return button;
}

} // namespace

TFormScrollbarCSS::TFormScrollbarCSS(QWidget *parent)
    : QDialog(parent, BorderFlags(TFormBorderStyle::bsDialog))
{
    setObjectName(QStringLiteral("FormScrollbarCSS"));
    // It lives from start-up to the end: closing only hides it.
    setModal(true);
    setWindowTitle(QStringLiteral("網頁捲軸CSS原始碼"));
    setFixedSize(kClientWidth, kClientHeight);

    Image1 = new QLabel(this);
    Image1->setPixmap(ImageList1().GetBitmap(kNoteGlyph));
    Image1->setGeometry(10, 12, 16, 16);
    labDec = new QLabel(this);
    labDec->setObjectName(QStringLiteral("labDec"));
    // Its text names HTML tags, to be read as they stand.
    labDec->setTextFormat(Qt::PlainText);
    labDec->setWordWrap(true);
    labDec->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labDec->setGeometry(32, 10, kClientWidth - 42, 36);

    moSource = new QPlainTextEdit(this);
    moSource->setObjectName(QStringLiteral("moSource"));
    moSource->setLineWrapMode(QPlainTextEdit::NoWrap);
    moSource->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    moSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    moSource->setGeometry(10, 50, kClientWidth - 20, kClientHeight - 92);

    SpeedButton1 = Button(this, kClipboardGlyph, QStringLiteral("複製"), QStringLiteral("複製原始碼到剪貼簿中"),
                          kClientWidth - 180);
    SpeedButton2 = Button(this, kCloseGlyph, QStringLiteral("關閉"), QStringLiteral("關閉視窗"), kClientWidth - 90);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormScrollbarCSS::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormScrollbarCSS::SpeedButton2Click);
    CancelOnEscape(this, SpeedButton2);
}

void TFormScrollbarCSS::SpeedButton1Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared before the text is set.
    clipboard->clear();
    clipboard->setText(moSource->toPlainText());
}

void TFormScrollbarCSS::SpeedButton2Click()
{
    close();
}

int TFormScrollbarCSS::ExecAbove(QWidget *owner)
{
    // The flags are kept and passed back, because setParent otherwise resets a widget's window
    // flags.
    const Qt::WindowFlags flags = windowFlags();
    setParent(owner, flags);
    const QRect frame = owner->frameGeometry();
    // Centres on the owner's frame. For example, a 600-wide frame at x 100 puts the 429-wide
    // dialog at 100 + 171/2 = 185.
    move(frame.left() + (frame.width() - width()) / 2, frame.top() + (frame.height() - height()) / 2);
    RaiseAboveProgram(this);
    // Blocks until the dialog closes and returns its result code.
    const int result = exec();
    // Detached again with the same flags, so the dialog outlives the owner's position as a child.
    setParent(nullptr, flags);
    return result;
}
