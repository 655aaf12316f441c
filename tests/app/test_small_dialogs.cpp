// The about box, the advice window and the help commands.
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "DialogTesting.h"
#include "ScriptedDialogs.h"
#include "ScriptedUrlOpener.h"
#include "app/HelpCommands.h"
#include "platform/core/Product.h"
#include "app/Unit3.h"
#include "app/frmAdvise.h"
#include "platform/ImageList.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "Eventually.h"

namespace {

// Renders the window and keeps only the low 24 bits. This drops alpha, so results compare directly
// with plain 0xRRGGBB values such as 0x00FFFF.
QRgb PixelAt(QWidget *window, int x, int y)
{
    return window->grab().toImage().pixel(x, y) & 0xFFFFFF;
}

// geometry() is in the parent's coordinates. For a direct child of the window passed to PixelAt,
// this centre is a valid point in that window's grab.
QPoint Centre(QWidget *widget)
{
    return widget->geometry().center();
}

// Message boxes and opened links are recorded by these scripted services instead of being shown or
// launched. Each test reads them back through Calls() and Opened().
class SmallDialogsTest : public ::testing::Test
{
protected:
    ScriptedMessageBoxes messages;
    ScriptedUrlOpener links;
};

TEST_F(SmallDialogsTest, AboutBoxLayout)
{
    QPointer<TAboutBox> box = new TAboutBox;
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    // The box is 365 by 247, so its last column is 364 and its last row is 246. The frame points
    // checked below rely on these numbers.
    EXPECT_EQ(box->size(), QSize(365, 247));
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box->Version->text(), QStringLiteral("4.2"));
    EXPECT_EQ(box->Version->palette().color(QPalette::WindowText), QColor(Qt::white));
    for (QLabel *link : {box->Label1, box->Label2}) {
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_FALSE(box->Comments->text().isEmpty());
    EXPECT_EQ(box->ProgramIcon->size(), QSize(96, 96));
    EXPECT_TRUE(box->Memo1->isReadOnly());
    EXPECT_EQ(box->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(box->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(box->SpeedButton1->text(), QStringLiteral("關閉"));
    // The button icon must be image 22 of ImageList1. It is compared by cacheKey, which means the
    // same pixmap, not just a similar picture.
    EXPECT_EQ(box->SpeedButton1->icon().cacheKey(), ImageList1().Icon(22).cacheKey());
    // The frame: two pixels of 0xB36113 (red 0x13, green 0x61, blue 0xB3) round the edge.
    const QRgb frame = qRgb(0x13, 0x61, 0xB3) & 0xFFFFFF;
    // The points cover the outer ring and the ring just inside it on the top-left, right and
    // bottom edges, plus one point on the left edge. Each edge is checked two pixels deep.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(364, 120), QPoint(363, 120), QPoint(180, 246),
                           QPoint(180, 245), QPoint(0, 200)})
        EXPECT_EQ(PixelAt(box, p.x(), p.y()), frame) << p.x() << "," << p.y();
    // Row 243 lies inside the two-pixel frame, so it must not have the frame colour.
    EXPECT_NE(PixelAt(box, 180, 243), frame);
    // The box was shown without an owner, so the test deletes it through the guarded pointer.
    delete box.data();
}

TEST_F(SmallDialogsTest, AboutBoxLinksAndClose)
{
    QPointer<TAboutBox> box = new TAboutBox;
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    // Clicking the two link labels must open exactly two links, in order: the maker's mail address
    // as a mailto without a query, then the home page.
    Click(box->Label1);
    Click(box->Label2);
    ASSERT_EQ(links.Opened().size(), 2);
    EXPECT_EQ(links.Opened()[0], QUrl(QStringLiteral("mailto:") + MakerMailAddress()));
    EXPECT_FALSE(links.Opened()[0].hasQuery());
    EXPECT_EQ(links.Opened()[1], QUrl(HomePageUrl()));
    Click(box->SpeedButton1);
    // Close leads to deletion, not just hiding. The deletion may arrive later, so the check waits
    // until the guarded pointer turns null.
    ASSERT_EVENTUALLY(box.isNull());
}

TEST_F(SmallDialogsTest, AboutBoxIsModalAndGoneAfterwards)
{
    QWidget owner;
    bool wasModal = false;
    // This callback runs while Execute is inside its modal loop. It records whether the global
    // AboutBox is modal and owned by `owner`, then closes it so Execute can return.
    WhenModalDialogIsUp([&](QWidget *w) {
        ASSERT_EQ(w, AboutBox.data());
        wasModal = AboutBox->isModal() && AboutBox->parentWidget() == &owner;
        Click(AboutBox->SpeedButton1);
    });
    TAboutBox::Execute(&owner);
    EXPECT_TRUE(wasModal);
    // After Execute the global pointer must be null, so no about box outlives its showing.
    EXPECT_TRUE(AboutBox.isNull());
}

TEST_F(SmallDialogsTest, AdviceWindowShowsFixedColoursAndOnlyHides)
{
    QPointer<TAdviseForm> form = new TAdviseForm;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("建議配色工具"));
    EXPECT_EQ(form->size(), QSize(341, 154));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("基準色"));
    EXPECT_EQ(form->Shape1->size(), QSize(329, 65));
    const struct
    {
        TShape *shape;
        QRgb rgb;
    } shapes[] = {{form->Shape2, 0x00FFFF}, {form->Shape3, 0xFFFF00}, {form->Shape4, 0x800080},
                  {form->Shape5, 0x800000}, {form->Shape6, 0x808000}};
    for (const auto &s : shapes) {
        EXPECT_EQ(s.shape->size(), QSize(65, 57));
        EXPECT_EQ(s.shape->PenStyle(), Qt::DotLine);
        EXPECT_EQ(PixelAt(form, Centre(s.shape).x(), Centre(s.shape).y()), s.rgb);
    }
    EXPECT_EQ(form->Panel1->size(), QSize(40, 37));
    EXPECT_EQ(form->Panel1->toolTip(), QStringLiteral("按一下更換顏色"));
    EXPECT_EQ(form->Panel1->cursor().shape(), Qt::PointingHandCursor);
    // A click on Panel1 changes its colour. From the starting state, that change is to black, both
    // in Color() and on screen.
    Click(form->Panel1);
    EXPECT_EQ(form->Panel1->Color(), 0x000000);
    EXPECT_EQ(PixelAt(form, Centre(form->Panel1).x(), Centre(form->Panel1).y()), 0x000000u);
    // Closing only hides the form. Even after pending events are processed it still exists, so the
    // test deletes it itself.
    form->close();
    EXPECT_FALSE(form->isVisible());
    QCoreApplication::processEvents();
    ASSERT_FALSE(form.isNull());
    delete form.data();
}

TEST_F(SmallDialogsTest, HelpFileOpensOrIsReportedMissing)
{
    QTemporaryDir app;
    const QString appPath = app.path() + u'/';
    // The temporary folder holds no help.chm. No link is opened, and one error box (flags 0x10)
    // names the full missing path under the given folder.
    OpenHelpFile(appPath);
    EXPECT_TRUE(links.Opened().isEmpty());
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(messages.Calls()[0].text, QStringLiteral("找不到說明檔!!\n") + appPath + QStringLiteral("help.chm"));
    EXPECT_EQ(messages.Calls()[0].caption, QStringLiteral("綺彩匣"));
    EXPECT_EQ(messages.Calls()[0].flags, 0x10);

    // An empty file is enough. The second call opens it as a local file URL and shows no further
    // message.
    QFile help(appPath + QStringLiteral("help.chm"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    OpenHelpFile(appPath);
    ASSERT_EQ(links.Opened().size(), 1);
    EXPECT_EQ(links.Opened()[0], QUrl::fromLocalFile(appPath + QStringLiteral("help.chm")));
    EXPECT_EQ(messages.Calls().size(), 1);
}

TEST_F(SmallDialogsTest, WebSiteAndErrorReportLinks)
{
    OpenHomePage();
    OpenErrorReport();
    ASSERT_EQ(links.Opened().size(), 2);
    // The home page is compared as a string, so the opened URL must match HomePageUrl() character
    // for character.
    EXPECT_EQ(links.Opened()[0].toString(), HomePageUrl());
    const QUrl mail = links.Opened()[1];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), ErrorReportMailAddress());
    // The error report is a mailto whose path is the report address and whose Subject query
    // carries the caption.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded),
              QStringLiteral("綺彩匣錯誤回報"));
    // The encoded form must put the subject straight after "?Subject=", percent-encoded rather
    // than raw.
    EXPECT_TRUE(mail.toString(QUrl::FullyEncoded).startsWith(QStringLiteral("mailto:") + ErrorReportMailAddress()
                                                              + QStringLiteral("?Subject=%E7%B6%BA")));
}

} // namespace
