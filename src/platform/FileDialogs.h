#pragma once
#include <QString>
#include <QStringList>

#include "platform/Services.h"

class QWidget;

// Open and save dialogs as the program's windows use them: a filter of
// "description|patterns" pairs ("圖檔 (*.jpg;*.bmp)|*.jpg;*.bmp", patterns
// separated by ';'), a title, an initial folder and a file name that keeps
// the last choice. The main window holds one of each and lends them to the
// windows that open or save files. The choosing itself goes through a
// replaceable service, so that tests answer it instead of a user.
class TFileDialog
{
public:
    enum Kind
    {
        Open,
        Save
    };

    explicit TFileDialog(Kind kind);

    Kind DialogKind() const { return kind_; }
    QString Filter;
    QString Title;
    QString InitialDir;
    // Shown in the dialog, and the chosen file after Execute() returns true.
    QString FileName;
    // Save dialogs ask before a chosen file that exists is replaced; "No"
    // goes back to the dialog.
    bool OverwritePrompt;

    // Runs the dialog; false when the user cancels (FileName unchanged).
    bool Execute(QWidget *parent = nullptr);

private:
    Kind kind_;
};

// One run of a dialog, as the service sees it.
struct FileDialogRequest
{
    TFileDialog::Kind kind = TFileDialog::Open;
    QString filter, title, initialDir, fileName;
    QWidget *parent = nullptr;
};

class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    // The chosen file, empty when cancelled.
    virtual QString Choose(const FileDialogRequest &request) = 0;
};

// The question before an existing file is replaced.
QString ReplaceFileQuestion(const QString &path);

// The filter's pairs as name filters of the toolkit's dialog:
// "圖檔 (*.jpg;*.bmp)|*.jpg;*.bmp" becomes "圖檔 (*.jpg *.bmp)".
QStringList FileDialogNameFilters(const QString &filter);

FileDialogService &FileDialogs();
FileDialogService *SetFileDialogService(FileDialogService *service);
using FileDialogServiceScope = ServiceScope<FileDialogService, SetFileDialogService>;
