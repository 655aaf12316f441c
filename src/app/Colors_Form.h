#pragma once
#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <QTreeWidget>

#include "tools/ToolWindow.h"

class QLabel;
class QToolButton;

// The folder tree: a tree widget that tells which node an index stands for,
// so its in-place editor can reach the node being renamed, and that can drop
// an open edit unconfirmed.
class TFolderTree : public QTreeWidget
{
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    using QTreeWidget::itemFromIndex;

    void CancelEdit();
};

// The swatch folders window: the folder "colors" beside the program and the
// tree of sub-folders below it, where the user chooses the swatch folder and
// creates, renames and deletes sub-folders. Shown modally; the caller reads
// FAccepted and FChosenPath when the modal loop returns.
class TColorsForm : public TFormEvents<QDialog>
{
    Q_OBJECT
public:
    // `appPath` is the folder beside the program and `swatchPath` the current
    // swatch folder, both with a trailing '/'.
    TColorsForm(const QString &appPath, const QString &swatchPath, QWidget *parent = nullptr);

    // Shows a new window modally; true when it ended accepted, with the
    // chosen folder (trailing '/') in `chosenPath`.
    static bool Execute(const QString &appPath, const QString &swatchPath, QWidget *owner, QString &chosenPath);

    QToolButton *SpeedButton6; // new folder
    QToolButton *SpeedButton7; // delete folder
    QToolButton *SpeedButton1; // rename
    QToolButton *SpeedButton2; // "確定"
    QToolButton *SpeedButton3; // "取消"
    TFolderTree *TreeView1;
    QLabel *Label9;
    QLabel *Image1;

    // The chosen folder, full path with a trailing '/'.
    QString FChosenPath;
    // When set at closing, the caller takes FChosenPath.
    bool FAccepted = false;
    // A node's text before its in-place rename.
    QString FEditOldName;

    // The node's path below the program folder: "colors/" for the root,
    // "colors/a/" for its child "a".
    QString NodePath(const QTreeWidgetItem *node) const;

    void FormCreate();
    void FormShow() override;
    void TreeView1Change();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton1Click();
    // Whether `node` may be renamed in place; remembers its text.
    bool TreeView1Editing(QTreeWidgetItem *node);
    // The in-place edit of `node` ended with `s`; `s` is what the node shows.
    void TreeView1Edited(QTreeWidgetItem *node, QString &s);
    void SpeedButton6Click();
    void SpeedButton7Click();

    // Every way of closing ends here.
    void done(int result) override;

private:
    void BuildTree();
    void FillTree(const QString &folder, QTreeWidgetItem *parent);
    QTreeWidgetItem *AddFolderNode(QTreeWidgetItem *parent, const QString &name);
    // The node whose folder is `path`; the root when none is.
    QTreeWidgetItem *NodeOfFolder(const QString &path) const;
    QString FullPath(const QTreeWidgetItem *node) const;
    QString SwatchRoot() const;

    QString FAppPath;
    QString FSwatchPath;
    // The window's own image list: a closed folder, open when selected.
    QIcon FFolderIcon;
};

// The window while it exists.
extern QPointer<TColorsForm> ColorsForm;
