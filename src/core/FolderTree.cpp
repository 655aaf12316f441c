#include "core/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QFile::Permissions kOwnerAccess = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// `folder` is a real folder (not a link). A folder without owner write or
// search access would keep its entries, so it gets that access first: the
// read-only attribute never protects a folder's contents from this deletion.
void RemoveFolderContents(const QString &folder)
{
    const QFile::Permissions permissions = QFile::permissions(folder);
    if ((permissions & kOwnerAccess) != kOwnerAccess)
        QFile::setPermissions(folder, permissions | kOwnerAccess);

    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            RemoveFolderContents(entry.filePath());
            QDir().rmdir(entry.filePath());
        } else {
            QFile::remove(entry.filePath());
        }
    }
}

bool LiesStrictlyInside(const QString &canonicalPath, const QString &canonicalRoot)
{
    if (canonicalPath.isEmpty() || canonicalRoot.isEmpty())
        return false;
    const QString prefix = canonicalRoot.endsWith(u'/') ? canonicalRoot : canonicalRoot + u'/';
    return canonicalPath.size() > prefix.size() && canonicalPath.startsWith(prefix);
}

// Where the entry named by `path` itself lives, with every link before its
// last name resolved but that name kept, so a link stays a link. The text
// is never cleaned: "link/.." means what the file system makes of it.
QString EntryLocation(const QString &path)
{
    QString absolute = QDir::fromNativeSeparators(path);
    if (QDir::isRelativePath(absolute))
        absolute = QDir::currentPath() + u'/' + absolute;
    while (absolute.size() > 1 && absolute.endsWith(u'/'))
        absolute.chop(1);
    const qsizetype slash = absolute.lastIndexOf(u'/');
    const QString name = absolute.mid(slash + 1);
    if (name.isEmpty() || name == u"." || name == u"..")
        return QFileInfo(absolute).canonicalFilePath();
    const QString parent = QFileInfo(absolute.left(slash > 0 ? slash : 1)).canonicalFilePath();
    if (parent.isEmpty())
        return {};
    return parent.endsWith(u'/') ? parent + name : parent + u'/' + name;
}

} // namespace

bool DeleteFolderTree(const QString &path, const QString &swatchRoot)
{
    if (path.isEmpty() || swatchRoot.isEmpty())
        return false;
    const QString root = QFileInfo(swatchRoot).canonicalFilePath();
    const QString location = EntryLocation(path);
    const QFileInfo entry(location);
    // A link is judged by where it leads as well as where it sits.
    if (!entry.isDir() || !LiesStrictlyInside(location, root)
        || !LiesStrictlyInside(entry.canonicalFilePath(), root))
        return false;

    if (entry.isSymLink()) {
        QFile::remove(location);
    } else {
        RemoveFolderContents(location);
        QDir().rmdir(location);
    }
    return !NameTaken(location);
}

QStringList SubFolders(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                                  QDir::Name);
}

bool NameTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString FreeNewFolderName(const QString &parent)
{
    const QString stem = QStringLiteral("新目錄 ");
    constexpr int kLastNewFolder = 100;
    int n = 1;
    while (n < kLastNewFolder && NameTaken(parent + stem + QString::number(n)))
        ++n;
    return stem + QString::number(n);
}

bool CreateFolder(const QString &parent, const QString &name)
{
    return !NameTaken(parent + name) && QDir().mkpath(parent + name);
}

bool RenameFolder(const QString &parent, const QString &from, const QString &to)
{
    return QDir().rename(parent + from, parent + to);
}
