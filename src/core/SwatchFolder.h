#pragma once
#include <QString>
#include <QStringList>

// The folder of the swatch lists and the list in use, and the work on their
// files: which lists the folder holds, the file of a list, a free name for a
// new one, creating, renaming and deleting a list's file. A list named N is
// the file N + ".color" in the folder. Asking the user and reporting are the
// caller's: what fails comes back as a message for the user.
class TSwatchFolder
{
public:
    TSwatchFolder() = default;
    explicit TSwatchFolder(const QString &path, const QString &name = {});

    // The folder of the lists, with a trailing '/'.
    QString FPath;
    // The name of the list in use (its file name without ".color").
    QString FName;

    // The program's own swatch folder below `appPath`: the tree every swatch
    // folder lies in and no list file may lead out of.
    static QString RootIn(const QString &appPath);
    // The folder a remembered setting names, when it exists and, with links
    // and ".." resolved, lies inside RootIn(appPath); otherwise that root.
    static QString FolderFromSetting(const QString &appPath, const QString &remembered);

    // The file of the list named `name`.
    QString ListFile(const QString &name) const;
    bool HasList(const QString &name) const;
    // Creates the folder with any missing parents when it does not exist.
    void EnsureFolder() const;
    // The names of the lists in the folder, in no particular order; none
    // when the folder is missing. A list is a file in the folder: a link
    // that leads outside `root` is no list, as saving would write outside.
    QStringList ListNames(const QString &root) const;
    // What a new list is offered as: "新色票" + the first n from 1 whose
    // file is missing; the search stops at 99999, offered untested.
    QString FreeNewListName() const;

    // Creates the list's file empty; an existing one is emptied (the caller
    // has asked before). A link is followed only inside `root`.
    bool CreateList(const QString &name, const QString &root, QString *error) const;
    // Renames the list file `from` to the list named `to`. With `replace` an
    // existing file of that name is replaced in the same step, so a failure
    // leaves both files as they were.
    bool RenameList(const QString &from, const QString &to, bool replace, QString *error) const;
    // Deletes a list file; one that is already gone counts as deleted. A
    // read-only file is refused, as the read-only attribute protects it on
    // the system the program was made for.
    static bool DeleteListFile(const QString &path, QString *error);
};
