/*
 * Tests the message box and input box services in two layers. While a ScriptedMessageBoxes or
 * ScriptedInputBoxes is in scope, it takes the place of the current service: it records each call
 * and answers from a queue, and leaving a nested scope restores the outer one. The remaining tests
 * drive the real Qt dialogs. WhenModalDialogIsUp polls for the active modal widget and plays the
 * user, so each test arms it before the blocking Show or Ask call. They check that MB_ flags pick
 * the icon and buttons, that lines are not wrapped and that a box is wide enough for its caption.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "support/ScriptedDialogs.h"
#include "support/WindowFit.h"
#include "platform/Dialogs.h"
#include "platform/core/Product.h"

namespace {

TEST(ScriptedMessageBoxes, RecordCallsAndResolveTheCaption)
{
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(ShowMessageBox(QStringLiteral("已儲存。")), IDOK);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("錯誤"), QStringLiteral("標題"), MB_ICONERROR), IDOK);

    ASSERT_EQ(boxes.Calls().size(), 2);
    EXPECT_EQ(boxes.Calls()[0].text, QStringLiteral("已儲存。"));
    EXPECT_EQ(boxes.Calls()[0].caption, QString());
    // The caption is recorded as given, here empty, while resolvedCaption holds what the box would
    // show, which MessageBoxCaption turns into the product name.
    EXPECT_EQ(boxes.Calls()[0].resolvedCaption, QStringLiteral("綺彩匣"));
    EXPECT_EQ(boxes.Calls()[0].flags, MB_OK);
    EXPECT_EQ(boxes.Calls()[1].caption, QStringLiteral("標題"));
    EXPECT_EQ(boxes.Calls()[1].resolvedCaption, QStringLiteral("標題"));
    // MB_ICONERROR, passed in the second call, is recorded as the raw value 0x10.
    EXPECT_EQ(boxes.Calls()[1].flags, 0x10);
}

TEST(ScriptedMessageBoxes, AnswerInOrderThenByDefault)
{
    ScriptedMessageBoxes boxes;
    // Queued answers are used first in, first out. Once the queue is empty, a yes/no box gets
    // IDYES until SetUnscriptedYesNoAnswer changes that, and an OK-only box (0x10) still gets
    // IDOK.
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("a"), {}, 0x34), IDNO);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("b"), {}, 0x44), IDYES);
    EXPECT_EQ(boxes.PendingAnswers(), 0);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("c"), {}, 0x34), IDYES);
    boxes.SetUnscriptedYesNoAnswer(IDNO);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("d"), {}, 0x44), IDNO);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("e"), {}, 0x10), IDOK);
}

TEST(ScriptedMessageBoxes, InnerScopeRestoresTheOuterOne)
{
    // Remembers the service in effect before either scripted scope, to check it is back once both
    // have ended.
    MessageBoxService *before = &MessageBoxes();
    {
        ScriptedMessageBoxes outer;
        {
            ScriptedMessageBoxes inner;
            ShowMessageBox(QStringLiteral("inner"));
            // The inner scope takes every call while it lives, so outer records none of them.
            EXPECT_EQ(inner.Calls().size(), 1);
        }
        ShowMessageBox(QStringLiteral("outer"));
        ASSERT_EQ(outer.Calls().size(), 1);
        EXPECT_EQ(outer.Calls()[0].text, QStringLiteral("outer"));
    }
    EXPECT_EQ(&MessageBoxes(), before);
}

TEST(ScriptedInputBoxes, RecordCallsAndAnswerOrCancel)
{
    ScriptedInputBoxes boxes;
    boxes.Answer(QStringLiteral("我的色票"));
    // The first call gets the queued text; the second, with nothing queued, gets an empty string,
    // as a cancelled box would.
    EXPECT_EQ(InputBox(QStringLiteral("新增"), QStringLiteral("名稱："), QStringLiteral("未命名")),
              QStringLiteral("我的色票"));
    EXPECT_EQ(InputBox(QStringLiteral("新增"), QStringLiteral("名稱："), QStringLiteral("未命名")), QString());

    ASSERT_EQ(boxes.Calls().size(), 2);
    EXPECT_EQ(boxes.Calls()[0].caption, QStringLiteral("新增"));
    EXPECT_EQ(boxes.Calls()[0].prompt, QStringLiteral("名稱："));
    EXPECT_EQ(boxes.Calls()[0].defaultText, QStringLiteral("未命名"));
}

TEST(MessageBoxCaption, EmptyMeansTheProductName)
{
    EXPECT_EQ(MessageBoxCaption({}), ProductName());
    EXPECT_EQ(MessageBoxCaption(QStringLiteral("色彩")), QStringLiteral("色彩"));
}

// The Qt services themselves: a timer acts as the user on the modal dialog
// once it is up, so the test never waits for a person.
void WhenModalDialogIsUp(std::function<void(QWidget *)> act)
{
    // The timer lives on the heap because this function returns before the dialog opens. It must
    // be armed before the blocking call, whose modal event loop is what makes it fire every 10 ms;
    // until a modal widget exists, each tick does nothing.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            // Deletion is deferred because the timer is still inside its own timeout signal when
            // it finds the dialog.
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(10);
}

// One row of the flags table: the flags passed to Show, the icon and standard buttons the box must
// show, the button the simulated user clicks, and the value Show must return.
struct QtBoxCase
{
    int flags;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton click;
    int result;
};

// Names each parameterised case by its flags in hex in gtest output.
void PrintTo(const QtBoxCase &c, std::ostream *os) { *os << "flags 0x" << std::hex << c.flags; }

class QtMessageBoxes : public testing::TestWithParam<QtBoxCase>
{
};

TEST_P(QtMessageBoxes, ShowTheIconAndButtonsOfTheFlags)
{
    const QtBoxCase c = GetParam();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString title;
    // The lambda captures locals by reference; they are still alive because Show below blocks in
    // the modal loop until the lambda closes the box.
    WhenModalDialogIsUp([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box) {
            ADD_FAILURE() << "not a message box";
            // A dialog that is not a message box is still rejected, so Show returns and the test
            // fails rather than hanging.
            static_cast<QDialog *>(dialog)->reject();
            return;
        }
        icon = box->icon();
        buttons = box->standardButtons();
        title = box->windowTitle();
        // Clicking the case's button closes the box and decides the value Show returns.
        box->button(c.click)->click();
    });
    EXPECT_EQ(MessageBoxes().Show(QStringLiteral("內容"), {}, c.flags), c.result);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(buttons, c.buttons);
    // With an empty caption, the real box must also show the product name as its title.
    EXPECT_EQ(title, ProductName());
}

// 0x34 must give a warning with Yes and No, and 0x44 an information icon with Yes and No. Clicking
// No or Yes must give IDNO or IDYES.
INSTANTIATE_TEST_SUITE_P(
    Flags, QtMessageBoxes,
    testing::Values(QtBoxCase{0x00, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, IDOK},
                    QtBoxCase{0x10, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, IDOK},
                    QtBoxCase{0x34, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, IDNO},
                    QtBoxCase{0x44, QMessageBox::Information, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                              IDYES}));

// Each line of a message stays one line of the box, however long the
// sentence: the longest questions of the options menu, and a short one.
TEST(QtMessageBoxes, KeepEveryLineOfTheTextWhole)
{
    const QString texts[] = {
        QStringLiteral("若顯示工具提示勾選時，當您將滑鼠放在按鈕或物件上稍等一下\n"
                       "將顯示該工具的提示說明，當您對軟體操作尚不熟悉時，建議將它打勾，確定取消嗎？"),
        QStringLiteral("若將檢測網頁安全色勾選，當您調整顏色時\n如果不是網頁安全色，將會在目前顏色方塊上出現一個最接近的"
                       "網頁安全色方塊\n您可以按一下快速將目前顏色轉換成網頁安全色，確定取消嗎？"),
        QStringLiteral("確定取消嗎？"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        int shownLines = -1;
        int boxWidth = 0;
        WhenModalDialogIsUp([&](QWidget *dialog) {
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                if (label->text() != text)
                    continue;
                // A word-wrapping label's height at its current width reveals any extra wrapped
                // lines; an unwrapped label is measured by its size hint.
                const int height = label->wordWrap() ? label->heightForWidth(label->width())
                                                     : label->sizeHint().height();
                // Integer division by the line spacing gives the number of lines shown, for
                // example 2 for a two-line text whose lines do not wrap.
                shownLines = height / label->fontMetrics().lineSpacing();
            }
            boxWidth = dialog->width();
            static_cast<QDialog *>(dialog)->reject();
        });
        MessageBoxes().Show(text, {}, 0x44);
        // The newline count plus one is the number of lines in the text, so any wrap makes
        // shownLines larger. The box must also fit the screen's available width.
        EXPECT_EQ(shownLines, text.count(u'\n') + 1);
        EXPECT_LE(boxWidth, QGuiApplication::primaryScreen()->availableGeometry().width());
    }
}

// However short the message, the box is as wide as its title bar needs to
// show the caption beside the window manager's icon and buttons.
TEST(QtMessageBoxes, AreAsWideAsTheirCaptionNeeds)
{
    const struct
    {
        const char *text, *caption;
    } cases[] = {
        {"轉換完成", ""},
        {"無法儲存 !!", ""},
        {"是", "批次更改色票顏色"},
        {"若顯示工具提示勾選時，當您將滑鼠放在按鈕或物件上稍等一下", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The expected title is what MessageBoxCaption makes of the case's caption, so cases with
        // an empty caption expect the product name.
        const QString caption = MessageBoxCaption(QString::fromUtf8(c.caption));
        int boxWidth = 0;
        QString title;
        WhenModalDialogIsUp([&](QWidget *dialog) {
            boxWidth = dialog->width();
            title = dialog->windowTitle();
            static_cast<QDialog *>(dialog)->reject();
        });
        MessageBoxes().Show(QString::fromUtf8(c.text), QString::fromUtf8(c.caption), MB_ICONINFORMATION);
        EXPECT_EQ(title, caption);
        // The box may be wider than TitleBarWidthNeeded reports, but never narrower.
        EXPECT_GE(boxWidth, TitleBarWidthNeeded(caption));
    }
}

TEST(QtInputBoxes, ReturnTheTextOrNothingWhenCancelled)
{
    // The first dialog must open with the caption as its title and the default text filled in. The
    // test then replaces the text and accepts.
    WhenModalDialogIsUp([](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        if (!input) {
            ADD_FAILURE() << "not an input box";
            static_cast<QDialog *>(dialog)->reject();
            return;
        }
        EXPECT_EQ(input->windowTitle(), QStringLiteral("新增"));
        EXPECT_EQ(input->textValue(), QStringLiteral("未命名"));
        input->setTextValue(QStringLiteral("藍"));
        input->accept();
    });
    EXPECT_EQ(InputBoxes().Ask(QStringLiteral("新增"), QStringLiteral("名稱："), QStringLiteral("未命名")),
              QStringLiteral("藍"));

    // Rejecting the second dialog must make Ask return an empty string.
    WhenModalDialogIsUp([](QWidget *dialog) {
        static_cast<QDialog *>(dialog)->reject();
    });
    EXPECT_EQ(InputBoxes().Ask(QStringLiteral("新增"), QStringLiteral("名稱："), QStringLiteral("未命名")), QString());
}

} // namespace
