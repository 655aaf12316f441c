// The colour-blind view against the stand-in main window: the eight shapes
// following the current colour and dragged as colours, and the picture
// conversion: its refusals, its output pixel by pixel for every kind, what
// the controls show while it runs, cancel and close during a run, and the
// targets it must not or cannot write. A run is held at its start by
// holding the reading of its source.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ColorDrops.h"
#include "PictureSamples.h"
#include "ScriptedDrags.h"
#include "ScriptedPictureFiles.h"
#include "ToolWindowTesting.h"
#include "controls/ColorDrag.h"
#include "core/Unit_blind.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ColorConvert.h"
#include "platform/core/IniFile.h"
#include "platform/PictureFile.h"
#include "platform/PictureMaking.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "tools/ToolWindow.h"
#include "tools/frmBlind.h"

namespace {

using picture_making::BmpFile;
using picture_making::BmpSpec;
using picture_making::JpegFile;

// The text every successful run ends with; the tests compare the last message to it, because any
// message at all ends the wait in Convert.
const QString kDone = QStringLiteral("轉換完成");
// The message for a target that cannot be written. A failed write puts "\r\n\r\n" and more text
// after it, so those checks use startsWith. Writing onto the source shows it alone, so that check
// compares the whole text.
const QString kCannotSave = QStringLiteral("無法儲存 !!");

// Builds a 24-bit BMP of the picture. The negative height makes row 0 the top row, as in QImage,
// and each pixel is stored blue, green, red.
QByteArray Bmp24(const QImage &picture)
{
    BmpSpec spec;
    spec.width = picture.width();
    spec.height = -picture.height();
    for (int y = 0; y < picture.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            row.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
        }
        // Pads each row with zero bytes to a multiple of four. Width 3 gives 9 bytes and (4 - 9 %
        // 4) % 4 = 3 more, so 12. Width 4 gives 12 bytes, and the outer % 4 turns the 4 into no
        // padding.
        row.append((4 - row.size() % 4) % 4, '\0');
        spec.pixels += row;
    }
    return BmpFile(spec);
}

// An 8-bit picture with a palette of four colours, none of them web-safe.
QByteArray PaletteBmp()
{
    BmpSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.bits = 8;
    spec.palette = {qRgb(200, 0, 0), qRgb(10, 120, 230), qRgb(77, 77, 77), qRgb(250, 240, 30)};
    // One palette index per pixel. Width 4 makes each row exactly 4 bytes, so no padding is
    // needed, and the second row is the first one reversed.
    spec.pixels = QByteArray("\x00\x01\x02\x03\x03\x02\x01\x00", 8);
    return BmpFile(spec);
}

// The picture the source shows, as each pixel looks with `kind`.
QImage Simulated(const QString &source, TBlindKind kind)
{
    // The expected picture comes from decoding the source file itself and running each pixel
    // through SimulateColorBlind. A lossy JPEG is therefore compared with what it really decodes
    // to, not with the image it was made from.
    QImage picture = LoadPictureFile(source).Picture;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            TColor seen;
            picture.setPixel(x, y, ToQRgb(SimulateColorBlind(seen, FromQRgb(picture.pixel(x, y)), kind)));
        }
    return picture;
}

// A missing or unreadable file gives an empty array, which IsBmp24 and DecodePicture then reject,
// so an absent output fails an expectation instead of stopping the test.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsBmp24(const QByteArray &file)
{
    // Checks the "BM" signature and the 16-bit little-endian bit-count field at offset 28, which
    // must read 24. A file of 54 bytes or fewer is too short to hold both BMP headers.
    return file.size() > 54 && file.startsWith("BM") && file[28] == 24 && file[29] == 0;
}

// Records the progress bar when "轉換完成" shows, as the user sees it then.
class ProgressAtMessage final : public MessageBoxService
{
public:
    // While it lives, this replaces the host's message service through scope_. It records each
    // text and what the progress bar showed at that moment.
    explicit ProgressAtMessage(const QProgressBar *bar) : bar_(bar) {}
    int Show(const QString &text, const QString &, int) override
    {
        texts << text;
        // -1 stands for a hidden bar, so a bar already hidden when the message came is told apart
        // from one that is visible at 0.
        shown << (bar_->isVisible() ? bar_->value() : -1);
        // Every message is answered OK, so the run goes on as if the user had confirmed it.
        return IDOK;
    }
    QStringList texts;
    QList<int> shown;

private:
    const QProgressBar *bar_;
    // Declared last, so the service is installed only after bar_ and the lists exist. Being
    // destroyed first, it is removed before they go.
    MessageBoxServiceScope scope_{this};
};

// A picture as the reading of a BMP file gives it.
TPictureResult ReadAsBmp(const QImage &picture)
{
    // Gives the result the BMP format, as a real BMP read would. ScriptedPictureFiles hands it to
    // the conversion when a held read is released.
    TPictureResult result = TPictureResult::Accepted(picture);
    result.Format = TPictureFormat::Bmp;
    return result;
}

class BlindTest : public tool_testing::ToolWindowTest
{
protected:
    // Deleting the form first ends any run it owns. Waiting on the global pool then lets the work
    // already queued finish before the test's folder and objects go.
    void TearDown() override
    {
        delete BlindForm.data();
        QThreadPool::globalInstance()->waitForDone();
    }

    TBlindForm *Open()
    {
        // A window that is not exposed is recorded as a failure but still returned. The switch to
        // TabSheet2 makes the conversion controls the current page, which the isVisible checks in
        // ExpectIdle and ExpectConverting need.
        TBlindForm *form = ShowToolWindow(BlindForm);
        if (!QTest::qWaitForWindowExposed(form))
            ADD_FAILURE() << "the window was not shown";
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        return form;
    }

    QString Put(const QString &name, const QByteArray &bytes)
    {
        // A short or failed write is recorded as a failure, but the path is still returned so the
        // test carries on.
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << name.toStdString();
        return path;
    }

    // kind counts from 1, like TBlindKind, while the combo box counts from 0, hence kind - 1. Kind
    // 4 selects index 3.
    void Start(TBlindForm *form, const QString &source, const QString &target, int kind = 1)
    {
        form->Edit1->setText(source);
        form->Edit2->setText(target);
        form->ComboBox1->setCurrentIndex(kind - 1);
        QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    }

    // Starts and waits for the message that ends the run.
    MessageBoxCall Convert(TBlindForm *form, const QString &source, const QString &target, int kind = 1)
    {
        // The count is taken before starting, so only a message this run produces ends the wait.
        // If the wait runs out, an empty MessageBoxCall is returned, whose text matches no
        // expectation.
        const qsizetype before = host.messages.Calls().size();
        Start(form, source, target, kind);
        if (!QICAIXIA_WAIT_FOR(host.messages.Calls().size() > before))
            return {};
        return host.messages.Calls().last();
    }

    // The state outside a run: label, bar and cancel button hidden, the bar back at 0, and the two
    // fields, the combo box and the start button all enabled.
    static void ExpectIdle(const TBlindForm *form)
    {
        EXPECT_FALSE(form->Lable16->isVisible());
        EXPECT_FALSE(form->ProgressBar1->isVisible());
        EXPECT_FALSE(form->SpeedButton5->isVisible());
        EXPECT_EQ(form->ProgressBar1->value(), 0);
        for (const QWidget *control : {static_cast<const QWidget *>(form->Edit1),
                                       static_cast<const QWidget *>(form->Edit2),
                                       static_cast<const QWidget *>(form->ComboBox1),
                                       static_cast<const QWidget *>(form->SpeedButton3)})
            EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
    }

    // During a run the fields, the combo box and the start button are disabled, while both browse
    // buttons stay enabled. WhileItRunsTheTargetMayStillBeChosen relies on that.
    static void ExpectConverting(const TBlindForm *form)
    {
        EXPECT_TRUE(form->Lable16->isVisible());
        EXPECT_EQ(form->Lable16->text(), QStringLiteral("轉換中......."));
        EXPECT_TRUE(form->ProgressBar1->isVisible());
        EXPECT_TRUE(form->SpeedButton5->isVisible());
        EXPECT_FALSE(form->Edit1->isEnabled());
        EXPECT_FALSE(form->Edit2->isEnabled());
        EXPECT_FALSE(form->ComboBox1->isEnabled());
        EXPECT_FALSE(form->SpeedButton3->isEnabled());
        EXPECT_TRUE(form->SpeedButton1->isEnabled());
        EXPECT_TRUE(form->SpeedButton2->isEnabled());
    }

    // Whatever a stopped run would still do has had its chance.
    static void LetEverythingEnd()
    {
        // The order matters. Pool work ends first, and only then are the events it posted
        // delivered and handled, so any late result shows up in the messages or files checked
        // next.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

};

TEST_F(BlindTest, TheWindowAndItsParts)
{
    TBlindForm *form = Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  色盲模擬工具"));
    EXPECT_EQ(form->size(), QSize(308, 213));
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->PageControl1->tabText(0), QStringLiteral("顏色"));
    EXPECT_EQ(form->PageControl1->tabText(1), QStringLiteral("圖片"));
    EXPECT_EQ(form->Label16->text(), QStringLiteral("改變目前顏色取得色盲模擬色"));
    EXPECT_FALSE(form->Image2->pixmap().isNull());
    EXPECT_EQ(form->Edit1->EditLabel->text(), QStringLiteral("來源"));
    EXPECT_EQ(form->Edit2->EditLabel->text(), QStringLiteral("輸出"));
    EXPECT_EQ(form->SpeedButton3->text(), QStringLiteral("開始轉換"));
    EXPECT_EQ(form->SpeedButton5->text(), QStringLiteral("取消"));
    EXPECT_EQ(form->SpeedButton4->text(), QStringLiteral("關閉"));
    for (const QToolButton *button :
         {form->SpeedButton1, form->SpeedButton2, form->SpeedButton3, form->SpeedButton4, form->SpeedButton5})
        EXPECT_FALSE(button->icon().isNull());
    const QStringList kinds{QStringLiteral("紅色盲"), QStringLiteral("綠色盲"), QStringLiteral("藍色盲"),
                            QStringLiteral("紅色弱"), QStringLiteral("綠色弱"), QStringLiteral("藍色弱"),
                            QStringLiteral("典型全色盲"), QStringLiteral("非典型全色盲")};
    // The count is asserted before kinds[i] and itemText(i) are indexed up to 7.
    ASSERT_EQ(form->ComboBox1->count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(form->ComboBox1->itemText(i), kinds[i]);
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_FALSE(form->ComboBox1->isEditable());
    ExpectIdle(form);

    // Each name with the shape of its kind on its row: kind 7 closes the
    // left column, below the three dichromats.
    const struct
    {
        const QLabel *label;
        const TShape *shape;
        const char *name;
    } rows[] = {
        {form->Label1, form->Shape1, "紅色盲"}, {form->Label2, form->Shape2, "綠色盲"},
        {form->Label3, form->Shape3, "藍色盲"}, {form->Label4, form->Shape7, "典型全色盲"},
        {form->Label5, form->Shape4, "紅色弱"}, {form->Label6, form->Shape5, "綠色弱"},
        {form->Label7, form->Shape6, "藍色弱"}, {form->Label8, form->Shape8, "非典型全色盲"},
    };
    for (int i = 0; i < 8; ++i) {
        const auto &row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.label->text(), QString::fromUtf8(row.name));
        EXPECT_EQ(row.shape->size(), QSize(53, 21));
        EXPECT_EQ(row.shape->PenColor(), 0x808080);
        // Each name sits left of its shape, and the label's vertical centre falls within the
        // shape's top and bottom, so the two share a row.
        EXPECT_LT(row.label->x(), row.shape->x());
        EXPECT_TRUE(row.shape->geometry().top() <= row.label->geometry().center().y()
                    && row.label->geometry().center().y() <= row.shape->geometry().bottom());
        // The left column holds the first four names, the right one the rest.
        EXPECT_EQ(row.shape->x() > rows[0].shape->x(), i >= 4);
        // Within a column, each shape lies below the one before it. Indices 0 and 4 start the
        // columns and are compared with nothing.
        if (i % 4) {
            EXPECT_GT(row.shape->y(), rows[i - 1].shape->y());
        }
    }
}

TEST_F(BlindTest, TheShapesShowAndFollowTheCurrentColour)
{
    // With pure red, four shapes are pinned to fixed numbers that do not depend on
    // SimulateColorBlind. The 202,67,19 on Shape4 is also the pixel that
    // OnePixelAndATargetWithoutTheExtension expects for kind 4.
    host.model.SetColor(TColorModel::MakeColor(255, 0, 0));
    TBlindForm *form = Open();
    EXPECT_EQ(form->Shape1->BrushColor(), TColorModel::MakeColor(150, 135, 38));
    EXPECT_EQ(form->Shape4->BrushColor(), TColorModel::MakeColor(202, 67, 19));
    EXPECT_EQ(form->Shape7->BrushColor(), TColorModel::MakeColor(85, 85, 85));
    EXPECT_EQ(form->Shape8->BrushColor(), TColorModel::MakeColor(119, 68, 68));

    // Setting the model does not repaint the shapes. The Broadcast carries the change to
    // followers, after which shape k must show kind k, including Shape7 in the left column.
    host.model.SetColor(0x2F8C19);
    host.Broadcast();
    const TShape *shapes[8] = {form->Shape1, form->Shape2, form->Shape3, form->Shape4,
                               form->Shape5, form->Shape6, form->Shape7, form->Shape8};
    for (int k = 1; k <= 8; ++k) {
        TColor seen;
        EXPECT_EQ(shapes[k - 1]->BrushColor(), SimulateColorBlind(seen, 0x2F8C19, TBlindKind(k))) << k;
    }

    // close() leads to deferred deletion. Sending the DeferredDelete events carries it out, so the
    // guarded BlindForm is null and the window no longer follows the colour.
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(BlindForm.isNull());
    EXPECT_FALSE(host.HasFollower(TFollowerKind::Blind));
}

TEST_F(BlindTest, EachShapeDragsTheColourItShows)
{
    host.model.SetColor(0x3366CC);
    TBlindForm *form = Open();
    // Open leaves the picture page current, so the drags switch back to the colour page where the
    // shapes are shown.
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    ScriptedDrags drags;
    for (TShape *shape : {form->Shape1, form->Shape7, form->Shape8}) {
        const qsizetype before = drags.Started().size();
        // Each press and move must start exactly one drag, recorded by ScriptedDrags. Its payload
        // carries the drag-shape class name and the shape's brush colour.
        PressAndMove(shape, QPoint(5, 5));
        ASSERT_EQ(drags.Started().size(), before + 1);
        const auto payload = ReadColorDragData(drags.Started().last().get());
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->className, kDragShape);
        EXPECT_EQ(payload->color, shape->BrushColor());
    }
}

TEST_F(BlindTest, ItKeepsItsPlace)
{
    TBlindForm *form = Open();
    form->move(140, 90);
    const QPoint placed = form->pos();
    // The place is saved when SpeedButton4 closes the window. The -1 default makes a missing key
    // fail, and the reopened window must come back at the saved position.
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(BlindForm.isNull());
    const IniFile settings(host.configFile);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("BlindFormX"), -1), placed.x());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("BlindFormY"), -1), placed.y());
    EXPECT_EQ(Open()->pos(), placed);
}

TEST_F(BlindTest, BrowsingForTheSourceAndTheTarget)
{
    TBlindForm *form = Open();
    form->Edit1->setText(QStringLiteral("kept"));
    form->Edit2->setText(QStringLiteral("kept too"));
    // No answers are queued, so both dialogs end as cancelled and the fields keep their text.
    // These two requests are still recorded, which is why the answered dialogs below are requests
    // 2 and 3.
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);  // cancelled
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("kept"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("kept too"));

    // Queued answers are used in order: the first by the open dialog, the second by the save
    // dialog.
    host.fileDialogs.Answer(dir.filePath(QStringLiteral("photo.jpg")));
    host.fileDialogs.Answer(dir.filePath(QStringLiteral("seen")));
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(form->Edit1->text(), dir.filePath(QStringLiteral("photo.jpg")));
    EXPECT_EQ(form->Edit2->text(), dir.filePath(QStringLiteral("seen"))) << "no extension is added";

    const QList<FileDialogRequest> &requests = host.fileDialogs.Requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[2].kind, TFileDialog::Open);
    EXPECT_EQ(requests[2].filter, QStringLiteral("圖檔 (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp"));
    EXPECT_EQ(requests[2].title, QStringLiteral("開啟圖檔"));
    EXPECT_EQ(requests[3].kind, TFileDialog::Save);
    EXPECT_EQ(requests[3].filter, QStringLiteral("點陣圖 (*.bmp)|*.bmp"));
    EXPECT_EQ(requests[3].title, QStringLiteral("輸出圖檔"));
    EXPECT_EQ(requests[3].parent, form) << "in front of the window that stays on top";
}

TEST_F(BlindTest, TheThreeRefusals)
{
    TBlindForm *form = Open();
    // A real source, so the second case fails only for its empty target.
    const QString picture = Put(QStringLiteral("a.bmp"), Bmp24(SamplePicture(3, 2)));
    const QString target = dir.filePath(QStringLiteral("out.bmp"));
    const struct
    {
        QString source, target;
        const char *message;
    } cases[] = {
        {QString(), target, "尚未選擇來源檔案"},
        {picture, QString(), "尚未選擇輸出檔案位置"},
        {QString(), QString(), "尚未選擇來源檔案"},
        {dir.filePath(QStringLiteral("missing.bmp")), target, "來源路徑檔案不存在"},
        {dir.path(), target, "來源路徑檔案不存在"},
    };
    // Each refusal shows its message at once, during the click, with no caption and the error
    // icon, and it leaves the form idle. With both fields empty the source message wins, and a
    // folder counts as a file that does not exist.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const qsizetype before = host.messages.Calls().size();
        Start(form, c.source, c.target);
        ASSERT_EQ(host.messages.Calls().size(), before + 1);
        EXPECT_EQ(host.messages.Calls().last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(host.messages.Calls().last().caption, QString());
        EXPECT_EQ(host.messages.Calls().last().flags, MB_ICONERROR);
        ExpectIdle(form);
    }
    LetEverythingEnd();
    // After all refusals, and with any pool work finished, nothing has written the target.
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(BlindTest, EachPixelAsSimulateColorBlindSeesIt)
{
    // A width of 13 gives 39-byte rows, so Bmp24 adds one padding byte per row.
    const QImage sample = SamplePicture(13, 7);
    const struct
    {
        const char *name;
        QByteArray bytes;
    } sources[] = {
        {"plain.bmp", Bmp24(sample)},
        // A palette stays behind: the output holds the simulated colours,
        // not the palette's nearest.
        {"palette.bmp", PaletteBmp()},
        {"photo.jpg", JpegFile(sample, JCS_YCbCr)},
    };
    TBlindForm *form = Open();
    for (const auto &s : sources) {
        const QString source = Put(QString::fromLatin1(s.name), s.bytes);
        for (int kind = 1; kind <= 8; ++kind) {
            SCOPED_TRACE(testing::Message() << s.name << " kind " << kind);
            // Each source and kind gets its own target, so no run meets an existing typed target,
            // which would raise the replace question shown in ATypedTargetThatExistsIsAskedAbout.
            const QString target = dir.filePath(QStringLiteral("%1-%2.bmp").arg(QString::fromLatin1(s.name)).arg(kind));
            const MessageBoxCall message = Convert(form, source, target, kind);
            EXPECT_EQ(message.text, kDone);
            EXPECT_EQ(message.flags, MB_ICONINFORMATION);
            const QByteArray written = Bytes(target);
            // The output is a 24-bit BMP whatever the source was, JPEG and 8-bit palette included.
            EXPECT_TRUE(IsBmp24(written));
            const TPictureResult back = DecodePicture(written);
            ASSERT_TRUE(back.Ok());
            EXPECT_EQ(back.Picture, Simulated(source, TBlindKind(kind)));
            ExpectIdle(form);
        }
    }
}

TEST_F(BlindTest, OnePixelAndATargetWithoutTheExtension)
{
    TBlindForm *form = Open();
    // Installed after Open, it answers this test's messages and notes the bar at the moment the
    // done message appears.
    ProgressAtMessage messages(form->ProgressBar1);
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(qRgb(255, 0, 0));
    const QString source = Put(QStringLiteral("one.bmp"), Bmp24(one));
    const QString target = dir.filePath(QStringLiteral("seen as protanope"));
    Start(form, source, target, 4);
    ASSERT_EVENTUALLY(!messages.texts.isEmpty());
    EXPECT_EQ(messages.texts, QStringList{kDone});
    // 100 means the bar was visible and full when the message showed. ExpectIdle afterwards shows
    // it was reset and hidden only after that.
    EXPECT_EQ(messages.shown, QList<int>{100}) << "the whole picture done when it says so";
    ExpectIdle(form);
    const TPictureResult back = DecodePicture(Bytes(target));
    EXPECT_TRUE(IsBmp24(Bytes(target))) << "a BMP file whatever the name";
    ASSERT_TRUE(back.Ok());
    // One pixel pins the whole pipeline from file to file: red 255,0,0 under kind 4 must come out
    // as 202,67,19.
    EXPECT_EQ(back.Picture.pixel(0, 0), qRgb(202, 67, 19));
}

TEST_F(BlindTest, WhileItRunsTheTargetMayStillBeChosen)
{
    TBlindForm *form = Open();
    const QImage sample = SamplePicture(6, 5);
    const QString source = Put(QStringLiteral("large.bmp"), Bmp24(sample));
    const QString first = dir.filePath(QStringLiteral("first.bmp"));
    const QString chosen = dir.filePath(QStringLiteral("chosen.bmp"));
    ScriptedPictureFiles pictures;
    // Hold keeps the conversion waiting at its read of the source, so the window stays in its
    // running state until Release. Answer sets the picture that read returns.
    pictures.Hold();
    pictures.Answer(ReadAsBmp(sample));
    Start(form, source, first, 7);
    // Once the held read has been asked for this source, and only this one, the run is known to be
    // under way with nothing read yet, hence progress 0.
    ASSERT_EVENTUALLY(pictures.Paths() == QStringList{source});
    ExpectConverting(form);
    EXPECT_EQ(form->ProgressBar1->value(), 0);

    // The browse buttons stay: the name in the target field counts when the
    // picture is written.
    host.fileDialogs.Answer(chosen);
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(form->Edit2->text(), chosen);
    ExpectConverting(form);

    const qsizetype before = host.messages.Calls().size();
    pictures.Release();
    ASSERT_EVENTUALLY(host.messages.Calls().size() > before);
    EXPECT_EQ(host.messages.Calls().last().text, kDone);
    // first.bmp never appears: the target is taken from the field when the picture is written, not
    // when the run starts.
    EXPECT_FALSE(QFile::exists(first));
    const TPictureResult back = DecodePicture(Bytes(chosen));
    ASSERT_TRUE(back.Ok());
    // Kind 7 is used throughout this run. The released picture is the same sample the source file
    // holds, so simulating the file gives the expected output.
    EXPECT_EQ(back.Picture, Simulated(source, 7));
    ExpectIdle(form);
}

TEST_F(BlindTest, CancelAndCloseDuringARun)
{
    const struct
    {
        const char *how;
        std::function<void(TBlindForm *)> act;
        // closes says whether the way ends with the window gone, and so which checks follow.
        bool closes;
    } ways[] = {
        {"cancel", [](TBlindForm *form) { QTest::mouseClick(form->SpeedButton5, Qt::LeftButton); }, false},
        {"close button", [](TBlindForm *form) { QTest::mouseClick(form->SpeedButton4, Qt::LeftButton); }, true},
        {"the title bar's close button", [](TBlindForm *form) { form->close(); }, true},
    };
    const QString source = Put(QStringLiteral("source.bmp"), Bmp24(SamplePicture(4, 4)));
    const QString target = dir.filePath(QStringLiteral("seen.bmp"));
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        TBlindForm *form = Open();
        {
            // The scripted reader lives only in this block, so the follow-up run below reads the
            // real source file.
            ScriptedPictureFiles pictures;
            pictures.Hold();
            pictures.Answer(ReadAsBmp(SamplePicture(3, 3)));
            Start(form, source, target);
            ASSERT_EVENTUALLY(!pictures.Paths().isEmpty());
            ExpectConverting(form);
            const qsizetype before = host.messages.Calls().size();
            way.act(form);
            // Deferred deletion is carried out so that a close has taken effect before BlindForm
            // is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(BlindForm.isNull(), way.closes);
            if (!way.closes) {
                ExpectIdle(form);
            } else {
                const IniFile settings(host.configFile);
                // Closing during a run still saves the place. -99999 stands for a missing key.
                EXPECT_NE(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("BlindFormX"), -99999), -99999);
            }
            // The picture that arrives afterwards is dropped.
            pictures.Release();
            LetEverythingEnd();
            EXPECT_EQ(host.messages.Calls().size(), before);
            EXPECT_FALSE(QFile::exists(target));
        }

        // The next run starts as any other.
        form = Open();
        ExpectIdle(form);
        EXPECT_EQ(Convert(form, source, target).text, kDone);
        EXPECT_TRUE(IsBmp24(Bytes(target)));
        // Removed so the next pass does not meet an existing typed target and its replace
        // question.
        QFile::remove(target);
        delete form;
    }
}

TEST_F(BlindTest, ASourceThatIsNoPictureWeConvert)
{
    TBlindForm *form = Open();
    const QString target = dir.filePath(QStringLiteral("out.bmp"));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } sources[] = {
        {"text.bmp", "just some text"},
        {"cut.jpg", JpegFile(SamplePicture(8, 8), JCS_YCbCr).left(200)},
        {"drawing.emf", picture_making::EmfFile(QRect(0, 0, 4, 4), {{QRect(0, 0, 4, 4), 0x0000FF}})},
    };
    for (const auto &s : sources) {
        SCOPED_TRACE(s.name);
        const MessageBoxCall message = Convert(form, Put(QString::fromLatin1(s.name), s.bytes), target);
        EXPECT_EQ(message.text, TPictureResult::Refused(TPictureRefusal::Damaged).Reason());
        EXPECT_EQ(message.flags, MB_ICONERROR);
        ExpectIdle(form);
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST_F(BlindTest, TargetsThatCannotOrMustNotBeWritten)
{
    TBlindForm *form = Open();
    const QString source = Put(QStringLiteral("source.bmp"), Bmp24(SamplePicture(5, 5)));
    // The source's bytes are kept to show that an attempt to write onto it leaves it unchanged.
    const QByteArray sourceBytes = Bytes(source);

    // A folder that is not there.
    MessageBoxCall message = Convert(form, source, dir.filePath(QStringLiteral("no such folder/out.bmp")));
    // A missing folder fails the write itself: the message is kCannotSave, then "\r\n\r\n", then
    // further text.
    EXPECT_TRUE(message.text.startsWith(kCannotSave + QStringLiteral("\r\n\r\n"))) << message.text.toStdString();
    EXPECT_EQ(message.flags, MB_ICONERROR);
    ExpectIdle(form);

    // A disk that fills up: the old target stays whole.
    const QString old = Put(QStringLiteral("old.bmp"), "the old picture");
    // Choosing the file in the save dialog means no replace question is asked, so the run goes
    // straight to the failing write.
    host.fileDialogs.Answer(old);  // confirmed in the save dialog
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    InjectFileFault(FileFault::Write, ENOSPC, 20);
    message = Convert(form, source, old);
    // The injected fault is cleared straight after the run, so later writes in this test work.
    InjectFileFault(FileFault::None);
    EXPECT_TRUE(message.text.startsWith(kCannotSave)) << message.text.toStdString();
    // A write that fails partway leaves the earlier file byte for byte.
    EXPECT_EQ(Bytes(old), QByteArray("the old picture"));

    // The source itself, by its name or through a link.
    const QString link = dir.filePath(QStringLiteral("link.bmp"));
    // A symbolic link to the source must be refused just like the source's own name.
    ASSERT_TRUE(QFile::link(source, link));
    for (const QString &target : {source, link}) {
        message = Convert(form, source, target);
        // The first message after starting is kCannotSave itself, with nothing after it, so this
        // refusal comes before any question about replacing the file.
        EXPECT_EQ(message.text, kCannotSave);
        EXPECT_EQ(message.flags, MB_ICONERROR);
        ExpectIdle(form);
        EXPECT_EQ(Bytes(source), sourceBytes);
    }
}

TEST_F(BlindTest, ATypedTargetThatExistsIsAskedAbout)
{
    TBlindForm *form = Open();
    const QString source = Put(QStringLiteral("source.bmp"), Bmp24(SamplePicture(5, 5)));
    const QString target = Put(QStringLiteral("there.bmp"), "an older picture");

    // No keeps the old file.
    host.messages.Answer(IDNO);
    Start(form, source, target);
    // The queued answer being used up shows the question was shown. It was the last message then,
    // because No ends the run.
    ASSERT_EVENTUALLY(host.messages.PendingAnswers() == 0);
    const MessageBoxCall question = host.messages.Calls().last();
    EXPECT_EQ(question.text, ReplaceFileQuestion(target));
    EXPECT_EQ(question.flags, MB_YESNO | MB_ICONWARNING);
    // Pending work is let finish, so a run that went on after No would have written the target
    // before these checks.
    LetEverythingEnd();
    EXPECT_EQ(Bytes(target), QByteArray("an older picture"));
    // Only the question was ever shown in this test.
    EXPECT_EQ(host.messages.Calls().size(), 1) << "no word of success";
    ExpectIdle(form);

    // Yes replaces it.
    host.messages.Answer(IDYES);
    // Convert returns the first new message, which is the question; the done message follows once
    // Yes is given.
    EXPECT_EQ(Convert(form, source, target).text, ReplaceFileQuestion(target));
    ASSERT_EVENTUALLY(host.messages.Calls().last().text == kDone);
    EXPECT_TRUE(IsBmp24(Bytes(target)));

    // Chosen in the save dialog, which asked already: no second question.
    host.fileDialogs.Answer(target);
    host.messages.Answer(IDYES);  // the dialog's question
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    // Counted after the dialog, so its own question is left out; exactly one message, the done
    // one, must follow.
    const qsizetype asked = host.messages.Calls().size();
    EXPECT_EQ(Convert(form, source, target).text, kDone);
    EXPECT_EQ(host.messages.Calls().size(), asked + 1);
}

} // namespace
