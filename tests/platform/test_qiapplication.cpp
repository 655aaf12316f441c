/*
 * Tests the application object: its interface font and the metrics widgets get from it, its names,
 * and what happens when an event handler throws. Faulty throws a std::runtime_error on one user
 * event type and an int on another, and counts a third. The parameterised test throws each way,
 * once through sendEvent and once through the posted queue. It then checks that each throw shows
 * one message box, recorded by ScriptedMessageBoxes, and that a posted event queued after the
 * throwing one still arrives.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <stdexcept>

#include "support/ScriptedDialogs.h"
#include "platform/core/Product.h"
#include "platform/QiApplication.h"

namespace {

// The three types lie just above QEvent::User, so none of them matches one of Qt's own event
// types.
const QEvent::Type kThrowStd = QEvent::Type(QEvent::User + 1);
const QEvent::Type kThrowOther = QEvent::Type(QEvent::User + 2);
const QEvent::Type kCount = QEvent::Type(QEvent::User + 3);

// An event handler that fails the way program code might.
class Faulty : public QObject
{
public:
    // counted rises only for kCount, which shows whether delivery went on after a throw.
    int counted = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == kThrowStd)
            throw std::runtime_error("色票檔案壞掉了");
        // An int is not a std::exception, so it has no what() text; the expected message for it is
        // a fixed text of its own.
        if (e->type() == kThrowOther)
            throw 42;
        if (e->type() == kCount) {
            ++counted;
            return true;
        }
        return QObject::event(e);
    }
};

// Every window is laid out for one font: the bitmap Chinese face at 9
// points, a Chinese character 12 pixels square, a digit half as wide, a line
// 12 pixels high; drawn unsmoothed, its glyphs are the hand-drawn ones.
// Widgets take it without being told.
TEST(QiApplication, ChoosesTheInterfaceFont)
{
    const QFont font = QApplication::font();
    EXPECT_EQ(font.families(), QStringList({QStringLiteral("WenQuanYi Zen Hei Sharp"), QStringLiteral("Noto Sans CJK TC")}));
    EXPECT_EQ(font.pointSize(), 9);
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("WenQuanYi Zen Hei Sharp")))
        << "fonts-wqy-zenhei is not installed";
    const QFontInfo used(font);
    // The name as the desktop's language has it, in English or Chinese.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("WenQuanYi Zen Hei Sharp"))).family(), used.family());
    EXPECT_EQ(used.pixelSize(), 12);
    EXPECT_TRUE(font.styleStrategy() & QFont::NoAntialias);

    QLabel label;
    const QFontMetrics metrics = label.fontMetrics();
    EXPECT_EQ(metrics.height(), 12);
    EXPECT_EQ(metrics.lineSpacing(), 12);
    // Three Chinese characters at 12 pixels each give 36, and one digit is half as wide at 6.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("綺彩匣")), 36);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("0")), 6);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("RGB(100%,100%,100%)")), 117);
}

TEST(QiApplication, IsTheApplicationAndCarriesTheProductName)
{
    ASSERT_NE(qobject_cast<QiApplication *>(QCoreApplication::instance()), nullptr);
    EXPECT_EQ(QCoreApplication::applicationName(), ProductName());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), ProductName());
}

struct Escape
{
    QEvent::Type type;
    const char16_t *message;
};

// PrintTo lets gtest name each parameter by its message, converted from UTF-16.
void PrintTo(const Escape &c, std::ostream *os) { *os << QString::fromUtf16(c.message).toStdString(); }

class QiApplicationEscapes : public testing::TestWithParam<Escape>
{
};

TEST_P(QiApplicationEscapes, AreShownAndTheProgramGoesOn)
{
    ScriptedMessageBoxes boxes;
    Faulty receiver;
    QEvent thrown(GetParam().type);
    // sendEvent returns false because the throw left the handler, and this throw shows the first
    // message box.
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &thrown));

    QCoreApplication::postEvent(&receiver, new QEvent(GetParam().type));
    QCoreApplication::postEvent(&receiver, new QEvent(kCount));
    // Both posted events are delivered here, the throwing one first; counted being 1 shows that
    // kCount still arrived after it.
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.counted, 1);

    // There are two boxes, one from the sent event and one from the posted one, and both carry the
    // same text, caption and flags.
    ASSERT_EQ(boxes.Calls().size(), 2);
    for (const MessageBoxCall &call : boxes.Calls()) {
        EXPECT_EQ(call.text, QString::fromUtf16(GetParam().message));
        EXPECT_EQ(call.caption, QStringLiteral("綺彩匣"));
        EXPECT_EQ(call.flags, 0x10);
    }
}

// The runtime_error's own message is shown as it is, while the int gets the fixed text.
INSTANTIATE_TEST_SUITE_P(Exceptions, QiApplicationEscapes,
                         testing::Values(Escape{kThrowStd, u"色票檔案壞掉了"},
                                         Escape{kThrowOther, u"發生未預期的錯誤。"}));

} // namespace
