#include "tools/frmExImPort.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

#include "controls/ColorList_Frame.h"
#include "core/Eximportclass.h"
#include "core/SwatchLines.h"
#include "platform/BusyWork.h"
#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/FileDialogs.h"
#include "platform/Glyphs.h"
#include "tools/ToolHost.h"
#include "tools/ToolParts.h"
#include "tools/ToolWindow.h"

QPointer<TExImPortForm> ExImPortForm;

namespace {

const QString kSwatchExtension = QStringLiteral(".color");

// Where the file name of a path starts: after its last separator.
qsizetype NameStart(const QString &path)
{
    return path.lastIndexOf(u'/') + 1;
}

// The path with the extension of its file name replaced by `extension`
// (with its dot), or given it when the name has none. A path that names no
// file (a folder with its trailing separator) stays as it is.
QString WithExtension(const QString &path, const QString &extension)
{
    const qsizetype nameStart = NameStart(path);
    if (nameStart == path.size())
        return path;
    const qsizetype dot = path.lastIndexOf(u'.');
    return path.left(dot > nameStart ? dot : path.size()) + extension;
}

// The list's name: its file's name without ".color".
QString SwatchNameOf(const QString &listFile)
{
    const QString name = QFileInfo(listFile).fileName();
    return name.endsWith(kSwatchExtension) ? name.chopped(kSwatchExtension.size()) : name;
}

QLabel *Caption(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

QPushButton *Button(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    return button;
}

} // namespace

TExImPortForm::TExImPortForm(qint16 mode)
    : TToolWindow({.formName = QStringLiteral("ExImPortForm"),
                   .border = TToolBorder::Dialog,
                   .formShow = TFormShow::ProgramShows})
    , FMode(mode)
{
    setFixedSize(289, 159);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setGeometry(0, 0, 289, 121);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    for (QWidget *sheet : {TabSheet1, TabSheet2, TabSheet3})
        PageControl1->addWidget(sheet);

    Label1 = Caption(QStringLiteral("檔案格式"), TabSheet1, QRect(8, 6, 90, 16));
    ListBox1 = new QListWidget(TabSheet1);
    ListBox1->setGeometry(8, 24, 90, 90);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Label2 = Caption(QStringLiteral("說明"), TabSheet1, QRect(106, 6, 175, 16));
    auto *bevel = new QFrame(TabSheet1);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(106, 24, 175, 90);
    StaticText1 = new QLabel(bevel);
    StaticText1->setGeometry(6, 6, 163, 78);
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ListExplain = new QListWidget(TabSheet1);
    ListExplain->hide();
    for (const TExchangeFormat &format : TSwatchExchange::Formats())
        ListExplain->addItem(format.Explain);

    Label3 = Caption(QStringLiteral("請選擇檔案路徑"), TabSheet2, QRect(8, 30, 270, 16));
    EditPath = new QLineEdit(TabSheet2);
    EditPath->setGeometry(8, 50, 216, 22);
    SpeedButton1 = ToolSpeedButton(TabSheet2, QStringLiteral("瀏覽"), QString(), kNoGlyph, QRect(230, 49, 51, 24));

    RadioButton1 = new QRadioButton(QStringLiteral("新增色票"), TabSheet3);
    RadioButton1->setGeometry(24, 30, 240, 20);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("附加於目前色票"), TabSheet3);
    RadioButton2->setGeometry(24, 60, 240, 20);

    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    panel->setGeometry(0, 121, 289, 2);
    Button1 = Button(QStringLiteral("上一步"), this, QRect(48, 128, 75, 25));
    Button1->hide();
    Button2 = Button(QStringLiteral("下一步"), this, QRect(128, 128, 75, 25));
    Button2->setDefault(true);
    Button3 = Button(QStringLiteral("取消"), this, QRect(208, 128, 75, 25));

    connect(ListBox1, &QListWidget::currentRowChanged, this, &TExImPortForm::ListBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TExImPortForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TExImPortForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TExImPortForm::Button3Click);
    CancelOnEscape(this, Button3);
    connect(SpeedButton1, &QToolButton::clicked, this, &TExImPortForm::SpeedButton1Click);
}

void TExImPortForm::FormShow()
{
    CentreOnMainWindow(this);
    const bool exporting = FMode == ModeExport;
    setWindowTitle(exporting ? QStringLiteral("匯出色票精靈") : QStringLiteral("匯入色票精靈"));
    ListBox1->clear();
    for (const TExchangeFormat *format : exporting ? TSwatchExchange::ExportFormats() : TSwatchExchange::ImportFormats())
        ListBox1->addItem(format->Name);
    ListBox1->setCurrentRow(0);
}

QString TExImPortForm::SelectedFormat() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    return item ? item->text() : QString();
}

void TExImPortForm::ListBox1Click()
{
    const QString format = SelectedFormat();
    for (int i = 0; i < ListExplain->count(); ++i) {
        const QString line = ListExplain->item(i)->text();
        const qsizetype colon = line.indexOf(u':');
        if (colon >= 0 && line.left(colon) == format) {
            StaticText1->setText(line.mid(colon + 1));
            return;
        }
    }
}

void TExImPortForm::Button2Click()
{
    switch (PageControl1->currentIndex()) {
    case 0:
        NextFromFormatPage();
        break;
    case 1:
        if (FMode == ModeExport) {
            FinishExport();
        } else {
            PageControl1->setCurrentIndex(2);
            Button2->setText(QStringLiteral("完成"));
        }
        break;
    default:
        FinishImport();
        break;
    }
}

void TExImPortForm::NextFromFormatPage()
{
    PageControl1->setCurrentIndex(1);
    if (FMode == ModeExport)
        Button2->setText(QStringLiteral("完成"));
    // A path chosen before takes the new format's extension; the rest of
    // what the user typed stays.
    if (!EditPath->text().isEmpty())
        EditPath->setText(WithExtension(EditPath->text(), u'.' + SelectedFormat().toLower()));
    Button1->show();
}

void TExImPortForm::Button1Click()
{
    Button2->setText(QStringLiteral("下一步"));
    if (PageControl1->currentIndex() > 0)
        PageControl1->setCurrentIndex(PageControl1->currentIndex() - 1);
    if (PageControl1->currentIndex() == 0)
        Button1->hide();
}

void TExImPortForm::Button3Click()
{
    close();
}

void TExImPortForm::SpeedButton1Click()
{
    const TExchangeFormat *format = TSwatchExchange::FindFormat(SelectedFormat());
    if (!format)
        return;
    TToolHost *host = ToolHost();
    TFileDialog &dialog = FMode == ModeImport ? host->OpenDialog() : host->SaveDialog();
    // The dialogs are shared: nothing of another window's last use shows.
    dialog.Filter = format->Filter;
    dialog.Title.clear();
    const QString path = EditPath->text();
    if (!path.isEmpty())
        dialog.InitialDir = path.left(NameStart(path));
    dialog.FileName = path.mid(NameStart(path));
    if (!dialog.Execute(this))
        return;
    if (FMode == ModeExport)
        FConfirmedPath = dialog.FileName;
    EditPath->setText(WithExtension(dialog.FileName, u'.' + format->Extension));
}

void TExImPortForm::ShowError(const QString &text)
{
    ToolHost()->ShowMessageBox(text, QString(), MB_ICONERROR);
}

bool TExImPortForm::ExportPathAccepted(const QString &path, const QString &listFile)
{
    // A full path to a file in a folder that exists, and not the list's own
    // file, which the export would write over as it reads it.
    const QFileInfo target(path);
    if (QDir::isRelativePath(path) || target.fileName().isEmpty() || target.isDir()
        || !QFileInfo(target.absolutePath()).isDir() || target == QFileInfo(listFile)) {
        ShowError(QStringLiteral("路徑不正確!!"));
        return false;
    }
    // The save dialog has asked about the file it confirmed; a path typed or
    // changed since has not been asked about.
    if (target.exists() && path != FConfirmedPath
        && ToolHost()->ShowMessageBox(ReplaceFileQuestion(path), QString(), MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    return true;
}

void TExImPortForm::FinishExport()
{
    const QString path = EditPath->text();
    if (path.isEmpty()) {
        ShowError(QStringLiteral("尚未選擇檔案路徑!!"));
        return;
    }
    TToolHost *host = ToolHost();
    TColorList *list = host->MainSwatchList();
    if (!host->HasSwatchSelected() || !list) {
        ShowError(QStringLiteral("尚未選擇色票"));
        return;
    }
    if (!ExportPathAccepted(path, list->FileName()))
        return;
    // The writers read the lines as the list keeps them.
    const TSwatchLines lines = list->StoredLines();
    const TExportSource source{{}, SwatchNameOf(list->FileName()), list->FileName(), &lines};
    const QString format = SelectedFormat();
    QString error;
    bool exported = false;
    // A long list to a slow disk takes its time: the window waits without
    // freezing.
    RunBusy(this, [&] { exported = TSwatchExchange::Export(format, source, path, &error); });
    if (exported && QFileInfo(path).isFile()) {
        close();
        return;
    }
    ShowError(error.isEmpty() ? QStringLiteral("無法匯出檔案!!") : QStringLiteral("無法匯出檔案!!\n") + error);
}

void TExImPortForm::FinishImport()
{
    const QString path = EditPath->text();
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("找不到檔案!!\n") + path);
        return;
    }
    // Read before any list is asked for or touched: a file that cannot be
    // read leaves every list and file as it was.
    const QString format = SelectedFormat();
    TSwatchLines lines;
    QString error;
    bool noColour = false;
    bool read = false;
    RunBusy(this, [&] { read = TSwatchExchange::Import(format, path, lines, &error, &noColour); });
    if (!read) {
        ShowError(noColour ? QStringLiteral("沒有可匯入的顏色") : QStringLiteral("無法匯入檔案!!\n") + error);
        return;
    }
    TToolHost *host = ToolHost();
    if (RadioButton1->isChecked() && !host->CreateNewSwatch())
        return;
    int before = 0;
    bool appended = false;
    const bool saved = host->AddToCurrentSwatch([&](TColorList &list) {
        before = list.Count();
        appended = list.AppendLines(lines);
    });
    if (saved && appended) {
        close();
        return;
    }
    // A failed save has been told; the list goes back to what its file holds.
    if (appended)
        host->MainSwatchList()->TruncateLines(before);
}
