// The export/import wizard, driven through its list, fields and buttons
// against the stand-in main window: its pages and captions, the formats and
// their explanations, browsing, every export format, imports into a new and
// into the current list, and each way a finish is refused, with the
// message, the page and the list's file afterwards.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "FormUnderTest.h"
#include "app/DialogTesting.h"
#include "controls/ColorList_BlockView.h"
#include "core/ExchangeTesting.h"
#include "core/Eximportclass.h"
#include "platform/Dialogs.h"
#include "platform/core/LineFile.h"
#include "tools/frmExImPort.h"

using namespace exchange_testing;

namespace {

constexpr qint16 kExport = TExImPortForm::ModeExport;
constexpr qint16 kImport = TExImPortForm::ModeImport;

const QStringList kLines{ColourLine(255, 128, 0), QStringLiteral("-"), QStringLiteral(" Spring"),
                         ColourLine(0, 0, 0), QStringLiteral("99999999999"), ColourLine(255, 255, 255)};

// Fixture for the wizard tests; FormUnderTest supplies host, list, dir and ExImPortForm.
// ExImPortForm is checked with isNull below, so a deleted form leaves it null.
class ExImPortTest : public FormUnderTest<TExImPortForm>
{
protected:
    ExImPortTest() : FormUnderTest(ExImPortForm) {}

    // The base SetUp runs first so that dir and list exist. The "colors" folder gives "%1/colors"
    // and "%1/colors/" a real folder to name. SetList puts kLines in the list, and its file bytes
    // are compared later.
    void SetUp() override
    {
        FormUnderTest::SetUp();
        QDir().mkpath(File(QStringLiteral("colors")));
        SetList(kLines);
    }

    QString Dir() const { return dir.path(); }
    QString File(const QString &name) const { return dir.filePath(name); }

    // A path in the test's folder: "%1" stands for the folder.
    QString In(QString path) const { return path.replace(QStringLiteral("%1"), Dir()); }

    TExImPortForm *Open(qint16 mode) { return ShowToolWindow(ExImPortForm, mode); }

    TExImPortForm *Form() const { return ExImPortForm; }

    // Clicks the item's visual rect so the form reacts as to a user's click rather than to
    // setCurrentRow. The item is scrolled into view first, since a row below the visible area has
    // a rect outside the viewport. A name matching no item or several items fails at the first
    // assert; being in a void helper, that assert ends only the helper.
    void ChooseFormat(const QString &name)
    {
        QListWidget *box = Form()->ListBox1;
        const QList<QListWidgetItem *> items = box->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        box->scrollToItem(items[0]);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(items[0]).center());
        ASSERT_EQ(box->currentItem(), items[0]);
    }

    // Button2 is next and finish, Button1 is back, and it is hidden on the first page.
    void Next() { QTest::mouseClick(Form()->Button2, Qt::LeftButton); }
    void Back() { QTest::mouseClick(Form()->Button1, Qt::LeftButton); }

    // Focus first so the edit is changed as by typing. The assert catches any change the edit
    // makes to the text it was given.
    void TypePath(const QString &path)
    {
        QLineEdit *edit = Form()->EditPath;
        edit->setFocus();
        ReplaceText(edit, path);
        ASSERT_EQ(edit->text(), path);
    }

    // Browses; an empty answer cancels the dialog.
    void Browse(const QString &answer)
    {
        // The answer is queued before the click because the dialog is opened from inside the
        // button's handler.
        host.fileDialogs.Answer(answer);
        QTest::mouseClick(Form()->SpeedButton1, Qt::LeftButton);
    }

    // 0 is the format list, 1 the path, and 2, in import only, the choice between a new list and
    // appending.
    int Page() const { return Form()->PageControl1->currentIndex(); }
    QString EditedPath() const { return Form()->EditPath->text(); }
    // A finished or cancelled wizard counts as closed whether it was hidden or already deleted.
    bool Closed() const { return !ExImPortForm || !ExImPortForm->isVisible(); }

    // Nothing is asserted after the finish, so refusal tests can still inspect the page and the
    // messages.
    void Export(const QString &format, const QString &path)
    {
        Open(kExport);
        ChooseFormat(format);
        Next();
        TypePath(path);
        Next();
    }

    // Import has three pages: format, path, then the new-or-append choice, with the finish on the
    // third Next.
    void Import(const QString &format, const QString &path, bool append)
    {
        Open(kImport);
        ChooseFormat(format);
        Next();
        TypePath(path);
        Next();
        // On the button's circle: the caption ends well before the widget does.
        QRadioButton *choice = append ? Form()->RadioButton2 : Form()->RadioButton1;
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        ASSERT_TRUE(choice->isChecked());
        Next();
    }

    // The text of each message box shown, in order, for comparing and for failure output.
    QStringList Messages() const
    {
        QStringList texts;
        for (const MessageBoxCall &call : host.messages.Calls())
            texts << call.text;
        return texts;
    }

};

} // namespace

// ---- pages, captions and formats ---------------------------------------------

TEST_F(ExImPortTest, ExportPagesAndButtons)
{
    // Export has two pages, so the first Next already reaches the page whose Button2 finishes.
    TExImPortForm *form = Open(kExport);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("匯出色票精靈"));
    EXPECT_EQ(form->size(), QSize(289, 159));
    EXPECT_TRUE(form->Button2->isDefault());
    EXPECT_EQ(form->Button3->text(), QStringLiteral("取消"));
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(form->Button1->isVisible());
    EXPECT_EQ(form->Button2->text(), QStringLiteral("下一步"));

    Next();
    EXPECT_EQ(Page(), 1);
    EXPECT_TRUE(form->Button1->isVisible());
    EXPECT_EQ(form->Button1->text(), QStringLiteral("上一步"));
    EXPECT_EQ(form->Button2->text(), QStringLiteral("完成"));
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("瀏覽"));

    Back();
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(form->Button1->isVisible());
    EXPECT_EQ(form->Button2->text(), QStringLiteral("下一步"));
}

TEST_F(ExImPortTest, ImportPagesAndButtons)
{
    // Unlike export, page 1 here still offers next, and only page 2 finishes.
    TExImPortForm *form = Open(kImport);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("匯入色票精靈"));
    Next();
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(form->Button2->text(), QStringLiteral("下一步"));
    // The path is looked at only at the finish.
    Next();
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(form->Button2->text(), QStringLiteral("完成"));
    EXPECT_EQ(form->RadioButton1->text(), QStringLiteral("新增色票"));
    EXPECT_EQ(form->RadioButton2->text(), QStringLiteral("附加於目前色票"));
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_TRUE(host.messages.Calls().isEmpty());

    Back();
    EXPECT_EQ(Page(), 1);
    EXPECT_TRUE(form->Button1->isVisible());
    EXPECT_EQ(form->Button2->text(), QStringLiteral("下一步"));
    Back();
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(form->Button1->isVisible());
}

// Import offers neither AI nor CSS nor HTML. In both modes COLOR comes first, is selected on
// opening, and is explained at once.
TEST_F(ExImPortTest, FormatsOfEachModeWithTheFirstExplained)
{
    const struct
    {
        qint16 mode;
        const char *formats;
    } modes[] = {{kExport, "COLOR ACT ACF ACO AI USL CSS HTML"}, {kImport, "COLOR ACT ACF ACO USL"}};
    for (const auto &m : modes) {
        TExImPortForm *form = Open(m.mode);
        QStringList shown;
        for (int i = 0; i < form->ListBox1->count(); ++i)
            shown << form->ListBox1->item(i)->text();
        EXPECT_EQ(shown, QString::fromLatin1(m.formats).split(u' '));
        EXPECT_EQ(form->ListBox1->currentRow(), 0);
        EXPECT_EQ(form->StaticText1->text(), QStringLiteral("支援此格式的軟體：綺彩匣。"));
        // Deleted so that the next mode is checked on a form opened afresh.
        delete form;
    }
}

// CSS and HTML share one text, so COLOR comes last to show the text changes again. Its text is
// then what stays when USL has lost its line below.
TEST_F(ExImPortTest, ChosenFormatIsExplained)
{
    const struct
    {
        const char *format;
        const char16_t *text;
    } cases[] = {
        {"ACT", u"支援此格式的軟體：Fireworks、Photoshop...等軟體。"},
        {"ACF", u"支援此格式的軟體：FreeHand、CorelDRAW、Corel Photo-Paint、FrameMaker...等軟體。"},
        {"ACO", u"支援此格式的軟體：Photoshop、CorelDRAW、Corel Photo-Paint...等軟體。"},
        {"AI", u"支援此格式的軟體：Illustrator。"},
        {"USL", u"支援此格式的軟體：PhotoImpact。"},
        {"CSS", u"支援此格式的軟體：各類型網頁編輯器及瀏覽器。"},
        {"HTML", u"支援此格式的軟體：各類型網頁編輯器及瀏覽器。"},
        {"COLOR", u"支援此格式的軟體：綺彩匣。"},
    };
    TExImPortForm *form = Open(kExport);
    // ListExplain holds the explanations, one line per format, each beginning with "NAME:", as the
    // findItems below relies on; it is never shown.
    EXPECT_FALSE(form->ListExplain->isVisible());
    for (const auto &c : cases) {
        ChooseFormat(QString::fromLatin1(c.format));
        EXPECT_EQ(form->StaticText1->text(), QString::fromUtf16(c.text)) << c.format;
    }
    // A format without its line leaves the explanation as it was.
    delete form->ListExplain->findItems(QStringLiteral("USL:"), Qt::MatchStartsWith).value(0);
    // COLOR was the last format chosen, so the explanation still shows its text.
    ChooseFormat(QStringLiteral("USL"));
    EXPECT_EQ(form->StaticText1->text(), QStringLiteral("支援此格式的軟體：綺彩匣。"));
}

TEST_F(ExImPortTest, CancelAndTheCloseBoxEndTheWizardWithoutAnything)
{
    const QByteArray bytes = ListFileBytes();
    // First the cancel button, then the window's close box. In both runs a path is typed, yet
    // nothing is written.
    for (bool closeBox : {false, true}) {
        Open(kExport);
        Next();
        TypePath(In(QStringLiteral("%1/out.act")));
        if (closeBox)
            Form()->close();
        else
            QTest::mouseClick(Form()->Button3, Qt::LeftButton);
        EXPECT_TRUE(Closed());
        // Deletion is deferred: the pointer becomes null only once posted DeferredDelete events
        // are delivered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ExImPortForm.isNull());
    }
    EXPECT_FALSE(QFileInfo::exists(In(QStringLiteral("%1/out.act"))));
    EXPECT_TRUE(host.messages.Calls().isEmpty());
    EXPECT_EQ(ListFileBytes(), bytes);
}

// ---- browsing ----------------------------------------------------------------

TEST_F(ExImPortTest, BrowseUsesTheModesDialogWithTheFormatsFilter)
{
    // Export browses with a Save dialog and import with an Open dialog. The filter is "NAME files
    // (*.ext)|*.ext". An answer without an extension gets the format's extension in lower case:
    // "%1/chosen" becomes "%1/chosen.act".
    const struct
    {
        qint16 mode;
        const char *format;
        TFileDialog::Kind kind;
        const char *filter;
    } cases[] = {
        {kExport, "ACT", TFileDialog::Save, "ACT files (*.act)|*.act"},
        {kExport, "HTML", TFileDialog::Save, "HTML files (*.html)|*.html"},
        {kImport, "USL", TFileDialog::Open, "USL files (*.usl)|*.usl"},
        {kImport, "COLOR", TFileDialog::Open, "COLOR files (*.color)|*.color"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        Open(c.mode);
        ChooseFormat(QString::fromLatin1(c.format));
        Next();
        Browse(In(QStringLiteral("%1/chosen")));
        ASSERT_FALSE(host.fileDialogs.Requests().isEmpty());
        const FileDialogRequest &request = host.fileDialogs.Requests().constLast();
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.filter, QString::fromLatin1(c.filter));
        EXPECT_EQ(EditedPath(), In(QStringLiteral("%1/chosen.")) + QString::fromLatin1(c.format).toLower());
        delete Form();
    }
}

// The dialog starts from the typed path, not from the last folder and file the host's save dialog
// kept. An empty answer leaves the typed path as it was.
TEST_F(ExImPortTest, BrowseStartsInTheFolderOfThePathAndCancelChangesNothing)
{
    host.saveDialog.InitialDir = QStringLiteral("/elsewhere");
    host.saveDialog.FileName = QStringLiteral("/elsewhere/photo.jpg");
    Open(kExport);
    ChooseFormat(QStringLiteral("ACT"));
    Next();
    TypePath(In(QStringLiteral("%1/colors/mine.act")));
    Browse(QString());
    EXPECT_EQ(EditedPath(), In(QStringLiteral("%1/colors/mine.act")));
    const FileDialogRequest &request = host.fileDialogs.Requests().constLast();
    EXPECT_EQ(request.initialDir, In(QStringLiteral("%1/colors/")));
    EXPECT_EQ(request.fileName, QStringLiteral("mine.act"));

    // The extension the chosen name has is replaced by the format's.
    Browse(In(QStringLiteral("%1/pal.txt")));
    EXPECT_EQ(EditedPath(), In(QStringLiteral("%1/pal.act")));
    // The dialog for "pal.txt" was still opened from "%1/colors/". Only the next browse starts in
    // "%1/", the folder of the new path "%1/pal.act".
    EXPECT_EQ(host.fileDialogs.Requests().constLast().initialDir, In(QStringLiteral("%1/colors/")));
    Browse(QString());
    EXPECT_EQ(host.fileDialogs.Requests().constLast().initialDir, In(QStringLiteral("%1/")));
    EXPECT_EQ(EditedPath(), In(QStringLiteral("%1/pal.act")));
}

TEST_F(ExImPortTest, BrowsedPathTakesTheExtensionOfANewFormat)
{
    // A browsed path follows a later format change, and the finish then writes only the new
    // format.
    Open(kExport);
    ChooseFormat(QStringLiteral("ACT"));
    Next();
    Browse(In(QStringLiteral("%1/pal.act")));
    EXPECT_EQ(EditedPath(), In(QStringLiteral("%1/pal.act")));
    Back();
    ChooseFormat(QStringLiteral("ACO"));
    Next();
    EXPECT_EQ(EditedPath(), In(QStringLiteral("%1/pal.aco")));
    Next();
    EXPECT_TRUE(Closed());
    // Version 1, three colours, ten bytes each.
    const QByteArray aco = FileBytes(In(QStringLiteral("%1/pal.aco")));
    // 4 header bytes plus 3 colours of 10 bytes each give 34. The label, the separator and
    // "99999999999" add nothing.
    EXPECT_EQ(aco.size(), 34);
    EXPECT_EQ(aco.left(4), Bytes({0, 1, 0, 3}));
    EXPECT_FALSE(QFileInfo::exists(In(QStringLiteral("%1/pal.act"))));
}

// Only the file name's last extension is replaced: "my.list.act" keeps "my.list". A name with
// none, even ".hidden", gets one appended, and a path ending in "/" is left alone.
TEST_F(ExImPortTest, TypedPathSurvivesAFormatChange)
{
    // The dialog's last file has nothing to do with what was typed.
    host.saveDialog.FileName = QStringLiteral("/elsewhere/other.act");
    const struct
    {
        const char *typed, *format, *shown;
    } cases[] = {
        {"%1/mine.act", "USL", "%1/mine.usl"},
        {"%1/mine", "CSS", "%1/mine.css"},
        {"%1/my.list.act", "HTML", "%1/my.list.html"},
        {"%1/.hidden", "AI", "%1/.hidden.ai"},
        {"%1/colors/", "ACF", "%1/colors/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Open(kExport);
        // No format is clicked, so COLOR, the first one, is selected when the path is typed.
        Next();
        TypePath(In(QString::fromLatin1(c.typed)));
        Back();
        ChooseFormat(QString::fromLatin1(c.format));
        Next();
        EXPECT_EQ(EditedPath(), In(QString::fromLatin1(c.shown)));
        delete Form();
    }
}

// ---- export ------------------------------------------------------------------

// Each format writes what the exchange writes for the list, also for a list
// of separators and labels only.
TEST_F(ExImPortTest, EveryExportFormat)
{
    // Expected files go to a folder of their own, written by TSwatchExchange::Export with the
    // list's lines, the name "list" and the list's file name. They are compared byte for byte with
    // what the wizard wrote.
    Folder reference;
    const QStringList lists[] = {kLines, {QStringLiteral("-"), QStringLiteral(" Spring"), QStringLiteral("-")}};
    for (const QStringList &lines : lists) {
        SetList(lines);
        for (const TExchangeFormat *format : TSwatchExchange::ExportFormats()) {
            SCOPED_TRACE(format->Name.toStdString());
            // The line count in the name keeps the two lists' files apart: "out6.act" and
            // "out3.act".
            const QString name = QStringLiteral("out%1.%2").arg(lines.size()).arg(format->Extension);
            Export(format->Name, File(name));
            EXPECT_TRUE(Closed());
            const QString expected = reference.File(name);
            ASSERT_TRUE(TSwatchExchange::Export(format->Name, {lines, QStringLiteral("list"), list.FileName()},
                                                expected));
            EXPECT_TRUE(SameBytes(FileBytes(File(name)), FileBytes(expected)));
            delete Form();
        }
    }
    EXPECT_TRUE(host.messages.Calls().isEmpty());
}

// A typed target that exists is asked about with a Yes/No warning. Yes overwrites it with 3 RGB
// bytes per colour line, in list order: 9 bytes for kLines.
TEST_F(ExImPortTest, ExistingTargetTypedIsAskedAbout)
{
    const QString target = In(QStringLiteral("%1/old.act"));
    WriteBytes(target, "old");
    host.messages.Answer(IDYES);
    Export(QStringLiteral("ACT"), target);
    EXPECT_EQ(Messages(), QStringList{ReplaceFileQuestion(target)});
    EXPECT_EQ(host.messages.Calls()[0].flags, MB_YESNO | MB_ICONWARNING);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(SameBytes(FileBytes(target), Bytes({255, 128, 0, 0, 0, 0, 255, 255, 255})));
}

TEST_F(ExImPortTest, TargetTheSaveDialogConfirmedIsNotAskedAboutAgain)
{
    const QString target = In(QStringLiteral("%1/pal.act"));
    WriteBytes(target, "old");
    Open(kExport);
    ChooseFormat(QStringLiteral("ACT"));
    Next();
    // This Yes is counted as the only message, so the finish adds no second question for the same
    // path.
    host.messages.Answer(IDYES);  // the dialog's own question
    Browse(target);
    Next();
    EXPECT_EQ(Messages(), QStringList{ReplaceFileQuestion(target)});
    EXPECT_TRUE(Closed());
    EXPECT_EQ(FileBytes(target).size(), 9);
}

// The dialog's confirmation covers only the path it confirmed. After the format change the path
// becomes "pal.aco" and is asked about again. No keeps the wizard on page 1, and neither file is
// touched.
TEST_F(ExImPortTest, ConfirmedTargetWithAnotherExtensionIsAskedAbout)
{
    const QString confirmed = In(QStringLiteral("%1/pal.act"));
    const QString target = In(QStringLiteral("%1/pal.aco"));
    WriteBytes(confirmed, "old");
    WriteBytes(target, "old");
    Open(kExport);
    ChooseFormat(QStringLiteral("ACT"));
    Next();
    host.messages.Answer(IDYES);
    Browse(confirmed);
    Back();
    ChooseFormat(QStringLiteral("ACO"));
    Next();
    host.messages.Answer(IDNO);
    Next();
    EXPECT_EQ(Messages(), (QStringList{ReplaceFileQuestion(confirmed), ReplaceFileQuestion(target)}));
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(FileBytes(target), QByteArray("old"));
    EXPECT_EQ(FileBytes(confirmed), QByteArray("old"));
}

// ---- import ------------------------------------------------------------------

TEST_F(ExImPortTest, ImportAsANewListTakesEveryLineAsItStands)
{
    // Blank lines, labels, "99999999999", separators and unreadable lines are all kept as they
    // stand. Only the two colour lines become cells.
    const QStringList source{ColourLine(1, 2, 3), QString(), QStringLiteral(" 標籤"), QStringLiteral("99999999999"),
                             QStringLiteral("-"), ColourLine(4, 5, 6), QStringLiteral("odd line")};
    WriteBytes(File(QStringLiteral("in.color")), CrLfText(source));
    // The name dialog is accepted and answers with this file, which becomes the list's file.
    host.newSwatchAccepted = true;
    host.newSwatchFile = File(QStringLiteral("colors/New.color"));
    list.SetDisplayStyle(4);

    Import(QStringLiteral("COLOR"), File(QStringLiteral("in.color")), false);

    EXPECT_TRUE(Closed());
    EXPECT_TRUE(host.messages.Calls().isEmpty());
    EXPECT_EQ(host.newSwatchCalls, 1);
    EXPECT_EQ(list.FileName(), host.newSwatchFile);
    EXPECT_EQ(list.Lines(), source);
    EXPECT_TRUE(SameBytes(FileBytes(host.newSwatchFile), CrLfText(source)));
    // After the import the document saves itself again and repaints, with nothing left held.
    EXPECT_TRUE(list.Document().AutoSaves());
    EXPECT_FALSE(list.Document().RepaintHeld());
    ASSERT_EQ(list.Image1->CellCount(), 2);
    EXPECT_EQ(list.Image1->CellColor(1), TColorModel::MakeColor(1, 2, 3));
    EXPECT_EQ(list.Image1->CellColor(2), TColorModel::MakeColor(4, 5, 6));
}

// 6 ACT bytes are two colours, 10,20,30 and 40,50,60.
TEST_F(ExImPortTest, ImportAppendsToTheCurrentList)
{
    WriteBytes(File(QStringLiteral("in.act")), Bytes({10, 20, 30, 40, 50, 60}));
    list.SetDisplayStyle(4);
    // With item 1 selected the colours still go after the last line: 3 cells plus 2 gives 5, and
    // cell 5 holds the last colour.
    list.SetItemIndex(1);

    Import(QStringLiteral("ACT"), File(QStringLiteral("in.act")), true);

    const QStringList expected = kLines + QStringList{ColourLine(10, 20, 30), ColourLine(40, 50, 60)};
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(host.messages.Calls().isEmpty());
    EXPECT_EQ(host.newSwatchCalls, 0);
    EXPECT_EQ(list.Lines(), expected);
    EXPECT_TRUE(SameBytes(ListFileBytes(), CrLfText(expected)));
    ASSERT_EQ(list.Image1->CellCount(), 5);
    EXPECT_EQ(list.Image1->CellColor(5), TColorModel::MakeColor(40, 50, 60));
}

// Read before the list is made: a new list under the name of the very list
// imported gets that list's lines, not an emptied file.
TEST_F(ExImPortTest, ImportingAListsOwnFileUnderItsOwnNameKeepsIt)
{
    // The new list's name is the very file being imported.
    host.newSwatchAccepted = true;
    host.newSwatchFile = list.FileName();
    Import(QStringLiteral("COLOR"), list.FileName(), false);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(list.Lines(), kLines);
    EXPECT_TRUE(SameBytes(ListFileBytes(), CrLfText(kLines)));
}

// ---- refused finishes ----------------------------------------------------------

namespace {

enum class Setup
{
    None,
    ExistingTarget,   // "%1/old.act" exists; the question is answered No
    LockedFolder,     // "%1/locked" cannot be written in
    NewListCancelled, // the name dialog is cancelled
    NoListSelected,   // no list, and the name dialog is cancelled
    LockedList,       // the list's file is read-only
};

// One refused finish: what is typed and chosen, how the folder is prepared, and what must follow.
struct RefusalRow
{
    const char *id;
    qint16 mode;
    const char *format;
    const char *path;          // "%1": the test's folder
    bool append;
    Setup setup;
    const char16_t *message;   // "%1": the test's folder; null: no message
    // When set, the message must begin with the given text and go on past it.
    bool messageStartsWith;
    int flags;
    // The page the wizard must stay on, and how many times the name dialog must have been asked.
    int page;
    int newSwatchCalls;
};

// Makes gtest print a row by its id.
void PrintTo(const RefusalRow &row, std::ostream *os)
{
    *os << row.id;
}

class ExImPortRefusal : public ExImPortTest, public testing::WithParamInterface<RefusalRow>
{
};

} // namespace

// The message, the page the wizard stays on, and the list's lines and file
// as they were; no list made that was not asked for.
TEST_P(ExImPortRefusal, TellsAndStays)
{
    const RefusalRow &row = GetParam();
    // Every row gets the same files: a locked folder, an existing "old.act", an ACF text the
    // import refuses, an empty ACT, and an ACT holding one colour.
    QDir().mkpath(File(QStringLiteral("locked")));
    WriteBytes(File(QStringLiteral("old.act")), "old");
    WriteBytes(File(QStringLiteral("no-data.acf")), "ACF 1.0\r\nx.acf\r\nEntries: 1\r\n65535 0 0\r\n#FF0000\r\n");
    WriteBytes(File(QStringLiteral("empty.act")), {});
    WriteBytes(File(QStringLiteral("red.act")), Bytes({255, 0, 0}));
    // Owner read and execute only, so the folder can still be listed but nothing can be created in
    // it.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther;
    switch (row.setup) {
    case Setup::ExistingTarget: host.messages.Answer(IDNO); break;
    case Setup::LockedFolder: QFile::setPermissions(File(QStringLiteral("locked")), readOnly); break;
    case Setup::NoListSelected: host.swatchSelected = false; break;
    case Setup::LockedList: QFile::setPermissions(list.FileName(), QFile::ReadOwner | QFile::ReadGroup); break;
    default: break;
    }
    // Snapshots are taken after the setup and before the wizard, so later checks see only what the
    // wizard did.
    const QByteArray listBytes = ListFileBytes();
    const QStringList files = QDir(Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    if (row.mode == kExport)
        Export(QString::fromLatin1(row.format), In(QString::fromLatin1(row.path)));
    else
        Import(QString::fromLatin1(row.format), In(QString::fromLatin1(row.path)), row.append);
    // Permissions are restored before any ASSERT can end the test, leaving the folder and the list
    // file writable again.
    QFile::setPermissions(File(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(list.FileName(), QFile::ReadOwner | QFile::WriteOwner);

    if (row.message) {
        // Exactly one message; on failure all texts are printed joined by "|".
        ASSERT_EQ(host.messages.Calls().size(), 1) << Messages().join(u'|').toStdString();
        const MessageBoxCall &call = host.messages.Calls()[0];
        const QString expected = In(QString::fromUtf16(row.message));
        if (row.messageStartsWith)
            EXPECT_TRUE(call.text.startsWith(expected) && call.text.size() > expected.size()) << call.text.toStdString();
        else
            EXPECT_EQ(call.text, expected);
        EXPECT_EQ(call.flags, row.flags);
        EXPECT_EQ(call.resolvedCaption, QStringLiteral("綺彩匣"));
    } else {
        EXPECT_TRUE(host.messages.Calls().isEmpty()) << Messages().join(u'|').toStdString();
    }
    // A refusal leaves the wizard open: on page 1 for export's path, on page 2 for import's
    // choice.
    EXPECT_FALSE(Closed());
    EXPECT_EQ(Page(), row.page);
    EXPECT_EQ(host.newSwatchCalls, row.newSwatchCalls);
    EXPECT_EQ(list.Lines(), kLines);
    EXPECT_EQ(ListFileBytes(), listBytes);
    EXPECT_EQ(FileBytes(File(QStringLiteral("old.act"))), QByteArray("old"));
    // No file was created or removed in the test's folder, and nothing was written in the locked
    // one.
    EXPECT_EQ(QDir(Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
    EXPECT_TRUE(QDir(File(QStringLiteral("locked"))).isEmpty());
}

// Each instance is named after its row id. ImportAcfWithoutDataAppended asks for no list, so the
// file is refused before any list is asked for. In the two cancelled rows the name dialog was
// asked once and no message follows. "%1/colors/../list.color" is refused as the list's own file.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExImPortRefusal,
    testing::Values(
        RefusalRow{"ExportEmptyPath", kExport, "ACT", "", false, Setup::None, u"尚未選擇檔案路徑!!", false,
                   MB_ICONERROR, 1, 0},
        RefusalRow{"ExportFolderMissing", kExport, "ACT", "%1/none/pal.act", false, Setup::None, u"路徑不正確!!",
                   false, MB_ICONERROR, 1, 0},
        RefusalRow{"ExportRelativePath", kExport, "ACT", "colors.act", false, Setup::None, u"路徑不正確!!", false,
                   MB_ICONERROR, 1, 0},
        RefusalRow{"ExportToAFolder", kExport, "ACT", "%1/colors", false, Setup::None, u"路徑不正確!!", false,
                   MB_ICONERROR, 1, 0},
        RefusalRow{"ExportWithoutAFileName", kExport, "ACT", "%1/", false, Setup::None, u"路徑不正確!!", false,
                   MB_ICONERROR, 1, 0},
        RefusalRow{"ExportOverTheListsOwnFile", kExport, "ACT", "%1/list.color", false, Setup::None,
                   u"路徑不正確!!", false, MB_ICONERROR, 1, 0},
        RefusalRow{"ExportOverItsOwnFileAsCOLOR", kExport, "COLOR", "%1/colors/../list.color", false,
                   Setup::None, u"路徑不正確!!", false, MB_ICONERROR, 1, 0},
        RefusalRow{"ExportWriterFails", kExport, "ACT", "%1/locked/pal.act", false, Setup::LockedFolder,
                   u"無法匯出檔案!!\n", true, MB_ICONERROR, 1, 0},
        RefusalRow{"ExportExistingAnsweredNo", kExport, "ACT", "%1/old.act", false, Setup::ExistingTarget,
                   u"%1/old.act 已經存在。\n要取代它嗎？", false, MB_YESNO | MB_ICONWARNING, 1, 0},
        RefusalRow{"ImportNoFile", kImport, "ACT", "%1/none.act", false, Setup::None, u"找不到檔案!!\n%1/none.act",
                   false, MB_ICONERROR, 2, 0},
        RefusalRow{"ImportAFolder", kImport, "ACT", "%1/colors", true, Setup::None, u"找不到檔案!!\n%1/colors", false,
                   MB_ICONERROR, 2, 0},
        RefusalRow{"ImportAcfWithoutData", kImport, "ACF", "%1/no-data.acf", false, Setup::None, u"無法匯入檔案!!\n",
                   true, MB_ICONERROR, 2, 0},
        RefusalRow{"ImportAcfWithoutDataAppended", kImport, "ACF", "%1/no-data.acf", true, Setup::NoListSelected,
                   u"無法匯入檔案!!\n", true, MB_ICONERROR, 2, 0},
        RefusalRow{"ImportNoColour", kImport, "ACT", "%1/empty.act", false, Setup::None, u"沒有可匯入的顏色", false,
                   MB_ICONERROR, 2, 0},
        RefusalRow{"ImportNewListCancelled", kImport, "ACT", "%1/red.act", false, Setup::NewListCancelled, nullptr,
                   false, 0, 2, 1},
        RefusalRow{"ImportAppendWithoutAListCancelled", kImport, "ACT", "%1/red.act", true, Setup::NoListSelected,
                   nullptr, false, 0, 2, 1},
        RefusalRow{"ImportListCannotBeSaved", kImport, "ACT", "%1/red.act", true, Setup::LockedList,
                   u"無法寫入檔案", true, MB_ICONERROR, 2, 0}),
    [](const testing::TestParamInfo<RefusalRow> &info) { return std::string(info.param.id); });
