#pragma once
// A small file system mounted for one test and filled to its last byte:
// what a full disk does to the program's writers. Mounting needs the
// administrator's rights; where they are missing Mounted() is false and the
// test skips (the injected faults of the file writer cover that machine).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallFileSystem
{
public:
    explicit SmallFileSystem(int kilobytes = 512)
    {
        if (!dir_.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           options.constData())
                == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool Mounted() const { return mounted_; }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString &name) const { return QDir(dir_.path()).filePath(name); }

    // Takes every free byte with a filler file; true when the disk is full.
    bool Fill()
    {
        const QByteArray filler = QFile::encodeName(FilePath(QStringLiteral(".filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        ssize_t n = 0;
        while ((n = ::write(fd, block.constData(), size_t(block.size()))) > 0) {
        }
        // Pages are full; a last partial page may still take a few bytes.
        while ((n = ::write(fd, block.constData(), 1)) > 0) {
        }
        const bool full = n < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Points the program's folder (QICAIXIA_HOME) elsewhere for one scope.
class ScopedAppFolder
{
public:
    explicit ScopedAppFolder(const QString &folder)
        : saved_(qgetenv("QICAIXIA_HOME"))
    {
        qputenv("QICAIXIA_HOME", QFile::encodeName(folder));
    }
    ~ScopedAppFolder() { qputenv("QICAIXIA_HOME", saved_); }
    ScopedAppFolder(const ScopedAppFolder &) = delete;
    ScopedAppFolder &operator=(const ScopedAppFolder &) = delete;

private:
    QByteArray saved_;
};
