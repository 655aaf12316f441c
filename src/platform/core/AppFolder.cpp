/*
 * Works out where the program keeps its files and lays out that folder on a first start. AppFolder
 * takes the first usable choice, and the other two functions build their paths on it.
 * PrepareAppFolder makes the two subfolders before it writes the settings file.
 */
#include "platform/core/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/core/LineFile.h"

namespace {

QString WithSlash(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    // cleanPath drops a trailing slash except on the root, so "/opt/app/" comes back as
    // "/opt/app/" and "/" stays "/".
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

bool MakeFolder(const QString &path, QString *error)
{
    if (QDir().mkpath(path))
        return true;
    if (error)
        *error = QStringLiteral("無法建立資料夾「%1」。").arg(QDir::toNativeSeparators(path));
    return false;
}

} // namespace

QString AppFolder()
{
    const QString home = qEnvironmentVariable("QICAIXIA_HOME");
    if (!home.isEmpty())
        return WithSlash(home);
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty() && IsWritableLocation(programFolder))
        return WithSlash(programFolder);
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataFolder);
    return WithSlash(dataFolder);
}

QString SwatchRootFolder()
{
    return AppFolder() + QStringLiteral("colors/");
}

bool PrepareAppFolder(QString *error)
{
    const QString folder = AppFolder();
    // If colors cannot be made, configs is not tried, and `error` names the colors folder.
    if (!MakeFolder(folder + QStringLiteral("colors"), error)
        || !MakeFolder(folder + QStringLiteral("configs"), error))
        return false;
    const QString config = folder + QStringLiteral("configs/config.ini");
    // An existing config.ini is never rewritten, even when it is empty.
    if (QFileInfo::exists(config))
        return true;
    // The two empty sections are written with CRLF line ends.
    return WriteFileAtomically(config, QByteArrayLiteral("[config]\r\n[note]\r\n"), error);
}
