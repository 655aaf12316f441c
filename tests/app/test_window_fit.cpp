// Every window of the program at the interface font, page by page and in
// the states that change what it shows: no text cut by its control, no
// control that takes clicks lying over another, no caption cut off by the
// title bar of a message box.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <memory>

#include "ColorDrops.h"
#include "DialogTesting.h"
#include "MainFormTesting.h"
#include "ScriptedPictureFiles.h"
#include "WindowFit.h"
#include "app/Colors_Form.h"
#include "app/InputBoxFrm.h"
#include "app/TodayTipForm.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/frmAdvise.h"
#include "app/frmBrowser.h"
#include "app/frmMsg.h"
#include "controls/ColorDrag.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "platform/core/AppFolder.h"
#include "platform/core/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/PictureView.h"
#include "platform/Shape.h"
#include "platform/core/Product.h"
#include "tools/ToolWindow.h"
#include "tools/frmBatchChange.h"
#include "tools/frmBlind.h"
#include "tools/frmColorInfo.h"
#include "tools/frmContrast.h"
#include "tools/frmCustomCode.h"
#include "tools/frmExImPort.h"
#include "tools/frmGradually.h"
#include "tools/frmHistory.h"
#include "tools/frmImgPick.h"
#include "tools/frmPageMatch.h"
#include "tools/frmPlate.h"
#include "tools/frmRelated.h"
#include "tools/frmScrollbarCSS.h"
#include "tools/frmScrollbars.h"

namespace {

using Visit = std::function<void(QWidget *window, const QString &where)>;

// Builds a colour from its red, green and blue parts through TColorModel::MakeColor. The only
// colours this file writes as hex literals have equal parts, such as 0xFFFFFF and 0x808080.
TColor Rgb(int r, int g, int b)
{
    return TColorModel::MakeColor(r, g, b);
}

// The current colours the windows are looked at with, each showing some
// texts at their widest: white has the longest codes ("RGB(100%,100%,100%)",
// "16777215"), the pink a hue of three digits beside full saturation and
// brightness and no web-safe twin, the dark blue CMYK parts of two digits.
const TColor kColours[] = {0xFFFFFF, Rgb(255, 0, 128), Rgb(19, 57, 120)};

// Packs the parts back as six upper-case hex digits, zero-padded: Rgb(255, 0, 128) gives
// "#FF0080", and Rgb(19, 57, 120) gives "#133978".
QString ColourName(TColor colour)
{
    int r, g, b;
    TColorModel::SplitColor(colour, r, g, b);
    return QStringLiteral("#%1").arg((r << 16) | (g << 8) | b, 6, 16, QLatin1Char('0')).toUpper();
}

// Lets the windows lay themselves out and repaint after a change.
void Settle()
{
    // Posted events such as layout requests are delivered first, then the rest of the queue is
    // handled, so geometries are current when a visit looks at them.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The window as it is, then each page of each of its page controls.
void VisitPages(QWidget *window, const QString &where, const Visit &visit)
{
    Settle();
    visit(window, where);
    // Each tab page other than the one already visited is shown and visited, then the tab that was
    // current is shown again.
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == shown)
                continue;
            tabs->setCurrentIndex(page);
            Settle();
            visit(window, where + QStringLiteral(", page \"%1\"").arg(tabs->tabText(page)));
        }
        tabs->setCurrentIndex(shown);
    }
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>()) {
        // A QTabWidget keeps its pages in a QStackedWidget child of its own. Skipping those stacks
        // keeps tab pages from being visited a second time as steps.
        if (qobject_cast<QTabWidget *>(stack->parentWidget()))
            continue;
        const int shown = stack->currentIndex();
        for (int page = 0; page < stack->count(); ++page) {
            if (page == shown)
                continue;
            stack->setCurrentIndex(page);
            Settle();
            // Steps are labelled from 1, so page index 0 reads "step 1".
            visit(window, where + QStringLiteral(", step %1").arg(page + 1));
        }
        stack->setCurrentIndex(shown);
    }
    Settle();
}

// The choices the user makes in the window that change what it shows: each
// item of each drop-down list, each radio button, each check box ticked and
// unticked. Each is undone before the next.
void VisitChoices(QWidget *window, const QString &where, const Visit &visit)
{
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        // Hidden, disabled and editable boxes are skipped, as are boxes whose delegate
        // WindowFitReport::StandardDelegate does not accept.
        if (!box->isVisible() || !box->isEnabled() || box->isEditable()
            || !WindowFitReport::StandardDelegate(box->itemDelegate()))
            continue;
        const int chosen = box->currentIndex();
        for (int item = 0; item < box->count(); ++item) {
            box->setCurrentIndex(item);
            // setCurrentIndex does not emit activated, which Qt only emits for a user's choice. It
            // is emitted here so handlers bound to activated run as they would after a real pick.
            Q_EMIT box->activated(item);
            Settle();
            visit(window, where + QStringLiteral(", chosen \"%1\"").arg(box->itemText(item)));
        }
        box->setCurrentIndex(chosen);
        // An empty box has index -1; restoring it sends no activated.
        if (chosen >= 0)
            Q_EMIT box->activated(chosen);
    }
    for (QRadioButton *radio : window->findChildren<QRadioButton *>()) {
        // A radio button that is already checked is skipped, since clicking it changes nothing.
        if (!radio->isVisible() || !radio->isEnabled() || radio->isChecked())
            continue;
        QRadioButton *checked = nullptr;
        // The checked sibling is taken from the direct children of the same parent, and is clicked
        // again afterwards. If none was checked, the clicked radio stays on.
        for (QRadioButton *other : radio->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            if (other->isChecked())
                checked = other;
        QTest::mouseClick(radio, Qt::LeftButton);
        Settle();
        visit(window, where + QStringLiteral(", option \"%1\"").arg(radio->text()));
        if (checked)
            QTest::mouseClick(checked, Qt::LeftButton);
    }
    for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
        if (!box->isVisible() || !box->isEnabled())
            continue;
        // Each check box is clicked twice: once to flip it for the visit, labelled by its state
        // after the click, and once to flip it back.
        QTest::mouseClick(box, Qt::LeftButton);
        Settle();
        visit(window, where + QStringLiteral(", \"%1\" %2").arg(box->text(), box->isChecked() ? "on" : "off"));
        QTest::mouseClick(box, Qt::LeftButton);
    }
    Settle();
}

struct MessageCase
{
    QString text;
    QString caption;
    // A combination of MB_ flags, as the cases below use them.
    int flags;
};

// The longest messages of the program, with the longest reasons a file
// gives, and short ones whose box is no wider than its caption needs.
QList<MessageCase> LongestMessages()
{
    const QString settings = QStringLiteral("/home/使用者/.local/share/綺彩匣/configs/config.ini");
    // The reason text the program builds for a file it cannot write, using this long path.
    const QString cannotWrite = FileWriteFailure(settings, QStringLiteral("Permission denied"));
    return {
        {QStringLiteral("無法寫入設定檔，將導致資訊無法正確儲存\r\n若您將綺彩匣放置於隨身碟中，請先將綺彩匣關閉後再移除隨身碟"
                        "\r\n\r\n")
             + cannotWrite,
         {}, MB_ICONERROR},
        {QStringLiteral("無法讀取設定檔，這次將以預設的設定開啟綺彩匣\r\n\r\n無法讀取檔案「%1」：Permission denied").arg(settings),
         {}, MB_ICONERROR},
        {QStringLiteral("若將檢測網頁安全色勾選，當您調整顏色時\n如果不是網頁安全色，將會在目前顏色方塊上出現一個最接近的網頁安全色方塊\n"
                        "您可以按一下快速將目前顏色轉換成網頁安全色，確定取消嗎？"),
         ProductName(), MB_YESNO | MB_ICONINFORMATION},
        {QStringLiteral("若顯示工具提示勾選時，當您將滑鼠放在按鈕或物件上稍等一下\n"
                        "將顯示該工具的提示說明，當您對軟體操作尚不熟悉時，建議將它打勾，確定取消嗎？"),
         ProductName(), MB_YESNO | MB_ICONINFORMATION},
        {QStringLiteral("刪除目錄將一併刪除子目錄及色票且無法還原\n確定刪除目錄嗎？"), ProductName(), MB_YESNO | MB_ICONWARNING},
        {ReplaceFileQuestion(QStringLiteral("/home/使用者/文件/網頁配色/色盲模擬/非典型全色盲.bmp")), {},
         MB_YESNO | MB_ICONWARNING},
        {QStringLiteral("已將色票顏色更改為「非典型全色盲」"), ProductName(), MB_ICONINFORMATION},
        {QStringLiteral("無法儲存自訂色碼\r\n\r\n") + cannotWrite, {}, MB_ICONERROR},
        {QStringLiteral("色票名稱中不可包含 \\/:*?\"<>|"), {}, MB_ICONERROR},
        {QStringLiteral("轉換完成"), {}, MB_ICONINFORMATION},
        {QStringLiteral("無法儲存 !!"), {}, MB_ICONERROR},
        {QStringLiteral("目錄已存在"), {}, MB_ICONERROR},
    };
}

class AllWindows : public MainFormTest
{
protected:
    void SetCurrentColour(TColor colour)
    {
        form->FColor.SetColor(colour);
        Settle();
    }

    // Each colour with the pages, then the choices once.
    void VisitInColours(QWidget *window, const QString &name, const Visit &visit)
    {
        // A failure here only returns from this helper; the calling visit goes on with the next
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << name.toStdString();
        // Every page is seen in each of the three colours. The choices are visited once, in the
        // last colour, which is left current afterwards.
        for (const TColor colour : kColours) {
            SetCurrentColour(colour);
            VisitPages(window, name + QStringLiteral(" [%1]").arg(ColourName(colour)), visit);
        }
        VisitChoices(window, name, visit);
    }

    // A new tool window, shown as its command shows it.
    template <typename Form, typename... Args>
    Form *OpenToolWindow(QPointer<Form> &global, Args... args)
    {
        // Storing the window in the program's own global pointer lets code that reaches the window
        // through that global find this one. The extra arguments are passed by value to the
        // constructor.
        global = new Form(args...);
        global->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(global.data()));
        return global;
    }

    // A tool window looked at in each colour and choice, then closed.
    template <typename Form>
    void VisitToolWindow(QPointer<Form> &global, const QString &name, const Visit &visit)
    {
        OpenToolWindow(global);
        VisitInColours(global, name, visit);
        // The delete goes through the guarded pointer, so it is null and harmless if the window
        // has already freed itself.
        delete global.data();
    }

    template <typename Form>
    void VisitDialog(Form *dialog, const QString &name, const Visit &visit)
    {
        // The unique_ptr deletes the dialog even when the ASSERT below returns early.
        std::unique_ptr<Form> owned(dialog);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog)) << name.toStdString();
        VisitPages(dialog, name, visit);
        VisitChoices(dialog, name, visit);
    }

    void VisitMainWindow(const Visit &visit)
    {
        VisitInColours(form.get(), QStringLiteral("TMainForm"), visit);
        // The choices of the other pages, as the hue ring's schemes with one
        // to four swatches.
        for (int page = 1; page < form->PageControl1->count(); ++page) {
            form->PageControl1->setCurrentIndex(page);
            VisitChoices(form.get(),
                         QStringLiteral("TMainForm, page \"%1\"").arg(form->PageControl1->tabText(page)), visit);
        }
        form->PageControl1->setCurrentIndex(0);

        // Pick mode shows the bar below the pages.
        QWidget asker;
        // The asker is a throwaway widget; the same one is passed to LeavePickMode once the
        // picking state has been visited.
        form->EnterPickMode(&asker, nullptr);
        Settle();
        visit(form.get(), QStringLiteral("TMainForm, picking"));
        form->SpeedButton16Click();
        form->LeavePickMode(&asker);
    }

    void VisitSmallDialogs(const Visit &visit)
    {
        VisitDialog(new TAboutBox, QStringLiteral("TAboutBox"), visit);

        {
            // The loupe with the pointer at the far corner of the screen,
            // on white and on pink: the longest readouts.
            std::unique_ptr<TForm2> loupe(new TForm2);
            // The picture has the primary screen's size, so its far corner has the largest
            // coordinates the loupe can report.
            const QSize screen = QGuiApplication::primaryScreen()->size();
            QImage picture(screen, QImage::Format_RGB32);
            picture.fill(Qt::white);
            const QPoint corner(screen.width() - 1, screen.height() - 1);
            // Only the corner is pink. The point one to its left stays white, so the two pointer
            // positions give both colours.
            picture.setPixel(corner, qRgb(255, 0, 128));
            for (const bool multi : {false, true}) {
                loupe->SetMultiPick(multi);
                loupe->SetScreenPicture(picture);
                loupe->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(loupe.get()));
                for (const QPoint at : {corner - QPoint(1, 0), corner}) {
                    loupe->Image1MouseMove({}, at.x(), at.y());
                    Settle();
                    visit(loupe.get(), QStringLiteral("TForm2, %1, pointer at %2,%3")
                                           .arg(multi ? QStringLiteral("several points") : QStringLiteral("one point"))
                                           .arg(at.x())
                                           .arg(at.y()));
                }
                // The loupe is hidden, not deleted, so the same one is shown again for the run
                // with several points.
                loupe->hide();
            }
        }

        VisitDialog(new TForm3(AppFolder() + QStringLiteral("colors/"), QString()), QStringLiteral("TForm3"), visit);

        {
            auto *box = new TMyInputBox;
            box->setWindowTitle(QStringLiteral("加入文字"));
            box->Label1->setText(QStringLiteral("請輸入文字　"));
            VisitDialog(box, QStringLiteral("TMyInputBox"), visit);
        }

        {
            std::unique_ptr<TTodayTip> tip(new TTodayTip(true));
            // With delete-on-close off, the unique_ptr stays the only owner, so the window is
            // never deleted twice.
            tip->setAttribute(Qt::WA_DeleteOnClose, false);
            tip->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(tip.get()));
            ASSERT_FALSE(tip->FTips.isEmpty());
            // Every tip is shown in turn through ShowTip, not only the one the window opened on.
            for (int n = 0; n < tip->FTips.size(); ++n) {
                tip->ShowTip(n);
                Settle();
                visit(tip.get(), QStringLiteral("TTodayTip, tip %1").arg(n + 1));
            }
        }

        VisitDialog(new TColorsForm(AppFolder(), AppFolder() + QStringLiteral("colors/")), QStringLiteral("TColorsForm"),
                    visit);
        for (const quint8 kind : {1, 2}) {
            form->SetMessageKind(kind);
            VisitDialog(new TMsgForm, QStringLiteral("TMsgForm %1").arg(kind), visit);
        }
        // Kinds 1 and 2 are visited, then kind 0 is set again for the windows that follow.
        form->SetMessageKind(0);
        VisitDialog(new TAdviseForm, QStringLiteral("TAdviseForm"), visit);
        VisitDialog(new TBrowserForm, QStringLiteral("TBrowserForm"), visit);
    }

    void VisitImgPick(const Visit &visit)
    {
        TImgPick *pick = OpenToolWindow(ImgPick);
        VisitInColours(pick, QStringLiteral("TImgPick"), visit);
        // A pasted screen shot, the pointer at its far corner, on white
        // and on pink: the longest readouts.
        QImage shot(1920, 1080, QImage::Format_RGB32);
        shot.fill(Qt::white);
        shot.setPixel(1919, 1079, qRgb(255, 0, 128));
        // The shot goes on the clipboard before SpeedButton2 is clicked. The visible LabelSize
        // confirms that the picture was taken in.
        QGuiApplication::clipboard()->setImage(shot);
        QTest::mouseClick(pick->SpeedButton2, Qt::LeftButton);
        ASSERT_TRUE(pick->LabelSize->isVisible());
        for (const QPointF at : {QPointF(1918, 1079), QPointF(1919, 1079)}) {
            // The move is sent straight to Image1, with the global position mapped from the local
            // one, at x 1918 (white) and then 1919 (pink).
            QMouseEvent move(QEvent::MouseMove, at, pick->Image1->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(pick->Image1, &move);
            Settle();
            visit(pick, QStringLiteral("TImgPick, pointer at %1,%2").arg(at.x()).arg(at.y()));
        }
        // Three clicks on SpeedButton4 before the zoomed-in visit.
        for (int zoom = 0; zoom < 3; ++zoom)
            QTest::mouseClick(pick->SpeedButton4, Qt::LeftButton);
        Settle();
        visit(pick, QStringLiteral("TImgPick, zoomed in"));
        delete ImgPick.data();
    }

    void VisitExImPort(const Visit &visit)
    {
        for (const qint16 mode : {TExImPortForm::ModeExport, TExImPortForm::ModeImport}) {
            const QString name = mode == TExImPortForm::ModeExport ? QStringLiteral("TExImPortForm, export")
                                                                   : QStringLiteral("TExImPortForm, import");
            TExImPortForm *wizard = OpenToolWindow(ExImPortForm, mode);
            VisitInColours(wizard, name, visit);
            // Each format with its explanation, then the steps after it.
            for (int row = 0; row < wizard->ListBox1->count(); ++row) {
                wizard->ListBox1->setCurrentRow(row);
                Settle();
                visit(wizard, name + QStringLiteral(", format %1").arg(wizard->ListBox1->item(row)->text()));
            }
            wizard->EditPath->setText(QStringLiteral("/home/使用者/色票/網頁配色.act"));
            // Button2 moves on from the path step. Only the import wizard has a further step,
            // visited after a second click.
            QTest::mouseClick(wizard->Button2, Qt::LeftButton);
            Settle();
            visit(wizard, name + QStringLiteral(", path"));
            if (mode == TExImPortForm::ModeImport) {
                QTest::mouseClick(wizard->Button2, Qt::LeftButton);
                Settle();
                visit(wizard, name + QStringLiteral(", options"));
            }
            delete ExImPortForm.data();
        }
    }

    void VisitContrast(const Visit &visit)
    {
        TContrastForm *contrast = OpenToolWindow(ContrastForm);
        VisitInColours(contrast, QStringLiteral("TContrastForm"), visit);
        // Pairs that reach each verdict, with percentages of all lengths.
        const TColor levels[] = {0x000000, 0x808080, 0xFFFFFF, Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(0, 255, 0)};
        for (const TColor front : levels) {
            for (const TColor back : levels) {
                contrast->Panel1->SetColor(front);
                contrast->Panel2->SetColor(back);
                // ShowVerdict is called straight after both panels are set, so the visit sees the
                // verdict for this pair.
                contrast->ShowVerdict();
                Settle();
                visit(contrast, QStringLiteral("TContrastForm, %1 on %2").arg(ColourName(front), ColourName(back)));
            }
        }
        delete ContrastForm.data();
    }

    void VisitBlind(const Visit &visit)
    {
        TBlindForm *blind = OpenToolWindow(BlindForm);
        VisitInColours(blind, QStringLiteral("TBlindForm"), visit);
        // A conversion under way shows its progress.
        QTemporaryDir pictures;
        const QString source = pictures.filePath(QStringLiteral("photo.bmp"));
        QImage photo(8, 8, QImage::Format_RGB32);
        photo.fill(Qt::white);
        ASSERT_TRUE(photo.save(source, "BMP"));
        {
            ScriptedPictureFiles reading;
            // The conversion is started while the ScriptedPictureFiles double is in place and Hold
            // has been called. The progress bar must be visible, and StopConversion runs before
            // the double goes out of scope.
            reading.Hold();
            blind->PageControl1->setCurrentIndex(1);
            blind->Edit1->setText(source);
            blind->Edit2->setText(pictures.filePath(QStringLiteral("seen.bmp")));
            QTest::mouseClick(blind->SpeedButton3, Qt::LeftButton);
            ASSERT_TRUE(blind->ProgressBar1->isVisible());
            Settle();
            visit(blind, QStringLiteral("TBlindForm, converting"));
            blind->StopConversion();
        }
        delete BlindForm.data();
    }

    // Pink and white dropped on the plate in turn: a mix each time.
    static void Mix(TPlateForm *plate, int drop)
    {
        // Even drops are pink and odd drops are white: drop 0 pink, drop 1 white, and so on.
        SendDrop(plate->Shape1, Payload(kDragPanel, drop % 2 ? 0xFFFFFF : Rgb(255, 0, 128)).get());
        Settle();
    }

    void VisitPlate(const Visit &visit)
    {
        TPlateForm *plate = OpenToolWindow(PlateForm);
        VisitInColours(plate, QStringLiteral("TPlateForm"), visit);
        // Each tip, then a full log.
        for (int drop = 0; drop < 10; ++drop) {
            Mix(plate, drop);
            visit(plate, QStringLiteral("TPlateForm, %1 drops").arg(drop + 1));
        }
        delete PlateForm.data();
    }

    // The lists that cannot scroll show all their lines: the plate's log
    // its nine, the page's colours (display only) those of a suggestion.
    void CheckListsThatShowAll(WindowFitReport &report)
    {
        TPlateForm *plate = OpenToolWindow(PlateForm);
        for (int drop = 0; drop < 10; ++drop)
            Mix(plate, drop);
        // Ten drops leave nine lines in the log; the assertion pins that count before the lines
        // are checked.
        ASSERT_EQ(plate->ColorList1->Count(), 9);
        report.CheckAllLinesShown(plate->ColorList1->ListBox, QStringLiteral("TPlateForm, full log"));
        delete PlateForm.data();

        TPageMatchForm *page = OpenToolWindow(PageMatchForm);
        SetCurrentColour(Rgb(255, 0, 128));
        QTest::mouseClick(page->CheckBox1, Qt::LeftButton);
        Settle();
        // With pink current and CheckBox1 clicked, the list must hold at least five colours for
        // the check to mean anything.
        ASSERT_GE(page->ColorList1->Count(), 5);
        report.CheckAllLinesShown(page->ColorList1->ListBox, QStringLiteral("TPageMatchForm, suggesting"));
        delete PageMatchForm.data();
    }

    void VisitColorInfo(const Visit &visit)
    {
        TColorInfoForm *info = OpenToolWindow(ColorInfoForm);
        VisitInColours(info, QStringLiteral("TColorInfoForm"), visit);
        // The impression words of every web-safe colour.
        info->Page1->setCurrentIndex(0);
        // Steps of 51 give 0, 51, 102, 153, 204 and 255 for each part, so 216 colours.
        for (int r = 0; r <= 255; r += 51) {
            for (int g = 0; g <= 255; g += 51) {
                for (int b = 0; b <= 255; b += 51) {
                    SetCurrentColour(Rgb(r, g, b));
                    visit(info, QStringLiteral("TColorInfoForm [%1]").arg(ColourName(Rgb(r, g, b))));
                }
            }
        }
        delete ColorInfoForm.data();
    }

    void VisitScrollbars(const Visit &visit)
    {
        TScrollbarsForm *designer = OpenToolWindow(ScrollbarsForm);
        VisitInColours(designer, QStringLiteral("TScrollbarsForm"), visit);
        // The style sheet window as the designer shows it.
        std::unique_ptr<TFormScrollbarCSS> css(new TFormScrollbarCSS);
        // Setting the global pointer makes the designer show this window. The unique_ptr deletes
        // it at the end of the method.
        FormScrollbarCSS = css.get();
        bool shown = false;
        // The callback runs while the modal dialog is up, and reject ends it, which lets the
        // mouseClick below return.
        WhenModalDialogIsUp([&](QWidget *dialog) {
            shown = true;
            visit(dialog, QStringLiteral("TFormScrollbarCSS"));
            static_cast<QDialog *>(dialog)->reject();
        });
        QTest::mouseClick(designer->SpeedButton2, Qt::LeftButton);
        EXPECT_TRUE(shown);
        delete ScrollbarsForm.data();
    }

    void VisitPageMatch(const Visit &visit)
    {
        TPageMatchForm *page = OpenToolWindow(PageMatchForm);
        VisitInColours(page, QStringLiteral("TPageMatchForm"), visit);
        // Suggesting by itself: the random button and both lists.
        QTest::mouseClick(page->CheckBox1, Qt::LeftButton);
        ASSERT_TRUE(page->CheckBox1->isChecked());
        for (const TColor colour : kColours) {
            SetCurrentColour(colour);
            VisitChoices(page, QStringLiteral("TPageMatchForm, suggesting [%1]").arg(ColourName(colour)), visit);
        }
        delete PageMatchForm.data();
    }

    void VisitToolWindows(const Visit &visit)
    {
        VisitImgPick(visit);
        VisitToolWindow(GraduallyForm, QStringLiteral("TGraduallyForm"), visit);
        VisitToolWindow(RelatedForm, QStringLiteral("TRelatedForm"), visit);
        VisitToolWindow(HistoryForm, QStringLiteral("THistoryForm"), visit);
        VisitExImPort(visit);
        VisitPageMatch(visit);
        VisitContrast(visit);
        VisitBlind(visit);
        VisitPlate(visit);
        VisitColorInfo(visit);
        VisitToolWindow(BatchChangeForm, QStringLiteral("TBatchChangeForm"), visit);
        VisitScrollbars(visit);
        VisitToolWindow(CustomCodeForm, QStringLiteral("TCustomCodeForm"), visit);
    }

    void VisitAll(const Visit &visit)
    {
        VisitMainWindow(visit);
        VisitSmallDialogs(visit);
        VisitToolWindows(visit);
    }

    // The program's own message boxes, each with its longest texts.
    void VisitMessageBoxes(const Visit &visit)
    {
        // The scope is given nullptr for the whole loop. Each Show below is then expected to put
        // up a modal dialog, which the callback records through shown.
        MessageBoxServiceScope qtBoxes(nullptr);
        for (const MessageCase &message : LongestMessages()) {
            // Each box is named by the first line of its text, trimmed.
            const QString name = QStringLiteral("message box \"%1\"").arg(message.text.section(u'\n', 0, 0).trimmed());
            bool shown = false;
            WhenModalDialogIsUp([&](QWidget *dialog) {
                shown = true;
                visit(dialog, name);
                static_cast<QDialog *>(dialog)->reject();
            });
            MessageBoxes().Show(message.text, message.caption, message.flags);
            EXPECT_TRUE(shown) << name.toStdString();
        }
    }
};

// The checks themselves, on a window of controls that are named for what
// the report is to say of them.
TEST(WindowFitReport, FindsTheTextsTheirControlsCut)
{
    QWidget window;
    window.resize(400, 300);
    const auto place = [&](QWidget *control, const char *name, const QRect &geometry) {
        control->setParent(&window);
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(geometry);
    };
    const QString five = QStringLiteral("綺彩匣色票"); // 60 pixels
    // At the 60 pixels of these five characters, a 50-wide label cuts the text and a 70-wide one
    // holds it.
    place(new QLabel(five), "cutLabel", {0, 0, 50, 16});
    place(new QLabel(five), "wholeLabel", {0, 20, 70, 16});
    auto *wrapped = new QLabel(five + five + five);
    wrapped->setWordWrap(true);
    // Fifteen characters need 180 pixels, so several lines at 70 wide, but the label is only 16
    // high.
    place(wrapped, "cutWrapped", {0, 40, 70, 16});
    // Starting at x 360 and 70 wide, the label ends at 430, beyond the 400-wide window.
    place(new QLabel(five), "cutByWindow", {360, 60, 70, 16});
    auto *button = new QToolButton;
    button->setText(five);
    // The button is exactly as wide as its text, which leaves no room for the button's own
    // margins.
    place(button, "cutButton", {0, 80, 60, 24});
    place(new QCheckBox(five), "cutCheckBox", {0, 110, 70, 20});
    // At 70 wide, the indicator takes room from the text; at 120, the text fits.
    place(new QCheckBox(five), "wholeCheckBox", {0, 130, 120, 20});
    place(new QLineEdit(QStringLiteral("RGB(100%,100%,100%)")), "cutEdit", {0, 160, 80, 22});
    auto *box = new QComboBox;
    box->addItems({QStringLiteral("1"), five + five});
    place(box, "cutCombo", {0, 190, 80, 22});
    auto *hidden = new QLabel(five);
    // Too narrow but hidden, so it must not be reported.
    place(hidden, "hiddenLabel", {0, 220, 10, 16});
    hidden->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    WindowFitReport report;
    report.CheckTexts(&window, QStringLiteral("window"));
    const QString text = report.Text();
    for (const char *cut : {"cutLabel", "cutWrapped", "cutByWindow", "cutButton", "cutCheckBox", "cutEdit",
                            "cutCombo line 2"})
        EXPECT_TRUE(text.contains(QLatin1String(cut))) << cut << " missing from:\n" << text.toStdString();
    // Seven reports: the seven cut controls, with wholeLabel, wholeCheckBox and the hidden label
    // left out.
    EXPECT_EQ(report.Count(), 7) << text.toStdString();
}

TEST(WindowFitReport, FindsControlsThatLieOverOthers)
{
    QWidget window;
    window.resize(300, 200);
    const auto place = [&](QWidget *control, const char *name, const QRect &geometry) {
        control->setParent(&window);
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(geometry);
        return control;
    };
    // Partly over each other, then a button beneath a panel that hides it,
    // then a small panel on a larger one and a field on a label.
    place(new QToolButton, "upDown", {0, 0, 16, 23});
    place(new QToolButton, "addButton", {0, 15, 24, 24});
    place(new QToolButton, "buried", {100, 10, 20, 20});
    // buried (x 100 to 120, y 10 to 30) lies wholly inside cover, which is placed after it and so
    // sits on top.
    place(new TColorPanel, "cover", {90, 0, 60, 60});
    place(new TColorPanel, "block", {0, 100, 55, 55});
    // square lies inside block, and field lies exactly on label. Neither pair is reported, which
    // the count of 2 below confirms.
    place(new TColorPanel, "square", {40, 140, 14, 14});
    place(new QLabel(QStringLiteral("標籤")), "label", {100, 100, 60, 20});
    place(new QLineEdit, "field", {100, 100, 60, 20});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    WindowFitReport report;
    report.CheckOverlaps(&window, QStringLiteral("window"));
    const QString text = report.Text();
    EXPECT_EQ(report.Count(), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("upDown (0,0 16x23) and addButton (0,15 24x24) overlap in (0,15 16x8)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("buried"))) << text.toStdString();
}

TEST_F(AllWindows, EveryTextFitsItsControl)
{
    WindowFitReport report;
    // The same visits feed one report. Message boxes also have their title-bar captions checked,
    // and the lists that cannot scroll are checked last.
    VisitAll([&](QWidget *window, const QString &where) { report.CheckTexts(window, where); });
    VisitMessageBoxes([&](QWidget *box, const QString &where) {
        report.CheckTexts(box, where);
        report.CheckCaption(box, where);
    });
    CheckListsThatShowAll(report);
    EXPECT_TRUE(report.Empty()) << report.Count() << " texts cut:\n" << report.Text().toStdString();
}

TEST_F(AllWindows, NoClickTakingControlsOverlap)
{
    WindowFitReport report;
    VisitAll([&](QWidget *window, const QString &where) { report.CheckOverlaps(window, where); });
    // The overlap check covers every visited window and every message box, with one report for
    // both.
    VisitMessageBoxes([&](QWidget *window, const QString &where) { report.CheckOverlaps(window, where); });
    EXPECT_TRUE(report.Empty()) << report.Count() << " overlaps:\n" << report.Text().toStdString();
}

} // namespace
