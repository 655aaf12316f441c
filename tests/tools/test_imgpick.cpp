// The image colour picker, driven through its buttons, keys and the mouse
// on its picture against the stand-in main window: opening and pasting
// pictures, zoom, the readout of the picture pixel under the mouse, the
// held left button, panning, the list of picked colours, saving it to the
// current swatch list, the close question, several pickers at once, and
// reading by device pixels at any display scale (the test named for device
// pixels also runs at scale 2).
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>
#include <cstdio>
#include <gtest/gtest.h>

#include "ChildProcesses.h"
#include "DevicePointer.h"
#include "Eventually.h"
#include "FakeMainForm.h"
#include "MetafileWriter.h"
#include "ScriptedPictureFiles.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "platform/core/ColorConvert.h"
#include "platform/Cursors.h"
#include "platform/ImageList.h"
#include "platform/core/LineFile.h"
#include "platform/PictureFile.h"
#include "platform/PictureView.h"
#include "platform/Widgets.h"
#include "tools/ToolWindow.h"
#include "tools/frmImgPick.h"

namespace {

// TColor keeps red in the low byte, so red is 0x0000FF; kBlockColours uses the same order.
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;
// The filter is a description and a pattern list joined by "|", as the open dialog request has to
// carry it.
const QString kFilter = QStringLiteral("圖檔 (*.jpg;*.jpeg;*.bmp;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.emf;*.wmf");
const QString kCloseQuestion = QStringLiteral("已有擷取顏色，確定放棄嗎？");

// 300 x 200, white, with a red block over picture pixels 10..19 x 15..19.
QImage SamplePicture()
{
    // At zoom z, view point (x, y) reads picture pixel (x/z, y/z), so (30, 45) at zoom 3 is (10,
    // 15), the block's top-left.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 15; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    return picture;
}

// White, with four picture pixels of four colours meeting at a corner:
// (10, 15) red, (11, 15) green, (10, 16) blue, (11, 16) yellow.
constexpr QPoint kBlock(10, 15);
// Indexed d.x + 2·d.y: red, green, blue and yellow for (10,15), (11,15), (10,16) and (11,16).
constexpr TColor kBlockColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
TColor BlockColour(QPoint pixel)
{
    const QPoint d = pixel - kBlock;
    // Every pixel outside the 2 x 2 block is white, so a pixel read one place off shows as white
    // or as a neighbour's colour.
    if (d.x() < 0 || d.x() > 1 || d.y() < 0 || d.y() > 1)
        return clWhite;
    return kBlockColours[d.x() + 2 * d.y()];
}

QImage BlockPicture()
{
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, ToQRgb(BlockColour({x, y})));
    return picture;
}

// An EMF that takes minutes to draw: a 2000 x 2000 picture inverted
// through a hatched brush ten thousand times, after 16 MB of comments, so
// that the helper's own deadline is far away too.
QByteArray SlowMetafile()
{
    using namespace metafile_writing;
    EmfWriter emf(QRect(0, 0, 2000, 2000));
    emf.Brush(1, 2, Rgb(255, 0, 0), 5);
    emf.Select(1);
    // Sixteen comment records of 1 MiB each put about 16 MB in front of the drawing records.
    const QByteArray comment(1 << 20, 'x');
    for (int i = 0; i < 16; ++i)
        emf.Record(70, Fields().U32(quint32(comment.size())).Bytes(comment).bytes);
    // BITBLT without a bitmap, PATINVERT over the whole picture.
    const QByteArray invert = Fields()
                                  .Dwords({0, 0, -1, -1, 0, 0, 2000, 2000})
                                  .U32(0x005A0049)
                                  .Dwords({0, 0})
                                  .F32(1).F32(0).F32(0).F32(1).F32(0).F32(0)
                                  .Dwords({0, 0, 0, 0, 0, 0})
                                  .bytes;
    // Ten thousand identical records over the whole 2000 x 2000 picture keep the helper drawing
    // far longer than any wait here.
    for (int i = 0; i < 10000; ++i)
        emf.Record(76, invert);
    return emf.File();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The name searched for among this process's child processes.
constexpr char kHelper[] = "qicaixia-metafile";

// Waits until this process's metafile helper draws (it has had a tenth of
// a second of processor time); its process id, or 0.
qint64 DrawingHelper()
{
    using namespace child_processes;
    qint64 helper = 0;
    const bool drawing = QTest::qWaitFor(
        [&] {
            const QList<qint64> helpers = Children(kHelper);
            // A helper counts only when it is the sole child by that name and has had at least 10
            // ticks of processor time. Otherwise helper is reset to 0 and polling goes on, for up
            // to 20 seconds.
            helper = helpers.size() == 1 && ProcessorTicks(helpers[0]) >= 10 ? helpers[0] : 0;
            return helper != 0;
        },
        20000);
    return drawing ? helper : 0;
}

bool SameGlyph(const QIcon &icon, const QPixmap &glyph)
{
    // Both sides are compared as 16 x 16 ARGB32 images, so differing pixel formats do not count as
    // a difference.
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32)
        == glyph.toImage().convertToFormat(QImage::Format_ARGB32);
}

class ImgPickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings and the swatch list live in the temporary folder, and host.mainList makes list
        // the current list the picker saves into.
        host.configFile = dir.filePath(QStringLiteral("config.ini"));
        list.SetFileName(dir.filePath(QStringLiteral("list.color")));
        host.mainList = &list;
        samplePath = dir.filePath(QStringLiteral("sample.bmp"));
        // The sample is written as a 24-bit BMP, one of the types the filter offers.
        ASSERT_TRUE(SaveBmp24(SamplePicture(), samplePath, nullptr));
    }

    void TearDown() override
    {
        // Pickers are collected as guarded pointers before any is deleted, so one that is already
        // gone by its turn is deleted as null, which does nothing.
        QList<QPointer<TImgPick>> pickers;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *picker = qobject_cast<TImgPick *>(window))
                pickers << picker;
        qDeleteAll(pickers);
    }

    TImgPick *Open()
    {
        // OpenNewToolWindow makes a new picker on each call and points ImgPick at it, which the
        // two-picker test relies on.
        TImgPick *form = OpenNewToolWindow(ImgPick);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }

    // Chooses the file in the open dialog and waits until it is read.
    void Load(TImgPick *form, const QString &path)
    {
        // The answer is queued before the click because the dialog opens inside the click. The
        // picture is read in the background, so Load polls Loading() until the read ends.
        host.fileDialogs.Answer(path);
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        EXPECT_EVENTUALLY(!form->Loading());
    }

    // Mouse events on the view, at a point of the view or of the screen.
    static void Mouse(TImgPick *form, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons held = Qt::NoButton)
    {
        // Both positions of each event come from the same mapping, so they agree. The event goes
        // straight to Image1, not through the window system.
        MouseAt(form, type, form->Image1->mapToGlobal(local), button, held);
    }
    static void MouseAt(TImgPick *form, QEvent::Type type, QPoint global, Qt::MouseButton button,
                        Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(form->Image1->mapFromGlobal(global)), QPointF(global), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(form->Image1, &event);
    }
    static void MoveTo(TImgPick *form, QPoint local, Qt::MouseButtons held = Qt::NoButton)
    {
        Mouse(form, QEvent::MouseMove, local, Qt::NoButton, held);
    }
    // A move onto a device pixel of the view, at the window coordinates the
    // window system gives it, fractions included.
    static void MoveToPixel(TImgPick *form, QPoint pixel)
    {
        // Dividing by the ratio gives the fractional window position the window system reports;
        // device pixel (21, 31) at scale 2 is (10.5, 15.5).
        const QPointF at = QPointF(pixel) / form->Image1->devicePixelRatioF();
        QMouseEvent event(QEvent::MouseMove, at, form->Image1->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(form->Image1, &event);
    }
    static void Click(TImgPick *form, QPoint local)
    {
        // The press carries the left button among the held buttons and the release carries none,
        // as a real click does.
        Mouse(form, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
        Mouse(form, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
    }

    static void CloseAndWait(TImgPick *form)
    {
        form->close();
        // Posted deferred deletes run at once, so a window with WA_DeleteOnClose that closed is
        // gone when this returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void Zoom(QToolButton *button, int clicks)
    {
        // Each click changes the zoom by one step.
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(button, Qt::LeftButton);
    }

    QTemporaryDir dir;
    FakeMainForm host;
    TColorList list;
    QString samplePath;
};

TEST_F(ImgPickTest, OpensAsAWindowOfItsOwnWithTheLayoutsTextsAndGlyphs)
{
    TImgPick *form = Open();
    // Opening points ImgPick at the new window.
    EXPECT_EQ(ImgPick.data(), form);
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_EQ(form->windowType(), Qt::Window);  // its own taskbar button
    EXPECT_TRUE(form->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("圖像取色"));
    EXPECT_EQ(form->size(), QSize(640, 480));
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(form->Panel1->width(), 141);

    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("開啟圖檔"));
    EXPECT_EQ(form->SpeedButton2->text(), QStringLiteral("從剪貼簿貼上"));
    EXPECT_EQ(form->SpeedButton3->text(), QStringLiteral("確定存入色票"));
    EXPECT_EQ(form->SpeedButton3->toolTip(), QStringLiteral("將擷取的顏色存入色目前色票"));
    EXPECT_EQ(form->SpeedButton4->toolTip(), QStringLiteral("放大"));
    EXPECT_EQ(form->SpeedButton5->toolTip(), QStringLiteral("縮小"));
    EXPECT_TRUE(SameGlyph(form->SpeedButton1->icon(), ImageList1().GetBitmap(20)));
    EXPECT_TRUE(SameGlyph(form->SpeedButton2->icon(), ImageList1().GetBitmap(6)));
    EXPECT_TRUE(SameGlyph(form->SpeedButton3->icon(), ImageList1().GetBitmap(21)));
    EXPECT_FALSE(form->SpeedButton4->icon().isNull());
    EXPECT_FALSE(form->SpeedButton5->icon().isNull());
    EXPECT_EQ(form->ColorList1->ListBox->toolTip(), QStringLiteral("已擷取顏色列表"));
    EXPECT_EQ(form->ColorList1->GetDisplayStyle(), 0);
    EXPECT_FALSE(form->ColorList1->Document().AutoSaves());

    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("倍"));
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 0 , 0 , 0"));
    EXPECT_EQ(form->LabelHSB->text(), QStringLiteral("HSB : 0 , 0 , 0"));
    EXPECT_EQ(form->LabelXY->text(), QStringLiteral("X : 0 , Y :0"));
    EXPECT_FALSE(form->LabelSize->isVisible());
    EXPECT_FALSE(form->Image1->isVisible());
    // The cursor is compared by its picture.
    EXPECT_EQ(form->Image1->cursor().pixmap().toImage(), PickCursor().pixmap().toImage());
}

TEST_F(ImgPickTest, OpensAPictureAndZoomsBetweenOneAndTen)
{
    TImgPick *form = Open();
    Load(form, samplePath);
    ASSERT_EQ(host.fileDialogs.Requests().size(), 1);
    EXPECT_EQ(host.fileDialogs.Requests()[0].filter, kFilter);
    EXPECT_EQ(host.fileDialogs.Requests()[0].title, QStringLiteral("開啟圖檔"));
    EXPECT_TRUE(form->Image1->isVisible());
    EXPECT_TRUE(form->LabelSize->isVisible());
    EXPECT_EQ(form->LabelSize->text(), QStringLiteral("Size : 300 x 200"));
    EXPECT_EQ(form->Image1->size(), QSize(300, 200));

    // Two clicks from zoom 1 give 3, so the view is 900 x 600 while the size label keeps the
    // picture's 300 x 200.
    Zoom(form->SpeedButton4, 2);
    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("3"));
    EXPECT_EQ(form->Image1->size(), QSize(900, 600));
    EXPECT_EQ(form->LabelSize->text(), QStringLiteral("Size : 300 x 200"));

    // Twenty clicks stop at 10, and twenty the other way stop at 1.
    Zoom(form->SpeedButton4, 20);
    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("10"));
    EXPECT_EQ(form->Image1->size(), QSize(3000, 2000));
    Zoom(form->SpeedButton5, 20);
    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Image1->size(), QSize(300, 200));

    // The keypad's keys reach the window before the control with the focus;
    // the main keyboard's "+" does not zoom.
    form->activateWindow();
    form->ColorList1->ListBox->setFocus();
    QTest::keyClick(form->ColorList1->ListBox, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(form->ColorList1->ListBox, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("3"));
    QTest::keyClick(form->ColorList1->ListBox, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("2"));
    // Key_Plus without KeypadModifier leaves the zoom at 2.
    QTest::keyClick(form->ColorList1->ListBox, Qt::Key_Plus);
    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("2"));

    // Another picture starts at zoom 1 again.
    Load(form, samplePath);
    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Image1->size(), QSize(300, 200));

    // A cancelled dialog changes nothing.
    Zoom(form->SpeedButton4, 1);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(form->Loading());
    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("2"));
}

TEST_F(ImgPickTest, ReadsThePicturePixelUnderTheMouseAtAnyZoom)
{
    TImgPick *form = Open();
    Load(form, samplePath);
    // Two clicks give zoom 3.
    Zoom(form->SpeedButton4, 2);

    // View point (30, 45) at zoom 3 is picture pixel (10, 15): red.
    MoveTo(form, {30, 45});
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 255 , 0 , 0"));
    EXPECT_EQ(form->LabelHSB->text(), QStringLiteral("HSB : 0 , 100 , 100"));
    // The XY label shows the view point, not the picture pixel.
    EXPECT_EQ(form->LabelXY->text(), QStringLiteral("X : 30 , Y : 45"));
    EXPECT_EQ(form->Panel8->Color(), clRed);
    EXPECT_EQ(form->PickedColor(), clRed);

    // (29, 45) is picture pixel (9, 15): white.
    MoveTo(form, {29, 45});
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 255 , 255 , 255"));
    EXPECT_EQ(form->LabelHSB->text(), QStringLiteral("HSB : 0 , 0 , 100"));
    EXPECT_EQ(form->LabelXY->text(), QStringLiteral("X : 29 , Y : 45"));
    EXPECT_EQ(form->Panel8->Color(), clWhite);

    // Another window over the picture does not change what is read.
    QWidget cover;
    cover.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The cover lies over the picture's top-left 200 x 200, including view point (31, 46), which
    // still reads red since (31/3, 46/3) is (10, 15).
    cover.setGeometry(QRect(form->Image1->mapToGlobal(QPoint(0, 0)), QSize(200, 200)));
    cover.setStyleSheet(QStringLiteral("background: black"));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    MoveTo(form, {31, 46});
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 255 , 0 , 0"));

    // Outside the picture nothing is read.
    MoveTo(form, {-3, 10});
    // A point outside the picture leaves the labels at the last reading, (31, 46).
    EXPECT_EQ(form->LabelXY->text(), QStringLiteral("X : 31 , Y : 46"));
}

// A picture pixel at zoom z is z x z window pixels, z·s x z·s device pixels
// at display scale s; each of those device pixels reads it, and shows it.
// The readout names the device pixel in the zoomed view.
TEST_F(ImgPickTest, EachDevicePixelReadsThePicturePixelItShows)
{
    const QString path = dir.filePath(QStringLiteral("block.bmp"));
    ASSERT_TRUE(SaveBmp24(BlockPicture(), path, nullptr));
    TImgPick *form = Open();
    Load(form, path);
    // The ratio is 1 normally and 2 in the run at display scale 2.
    const qreal ratio = form->Image1->devicePixelRatioF();
    for (int zoom : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        // The clicks needed are the difference from the current zoom: 0 for zoom 1, then 2 to
        // reach 3.
        Zoom(form->SpeedButton4, zoom - form->LabelZoom->text().toInt());
        ASSERT_EQ(form->LabelZoom->text(), QString::number(zoom));
        // side is one picture pixel's width in device pixels; zoom 3 at scale 2 gives 6.
        const int side = qRound(zoom * ratio);

        // The pointer on each of the four device pixels round the corner
        // where the four colours meet, and a click there.
        const QPoint corner = (kBlock + QPoint(1, 1)) * side;
        QStringList added;
        // At side 6 the corner is (66, 96). The four device pixels (65, 95), (66, 95), (65, 96)
        // and (66, 96) lie in picture pixels (10, 15), (11, 15), (10, 16) and (11, 16).
        for (const QPoint &d : {QPoint(-1, -1), QPoint(0, -1), QPoint(-1, 0), QPoint(0, 0)}) {
            const QPoint pixel = corner + d;
            SCOPED_TRACE(testing::Message() << "device pixel " << pixel.x() << "," << pixel.y());
            // WarpPointer moves the real pointer, so the move arrives from the window system with
            // its own rounding; the label is polled until it names the pixel.
            WarpPointer(form->Image1, pixel);
            EXPECT_EVENTUALLY_EQ(form->LabelXY->text(), QStringLiteral("X : %1 , Y : %2").arg(pixel.x()).arg(pixel.y()));
            // Adding 1 turns the offsets -1..0 into block offsets 0..1.
            const TColor c = BlockColour(kBlock + QPoint(d.x() + 1, d.y() + 1));
            EXPECT_EQ(form->PickedColor(), c);
            EXPECT_EQ(form->Panel8->Color(), c);
            // The click goes where the pointer now is, so it adds the colour under it, one per
            // device pixel, in the order visited.
            Click(form, form->Image1->mapFromGlobal(QCursor::pos()));
            added << QString::number(c);
        }
        EXPECT_EQ(form->ColorList1->Lines(), added);
        // The list is emptied so that the next zoom's clicks are compared on their own.
        form->ColorList1->ClearAll(false);

        // Every device pixel of the four squares, and a ring round them.
        const QRect squares(kBlock * side, QSize(2, 2) * side);
        // A ring of two device pixels round the squares checks that the white edge reads white as
        // well.
        const QRect swept = squares.adjusted(-2, -2, 2, 2);
        // grab takes window coordinates, hence the division by the ratio. Its image comes back in
        // device pixels, as the size check confirms.
        const QImage shown = form->Image1->grab(QRect(swept.topLeft() / ratio, swept.size() / ratio))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), swept.size());
        int wrong = 0;
        for (int y = swept.top(); y <= swept.bottom(); ++y) {
            for (int x = swept.left(); x <= swept.right(); ++x) {
                // Device pixel (x, y) belongs to picture pixel (x/side, y/side). At side 6, x 59
                // lies in picture column 9, outside the block, and x 60 in column 10.
                const TColor expected = BlockColour(QPoint(x / side, y / side));
                // Each device pixel is checked three ways: the colour read, the colour painted
                // there, and the coordinates in the XY label.
                MoveToPixel(form, {x, y});
                const TColor shownColour = FromQColor(shown.pixelColor(x - swept.left(), y - swept.top()));
                const bool right = form->PickedColor() == expected && shownColour == expected
                    && form->LabelXY->text() == QStringLiteral("X : %1 , Y : %2").arg(x).arg(y);
                // At most five failures are reported in detail; wrong still counts all of them.
                if (!right && ++wrong <= 5)
                    ADD_FAILURE() << "device pixel " << x << "," << y << " reads " << std::hex << form->PickedColor()
                                  << " and shows " << shownColour << " for " << expected << std::dec << " ("
                                  << form->LabelXY->text().toStdString() << ")";
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ImgPickTest, AHeldLeftButtonFreezesTheReadoutAndTheClickAddsTheColourReadBefore)
{
    TImgPick *form = Open();
    Load(form, samplePath);
    // (12, 16) lies in the red block.
    MoveTo(form, {12, 16});
    Mouse(form, QEvent::MouseButtonPress, {12, 16}, Qt::LeftButton, Qt::LeftButton);
    // With the left button held, the readout stays at what was read before the press, although the
    // pointer is now over white.
    MoveTo(form, {100, 100}, Qt::LeftButton);
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 255 , 0 , 0"));
    EXPECT_EQ(form->LabelXY->text(), QStringLiteral("X : 12 , Y : 16"));
    // The release adds the colour read before the press, red, not the white under the pointer.
    Mouse(form, QEvent::MouseButtonRelease, {100, 100}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form->ColorList1->Lines(), QStringList{QString::number(clRed)});

    // After the release the readout follows again; each click adds at the
    // end of the list, whatever is selected.
    MoveTo(form, {150, 150});
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 255 , 255 , 255"));
    form->ColorList1->SetItemIndex(0);
    // The click appends white after red even though item 0 is selected.
    Click(form, {150, 150});
    EXPECT_EQ(form->ColorList1->Lines(), (QStringList{QString::number(clRed), QString::number(clWhite)}));

    // The middle button does nothing, neither readout nor colour.
    Mouse(form, QEvent::MouseButtonPress, {150, 150}, Qt::MiddleButton, Qt::MiddleButton);
    MoveTo(form, {12, 16}, Qt::MiddleButton);
    Mouse(form, QEvent::MouseButtonRelease, {12, 16}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 255 , 255 , 255"));
    EXPECT_EQ(form->ColorList1->Count(), 2);
}

TEST_F(ImgPickTest, ARightDragPansOneViewPixelForEachPointerPixel)
{
    TImgPick *form = Open();
    Load(form, samplePath);
    // Nine clicks give zoom 10, a 3000 x 2000 view that scrolls both ways.
    Zoom(form->SpeedButton4, 9);
    QScrollBar *horizontal = form->ScrollBox1->horizontalScrollBar();
    QScrollBar *vertical = form->ScrollBox1->verticalScrollBar();
    ASSERT_EQ(horizontal->value(), 0);

    QPoint pointer = form->Image1->mapToGlobal(QPoint(100, 100));
    // A right press starts the pan. Moves with the right button held scroll by the pointer's
    // travel: 30 to the right gives 30.
    MouseAt(form, QEvent::MouseButtonPress, pointer, Qt::RightButton, Qt::RightButton);
    pointer += QPoint(30, 0);
    MouseAt(form, QEvent::MouseMove, pointer, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(horizontal->value(), 30);
    EXPECT_EQ(vertical->value(), 0);

    // A long drag moves as far as the pointer, no further.
    for (int step = 0; step < 10; ++step) {
        pointer += QPoint(30, 20);
        MouseAt(form, QEvent::MouseMove, pointer, Qt::NoButton, Qt::RightButton);
    }
    // Ten more moves of (30, 20) add 300 and 200: 30 + 300 = 330 across and 200 down.
    EXPECT_EQ(horizontal->value(), 330);
    EXPECT_EQ(vertical->value(), 200);
    MouseAt(form, QEvent::MouseButtonRelease, pointer, Qt::RightButton, Qt::NoButton);
    // Panning adds no colour.
    EXPECT_EQ(form->ColorList1->Count(), 0);

    // The view paints the picture where it is scrolled to: the red block
    // (view points 100..199 x 150..199 at zoom 10) scrolled to 95, 145.
    horizontal->setValue(95);
    vertical->setValue(145);
    const QImage shown = form->ScrollBox1->viewport()->grab().toImage();
    // Viewport (5, 5) shows view point (100, 150), the block's top-left, and (4, 5) the white left
    // of it. (104, 54) shows view point (199, 199), the block's last pixel, and (105, 54) the
    // white beyond it.
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(4, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor(shown.pixel(104, 54)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(105, 54)), QColor(Qt::white));
}

TEST_F(ImgPickTest, SavingPutsColoursSeparatorsAndLabelsAtTheEndOfTheCurrentList)
{
    // "1" is selected in the current list; the picked lines go after it anyway.
    list.SetLines({QStringLiteral("1")});
    list.SetItemIndex(0);
    TImgPick *form = Open();
    form->ColorList1->AddColor(clRed);
    form->ColorList1->AddSeparator();
    form->ColorList1->AddText(QStringLiteral("label"));
    form->ColorList1->AddColor(clWhite);
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);

    const QStringList expected{QStringLiteral("1"), QString::number(clRed), QStringLiteral("-"),
                               QStringLiteral(" label"), QString::number(clWhite)};
    // The separator is stored as "-", and the text line gains a leading space.
    EXPECT_EQ(list.Lines(), expected);
    // Saving clears the swatch list's selection, writes its file and raises the main window once.
    EXPECT_EQ(list.GetItemIndex(), -1);
    QStringList saved;
    ASSERT_TRUE(ReadLineFile(list.FileName(), saved));
    EXPECT_EQ(saved, expected);
    EXPECT_TRUE(list.Document().AutoSaves());
    EXPECT_EQ(host.raiseCalls, 1);
    // Emptied, the list lets the window close without the question.
    EXPECT_TRUE(host.messages.Calls().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ImgPick.isNull());
}

TEST_F(ImgPickTest, SavingThatIsCancelledOrFailsKeepsTheColoursAndTheWindow)
{
    TImgPick *form = Open();
    form->ColorList1->AddColor(clRed);

    // No list selected, and the new-list dialog cancelled.
    host.swatchSelected = false;
    // With swatchSelected false, the host's new-list dialog counts as cancelled: one call, and
    // nothing added.
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(host.newSwatchCalls, 1);
    EXPECT_EQ(list.Count(), 0);

    // A list whose file cannot be written: the failure is told, and the
    // colours stay here.
    host.swatchSelected = true;
    // A folder that does not exist makes the write fail.
    list.SetFileName(dir.filePath(QStringLiteral("no such folder/list.color")));
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    ASSERT_EQ(host.messages.Calls().size(), 1);
    EXPECT_EQ(host.messages.Calls()[0].flags & MB_ICONMASK, MB_ICONERROR);
    // After a failed save the main window is not raised.
    EXPECT_EQ(host.raiseCalls, 0);

    // Running deferred deletes shows that the window did not close itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(ImgPick.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ColorList1->Lines(), QStringList{QString::number(clRed)});
}

TEST_F(ImgPickTest, ClosingWithPickedColoursAsksFirst)
{
    TImgPick *first = Open();
    // Without picked colours the window closes without a question.
    CloseAndWait(first);
    EXPECT_TRUE(host.messages.Calls().isEmpty());
    EXPECT_TRUE(ImgPick.isNull());

    TImgPick *form = Open();
    form->ColorList1->AddColor(clRed);
    // The queued IDNO answers the close question, so the window stays with its colour.
    host.messages.Answer(IDNO);
    CloseAndWait(form);
    ASSERT_EQ(host.messages.Calls().size(), 1);
    EXPECT_EQ(host.messages.Calls()[0].text, kCloseQuestion);
    EXPECT_EQ(host.messages.Calls()[0].caption, QStringLiteral("綺彩匣"));
    // A yes/no question with the warning icon.
    EXPECT_EQ(host.messages.Calls()[0].flags, MB_YESNO | MB_ICONWARNING);
    ASSERT_FALSE(ImgPick.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ColorList1->Count(), 1);

    // IDYES lets the close go ahead: a second message, and the window is gone.
    host.messages.Answer(IDYES);
    CloseAndWait(form);
    EXPECT_EQ(host.messages.Calls().size(), 2);
    EXPECT_TRUE(ImgPick.isNull());
}

TEST_F(ImgPickTest, TwoPickersWorkSideBySideAndEitherClosingClearsThePointer)
{
    TImgPick *first = Open();
    TImgPick *second = Open();
    EXPECT_NE(first, second);
    // ImgPick names the newer picker.
    EXPECT_EQ(ImgPick.data(), second);
    Load(first, samplePath);
    Load(second, samplePath);
    // One click zooms the first picker only.
    Zoom(first->SpeedButton4, 1);
    EXPECT_EQ(first->LabelZoom->text(), QStringLiteral("2"));
    EXPECT_EQ(second->LabelZoom->text(), QStringLiteral("1"));

    CloseAndWait(second);
    // Closing the newest picker clears ImgPick, and the first one still reads: at zoom 2, view
    // (24, 32) is picture (12, 16), red.
    EXPECT_TRUE(ImgPick.isNull());
    ASSERT_TRUE(first->isVisible());
    MoveTo(first, {24, 32});
    EXPECT_EQ(first->LabelRGB->text(), QStringLiteral("RGB : 255 , 0 , 0"));

    // The older picker closing clears the pointer to the newer one too.
    TImgPick *third = Open();
    EXPECT_EQ(ImgPick.data(), third);
    CloseAndWait(first);
    EXPECT_TRUE(ImgPick.isNull());
    EXPECT_TRUE(third->isVisible());
}

TEST_F(ImgPickTest, PastesAPictureFromTheClipboardAndNothingElse)
{
    TImgPick *form = Open();
    // Text on the clipboard is ignored without a message, and no picture appears.
    QGuiApplication::clipboard()->setText(QStringLiteral("not a picture"));
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_FALSE(form->Image1->isVisible());
    EXPECT_FALSE(form->LabelSize->isVisible());
    EXPECT_TRUE(host.messages.Calls().isEmpty());

    Load(form, samplePath);
    Zoom(form->SpeedButton4, 2);
    QImage pasted(40, 30, QImage::Format_RGB32);
    pasted.fill(QColor(0, 0, 255));
    // A pasted image replaces the picture and resets the zoom from 3 to 1.
    QGuiApplication::clipboard()->setImage(pasted);
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("1"));
    EXPECT_EQ(form->LabelSize->text(), QStringLiteral("Size : 40 x 30"));
    EXPECT_EQ(form->Image1->size(), QSize(40, 30));
    MoveTo(form, {5, 5});
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 0 , 0 , 255"));
}

TEST_F(ImgPickTest, ARefusedPictureIsToldAndChangesNothing)
{
    TImgPick *form = Open();
    Load(form, samplePath);
    Zoom(form->SpeedButton4, 2);

    // The damaged file has the "BM" start and nothing more. The second, named ".jpg", has a header
    // built below that puts 40000 in the two fields after the first. Each file must add one
    // message that names its own reason.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"damaged.bmp", "BM and nothing more", QStringLiteral("損壞")},
        {"huge.jpg", [] {
             QByteArray bmp("BM");
             bmp += QByteArray(12, '\0');
             QByteArray info(40, '\0');
             info[0] = 40;
             qToLittleEndian<qint32>(40000, info.data() + 4);
             qToLittleEndian<qint32>(40000, info.data() + 8);
             info[12] = 1;
             info[14] = 24;
             return bmp + info;
         }(), QStringLiteral("太大")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // Counting the calls before each load shows one new message per refused file.
        const qsizetype before = host.messages.Calls().size();
        Load(form, path);
        ASSERT_EQ(host.messages.Calls().size(), before + 1);
        const MessageBoxCall &call = host.messages.Calls().last();
        EXPECT_TRUE(call.text.startsWith(QStringLiteral("無法讀取圖檔\n"))) << call.text.toStdString();
        EXPECT_TRUE(call.text.contains(c.reason)) << call.text.toStdString();
        EXPECT_EQ(call.flags, MB_OK | MB_ICONERROR);
        // After a refusal the zoom, view size, size label and picture buffer stay those of the
        // sample at zoom 3.
        EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("3"));
        EXPECT_EQ(form->Image1->size(), QSize(900, 600));
        EXPECT_EQ(form->LabelSize->text(), QStringLiteral("Size : 300 x 200"));
        EXPECT_EQ(form->ImageBuffer.size(), QSize(300, 200));
    }
}

TEST_F(ImgPickTest, WhileAPictureIsReadThePickerWorksAndAPasteWins)
{
    TImgPick *form = Open();
    Load(form, samplePath);
    // ScriptedPictureFiles answers reads with the green 64 x 64 picture but holds each read until
    // Release; a recorded path shows that the read has started.
    ScriptedPictureFiles files;
    QImage late(64, 64, QImage::Format_RGB32);
    late.fill(Qt::green);
    files.Answer(TPictureResult::Accepted(late));
    files.Hold();
    host.fileDialogs.Answer(dir.filePath(QStringLiteral("slow.jpg")));
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    ASSERT_EVENTUALLY(files.Paths().size() == 1);
    EXPECT_TRUE(form->Loading());

    // The picture shown so far still zooms and reads.
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    // The picture already shown still zooms and reads: at zoom 2, view (20, 30) is picture (10,
    // 15), red.
    EXPECT_EQ(form->LabelZoom->text(), QStringLiteral("2"));
    MoveTo(form, {20, 30});
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 255 , 0 , 0"));

    // A paste meanwhile is the newer picture; the file's comes too late.
    QImage pasted(40, 30, QImage::Format_RGB32);
    pasted.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(pasted);
    // The paste ends the pending read, so Loading() turns false at once.
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_FALSE(form->Loading());
    files.Release();
    // Waiting for the pool and delivering posted events lets the held result arrive. The size
    // stays 40 x 30, so that result was dropped.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form->LabelSize->text(), QStringLiteral("Size : 40 x 30"));
    EXPECT_EQ(form->ImageBuffer.size(), QSize(40, 30));
    EXPECT_TRUE(host.messages.Calls().isEmpty());
}

TEST_F(ImgPickTest, APickerMayCloseWhileItsPictureIsRead)
{
    // The read is held before the dialog answer is given, so the picker is still loading when it
    // closes.
    ScriptedPictureFiles files;
    files.Answer(TPictureResult::Accepted(SamplePicture()));
    files.Hold();
    TImgPick *form = Open();
    host.fileDialogs.Answer(samplePath);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    ASSERT_EVENTUALLY(files.Paths().size() == 1);
    CloseAndWait(form);
    EXPECT_TRUE(ImgPick.isNull());
    // Releasing after the window is deleted lets the result arrive with no picker to take it, and
    // no message follows.
    files.Release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(host.messages.Calls().isEmpty());
}

TEST_F(ImgPickTest, APickerClosedWhileAMetafileIsDrawnEndsItsHelper)
{
    const QString path = dir.filePath(QStringLiteral("slow.emf"));
    ASSERT_TRUE(WriteFile(path, SlowMetafile()));
    TImgPick *form = Open();
    host.fileDialogs.Answer(path);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    // The real slow metafile is drawn by a separate helper process; DrawingHelper waits until that
    // process has used processor time.
    const qint64 helper = DrawingHelper();
    ASSERT_NE(helper, 0);
    EXPECT_TRUE(form->Loading());
    CloseAndWait(form);
    // Closing the picker has to end the helper within a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !child_processes::Exists(helper); }, 1000))
        << "the helper still runs a second after its picker closed";
}

// The program's side of the next test: in a process of its own, a picker
// opens the slow picture, says which helper draws it, and is closed as the
// last window while the event loop runs.
const char kChildVariable[] = "QICAIXIA_SLOW_PICTURE";

TEST(ImgPickChild, Run)
{
    // The variable carries the metafile path; without it this runs as an ordinary test and skips.
    const QString path = qEnvironmentVariable(kChildVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the program in ImgPickProgram.EndsAfterItsLastWindowWhateverItsHelperDoes";
    QTemporaryDir dir;
    FakeMainForm host;
    host.configFile = dir.filePath(QStringLiteral("config.ini"));
    QPointer<TImgPick> form = OpenNewToolWindow(ImgPick);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    host.fileDialogs.Answer(path);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    const qint64 helper = DrawingHelper();
    ASSERT_NE(helper, 0);
    // The helper's id goes to standard output, flushed, so the parent can read it while this
    // process still runs.
    std::printf("helper %lld\n", helper);
    std::fflush(stdout);
    // The close is queued to run inside exec(), so the picker closes as the last window while the
    // event loop runs; the parent expects exec() to return and the process to end.
    QTimer::singleShot(0, form, [form] { form->close(); });
    QApplication::exec();
    // form is a guarded pointer, null once the window has deleted itself, so this delete then does
    // nothing.
    delete form;
}

TEST(ImgPickProgram, EndsAfterItsLastWindowWhateverItsHelperDoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slow.emf"));
    ASSERT_TRUE(WriteFile(path, SlowMetafile()));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child is this same program, given the path through its environment and run with a filter
    // that selects ImgPickChild.Run alone.
    environment.insert(QString::fromLatin1(kChildVariable), path);
    program.setProcessEnvironment(environment);
    // The child's error output passes straight through, while its standard output is read here.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ImgPickChild.Run")});
    ASSERT_TRUE(program.waitForStarted());
    qint64 helper = 0;
    QByteArray output;
    // Output is gathered until a complete "helper N" line arrives or the child has ended, for up
    // to 30 seconds. The seven characters of "helper " are skipped to parse the id.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            output += program.readAllStandardOutput();
            const qsizetype at = output.indexOf("helper ");
            if (at >= 0 && output.indexOf('\n', at) > at)
                helper = output.mid(at + 7, output.indexOf('\n', at) - at - 7).toLongLong();
            return helper != 0 || program.state() == QProcess::NotRunning;
        },
        30000))
        << output.toStdString();
    ASSERT_NE(helper, 0) << output.toStdString();
    // The helper would draw for minutes; the program does not wait for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 5000))
        << "the program still runs after its last window closed";
    // The program has to end within five seconds of its last window closing, though the helper
    // would go on drawing much longer, and it must exit normally with code 0.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << (output + program.readAllStandardOutput()).toStdString();
    // Its helper has to be gone within a second after that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !child_processes::Exists(helper); }, 1000));
    // A child still running is killed so that it does not outlive the test.
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}

} // namespace
