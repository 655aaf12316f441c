/*
 * Runs the modal swatch-folder chooser. The tree mirrors the folder "colors" under the program
 * folder and is rebuilt from disk each time the window is shown; each node's path is the chain of
 * texts from the root down to it. Changing the selection keeps FChosenPath at the current node's
 * full path. Creating, renaming and deleting act on disk first and change the tree only when the
 * disk step succeeds. In-place renames pass through FolderNameDelegate to TreeView1Editing and
 * TreeView1Edited, and a successful rename or delete sets FAccepted, so Execute hands the caller
 * the changed folder even if the window is then cancelled.
 */
#include "app/Colors_Form.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include "core/FileNames.h"
#include "core/FolderTree.h"
#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Glyphs.h"
#include "platform/ImageList.h"
#include "platform/core/Product.h"
#include "platform/WaitingWindows.h"
#include "platform/WindowBorder.h"

// Execute sets this to its stack-held window; being a QPointer, it becomes null once that window
// is destroyed.
QPointer<TColorsForm> ColorsForm;

namespace {

const QString kRootName = QStringLiteral("colors");

// Renames go through the window's handlers: the editor opens only where
// TreeView1Editing allows it, and what the node shows afterwards is what
// TreeView1Edited leaves of the typed text.
class FolderNameDelegate final : public QStyledItemDelegate
{
public:
    explicit FolderNameDelegate(TColorsForm *form) : QStyledItemDelegate(form), FForm(form) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Returning no editor leaves the node as it is; TreeView1Editing refuses the root and
        // records the old name for any later revert.
        if (!FForm->TreeView1Editing(FForm->TreeView1->itemFromIndex(index)))
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        QTreeWidgetItem *node = FForm->TreeView1->itemFromIndex(index);
        if (!edit || !node)
            return;
        QString s = edit->text();
        // TreeView1Edited replaces s with the old name on any refusal or failure, so the text
        // written next is either the name now on disk or the unchanged one.
        FForm->TreeView1Edited(node, s);
        model->setData(index, s);
    }

private:
    TColorsForm *FForm;
};

// A pencil: the rename button's glyph.
QIcon RenameGlyph()
{
    // Draws on a transparent 16×16 pixmap with the origin moved to the centre and turned 45
    // degrees, so the body, the eraser end and the triangular tip lie along the diagonal.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(QPen(QColor(80, 60, 30), 1));
    p.setBrush(QColor(240, 190, 60));
    p.drawRect(QRectF(-5, -2, 9, 4));
    p.setBrush(QColor(230, 120, 120));
    p.drawRect(QRectF(-7.5, -2, 2.5, 4));
    p.setBrush(QColor(250, 225, 180));
    p.drawPolygon(QPolygonF{QPointF(4, -2), QPointF(7.5, 0), QPointF(4, 2)});
    return QIcon(pixmap);
}

QToolButton *SpeedButton(QWidget *parent, const QIcon &icon, const QString &text, const QString &hint,
                         const QRect &geometry)
{
    auto *b = new QToolButton(parent);
    b->setIcon(icon);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // A button without an icon shows its text instead, as the OK and cancel buttons do.
    b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    b->setGeometry(geometry);
    return b;
}

bool SameFolder(const QString &a, const QString &b)
{
    // cleanPath drops a trailing '/', so a folder path compares equal with or without it.
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

QString NativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void TFolderTree::CancelEdit()
{
    // Only an open editor is closed, and RevertModelCache closes it without committing, so the
    // typed name never reaches the delegate's setModelData.
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

TColorsForm::TColorsForm(const QString &appPath, const QString &swatchPath, QWidget *parent)
    : TFormEvents(TFormShow::ProgramShows, parent, BorderFlags(TFormBorderStyle::bsToolWindow))
    , FAppPath(appPath)
    , FSwatchPath(swatchPath)
{
    setObjectName(QStringLiteral("ColorsForm"));
    setWindowTitle(QStringLiteral("  色票目錄"));
    setFixedSize(208, 300);

    QStyle *s = style();
    SpeedButton6 = SpeedButton(this, s->standardIcon(QStyle::SP_FileDialogNewFolder), QString(),
                               QStringLiteral("增加目錄"), QRect(6, 4, 25, 25));
    SpeedButton7 = SpeedButton(this, s->standardIcon(QStyle::SP_TrashIcon), QString(), QStringLiteral("刪除目錄"),
                               QRect(32, 4, 25, 25));
    SpeedButton1 = SpeedButton(this, RenameGlyph(), QString(), QStringLiteral("重新命名"), QRect(58, 4, 25, 25));
    SpeedButton2 = SpeedButton(this, QIcon(), QStringLiteral("確定"), QString(), QRect(46, 270, 75, 25));
    SpeedButton3 = SpeedButton(this, QIcon(), QStringLiteral("取消"), QString(), QRect(127, 270, 75, 25));

    Image1 = new QLabel(this);
    Image1->setGeometry(8, 34, 16, 16);
    Label9 = new QLabel(QStringLiteral("請選擇色票目錄"), this);
    Label9->setGeometry(28, 34, 174, 16);

    TreeView1 = new TFolderTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(6, 54, 196, 210);
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setIndentation(19);
    // Sorting by name makes new and renamed nodes move into order among their siblings.
    TreeView1->setSortingEnabled(true);
    TreeView1->sortByColumn(0, Qt::AscendingOrder);
    // Besides the rename button, an edit starts by clicking an already selected node or by
    // pressing the platform's edit key.
    TreeView1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    TreeView1->setItemDelegate(new FolderNameDelegate(this));
    // The chosen folder stays marked while the buttons have the focus.
    QPalette palette = TreeView1->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    TreeView1->setPalette(palette);

    FFolderIcon.addPixmap(s->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
    FFolderIcon.addPixmap(s->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);

    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TColorsForm::TreeView1Change);
    connect(SpeedButton2, &QToolButton::clicked, this, &TColorsForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TColorsForm::SpeedButton3Click);
    CancelOnEscape(this, SpeedButton3);
    connect(SpeedButton1, &QToolButton::clicked, this, &TColorsForm::SpeedButton1Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TColorsForm::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TColorsForm::SpeedButton7Click);
    // Runs last, once Image1 exists to take the glyph.
    FormCreate();
}

bool TColorsForm::Execute(const QString &appPath, const QString &swatchPath, QWidget *owner, QString &chosenPath)
{
    // The window lives on the stack only for the modal loop; its results are copied out before it
    // is destroyed at return.
    TColorsForm form(appPath, swatchPath, owner);
    ColorsForm = &form;
    RaiseAboveProgram(&form);
    form.exec();
    // chosenPath is left untouched unless the window ended accepted.
    if (form.FAccepted)
        chosenPath = form.FChosenPath;
    return form.FAccepted;
}

void TColorsForm::FormCreate()
{
    Image1->setPixmap(ImageList1().GetBitmap(kNoteGlyph));
}

void TColorsForm::done(int result)
{
    // A rename still being typed is dropped: otherwise losing the focus as
    // the window goes would carry it out, or report it, behind the user's back.
    TreeView1->CancelEdit();
    QDialog::done(result);
}

void TColorsForm::FormShow()
{
    BuildTree();
    // Selects the node of the caller's current folder, or the root when that folder no longer
    // exists; through TreeView1Change this also sets FChosenPath.
    TreeView1->setCurrentItem(NodeOfFolder(FSwatchPath));
    // Cleared after the tree is rebuilt and selected, so only actions taken during this showing
    // count as accepted.
    FAccepted = false;
}

QString TColorsForm::NodePath(const QTreeWidgetItem *node) const
{
    // A null node gives an empty path, so FullPath then returns FAppPath alone.
    QString path;
    for (; node; node = node->parent())
        path.prepend(node->text(0) + u'/');
    return path;
}

QString TColorsForm::FullPath(const QTreeWidgetItem *node) const
{
    return FAppPath + NodePath(node);
}

QString TColorsForm::SwatchRoot() const
{
    return FAppPath + kRootName + u'/';
}

void TColorsForm::BuildTree()
{
    TreeView1->clear();
    // Unlike the nodes made by AddFolderNode, the root gets no editable flag, so the rename button
    // ignores it.
    auto *root = new QTreeWidgetItem(TreeView1, QStringList{kRootName});
    root->setIcon(0, FFolderIcon);
    FillTree(SwatchRoot(), root);
}

void TColorsForm::FillTree(const QString &folder, QTreeWidgetItem *parent)
{
    // Depth first: a sub-folder's whole subtree is built before its next sibling, and each node is
    // expanded once its children are in.
    for (const QString &name : SubFolders(folder))
        FillTree(folder + name + u'/', AddFolderNode(parent, name));
    parent->setExpanded(true);
}

QTreeWidgetItem *TColorsForm::AddFolderNode(QTreeWidgetItem *parent, const QString &name)
{
    auto *node = new QTreeWidgetItem(parent, QStringList{name});
    node->setIcon(0, FFolderIcon);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}

QTreeWidgetItem *TColorsForm::NodeOfFolder(const QString &path) const
{
    // The root is the fallback; the loop visits every node and keeps the last one whose full path
    // matches.
    QTreeWidgetItem *match = TreeView1->topLevelItem(0);
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if (SameFolder(FullPath(*it), path))
            match = *it;
    }
    return match;
}

void TColorsForm::TreeView1Change()
{
    // With no current node, as while the tree is being cleared, FChosenPath keeps its previous
    // value.
    if (const QTreeWidgetItem *node = TreeView1->currentItem())
        FChosenPath = FullPath(node);
}

void TColorsForm::SpeedButton2Click()
{
    FAccepted = true;
    accept();
}

void TColorsForm::SpeedButton3Click()
{
    reject();
}

void TColorsForm::SpeedButton1Click()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    // The root lacks Qt::ItemIsEditable, so the button does nothing for it.
    if (node && node->flags().testFlag(Qt::ItemIsEditable))
        TreeView1->editItem(node);
}

bool TColorsForm::TreeView1Editing(QTreeWidgetItem *node)
{
    // The root is the swatch folder itself: neither renamed nor deleted.
    if (!node || !node->parent())
        return false;
    FEditOldName = node->text(0);
    return true;
}

void TColorsForm::TreeView1Edited(QTreeWidgetItem *node, QString &s)
{
    // An emptied name counts as no rename: the old text comes back without a message.
    if (s.isEmpty()) {
        s = FEditOldName;
        return;
    }
    // Each refusal below shows its message and restores the old name; the checks run from the
    // typed characters to the disk: forbidden characters, control characters, an existing folder
    // of that name, then the rename itself.
    if (!IsValidFileName(s)) {
        ShowMessageBox(QStringLiteral("目錄名稱中不可包含 \\/:*?\"<>|"), QString(), MB_ICONERROR);
        s = FEditOldName;
        return;
    }
    if (HasControlCharacters(s)) {
        ShowMessageBox(kControlCharactersInFolderName, QString(), MB_ICONERROR);
        s = FEditOldName;
        return;
    }
    // For a child of the root named "b", parentPath is FAppPath + "colors/" and newPath is
    // FAppPath + "colors/b/".
    const QString parentPath = FullPath(node->parent());
    const QString newPath = parentPath + s + u'/';
    if (QFileInfo(newPath).isDir()) {
        ShowMessageBox(QStringLiteral("目錄已存在"), QString(), MB_ICONERROR);
        s = FEditOldName;
        return;
    }
    const QString oldPath = parentPath + FEditOldName;
    if (!RenameFolder(parentPath, FEditOldName, s)) {
        ShowMessageBox(QStringLiteral("無法重新命名目錄!!\n") + NativePath(oldPath + u'/'), QString(), MB_ICONERROR);
        s = FEditOldName;
        return;
    }
    // The caller now takes the new path even if the window is cancelled afterwards, since the old
    // path is gone.
    FChosenPath = newPath;
    FAccepted = true;
}

void TColorsForm::SpeedButton6Click()
{
    QTreeWidgetItem *parent = TreeView1->currentItem();
    // The new folder goes under the current node, which may be the root.
    if (!parent)
        return;
    const QString parentPath = FullPath(parent);
    const QString name = FreeNewFolderName(parentPath);
    const QString path = parentPath + name + u'/';
    // The node comes only with its folder, so the tree never offers a
    // folder that is not there.
    if (!CreateFolder(parentPath, name)) {
        ShowMessageBox(QStringLiteral("無法建立目錄!!\n") + NativePath(path), QString(), MB_ICONERROR);
        return;
    }
    QTreeWidgetItem *node = AddFolderNode(parent, name);
    parent->setExpanded(true);
    TreeView1->setCurrentItem(node);
    FChosenPath = path;
    // The new node opens straight into a rename; an empty or refused name leaves the folder under
    // the name it was created with.
    TreeView1->editItem(node);
}

void TColorsForm::SpeedButton7Click()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    // The root cannot be deleted.
    if (!node || !node->parent())
        return;
    if (ShowMessageBox(QStringLiteral("刪除目錄將一併刪除子目錄及色票且無法還原\n確定刪除目錄嗎？"), ProductName(),
                       MB_YESNO | MB_ICONWARNING)
        != IDYES)
        return;
    const QString path = FullPath(node);
    // A failure counts only while the path is still taken; if DeleteFolderTree reports failure but
    // the folder is gone, the node is removed as on success.
    if (!DeleteFolderTree(path, SwatchRoot()) && NameTaken(path)) {
        ShowMessageBox(QStringLiteral("無法刪除目錄!!\n") + NativePath(path), QString(), MB_ICONERROR);
        // Part of it may be gone: show what is left.
        BuildTree();
        // Reselects the failed folder, or the root when it has gone.
        TreeView1->setCurrentItem(NodeOfFolder(path));
        return;
    }
    QTreeWidgetItem *parent = node->parent();
    // Deleting the item removes its whole subtree; making the parent current then moves
    // FChosenPath to the parent's folder through TreeView1Change.
    delete node;
    TreeView1->setCurrentItem(parent);
    // Accepted as after a rename, because the folder the caller had chosen may have been deleted.
    FAccepted = true;
}
