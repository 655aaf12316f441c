/*
 * Works on the swatch folder's list files, each a name plus ".color" under FPath.
 * FolderFromSetting compares canonical paths so that a remembered folder counts only inside the
 * program's colors/ tree, and ListNames and CreateList take that root so links leading out of it
 * are skipped or refused. Failures come back as messages for the user, with paths in native
 * separators.
 */
#include "core/SwatchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "platform/core/AtomicFile.h"
#include "platform/core/LineFile.h"

namespace {

const QString kSwatchExtension = QStringLiteral(".color");
const QString kNewListStem = QStringLiteral("新色票");
// The proposal stops searching here and offers this number untested.
constexpr int kLastProposal = 99999;

QString NativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

TSwatchFolder::TSwatchFolder(const QString &path, const QString &name)
    : FPath(path)
    , FName(name)
{
}

QString TSwatchFolder::RootIn(const QString &appPath)
{
    return appPath + QStringLiteral("colors/");
}

QString TSwatchFolder::FolderFromSetting(const QString &appPath, const QString &remembered)
{
    const QString colorsFolder = RootIn(appPath);
    // canonicalFilePath resolves links and ".." and is empty for a path that does not exist, which
    // the test below treats as no match.
    const QString colors = QFileInfo(colorsFolder).canonicalFilePath();
    const QFileInfo candidate(remembered);
    const QString resolved = candidate.canonicalFilePath();
    // A missing folder, the root itself or a path outside all give the root; comparing against
    // colors + '/' keeps a sibling such as colors2/ from counting as inside.
    if (colors.isEmpty() || resolved.isEmpty() || !candidate.isDir() || resolved == colors
        || !resolved.startsWith(colors + u'/'))
        return colorsFolder;
    // Builds the result from the unresolved root plus the resolved part below it: with colors
    // resolving to /x/colors and the setting to /x/colors/warm, the result is appPath +
    // "colors/warm/".
    return colorsFolder + resolved.mid(colors.size() + 1) + u'/';
}

QString TSwatchFolder::ListFile(const QString &name) const
{
    return FPath + name + kSwatchExtension;
}

bool TSwatchFolder::HasList(const QString &name) const
{
    return QFileInfo::exists(ListFile(name));
}

void TSwatchFolder::EnsureFolder() const
{
    // mkpath's failure is not reported here.
    if (!QFileInfo(FPath).isDir())
        QDir().mkpath(FPath);
}

QStringList TSwatchFolder::ListNames(const QString &root) const
{
    QStringList names;
    if (!QFileInfo(FPath).isDir())
        return names;
    // Hidden and system files count too, and the pattern matches case-sensitively, so X.COLOR is
    // no list.
    const QFileInfoList files =
        QDir(FPath).entryInfoList({QLatin1Char('*') + kSwatchExtension},
                                  QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QFileInfo &file : files) {
        if (!LinkLeadsOutside(file.filePath(), root))
            names << file.fileName().chopped(kSwatchExtension.size());
    }
    return names;
}

QString TSwatchFolder::FreeNewListName() const
{
    int n = 1;
    // Each step is one existence check on disk, so n names already taken in a row cost n checks.
    while (n < kLastProposal && HasList(kNewListStem + QString::number(n)))
        ++n;
    return kNewListStem + QString::number(n);
}

bool TSwatchFolder::CreateList(const QString &name, const QString &root, QString *error) const
{
    // An empty line list, written through the writer that follows links only inside root.
    return WriteLineFile(ListFile(name), {}, error, root);
}

bool TSwatchFolder::RenameList(const QString &from, const QString &to, bool replace, QString *error) const
{
    const QString target = ListFile(to);
    bool renamed = false;
    if (replace) {
        std::error_code failure;
        // std::filesystem::rename replaces an existing target in one step, which QFile::rename
        // refuses to do; encodeName gives the local 8-bit form of each path.
        std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(target).toStdString(),
                                failure);
        renamed = !failure;
    } else {
        renamed = QFile::rename(from, target);
    }
    if (!renamed && error)
        *error = QStringLiteral("無法將檔案「%1」重新命名為「%2」。").arg(NativePath(from), NativePath(target));
    return renamed;
}

bool TSwatchFolder::DeleteListFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    QString reason;
    // Checked in order, folder, read-only, then the removal itself; only a successful remove
    // returns true past this point.
    if (info.isDir())
        reason = QStringLiteral("這是資料夾，不是檔案。");
    else if (!IsWritableLocation(path))
        reason = QStringLiteral("檔案為唯讀。");
    else if (!QFile::remove(path))
        reason = QStringLiteral("檔案可能正在使用中，或沒有權限。");
    else
        return true;
    if (error)
        *error = QStringLiteral("無法刪除檔案「%1」：%2").arg(NativePath(path), reason);
    return false;
}
