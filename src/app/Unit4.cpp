/*
 * Builds the swatch name dialog and checks the typed name when OK is clicked. FormShow arms
 * FCancelled and, for a new list, fills in a free name from TSwatchFolder. Button1Click checks the
 * name in order: an unchanged rename, then an empty name, forbidden characters and control
 * characters, then a prompt before an existing list is replaced. Only the path that ends in
 * accept() clears FCancelled and sets FName and FOverwrite.
 */
#include "app/Unit4.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/FileNames.h"
#include "core/SwatchFolder.h"
#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/core/Product.h"
#include "platform/WindowBorder.h"

QPointer<TForm3> Form3;

TForm3::TForm3(const QString &swatchPath, const QString &swatchName, QWidget *parent)
    : TFormEvents(TFormShow::ProgramShows, parent, BorderFlags(TFormBorderStyle::bsDialog))
    , Label1(new QLabel(QStringLiteral("色票名稱 :"), this))
    , Edit1(new QLineEdit(this))
    , Button1(new QPushButton(QStringLiteral("確定"), this))
    , Button2(new QPushButton(QStringLiteral("取消"), this))
    , FSwatchPath(swatchPath)
    , FSwatchName(swatchName)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("新增色票"));
    setFixedSize(263, 59);
    Label1->setGeometry(8, 9, 64, 16);
    Edit1->setGeometry(72, 6, 183, 21);
    Button1->setGeometry(100, 31, 75, 23);
    Button2->setGeometry(180, 31, 75, 23);
    // Enter clicks Button1, so it runs the same checks as a click; Button2 never takes the
    // default.
    Button1->setDefault(true);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    CancelOnEscape(this, Button2);
}

void TForm3::FormShow()
{
    // Only an accepted name clears it, whichever way the dialog closes.
    FCancelled = true;
    // In rename mode the field keeps whatever text it already holds.
    if (!IsRenameMode())
        Edit1->setText(ProposedName());
    Edit1->setFocus();
    Edit1->selectAll();
}

void TForm3::Button1Click()
{
    const QString name = Edit1->text();
    // Keeping the current name counts as a cancel, so a list is never asked to overwrite itself.
    if (IsRenameMode() && name == FSwatchName) {
        FCancelled = true;
        reject();
        return;
    }
    if (name.isEmpty()) {
        ShowMessageBox(QStringLiteral("必須輸入檔名"), QString(), MB_ICONERROR);
        return;
    }
    if (!IsValidFileName(name)) {
        ShowMessageBox(QStringLiteral("色票名稱中不可包含 \\/:*?\"<>|"), QString(), MB_ICONERROR);
        return;
    }
    if (HasControlCharacters(name)) {
        ShowMessageBox(kControlCharactersInListName, QString(), MB_ICONERROR);
        return;
    }
    // Reset on each attempt, so a true value from an earlier accepted showing does not carry over.
    FOverwrite = false;
    if (QFileInfo::exists(ListFile(name))) {
        if (ShowMessageBox(QStringLiteral("已有相同名稱，確定覆蓋嗎？"), ProductName(), MB_YESNO | MB_ICONWARNING)
            != IDYES)
            return;
        FOverwrite = true;
    }
    FName = name;
    // Cleared only on acceptance; a rejected name stays in the field for the next showing.
    Edit1->clear();
    FCancelled = false;
    accept();
}

void TForm3::Button2Click()
{
    FCancelled = true;
    reject();
}

bool TForm3::IsRenameMode() const
{
    // Rename mode follows only from the caption the caller set.
    return windowTitle() == kRenameSwatchCaption;
}

QString TForm3::ListFile(const QString &name) const
{
    return TSwatchFolder(FSwatchPath).ListFile(name);
}

QString TForm3::ProposedName() const
{
    return TSwatchFolder(FSwatchPath).FreeNewListName();
}
