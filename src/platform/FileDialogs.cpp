/*
 * Shows Qt's file dialog through a replaceable service and turns the program's
 * "description|patterns" filters into Qt name filters. TFileDialog::Execute copies its fields into
 * a request and asks FileDialogs() for a file. When the user refuses to replace an existing file,
 * Execute reopens the dialog with that name preselected.
 */
#include "platform/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/Dialogs.h"
#include "platform/WaitingWindows.h"

namespace {

class QtFileDialogs final : public FileDialogService
{
public:
    QString Choose(const FileDialogRequest &request) override
    {
        QFileDialog dialog(request.parent ? request.parent : DialogOwner(), request.title, request.initialDir);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The program asks its own question, in its own words.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(request.kind == TFileDialog::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Open accepts only a file that exists; save also accepts a new name.
        dialog.setFileMode(request.kind == TFileDialog::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setNameFilters(FileDialogNameFilters(request.filter));
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        RaiseAboveProgram(&dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

ServiceSlot<FileDialogService> &Slot()
{
    static ServiceSlot<FileDialogService> slot;
    return slot;
}

} // namespace

QStringList FileDialogNameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // Parts are read two at a time, so a trailing description without patterns is dropped:
    // "A|*.a|B" yields one filter, and an empty filter yields none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // The description shows the patterns in parentheses; the toolkit
        // reads them from there, separated by spaces.
        const qsizetype open = description.lastIndexOf(u'(');
        // Only a trailing parenthesised part is removed, and the patterns come from the second
        // part instead: "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)".
        if (open >= 0 && description.endsWith(u')'))
            description = description.left(open).trimmed();
        const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
    }
    return filters;
}

QString ReplaceFileQuestion(const QString &path)
{
    return QStringLiteral("%1 已經存在。\n要取代它嗎？").arg(QDir::toNativeSeparators(path));
}

TFileDialog::TFileDialog(Kind kind)
    : OverwritePrompt(kind == Save)
    , kind_(kind)
{
}

bool TFileDialog::Execute(QWidget *parent)
{
    FileDialogRequest request{kind_, Filter, Title, InitialDir, FileName, parent};
    for (;;) {
        const QString chosen = FileDialogs().Choose(request);
        if (chosen.isEmpty())
            return false;
        // Any answer but Yes reopens the dialog with the refused name proposed. Execute therefore
        // returns false only when the dialog itself is cancelled.
        if (kind_ == Save && OverwritePrompt && QFileInfo::exists(chosen)) {
            if (ShowMessageBox(ReplaceFileQuestion(chosen), Title, MB_YESNO | MB_ICONWARNING) != IDYES) {
                request.fileName = chosen;
                continue;
            }
        }
        FileName = chosen;
        return true;
    }
}

FileDialogService &FileDialogs()
{
    static QtFileDialogs real;
    return Slot().Or(real);
}

FileDialogService *SetFileDialogService(FileDialogService *service)
{
    return Slot().Install(service);
}
